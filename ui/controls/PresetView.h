#pragma once
// A list of presets known only by their 128-bit identifiers. The view holds no preset:
// its owner answers how many items there are, the identifier of each, its caption and
// its preview pictures, and the view keeps the selection by identifier.
#include <QImage>
#include <QListWidgetItem>
#include <QSize>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "ui/controls/ListBox.h"
#include "ui/controls/PresetViewTypes.h"

namespace velvorin {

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
  // Whether the picture is still asked for (background previews).
  bool PreviewPending(TQDLPresetViewItemPreviewSource Source) const { return FRequests[size_t(Source)].Pending; }

 private:
  friend class TQDLPresetView;
  struct TRequest {
    bool Pending = false;
    // The latest request's number: a picture drawn for an older one is dropped.
    uint64_t Number = 0;
  };
  std::array<TPreview, 2> FPreviews;
  std::array<TRequest, 2> FRequests;
};

// An item's picture drawn off the main thread: the owner reads what it needs when it
// makes the job (on the main thread); the job only draws.
using TQDLPresetViewPreviewJob = std::function<QImage()>;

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

  // Background previews: the list fills at once and its items show the placeholder of
  // each kind of picture (none when null) until their pictures arrive, the rows in sight first. A job from
  // OnPrepareItemPreview is drawn on the view's worker; without one, OnGetItemPreview
  // runs for a few items per turn of the event loop. A picture stays with its item
  // until the item's preview is updated again. Off: every picture is asked at once.
  void SetBackgroundPreviews(bool Value) { FBackground = Value; }
  bool BackgroundPreviews() const { return FBackground; }
  // Pictures asked for and not arrived yet.
  int PendingPreviews() const;
  std::array<QImage, 2> PreviewPlaceholders;
  // Null (or an empty job) for an item whose picture is asked through OnGetItemPreview.
  std::function<TQDLPresetViewPreviewJob(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source,
                                         QSize& Size)>
      OnPrepareItemPreview;

 protected:
  void changeEvent(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void ApplyLayout();
  void FitItemWidths();
  void AskPreview(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source);
  void QueuePreview(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source);
  // One turn of the background fill: the rows in sight first, for a few milliseconds.
  void FillPreviews();
  bool FillPreview(TQDLPresetViewItem* Item);
  void DeliverPreview(const TQDLPresetViewItemID& ID, TQDLPresetViewItemPreviewSource Source, uint64_t Number,
                      QSize Size, QImage Picture);
  void SelectionChanged();

  class TPreviewWorker;
  TQDLPresetViewStyle FStyle = TQDLPresetViewStyle::List;
  int FUpdating = 0;
  bool FBackground = false;
  uint64_t FRequests = 0;
  QTimer FFillTimer;
  std::unique_ptr<TPreviewWorker> FWorker;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace velvorin
