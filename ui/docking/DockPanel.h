#pragma once
// The dock tree. Every dockable piece of the main window is a node of one tree of
// dock panels: control panels (leaves holding one frame), layout panels (split rows
// and columns, tab groups, auto-hide sides, the document layout) and the central
// panel holding the document area. Floating windows and auto-hide sides have trees of
// their own. Panels are widgets: a panel is always shown inside its parent panel (or
// its window, or the main layout for a root), and detached panels have no parent.
//
// Threads: main thread only.
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "ui/docking/DockTypes.h"

namespace velvorin {

class TFireDockLayoutEngine;

// A window whose tree this panel is the root of.
class TFireDockWindowBase {
 public:
  virtual ~TFireDockWindowBase() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void DoRaise() = 0;
  virtual bool IsVisible() const = 0;
};

class TFireDockPanelBase : public QWidget {
  Q_OBJECT
 public:
  // ClassName: the exact class name the panel answers to (FindPanels, layout files).
  TFireDockPanelBase(TFireDockPanelManager* Manager, const char* ClassName);
  ~TFireDockPanelBase() override;

  const QString& GetID() const { return FID; }
  void SetID(const QString& ID) { FID = ID; }
  const char* PanelClassName() const { return FClassName; }
  TFireDockPanelManager* DockManager() const { return FManager; }

  TFireDockPanelBase* GetParentPanel() const { return FParentPanel; }
  // Attaches the panel to Panel (nil detaches it): the old parent lets it go, the new
  // one takes it (where, its insert parameters decide) and both are told; the layout
  // becomes dirty, so empty layout panels go at the end of the update.
  virtual void SetParentPanel(TFireDockPanelBase* Panel);
  TFireDockWindowBase* GetDockWindow() const { return FDockWindow; }
  // The window holding the panel's whole tree; null in the main window and when detached.
  TFireDockWindowBase* TopDockWindow() const;

  // The preferred size when docked (the layout file's SizeX, SizeY).
  QSizeF DockSize() const { return FDockSize; }
  void SetDockSize(const QSizeF& Size) { FDockSize = Size; }
  // Working length along the parent split: a positive weight or a negative fixed length.
  qreal Length() const { return FLength; }
  void SetLength(qreal Value) { FLength = Value; }

  // The bounds in the parent panel, in logical units.
  QRectF GetGeometry() const { return FGeometry; }
  virtual void SetGeometry(const QRectF& Rect);
  QRect ScreenRect() const;
  // Shows or hides the panel inside its parent; a detached panel is never shown (it
  // would become a window of its own).
  void SetPanelVisible(bool Visible);
  bool PanelVisible() const { return !isHidden(); }

  virtual void UpdatePanel(bool ActivateChanged);
  virtual void GetMinMaxData(TFireDockMinMaxSize& MinMaxSize);
  // This panel (and, for layout panels, the panels below it) whose class name is
  // exactly ClassName.
  virtual TFireDockPanelArray FindPanels(const char* ClassName);
  // 1 for the panel itself, -1 for any other (layout panels answer a child's position).
  virtual int ContainsPanel(TFireDockPanelBase* Panel);
  virtual TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap);
  virtual void Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap);
  virtual bool IsEmpty() { return false; }
  virtual bool IsAutoHide() { return false; }
  virtual void FocusChanged() {}
  virtual void ChildLayoutChanged() {}
  virtual void ParentLayoutChanged() {}

  // The engine whose list holds the panel (null for the central control).
  TFireDockLayoutEngine* Engine() const { return FEngine; }

 protected:
  friend class TFireDockLayoutEngine;
  friend class TFireDockPanelManager;
  friend class TFireDockCustomWindow;
  friend class TFireDockLayoutPanel;

  virtual void AddChildPanel(TFireDockPanelBase* Panel) {}
  virtual void RemoveChildPanel(TFireDockPanelBase* Panel) {}
  // Registers with the manager's current engine (layout and control panels do).
  void RegisterWithEngine();
  QSize sizeHint() const override;

  TFireDockPanelManager* FManager;
  TFireDockPanelBase* FParentPanel = nullptr;
  TFireDockWindowBase* FDockWindow = nullptr;
  QSizeF FDockSize{DefaultDockSize, DefaultDockSize};
  qreal FLength = 0;
  QString FID;
  const char* FClassName;
  QRectF FGeometry;
  TFireDockLayoutEngine* FEngine = nullptr;
};

// The control's rectangle on the screen; an empty rectangle at 0, 0 for null.
QRect ControlScreenRect(const QWidget* Control);
QSizeF TransposeSize(const QSizeF& Size);
// Same top-left corner, width and height exchanged.
QRectF TransposeRect(const QRectF& Rect);
int IndexOfPanel(const TFireDockPanelArray& Panels, const TFireDockPanelBase* Panel);
// Shows Content inside Host in place of Current, which is let go, not freed: contents
// (palette frames, the document area) belong to their creators.
void ReplaceContent(QWidget* Host, QPointer<QWidget>& Current, QWidget* Content);
// Whether Panel's exact class name is ClassName.
bool IsPanelClass(const TFireDockPanelBase* Panel, const char* ClassName);

}  // namespace velvorin
