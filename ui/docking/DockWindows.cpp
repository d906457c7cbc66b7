/*
 * Hosts dock trees outside the main layout: a floating window puts a split-panel root inside a
 * form under a title bar, and an auto-hide window puts an auto-hide panel beside a tab strip along
 * one side of the dock site. TFireDockCustomWindow holds the root and sets its back link. The form
 * forwards moves, presses, resizes and its own destruction to its TFireDockWindow, whose
 * UpdatePanel sets titles, caption visibility and size limits from the tab groups found in the
 * tree. Auto-hide windows lay out in two steps: SetGeometryEx carves the strip from the dock site,
 * then UpdateGeometryEx places the tab bar and slides the active panel out next to it.
 */
#include "ui/docking/DockWindows.h"

#include <QEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "ui/base/FireGraphics.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DocumentPanels.h"
#include "ui/docking/DragDrop.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/TabbedLayoutPanel.h"
#include "ui/docking/TitleBar.h"

namespace velvorin {

namespace {

// Any change to a window's root invalidates the current engine's layout; without a manager or an
// engine nothing is marked.
void MarkDirty(TFireDockPanelManager* Manager) {
  if (Manager && Manager->CurrentLayoutEngine()) Manager->CurrentLayoutEngine()->SetLayoutDirty();
}

// The strip of an auto-hide side, in the colours of the tab strips.
class TAutoHideStrip : public QWidget {
 public:
  TAutoHideStrip() : QWidget(nullptr) { hide(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    TFirePainter painter(this);
    painter.FillRect(rect(), GetStyleColor(StyleColor::TitleBarBackground));
  }
};

}  // namespace

// --- TFireDockCustomWindow ---

void TFireDockCustomWindow::SetLayoutPanel(TFireDockLayoutPanel* LayoutPanel) {
  // The old root loses its window link and is hidden before it is unparented, so it is left
  // detached and out of sight.
  if (FRootPanel) {
    FRootPanel->FDockWindow = nullptr;
    FRootPanel->hide();
    FRootPanel->setParent(nullptr);
    MarkDirty(FManager);
  }
  FRootPanel = LayoutPanel;
  if (FRootPanel) {
    // The new root is cut from any parent panel before it is linked, so TopDockWindow of every
    // panel below it answers this window.
    FRootPanel->SetParentPanel(nullptr);
    FRootPanel->FDockWindow = this;
    MarkDirty(FManager);
  }
}

// --- TFireDockWindowForm ---

TFireDockWindowForm::TFireDockWindowForm(TFireDockWindow* DockWindow, QWidget* Owner)
    : TFireForm(Owner, true), FDockWindow(DockWindow) {
  // A palette window that appears (floated, or restored with a layout) leaves the
  // active window as it is; clicking it activates it.
  setAttribute(Qt::WA_ShowWithoutActivating, true);
}

TFireDockWindowForm::~TFireDockWindowForm() {
  if (FDockWindow) FDockWindow->FormDestroyed();
}

void TFireDockWindowForm::DragMoved(const QPoint& Pointer, Qt::KeyboardModifiers Modifiers) {
  if (FDockWindow) FDockWindow->WindowMoved(Pointer, Modifiers);
}

void TFireDockWindowForm::WindowPressed() {
  if (!FDockWindow) return;
  TFireDockPanelManager* manager = FDockWindow->DockManager();
  if (manager && manager->LayoutEngine()) manager->LayoutEngine()->DockWindowActivated(FDockWindow);
}

void TFireDockWindowForm::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.FillRect(rect(), GetStyleColor(StyleColor::TitleBarBackground));
}

void TFireDockWindowForm::resizeEvent(QResizeEvent* Event) {
  TFireForm::resizeEvent(Event);
  if (FDockWindow && FDockWindow->Layout()) FDockWindow->Layout()->setGeometry(contentsRect());
  if (FDockWindow && (isVisible() || width() <= 1000 || height() <= 1000)) UpdateConstraints();
}

void TFireDockWindowForm::UpdateConstraints() {
  // setMinimumSize and setMaximumSize may resize the form and come back here through resizeEvent;
  // the static flag, shared by all forms, drops that nested call.
  static bool busy = false;
  if (busy || !FDockWindow) return;
  busy = true;
  const QMargins margins = contentsMargins();
  QSizeF pad(margins.left() + margins.right(), margins.top() + margins.bottom());
  TFireDockTitleBar* bar = FDockWindow->TitleBar();
  if (bar && !bar->isHidden()) pad.setHeight(pad.height() + bar->DefaultHeight());
  // Without tab groups the limits are 0 to 10000 plus padding. Otherwise widths add up column by
  // column and heights take the tightest column. For example, column A with one group of minimum
  // 100 by 50 and column B with two groups of minimum 80 by 40 each (height 40+40+2=82) give a
  // minimum width of 100+80+2=182 and a minimum height of max(50, 82)=82.
  QSizeF minimum(0, 0), maximum(10000, 10000);
  TFireDockLayoutPanel* root = FDockWindow->GetLayoutPanel();
  if (root && root->GetChildCount() > 0) {
    minimum.setWidth(0);
    maximum.setWidth(0);
    int column = 0;
    for (TFireDockPanelBase* child : root->Children()) {
      const TFireDockPanelArray groups = child->FindPanels(DockClassName::TabbedLayoutPanel);
      if (groups.empty()) continue;
      // colMax starts at width 10000 so the narrowest group's maximum wins, and at height 0 so
      // group maxima add up, with a splitter between each pair.
      QSizeF colMin(0, 0), colMax(10000, 0);
      for (size_t j = 0; j < groups.size(); ++j) {
        TFireDockMinMaxSize m;
        groups[j]->GetMinMaxData(m);
        colMin.setWidth(std::max(colMin.width(), m.MinSize.width()));
        colMin.setHeight(colMin.height() + m.MinSize.height());
        colMax.setWidth(std::min(colMax.width(), m.MaxSize.width()));
        colMax.setHeight(colMax.height() + m.MaxSize.height());
        if (j > 0) {
          colMin.setHeight(colMin.height() + SplitterSize);
          colMax.setHeight(colMax.height() + SplitterSize);
        }
      }
      minimum.setWidth(minimum.width() + colMin.width());
      maximum.setWidth(maximum.width() + colMax.width());
      minimum.setHeight(std::max(minimum.height(), colMin.height()));
      maximum.setHeight(std::min(maximum.height(), colMax.height()));
      if (column > 0) {
        minimum.setWidth(minimum.width() + SplitterSize);
        maximum.setWidth(maximum.width() + SplitterSize);
      }
      ++column;
    }
  }
  // Padding from the contents margins and a visible title bar is added to both limits before they
  // are rounded to whole pixels.
  const int minW = int(std::lround(minimum.width() + pad.width())), maxW = int(std::lround(maximum.width() + pad.width()));
  const int minH = int(std::lround(minimum.height() + pad.height())), maxH = int(std::lround(maximum.height() + pad.height()));
  setMinimumSize(minW, minH);
  // The maximum is raised to at least the minimum, since the tightest column maximum can fall
  // below the largest column minimum.
  setMaximumSize(std::max(minW, maxW), std::max(minH, maxH));
  busy = false;
}

// An axis already within the limits keeps its size; an axis outside them, too small or too large,
// is set to 0, and resize then raises it to the minimum the form now carries.
void TFireDockWindowForm::FitToConstraints() {
  UpdateConstraints();
  QSize size = this->size();
  if (size.height() < minimumHeight() || size.height() > maximumHeight()) size.setHeight(0);
  if (size.width() < minimumWidth() || size.width() > maximumWidth()) size.setWidth(0);
  if (size != this->size()) resize(size);
}

// --- TFireDockWindowLayout ---

TFireDockWindowLayout::TFireDockWindowLayout(QWidget* Parent) : QWidget(Parent) {}

void TFireDockWindowLayout::SetTitleBar(QWidget* TitleBar) {
  FTitleBar = TitleBar;
  if (FTitleBar) FTitleBar->setParent(this);
}

void TFireDockWindowLayout::SetCentralControl(QWidget* Control) {
  // The old control is let go only while it is still a child of this layout; a control already
  // moved elsewhere is left where it is.
  if (FCentralControl && FCentralControl != Control && FCentralControl->parentWidget() == this) {
    FCentralControl->hide();
    FCentralControl->setParent(nullptr);
  }
  FCentralControl = Control;
  if (FCentralControl) {
    FCentralControl->setParent(this);
    FCentralControl->show();
  }
  UpdateLayout();
}

QSizeF TFireDockWindowLayout::GetMinimumSize() const {
  TFireDockMinMaxSize m;
  if (auto* panel = qobject_cast<TFireDockPanelBase*>(FCentralControl)) panel->GetMinMaxData(m);
  return m.MinSize;
}

QSizeF TFireDockWindowLayout::GetMaximumSize() const {
  TFireDockMinMaxSize m;
  if (auto* panel = qobject_cast<TFireDockPanelBase*>(FCentralControl)) panel->GetMinMaxData(m);
  return m.MaxSize;
}

void TFireDockWindowLayout::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  UpdateLayout();
}

// The title bar takes a strip of its default height across the top, or none when hidden, and the
// central control takes the rest.
void TFireDockWindowLayout::UpdateLayout() {
  QRectF r(0, 0, width(), height());
  auto* bar = qobject_cast<TFireDockTitleBar*>(FTitleBar);
  const int h = FTitleBar && !FTitleBar->isHidden() ? (bar ? bar->DefaultHeight() : FTitleBar->sizeHint().height()) : 0;
  FTitleRect = QRectF(0, 0, r.width(), h);
  if (FTitleBar) FTitleBar->setGeometry(RectFToRect(FTitleRect));
  if (!FCentralControl) return;
  if (FVerticalTitleBar)
    r.setLeft(FTitleRect.right());
  else
    r.setTop(FTitleRect.bottom());
  // Dock panels go through SetGeometry so their logical FGeometry stays in step; other widgets are
  // placed directly.
  if (auto* panel = qobject_cast<TFireDockPanelBase*>(FCentralControl))
    panel->SetGeometry(r);
  else
    FCentralControl->setGeometry(RectFToRect(r));
}

// --- TFireDockWindow ---

TFireDockWindow::TFireDockWindow(TFireDockPanelManager* Manager) : TFireDockCustomWindow(Manager) {
  // The form's owner is the manager's owner window, and the window joins the current engine before
  // any panel is put into it.
  FForm = new TFireDockWindowForm(this, Manager ? Manager->OwnerWindow() : nullptr);
  FForm->setWindowTitle(Manager ? Manager->GetWindowTitle() : QString());
  if (Manager && Manager->CurrentLayoutEngine()) {
    FEngine = Manager->CurrentLayoutEngine();
    FEngine->AddDockWindow(this);
  }
  FLayout = new TFireDockWindowLayout(FForm);
  FLayout->setGeometry(FForm->contentsRect());
  FTitleBar = new TFireDockTitleBar(Manager, TFireDockTitleBar::Style::Floating, FLayout);
  FTitleBar->SetCloseButtonVisible(true);
  // The close button closes every closable panel in the tree, not just the selected one.
  FTitleBar->OnCloseClick = [this](QObject*) { CloseDockPanel(); };
  FLayout->SetTitleBar(FTitleBar);
}

TFireDockWindow::~TFireDockWindow() {
  // The engine forgets this window and the root is released, clearing its window link, before the
  // form is hidden and queued for deletion.
  if (FEngine) FEngine->ResetDockWindow(this);
  if (FRootPanel) TFireDockCustomWindow::SetLayoutPanel(nullptr);
  if (FForm) {
    FForm->hide();
    FForm->ForgetDockWindow();
    // The form may be the sender of the event that emptied the window.
    DeleteLater(FForm);
  }
}

void TFireDockWindow::FormDestroyed() {
  // The panels belong to the engine, not to the form.
  if (FRootPanel) {
    FRootPanel->hide();
    FRootPanel->setParent(nullptr);
  }
  // The layout and the title bar were children of the form and go with it; clearing the pointers
  // makes later calls such as SetLayoutPanel and UpdateGeometry skip them.
  FLayout = nullptr;
  FTitleBar = nullptr;
}

void TFireDockWindow::Show() { ShowOnScreen(GetScreenGeometry()); }

void TFireDockWindow::Hide() {
  if (FForm) FForm->hide();
}

void TFireDockWindow::DoRaise() {
  if (FForm) FForm->raise();
}

bool TFireDockWindow::IsVisible() const { return FForm && FForm->isVisible(); }

QRect TFireDockWindow::GetScreenGeometry() const { return FForm ? FForm->ScreenGeometry() : QRect(); }

void TFireDockWindow::SetScreenGeometry(const QRect& Rect) {
  if (FForm) FForm->SetScreenGeometry(Rect);
}

// Builds the tree a floated panel needs: a document panel goes into a document tabbed group inside
// a document layout, a control panel goes into a tabbed group, and anything else is used as it is;
// the result becomes the child of a new split root.
void TFireDockWindow::InitWindow(TFireDockPanelBase* Panel) {
  UpdateStyle();
  auto* root = new TFireDockSplitLayoutPanel(FManager);
  TFireDockPanelBase* child = Panel;
  if (dynamic_cast<TFireDockDocumentPanel*>(Panel)) {
    auto* layout = new TFireDockDocumentLayoutPanel(FManager);
    auto* group = new TFireDockDocumentTabbedLayoutPanel(FManager);
    group->Init(Panel);
    group->SetParentPanel(layout);
    child = layout;
  } else if (dynamic_cast<TFireDockControlPanel*>(Panel)) {
    auto* group = new TFireDockTabbedLayoutPanel(FManager);
    group->Init(Panel);
    child = group;
  }
  // The root is installed first, so the tree already has its window when Init places the child.
  SetLayoutPanel(root);
  root->Init(child, true);
}

void TFireDockWindow::FinitWindow() {
  Hide();
  // Hiding ends the window's use; the root is released only once it has no children left.
  if (FRootPanel && FRootPanel->GetChildCount() == 0) SetLayoutPanel(nullptr);
}

void TFireDockWindow::CheckToFinalize() {
  if (!FRootPanel) return;
  auto* firstDocument =
      FRootPanel->GetChildCount() > 0 ? dynamic_cast<TFireDockDocumentLayoutPanel*>(FRootPanel->Child(0)) : nullptr;
  // The window is finished when its root is empty or when its first child is a document layout
  // whose split is empty; titles and limits are refreshed either way.
  if ((firstDocument && firstDocument->IsSplitEmpty()) || FRootPanel->IsEmpty()) FinitWindow();
  UpdatePanel(false);
}

void TFireDockWindow::SetLayoutPanel(TFireDockLayoutPanel* LayoutPanel) {
  TFireDockCustomWindow::SetLayoutPanel(LayoutPanel);
  if (FLayout) FLayout->SetCentralControl(FRootPanel);
}

void TFireDockWindow::ShowOnScreen(const QRect& Rect) {
  if (!FForm) return;
  if (!Rect.isEmpty()) SetScreenGeometry(Rect);
  FForm->show();
  FForm->UpdateFrame();
  UpdateGeometry();
}

void TFireDockWindow::UpdateGeometry() {
  if (FLayout) FLayout->UpdateLayout();
}

void TFireDockWindow::UpdatePanel(bool) {
  if (!FRootPanel) return;
  const TFireDockPanelArray groups = FRootPanel->FindPanels(DockClassName::TabbedLayoutPanel);
  const size_t n = groups.size();
  const size_t d = FRootPanel->FindPanels(DockClassName::DocumentLayoutPanel).size();
  // Each group shows its own caption only when the window holds more or fewer than one group; with
  // exactly one, the window title takes that group's title instead.
  for (TFireDockPanelBase* g : groups) static_cast<TFireDockTabbedLayoutPanel*>(g)->SetTitleVisible(n != 1);
  if (d == 0)
    for (TFireDockPanelBase* p : FRootPanel->FindPanels(DockClassName::ControlPanel))
      if (TFireDockTitleBar* bar = static_cast<TFireDockControlPanel*>(p)->GetTitleBar())
        if (auto* layout = qobject_cast<TFireDockControlPanelLayout*>(bar->parentWidget())) layout->UpdateLayout();
  SetTitle(n == 1 ? static_cast<TFireDockTabbedLayoutPanel*>(groups.front())->GetTitle()
                  : (FManager ? FManager->GetWindowTitle() : QString()));
  // The window caption shows with two or more groups; with one or none it shows only when the tree
  // has a document layout or the selected panel has DockPaneNoCaption or
  // DockPanelForceFloatCaption.
  bool barVisible = n >= 2;
  if (n <= 1) {
    TFireDockControlPanel* selected = SelectedPanel();
    barVisible = d > 0 || (selected && (selected->GetFeatures().Contains(TFireDockPanelFeature::DockPaneNoCaption) ||
                                        selected->GetFeatures().Contains(TFireDockPanelFeature::DockPanelForceFloatCaption)));
  }
  // isHidden equal to barVisible means the state differs; only then is the bar toggled and the
  // layout redone.
  if (FTitleBar && FTitleBar->isHidden() == barVisible) {
    FTitleBar->setVisible(barVisible);
    UpdateGeometry();
  }
  // Limits are refitted whenever a group is present, so a change in the tree can grow or shrink
  // the form.
  if (n > 0 && FForm) FForm->FitToConstraints();
}

void TFireDockWindow::UpdateTitleBar() {
  if (TFireDockControlPanel* panel = SelectedPanel()) SetTitle(panel->GetTitle());
}

// A selected panel exists only when the tree has exactly one tabbed group; it is that group's
// active panel.
TFireDockControlPanel* TFireDockWindow::SelectedPanel() const {
  if (!FRootPanel) return nullptr;
  const TFireDockPanelArray groups = FRootPanel->FindPanels(DockClassName::TabbedLayoutPanel);
  if (groups.size() != 1) return nullptr;
  return static_cast<TFireDockTabbedLayoutPanel*>(groups.front())->ActivePanel();
}

void TFireDockWindow::CloseDockPanel() {
  if (!FRootPanel) return;
  TFireDockPanelArray panels = FRootPanel->FindPanels(DockClassName::ControlPanel);
  const TFireDockPanelArray documents = FRootPanel->FindPanels(DockClassName::DocumentPanel);
  panels.insert(panels.end(), documents.begin(), documents.end());
  // Control and document panels are all collected before any is closed; then each with
  // DockPanelClosable is closed inside one TDockUpdate scope, and the rest stay in the window.
  TDockUpdate update(FManager);
  for (TFireDockPanelBase* p : panels) {
    auto* panel = static_cast<TFireDockControlPanel*>(p);
    if (panel->GetFeatures().Contains(TFireDockPanelFeature::DockPanelClosable)) panel->ClosePanel();
  }
}

void TFireDockWindow::ChildLayoutChanged() {
  // An empty tree, or a document root whose split is empty, skips the update; otherwise titles,
  // limits and position are refreshed.
  if (!FRootPanel || FRootPanel->IsEmpty()) return;
  auto* document = dynamic_cast<TFireDockDocumentLayoutPanel*>(FRootPanel);
  if (document && document->IsSplitEmpty()) return;
  UpdatePanel(true);
  UpdatePosition();
}

void TFireDockWindow::SetTitle(const QString& Title) {
  if (FForm) FForm->setWindowTitle(Title);
  if (FTitleBar) {
    FTitleBar->SetTitle(Title);
    FTitleBar->update();
  }
}

void TFireDockWindow::UpdateStyle() {
  if (FForm) FForm->update();
}

void TFireDockWindow::WindowMoved(const QPoint& Pointer, Qt::KeyboardModifiers Modifiers) {
  // Moving the form drives the drag only once the drag-drop object reports a started drag, the
  // window is visible and the layout is not locked.
  if (!FManager || FManager->IsLayoutLocked()) return;
  TFireDockDragDropObject* drag = FManager->GetDragDropObject();
  if (drag && drag->IsDragStart() && IsVisible()) drag->MoveDrag(Pointer, Modifiers);
}

// --- TFireDockAutoHideWindow ---

TFireDockAutoHideWindow::TFireDockAutoHideWindow(TFireDockPanelManager* Manager, TFireDockPanelArea DockArea)
    : TFireDockCustomWindow(Manager), FLayout(new TAutoHideStrip()), FDockArea(DockArea) {
  // The tab bar lives on the strip, and its changes go through TabChanged.
  FTabBar = new TFireDockAutoHideTabBar(Manager, FLayout);
  FTabBar->OnChange = [this](int Index) { TabChanged(Index); };
  // SetDockArea puts the tabs on the strip's edge facing the panel: a left side shows them at its
  // right, a top side at its bottom, and so on.
  SetDockArea(DockArea);
}

TFireDockAutoHideWindow::~TFireDockAutoHideWindow() {
  SetLayoutPanel(nullptr);
  if (FLayout) {
    // OnChange is cleared before the strip is deleted, so no tab change during teardown reaches
    // this window.
    FTabBar->OnChange = nullptr;
    FLayout->hide();
    FLayout->deleteLater();
  }
}

void TFireDockAutoHideWindow::Show() {
  // The strip is shown only once UpdateDockSite has given it a parent, so it never appears as a
  // window of its own.
  if (FLayout && FLayout->parentWidget()) FLayout->show();
}

void TFireDockAutoHideWindow::Hide() {
  if (FLayout) FLayout->hide();
}

void TFireDockAutoHideWindow::DoRaise() {
  // The panel is raised first and the strip last, so the strip stays on top where the two meet.
  if (FRootPanel && FRootPanel->parentWidget()) FRootPanel->raise();
  if (FLayout) FLayout->raise();
}

bool TFireDockAutoHideWindow::IsVisible() const { return FLayout && !FLayout->isHidden(); }

void TFireDockAutoHideWindow::SetLayoutPanel(TFireDockLayoutPanel* LayoutPanel) {
  TFireDockCustomWindow::SetLayoutPanel(LayoutPanel);
  // FAutoHidePanel is null when the root is not an auto-hide layout panel, and UpdateDockSite then
  // does nothing.
  FAutoHidePanel = dynamic_cast<TFireDockAutoHideLayoutPanel*>(LayoutPanel);
  UpdateDockSite();
}

void TFireDockAutoHideWindow::UpdateDockSite() {
  if (!FAutoHidePanel || !FLayout) return;
  QWidget* site = FManager ? FManager->DockLayout() : nullptr;
  // Strip and panel become children of the manager's dock layout and stay hidden until the next
  // SetGeometryEx shows them.
  FLayout->setParent(site);
  FAutoHidePanel->setParent(site);
  FLayout->hide();
  FAutoHidePanel->hide();
}

void TFireDockAutoHideWindow::SetDockArea(TFireDockPanelArea Area) {
  FDockArea = Area;
  // Top and bottom sides are horizontal: their strip thickness is the tab bar's height and a
  // panel's depth is its dock height; left and right sides use widths.
  FHorizontal = Area == TFireDockPanelArea::TopDockPanelArea || Area == TFireDockPanelArea::BottomDockPanelArea;
  switch (Area) {
    case TFireDockPanelArea::LeftDockPanelArea: FTabBar->SetTabPosition(TFireDockTabPosition::RightTabPosition); break;
    case TFireDockPanelArea::RightDockPanelArea: FTabBar->SetTabPosition(TFireDockTabPosition::LeftTabPosition); break;
    case TFireDockPanelArea::TopDockPanelArea: FTabBar->SetTabPosition(TFireDockTabPosition::BottomTabPosition); break;
    case TFireDockPanelArea::BottomDockPanelArea: FTabBar->SetTabPosition(TFireDockTabPosition::TopTabPosition); break;
    default: break;
  }
}

int TFireDockAutoHideWindow::GetTabBarSize() const {
  return FHorizontal ? FTabBar->sizeHint().height() : FTabBar->sizeHint().width();
}

qreal TFireDockAutoHideWindow::GetPanelDockSize(TFireDockPanelBase* Panel) const {
  if (!Panel) return 0;
  return FHorizontal ? Panel->DockSize().height() : Panel->DockSize().width();
}

// Takes a tab-bar thickness t off one edge of Rect for the strip and returns the rest; a hidden
// side returns Rect unchanged. For example, a left side with Rect from 0,0 to 800,600 and t 22
// gets a strip from x 0 to 22, and the result starts at x 22.
QRectF TFireDockAutoHideWindow::SetGeometryEx(const QRectF& Rect) {
  FBarRect = QRectF(0, 0, 0, 0);
  QRectF result = Rect;
  if (!FAutoHidePanel || FAutoHidePanel->IsEmpty())
    Hide();
  else
    Show();
  if (!IsVisible()) return result;
  const qreal t = GetTabBarSize();
  QRectF strip;
  switch (FDockArea) {
    case TFireDockPanelArea::LeftDockPanelArea:
      strip = QRectF(QPointF(result.left(), result.top()), QPointF(result.left() + t, result.bottom()));
      result.setLeft(result.left() + t);
      break;
    case TFireDockPanelArea::RightDockPanelArea:
      strip = QRectF(QPointF(result.right() - t, result.top()), QPointF(result.right(), result.bottom()));
      result.setRight(result.right() - t);
      break;
    case TFireDockPanelArea::TopDockPanelArea:
      strip = QRectF(QPointF(result.left(), result.top()), QPointF(result.right(), result.top() + t));
      result.setTop(result.top() + t);
      break;
    case TFireDockPanelArea::BottomDockPanelArea:
      strip = QRectF(QPointF(result.left(), result.bottom() - t), QPointF(result.right(), result.bottom()));
      result.setBottom(result.bottom() - t);
      break;
    default: break;
  }
  FBarRect = strip;
  FLayout->setGeometry(RectFToRect(strip));
  DoRaise();
  return result;
}

void TFireDockAutoHideWindow::UpdateGeometryEx() {
  if (!FLayout || !FAutoHidePanel) return;
  // The tab bar is placed in strip-local coordinates. On a left or right side it is shortened by t
  // at each end where the top or bottom side holds panels, so the strips do not overlap at the
  // corners, and the margin is added at its start.
  QRectF b(0, 0, FBarRect.width(), FBarRect.height());
  TFireDockLayoutEngine* engine = FManager ? FManager->LayoutEngine() : nullptr;
  auto busy = [&](TFireDockPanelArea Side) {
    TFireDockAutoHideWindow* window = engine ? engine->GetAutoHideWindow(Side) : nullptr;
    return window && window->GetAutoHidePanel() && !window->GetAutoHidePanel()->IsEmpty();
  };
  const qreal t = GetTabBarSize();
  const qreal margin = FManager ? FManager->GetMargin() : 0;
  const bool topBusy = !FHorizontal && busy(TFireDockPanelArea::TopDockPanelArea);
  const bool bottomBusy = !FHorizontal && busy(TFireDockPanelArea::BottomDockPanelArea);
  if (!FHorizontal) {
    if (topBusy) b.setTop(b.top() + t);
    if (bottomBusy) b.setBottom(b.bottom() - t);
    b.setTop(b.top() + margin);
  } else {
    b.setLeft(b.left() + margin);
  }
  FTabBar->setGeometry(RectFToRect(b));
  // The panel stays visible while it has an active panel or a running animation, and only while
  // the strip is visible.
  const bool panelVisible = FAutoHidePanel->ActivePanel() || FAutoHidePanel->HasAnimatoin();
  FAutoHidePanel->SetPanelVisible(panelVisible && IsVisible());
  TFireDockControlPanel* active = FAutoHidePanel->ActivePanel();
  if (!active) return;
  // The slide rectangle sits just outside the strip, its depth the active panel's dock size plus a
  // splitter: a left strip ending at x 22 with dock width 150 gives x 22 to 174.
  const qreal s = GetPanelDockSize(active) + SplitterSize;
  QRectF slide = FBarRect;
  switch (FDockArea) {
    case TFireDockPanelArea::LeftDockPanelArea:
      slide.setLeft(FBarRect.right());
      slide.setRight(FBarRect.right() + s);
      break;
    case TFireDockPanelArea::RightDockPanelArea:
      slide.setRight(FBarRect.left());
      slide.setLeft(FBarRect.left() - s);
      break;
    case TFireDockPanelArea::TopDockPanelArea:
      slide.setTop(FBarRect.bottom());
      slide.setBottom(FBarRect.bottom() + s);
      break;
    case TFireDockPanelArea::BottomDockPanelArea:
      slide.setBottom(FBarRect.top());
      slide.setTop(FBarRect.top() - s);
      break;
    default: break;
  }
  // Left and right slides are cut at their ends like the tab bar wherever a top or bottom strip is
  // present.
  if (!FHorizontal) {
    if (topBusy) slide.setTop(slide.top() + t);
    if (bottomBusy) slide.setBottom(slide.bottom() - t);
  }
  FAutoHidePanel->SetGeometryAnimated(slide);
}

void TFireDockAutoHideWindow::UpdateGeometry() {
  // The full rectangle lies against the main layout panel, its depth the dock size plus a
  // splitter, clamped to the panel's limits: 150+2=152 with limits 50 to 100 gives 100. The upper
  // bound is lifted to the lower one first, since std::clamp needs the low bound not above the
  // high one.
  if (!FAutoHidePanel || !FManager || !FManager->GetLayoutPanel()) return;
  const QRectF main = FManager->GetLayoutPanel()->GetGeometry();
  TFireDockMinMaxSize limits;
  FAutoHidePanel->CalcMinMaxInfo(limits, true);
  const qreal size = std::clamp(GetPanelDockSize(FAutoHidePanel->ActivePanel()) + SplitterSize,
                                limits.GetMinSize(!FHorizontal), std::max(limits.GetMinSize(!FHorizontal), limits.GetMaxSize(!FHorizontal)));
  QRectF r = main;
  switch (FDockArea) {
    case TFireDockPanelArea::LeftDockPanelArea: r.setRight(main.left() + size); break;
    case TFireDockPanelArea::RightDockPanelArea: r.setLeft(main.right() - size); break;
    case TFireDockPanelArea::TopDockPanelArea: r.setBottom(main.top() + size); break;
    case TFireDockPanelArea::BottomDockPanelArea: r.setTop(main.bottom() - size); break;
    default: break;
  }
  FWindowRect = r;
  // The qualified call runs the base SetGeometry, so any override in the auto-hide panel is
  // bypassed here.
  FAutoHidePanel->TFireDockPanelBase::SetGeometry(r);
}

void TFireDockAutoHideWindow::DoRebuildTabs() {
  // Tabs are rebuilt from each non-empty group's control panels in tree order; the previous index
  // is restored only if it still exists.
  FTabBar->ChangeBlocked = true;
  const int selected = FTabBar->GetCurrentIndex();
  FTabBar->ClearTabs();
  if (FRootPanel)
    for (TFireDockPanelBase* group : FRootPanel->Children()) {
      if (group->IsEmpty()) continue;
      if (auto* layout = dynamic_cast<TFireDockLayoutPanel*>(group))
        for (TFireDockPanelBase* child : layout->Children())
          if (auto* panel = dynamic_cast<TFireDockControlPanel*>(child)) FTabBar->AddPanel(panel);
    }
  if (selected >= 0 && selected < FTabBar->GetPanelCount()) FTabBar->SetCurrentIndex(selected);
  FTabBar->ChangeBlocked = false;
}

void TFireDockAutoHideWindow::TabChanged(int Index) {
  if (!FAutoHidePanel) return;
  TDockUpdate update(FManager);
  TFireDockControlPanel* wasActive = FAutoHidePanel->ActivePanel();
  // A click on the active panel's tab closes it and opens nothing, so that tab toggles; a click on
  // another tab closes the active one and opens the clicked panel.
  if (wasActive && FManager) FManager->CloseAutoHidePanels(false);
  TFireDockControlPanel* clicked = FTabBar->GetPanelByIndex(Index);
  if (clicked && clicked != wasActive) FAutoHidePanel->ShowActivePanel(clicked, true);
}

bool TFireDockAutoHideWindow::FindTabbedPanelToHide(TFireDockPanelBase* Panel) {
  if (!Panel || !FRootPanel) return false;
  const TFireDockPanelArray panels = Panel->FindPanels(DockClassName::ControlPanel);
  if (panels.empty()) return false;
  // The panels go to the group whose first control panel shares the docking owner of Panel's first
  // control panel, and only panels with DockPanelAutoHide move; false when no such group exists.
  TFireDockPanelBase* owner = static_cast<TFireDockControlPanel*>(panels.front())->GetInfo().DockingOwner;
  if (!owner) return false;
  for (TFireDockPanelBase* group : FRootPanel->Children()) {
    auto* layout = dynamic_cast<TFireDockLayoutPanel*>(group);
    if (!layout || layout->GetChildCount() == 0) continue;
    auto* first = dynamic_cast<TFireDockControlPanel*>(layout->Child(0));
    if (first && first->GetInfo().DockingOwner == owner) {
      AttachPanels(group, panels, TFireDockPanelFeature::DockPanelAutoHide);
      return true;
    }
  }
  return false;
}

bool TFireDockAutoHideWindow::Contains(const QWidget* Control) const {
  if (!Control) return false;
  const QWidget* strip = FLayout;
  const QWidget* root = FRootPanel;
  // Walks up from Control through its parents; true as soon as the strip or the root is reached.
  for (const QWidget* w = Control; w; w = w->parentWidget())
    if (w == strip || w == root) return true;
  return false;
}

void TFireDockAutoHideWindow::CloseActivePanel(bool Animated) {
  if (FAutoHidePanel) FAutoHidePanel->CloseActivePanel(Animated);
}

void TFireDockAutoHideWindow::AttachPanels(TFireDockPanelBase* Target, const TFireDockPanelArray& Panels,
                                           TFireDockPanelFeature Feature) {
  // Panels lacking Feature, or that are not control panels, stay where they are.
  for (TFireDockPanelBase* p : Panels) {
    auto* panel = dynamic_cast<TFireDockControlPanel*>(p);
    if (panel && panel->GetFeatures().Contains(Feature)) panel->SetParentPanel(Target);
  }
}

}  // namespace velvorin
