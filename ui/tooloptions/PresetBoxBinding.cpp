/*
 * Binds preset combo boxes in tool option frames to preset sources. TPresetBoxBinding fills the
 * box's callbacks from a TPresetBoxSource's functions for ids, names, previews and getting or
 * setting the active preset. When a selector helper is given, it also wires the drop-down style,
 * the saved drop-down size, the menu button and double-click. AttachPresetBox creates or adopts a
 * box, puts it in a frame's named row and registers UpdateBox as that row's refresh. FUpdateCount
 * keeps a selection pushed in by UpdateBox from being sent back through SetActive.
 */
#include "ui/tooloptions/PresetBoxBinding.h"

#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "services/Log.h"
#include "ui/base/Common.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/PresetComboBox.h"
#include "workspace/interfaces/Colors.h"
#include "ui/tooloptions/OptionRows.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"

namespace velvorin {

namespace {

using Log = TLog<TPresetBoxBinding>;

// Packs the colour as 0xAARRGGBB with full alpha. For example, R 0x12, G 0x34 and B 0x56 give
// 0xFF123456.
TAlphaColor Opaque(const TColorRGB8& C) { return 0xFF000000u | (uint32_t(C.R) << 16) | (uint32_t(C.G) << 8) | C.B; }

}  // namespace

QImage PresetImage(std::unique_ptr<TBitmapSurface> Surface) {
  if (!Surface || Surface->Empty()) return {};
  // Bytes blue, green, red, alpha: the layout of 32-bit ARGB words in memory.
  QImage image(Surface->Pixels.data(), Surface->Width, Surface->Height, Surface->Width * 4, QImage::Format_ARGB32);
  // The copy owns its own data, which is needed because the surface is freed when this function
  // returns.
  return image.copy();
}

TPresetBoxSelector PresetBoxSelector(std::shared_ptr<IPresetManagerSelectorHelper> Helper,
                                     TPresetManagerSelector Selector) {
  // Double-click acts as a command for every selector except custom shapes.
  return {std::move(Helper), Selector, Selector != TPresetManagerSelector::CustomShape};
}

// The binding is a child of the box, so it is deleted with the box.
TPresetBoxBinding::TPresetBoxBinding(TQDLPresetComboBox* Box, TPresetBoxSource Source, TPresetBoxSelector Selector)
    : QObject(Box), FBox(Box), FSource(std::move(Source)), FSelector(std::move(Selector)) {
  FBox->OnGetItemsCount = [this] { return FSource.Ids ? int(FSource.Ids().size()) : 0; };
  FBox->OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    // The id list is fetched again for each item, and an index out of range logs an error and
    // gives an empty ID.
    const std::vector<TGUID> ids = FSource.Ids ? FSource.Ids() : std::vector<TGUID>{};
    if (Index >= 0 && size_t(Index) < ids.size()) {
      ID = ids[size_t(Index)];
      return;
    }
    Log::Error("Invalid create " + FSource.Kind + " index " + std::to_string(Index));
    ID = {};
  };
  FBox->OnUpdateItem = [this](TQDLPresetViewItem* Item) {
    std::string name;
    // A name that cannot be found is logged, and the item keeps its old text.
    if (FSource.Name && FSource.Name(Item->ID, name))
      Item->setText(QString::fromStdString(TFormHelper::TranslatePreset(name)));
    else
      Log::Error("Invalid update " + FSource.Kind + " " + PresetViewItemIDToString(Item->ID));
  };
  FBox->OnGetItemPreview = [this](TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource, QSize& Size) -> QImage {
    if (!FSource.Preview) return {};
    QImage picture = PresetImage(FSource.Preview(Item->ID, FItemSettings));
    // The item takes the picture's size only when there is a picture.
    if (!picture.isNull()) Size = picture.size();
    return picture;
  };
  FBox->OnGetPreview = [this](TQDLPresetComboBox* Sender, QSizeF Size) -> QImage {
    if (!FSource.Preview) return {};
    // The size is rounded to whole pixels, so 85.6 becomes 86.
    const TPreviewSize size{int32_t(Size.width() + 0.5), int32_t(Size.height() + 0.5)};
    // A source with its own box settings, such as gradients, uses them. Otherwise the item
    // settings are scaled to the box size.
    TPreviewSettings settings = FSource.BoxSettings ? FSource.BoxSettings(size)
                                                    : TPreviewSettings::CreateFrom(FItemSettings, {float(Size.width()), float(Size.height())});
    return PresetImage(FSource.Preview(Sender->Selected(), settings));
  };
  FBox->OnChanged = [this](TQDLPresetComboBox* Sender) {
    // Ignores selections made by UpdateBox and boxes whose source cannot set the active preset.
    if (FUpdateCount > 0 || !FSource.SetActive) return;
    TUpdateCountScope guard(FUpdateCount);
    FSource.SetActive(Sender->Selected());
  };
  if (FSelector.Helper) BindSelector();
}

void TPresetBoxBinding::BindSelector() {
  const std::shared_ptr<IPresetManagerSelectorHelper> helper = FSelector.Helper;
  const TPresetManagerSelector selector = FSelector.Selector;
  // A box whose drop-down holds more than the list (the texture box) keeps its own
  // larger minimum.
  const TSize minimum = helper->GetMinSize(selector);
  // Each side takes the larger value: a helper size of 150×100 and a box size of 200×80 give
  // 200×100.
  FBox->SetDropDownMinSize(QSize(minimum.Width, minimum.Height).expandedTo(FBox->DropDownMinSize()));
  FBox->setToolTip(QString::fromStdString(helper->GetHint(selector)));
  TQDLPresetComboBoxButtonInfo buttons = FBox->Buttons();
  // Only the menu button is shown.
  buttons.Visible = {TQDLPresetComboBoxButton::Menu};
  FBox->SetButtons(buttons);
  // Every box of the kind opens as the last one of the kind was left.
  FBox->OnShowDropDown = [helper, selector](TQDLPresetComboBox* Sender) {
    Sender->SetStyle(helper->GetStyle(selector));
    const TPresetSelectorSize size = helper->GetSize(selector);
    Sender->SetDropDownSize(QSizeF(size.Width, size.Height));
  };
  // The size the user left the drop-down at is stored for the next opening.
  FBox->OnCloseDropDown = [helper, selector](TQDLPresetComboBox* Sender) {
    const QSizeF size = Sender->DropDownSize();
    helper->SetSize(selector, {float(size.width()), float(size.height())});
  };
  FBox->OnButtonClick = [helper, selector](TQDLPresetComboBox* Sender, TQDLPresetComboBoxButton Button) {
    if (Button == TQDLPresetComboBoxButton::Menu) helper->ShowPopupMenu(Sender, selector);
  };
  if (FSelector.DoubleClickAsCommand)
    FBox->OnPreviewDblClick = [helper, selector](TQDLPresetComboBox*) { helper->AsCommand(selector); };
}

void TPresetBoxBinding::UpdateBox() {
  // Holding the guard keeps SetSelected from calling back into SetActive through OnChanged.
  TUpdateCountScope guard(FUpdateCount);
  if (FSource.GetActive) FBox->SetSelected(FSource.GetActive());
  FBox->UpdatePreview();
}

}  // namespace velvorin

namespace velvorin {

TQDLPresetComboBox* AttachPresetBox(TToolOptionsFrame& Frame, const std::string& RowName, int Width,
                                    const std::string& Hint, TPresetBoxSource Source, TPresetBoxSelector Selector,
                                    TQDLPresetComboBox* Box) {
  // A frame without the row discards the given box, which may be null, and attaches nothing.
  if (!Frame.Control(RowName)) {
    delete Box;
    return nullptr;
  }
  // A new box gets the frame as its parent.
  auto* box = Box ? Box : new TQDLPresetComboBox(&Frame);
  box->setObjectName(QString::fromStdString(RowName));
  box->setFixedSize(Width, 22);
  box->SetStyle(TQDLPresetViewStyle::List);
  box->setToolTip(QString::fromStdString(TranslateText(Hint)));
  auto* binding = new TPresetBoxBinding(box, std::move(Source), std::move(Selector));
  // If the row refuses the box, deleting the box also deletes the binding, its child.
  if (!Frame.SetCustomControl(RowName, box, [binding] { binding->UpdateBox(); })) {
    delete box;
    return nullptr;
  }
  return box;
}

TPresetBoxSource GradientBoxSource(std::shared_ptr<IGradientLibrary> Library, std::shared_ptr<IPresetPreview> Preview,
                                   std::shared_ptr<IColors> Colors) {
  TPresetBoxSource source = LibrarySource("gradient", std::move(Library));
  // With no preview service the box gets no pictures.
  if (Preview)
    source.Preview = [Preview](const TGUID& Id, const TPreviewSettings& Settings) {
      return Preview->GetGradientPreview(Id, Settings);
    };
  // The box's own picture is drawn in the current colours, afresh each time.
  source.BoxSettings = [Colors](TPreviewSize Size) {
    TPreviewSettings settings = TPreviewSettings::Default();
    settings.Size = Size;
    if (Colors) {
      settings.Color = Opaque(Colors->GetForegroundColor());
      settings.Fill = Opaque(Colors->GetBackgroundColor());
    }
    // Setting NoCache with fresh colours on each call keeps the picture in step with colour
    // changes.
    settings.Flags = {TPreviewFlag::NoCache};
    return settings;
  };
  return source;
}

void AttachPresetBoxes(TToolOptionsFrame& Frame, const TToolOptionServices& Services) {
  const std::shared_ptr<IPresetPreview> preview = Services.PresetPreview;
  // Each box is attached only when its library exists. A missing selector helper leaves only the
  // source callbacks wired.
  if (Services.GradientLibrary)
    AttachPresetBox(Frame, "GradientBox", 86, "Gradient",
                    GradientBoxSource(Services.GradientLibrary, preview, Services.Colors),
                    PresetBoxSelector(Services.SelectorHelper, TPresetManagerSelector::Gradient));
  if (Services.CustomShapeLibrary) {
    // Custom shapes set no box settings, so the box's own picture comes from the item settings.
    TPresetBoxSource source = LibrarySource("custom shape", Services.CustomShapeLibrary);
    if (preview)
      source.Preview = [preview](const TGUID& Id, const TPreviewSettings& Settings) {
        return preview->GetCustomShapePreview(Id, Settings);
      };
    AttachPresetBox(Frame, "CustomShapeBox", 39, "Custom Shape", std::move(source),
                    PresetBoxSelector(Services.SelectorHelper, TPresetManagerSelector::CustomShape));
  }
}

}  // namespace velvorin
