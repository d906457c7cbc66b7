/*
 * Turns a preset kind into what a preset combo box asks for through its callbacks: a count of
 * items, each item's identifier, its caption, its picture and the selected entry's preview. The
 * binding keeps a snapshot of the kind's entries, taken when the box counts its items and read
 * when the box creates them. The selector service, when present, supplies the drop-down's size,
 * style, hint, menu and double-click command. User choices go back to the library through the
 * owner's guarded write, except while ShowActive is selecting the active entry itself.
 */
#include "ui/palettes/PresetBoxes.h"

#include <cstring>

#include "services/Log.h"
#include "ui/base/Common.h"
#include "ui/controls/PresetComboBox.h"

namespace velvorin {

// Copies one row at a time, Width * 4 bytes (ARGB32 is four bytes a pixel), because a QImage row
// can be longer than its pixels; a 10-pixel-wide surface copies 40 bytes per row. An empty surface
// gives a null image.
QImage SurfaceImage(const TBitmapSurface& Surface) {
  if (Surface.Empty()) return {};
  QImage image(Surface.Width, Surface.Height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < Surface.Height; ++y)
    std::memcpy(image.scanLine(y), Surface.Scanline(y), size_t(Surface.Width) * 4);
  return image;
}

namespace {

using Log = TLog<TPaletteBoxBinding>;

// A kind that has no picture for the entry gives a null image, which the box callbacks pass on as
// such.
QImage PictureOf(TPresetKind& Kind, const TGUID& Id, const TPreviewSettings& Settings) {
  const auto surface = Kind.Preview(Id, Settings);
  return surface ? SurfaceImage(*surface) : QImage();
}

// Raises a counter for one scope.
struct TRaised {
  // A counter rather than a flag, so nested scopes stack: the count drops back to zero only when
  // the outermost scope ends.
  explicit TRaised(int& Count) : FCount(Count) { ++FCount; }
  ~TRaised() { --FCount; }
  int& FCount;
};

}  // namespace

TPaletteBoxBinding::TPaletteBoxBinding(TQDLPresetComboBox* Box, std::unique_ptr<TPresetKind> Kind,
                                       std::shared_ptr<IPresetManagerSelectorHelper> Selectors,
                                       TPresetManagerSelector Selector, TGuardedWrite Write)
    : QObject(Box),
      FBox(Box),
      FKind(std::move(Kind)),
      FSelectors(std::move(Selectors)),
      FSelector(Selector),
      FWrite(std::move(Write)) {
  // Without the selector service the box keeps its own sizes, style and tooltip, and the menu and
  // double-click do nothing.
  if (FSelectors) {
    const TSize min = FSelectors->GetMinSize(FSelector);
    if (min.Width > 0 && min.Height > 0)
      FBox->SetDropDownMinSize(QSize(min.Width, min.Height).expandedTo(FBox->DropDownMinSize()));
    FBox->setToolTip(QString::fromStdString(FSelectors->GetHint(FSelector)));
  }
  // The box counts before it creates items, so this refreshes FEntries, the list that OnCreateItem
  // indexes into.
  FBox->OnGetItemsCount = [this] {
    FEntries = FKind->Entries();
    return int(FEntries.size());
  };
  FBox->OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    if (Index >= 0 && size_t(Index) < FEntries.size()) {
      ID = FEntries[size_t(Index)].Id;
      return;
    }
    // An index outside the last count is logged and given an empty identifier.
    Log::Error("Invalid create " + EnumName(FSelector) + " index " + std::to_string(Index));
    ID = {};
  };
  FBox->OnUpdateItem = [this](TQDLPresetViewItem* Item) {
    const std::string caption = FKind->Caption(Item->ID);
    // An empty caption means the kind knows no such entry; the item keeps whatever text it had.
    if (caption.empty())
      Log::Error("Invalid update " + EnumName(FSelector) + " " + PresetViewItemIDToString(Item->ID));
    else
      Item->setText(QString::fromStdString(caption));
  };
  FBox->OnGetItemPreview = [this](TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource, QSize& Size) {
    QImage picture = PictureOf(*FKind, Item->ID, ItemSettings);
    // Size is left untouched when there is no picture.
    if (!picture.isNull()) Size = picture.size();
    return picture;
  };
  FBox->OnGetPreview = [this](TQDLPresetComboBox* Sender, QSizeF Size) {
    // The box preview uses the item settings resized to the size the box asks for.
    return PictureOf(*FKind, Sender->Selected(),
                     TPreviewSettings::CreateFrom(ItemSettings, {float(Size.width()), float(Size.height())}));
  };
  FBox->OnChanged = [this](TQDLPresetComboBox* Sender) {
    // Selections made by ShowActive raise FShowing, so they never travel back to the library.
    if (FShowing > 0) return;
    const TGUID id = Sender->Selected();
    const auto write = [this, id] { FKind->SetActive(id); };
    // The owner's write may refuse; with no write function the active entry is set at once. Either
    // way the write runs inside GuardFramework.
    GuardFramework("TPaletteBoxBinding", [&] { FWrite ? FWrite(write) : write(); });
  };
  FBox->OnShowDropDown = [this](TQDLPresetComboBox* Sender) {
    if (!FSelectors) return;
    Sender->SetStyle(FSelectors->GetStyle(FSelector));
    const TPresetSelectorSize size = FSelectors->GetSize(FSelector);
    // A size that is not positive in both directions leaves the drop-down at its current size.
    if (size.Width > 0 && size.Height > 0) Sender->SetDropDownSize(QSizeF(size.Width, size.Height));
  };
  FBox->OnCloseDropDown = [this](TQDLPresetComboBox* Sender) {
    if (!FSelectors) return;
    const QSizeF size = Sender->DropDownSize();
    // The closing size is stored so that the next OnShowDropDown opens the drop-down at the same
    // size.
    FSelectors->SetSize(FSelector, {float(size.width()), float(size.height())});
  };
  FBox->OnButtonClick = [this](TQDLPresetComboBox* Sender, TQDLPresetComboBoxButton Button) {
    if (Button == TQDLPresetComboBoxButton::Menu && FSelectors) FSelectors->ShowPopupMenu(Sender, FSelector);
  };
  FBox->OnPreviewDblClick = [this](TQDLPresetComboBox*) {
    if (FSelectors) FSelectors->AsCommand(FSelector);
  };
}

void TPaletteBoxBinding::ShowActive() {
  // Selecting and refreshing the preview happen while FShowing is raised, so OnChanged ignores
  // them.
  TRaised showing(FShowing);
  FBox->SetSelected(FKind->GetActive());
  FBox->UpdatePreview();
}

}  // namespace velvorin
