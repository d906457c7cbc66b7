/*
 * Fills the slot table of session-wide functions: the live-control report, the debug flag, and the
 * style and icon set the user has chosen. None of these functions looks a control up, so they go
 * through Direct, which only needs the current factory, instead of DlgMgrCall. Retired slots log
 * the call and return a fixed answer.
 */
#include "pluginhost/dialogs/MiscSubBlock.h"

#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Preferences.h"
#include "ui/base/Styles.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrMiscBlockFactory;

// The misc functions skip the hand-over; nothing may still escape into plug-in code.
template <class TResult, class TBody>
TResult Direct(const char* Name, TResult Failure, TBody&& Body) noexcept {
  // With no current factory the lambda throws EDlgMgrError inside PluginGuardedCall, the same path
  // that an error raised by Body takes.
  return PluginGuardedCall<F>(Name, Failure, [&]() -> TResult {
    F* factory = F::Current();
    if (!factory) throw EDlgMgrError("The dialog manager is not available");
    return Body(*factory);
  });
}

// Retired: the call is logged and always answered with False.
int32_t ProcessMessages() noexcept {
  LogRetired<F>("ProcessMessages", true);
  return PLG_FALSE;
}

int32_t InitCheckObjectStatus() noexcept { return PLG_TRUE; }

// The count comes from the session's live controls. With no dialog service the box is skipped, yet
// the call still returns True.
int32_t ShowCheckObjectStatus() noexcept {
  return Direct("ShowCheckObjectStatus", PLG_FALSE, [](F& Factory) {
    const std::string text = CheckObjectStatusText(Factory.Session().ControlCount());
    if (IDialogs* dialogs = Factory.Dialogs()) dialogs->MessageBox(text, TQDLMsgDlgType::Error, {TQDLMsgDlgBtn::OK});
    return PLG_TRUE;
  });
}

int32_t GetDebugMode() noexcept {
  return Direct("GetDebugMode", PLG_FALSE, [](F& Factory) { return Bool(Factory.Session().DebugMode()); });
}

int32_t SetDebugMode(TPLGBool Value) noexcept {
  return Direct("SetDebugMode", PLG_FALSE, [&](F& Factory) {
    Factory.Session().SetDebugMode(Value != 0);
    return PLG_TRUE;
  });
}

// Retired: the value comes back unscaled, so 96 stays 96.
int32_t DpiScaleValue(int32_t Value) noexcept {
  LogRetired<F>("DpiScaleValue", false);
  return Value;
}

// Without a preferences service the light scheme is used, and the light scheme is also the default
// given to the lookup.
int32_t GetActiveStyle() noexcept {
  return Direct("GetActiveStyle", 0, [](F& Factory) {
    IPreferences* preferences = Factory.Preferences();
    const TColorScheme scheme =
        preferences ? preferences->GetValueAs<TColorScheme>(TPreferencesEntry::Style, TColorScheme::Light)
                    : TColorScheme::Light;
    return StyleTypeToDMStyle(GetStyleTypeForColorScheme(scheme));
  });
}

int32_t GetActiveIconStyle() noexcept {
  return Direct("GetActiveIconStyle", 0, [](F& Factory) {
    IPreferences* preferences = Factory.Preferences();
    const TIconSet set =
        preferences ? preferences->GetValueAs<TIconSet>(TPreferencesEntry::IconStyle, TIconSet::Filled) : TIconSet::Filled;
    return IconSetToDMIconStyle(set);
  });
}

}  // namespace

// A count of 0 gives "CheckObjectStatus: No errors found.", and a count of 3 gives
// "CheckObjectStatus: 3 error(s) found.".
std::string CheckObjectStatusText(int32_t Count) {
  if (Count == 0) return "CheckObjectStatus: No errors found.";
  return "CheckObjectStatus: " + std::to_string(Count) + " error(s) found.";
}

TPluginDlgMgrMiscBlockFactory::TPluginDlgMgrMiscBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.ProcessMessages = &ProcessMessages;
  FBlock.InitCheckObjectStatus = &InitCheckObjectStatus;
  FBlock.ShowCheckObjectStatus = &ShowCheckObjectStatus;
  FBlock.GetDebugMode = &GetDebugMode;
  FBlock.SetDebugMode = &SetDebugMode;
  FBlock.DpiScaleValue = &DpiScaleValue;
  FBlock.GetActiveStyle = &GetActiveStyle;
  FBlock.GetActiveIconStyle = &GetActiveIconStyle;
  MakeCurrent(this);
}

}  // namespace velvorin
