/*
 * Builds the brush tool's option bar as a table-driven list of rows. The rows are the selector
 * slot, the palette button, line and mirror modes, the clone source, and then one number row per
 * setting, each followed by its preset box slots and a separator. Every row reads its state
 * through callbacks at refresh time: settings through the settings helper from the active variant,
 * features from the type helper, and the tool from the tools helper. Create resolves the services,
 * builds the rows, wraps them in a frame, and then attaches the brush selector and preset boxes
 * into the custom rows by name. The names in SettingRows and PresetBoxRows are the keys both
 * halves share.
 */
#include "ui/tooloptions/brush/BrushToolOptions.h"

#include <filesystem>

#include "document/DocumentData.h"
#include "paintcore/BrushSettingFields.h"
#include "platform/TypeName.h"
#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "tools/interfaces/BrushTool.h"
#include "ui/base/Common.h"
#include "ui/controls/BrushComboBox.h"
#include "ui/controls/FormHelper.h"
#include "services/interfaces/Dialogs.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "workspace/interfaces/Colors.h"
#include "ui/tooloptions/ApplyCancelFrame.h"
#include "ui/tooloptions/PresetBoxBinding.h"
#include "ui/tooloptions/brush/BrushNames.h"
#include "ui/tooloptions/brush/BrushPopup.h"
#include "ui/tooloptions/brush/BrushPresetPickers.h"
#include "ui/tooloptions/brush/BrushSelectorBinding.h"
#include "ui/tooloptions/brush/BrushSettingsHelper.h"

namespace velvorin {

namespace {

using F = TPaintCoreFeature;

struct TSettingRow {
  // Looked up in the brush-setting field table; a name the table lacks drops the whole row, its
  // boxes and its separator without notice.
  std::string_view Field;
  const char* Name;     // control name stem: "BrushSize" gives "BrushSizeEdit"
  const char* Caption;
  F Feature;            // shown while the brush type offers it
};

// The "Feature" of the bar stays within what painters use from the bar; the palette
// offers the whole range.
const TSettingRow SettingRows[] = {
    {"Size_Size", "BrushSize", "Size:", F::Size},
    {"Opacity_Opacity", "BrushOpacity", "Opacity:", F::Opacity},
    {"Grain_Grain", "BrushGrain", "Grain:", F::Grain},
    {"Well_Resat", "BrushResat", "Resat:", F::Resat},
    {"Well_Bleed", "BrushBleed", "Bleed:", F::Bleed},
    {"Airbrush_Flow", "BrushFlow", "Flow:", F::Flow},
    {"General_Feature", "BrushFeature", "Feature:", F::Feature},
};

// The preset boxes of the panel: after which setting each stands and when it shows.
struct TPresetBoxRow {
  // Must equal the custom row name that AttachBrushPresetBoxes fills; After names the setting row
  // it follows.
  const char* Name;
  std::string_view After;
  bool (*Shown)(const TPaintCoreFeatures& Features, const TPaintCoreBrushSettings& Settings);
};
// Boxes sharing an After setting appear in this table's order. A type with Size and Imagestamp but
// not Captured shows only the image stamp box, and the same type hides the texture box. The
// gradient box depends on a setting value, so it is re-evaluated on each refresh.
const TPresetBoxRow PresetBoxRows[] = {
    {"BrushCapturedBox", "BrushSize",
     [](const TPaintCoreFeatures& F, const TPaintCoreBrushSettings&) { return F.Contains(F::Size) && F.Contains(F::Captured); }},
    {"BrushImagestampBox", "BrushSize",
     [](const TPaintCoreFeatures& F, const TPaintCoreBrushSettings&) {
       return F.Contains(F::Size) && F.Contains(F::Imagestamp);
     }},
    {"BrushTextureBox", "BrushGrain",
     [](const TPaintCoreFeatures& F, const TPaintCoreBrushSettings&) {
       return F.Contains(F::Grain) && !F.Contains(F::Imagestamp);
     }},
    {"BrushGradientBox", "BrushBleed",
     [](const TPaintCoreFeatures& F, const TPaintCoreBrushSettings& S) {
       return F.Contains(F::ColorVariation) && S.Color_Variation == TPaintCoreColorVariation::Gradient;
     }},
};

}  // namespace

namespace {

// The document a cloning brush takes its colours from: any open document, chosen by
// its file name, offered while a document is active and the brush clones.
TOptionRow CloneSourceRow(std::function<std::shared_ptr<IBrushTool>()> Tool,
                          std::shared_ptr<TBrushSettingsHelper> Settings, std::shared_ptr<TBrushTypeHelper> Types,
                          std::shared_ptr<IDocuments> Documents) {
  // Reads and writes the tool's clone source as a document ID, showing -1 without a tool. The
  // items are left empty because MenuSource builds them each time the menu opens.
  TOptionRow row = MenuRow(
      "BrushCloneSource", "Clone source", {}, {},
      [Tool] {
        const auto t = Tool();
        return t ? t->GetCloneSource() : -1;
      },
      [Tool](int32_t V) {
        if (const auto t = Tool()) t->SetCloneSource(V);
      });
  row.As<TOptionMenu>().ButtonImages = {60};
  row.As<TOptionMenu>().MenuSource = [Documents] {
    // One item per open document that has data, labelled by file name without folders and valued
    // by document ID. Two documents with the same file name show the same text.
    std::vector<std::pair<std::string, int32_t>> items;
    if (!Documents) return items;
    for (const auto& document : Documents->GetAll())
      if (document && document->Data())
        items.emplace_back(std::filesystem::path(document->Data()->FileName()).filename().string(), document->ID());
    return items;
  };
  row.Visible = [Settings, Types] {
    TPaintCoreBrushSettings settings;
    if (!Settings || !Types || !Settings->GetSettings(settings)) return false;
    // Shown while colour cloning is on, or while the method is Clone and the type offers the
    // method setting. Without the helpers or an active variant the row hides.
    return settings.Color_Clone != 0 || (settings.General_BrushMethod == PaintCoreMethodID::Clone &&
                                         Types->GetFeatures(settings).Contains(F::Method));
  };
  row.Enabled = [Documents] {
    // Enabled only while an active document exists whose ID is not -1.
    const auto active = Documents ? Documents->GetActive() : nullptr;
    return active && active->ID() != -1;
  };
  return row;
}

}  // namespace

const std::vector<std::string_view>& BrushToolOptionFields() {
  // The field names of SettingRows in table order, built once on the first call. The string_views
  // point at literals, so they stay valid for the program's life.
  static const std::vector<std::string_view> fields = [] {
    std::vector<std::string_view> names;
    for (const TSettingRow& row : SettingRows) names.push_back(row.Field);
    return names;
  }();
  return fields;
}

std::unique_ptr<TOptionRows> CreateBrushToolOptionRows(std::shared_ptr<TToolsHelper> Tools,
                                                       std::shared_ptr<TBrushSettingsHelper> Settings,
                                                       std::shared_ptr<TBrushTypeHelper> Types,
                                                       std::shared_ptr<IPalettes> Palettes,
                                                       std::shared_ptr<ICommandFactory> CommandFactory,
                                                       std::shared_ptr<IDocuments> Documents,
                                                       std::shared_ptr<IDialogs> Dialogs) {
  std::vector<TOptionRow> rows;
  // The brush selector: its control and binding are made with the panel (below).
  rows.push_back(CustomRow("BrushSelector"));
  rows.push_back(SeparatorRow("BrushSelectorSeparator"));
  // Does nothing unless a palette is registered under "brush".
  rows.push_back(ActionRow("BrushPaletteBtn", "Brush Palette", [Palettes] {
    // A visible palette stays visible.
    if (Palettes && Palettes->Get("brush") && !Palettes->GetVisible("brush")) Palettes->SetVisible("brush", true);
  }));
  rows.back().Hint = "Toggle brush palette";
  rows.push_back(SeparatorRow("BrushPaletteSeparator"));

  // The tool is resolved on each call, so the rows follow whichever brush tool the helper gives at
  // that moment; without a tool the menus show 0.
  auto tool = [Tools] { return Tools ? Tools->GetTool<IBrushTool>() : nullptr; };
  TOptionRow line = MenuRow(
      "BrushModeLine", "Line mode", {"Freehand Line", "Straight Line"}, {0, 1},
      [tool] {
        const auto t = tool();
        return t ? static_cast<int32_t>(t->GetPaintMode()) : 0;
      },
      [tool](int32_t V) {
        if (const auto t = tool()) t->SetPaintMode(static_cast<TBrushToolPaintMode>(V));
      });
  line.Caption = "Mode:";
  line.As<TOptionMenu>().Images = {17, 18};
  line.As<TOptionMenu>().ButtonImages = {17, 18};
  rows.push_back(line);
  using M = TBrushToolMirrorMode;
  // The "-" entry with value -1 separates Off from the three axes.
  TOptionRow mirror = MenuRow(
      "BrushModeMirror", "Mirror mode", {"Mirror Off", "-", "Vertical", "Horizontal", "Dual Axis"},
      {int32_t(M::Off), -1, int32_t(M::Vertical), int32_t(M::Horizontal), int32_t(M::DualAxis)},
      [tool] {
        const auto t = tool();
        return t ? static_cast<int32_t>(t->GetMirrorMode()) : 0;
      },
      [tool](int32_t V) {
        if (const auto t = tool()) t->SetMirrorMode(static_cast<M>(V));
      });
  mirror.As<TOptionMenu>().Images = {-1, -1, 20, 21, 22};
  mirror.As<TOptionMenu>().ButtonImages = {19};
  // Turning mirroring off is offered only while it is on.
  mirror.As<TOptionMenu>().ValueEnabled = [tool](int32_t V) {
    // While mirroring is off, only the Off entry is disabled; every other value is always enabled.
    const auto t = tool();
    return V != int32_t(M::Off) || (t && t->GetMirrorMode() != M::Off);
  };
  rows.push_back(mirror);
  rows.push_back(CloneSourceRow(tool, Settings, Types, Documents));
  rows.push_back(SeparatorRow("BrushModeSeparator"));

  // Which settings the active variant's brush type offers, read afresh each time.
  auto offers = [Settings, Types](F Feature) {
    // Also false while no variant is active, which hides every setting row.
    return [Settings, Types, Feature] {
      TPaintCoreBrushSettings settings;
      if (!Settings || !Types || !Settings->GetSettings(settings)) return false;
      return Types->GetFeatures(settings).Contains(Feature);
    };
  };
  for (const TSettingRow& setting : SettingRows) {
    const TBrushSettingField* field = FindBrushSettingField(setting.Field);
    if (!field) continue;
    TOptionRow row = NumberRow(
        setting.Name, setting.Caption, field->Min, field->Max,
        [Settings, field] {
          TPaintCoreBrushSettings settings;
          // Without an active variant GetSettings already fills in the defaults, so the row shows
          // the default value; without a helper the defaults are read directly.
          if (Settings) Settings->GetSettings(settings);
          return field->Get(Settings ? settings : DefaultBrushSettings());
        },
        [Settings, field](int32_t V) {
          // The rows' own guard is raised around this write, so the variant's change
          // message does not come back into the panel.
          int nested = 0;
          // Limited brings a typed value outside the field's Min..Max back into range before it is
          // stored; without a helper the change is dropped.
          if (Settings)
            Settings->UpdateSettings(nested, [field, V](TPaintCoreBrushSettings& S) { field->Set(S, field->Limited(V)); });
        });
    row.Visible = offers(setting.Feature);
    rows.push_back(row);
    // The preset boxes the brush type uses stand beside the setting they belong to.
    for (const TPresetBoxRow& box : PresetBoxRows)
      if (box.After == std::string_view(setting.Name)) {
        // One custom slot for each PresetBoxRow whose After equals this setting's name, placed in
        // table order directly after the number row.
        TOptionRow place = CustomRow(box.Name);
        place.Visible = [Settings, Types, Shown = box.Shown] {
          TPaintCoreBrushSettings settings;
          if (!Settings || !Types || !Settings->GetSettings(settings)) return false;
          return Shown(Types->GetFeatures(settings), settings);
        };
        rows.push_back(place);
      }
    TOptionRow separator = SeparatorRow(std::string(setting.Name) + "Separator");
    // Shares the row's predicate, so a hidden setting takes its separator with it.
    separator.Visible = row.Visible;
    rows.push_back(separator);
  }
  auto result = std::make_unique<TOptionRows>(TToolName::Brush, std::move(rows), std::move(CommandFactory));
  using C = TKeyboardShortcutsCustom;
  // Each entry pairs a custom shortcut with a row name and a step: +1 or -1 for the number rows,
  // and 1 for the two mode menus.
  result->Shortcuts = {{GetCustomShortcutId(C::IncBrushSize), "BrushSize", 1},
                       {GetCustomShortcutId(C::DecBrushSize), "BrushSize", -1},
                       {GetCustomShortcutId(C::IncBrushOpacity), "BrushOpacity", 1},
                       {GetCustomShortcutId(C::DecBrushOpacity), "BrushOpacity", -1},
                       {GetCustomShortcutId(C::IncBrushGrain), "BrushGrain", 1},
                       {GetCustomShortcutId(C::DecBrushGrain), "BrushGrain", -1},
                       {GetCustomShortcutId(C::ToggleBrushLineMode), "BrushModeLine", 1},
                       {GetCustomShortcutId(C::ToggleBrushMirrorPainting), "BrushModeMirror", 1}};
  result->ShortcutsAllowed = ActiveAndIdle(Tools, TToolName::Brush);
  // Any of these messages makes the frame read its rows again. They cover the variant's settings,
  // the active brush and category, the active items of the four preset libraries, and the active
  // document, on which the clone source's enabling depends.
  result->RefreshMessages = {MessageClassOf<TBrushVariantChangedMessage>(),
                             MessageClassOf<TBrushLibraryActiveChangedMessage>(),
                             MessageClassOf<TBrushCategoryChangedMessage>(),
                             MessageClassOf<TCapturedLibraryActiveChangedMessage>(),
                             MessageClassOf<TImagestampLibraryActiveChangedMessage>(),
                             MessageClassOf<TPaperLibraryActiveChangedMessage>(),
                             MessageClassOf<TGradientLibraryActiveChangedMessage>(),
                             MessageClassOf<TDocumentsActiveChangedMessage>()};
  // Painting from a clone source that is the document itself is refused by the tool.
  result->MessageActions.push_back({MessageClassOf<TBrushToolCloneSourceInvalidMessage>(), [Dialogs](const TMessage&) {
                                      // Without a dialogs service the refusal is dropped silently.
                                      if (Dialogs)
                                        Dialogs->MessageBox(TranslateText("Could not complete your request because the "
                                                                          "clone source and the current document are the "
                                                                          "same."),
                                                            TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
                                    }});
  return result;
}

TQDLBrushSelector* AttachBrushSelector(TToolOptionsFrame& Frame, IBrushLibrary* Library,
                                       std::shared_ptr<IPresetPreview> Preview, std::shared_ptr<IBrushHistory> History,
                                       std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper) {
  // The selector is a child of the frame and the binding a child of the selector, so the raw
  // binding pointer captured below stays valid as long as the selector exists.
  auto* selector = new TQDLBrushSelector(&Frame);
  selector->setObjectName(QStringLiteral("BrushSelector"));
  selector->setFixedSize(180, 28);
  selector->SetComboBoxWidth(43);
  selector->ComboBox()->SetButtonWidth(16);
  selector->ComboBox()->setFocusPolicy(Qt::NoFocus);
  selector->setToolTip(QString::fromStdString(TranslateText("Brush")));
  auto* binding = new TBrushSelectorBinding(selector, Library, std::move(Preview), std::move(History));
  binding->UseSelectorHelper(std::move(SelectorHelper));
  // Shows the active brush at once, before the frame's first refresh.
  binding->UpdateSelector();
  // The selector follows the library; it is read again only when the active brush
  // changed, the names on every refresh.
  Frame.SetCustomControl("BrushSelector", selector, [selector, binding, Library] {
    using TPart = TQDLBrushComboBoxPart;
    // A full reselect runs only when the selection differs from the library's active brush;
    // otherwise only the texts are redrawn, so a rename shows without rebuilding. With a null
    // library only the texts are redrawn.
    if (Library && (selector->Selected(TPart::Category) != Library->GetActiveCategory() ||
                    selector->Selected(TPart::Variant) != Library->GetActiveVariant()))
      binding->UpdateSelector();
    else
      binding->UpdateText();
  });
  return selector;
}

void AttachBrushPresetBoxes(TToolOptionsFrame& Frame, std::shared_ptr<TBrushSettingsHelper> Settings,
                            std::shared_ptr<IPresetPreview> Preview, std::shared_ptr<ICapturedLibrary> Captured,
                            std::shared_ptr<IImagestampLibrary> Imagestamps, std::shared_ptr<IPaperLibrary> Papers,
                            std::shared_ptr<IGradientLibrary> Gradients, std::shared_ptr<IColors> Colors,
                            std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper) {
  using P = TBrushPresetPicker;
  // One width for all four boxes.
  constexpr int Width = 39;
  const TBrushPresetServices services{std::move(Settings), std::move(Preview), std::move(Captured),
                                      std::move(Imagestamps), std::move(Papers),  std::move(Gradients),
                                      std::move(Colors),      std::move(SelectorHelper)};
  struct TPlace {
    const char* Row;
    P Picker;
    const char* Hint;
  };
  // A box is attached only when its library is present; otherwise its custom row stays empty,
  // whatever PresetBoxRows says about showing it.
  for (const TPlace& place : {TPlace{"BrushCapturedBox", P::Captured, "Captured Brush"},
                              TPlace{"BrushImagestampBox", P::Imagestamp, "Image Stamp"},
                              TPlace{"BrushTextureBox", P::Texture, "Paper Texture"},
                              TPlace{"BrushGradientBox", P::Gradient, "Gradient"}})
    if (HasPickerLibrary(services, place.Picker))
      AttachPresetBox(Frame, place.Row, Width, place.Hint, BrushPickerSource(services, place.Picker),
                      PresetBoxSelector(services.SelectorHelper, PickerSelector(place.Picker)),
                      NewPickerBox(services, place.Picker, &Frame));
}

QWidget* TBrushToolOptionsFrameFactory::Create() {
  // The rows are built before the frame because the frame takes ownership of them. The selector
  // and preset boxes are attached afterwards because they fill custom rows the frame already
  // holds. One settings helper serves the rows and the boxes, and its library pointer feeds the
  // selector.
  TContainer& c = *FContainer;
  auto settings = c.Resolve<TBrushSettingsHelper>();
  auto rows = CreateBrushToolOptionRows(c.Resolve<TToolsHelper>(), settings, c.Resolve<TBrushTypeHelper>(),
                                        c.Resolve<IPalettes>(), c.Resolve<ICommandFactory>(), c.Resolve<IDocuments>(),
                                        c.Resolve<IDialogs>());
  // The popup is resolved once here and shown each time the rows ask for it.
  rows->OnPopup = [popup = c.Resolve<IBrushPopup>()] { popup->Show(); };
  auto* frame = new TToolOptionsFrame(std::move(rows), c.Resolve<IMessenger>(), c.Resolve<IApplyCancelFrameFactory>());
  const auto preview = c.Resolve<IPresetPreview>();
  const auto selectorHelper = c.Resolve<IPresetManagerSelectorHelper>();
  AttachBrushSelector(*frame, settings->BrushLibrary(), preview, c.Resolve<IBrushHistory>(), selectorHelper);
  AttachBrushPresetBoxes(*frame, settings, preview, c.Resolve<ICapturedLibrary>(), c.Resolve<IImagestampLibrary>(),
                         c.Resolve<IPaperLibrary>(), c.Resolve<IGradientLibrary>(), c.Resolve<IColors>(),
                         selectorHelper);
  return frame;
}

}  // namespace velvorin
