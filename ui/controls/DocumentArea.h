#pragma once
// The main window's document area: one, two or four tiles ("groups"), each a tab strip
// of document frames over the frame of its selected tab. The area keeps one list of all
// its frames in the order they were added; that order drives previous/next navigation
// and how frames are spread over the tiles when the arrangement changes. A tile that
// loses its last tab makes the arrangement fall back to fewer tiles.
//
// Main thread only. A tab closes its document a moment after the click that asked for
// it (the click's own handling has returned by then), through a main-thread timer that
// does nothing when the frame or the area went away in the meantime.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/base/DocumentFrame.h"
#include "ui/controls/DocumentAreaArrangement.h"

class QSplitter;
class QTabBar;
class QToolButton;
class QMenu;
class QMimeData;

namespace velvorin {

using TQDLDocumentAreaFrameEvent = std::function<void(QObject* Sender, TQDLDocumentFrame* Frame)>;
using TQDLDocumentAreaFrameEventEx =
    std::function<void(QObject* Sender, TQDLDocumentFrame* Previous, TQDLDocumentFrame* Current)>;

// Groups and frames a new arrangement has, and the frames it needs.
struct TQDLDocumentAreaArrangementInfo {
  int Groups;
  int MinimumFrames;
};
TQDLDocumentAreaArrangementInfo ArrangementInfo(TQDLDocumentAreaArrangement Value);
// How many of FrameCount frames each of GroupCount groups gets (round robin counts,
// handed out in list order).
std::vector<int> SpreadFrames(int FrameCount, int GroupCount);

class TQDLDocumentAreaGroup : public QWidget {
  Q_OBJECT
 public:
  // The delay between a close click and the close question.
  static constexpr int CloseDelayMilliseconds = 75;

  explicit TQDLDocumentAreaGroup(QWidget* Parent = nullptr);
  ~TQDLDocumentAreaGroup() override;

  // False (and no event) when the frame is already in the group.
  bool AddFrame(TQDLDocumentFrame* Frame);
  // False when the frame is not here or its close query refuses. May make the area
  // rebuild its groups (through the selected-frame event): nothing of the group is
  // touched after that event.
  bool RemoveFrame(TQDLDocumentFrame* Frame);
  // Last tab first; stops at the first refusal.
  bool RemoveFrames();
  // Takes every tab away without asking and without events (frames keep living).
  void DetachFrames();
  TQDLDocumentFrame* GetFrame(int Index) const;
  bool SelectFrame(TQDLDocumentFrame* Frame);
  void SelectPreviousFrame();
  void SelectNextFrame();
  int IndexOfFrame(const TQDLDocumentFrame* Frame) const;
  int FrameCount() const { return int(FFrames.size()); }
  // Null when the group has no tabs or is not the area's active group.
  TQDLDocumentFrame* GetSelectedFrame() const;
  TQDLDocumentFrame* ShownFrame() const { return FShownFrame; }
  void UpdateTab(TQDLDocumentFrame* Frame);
  void UpdateTabs();
  void SetFrameMenu(QMenu* Value) { FFrameMenu = Value; }
  void SetActiveTabs(bool Value);
  bool ActiveTabs() const { return FActiveTabs; }
  void SetTabsLocked(bool Value);
  bool TabsLocked() const { return FLockOverlay != nullptr; }
  // Selects the frame's tab and closes it CloseDelayMilliseconds later.
  void CloseAsync(TQDLDocumentFrame* Frame);
  QTabBar* TabBar() const { return FTabBar; }

  TQDLDocumentAreaFrameEventEx OnSelectedFrameChange;
  TQDLDocumentAreaFrameEvent OnSelectFrame, OnRemoveFrame, OnAddFrame;
  // The shown frame of the area's active group (deactivated when this group selects).
  std::function<TQDLDocumentFrame*()> OnGetActiveShownFrame;
  // Double click on a group without tabs.
  std::function<void()> OnEmptyDoubleClick;
  // Files dragged over or dropped on the group.
  std::function<bool(QDragEnterEvent*)> OnDragEnter;
  std::function<void(QDropEvent*)> OnDrop;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

 private:
  void TabChanged(int Index);
  void ShowFrameMenu();
  void UpdateLook();
  void PlaceShownFrame();
  void SetSelectedTab(int Index);

  QTabBar* FTabBar;
  QToolButton* FMenuButton;
  QWidget* FContent;
  QWidget* FLockOverlay = nullptr;
  QMenu* FFrameMenu = nullptr;
  QMenu* FDefaultFrameMenu;
  std::vector<QPointer<TQDLDocumentFrame>> FFrames;
  QPointer<TQDLDocumentFrame> FShownFrame;
  int FSelecting = 0;
  bool FActiveTabs = false;
  bool FDestroying = false;
};

class TQDLDocumentArea : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLDocumentArea(QWidget* Parent = nullptr);
  ~TQDLDocumentArea() override;

  bool AddFrame(TQDLDocumentFrame* Frame);
  bool RemoveFrame(TQDLDocumentFrame* Frame);
  bool RemoveFrames();
  TQDLDocumentFrame* GetFrame(int Index) const;
  TQDLDocumentFrame* SelectedFrame() const;
  bool SelectFrame(TQDLDocumentFrame* Frame);
  void SelectPreviousFrame();
  void SelectNextFrame();
  int IndexOfFrame(const TQDLDocumentFrame* Frame) const;
  int FrameCount() const { return int(FFrames.size()); }
  void UpdateTab(TQDLDocumentFrame* Frame);
  void UpdateTabs();
  bool SupportsArrangement(TQDLDocumentAreaArrangement Value) const;
  TQDLDocumentAreaArrangement Arrangement() const { return FArrangement; }
  // Nothing while fewer frames are open than the arrangement needs.
  void SetArrangement(TQDLDocumentAreaArrangement Value);
  void SetFrameMenu(QMenu* Value);
  void SetTabsLocked(bool Value);
  bool TabsLocked() const { return FTabsLocked; }
  int GroupCount() const { return int(FGroups.size()); }
  TQDLDocumentAreaGroup* Group(int Index) const;
  int ActiveGroup() const { return FActiveGroup; }

  TQDLDocumentAreaFrameEventEx OnSelectedFrameChange;
  TQDLDocumentAreaFrameEvent OnSelectFrame, OnRemoveFrame, OnAddFrame;
  std::function<void()> OnDblClick;
  // Whether a drag may drop here (files), and the drop itself.
  std::function<bool(const QMimeData*)> OnDragOver;
  std::function<void(const QMimeData*)> OnDragDrop;

 private:
  void Rearrange(TQDLDocumentAreaArrangement Value);
  TQDLDocumentAreaGroup* NewGroup();
  void SetActiveGroup(int Index);
  int GroupIndex(QObject* Group) const;
  void GroupSelectedFrameChanged(QObject* Sender, TQDLDocumentFrame* Previous, TQDLDocumentFrame* Current);

  std::vector<TQDLDocumentAreaGroup*> FGroups;
  std::vector<QPointer<TQDLDocumentFrame>> FFrames;
  QWidget* FRoot = nullptr;
  QMenu* FFrameMenu = nullptr;
  int FActiveGroup = -1;
  TQDLDocumentAreaArrangement FArrangement = TQDLDocumentAreaArrangement::FourTiles;
  bool FTabsLocked = false;
  bool FDestroying = false;
};

}  // namespace velvorin
