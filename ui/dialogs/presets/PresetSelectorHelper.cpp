/*
 * Keeps a view style and a size for each preset-manager selector, seeds them from fixed defaults,
 * and reads and writes them as session text values. Sizes are raised to fixed minimums when read
 * back. The services are built once, on first need, from a factory function; by default it
 * resolves them from the container. Popup menus are made lazily for each selector and kept until
 * destruction. Showing a menu or adding a palette command does nothing while the active tool is in
 * use.
 */
#include "ui/dialogs/presets/PresetSelectorHelper.h"

#include <QCoreApplication>
#include <QCursor>
#include <charconv>
#include <cmath>

#include "commands/interfaces/Command.h"
#include "platform/Format.h"
#include "tools/ToolsHelper.h"
#include "ui/dialogs/interfaces/PresetImport.h"

namespace velvorin {

namespace {

using TSel = TPresetManagerSelector;

// Fixed settings for one selector; Hint is untranslated text that GetHint passes through
// localization.
struct TSelectorDefaults {
  TQDLPresetViewStyle Style;
  TPresetSelectorSize Size;
  TSize MinSize;
  const char* Hint;
};

// Sizes in the session as the user left them; the minimum sizes are fixed.
TSelectorDefaults Defaults(TSel Selector) {
  using V = TQDLPresetViewStyle;
  switch (Selector) {
    case TSel::Paper: return {V::List, {255, 226}, {240, 200}, "Paper"};
    case TSel::Category: return {V::List, {450, 460}, {340, 156}, "Brushes"};
    case TSel::Variant: return {V::Detailed, {220, 200}, {185, 120}, "Brushes"};
    case TSel::Captured: return {V::List, {220, 200}, {185, 120}, "Captured"};
    case TSel::Imagestamp: return {V::List, {220, 200}, {185, 120}, "Imagestamp"};
    case TSel::Gradient: return {V::List, {220, 200}, {185, 120}, "Gradient"};
    case TSel::CustomShape: return {V::List, {220, 200}, {185, 120}, "Custom Shape"};
  }
  // Reached only for a value outside the listed cases; it gives the common sizes and an empty
  // hint.
  return {V::List, {220, 200}, {185, 120}, ""};
}

// The constructor and both session methods walk this list, so a selector left out of it gets no
// default and is never stored.
constexpr TSel AllSelectors[] = {TSel::Captured, TSel::Paper,    TSel::Imagestamp, TSel::Gradient,
                                 TSel::CustomShape, TSel::Category, TSel::Variant};

// Fills the pattern's placeholder with the selector's enum name, giving one session key per
// selector.
std::string Key(const char* Pattern, TSel Selector) { return Format(Pattern, EnumName(Selector)); }

// Accepts only a whole string of digits with an optional sign: "240px", "" and out-of-range text
// all give nullopt.
std::optional<int> ParseInteger(const std::string& Text) {
  int value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc{} || end != Text.data() + Text.size()) return std::nullopt;
  return value;
}

// Rounds to the nearest integer, halves away from zero, so 225.5 is written as "226"; if the
// conversion fails it writes "0".
std::string IntegerText(double Value) {
  char text[24];
  const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<long long>(std::llround(Value)));
  return error == std::errc{} ? std::string(text, end) : std::string("0");
}

}  // namespace

TPresetManagerSelectorHelper::TPresetManagerSelectorHelper(std::shared_ptr<TContainer> Container)
    : TPresetManagerSelectorHelper([Container] { return PresetMenuServicesFrom(*Container); }) {}

TPresetManagerSelectorHelper::TPresetManagerSelectorHelper(std::function<TPresetMenuServices()> Services)
    : FMakeServices(std::move(Services)) {
  for (TSel selector : AllSelectors) {
    FStyle[selector] = Defaults(selector).Style;
    FSize[selector] = Defaults(selector).Size;
  }
}

// Releasing the pointers deliberately leaves the menus undeleted when no application object
// exists.
TPresetManagerSelectorHelper::~TPresetManagerSelectorHelper() {
  // The container may outlive the application object at the very end of the run; widgets
  // cannot be deleted then, and the process frees them anyway.
  if (!QCoreApplication::instance())
    for (auto& entry : FPopupMenu) static_cast<void>(entry.second.release());
  FPopupMenu.clear();
}

const TPresetMenuServices& TPresetManagerSelectorHelper::Services() {
  // Without a factory the services are empty, so every member is null and each caller checks the
  // one it uses.
  if (!FServices) FServices = std::make_unique<TPresetMenuServices>(FMakeServices ? FMakeServices() : TPresetMenuServices{});
  return *FServices;
}

// A null map, a missing key or bad text all leave the current value and still return true.
bool TPresetManagerSelectorHelper::LoadSession(const TSessionValues* Values) {
  if (!Values) return true;
  const auto find = [Values](const std::string& Name) -> const std::string* {
    auto it = Values->find(Name);
    return it == Values->end() ? nullptr : &it->second;
  };
  for (TSel selector : AllSelectors) {
    if (const std::string* text = find(Key("PresetSelector.%sViewStyle", selector)))
      if (!text->empty()) FStyle[selector] = EnumFromNameDef(*text, FStyle[selector]);
    // The variant list stores only its style; its size stays at the constructor's default.
    if (selector == TSel::Variant) continue;
    TPresetSelectorSize& size = FSize[selector];
    if (const std::string* text = find(Key("PresetSelector.%sViewWidth", selector)))
      size.Width = float(ParseInteger(*text).value_or(int(std::lround(size.Width))));
    if (const std::string* text = find(Key("PresetSelector.%sViewHeight", selector)))
      size.Height = float(ParseInteger(*text).value_or(int(std::lround(size.Height))));
  }
  return true;
}

bool TPresetManagerSelectorHelper::SaveSession(TSessionValues* Values) {
  if (!Values) return true;
  for (TSel selector : AllSelectors) {
    (*Values)[Key("PresetSelector.%sViewStyle", selector)] = EnumName(FStyle[selector]);
    if (selector == TSel::Variant) continue;
    (*Values)[Key("PresetSelector.%sViewWidth", selector)] = IntegerText(FSize[selector].Width);
    (*Values)[Key("PresetSelector.%sViewHeight", selector)] = IntegerText(FSize[selector].Height);
  }
  return true;
}

TPresetManagerBasePopupMenu* TPresetManagerSelectorHelper::PopupMenu(TPresetManagerSelector Selector) {
  // The category list has no menu; ShowPopupMenu then returns without showing anything.
  if (Selector == TSel::Category) return nullptr;
  auto& menu = FPopupMenu[Selector];
  // The menu is built once per selector and reused; it gets this helper and the shared services.
  if (!menu) menu = std::make_unique<TPresetManagerBasePopupMenu>(Selector, *this, Services());
  return menu.get();
}

void TPresetManagerSelectorHelper::ShowPopupMenu(QWidget* Owner, TPresetManagerSelector Selector) {
  const TPresetMenuServices& services = Services();
  if (services.ToolInUse && services.ToolInUse()) return;
  TPresetManagerBasePopupMenu* menu = PopupMenu(Selector);
  if (!menu) return;
  menu->SetPopupComponent(Owner);
  // The menu opens at the global cursor position, not at the owner widget.
  const QPoint at = QCursor::pos();
  menu->Popup(at.x(), at.y());
}

TQDLPresetViewStyle TPresetManagerSelectorHelper::GetStyle(TPresetManagerSelector Selector) {
  const TQDLPresetViewStyle style = FStyle[Selector];
  // Only the variant list has stroke thumbnails.
  return style == TQDLPresetViewStyle::Detailed && Selector != TSel::Variant ? TQDLPresetViewStyle::List : style;
}

void TPresetManagerSelectorHelper::SetStyle(TPresetManagerSelector Selector, TQDLPresetViewStyle Value) {
  FStyle[Selector] = Value;
}

TPresetSelectorSize TPresetManagerSelectorHelper::GetSize(TPresetManagerSelector Selector) {
  const TSize min = GetMinSize(Selector);
  const TPresetSelectorSize size = FSize[Selector];
  // Each side is raised separately; for example, a stored Paper size of {200, 250} is returned as
  // {240, 250}.
  return {std::max(size.Width, float(min.Width)), std::max(size.Height, float(min.Height))};
}

void TPresetManagerSelectorHelper::SetSize(TPresetManagerSelector Selector, TPresetSelectorSize Value) {
  FSize[Selector] = Value;
}

TSize TPresetManagerSelectorHelper::GetMinSize(TPresetManagerSelector Selector) { return Defaults(Selector).MinSize; }

void TPresetManagerSelectorHelper::AsCommand(TPresetManagerSelector Selector) {
  const TPresetMenuServices& services = Services();
  const TCustomPaletteAction action = PresetPaletteAction(Selector);
  // The method returns without effect when a tool is in use, there are no custom palettes, or the
  // selector has no palette action.
  if ((services.ToolInUse && services.ToolInUse()) || !services.CustomPalettes || action == TCustomPaletteAction::None)
    return;
  const auto palettes = services.CustomPalettes;
  // The lambda holds its own shared pointer to the palettes, so it stays valid when run later
  // through the command factory.
  const auto add = [palettes, action] { palettes->AddCommand(action); };
  if (services.Commands)
    services.Commands->Execute(false, add);
  else
    add();
}

std::string TPresetManagerSelectorHelper::GetHint(TPresetManagerSelector Selector) {
  const std::string hint = Defaults(Selector).Hint;
  const auto& localization = Services().Localization;
  return localization ? localization->TranslateText(hint) : hint;
}

// Builds the default services; ToolInUse captures a TToolsHelper that lives as long as the
// returned function.
TPresetMenuServices PresetMenuServicesFrom(TContainer& Container) {
  TPresetMenuServices s;
  s.Presets = Container.Resolve<IPresets>();
  s.Commands = Container.Resolve<ICommandFactory>();
  s.ImportExport = Container.Resolve<IPresetManagerImportExportHelper>();
  s.Localization = Container.Resolve<ILocalization>();
  s.Brushes = Container.Resolve<IPresetManagerBrushesHelper>();
  s.Captured = Container.Resolve<IPresetManagerCapturedHelper>();
  s.Paper = Container.Resolve<IPresetManagerPaperHelper>();
  s.Imagestamp = Container.Resolve<IPresetManagerImagestampHelper>();
  s.Gradient = Container.Resolve<IPresetManagerGradientHelper>();
  s.CustomShape = Container.Resolve<IPresetManagerCustomShapeHelper>();
  s.CustomPalettes = Container.Resolve<IManageCustomPalettesHelper>();
  auto helper = std::make_shared<TToolsHelper>(Container.Resolve<ITools>());
  s.ToolInUse = [helper] { return helper->IsActiveToolInUse(); };
  return s;
}

}  // namespace velvorin
