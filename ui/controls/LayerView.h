#pragma once
// The tree of a document's layers: one level of nesting (a group with its members),
// each row with the visibility eye (the colour tag behind it), a thumbnail, the name
// and a lock mark for protected layers. The view holds no layer: the owner answers how
// many there are, each one's identifier (document, layer) and whether it is a group or
// a group's member, its caption and state, and its thumbnail.
#include <QImage>
#include <QTreeWidgetItem>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/EnumSet.h"
#include "ui/base/Styles.h"
#include "ui/controls/TreeView.h"

namespace velvorin {

struct TQDLLayerViewItemID {
  int32_t Document = -1;
  int32_t Layer = -1;

  static TQDLLayerViewItemID Create(int16_t Document, int16_t Layer) { return {Document, Layer}; }
  bool Empty() const { return Document == -1 && Layer == -1; }
  friend bool operator==(const TQDLLayerViewItemID&, const TQDLLayerViewItemID&) = default;
};

enum class TQDLLayerViewItemOption : uint8_t { Children, Group };
using TQDLLayerViewItemOptions = TEnumSet<TQDLLayerViewItemOption>;
enum class TQDLLayerViewUpdateOption : uint8_t { Properties, Preview };
using TQDLLayerViewUpdateOptions = TEnumSet<TQDLLayerViewUpdateOption>;
enum class TQDLLayerViewThumbnailSize : uint8_t { Small, Default, Big };

// Row height of a thumbnail size: 20, 30 or 40.
int LayerViewItemHeight(TQDLLayerViewThumbnailSize Size);

// Where a point of a row lies.
enum class TQDLLayerViewPart : uint8_t { None, Check, Expander, Preview, Text, Protected };

class TQDLLayerView;

class TQDLLayerViewItem : public QTreeWidgetItem {
 public:
  TQDLLayerViewItem(const TQDLLayerViewItemID& ID, TQDLLayerViewItemOptions Options);

  TQDLLayerViewItemID ID;
  TQDLLayerViewItemOptions Options() const { return FOptions; }
  // The eye: checked while the layer shows.
  bool IsChecked() const { return FChecked; }
  void SetChecked(bool Value);
  // The colour tag behind the eye; 0 for none.
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor Value);
  // A changed value fires the view's OnChangeProtected, whoever changed it.
  bool IsProtected() const { return FProtected; }
  void SetIsProtected(bool Value);
  const QImage& Thumbnail() const { return FThumbnail; }
  // A null image keeps the stored one.
  void SetThumbnail(const QImage& Value);
  // Top level (0) or a group's member (1).
  int Level() const { return parent() ? 1 : 0; }
  // A lazy view still owes this row its thumbnail (asked when the row comes into sight).
  bool PreviewPending() const { return FPreviewPending; }

 private:
  friend class TQDLLayerView;
  TQDLLayerView* View() const;
  void Repaint() const;

  TQDLLayerViewItemOptions FOptions;
  bool FChecked = false;
  TAlphaColor FColor = 0;
  bool FProtected = false;
  bool FPreviewPending = false;
  QImage FThumbnail;
};

class TQDLLayerView : public TQDLTreeView {
  Q_OBJECT
 public:
  static constexpr int CheckWidth = 20;
  static constexpr int CheckLeft = 3;
  static constexpr int ExpanderWidth = 14;

  explicit TQDLLayerView(QWidget* Parent = nullptr);

  bool ShowCheckBoxes() const { return FShowCheckBoxes; }
  void SetShowCheckBoxes(bool Value);
  TQDLLayerViewThumbnailSize ThumbnailSize() const { return FThumbnailSize; }
  // A new size changes the row height and asks for every thumbnail again.
  void SetThumbnailSize(TQDLLayerViewThumbnailSize Value);
  int ItemHeight() const { return LayerViewItemHeight(FThumbnailSize); }
  // A lazy view asks OnGetItemPreview only for rows in sight, as they scroll into view:
  // building and updating only mark the thumbnails owed, so a stack of hundreds of
  // layers costs a thumbnail per visible row. An eager view (the default) asks for
  // every row at once.
  bool LazyPreviews() const { return FLazyPreviews; }
  void SetLazyPreviews(bool Value);
  // Asks for the row's thumbnail when it is still owed; the rows call it as they paint.
  void EnsurePreview(TQDLLayerViewItem* Item);

  // The highest index first: the top of the list is the last layer. A member follows
  // its group.
  void BuildItems();
  // Builds again and keeps the selected identifier when it still exists.
  void RebuildItems();
  void ClearItems();
  void UpdateItem(TQDLLayerViewItem* Item, TQDLLayerViewUpdateOptions Options);
  void UpdateItem(const TQDLLayerViewItemID& ID, TQDLLayerViewUpdateOptions Options);
  // Properties of every item first, then every thumbnail.
  void UpdateItems(TQDLLayerViewUpdateOptions Options);

  // Every top-level item in order, each followed by its members.
  std::vector<TQDLLayerViewItem*> Items() const;
  TQDLLayerViewItem* GetItem(const TQDLLayerViewItemID& ID) const;
  TQDLLayerViewItem* GetSelectedItem() const;
  TQDLLayerViewItemID GetSelectedID() const;
  // Selects an existing, not yet selected item as a click would (OnChange fires).
  void SelectItem(const TQDLLayerViewItemID& ID);
  void SelectItem(TQDLLayerViewItem* Item);

  // The part of the row under Point (viewport coordinates).
  TQDLLayerViewPart PartAt(QPoint Point) const;
  // The places of one row's parts, for painting and hit testing.
  struct TRowGeometry {
    QRect Check, Expander, Preview, Text, Protected;
  };
  TRowGeometry Geometry(const TQDLLayerViewItem& Item, const QRect& Row) const;

  std::function<int()> OnGetItemsCount;
  std::function<void(int Index, TQDLLayerViewItemOptions& Options, TQDLLayerViewItemID& ID)> OnCreateItem;
  std::function<void(TQDLLayerViewItem* Item)> OnUpdateItem;
  // The item's thumbnail, fitted to the row; a null image leaves the stored one. A lazy
  // view asks while it paints the row, so the answer must not change the items.
  std::function<QImage(TQDLLayerViewItem* Item)> OnGetItemPreview;
  std::function<void(TQDLLayerView* Sender)> OnChange;
  // The user clicked the eye (the item is already toggled).
  std::function<void(TQDLLayerViewItem* Item)> OnChangeCheck;
  std::function<void(TQDLLayerViewItem* Item)> OnChangeProtected;
  std::function<void(TQDLLayerViewItem* Item)> OnChangeExpanded;

 protected:
  void scrollTo(const QModelIndex& Index, ScrollHint Hint = EnsureVisible) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

 private:
  friend class TQDLLayerViewItem;
  void SelectionChanged();
  void Fire(const std::function<void(TQDLLayerViewItem*)>& Event, TQDLLayerViewItem* Item);

  void AskPreview(TQDLLayerViewItem* Item);

  bool FShowCheckBoxes = true;
  bool FLazyPreviews = false;
  TQDLLayerViewThumbnailSize FThumbnailSize = TQDLLayerViewThumbnailSize::Default;
  int FUpdating = 0;
};

}  // namespace velvorin
