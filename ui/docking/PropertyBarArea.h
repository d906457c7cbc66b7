#pragma once
// The property bar area: the strip of tool options and button bars along the top of
// the main window. Property bars (dock frames of style PropertyBar) are wrapped in
// panels with a drag grip; panels live in docks: one top dock inside the area, and
// any number of floating docks, each in a small tool window of the main window
// (PropertyBarWindows.h). Dragging a panel's grip tears it off into a new floating
// dock; dragging a floating dock by its title onto another dock moves its panels
// there. The quick-access frame stands at the right end of the top dock while the
// panels leave it room.
//
// A main window builds it like this:
//   auto* bars = new TQDLPropertyBarArea(window);           // fills the top strip
//   bars->AddPanel(optionsFrame, false, TQDLPropertyBarZone::Top);
//   bars->SetQuickAccess(feedbackFrame);
//
// Threads: main thread only.
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "ui/base/DockFrame.h"
#include "ui/controls/DragGrip.h"

namespace velvorin {

enum class TQDLPropertyBarZone : uint8_t { Top, Floating };
VELVORIN_ENUM_NAMES(TQDLPropertyBarZone, "Top", "Floating");

class TQDLPropertyBarArea;
class TQDLPropertyBarDock;
class TQDLPropertyBarPanel;
class TQDLPropertyBarDockWindow;
class TQDLPropertyBarDragDropObject;
class TQDLPropertyBarReleaseTimer;

// The grip at a panel's left edge: a press and a move of more than 4 pixels tears the
// panel off into a floating dock that follows the pointer.
class TQDLPropertyBarGrip : public TQDLDragGrip {
  Q_OBJECT
 public:
  static constexpr int DragDistance = 4;
  explicit TQDLPropertyBarGrip(TQDLPropertyBarPanel* Panel);
  TQDLPropertyBarPanel* Panel() const { return FPanel; }
  bool Pressed() const { return FPressed; }

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  TQDLPropertyBarPanel* FPanel;
  QPoint FPressedPos;
  bool FPressed = false;
};

// One property bar in a dock: the grip, then the frame 10 pixels in. The panel does
// not own its frame: freeing the panel hands the frame back detached.
class TQDLPropertyBarPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int FrameLeft = 10;
  explicit TQDLPropertyBarPanel(QWidget* Parent = nullptr);
  ~TQDLPropertyBarPanel() override;

  const QString& ID() const { return FID; }
  void SetID(const QString& Value) { FID = Value; }
  TQDLDockFrame* Frame() const { return FFrame; }
  // A frame of style PropertyBar becomes the panel's child; others are ignored. Null
  // detaches the current frame.
  void SetFrame(TQDLDockFrame* Value);
  TQDLPropertyBarDock* Dock() const { return FDock; }
  void SetDock(TQDLPropertyBarDock* Value) { FDock = Value; }
  TQDLPropertyBarGrip* Grip() const { return FGrip; }
  bool IsValid() const { return FFrame != nullptr; }
  bool IsClosed() const { return FClosed; }
  void SetClosed(bool Value);
  // Through the area, in whichever dock holds the panel.
  void ShowPanel();
  void ClosePanel();
  // The frame's width as it wants to be shown (its size hint, else its width).
  static int FrameWidth(const QWidget* Frame);
  // Sizes grip, frame and panel from the frame.
  void UpdateSize();

 protected:
  bool event(QEvent* Event) override;

 private:
  QString FID;
  TQDLPropertyBarGrip* FGrip;
  QPointer<TQDLDockFrame> FFrame;
  TQDLPropertyBarDock* FDock = nullptr;
  bool FClosed = false;
};

// An ordered list of panels laid out left to right, 36 pixels high.
class TQDLPropertyBarDock : public QWidget {
  Q_OBJECT
 public:
  static constexpr int DockHeight = 36;
  static constexpr int PanelSpacing = 4;
  static constexpr int PanelTop = 3;

  explicit TQDLPropertyBarDock(TQDLPropertyBarArea* Area, QWidget* Parent = nullptr);
  ~TQDLPropertyBarDock() override;

  TQDLPropertyBarArea* Area() const { return FArea; }
  const std::vector<TQDLPropertyBarPanel*>& Panels() const { return FPanels; }
  bool Holds(const TQDLPropertyBarPanel* Panel) const;
  int OpenCount() const;
  virtual TQDLPropertyBarZone GetZone() const = 0;

  // The panel is appended (hidden when Closed) unless the dock holds it already.
  TQDLPropertyBarPanel* InsertPanel(TQDLPropertyBarPanel* Panel, bool Closed);
  TQDLPropertyBarPanel* AddPanel(TQDLPropertyBarPanel* Panel, bool Closed) { return InsertPanel(Panel, Closed); }
  // Takes the panel out; a floating dock left without panels is released.
  void RemovePanel(TQDLPropertyBarPanel* Panel);
  std::vector<TQDLPropertyBarPanel*> RemovePanels();
  // Removes and frees the panel; its frame comes back detached.
  TQDLDockFrame* DeletePanel(TQDLPropertyBarPanel* Panel);
  std::vector<TQDLDockFrame*> DeletePanels();
  // Moves Panel to the list position Index (clamped) and lays out again.
  void MovePanel(TQDLPropertyBarPanel* Panel, int Index);
  void ShowPanel(TQDLPropertyBarPanel* Panel);
  void ShowPanels();
  void ClosePanel(TQDLPropertyBarPanel* Panel);
  void ClosePanels();
  // The first panel containing a screen point.
  TQDLPropertyBarPanel* GetPanel(const QPoint& ScreenPoint) const;
  // Whether the dock takes a drop at the screen point.
  virtual bool GetDockAt(const QPoint& ScreenPoint) const;
  void SetHighlight(bool Visible);
  bool Highlighted() const { return FHighlight != nullptr; }
  // Screen position (of a floating dock's window).
  QPoint Location() const { return FLocation; }
  void SetLocation(const QPoint& Value);
  // Kept in step with a window moved by the window system or a drag, without echo.
  void StoreLocation(const QPoint& Value) { FLocation = Value; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  virtual void UpdateLayout();

  std::function<void()> OnUpdateLayout;
  std::function<void()> OnLocationChanged;

 protected:
  // Where the highlight lies while the dock takes a drop.
  virtual QWidget* HighlightHost();
  virtual QRect HighlightRect() const;

  TQDLPropertyBarArea* FArea;
  std::vector<TQDLPropertyBarPanel*> FPanels;

 private:
  QPointer<QWidget> FHighlight;
  QPoint FLocation;
  int FUpdateCount = 0;
  bool FDestroying = false;
};

class TQDLPropertyBarTopDock : public TQDLPropertyBarDock {
  Q_OBJECT
 public:
  TQDLPropertyBarTopDock(TQDLPropertyBarArea* Area, QWidget* Parent);
  TQDLPropertyBarZone GetZone() const override { return TQDLPropertyBarZone::Top; }
  bool GetDockAt(const QPoint& ScreenPoint) const override;
  void UpdateLayout() override;
  // Shows the quick-access frame exactly while the panels leave it room.
  void PlaceQuickAccess();

 protected:
  QWidget* HighlightHost() override;
  QRect HighlightRect() const override;
  void resizeEvent(QResizeEvent* Event) override;
};

class TQDLPropertyBarFloatingDock : public TQDLPropertyBarDock {
  Q_OBJECT
 public:
  using TQDLPropertyBarDock::TQDLPropertyBarDock;
  TQDLPropertyBarZone GetZone() const override { return TQDLPropertyBarZone::Floating; }
  TQDLPropertyBarDockWindow* Window() const { return FWindow; }
  void SetWindow(TQDLPropertyBarDockWindow* Value) { FWindow = Value; }

 private:
  TQDLPropertyBarDockWindow* FWindow = nullptr;
};

class TQDLPropertyBarArea : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLPropertyBarArea(QWidget* Parent = nullptr);
  ~TQDLPropertyBarArea() override;

  // Null unless Frame is of style PropertyBar; the new panel's ID is the frame's Ident.
  TQDLPropertyBarPanel* AddPanel(TQDLDockFrame* Frame, bool Closed, TQDLPropertyBarZone Zone);
  TQDLPropertyBarPanel* AddPanel(TQDLPropertyBarPanel* Panel, bool Closed, TQDLPropertyBarZone Zone);
  // Appends to Target (a dock of this area); null for a foreign or null target.
  TQDLPropertyBarPanel* InsertPanel(TQDLDockFrame* Frame, bool Closed, TQDLPropertyBarDock* Target);
  TQDLPropertyBarPanel* InsertPanel(TQDLPropertyBarPanel* Panel, bool Closed, TQDLPropertyBarDock* Target);
  TQDLDockFrame* DeletePanel(TQDLDockFrame* Frame);
  TQDLDockFrame* DeletePanel(TQDLPropertyBarPanel* Panel);
  // Every panel of every dock, docks from last to first; their frames come back.
  std::vector<TQDLDockFrame*> DeletePanels();
  TQDLPropertyBarPanel* RemovePanel(TQDLPropertyBarPanel* Panel);
  TQDLPropertyBarPanel* GetPanel(const TQDLDockFrame* Frame) const;
  // Compared exactly.
  TQDLPropertyBarPanel* GetPanel(const QString& ID) const;
  TQDLPropertyBarPanel* GetPanel(const QPoint& ScreenPoint) const;
  void ShowPanel(TQDLPropertyBarPanel* Panel);
  void ClosePanel(TQDLPropertyBarPanel* Panel);

  int DockCount() const { return int(FDocks.size()); }
  // Throws std::out_of_range for an index out of range.
  TQDLPropertyBarDock* GetDock(int Index) const { return FDocks.at(size_t(Index)); }
  TQDLPropertyBarDock* GetDock(TQDLPropertyBarZone Zone) const;
  TQDLPropertyBarDock* GetDockAt(const QPoint& ScreenPoint) const;
  TQDLPropertyBarDock* GetDock(const TQDLPropertyBarPanel* Panel) const;
  bool Owns(const TQDLPropertyBarDock* Dock) const;
  TQDLPropertyBarTopDock* TopDock() const { return FTopDock; }
  // Top: the top dock; Floating: a new floating dock in its own window.
  TQDLPropertyBarDock* AddDock(TQDLPropertyBarZone Zone);
  // Takes an emptied floating dock out of the list at once; its window is freed by
  // the release timer, after the pointer handlers that led here have returned.
  void ReleaseDock(TQDLPropertyBarDock* Dock);

  QWidget* QuickAccess() const { return FQuickAccess; }
  // The previous frame is detached and forgotten; only a PropertyBar frame is taken.
  void SetQuickAccess(TQDLDockFrame* Frame);
  bool AutoHideQuickAccess() const { return FAutoHideQuickAccess; }
  void SetAutoHideQuickAccess(bool Value);
  // The windows of the floating docks, in dock order.
  std::vector<TQDLPropertyBarDockWindow*> WindowList() const;
  TQDLPropertyBarDragDropObject& DragDrop() { return *FDragDrop; }
  TQDLPropertyBarReleaseTimer& ReleaseTimer() { return *FReleaseTimer; }

  // While locked (the palettes are blocked) no bar is torn off or moved.
  bool IsLayoutLocked() const { return FLayoutLocked; }
  void SetLayoutLocked(bool Value) { FLayoutLocked = Value; }

  void BeginUpdate();
  void EndUpdate();
  // 36 while the top dock shows an open panel, else 0.
  int BarHeight() const;
  void UpdateBarHeight();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  std::vector<TQDLPropertyBarDock*> FDocks;
  TQDLPropertyBarTopDock* FTopDock = nullptr;
  QPointer<TQDLDockFrame> FQuickAccess;
  bool FAutoHideQuickAccess = true;
  std::unique_ptr<TQDLPropertyBarDragDropObject> FDragDrop;
  std::unique_ptr<TQDLPropertyBarReleaseTimer> FReleaseTimer;
  int FUpdateCount = 0;
  bool FLayoutLocked = false;
};

}  // namespace velvorin
