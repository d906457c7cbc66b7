/*
 * Builds the host block that plug-ins call back into. Initialize fills the C-style
 * TPluginHostBlock with host facts and with pointers to the free functions in the anonymous
 * namespace, then hangs the block on the session's plug-in interface. Those functions receive no
 * context, so they reach the services through a process-wide atomic pointer to the last
 * constructed factory, and reach the current call's session through that factory. Initialize must
 * run before the plug-in does and Clear after it. Clear hides the progress bar only if a block
 * function opened it, then drops the session.
 */
#include "pluginhost/host/PluginHostBlock.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "pluginhost/core/PluginCallGuard.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginText.h"
#include "pluginhost/host/PreferenceEnumerations.h"
#include "services/ApplicationFolders.h"
#include "services/Application.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

namespace {

// Each factory's constructor stores itself here, so the newest one wins. A destructor clears the
// pointer only if it still points at that same factory, which leaves a newer factory in place.
std::atomic<TPluginHostBlockFactory*> HostBlockFactory{nullptr};

// Throws std::logic_error rather than returning null. Every caller in this file runs inside
// Guarded.
TPluginHostBlockFactory& Factory() {
  TPluginHostBlockFactory* factory = HostBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No host block");
  return *factory;
}

// A session exists only between Initialize and Clear. Outside that window, any function that needs
// the caption or the filter name throws.
IPluginHostSession& Session() {
  auto session = Factory().Session();
  if (!session) throw std::logic_error("No plug-in call in progress");
  return *session;
}

// TResult is deduced from Failure. That is why callers write int32_t{...} or cast nullptr to the
// exact pointer type they return.
template <class TResult, class TBody>
TResult Guarded(const char* FunctionName, TResult Failure, TBody&& Body) {
  return PluginGuardedCall<TPluginHostBlock>(FunctionName, Failure, std::forward<TBody>(Body));
}

::TColorRGB8 ToRGB8(const TPluginHostColor& C) { return ::TColorRGB8{C.B, C.G, C.R}; }

::TColorRGB8 GetFGColor() {
  // Black is the fallback foreground colour; the background fallback below is white.
  return Guarded("GetFGColor", ::TColorRGB8{0, 0, 0},
                 [] { return ToRGB8(Factory().UserInterface().GetForegroundColor()); });
}

::TColorRGB8 GetBGColor() {
  return Guarded("GetBGColor", ::TColorRGB8{255, 255, 255},
                 [] { return ToRGB8(Factory().UserInterface().GetBackgroundColor()); });
}

// The cursor argument is ignored. The call only logs a deprecation warning and always answers
// PLG_RESULT_EXCEPTION.
int32_t SetCursor(int32_t) {
  TLog<TPluginHostBlock>::Warning("SetCursor (Deprecated)");
  return PLG_RESULT_EXCEPTION;
}

// The plug-in gets a pointer held by the string buffer, not one into the temporary caption string.
const char16_t* GetFilterName() {
  return Guarded("GetFilterName", static_cast<const char16_t*>(nullptr),
                 [] { return Factory().StringBuffer().New(Session().GetCaption()); });
}

int32_t SetFilterName(const char16_t* NewName) {
  return Guarded("SetFilterName", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    Session().SetCaption(PluginText(NewName));
    return int32_t{PLG_RESULT_OK};
  });
}

// Records are keyed by the session's name, so each filter keeps its own. Get yields null unless a
// record of exactly Size bytes exists, so asking with a different size fails instead of copying.
int32_t GetFilterData(void* Data, uint32_t Size) {
  return Guarded("GetFilterData", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    const void* stored = Factory().FilterData().Get(Session().GetName(), Size);
    if (stored == nullptr || Data == nullptr) return int32_t{PLG_RESULT_FAILED};
    std::memcpy(Data, stored, Size);
    return int32_t{PLG_RESULT_OK};
  });
}

int32_t SetFilterData(const void* Data, uint32_t Size) {
  return Guarded("SetFilterData", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    // Size is bounded before Add takes it as int32_t. Add then rejects anything outside 1 to 8192,
    // so a 10000-byte record fails with nothing stored.
    if (Data == nullptr || Size > static_cast<uint32_t>(INT32_MAX)) return int32_t{PLG_RESULT_FAILED};
    const std::string name = Session().GetName();
    IPluginHostFilterData& store = Factory().FilterData();
    // Add replaces any older record with a zeroed one of the new size. The Get that follows
    // therefore finds exactly Size bytes.
    if (!store.Add(name, static_cast<int32_t>(Size))) return int32_t{PLG_RESULT_FAILED};
    std::memcpy(store.Get(name, Size), Data, Size);
    return int32_t{PLG_RESULT_OK};
  });
}

int32_t UpdateProgressBar(void*, uint8_t Percent) {
  return Guarded("UpdateProgressBar", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    TPluginHostBlockFactory& factory = Factory();
    IPluginHostUserInterface& ui = factory.UserInterface();
    // A bar is opened only if none is showing, with range 100 and the kind-dependent text.
    // ProgressShown records that this block opened it, so Clear hides only bars opened here.
    if (!ui.ProgressVisible()) {
      ui.ShowProgress(factory.HostHelper().GetProgressText(), 100);
      factory.ProgressShown = true;
    }
    ui.UpdateProgress(Percent);
    return int32_t{PLG_RESULT_OK};
  });
}

int32_t ShowColorSelector(::TColorRGB8* Color, const char16_t* Caption) {
  return Guarded("ShowColorSelector", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    if (Color == nullptr) return int32_t{PLG_RESULT_FAILED};
    // The plug-in colour seeds the dialog. On cancel *Color is left unchanged; only a confirmed
    // choice is written back.
    TPluginHostColor color{Color->B, Color->G, Color->R};
    if (!Factory().UserInterface().ShowColorDialog(PluginText(Caption), color)) return int32_t{PLG_RESULT_CANCELLED};
    *Color = ToRGB8(color);
    return int32_t{PLG_RESULT_OK};
  });
}

// The product name and the version string are joined by one space.
const char16_t* GetFullName() {
  return Guarded("GetFullName", static_cast<const char16_t*>(nullptr),
                 [] { return Factory().StringBuffer().New(std::string(ProductName) + " " + GetVersion()); });
}

TPluginRect GetWindowRect() {
  return Guarded("GetWindowRect", TPluginRect{0, 0, 0, 0}, [] {
    const TRect b = Factory().UserInterface().MainWindowBounds();
    return TPluginRect{b.Left, b.Top, b.Right, b.Bottom};
  });
}

// Answers the scale as a ratio against 96, so a scale of 1.5 gives {144, 96}. A zero or negative
// scale is reported as 1:1.
TPluginPoint GetDpiScaling() {
  return Guarded("GetDpiScaling", TPluginPoint{1, 1}, [] {
    const double scale = Factory().UserInterface().ScreenScale();
    if (scale <= 0) return TPluginPoint{1, 1};
    return TPluginPoint{static_cast<int32_t>(std::nearbyint(scale * 96)), 96};
  });
}

TPluginSize GetMaxDocumentSize() {
  // A fixed 25000 by 25000 limit, independent of the document.
  return Guarded("GetMaxDocumentSize", TPluginSize{0, 0}, [] { return TPluginSize{25000, 25000}; });
}

TPluginPoint GetCursorPos() {
  return Guarded("GetCursorPos", TPluginPoint{0, 0}, [] {
    double x = 0, y = 0;
    Factory().UserInterface().CursorPos(x, y);
    // Coordinates are rounded in the current rounding mode. Under the default mode, 2.5 becomes 2
    // and 3.5 becomes 4.
    return TPluginPoint{static_cast<int32_t>(std::nearbyint(x)), static_cast<int32_t>(std::nearbyint(y))};
  });
}

int32_t GetPreference(int32_t Entry) {
  return Guarded("GetPreference", int32_t{PLG_RESULT_EXCEPTION}, [&] {
    // Only the low byte selects the entry, so 0x0103 asks for entry 3. Entries at or past the
    // enumeration's count answer PLG_RESULT_UNSUPPORTED.
    const auto entry = static_cast<uint8_t>(Entry & 0xFF);
    if (entry >= EnumCount<TPreferencesEntry>()) return int32_t{PLG_RESULT_UNSUPPORTED};
    const TValue value = Factory().Preferences().GetValue(static_cast<TPreferencesEntry>(entry));
    // Booleans answer 1 or 0 and integers answer as stored. A string answers its ordinal only when
    // PreferenceEnumerationOrdinal returns a non-negative value; every other value is unsupported.
    if (IsBoolean(value)) return int32_t{std::get<bool>(value) ? 1 : 0};
    if (IsInteger(value)) return std::get<int32_t>(value);
    // Enumerations are stored by name and answered by ordinal.
    if (IsString(value)) {
      const int32_t ordinal =
          PreferenceEnumerationOrdinal(static_cast<TPreferencesEntry>(entry), std::get<std::string>(value));
      if (ordinal >= 0) return ordinal;
    }
    return int32_t{PLG_RESULT_UNSUPPORTED};
  });
}

}  // namespace

// Minor and release are concatenated without a separator, so 8.1.12 reads as 8.112. That gives
// 8111.99… after multiplying, which rounds to 8112.
int32_t HostVersionNumber(int32_t Major, int32_t Minor, int32_t Release) {
  const std::string text = std::to_string(Major) + "." + std::to_string(Minor) + std::to_string(Release);
  double value = 0;
  // Read in the C locale whatever the process locale is.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
    throw std::invalid_argument("Invalid version");
  return static_cast<int32_t>(std::nearbyint(value * 1000));
}

// Only the first user interface in the list is kept, or null when none is supplied.
// GetApplicationHandle then answers 0.
TPluginHostBlockHelper::TPluginHostBlockHelper(std::shared_ptr<IPluginHostSession> Session,
                                               std::shared_ptr<ILocalization> Localization,
                                               std::vector<std::shared_ptr<IPluginHostUserInterface>> UserInterface)
    : FSession(std::move(Session)),
      FLocalization(std::move(Localization)),
      FUserInterface(UserInterface.empty() ? nullptr : UserInterface.front()) {}

uint64_t TPluginHostBlockHelper::GetApplicationHandle() {
  return FUserInterface ? FUserInterface->MainWindowHandle() : 0;
}

// If building the number throws, for example on an unparsable version text, the answer falls back
// to 1000.
int32_t TPluginHostBlockHelper::GetHostVersion() {
  try {
    return HostVersionNumber(GetMajorVersion(), GetMinorVersion(), GetReleaseVersion());
  } catch (...) {
    return 1000;
  }
}

// Uses the generic text unless the session's name is a registered FileOpen or FileSave plug-in.
// The chosen English text is translated last.
std::string TPluginHostBlockHelper::GetProgressText() {
  const char* text = "Processing command";
  if (TPluginInterface* pluginInterface = FSession->GetInterface()) {
    if (const TPluginRegistryItem* item = pluginInterface->Registry().Get(FSession->GetName())) {
      if (item->Kind == TPluginKind::FileOpen) text = "Reading document";
      if (item->Kind == TPluginKind::FileSave) text = "Writing document";
    }
  }
  return FLocalization->TranslateText(text);
}

TPluginHostBlockFactory::TPluginHostBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                 std::shared_ptr<IPluginHostFilterData> FilterData,
                                                 std::shared_ptr<IPreferences> Preferences,
                                                 std::shared_ptr<IPluginHostBlockHelper> HostHelper,
                                                 std::vector<std::shared_ptr<IPluginHostUserInterface>> UserInterface)
    : FStringBuffer(std::move(StringBuffer)),
      FFilterData(std::move(FilterData)),
      FPreferences(std::move(Preferences)),
      FHostHelper(std::move(HostHelper)),
      FUserInterface(UserInterface.empty() ? nullptr : UserInterface.front()) {
  HostBlockFactory.store(this);
}

// Clears the global pointer only if it still refers to this factory.
TPluginHostBlockFactory::~TPluginHostBlockFactory() {
  TPluginHostBlockFactory* self = this;
  HostBlockFactory.compare_exchange_strong(self, nullptr);
}

// May return null, unlike Factory(), which throws when no factory exists.
TPluginHostBlockFactory* TPluginHostBlockFactory::Instance() { return HostBlockFactory.load(); }

IPluginHostUserInterface& TPluginHostBlockFactory::UserInterface() {
  if (!FUserInterface) throw std::logic_error("No user interface");
  return *FUserInterface;
}

// Runs at each call set-up. It binds the session, resets ProgressShown and rewrites every block
// field listed below.
void TPluginHostBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>& Session) {
  FSession = Session;
  ProgressShown = false;
  FBlock.BlockVersion = 4;
  FBlock.GetID[0] = 'V';
  FBlock.GetID[1] = 'L';
  // The version and window handle come from the helper, so a missing user interface gives handle 0
  // and a failed version read gives 1000.
  FBlock.GetVersion = FHostHelper->GetHostVersion();
  FBlock.GetTileSize = TPluginHostTileSize{64, 64};
  FBlock.GetHandle = FHostHelper->GetApplicationHandle();
  FBlock.GetFGColor = &GetFGColor;
  FBlock.GetBGColor = &GetBGColor;
  FBlock.SetCursor = &SetCursor;
  FBlock.GetFilterName = &GetFilterName;
  FBlock.SetFilterName = &SetFilterName;
  FBlock.GetFilterData = &GetFilterData;
  FBlock.SetFilterData = &SetFilterData;
  FBlock.UpdateProgressBar = &UpdateProgressBar;
  FBlock.ShowColorSelector = &ShowColorSelector;
  FBlock.GetFullName = &GetFullName;
  FBlock.GetWindowRect = &GetWindowRect;
  FBlock.GetDpiScaling = &GetDpiScaling;
  FBlock.GetMaxDocumentSize = &GetMaxDocumentSize;
  FBlock.GetCursorPos = &GetCursorPos;
  FBlock.GetPreference = &GetPreference;
  // The block reaches plug-ins only through the main block's HostBlock pointer. A null session, or
  // one without an interface, leaves the block filled but unattached.
  if (TPluginInterface* pluginInterface = Session ? Session->GetInterface() : nullptr)
    pluginInterface->MainBlock().Block().HostBlock = &FBlock;
}

// Hides the bar only if this block showed it and a user interface exists. It then drops the
// session so Session() throws again.
void TPluginHostBlockFactory::Clear() {
  if (ProgressShown && FUserInterface) FUserInterface->HideProgress();
  ProgressShown = false;
  FSession.reset();
}

}  // namespace velvorin
