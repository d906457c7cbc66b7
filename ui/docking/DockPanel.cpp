/*
 * Implements the base node of the dock tree and a few geometry helpers. Each panel links upward
 * through FParentPanel, and a window is found at the first panel upward whose FDockWindow is set.
 * SetParentPanel keeps the old parent, the new parent and the engine's dirty flag in step. Update
 * requests climb to the root's window, and the destructor unlinks the panel from its parent, its
 * engine's list and its manager.
 */
#include "ui/docking/DockPanel.h"

#include <algorithm>
#include <cstring>

#include "ui/base/FireGraphics.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/LayoutEngine.h"

namespace velvorin {

TFireDockPanelBase::TFireDockPanelBase(TFireDockPanelManager* Manager, const char* ClassName)
    : QWidget(nullptr), FManager(Manager), FClassName(ClassName) {
  // A detached panel is a hidden widget without parent; it is shown only inside a tree.
  setAttribute(Qt::WA_DontShowOnScreen, false);
  setAutoFillBackground(false);
  hide();
}

// The parent lets go first, so it never holds a pointer to a panel being destroyed; the engine
// list and the manager are told after that.
TFireDockPanelBase::~TFireDockPanelBase() {
  if (FParentPanel) {
    FParentPanel->RemoveChildPanel(this);
    FParentPanel = nullptr;
  }
  if (FEngine) FEngine->RemoveDockPanelFromList(this);
  if (FManager) FManager->PanelDestroyed(this);
}

void TFireDockPanelBase::RegisterWithEngine() {
  if (FManager && FManager->CurrentLayoutEngine()) FManager->CurrentLayoutEngine()->AddDockPanelToList(this);
}

QSize TFireDockPanelBase::sizeHint() const { return QSize(int(FDockSize.width()), int(FDockSize.height())); }

// The old parent is told before the link changes, and the new one adds the child only after the
// widget is reparented; passing the current parent again does nothing.
void TFireDockPanelBase::SetParentPanel(TFireDockPanelBase* Panel) {
  if (Panel == FParentPanel) return;
  if (FParentPanel) FParentPanel->RemoveChildPanel(this);
  FParentPanel = Panel;
  if (Panel) {
    setParent(Panel);
  } else {
    setParent(nullptr);
    hide();
  }
  if (Panel) {
    Panel->AddChildPanel(this);
    Panel->ChildLayoutChanged();
  }
  ParentLayoutChanged();
  if (FManager && FManager->CurrentLayoutEngine()) FManager->CurrentLayoutEngine()->SetLayoutDirty();
}

TFireDockWindowBase* TFireDockPanelBase::TopDockWindow() const {
  if (FDockWindow) return FDockWindow;
  return FParentPanel ? FParentPanel->TopDockWindow() : nullptr;
}

void TFireDockPanelBase::SetGeometry(const QRectF& Rect) {
  FGeometry = Rect;
  setGeometry(RectFToRect(Rect));
}

QRect TFireDockPanelBase::ScreenRect() const { return ControlScreenRect(this); }

void TFireDockPanelBase::SetPanelVisible(bool Visible) {
  if (Visible && !parentWidget()) return;
  setVisible(Visible);
}

// Requests climb to the root, which passes them on only when its window is a TFireDockWindow;
// other roots stop here.
void TFireDockPanelBase::UpdatePanel(bool ActivateChanged) {
  if (FParentPanel) {
    FParentPanel->UpdatePanel(ActivateChanged);
    return;
  }
  if (auto* window = dynamic_cast<TFireDockWindow*>(FDockWindow)) window->UpdatePanel(ActivateChanged);
}

// Defaults: no minimum and a maximum of 100000 on each axis, so a plain panel never constrains its
// parent.
void TFireDockPanelBase::GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) {
  MinMaxSize.MinSize = QSizeF(0, 0);
  MinMaxSize.MaxSize = QSizeF(100000, 100000);
}

TFireDockPanelArray TFireDockPanelBase::FindPanels(const char* ClassName) {
  if (IsPanelClass(this, ClassName)) return {this};
  return {};
}

int TFireDockPanelBase::ContainsPanel(TFireDockPanelBase* Panel) { return Panel == this ? 1 : -1; }

TFireDockPanelBase* TFireDockPanelBase::Clone(TFireDockPanelMap*) { return nullptr; }

void TFireDockPanelBase::Assign(TFireDockPanelBase* Source, TFireDockPanelMap*) {
  if (Source) FDockSize = Source->FDockSize;
}

QRect ControlScreenRect(const QWidget* Control) {
  if (!Control) return QRect(0, 0, 0, 0);
  return QRect(Control->mapToGlobal(QPoint(0, 0)), Control->size());
}

QSizeF TransposeSize(const QSizeF& Size) { return QSizeF(Size.height(), Size.width()); }

QRectF TransposeRect(const QRectF& Rect) { return QRectF(Rect.topLeft(), TransposeSize(Rect.size())); }

// Gives -1 when Panel is absent; with duplicates the first match wins.
int IndexOfPanel(const TFireDockPanelArray& Panels, const TFireDockPanelBase* Panel) {
  const auto it = std::find(Panels.begin(), Panels.end(), Panel);
  return it == Panels.end() ? -1 : int(it - Panels.begin());
}

// show() follows setParent because a reparented widget stays hidden until shown again; passing the
// current content again does nothing.
void ReplaceContent(QWidget* Host, QPointer<QWidget>& Current, QWidget* Content) {
  if (Content == Current) return;
  if (Current) {
    Current->hide();
    Current->setParent(nullptr);
  }
  Current = Content;
  if (Current) {
    Current->setParent(Host);
    Current->show();
  }
}

// False for a null panel or a null name; names compare by text, not by pointer.
bool IsPanelClass(const TFireDockPanelBase* Panel, const char* ClassName) {
  return Panel && ClassName && std::strcmp(Panel->PanelClassName(), ClassName) == 0;
}

}  // namespace velvorin
