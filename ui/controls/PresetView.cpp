/*
 * Lists presets in three styles, painted by a private delegate, with every item's identifier,
 * caption and pictures asked from owner callbacks. BuildItems creates the items and UpdateItems
 * asks properties, then previews. With background previews on, each request is marked pending with
 * a view-wide number and a zero-interval timer runs FillPreviews in short turns, rows in sight
 * first. Jobs from OnPrepareItemPreview run on a single worker thread whose pictures come back
 * through Queue to DeliverPreview, which keeps only the latest request's. FUpdating silences
 * OnChange during internal changes, and FAlive's expiry drops pictures arriving after destruction.
 */
#include "ui/controls/PresetView.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Thread.h"

#include "services/xml/ExtendedXMLParser.h"
#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/PresetPainting.h"

namespace velvorin {

// Copies the GUID's fields into the XML parser's part structure and formats them with its GUID
// text conversion.
std::string PresetViewItemIDToString(const TQDLPresetViewItemID& ID) {
  TXMLGuidParts parts;
  parts.D1 = ID.D1;
  parts.D2 = ID.D2;
  parts.D3 = ID.D3;
  for (int i = 0; i < 8; ++i) parts.D4[i] = ID.D4[i];
  return TCustomExtendedXMLParser::GUIDToText(parts);
}

TQDLPresetViewItemID PresetViewItemIDFromInteger(int32_t Value) {
  TQDLPresetViewItemID id;
  // The int32 is stored bit for bit in D1: -1 becomes 4294967295 and casts back to -1 in
  // PresetViewItemIDToInteger.
  id.D1 = uint32_t(Value);
  return id;
}

int32_t PresetViewItemIDToInteger(const TQDLPresetViewItemID& ID) { return int32_t(ID.D1); }

TQDLPresetViewItem::TQDLPresetViewItem(const TQDLPresetViewItemID& ID)
    : QListWidgetItem(nullptr, QListWidgetItem::UserType), ID(ID) {}

void TQDLPresetViewItem::SetPreview(QSize Size, const QImage* Bitmap, TQDLPresetViewItemPreviewSource Source) {
  TPreview& slot = FPreviews[size_t(Source)];
  // An empty size, as placeholders pass, keeps the stored size.
  if (!Size.isEmpty()) slot.Size = Size;
  if (Bitmap) slot.Bitmap = *Bitmap;
  // The list paints from the item's data: a changed picture repaints its row.
  if (listWidget()) setData(Qt::UserRole, QVariant(data(Qt::UserRole).toInt() + 1));
}

int TQDLPresetViewItem::PreviewWidth(TQDLPresetViewItemPreviewSource Source) const {
  const TPreview& slot = FPreviews[size_t(Source)];
  // Example: stored size 0x0 and a 24-pixel-wide bitmap give 24; with neither, 0, and the row
  // reserves no preview column.
  return slot.Size.width() > 0 ? slot.Size.width() : slot.Bitmap.width();
}

namespace {

constexpr int IconCell = 30;
constexpr int ListItemHeight = 30;
constexpr int DetailedItemHeight = 48;
constexpr int DetailedTopHeight = 30;
// Keeps the thumbnails off the rows' left edge.
constexpr int PreviewInset = 4;

// Paints the three layouts; every row gets the row fill, and the 1-pixel bottom margin
// of each item leaves the list's background visible between rows.
class TPresetViewDelegate : public QStyledItemDelegate {
 public:
  explicit TPresetViewDelegate(TQDLPresetView* View) : QStyledItemDelegate(View), FView(View) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    if (FView->Style() == TQDLPresetViewStyle::Icons) return {IconCell, IconCell};
    // Rows paint across the whole viewport width whatever the hint says; only the height matters.
    return {1, FView->ItemHeight()};
  }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    // The cast holds because the view only ever adds TQDLPresetViewItem objects.
    auto* item = static_cast<TQDLPresetViewItem*>(FView->Item(Index.row()));
    if (!item) return;
    GuardFramework("TQDLPresetViewItem", [&] { PaintItem(*Painter, Option, *item); });
  }

 private:
  void PaintItem(QPainter& P, const QStyleOptionViewItem& Option, const TQDLPresetViewItem& Item) const {
    QRect row = Option.rect;
    if (FView->Style() == TQDLPresetViewStyle::Icons) {
      row.setSize({IconCell, IconCell - 1});
    } else {
      // The row spans the viewport from column 0, ignoring the option rectangle's width.
      row.setLeft(0);
      row.setRight(FView->viewport()->width() - 1);
      row.setHeight(FView->ItemHeight() - 1);
    }
    P.fillRect(row, ToQColor(PresetRowFill()));
    // The highlight covers the fill, so selected rows show only the palette colour under the
    // content.
    if (Option.state & QStyle::State_Selected) P.fillRect(row, FView->palette().color(QPalette::Highlight));
    const QColor text = ToQColor(StyleElementColor("presetviewitemlist.text", GetStyleColor(StyleColor::Foreground)));
    using S = TQDLPresetViewItemPreviewSource;
    switch (FView->Style()) {
      case TQDLPresetViewStyle::Icons:
        PaintPreview(P, row.adjusted(1, 1, -1, -1), Item.Preview(S::SmallPreview).Bitmap);
        break;
      case TQDLPresetViewStyle::List: {
        // With no stored size and no picture this is 0, the icon rectangle is empty and
        // PaintPreview draws nothing.
        const int iconWidth = Item.PreviewWidth(S::SmallPreview);
        const QRect icon(row.left() + PreviewInset, row.top(), iconWidth, row.height());
        PaintPreview(P, icon, Item.Preview(S::SmallPreview).Bitmap);
        // Example: a row 0..199 and an icon at 4 with width 30 ending at 33 give a caption
        // rectangle 34..199, inset to 44..189.
        PaintCaption(P, QRect(icon.right() + 1, row.top(), row.right() - icon.right(), row.height()).adjusted(10, 1, -10, -1),
                     Item.text(), Qt::AlignLeft | Qt::AlignVCenter, text);
        break;
      }
      case TQDLPresetViewStyle::Detailed: {
        const int iconWidth = Item.PreviewWidth(S::SmallPreview);
        const QRect icon(row.left() + PreviewInset, row.top(), iconWidth, DetailedTopHeight);
        PaintPreview(P, icon, Item.Preview(S::SmallPreview).Bitmap);
        // The big preview fills the top band right of the small one, 4 pixels in from each side.
        PaintPreview(P, QRect(icon.right() + 1, row.top(), row.right() - icon.right(), DetailedTopHeight).adjusted(4, 0, -4, 0),
                     Item.Preview(S::BigPreview).Bitmap);
        // The caption takes the lower 17 pixels of the 47-pixel row, raised 3 pixels into the band
        // above.
        PaintCaption(P, QRect(row.left(), row.top() + DetailedTopHeight, row.width(), row.height() - DetailedTopHeight)
                            .adjusted(10, -3, -10, 0),
                     Item.text(), Qt::AlignCenter, text);
        break;
      }
    }
  }

  TQDLPresetView* FView;
};

}  // namespace

// The view's own thread for the pictures its owner hands over as jobs: one at a time,
// in the order asked; each result goes back to the main thread, where it is dropped
// when the view is gone or the item was asked again meanwhile.
class TQDLPresetView::TPreviewWorker {
 public:
  // Number copies the request's number at hand-over, so DeliverPreview can tell whether the item
  // was asked again since.
  struct TJob {
    TQDLPresetViewItemID ID;
    TQDLPresetViewItemPreviewSource Source;
    uint64_t Number = 0;
    QSize Size;
    TQDLPresetViewPreviewJob Draw;
  };

  // Main thread: the jobs not begun are dropped (their items are gone).
  void Drop() {
    std::lock_guard lock(FLock);
    FJobs.clear();
  }

  TPreviewWorker(TQDLPresetView* View, std::weak_ptr<int> Alive) : FView(View), FAlive(std::move(Alive)) {
    // Started in the body, after every member is initialised, since Run reads them at once.
    FThread = std::thread([this] { Run(); });
  }

  // Main thread: drops the jobs not begun and waits for the one under way, serving the
  // hand-overs meanwhile.
  ~TPreviewWorker() {
    {
      std::lock_guard lock(FLock);
      // Set under the lock so the worker's wait predicate cannot miss it between its check and its
      // sleep.
      FClosing = true;
      FJobs.clear();
    }
    FWake.notify_all();
    WaitServing([this] { return FStopped.load(); });
    FThread.join();
  }

  void Add(TJob Job) {
    {
      std::lock_guard lock(FLock);
      FJobs.push_back(std::move(Job));
    }
    FWake.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      TJob job;
      {
        std::unique_lock lock(FLock);
        FWake.wait(lock, [this] { return FClosing || !FJobs.empty(); });
        if (FClosing) break;
        job = std::move(FJobs.front());
        FJobs.pop_front();
      }
      QImage picture;
      try {
        // Drawn outside the lock, so Add and Drop never wait for a picture.
        picture = job.Draw();
      } catch (...) {
        // A picture that cannot be drawn stays away; the item keeps its placeholder.
      }
      job.Draw = nullptr;
      Queue([view = FView, alive = FAlive, id = job.ID, source = job.Source, number = job.Number, size = job.Size,
             picture = std::move(picture)]() mutable {
        // The weak pointer expires once the destructor resets FAlive, so a result arriving
        // afterwards never touches the view.
        if (!alive.expired()) view->DeliverPreview(id, source, number, size, std::move(picture));
      });
    }
    // Set after leaving the loop; the destructor waits for it before joining.
    FStopped = true;
    NotifyWaiters();
  }

  TQDLPresetView* FView;
  std::weak_ptr<int> FAlive;
  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<TJob> FJobs;
  bool FClosing = false;
  std::atomic<bool> FStopped{false};
  std::thread FThread;
};

TQDLPresetView::TQDLPresetView(QWidget* Parent) : TQDLListBox(Parent) {
  FFillTimer.setSingleShot(true);
  // Zero interval: FillPreviews runs on a later turn of the event loop, and restarting merges many
  // requests into one turn.
  FFillTimer.setInterval(0);
  connect(&FFillTimer, &QTimer::timeout, this, [this] { GuardFramework("TQDLPresetView", [this] { FillPreviews(); }); });
  setItemDelegate(new TPresetViewDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Every row has the style's height, so one size hint serves all rows.
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ApplyLayout();
  // Routed through SelectionChanged so FUpdating can silence OnChange.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
    if (OnItemClick) OnItemClick(static_cast<TQDLPresetViewItem*>(Item));
  });
}

TQDLPresetView::~TQDLPresetView() {
  // No owner hears of items going with the view, and no picture arrives any more.
  ++FUpdating;
  // FAlive goes before the worker, so pictures the worker queues while finishing are dropped; the
  // timer stops so no turn hands it new jobs.
  FAlive.reset();
  FFillTimer.stop();
  FWorker.reset();
}

int TQDLPresetView::ItemHeight() const {
  switch (FStyle) {
    case TQDLPresetViewStyle::Icons: return IconCell;
    case TQDLPresetViewStyle::List: return ListItemHeight;
    case TQDLPresetViewStyle::Detailed: return DetailedItemHeight;
  }
  return ListItemHeight;
}

void TQDLPresetView::SetStyle(TQDLPresetViewStyle Value) {
  if (Value == FStyle) return;
  GuardFramework("TQDLPresetView", [&] {
    FStyle = Value;
    ApplyLayout();
    // Every item's caption and pictures are asked again, since Detailed also needs the big
    // preview.
    UpdateItems(PresetViewUpdateAll);
  });
}

void TQDLPresetView::ApplyLayout() {
  if (FStyle == TQDLPresetViewStyle::Icons) {
    // Setting the view mode resets flow, wrapping and movement: they follow it.
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setGridSize(QSize(IconCell, IconCell));
  } else {
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setGridSize(QSize());
  }
  setSpacing(0);
  // Cached row sizes belong to the old layout.
  doItemsLayout();
  viewport()->update();
  if (OnApplyStyleLookup) OnApplyStyleLookup(this);
}

void TQDLPresetView::changeEvent(QEvent* Event) {
  TQDLListBox::changeEvent(Event);
  // The delegate paints with the palette's highlight and style colours, so either change repaints.
  if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange) viewport()->update();
}

void TQDLPresetView::showEvent(QShowEvent* Event) {
  TQDLListBox::showEvent(Event);
  if (OnApplyStyleLookup) OnApplyStyleLookup(this);
}

void TQDLPresetView::resizeEvent(QResizeEvent* Event) {
  TQDLListBox::resizeEvent(Event);
  viewport()->update();
}

void TQDLPresetView::ClearItems() {
  // Clearing removes the selection; the counter keeps OnChange silent.
  ++FUpdating;
  clear();
  --FUpdating;
  // A job already running is dropped later by DeliverPreview: no new item carries its number.
  if (FWorker) FWorker->Drop();
}

void TQDLPresetView::BuildItems() {
  setUpdatesEnabled(false);
  ClearItems();
  const int n = OnGetItemsCount ? OnGetItemsCount() : 0;
  ++FUpdating;
  for (int index = 0; index < n; ++index) {
    TQDLPresetViewItemID id;
    if (OnCreateItem) OnCreateItem(index, id);
    addItem(new TQDLPresetViewItem(id));
  }
  --FUpdating;
  UpdateItems(PresetViewUpdateAll);
  setUpdatesEnabled(true);
}

void TQDLPresetView::RebuildItems() {
  // Taken before the rebuild clears the list; when no new item has the identifier, nothing is
  // selected.
  const TQDLPresetViewItemID selected = GetSelectedID();
  setUpdatesEnabled(false);
  BuildItems();
  // FUpdating is zero again here, so a selection made fires OnChange.
  SelectItem(selected);
  setUpdatesEnabled(true);
}

void TQDLPresetView::UpdateItem(TQDLPresetViewItem* Item, TQDLPresetViewUpdateOptions Options) {
  // An identifier with no item arrives here as null and does nothing.
  if (!Item || Options.Empty()) return;
  if (Options.Contains(TQDLPresetViewUpdateOption::Properties)) {
    if (OnUpdateItem) OnUpdateItem(Item);
    // Icons show no caption: it becomes the tip.
    Item->setToolTip(Item->text());
  }
  if (Options.Contains(TQDLPresetViewUpdateOption::Preview)) {
    AskPreview(Item, TQDLPresetViewItemPreviewSource::SmallPreview);
    // The big preview is asked only in the Detailed style, the only one that paints it.
    if (FStyle == TQDLPresetViewStyle::Detailed) AskPreview(Item, TQDLPresetViewItemPreviewSource::BigPreview);
  }
}

void TQDLPresetView::UpdateItem(const TQDLPresetViewItemID& ID, TQDLPresetViewUpdateOptions Options) {
  UpdateItem(GetItem(ID), Options);
}

void TQDLPresetView::UpdateItems(TQDLPresetViewUpdateOptions Options) {
  if (Options.Contains(TQDLPresetViewUpdateOption::Properties))
    for (int i = 0; i < count(); ++i) UpdateItem(Item(i), {TQDLPresetViewUpdateOption::Properties});
  if (Options.Contains(TQDLPresetViewUpdateOption::Preview))
    for (int i = 0; i < count(); ++i) UpdateItem(Item(i), {TQDLPresetViewUpdateOption::Preview});
  viewport()->update();
}

void TQDLPresetView::AskPreview(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source) {
  // Background mode needs either callback; otherwise the picture is asked at once.
  if (FBackground && Item && (OnGetItemPreview || OnPrepareItemPreview)) {
    QueuePreview(Item, Source);
    return;
  }
  if (!Item || !OnGetItemPreview) return;
  GuardFramework("TQDLPresetViewItem", [&] {
    QSize size(0, 0);
    const QImage bitmap = OnGetItemPreview(Item, Source, size);
    // A null image keeps the item's current picture.
    Item->SetPreview(size, bitmap.isNull() ? nullptr : &bitmap, Source);
  });
}

void TQDLPresetView::QueuePreview(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source) {
  TQDLPresetViewItem::TRequest& request = Item->FRequests[size_t(Source)];
  request.Pending = true;
  // Numbered across the view: a picture for an item of a list built before never
  // passes for one of the new list.
  request.Number = ++FRequests;
  // The placeholder shows until the picture arrives; a null placeholder keeps whatever picture the
  // item had.
  if (const QImage& placeholder = PreviewPlaceholders[size_t(Source)]; !placeholder.isNull())
    Item->SetPreview(QSize(0, 0), &placeholder, Source);
  FFillTimer.start();
}

int TQDLPresetView::PendingPreviews() const {
  int pending = 0;
  for (int i = 0; i < count(); ++i)
    for (const auto& request : Item(i)->FRequests) pending += request.Pending ? 1 : 0;
  return pending;
}

void TQDLPresetView::FillPreviews() {
  // A turn takes a few milliseconds at most, so the list answers the user meanwhile.
  constexpr qint64 Budget = 8;
  QElapsedTimer clock;
  clock.start();
  const QRect sight = viewport()->rect();
  std::vector<TQDLPresetViewItem*> order;
  order.reserve(size_t(count()));
  // Pass 0 collects pending rows in sight, pass 1 the rest: rows 3 and 40 pending with rows 0 to 9
  // in sight give the order 3, 40.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < count(); ++i) {
      TQDLPresetViewItem* item = Item(i);
      // Index 0 is the small preview and 1 the big one.
      if (!item->FRequests[0].Pending && !item->FRequests[1].Pending) continue;
      const bool inSight = !isRowHidden(i) && visualItemRect(item).intersects(sight);
      if (inSight == (pass == 0)) order.push_back(item);
    }
  for (TQDLPresetViewItem* item : order) {
    // Only a picture made here counts against the budget; handing jobs to the worker costs little.
    // When the budget is spent the timer restarts and the order is rebuilt next turn, so rows
    // scrolled into sight meanwhile come first.
    if (FillPreview(item) && clock.elapsed() >= Budget) {
      FFillTimer.start();
      return;
    }
  }
}

// Asks the item's pending pictures: a job goes to the worker; a picture made here is
// stored at once. True when a picture was made on this thread.
bool TQDLPresetView::FillPreview(TQDLPresetViewItem* Item) {
  bool madeHere = false;
  for (size_t s = 0; s < Item->FRequests.size(); ++s) {
    TQDLPresetViewItem::TRequest& request = Item->FRequests[s];
    if (!request.Pending) continue;
    const auto source = static_cast<TQDLPresetViewItemPreviewSource>(s);
    QSize size(0, 0);
    TQDLPresetViewPreviewJob job;
    if (OnPrepareItemPreview) GuardFramework("TQDLPresetViewItem", [&] { job = OnPrepareItemPreview(Item, source, size); });
    if (job && HasMainThread()) {
      // Stays pending until the worker's picture arrives.
      if (!FWorker) FWorker = std::make_unique<TPreviewWorker>(this, FAlive);
      // The identifier and number travel with the job, not the item pointer, since the item may be
      // gone when the picture returns.
      FWorker->Add({Item->ID, source, request.Number, size, std::move(job)});
      continue;
    }
    // Cleared first: whatever the callbacks yield, this request is not revisited in a later turn.
    request.Pending = false;
    if (job) {
      // Without a registered main thread nothing could hand the picture back: drawn here.
      GuardFramework("TQDLPresetViewItem", [&] {
        const QImage bitmap = job();
        Item->SetPreview(size, bitmap.isNull() ? nullptr : &bitmap, source);
      });
      madeHere = true;
      continue;
    }
    // Without a callback the request only ends; the item keeps its placeholder.
    if (!OnGetItemPreview) continue;
    GuardFramework("TQDLPresetViewItem", [&] {
      const QImage bitmap = OnGetItemPreview(Item, source, size);
      Item->SetPreview(size, bitmap.isNull() ? nullptr : &bitmap, source);
    });
    madeHere = true;
  }
  return madeHere;
}

void TQDLPresetView::DeliverPreview(const TQDLPresetViewItemID& ID, TQDLPresetViewItemPreviewSource Source,
                                    uint64_t Number, QSize Size, QImage Picture) {
  for (int i = 0; i < count(); ++i) {
    TQDLPresetViewItem* item = Item(i);
    TQDLPresetViewItem::TRequest& request = item->FRequests[size_t(Source)];
    // Example: an item asked as number 5 and again as 9 ignores the picture for 5 and stays
    // pending for 9.
    if (item->ID != ID || !request.Pending || request.Number != Number) continue;
    request.Pending = false;
    item->SetPreview(Size, Picture.isNull() ? nullptr : &Picture, Source);
  }
}

TQDLPresetViewItem* TQDLPresetView::Item(int Index) const { return static_cast<TQDLPresetViewItem*>(item(Index)); }

TQDLPresetViewItem* TQDLPresetView::GetItem(const TQDLPresetViewItemID& ID) const {
  for (int i = 0; i < count(); ++i)
    if (Item(i)->ID == ID) return Item(i);
  return nullptr;
}

TQDLPresetViewItem* TQDLPresetView::GetSelectedItem() const {
  const QList<QListWidgetItem*> items = selectedItems();
  return items.isEmpty() ? nullptr : static_cast<TQDLPresetViewItem*>(items.front());
}

TQDLPresetViewItemID TQDLPresetView::GetSelectedID() const {
  const TQDLPresetViewItem* item = GetSelectedItem();
  return item ? item->ID : TQDLPresetViewItemID{};
}

void TQDLPresetView::SelectItem(const TQDLPresetViewItemID& ID) { SelectItem(GetItem(ID)); }

void TQDLPresetView::SelectItem(TQDLPresetViewItem* Item) {
  if (!Item || Item->isSelected()) return;
  // The item becomes the current item and is then marked selected; the selection signal reaches
  // SelectionChanged.
  setCurrentItem(Item);
  Item->setSelected(true);
}

void TQDLPresetView::ScrollToSelected() {
  if (TQDLPresetViewItem* item = GetSelectedItem()) scrollToItem(item, QAbstractItemView::EnsureVisible);
}

void TQDLPresetView::SelectionChanged() {
  // Nonzero while items are cleared or added, and from the destructor on.
  if (FUpdating == 0 && OnChange) OnChange(this);
}

}  // namespace velvorin
