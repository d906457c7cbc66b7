#pragma once
// A list of presets known only by their 128-bit identifiers. The view holds no preset:
// its owner answers how many items there are, the identifier of each, its caption and
// its preview pictures, and the view keeps the selection by identifier.
#include <QImage>
#include <QListWidgetItem>
#include <QSize>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "platform/GUID.h"
#include "ui/controls/ListBox.h"

namespace velvorin {

using TQDLPresetViewItemID = TGUID;

inline bool IsEmptyPresetViewItemID(const TQDLPresetViewItemID& ID) { return ID == TQDLPresetViewItemID{}; }
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string PresetViewItemIDToString(const TQDLPresetViewItemID& ID);
// Numbered items (the expression chooser's) carry their number in the first 32 bits.
TQDLPresetViewItemID PresetViewItemIDFromInteger(int32_t Value);
int32_t PresetViewItemIDToInteger(const TQDLPresetViewItemID& ID);

enum class TQDLPresetViewItemPreviewSource : uint8_t { SmallPreview, BigPreview };
enum class TQDLPresetViewStyle : uint8_t { Icons, List, Detailed };
VELVORIN_ENUM_NAMES(TQDLPresetViewStyle, "Icons", "List", "Detailed");

// Properties asks the owner for the caption and the like, Preview for the pictures.
enum class TQDLPresetViewUpdateOption : uint8_t { Properties, Preview };
using TQDLPresetViewUpdateOptions = TEnumSet<TQDLPresetViewUpdateOption>;
constexpr TQDLPresetViewUpdateOptions PresetViewUpdateAll{TQDLPresetViewUpdateOption::Properties,
                                                          TQDLPresetViewUpdateOption::Preview};

class TQDLPresetViewItem : public QListWidgetItem {
 public:
  explicit TQDLPresetViewItem(const TQDLPresetViewItemID& ID = {});

  TQDLPresetViewItemID ID;

  struct TPreview {
    QSize Size{0, 0};  // zero until a preview arrives
    QImage Bitmap;
  };
  const TPreview& Preview(TQDLPresetViewItemPreviewSource Source) const { return FPreviews[size_t(Source)]; }
  // A non-zero Size replaces the stored one; a given bitmap is copied into the slot.
  void SetPreview(QSize Size, const QImage* Bitmap, TQDLPresetViewItemPreviewSource Source);
  // The width the preview takes in a row: the stored width, else the picture's.
  int PreviewWidth(TQDLPresetViewItemPreviewSource Source) const;

 private:
  std::array<TPreview, 2> FPreviews;
};

class TQDLPresetView : public TQDLListBox {
  Q_OBJECT
 public:
  explicit TQDLPresetView(QWidget* Parent = nullptr);
  ~TQDLPresetView() override;

  TQDLPresetViewStyle Style() const { return FStyle; }
  void SetStyle(TQDLPresetViewStyle Value);

  void BuildItems();
  // Builds again and keeps the selected identifier when it still exists.
  void RebuildItems();
  void ClearItems();

  void UpdateItem(TQDLPresetViewItem* Item, TQDLPresetViewUpdateOptions Options);
  void UpdateItem(const TQDLPresetViewItemID& ID, TQDLPresetViewUpdateOptions Options);
  // Properties of every item first, then the previews of every item.
  void UpdateItems(TQDLPresetViewUpdateOptions Options);

  int ItemCount() const { return count(); }
  TQDLPresetViewItem* Item(int Index) const;
  // The first item with that identifier, or null.
  TQDLPresetViewItem* GetItem(const TQDLPresetViewItemID& ID) const;
  TQDLPresetViewItem* GetSelectedItem() const;
  // The empty identifier without a selection.
  TQDLPresetViewItemID GetSelectedID() const;
  // Selects an existing, not yet selected item as a click would (OnChange fires).
  void SelectItem(const TQDLPresetViewItemID& ID);
  void SelectItem(TQDLPresetViewItem* Item);
  void ScrollToSelected();

  // The item height and cell of the current style.
  int ItemHeight() const;

  std::function<int()> OnGetItemsCount;
  std::function<void(TQDLPresetViewItem* Item)> OnUpdateItem;
  std::function<void(int Index, TQDLPresetViewItemID& ID)> OnCreateItem;
  // The picture of one item; Size (in and out) names the size the item keeps for it.
  // A null image leaves the item's picture as it is.
  std::function<QImage(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source, QSize& Size)>
      OnGetItemPreview;
  std::function<void(TQDLPresetView* Sender)> OnChange;
  std::function<void(TQDLPresetViewItem* Item)> OnItemClick;
  // After the view's look was applied (shown, style switched): owners scroll here.
  std::function<void(TQDLPresetView* Sender)> OnApplyStyleLookup;

 protected:
  void changeEvent(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ApplyLayout();
  void FitItemWidths();
  void AskPreview(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source);
  void SelectionChanged();

  TQDLPresetViewStyle FStyle = TQDLPresetViewStyle::List;
  int FUpdating = 0;
};

}  // namespace velvorin
