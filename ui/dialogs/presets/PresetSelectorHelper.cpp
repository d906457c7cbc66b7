#include "ui/dialogs/presets/PresetSelectorHelper.h"

#include <QCoreApplication>
#include <QCursor>
#include <charconv>
#include <cmath>

#include "commands/MapGradientCommand.h"
#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "platform/Format.h"
#include "presets/interfaces/PresetsExporter.h"
#include "presets/interfaces/PresetsImporter.h"
#include "services/interfaces/Dialogs.h"
#include "tools/ToolsHelper.h"
#include "ui/dialogs/interfaces/PresetDialogs.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/palettes/interfaces/Colors.h"

namespace velvorin {

namespace {

using TSel = TPresetManagerSelector;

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
  return {V::List, {220, 200}, {185, 120}, ""};
}

constexpr TSel AllSelectors[] = {TSel::Captured, TSel::Paper,    TSel::Imagestamp, TSel::Gradient,
                                 TSel::CustomShape, TSel::Category, TSel::Variant};

std::string Key(const char* Pattern, TSel Selector) { return Format(Pattern, EnumName(Selector)); }

std::optional<int> ParseInteger(const std::string& Text) {
  int value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  if (error != std::errc{} || end != Text.data() + Text.size()) return std::nullopt;
  return value;
}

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

TPresetManagerSelectorHelper::~TPresetManagerSelectorHelper() {
  // The container may outlive the application object at the very end of the run; widgets
  // cannot be deleted then, and the process frees them anyway.
  if (!QCoreApplication::instance())
    for (auto& entry : FPopupMenu) static_cast<void>(entry.second.release());
  FPopupMenu.clear();
}

const TPresetMenuServices& TPresetManagerSelectorHelper::Services() {
  if (!FServices) FServices = std::make_unique<TPresetMenuServices>(FMakeServices ? FMakeServices() : TPresetMenuServices{});
  return *FServices;
}

bool TPresetManagerSelectorHelper::LoadSession(const TSessionValues* Values) {
  if (!Values) return true;
  const auto find = [Values](const std::string& Name) -> const std::string* {
    auto it = Values->find(Name);
    return it == Values->end() ? nullptr : &it->second;
  };
  for (TSel selector : AllSelectors) {
    if (const std::string* text = find(Key("PresetSelector.%sViewStyle", selector)))
      if (!text->empty()) FStyle[selector] = EnumFromNameDef(*text, FStyle[selector]);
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
  if (Selector == TSel::Category) return nullptr;
  auto& menu = FPopupMenu[Selector];
  if (!menu) menu = std::make_unique<TPresetManagerBasePopupMenu>(Selector, *this, Services());
  return menu.get();
}

void TPresetManagerSelectorHelper::ShowPopupMenu(QWidget* Owner, TPresetManagerSelector Selector) {
  const TPresetMenuServices& services = Services();
  if (services.ToolInUse && services.ToolInUse()) return;
  TPresetManagerBasePopupMenu* menu = PopupMenu(Selector);
  if (!menu) return;
  menu->SetPopupComponent(Owner);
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
  return {std::max(size.Width, float(min.Width)), std::max(size.Height, float(min.Height))};
}

void TPresetManagerSelectorHelper::SetSize(TPresetManagerSelector Selector, TPresetSelectorSize Value) {
  FSize[Selector] = Value;
}

TSize TPresetManagerSelectorHelper::GetMinSize(TPresetManagerSelector Selector) { return Defaults(Selector).MinSize; }

void TPresetManagerSelectorHelper::AsCommand(TPresetManagerSelector) {
  // Custom palettes take commands through their own helper, which the palettes register
  // when they have it; until then a double-clicked preview adds nothing.
}

std::string TPresetManagerSelectorHelper::GetHint(TPresetManagerSelector Selector) {
  const std::string hint = Defaults(Selector).Hint;
  const auto& localization = Services().Localization;
  return localization ? localization->TranslateText(hint) : hint;
}

TPresetMenuServices PresetMenuServicesFrom(TContainer& Container) {
  TPresetMenuServices s;
  const auto get = [&Container](auto* Tag) {
    using T = std::remove_pointer_t<decltype(Tag)>;
    return Container.IsRegistered<T>() ? Container.Resolve<T>() : nullptr;
  };
  s.Presets = get((IPresets*)nullptr);
  s.Commands = get((ICommandFactory*)nullptr);
  s.ImportExport = get((IPresetManagerImportExportHelper*)nullptr);
  s.Localization = get((ILocalization*)nullptr);
  const auto dialogs = get((IDialogs*)nullptr);
  if (s.Presets)
    s.Model = std::make_shared<TPresetManagerModel>(s.Presets, get((IPresetsImporter*)nullptr),
                                                    get((IPresetsExporter*)nullptr), s.Localization);
  s.Questions = TPresetManagerFormAccess::WindowQuestions(dialogs, s.Localization, nullptr);
  s.Confirm = [dialogs](const std::string& Message) {
    return !dialogs || dialogs->MessageBox(Message, TQDLMsgDlgType::Confirmation,
                                           TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No}) != mrNo;
  };
  if (const auto tools = get((ITools*)nullptr)) {
    auto helper = std::make_shared<TToolsHelper>(tools);
    s.ToolInUse = [helper] { return helper->IsActiveToolInUse(); };
  }
  const auto documents = get((IDocuments*)nullptr);
  // The active document's data when its active layer holds pixels.
  const auto pixelData = [documents]() -> TDocumentData* {
    const auto document = documents ? documents->GetActive() : nullptr;
    TDocumentData* data = document ? document->Data() : nullptr;
    TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
    return layer && layer->Style() == TLayerStyle::Pixel ? data : nullptr;
  };
  s.CanMap = [pixelData] { return pixelData() != nullptr; };
  s.CanCapture = [pixelData] {
    TDocumentData* data = pixelData();
    return data && data->Selection()->IsPresent();
  };
  if (const auto presetDialogs = get((IPresetDialogs*)nullptr)) {
    s.SaveBrush = [presetDialogs](std::string& Name, TGUID& CategoryId, std::string& CategoryName) {
      return presetDialogs->SaveBrush("Save variant", "Name:", Name, CategoryId, CategoryName);
    };
    s.SaveCaptured = [presetDialogs](std::string& Name, bool& UpdateBrush, bool& CreateBrush, std::string& BrushName) {
      return presetDialogs->SaveCaptured("Capture Brush", "Name:", Name, UpdateBrush, CreateBrush, BrushName);
    };
    s.SaveImagestamp = [presetDialogs](std::string& Name, int& Width, int& Height, int& Count) {
      return presetDialogs->SaveImagestamp(Name, Width, Height, Count);
    };
    s.GenerateCaptured = [presetDialogs](std::string& Name, TPaintCoreBuffer& Data) {
      return presetDialogs->GenerateCaptured("Generate Captured", Name, Data);
    };
  }
  const auto colors = get((IColors*)nullptr);
  const auto commands = s.Commands;
  s.MapGradient = [pixelData, colors, commands](const TGUID& Gradient) {
    TDocumentData* data = pixelData();
    if (!data || !commands) return;
    const TColorRGB8 start = colors ? colors->GetForegroundColor() : TColorRGB8{0, 0, 0};
    const TColorRGB8 stop = colors ? colors->GetBackgroundColor() : TColorRGB8{255, 255, 255};
    commands->Execute("MapGradient",
                      std::make_unique<TMapGradientCommandParameter>(data->Layer()->Active(), Gradient, start, stop));
  };
  return s;
}

}  // namespace velvorin
