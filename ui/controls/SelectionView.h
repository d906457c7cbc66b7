#pragma once
// The flat list of a document's saved selections, each row a thumbnail of the mask
// and the name. The view holds no selection: the owner answers how many there are,
// each one's identifier (document, selection), its caption and its thumbnail.
#include <QImage>
#include <QTreeWidgetItem>
#include <cstdint>
#include <functional>

#include "platform/EnumSet.h"
#include "ui/controls/TreeView.h"

namespace velvorin {

struct TQDLSelectionViewItemID {
  int32_t Document = -1;
  int32_t Selection = -1;

  static TQDLSelectionViewItemID Create(int16_t Document, int16_t Selection) { return {Document, Selection}; }
  bool Empty() const { return Document == -1 && Selection == -1; }
  friend bool operator==(const TQDLSelectionViewItemID&, const TQDLSelectionViewItemID&) = default;
};

enum class TQDLSelectionViewUpdateOption : uint8_t { Properties, Preview };
using TQDLSelectionViewUpdateOptions = TEnumSet<TQDLSelectionViewUpdateOption>;
enum class TQDLSelectionViewThumbnailSize : uint8_t { Small, Default, Big };

// Row height of a thumbnail size: 20, 30 or 40.
int SelectionViewItemHeight(TQDLSelectionViewThumbnailSize Size);

class TQDLSelectionViewItem : public QTreeWidgetItem {
 public:
  explicit TQDLSelectionViewItem(const TQDLSelectionViewItemID& ID = {});
  TQDLSelectionViewItemID ID;
  const QImage& Thumbnail() const { return FThumbnail; }
  // A null image keeps the stored one.
  void SetThumbnail(const QImage& Value);

 private:
  QImage FThumbnail;
};

class TQDLSelectionView : public TQDLTreeView {
  Q_OBJECT
 public:
  explicit TQDLSelectionView(QWidget* Parent = nullptr);

  TQDLSelectionViewThumbnailSize ThumbnailSize() const { return FThumbnailSize; }
  // A new size changes the row height and asks for every thumbnail again.
  void SetThumbnailSize(TQDLSelectionViewThumbnailSize Value);
  int ItemHeight() const { return SelectionViewItemHeight(FThumbnailSize); }

  void BuildItems();
  // Builds again and keeps the selected identifier when it still exists.
  void RebuildItems();
  void ClearItems();
  void UpdateItem(TQDLSelectionViewItem* Item, TQDLSelectionViewUpdateOptions Options);
  void UpdateItem(const TQDLSelectionViewItemID& ID, TQDLSelectionViewUpdateOptions Options);
  // Properties of every item first, then every thumbnail.
  void UpdateItems(TQDLSelectionViewUpdateOptions Options);

  int ItemCount() const { return topLevelItemCount(); }
  TQDLSelectionViewItem* Item(int Index) const;
  TQDLSelectionViewItem* GetItem(const TQDLSelectionViewItemID& ID) const;
  TQDLSelectionViewItem* GetSelectedItem() const;
  TQDLSelectionViewItemID GetSelectedID() const;
  // Selects an existing, not yet selected item as a click would (OnChange fires).
  void SelectItem(const TQDLSelectionViewItemID& ID);
  void SelectItem(TQDLSelectionViewItem* Item);

  std::function<int()> OnGetItemsCount;
  std::function<void(int Index, TQDLSelectionViewItemID& ID)> OnCreateItem;
  std::function<void(TQDLSelectionViewItem* Item)> OnUpdateItem;
  // The item's thumbnail; a null image leaves the stored one.
  std::function<QImage(TQDLSelectionViewItem* Item)> OnGetItemPreview;
  std::function<void(TQDLSelectionView* Sender)> OnChange;

 private:
  void SelectionChanged();

  TQDLSelectionViewThumbnailSize FThumbnailSize = TQDLSelectionViewThumbnailSize::Default;
  int FUpdating = 0;
};

}  // namespace velvorin
