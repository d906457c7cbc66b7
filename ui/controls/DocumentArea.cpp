/*
 * Shows document frames as tabs in one, two or four tiled groups. Each group has a tab strip and a
 * content widget, and only its shown frame is parented into that content; its other frames have no
 * parent. The area keeps every frame in add order and hands new frames to the active group.
 * Rearrange detaches all frames, replaces every group and deals the frames out again in order.
 * Groups report adds, selections, removals and emptying through callbacks the area installs, so
 * the area tracks the active group and drops to fewer tiles when one empties; closing a tab is
 * deferred by a timer so the close question runs after the click.
 */
#include "ui/controls/DocumentArea.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/TabControl.h"

namespace velvorin {

namespace {
// Fixed height of each group's tab strip, also used as the menu button's height.
constexpr int TabBarHeight = 22;
constexpr int SplitterWidth = 2;
// Smallest width or height in pixels a tile may have along a splitter's axis.
constexpr int MinimumTileSize = 240;
// Numbers frames added to any group, for their object names.
int GFrameCounter = 0;

// Runs Body as an event handler must: an exception goes to the framework's handler.
template <class F>
void Guarded(const char* ClassName, F&& Body) {
  GuardFramework(ClassName, std::forward<F>(Body));
}
}  // namespace

// Returns {groups, minimum frames}: one tile needs no frame, two tiles need two frames and four
// tiles need four, so no tile starts empty. The fallback covers a value outside the enumeration.
TQDLDocumentAreaArrangementInfo ArrangementInfo(TQDLDocumentAreaArrangement Value) {
  switch (Value) {
    case TQDLDocumentAreaArrangement::OneTile: return {1, 0};
    case TQDLDocumentAreaArrangement::TwoTilesVert: return {2, 2};
    case TQDLDocumentAreaArrangement::TwoTilesHorz: return {2, 2};
    case TQDLDocumentAreaArrangement::FourTiles: return {4, 4};
  }
  return {1, 0};
}

// Deals frames round-robin, so counts[g] is how many frames group g receives; e.g. 5 frames over 2
// groups gives {3, 2}. A group count of zero or less yields an empty vector before the modulo can
// divide by zero.
std::vector<int> SpreadFrames(int FrameCount, int GroupCount) {
  std::vector<int> counts(size_t(std::max(GroupCount, 0)), 0);
  if (counts.empty()) return counts;
  for (int i = 0; i < FrameCount; ++i) ++counts[size_t(i % GroupCount)];
  return counts;
}

// ---------------------------------------------------------------------------------------
// Group

TQDLDocumentAreaGroup::TQDLDocumentAreaGroup(QWidget* Parent) : QWidget(Parent) {
  // Whether a drag is taken is left to the OnDragEnter callback.
  setAcceptDrops(true);
  setAttribute(Qt::WA_StyledBackground, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The strip holds the tab bar and the frame-menu button; UpdateLook hides it while the group has
  // no frames.
  auto* strip = new QWidget(this);
  strip->setObjectName("tabbar");
  strip->setFixedHeight(TabBarHeight);
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  stripLayout->setSpacing(0);
  FTabBar = new TQDLTabBar(strip);
  FTabBar->setTabsClosable(true);
  FTabBar->setExpanding(false);
  FTabBar->setUsesScrollButtons(true);
  FTabBar->setDrawBase(false);
  FTabBar->setElideMode(Qt::ElideRight);
  // The filter catches middle-button releases to close tabs, and tab bar resizes to keep the lock
  // overlay in step.
  FTabBar->installEventFilter(this);
  stripLayout->addWidget(FTabBar, 1);
  FMenuButton = new QToolButton(strip);
  FMenuButton->setObjectName("menubutton");
  FMenuButton->setAutoRaise(true);
  FMenuButton->setArrowType(Qt::DownArrow);
  FMenuButton->setFixedSize(18, TabBarHeight);
  stripLayout->addWidget(FMenuButton);
  layout->addWidget(strip);
  FContent = new QWidget(this);
  FContent->setObjectName("content");
  auto* contentLayout = new QVBoxLayout(FContent);
  // One-pixel side and bottom margins leave a thin border of the group's background around the
  // shown frame.
  contentLayout->setContentsMargins(1, 0, 1, 1);
  contentLayout->setSpacing(0);
  layout->addWidget(FContent, 1);
  // Refilled with one entry per tab each time the menu button is pressed while no frame menu is
  // set.
  FDefaultFrameMenu = new QMenu(this);
  // currentChanged also fires for tab changes the group makes itself; TabChanged ignores those
  // while FSelecting is nonzero.
  connect(FTabBar, &QTabBar::currentChanged, this, [this](int Index) { Guarded("TQDLDocumentAreaGroup", [&] { TabChanged(Index); }); });
  // Close requests go through CloseAsync, so the frame's close question runs after the click.
  connect(FTabBar, &QTabBar::tabCloseRequested, this,
          [this](int Index) { Guarded("TQDLDocumentAreaGroup", [&] { CloseAsync(GetFrame(Index)); }); });
  connect(FMenuButton, &QToolButton::pressed, this, [this] { Guarded("TQDLDocumentAreaGroup", [&] { ShowFrameMenu(); }); });
  UpdateLook();
}

TQDLDocumentAreaGroup::~TQDLDocumentAreaGroup() {
  FDestroying = true;
  // Frames still here are not ours: they leave before the widgets go.
  for (const auto& frame : FFrames)
    if (frame) frame->setParent(nullptr);
}

// Linear search by pointer; null and a frame outside this group both give -1.
int TQDLDocumentAreaGroup::IndexOfFrame(const TQDLDocumentFrame* Frame) const {
  if (!Frame) return -1;
  for (size_t i = 0; i < FFrames.size(); ++i)
    if (FFrames[i] == Frame) return int(i);
  return -1;
}

TQDLDocumentFrame* TQDLDocumentAreaGroup::GetFrame(int Index) const {
  // An out-of-range index gives null, and so does a deleted frame read through its QPointer.
  return Index >= 0 && Index < FrameCount() ? FFrames[size_t(Index)].data() : nullptr;
}

TQDLDocumentFrame* TQDLDocumentAreaGroup::GetSelectedFrame() const {
  // A group without active tabs reports no selection, so a selection is only ever reported by the
  // area's active group.
  if (!FActiveTabs || FFrames.empty()) return nullptr;
  return GetFrame(FTabBar->currentIndex());
}

// Moves the current tab without selecting a frame, because TabChanged returns while FSelecting is
// nonzero.
void TQDLDocumentAreaGroup::SetSelectedTab(int Index) {
  ++FSelecting;
  FTabBar->setCurrentIndex(Index);
  --FSelecting;
}

bool TQDLDocumentAreaGroup::AddFrame(TQDLDocumentFrame* Frame) {
  // Null or already present: nothing changes and the result is false.
  if (!Frame || IndexOfFrame(Frame) >= 0) return false;
  ++GFrameCounter;
  // The name is the class name plus a counter shared by all groups, with "::" replaced; e.g. the
  // third frame added anywhere, of class ns::TFoo, is named "ns_TFoo_Frame3".
  Frame->setObjectName(QString("%1_Frame%2").arg(Frame->metaObject()->className()).arg(GFrameCounter).replace("::", "_"));
  // addTab can make the new tab current; the guard stops that from selecting the frame before
  // OnAddFrame and SelectFrame have run.
  ++FSelecting;
  FFrames.emplace_back(Frame);
  FTabBar->addTab(Frame->Title());
  --FSelecting;
  // The area's handler makes this the active group before SelectFrame asks for the active shown
  // frame.
  if (OnAddFrame) OnAddFrame(this, Frame);
  UpdateLook();
  SelectFrame(Frame);
  return true;
}

// The shown frame is reparented and added to the content layout only the first time; afterwards it
// is just shown.
void TQDLDocumentAreaGroup::PlaceShownFrame() {
  if (!FShownFrame) return;
  if (FShownFrame->parentWidget() != FContent) {
    FShownFrame->setParent(FContent);
    FContent->layout()->addWidget(FShownFrame);
  }
  FShownFrame->show();
}

bool TQDLDocumentAreaGroup::SelectFrame(TQDLDocumentFrame* Frame) {
  const int index = IndexOfFrame(Frame);
  // Re-entrant calls, made while this group is adding, removing or selecting, change nothing but
  // still report whether the frame belongs here.
  if (index < 0 || FSelecting != 0) return index >= 0;
  ++FSelecting;
  // The area supplies the active tile's shown frame, so deactivation moves across tiles; without
  // that callback the group's own shown frame is used.
  TQDLDocumentFrame* previous = OnGetActiveShownFrame ? OnGetActiveShownFrame() : FShownFrame.data();
  if (previous) {
    previous->Deactivated();
    // Only a frame of this group is taken out; a frame shown in another tile stays there, merely
    // deactivated, and a reselected frame stays in place.
    if (IndexOfFrame(previous) >= 0 && previous != Frame) {
      FContent->layout()->removeWidget(previous);
      previous->hide();
      previous->setParent(nullptr);
    }
  }
  // Still inside the FSelecting guard, so TabChanged does not select a second time.
  FTabBar->setCurrentIndex(index);
  FShownFrame = Frame;
  PlaceShownFrame();
  Frame->Activated();
  if (OnSelectFrame) OnSelectFrame(this, Frame);
  // previous equals Frame when the shown frame is selected again.
  if (OnSelectedFrameChange) OnSelectedFrameChange(this, previous, Frame);
  --FSelecting;
  update();
  return true;
}

void TQDLDocumentAreaGroup::TabChanged(int Index) {
  // A negative index arrives when the last tab has gone.
  if (FSelecting != 0 || Index < 0) return;
  SelectFrame(GetFrame(Index));
}

bool TQDLDocumentAreaGroup::RemoveFrame(TQDLDocumentFrame* Frame) {
  const int index = IndexOfFrame(Frame);
  // A frame that refuses to close leaves everything unchanged.
  if (index < 0 || !Frame->CloseQuery()) return false;
  // The close query may have run an event loop (its question): look again.
  const int now = IndexOfFrame(Frame);
  if (now < 0) return false;
  // Runs before anything is removed, so the handler still finds the frame in its group.
  if (Frame->OnClose) Frame->OnClose(this);
  ++FSelecting;
  FFrames.erase(FFrames.begin() + now);
  FTabBar->removeTab(now);
  --FSelecting;
  FContent->layout()->removeWidget(Frame);
  Frame->hide();
  // From here the frame has no parent; unless FreeOnRemove is set, it stays alive for whoever
  // holds it.
  Frame->setParent(nullptr);
  UpdateLook();
  if (OnRemoveFrame) OnRemoveFrame(this, Frame);
  if (FShownFrame == Frame) FShownFrame = nullptr;
  // FFrames and the tab bar no longer refer to it when it is deleted.
  if (Frame->FreeOnRemove()) delete Frame;
  if (FFrames.empty()) {
    // May rebuild the area's groups and delete this one later: nothing follows.
    if (OnSelectedFrameChange) OnSelectedFrameChange(this, nullptr, nullptr);
  } else {
    // The tab that moved into the removed tab's place, or the new last tab; e.g. removing index 2
    // of 3 selects index 1.
    SelectFrame(GetFrame(std::min(now, FrameCount() - 1)));
  }
  return true;
}

bool TQDLDocumentAreaGroup::RemoveFrames() {
  // Works on a copy, from the last tab back, because each removal changes FFrames; the group
  // itself may be deleted during a removal, hence the QPointer.
  std::vector<QPointer<TQDLDocumentFrame>> snapshot = FFrames;
  QPointer<TQDLDocumentAreaGroup> self(this);
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (!self) return false;
    // Stops at the first frame that refuses; frames already removed stay removed.
    if (*it && !RemoveFrame(*it)) return false;
  }
  return true;
}

// Takes every frame out without close queries, callbacks or deletion, leaving the frames
// unparented.
void TQDLDocumentAreaGroup::DetachFrames() {
  ++FSelecting;
  for (auto it = FFrames.rbegin(); it != FFrames.rend(); ++it)
    if (*it) {
      FContent->layout()->removeWidget(*it);
      (*it)->hide();
      (*it)->setParent(nullptr);
    }
  FFrames.clear();
  while (FTabBar->count() > 0) FTabBar->removeTab(FTabBar->count() - 1);
  FShownFrame = nullptr;
  --FSelecting;
  UpdateLook();
}

void TQDLDocumentAreaGroup::SelectPreviousFrame() {
  // Ignored while tabs are locked or with fewer than two frames.
  if (FrameCount() < 2 || TabsLocked()) return;
  const int index = FTabBar->currentIndex();
  // No wrap-around at the first tab.
  if (index > 0) SelectFrame(GetFrame(index - 1));
}

void TQDLDocumentAreaGroup::SelectNextFrame() {
  if (FrameCount() < 2 || TabsLocked()) return;
  const int index = FTabBar->currentIndex();
  // No wrap-around past the last tab.
  if (index >= 0 && index + 1 < FrameCount()) SelectFrame(GetFrame(index + 1));
}

void TQDLDocumentAreaGroup::UpdateTab(TQDLDocumentFrame* Frame) {
  const int index = IndexOfFrame(Frame);
  if (index >= 0) FTabBar->setTabText(index, Frame->Title());
}

void TQDLDocumentAreaGroup::UpdateTabs() {
  for (int i = 0; i < FrameCount(); ++i)
    if (FFrames[size_t(i)]) FTabBar->setTabText(i, FFrames[size_t(i)]->Title());
}

// Only the area's active group has active tabs; the tab bar gets the flag as its HighlightSelected
// property and is repainted.
void TQDLDocumentAreaGroup::SetActiveTabs(bool Value) {
  FActiveTabs = Value;
  FTabBar->setProperty("HighlightSelected", Value);
  FTabBar->update();
}

void TQDLDocumentAreaGroup::SetTabsLocked(bool Value) {
  // Locking when already locked, or unlocking when not, does nothing.
  if (Value && !FLockOverlay) {
    // Covers the whole strip, so no tab, close button or menu button takes a click.
    FLockOverlay = new QWidget(FTabBar->parentWidget());
    FLockOverlay->setGeometry(FTabBar->parentWidget()->rect());
    FLockOverlay->setCursor(Qt::WaitCursor);
    FLockOverlay->show();
    FLockOverlay->raise();
  } else if (!Value && FLockOverlay) {
    // Clicks reach the tabs at once; the overlay itself goes after the current event.
    FLockOverlay->hide();
    FLockOverlay->deleteLater();
    FLockOverlay = nullptr;
  }
}

void TQDLDocumentAreaGroup::CloseAsync(TQDLDocumentFrame* Frame) {
  if (!Frame || IndexOfFrame(Frame) < 0) return;
  // Selects the frame first, so the close question concerns the document on screen.
  if (GetSelectedFrame() != Frame) SelectFrame(Frame);
  // The close question runs after the click that asked for it has been handled; the
  // frame may have moved to another group by then (a rearrangement), or be gone.
  QPointer<TQDLDocumentFrame> frame(Frame);
  QPointer<TQDLDocumentAreaGroup> group(this);
  // The timer is bound to the frame, so it never fires if the frame is deleted first.
  QTimer::singleShot(CloseDelayMilliseconds, Frame, [frame, group] {
    Guarded("TQDLDocumentAreaGroup", [&] {
      if (!frame) return;
      // Walks up to the enclosing area, so the removal also updates the area's frame list; with no
      // area the group removes it itself, and with the group gone nothing happens.
      QWidget* area = group ? group->parentWidget() : nullptr;
      while (area && !qobject_cast<TQDLDocumentArea*>(area)) area = area->parentWidget();
      if (auto* documentArea = qobject_cast<TQDLDocumentArea*>(area))
        documentArea->RemoveFrame(frame);
      else if (group)
        group->RemoveFrame(frame);
    });
  });
}

void TQDLDocumentAreaGroup::ShowFrameMenu() {
  // The menu opens under the menu button's lower-left corner.
  const QPoint at = FMenuButton->mapToGlobal(QPoint(0, FMenuButton->height()));
  if (FFrameMenu) {
    // A shared frame menu learns which group opened it from its PopupComponent property.
    FFrameMenu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
    FFrameMenu->popup(at);
    return;
  }
  FDefaultFrameMenu->clear();
  // One checkable entry per tab, with the current tab checked.
  for (int i = 0; i < FrameCount(); ++i) {
    QAction* action = FDefaultFrameMenu->addAction(FTabBar->tabText(i));
    action->setObjectName(QString("DefaultFrameMenu%1").arg(i));
    action->setCheckable(true);
    action->setChecked(i == FTabBar->currentIndex());
    QPointer<TQDLDocumentFrame> frame = FFrames[size_t(i)];
    connect(action, &QAction::triggered, this, [this, frame] {
      Guarded("TQDLDocumentAreaGroup", [&] {
        // The QPointer skips a frame deleted while the menu was open.
        if (frame && frame != GetSelectedFrame()) SelectFrame(frame);
      });
    });
  }
  FDefaultFrameMenu->popup(at);
}

void TQDLDocumentAreaGroup::UpdateLook() {
  const bool hasTabs = !FFrames.empty();
  FTabBar->parentWidget()->setVisible(hasTabs);
  update();
}

void TQDLDocumentAreaGroup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // An empty tile shows the neutral background the canvas sits on elsewhere.
  painter.fillRect(rect(), GetStyleQColor(FFrames.empty() ? StyleColor::EmptyBackground : StyleColor::WindowBackground));
  // The strip behind the tabs is a shade off the selected tab, so the document shown stands out.
  if (const QWidget* strip = FTabBar->parentWidget(); strip && strip->isVisible())
    painter.fillRect(strip->geometry(), GetStyleQColor(StyleColor::TitleBarBackground));
}

void TQDLDocumentAreaGroup::mouseDoubleClickEvent(QMouseEvent* Event) {
  Guarded("TQDLDocumentAreaGroup", [&] {
    // Only an empty tile passes the double click on.
    if (FFrames.empty() && OnEmptyDoubleClick) OnEmptyDoubleClick();
  });
  // Accepted either way, so it goes no further up the widget chain.
  Event->accept();
}

bool TQDLDocumentAreaGroup::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FTabBar && Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    // A middle-button release is consumed even over empty strip; it closes a tab only when one is
    // under the pointer.
    if (mouse->button() == Qt::MiddleButton) {
      const int index = FTabBar->tabAt(mouse->position().toPoint());
      if (index >= 0) Guarded("TQDLDocumentAreaGroup", [&] { CloseAsync(GetFrame(index)); });
      return true;
    }
  }
  // Keeps the lock overlay covering the whole strip as the tab bar resizes.
  if (Watched == FTabBar && Event->type() == QEvent::Resize && FLockOverlay)
    FLockOverlay->setGeometry(FTabBar->parentWidget()->rect());
  return QWidget::eventFilter(Watched, Event);
}

void TQDLDocumentAreaGroup::dragEnterEvent(QDragEnterEvent* Event) {
  bool accept = false;
  // With no callback set, every drag is refused.
  Guarded("TQDLDocumentAreaGroup", [&] { accept = OnDragEnter && OnDragEnter(Event); });
  if (accept)
    Event->acceptProposedAction();
  else
    Event->ignore();
}

void TQDLDocumentAreaGroup::dropEvent(QDropEvent* Event) {
  Guarded("TQDLDocumentAreaGroup", [&] {
    if (OnDrop) OnDrop(Event);
  });
  // Accepted whether or not a handler ran.
  Event->acceptProposedAction();
}

// ---------------------------------------------------------------------------------------
// Area

TQDLDocumentArea::TQDLDocumentArea(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Rearrange creates the group, the root widget and the active group for the single tile.
  Rearrange(TQDLDocumentAreaArrangement::OneTile);
}

TQDLDocumentArea::~TQDLDocumentArea() {
  FDestroying = true;
  // Frames leave their groups first, so destroying the group widgets does not destroy them as
  // children.
  for (auto* group : FGroups) group->DetachFrames();
  // The frames belong to the area's owner once they have been added: they go with it.
  for (const auto& frame : FFrames)
    if (frame && frame->FreeOnRemove()) delete frame.data();
}

TQDLDocumentAreaGroup* TQDLDocumentArea::Group(int Index) const {
  return Index >= 0 && Index < GroupCount() ? FGroups[size_t(Index)] : nullptr;
}

int TQDLDocumentArea::GroupIndex(QObject* Group) const {
  for (size_t i = 0; i < FGroups.size(); ++i)
    if (FGroups[i] == Group) return int(i);
  return -1;
}

TQDLDocumentAreaGroup* TQDLDocumentArea::NewGroup() {
  // Has no parent until Rearrange places it in a splitter or makes it the root.
  auto* group = new TQDLDocumentAreaGroup(nullptr);
  // Starts inactive; SetActiveGroup turns tabs on for exactly one group.
  group->SetActiveTabs(false);
  group->SetFrameMenu(FFrameMenu);
  // A group created while tabs are locked starts locked.
  if (FTabsLocked) group->SetTabsLocked(true);
  // Lets any group deactivate the frame shown in the active tile, not just its own.
  group->OnGetActiveShownFrame = [this]() -> TQDLDocumentFrame* {
    TQDLDocumentAreaGroup* active = Group(FActiveGroup);
    return active ? active->ShownFrame() : nullptr;
  };
  group->OnAddFrame = [this](QObject* Sender, TQDLDocumentFrame* Frame) {
    // Every group event first makes its sender the active group.
    SetActiveGroup(GroupIndex(Sender));
    if (OnAddFrame) OnAddFrame(this, Frame);
  };
  group->OnSelectFrame = [this](QObject* Sender, TQDLDocumentFrame* Frame) {
    SetActiveGroup(GroupIndex(Sender));
    if (OnSelectFrame) OnSelectFrame(this, Frame);
  };
  group->OnRemoveFrame = [this](QObject* Sender, TQDLDocumentFrame* Frame) {
    SetActiveGroup(GroupIndex(Sender));
    // Keeps the area's list in step even when a frame is removed through a group directly.
    FFrames.erase(std::remove(FFrames.begin(), FFrames.end(), Frame), FFrames.end());
    if (OnRemoveFrame) OnRemoveFrame(this, Frame);
  };
  group->OnSelectedFrameChange = [this](QObject* Sender, TQDLDocumentFrame* Previous, TQDLDocumentFrame* Current) {
    GroupSelectedFrameChanged(Sender, Previous, Current);
  };
  group->OnEmptyDoubleClick = [this] {
    if (OnDblClick) OnDblClick();
  };
  // Drags and drops are judged by their mime data through the area's callbacks.
  group->OnDragEnter = [this](QDragEnterEvent* Event) { return OnDragOver && OnDragOver(Event->mimeData()); };
  group->OnDrop = [this](QDropEvent* Event) {
    if (OnDragDrop) OnDragDrop(Event->mimeData());
  };
  return group;
}

void TQDLDocumentArea::GroupSelectedFrameChanged(QObject* Sender, TQDLDocumentFrame* Previous,
                                                 TQDLDocumentFrame* Current) {
  // An ordinary change; both null means the sender has just lost its last frame.
  if (Previous || Current) {
    SetActiveGroup(GroupIndex(Sender));
    if (OnSelectedFrameChange) OnSelectedFrameChange(this, Previous, Current);
    return;
  }
  // No rearranging while the area is being destroyed.
  if (FDestroying) return;
  // A tile lost its last tab: fewer tiles. The emptied group is still inside its own
  // removal; Rearrange only detaches and defers deleting it.
  switch (FArrangement) {
    // Four tiles become two side by side; two tiles become one; one tile stays as it is.
    case TQDLDocumentAreaArrangement::FourTiles: Rearrange(TQDLDocumentAreaArrangement::TwoTilesVert); break;
    case TQDLDocumentAreaArrangement::TwoTilesVert:
    case TQDLDocumentAreaArrangement::TwoTilesHorz: Rearrange(TQDLDocumentAreaArrangement::OneTile); break;
    case TQDLDocumentAreaArrangement::OneTile: break;
  }
  // Reports the frame selected after the rearrangement, or null when none is.
  if (OnSelectedFrameChange) OnSelectedFrameChange(this, nullptr, SelectedFrame());
}

void TQDLDocumentArea::SetActiveGroup(int Index) {
  // Clamped to the last group, e.g. 5 with two groups becomes 1; negative indices, such as -1 from
  // an unknown sender, and the current index change nothing.
  Index = std::min(Index, GroupCount() - 1);
  if (Index < 0 || Index == FActiveGroup) return;
  FActiveGroup = Index;
  for (int i = 0; i < GroupCount(); ++i) FGroups[size_t(i)]->SetActiveTabs(i == Index);
}

// Keeps the selected frame, detaches every frame from the old groups, schedules the old root for
// deletion, builds new groups and splitters, deals the frames out again in add order and restores
// the selection.
void TQDLDocumentArea::Rearrange(TQDLDocumentAreaArrangement Value) {
  if (Value == FArrangement || FDestroying) return;
  FArrangement = Value;
  // Repainting stays off until the new tiles are filled.
  setUpdatesEnabled(false);
  TQDLDocumentFrame* keep = SelectedFrame();
  // With no selection, the most recently added frame is selected afterwards.
  if (!keep && !FFrames.empty()) keep = FFrames.back();
  for (auto* group : FGroups) {
    group->DetachFrames();
    // The old groups are going away, so they must no longer report changes or ask for the shown
    // frame.
    group->OnSelectedFrameChange = nullptr;
    group->OnGetActiveShownFrame = nullptr;
    group->hide();
  }
  // A group may be inside its own removal: old groups go after the current event.
  if (FRoot) {
    FRoot->hide();
    layout()->removeWidget(FRoot);
    FRoot->deleteLater();
  }
  FGroups.clear();
  // Set again at the end, by a selection or by SetActiveGroup(0).
  FActiveGroup = -1;

  const TQDLDocumentAreaArrangementInfo info = ArrangementInfo(Value);
  for (int i = 0; i < info.Groups; ++i) FGroups.push_back(NewGroup());
  auto splitter = [](Qt::Orientation Orientation) {
    auto* result = new QSplitter(Orientation);
    result->setHandleWidth(SplitterWidth);
    result->setChildrenCollapsible(false);
    return result;
  };
  // A splitter keeps every tile it resizes at least MinimumTileSize along its axis.
  const bool sideBySide =
      Value == TQDLDocumentAreaArrangement::TwoTilesVert || Value == TQDLDocumentAreaArrangement::FourTiles;
  const bool stacked =
      Value == TQDLDocumentAreaArrangement::TwoTilesHorz || Value == TQDLDocumentAreaArrangement::FourTiles;
  // Tiles get a minimum width only where they sit side by side and a minimum height only where
  // they are stacked; a single tile has neither.
  for (auto* group : FGroups) group->setMinimumSize(sideBySide ? MinimumTileSize : 0, stacked ? MinimumTileSize : 0);
  switch (Value) {
    case TQDLDocumentAreaArrangement::OneTile: FRoot = FGroups[0]; break;
    case TQDLDocumentAreaArrangement::TwoTilesVert:
    case TQDLDocumentAreaArrangement::TwoTilesHorz: {
      // TwoTilesVert puts the tiles side by side in a horizontal splitter; TwoTilesHorz stacks
      // them.
      QSplitter* root = splitter(Value == TQDLDocumentAreaArrangement::TwoTilesVert ? Qt::Horizontal : Qt::Vertical);
      root->addWidget(FGroups[0]);
      root->addWidget(FGroups[1]);
      FRoot = root;
      break;
    }
    case TQDLDocumentAreaArrangement::FourTiles: {
      QSplitter* root = splitter(Qt::Horizontal);
      // Groups 0 and 2 form the left column and groups 1 and 3 the right, so groups 0 and 1 are
      // the top row.
      for (int column = 0; column < 2; ++column) {
        QSplitter* tiles = splitter(Qt::Vertical);
        tiles->addWidget(FGroups[size_t(column)]);
        tiles->addWidget(FGroups[size_t(column + 2)]);
        root->addWidget(tiles);
      }
      FRoot = root;
      break;
    }
  }
  FRoot->setParent(this);
  layout()->addWidget(FRoot);
  if (auto* root = qobject_cast<QSplitter*>(FRoot)) {
    // Halves of the area, the splitter between them.
    const int extent = root->orientation() == Qt::Horizontal ? width() : height();
    // E.g. an extent of 800 gives 399 and 399, with 2 for the handle; the second size never drops
    // below 1, even before the area has a size.
    const int first = int(std::nearbyint(extent / 2.0)) - SplitterWidth / 2;
    root->setSizes({first, std::max(extent - first - SplitterWidth, 1)});
  }
  FRoot->show();

  // Group 0 takes the first counts[0] frames in add order, group 1 the next; e.g. 5 frames in two
  // tiles put frames 1 to 3 left and 4 to 5 right. Each add goes to a group directly, so FFrames
  // keeps its order, but the area's OnAddFrame still fires.
  const std::vector<int> counts = SpreadFrames(FrameCount(), info.Groups);
  const std::vector<QPointer<TQDLDocumentFrame>> frames = FFrames;
  size_t next = 0;
  for (int g = 0; g < info.Groups; ++g)
    for (int k = 0; k < counts[size_t(g)] && next < frames.size(); ++k, ++next)
      if (frames[next]) FGroups[size_t(g)]->AddFrame(frames[next]);
  // The kept frame is selected again if it is still listed; otherwise group 0 becomes active.
  if (keep && IndexOfFrame(keep) >= 0)
    SelectFrame(keep);
  else
    SetActiveGroup(0);
  setUpdatesEnabled(true);
}

bool TQDLDocumentArea::AddFrame(TQDLDocumentFrame* Frame) {
  // New frames go to the active group; with no active group nothing is added.
  TQDLDocumentAreaGroup* group = Group(FActiveGroup);
  if (!group || !Frame) return false;
  // Listed before the group add so the area already holds it when the group's callbacks run; taken
  // back out if the group refuses it.
  FFrames.emplace_back(Frame);
  const bool added = group->AddFrame(Frame);
  if (!added) FFrames.pop_back();
  return added;
}

bool TQDLDocumentArea::RemoveFrame(TQDLDocumentFrame* Frame) {
  // Iterates a copy of the group list, because a removal can empty a group and rearrange the area.
  for (auto* group : std::vector<TQDLDocumentAreaGroup*>(FGroups))
    if (group->IndexOfFrame(Frame) >= 0) return group->RemoveFrame(Frame);
  return false;
}

bool TQDLDocumentArea::RemoveFrames() {
  // Each pass empties the last group; when a group empties, the area drops to fewer tiles and
  // deals the frames out again, so one more pass than there are groups is allowed. A refusal ends
  // with false.
  const int passes = GroupCount() + 1;
  for (int pass = 0; pass < passes; ++pass) {
    if (FGroups.empty()) break;
    if (!FGroups.back()->RemoveFrames()) return false;
    if (FFrames.empty()) break;
  }
  return FFrames.empty();
}

TQDLDocumentFrame* TQDLDocumentArea::GetFrame(int Index) const {
  return Index >= 0 && Index < FrameCount() ? FFrames[size_t(Index)].data() : nullptr;
}

// Only the active group's selected frame counts.
TQDLDocumentFrame* TQDLDocumentArea::SelectedFrame() const {
  TQDLDocumentAreaGroup* group = Group(FActiveGroup);
  return group ? group->GetSelectedFrame() : nullptr;
}

// The group holding the frame selects it and thereby becomes the active group.
bool TQDLDocumentArea::SelectFrame(TQDLDocumentFrame* Frame) {
  for (auto* group : FGroups)
    if (group->IndexOfFrame(Frame) >= 0) return group->SelectFrame(Frame);
  return false;
}

void TQDLDocumentArea::SelectPreviousFrame() {
  // Previous and next follow the area's add order, not tab order, and may move to another tile.
  const int i = IndexOfFrame(SelectedFrame());
  if (i <= 0 || FrameCount() < 2) return;
  if (GetFrame(i - 1) != SelectedFrame()) SelectFrame(GetFrame(i - 1));
}

void TQDLDocumentArea::SelectNextFrame() {
  const int i = IndexOfFrame(SelectedFrame());
  if (i < 0 || FrameCount() < 2) return;
  // Clamped to the last frame, so at the end nothing changes.
  const int j = std::min(i + 1, FrameCount() - 1);
  if (GetFrame(j) != SelectedFrame()) SelectFrame(GetFrame(j));
}

int TQDLDocumentArea::IndexOfFrame(const TQDLDocumentFrame* Frame) const {
  if (!Frame) return -1;
  for (size_t i = 0; i < FFrames.size(); ++i)
    if (FFrames[i] == Frame) return int(i);
  return -1;
}

void TQDLDocumentArea::UpdateTab(TQDLDocumentFrame* Frame) {
  for (auto* group : FGroups) group->UpdateTab(Frame);
}

void TQDLDocumentArea::UpdateTabs() {
  for (auto* group : FGroups) group->UpdateTabs();
}

bool TQDLDocumentArea::SupportsArrangement(TQDLDocumentAreaArrangement Value) const {
  // E.g. FourTiles needs at least four frames.
  return FrameCount() >= ArrangementInfo(Value).MinimumFrames;
}

void TQDLDocumentArea::SetArrangement(TQDLDocumentAreaArrangement Value) {
  // An unsupported arrangement is ignored.
  if (SupportsArrangement(Value)) Rearrange(Value);
}

void TQDLDocumentArea::SetFrameMenu(QMenu* Value) {
  if (Value == FFrameMenu) return;
  FFrameMenu = Value;
  // Existing groups get it here; NewGroup passes it to later ones.
  for (auto* group : FGroups) group->SetFrameMenu(Value);
}

void TQDLDocumentArea::SetTabsLocked(bool Value) {
  // Stored so groups created by a later rearrangement start locked too.
  FTabsLocked = Value;
  for (auto* group : FGroups) group->SetTabsLocked(Value);
}

}  // namespace velvorin
