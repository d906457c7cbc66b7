/*
 * Carries out the reads and writes against whichever variant the brush library names active at the
 * moment of each call, and the enabling and showing of controls by name prefix. Each Get fills its
 * record from the active variant or from the defaults, and each Set writes only while a variant is
 * active. UpdateSettings, UpdateInput and UpdatePresets share one template that pairs a Get with
 * its Set around the caller's action. The control helpers recurse through the widget tree with a
 * case-insensitive prefix test.
 */
#include "ui/tooloptions/brush/BrushSettingsHelper.h"

#include <QWidget>

#include "platform/EnumNames.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

namespace {

bool NameBeginsWith(const QString& Name, const std::string& Prefix) {
  return Name.startsWith(QString::fromStdString(Prefix), Qt::CaseInsensitive);
}

// Children first, each child's whole subtree before the child itself.
void Walk(QWidget* Root, const std::string& Prefix, const std::function<void(QWidget*)>& Apply) {
  // A child that does not match is still searched. A control named "BrushSizeEdit" inside an
  // unnamed container is therefore reached, and a matching child's subtree is handled before the
  // child itself.
  if (!Root) return;
  for (QWidget* child : Root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    Walk(child, Prefix, Apply);
    if (NameBeginsWith(child->objectName(), Prefix)) Apply(child);
  }
}

}  // namespace

TBrushSettingsHelper::TBrushSettingsHelper(std::shared_ptr<IBrushLibrary> BrushLibrary,
                                           std::shared_ptr<ICapturedLibrary> CapturedLibrary,
                                           std::shared_ptr<ICommandFactory> CommandFactory)
    : FBrushLibrary(std::move(BrushLibrary)),
      FCapturedLibrary(std::move(CapturedLibrary)),
      FCommandFactory(std::move(CommandFactory)) {}

// The active id is looked up afresh on every call, so a change of the active brush between calls
// is picked up. An id the library does not know gives null, and then the defaults.
std::shared_ptr<IBrushVariant> TBrushSettingsHelper::ActiveVariant() {
  if (!FBrushLibrary) return nullptr;
  return FBrushLibrary->GetVariant(FBrushLibrary->GetActiveVariant());
}

bool TBrushSettingsHelper::GetSettings(TPaintCoreBrushSettings& Settings) {
  if (const auto variant = ActiveVariant()) {
    Settings = variant->GetSettings();
    return true;
  }
  Settings = DefaultBrushSettings();
  return false;
}

void TBrushSettingsHelper::SetSettings(const TPaintCoreBrushSettings& Settings) {
  if (const auto variant = ActiveVariant()) variant->SetSettings(Settings);
}

bool TBrushSettingsHelper::GetInput(TBrushVariantInput& Input) {
  if (const auto variant = ActiveVariant()) {
    Input = variant->GetInput();
    return true;
  }
  Input = DefaultBrushVariantInput();
  return false;
}

void TBrushSettingsHelper::SetInput(const TBrushVariantInput& Input) {
  if (const auto variant = ActiveVariant()) variant->SetInput(Input);
}

bool TBrushSettingsHelper::GetPresets(TBrushVariantPresets& Presets) {
  if (const auto variant = ActiveVariant()) {
    Presets = variant->GetPresets();
    return true;
  }
  Presets = DefaultBrushVariantPresets();
  return false;
}

void TBrushSettingsHelper::SetPresets(const TBrushVariantPresets& Presets) {
  if (const auto variant = ActiveVariant()) variant->SetPresets(Presets);
}

template <class TRecord, class TGet, class TSet>
void TBrushSettingsHelper::Update(int& UpdateCount, const std::function<void(TRecord&)>& Action, TGet Get, TSet Set) {
  // The body captures UpdateCount and Action by reference, so it is valid only while Update is
  // still running. The guard is raised before the read, so every path out of the body restores the
  // counter.
  auto body = [this, &UpdateCount, &Action, Get, Set] {
    TUpdateCountScope guard(UpdateCount);
    TRecord record;
    // Without an active variant Get returns false, so the action never runs and the defaults it
    // was given are never written anywhere.
    if (!(this->*Get)(record)) return;
    Action(record);
    (this->*Set)(record);
  };
  if (!FCommandFactory) {
    // Without a command factory the change runs directly, with the same guard but without the
    // factory's options.
    body();
    return;
  }
  FCommandFactory->Execute(false, body,
                           TCommandOptions{TCommandOption::IgnoreBlockedUserInteraction,
                                           TCommandOption::DoNotBlockUserInteraction});
}

void TBrushSettingsHelper::UpdateSettings(int& UpdateCount, TUpdateBrushSettingsAction Action) {
  Update<TPaintCoreBrushSettings>(UpdateCount, Action, &TBrushSettingsHelper::GetSettings,
                                  &TBrushSettingsHelper::SetSettings);
}

void TBrushSettingsHelper::UpdateInput(int& UpdateCount, TUpdateBrushInputAction Action) {
  Update<TBrushVariantInput>(UpdateCount, Action, &TBrushSettingsHelper::GetInput, &TBrushSettingsHelper::SetInput);
}

void TBrushSettingsHelper::UpdatePresets(int& UpdateCount, TUpdateBrushPresetsAction Action) {
  Update<TBrushVariantPresets>(UpdateCount, Action, &TBrushSettingsHelper::GetPresets,
                               &TBrushSettingsHelper::SetPresets);
}

void TBrushSettingsHelper::SetControlsEnabled(const std::string& NamePrefix, const QList<QWidget*>& Controls,
                                              bool Value) {
  for (QWidget* control : Controls) SetControlsEnabled(NamePrefix, control, Value);
}

void TBrushSettingsHelper::SetControlsEnabled(const std::string& NamePrefix, QWidget* Root, bool Value) {
  Walk(Root, NamePrefix, [Value](QWidget* W) { W->setEnabled(Value); });
}

void TBrushSettingsHelper::SetControlsVisible(const std::string& NamePrefix, const QList<QWidget*>& Controls,
                                              bool Value) {
  for (QWidget* control : Controls) SetControlsVisible(NamePrefix, control, Value);
}

void TBrushSettingsHelper::SetControlsVisible(const std::string& NamePrefix, QWidget* Root, bool Value) {
  Walk(Root, NamePrefix, [Value](QWidget* W) { W->setVisible(Value); });
}

TGUID TBrushSettingsHelper::GetCapturedID(const TBrushVariantPresets& Presets) {
  // Without a captured library the stored id is returned unchecked. An empty name skips the search
  // by name and falls straight to the active item, and null items in the library are passed over.
  if (!FCapturedLibrary) return Presets.CapturedId;
  if (FCapturedLibrary->GetItem(Presets.CapturedId)) return Presets.CapturedId;
  if (!Presets.CapturedName.empty())
    for (const auto& item : FCapturedLibrary->Items())
      if (item && detail::SameTextAscii(item->GetName(), Presets.CapturedName)) return item->Id();
  return FCapturedLibrary->GetActiveItem();
}

}  // namespace velvorin
