/*
 * Fills a brush selector's category list, variant list and history list from the brush library,
 * and keeps the library's active category and variant in step with what the selector shows. The
 * constructor wires every callback once through Bind. The category list reads the library's
 * categories by index, the variant list re-reads the category the selector currently shows on
 * every call, and the history list maps each recent variant id back to the first category that
 * holds it. UpdateSelector pushes the library's state into the selector with FUpdateCount raised.
 * SelectorChanged, reached through the selector's change callback, writes the user's choice back
 * only while that counter is zero, so a selection made by code does not echo into the library.
 */
#include "ui/tooloptions/brush/BrushSelectorBinding.h"

#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/Log.h"
#include "ui/base/Common.h"
#include "ui/controls/BrushComboBox.h"
#include "ui/controls/FormHelper.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/tooloptions/OptionRows.h"
#include "ui/tooloptions/PresetBoxBinding.h"

namespace velvorin {

namespace {

using Log = TLog<TBrushSelectorBinding>;
using TPart = TQDLBrushComboBoxPart;
using Source = TQDLPresetViewItemPreviewSource;

// Starts from the default preview settings and takes the control's size only when both sides are
// positive, so an empty or 0x28 size keeps the default size.
TPreviewSettings SizedDefault(QSize Size) {
  TPreviewSettings settings = TPreviewSettings::Default();
  if (Size.width() > 0 && Size.height() > 0) settings.Size = {Size.width(), Size.height()};
  return settings;
}

// Every category and variant name passes through the preset translation before it is shown.
QString Caption(const std::string& Name) { return QString::fromStdString(TFormHelper::TranslatePreset(Name)); }

// The first category of the library that holds the variant.
std::shared_ptr<IBrushCategory> CategoryOf(IBrushLibrary& Library, const TGUID& Variant) {
  // Searches in library order, so a variant held by two categories resolves to the earlier one;
  // null when no category holds it.
  for (const auto& category : Library.Categories())
    if (category->GetVariant(Variant)) return category;
  return nullptr;
}

}  // namespace

TBrushSelectorBinding::TBrushSelectorBinding(TQDLBrushSelector* Selector, IBrushLibrary* Library,
                                             std::shared_ptr<IPresetPreview> Preview,
                                             std::shared_ptr<IBrushHistory> History)
    : QObject(Selector), FSelector(Selector), FLibrary(Library), FPreview(std::move(Preview)), FHistory(std::move(History)) {
  Bind();
}

void TBrushSelectorBinding::Bind() {
  TQDLBrushComboBox* box = FSelector->ComboBox();
  TQDLBrushComboBoxViewEvents& categories = box->CategoryEvents;
  // Counts and items are read from the library on each call. A null library gives an empty list,
  // and an index beyond the current category count gives an empty id with an error logged instead
  // of an out-of-range access.
  categories.OnGetItemsCount = [this] { return FLibrary ? int(FLibrary->Categories().size()) : 0; };
  categories.OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    if (FLibrary && Index >= 0 && size_t(Index) < FLibrary->Categories().size())
      ID = FLibrary->Categories()[size_t(Index)]->Id();
    else
      Log::Error("Invalid create category index %d", Index), ID = {};
  };
  // An item whose id no longer names a category keeps its old text; only an error is logged.
  categories.OnUpdateItem = [this](TQDLPresetViewItem* Item) {
    const auto category = FLibrary ? FLibrary->GetCategory(Item->ID) : nullptr;
    if (category)
      Item->setText(Caption(category->GetName()));
    else
      Log::Error("Invalid update category %s", PresetViewItemIDToString(Item->ID));
  };
  // Categories have only a small picture, so any other source gives an empty image. The requested
  // Size is ignored and the default preview settings are used.
  categories.OnGetItemPreview = [this](TQDLPresetViewItem* Item, Source From, QSize& Size) -> QImage {
    if (From != Source::SmallPreview) {
      Log::Error("Unsupported category preview source");
      return {};
    }
    return FPreview ? PresetImage(FPreview->GetBrushCategoryPreview(Item->ID, TPreviewSettings::Default())) : QImage();
  };

  // The variants are those of the category the selector shows.
  auto category = [this]() -> std::shared_ptr<IBrushCategory> {
    // The variant callbacks capture this lambda rather than one fixed category, so after the user
    // picks another category the same callbacks list that category's variants.
    return FLibrary ? FLibrary->GetCategory(FSelector->Selected(TPart::Category)) : nullptr;
  };
  TQDLBrushComboBoxViewEvents& variants = box->VariantEvents;
  variants.OnGetItemsCount = [category] {
    const auto shown = category();
    if (!shown) Log::Error("Invalid category to get variant count");
    return shown ? int(shown->Variants().size()) : 0;
  };
  variants.OnCreateItem = [category](int Index, TQDLPresetViewItemID& ID) {
    const auto shown = category();
    if (shown && Index >= 0 && size_t(Index) < shown->Variants().size())
      ID = shown->Variants()[size_t(Index)]->Id();
    else
      Log::Error("Invalid create variant index %d", Index), ID = {};
  };
  variants.OnUpdateItem = [category](TQDLPresetViewItem* Item) {
    const auto shown = category();
    if (!shown) return Log::Error("Invalid update variant");
    if (const auto variant = shown->GetVariant(Item->ID))
      Item->setText(Caption(variant->GetName()));
    else
      Log::Error("Invalid update variant %s", PresetViewItemIDToString(Item->ID));
  };
  // A big preview gets a sample stroke at least 90x22, so a 60x40 request becomes 90x40. Every
  // other source keeps the default settings.
  variants.OnGetItemPreview = [this](TQDLPresetViewItem* Item, Source From, QSize& Size) -> QImage {
    if (!FPreview) return {};
    // The detailed rows show a sample stroke, the small pictures the tip.
    TPreviewSettings settings = TPreviewSettings::Default();
    if (From == Source::BigPreview)
      settings = TPreviewSettings::CreateSized({std::max(Size.width(), 90), std::max(Size.height(), 22)},
                                               {TPreviewFlag::Stroke, TPreviewFlag::Defaults});
    return PresetImage(FPreview->GetBrushVariantPreview(Item->ID, settings));
  };

  TQDLBrushComboBoxHistoryEvents& history = box->HistoryEvents;
  history.OnGetItemsCount = [this] { return FHistory ? int(FHistory->ItemCount()) : 0; };
  // An index the history rejects with std::out_of_range gives an empty id; any other exception is
  // not caught here.
  history.OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    try {
      ID = FHistory ? FHistory->GetItem(Index) : TGUID{};
    } catch (const std::out_of_range&) {
      Log::Error("Invalid create history index %d", Index);
      ID = {};
    }
  };
  // The combined brush preview needs the holding category's id. When no category holds the
  // variant, a warning is logged and the variant-only preview is used.
  history.OnGetItemPreview = [this](TQDLPresetHistoryItem* Item, QSize& Size) -> QImage {
    if (!FPreview || !FLibrary) return {};
    if (const auto holder = CategoryOf(*FLibrary, Item->ID))
      return PresetImage(FPreview->GetBrushPreview(holder->Id(), Item->ID, SizedDefault(Size)));
    Log::Warning("Cannot find category for variant %s for its history preview", PresetViewItemIDToString(Item->ID));
    return PresetImage(FPreview->GetBrushVariantPreview(Item->ID, SizedDefault(Size)));
  };
  // Tells the box which category and variant a history entry opens. When no category holds the
  // entry, Category and Variant keep whatever the caller passed in.
  history.OnGetViewItem = [this](TQDLPresetHistoryItem* Item, TQDLPresetViewItemID& Category,
                                 TQDLPresetViewItemID& Variant) {
    if (!FLibrary) return;
    if (const auto holder = CategoryOf(*FLibrary, Item->ID)) Category = holder->Id(), Variant = Item->ID;
  };

  // The closed box's picture follows the box's own current selection, not the library's active
  // brush.
  box->OnGetPreview = [this](TQDLBrushComboBox* Box, QSizeF Size) -> QImage {
    if (!FPreview) return {};
    return PresetImage(FPreview->GetBrushPreview(Box->Selected(TPart::Category), Box->Selected(TPart::Variant),
                                             SizedDefault(Size.toSize())));
  };
  box->SetHistory({true, QString::fromStdString(TranslateText("Recent brushes:"))});
  // Both texts come from the selector's current selection; an id the library does not know gives
  // an empty text.
  FSelector->OnUpdateText = [this](QString& CategoryText, QString& VariantText) {
    const auto shown = FLibrary ? FLibrary->GetCategory(FSelector->Selected(TPart::Category)) : nullptr;
    const auto variant = shown ? shown->GetVariant(FSelector->Selected(TPart::Variant)) : nullptr;
    CategoryText = shown ? Caption(shown->GetName()) : QString();
    VariantText = variant ? Caption(variant->GetName()) : QString();
  };
  FSelector->OnChanged = [this](TQDLBrushSelector*) { SelectorChanged(); };
}

void TBrushSelectorBinding::UpdateSelector() {
  // The guard keeps FUpdateCount raised while SetSelected fires the change callback, so
  // SelectorChanged returns at once and nothing is written back. The category is set before the
  // variant so the variant lookups already see the new category.
  TUpdateCountScope guard(FUpdateCount);
  FSelector->SetSelected(TPart::Category, FLibrary ? FLibrary->GetActiveCategory() : TGUID{});
  FSelector->SetSelected(TPart::Variant, FLibrary ? FLibrary->GetActiveVariant() : TGUID{});
  FSelector->UpdateText();
  FSelector->UpdatePreview();
}

void TBrushSelectorBinding::UpdateText() { FSelector->UpdateText(); }

void TBrushSelectorBinding::UseSelectorHelper(std::shared_ptr<IPresetManagerSelectorHelper> Helper) {
  // Without a helper the selector keeps its own sizes, styles and buttons.
  if (!Helper) return;
  using TSel = TPresetManagerSelector;
  TQDLBrushComboBox* box = FSelector->ComboBox();
  const TSize minimum = Helper->GetMinSize(TSel::Category);
  box->SetDropDownMinSize(QSize(minimum.Width, minimum.Height));
  FSelector->setToolTip(QString::fromStdString(Helper->GetHint(TSel::Category)));
  TQDLPresetComboBoxButtonInfo buttons = box->Buttons(TPart::Variant);
  buttons.Visible = {TQDLPresetComboBoxButton::Menu};
  box->SetButtons(TPart::Variant, buttons);
  box->SetCommonMenu(true);
  // The two lists share one drop-down: its size is the category list's.
  box->OnShowDropDown = [Helper](TQDLBrushComboBox* Sender) {
    Sender->SetStyle(TPart::Category, Helper->GetStyle(TSel::Category));
    Sender->SetStyle(TPart::Variant, Helper->GetStyle(TSel::Variant));
    const TPresetSelectorSize size = Helper->GetSize(TSel::Category);
    Sender->SetDropDownSize(QSizeF(size.Width, size.Height));
  };
  // The size the user left the drop-down at is stored under the category key, which is where the
  // next opening reads it from.
  box->OnCloseDropDown = [Helper](TQDLBrushComboBox* Sender) {
    const QSizeF size = Sender->DropDownSize();
    Helper->SetSize(TSel::Category, {float(size.width()), float(size.height())});
  };
  TQDLBrushSelector* selector = FSelector;
  box->VariantEvents.OnButtonClick = [Helper, selector](TQDLBrushComboBox*, TQDLPresetComboBoxButton Button) {
    if (Button == TQDLPresetComboBoxButton::Menu) Helper->ShowPopupMenu(selector, TSel::Variant);
  };
  box->OnPreviewDblClick = [Helper](TQDLBrushComboBox*) { Helper->AsCommand(TSel::Variant); };
}

void TBrushSelectorBinding::SelectorChanged() {
  if (FUpdateCount > 0 || !FLibrary) return;
  // The counter stays raised for the write-back too. This way the SetSelected below, and any
  // change callback the library's writes reach, return at once.
  TUpdateCountScope guard(FUpdateCount);
  const TGUID category = FSelector->Selected(TPart::Category);
  // On a category change, the category's remembered variant becomes active only if that category
  // still holds it; otherwise the library's active variant is left as it was. The selector then
  // shows the library's active variant, and the variant part of this same change is ignored.
  if (category != FLibrary->GetActiveCategory()) {
    // Another category brings its own active variant.
    if (const auto chosen = FLibrary->GetCategory(category)) {
      FLibrary->SetActiveCategory(category);
      if (chosen->GetVariant(chosen->GetActiveVariant())) FLibrary->SetActiveVariant(chosen->GetActiveVariant());
    }
    FSelector->SetSelected(TPart::Variant, FLibrary->GetActiveVariant());
    return;
  }
  const TGUID variant = FSelector->Selected(TPart::Variant);
  // Within the same category, the selected variant becomes active only if the library knows it. An
  // unknown id is ignored, and the selector keeps showing it until the next UpdateSelector.
  if (FLibrary->GetVariant(variant)) FLibrary->SetActiveVariant(variant);
}

}  // namespace velvorin
