/*
 * Implements a docking panel that shows one content widget under a title bar, with a menu of
 * actions that float, dock, auto-hide or hide it. A layout widget fills the panel and places the
 * title bar and content whenever it is resized or the features change. The actions only forward to
 * the panel manager, and UpdateActions refreshes which of them apply each time the parent layout
 * changes. Size limits come from the panel's own minimum and maximum plus the title bar's height.
 */
#include "ui/docking/ControlPanel.h"

#include <algorithm>

#include "ui/base/FireGraphics.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/TabbedLayoutPanel.h"
#include "ui/docking/TitleBar.h"

namespace velvorin {

// --- TFireDockControlPanelLayout ---

TFireDockControlPanelLayout::TFireDockControlPanelLayout(QWidget* Parent) : QWidget(Parent) {}

// Setting the bar it already has does nothing, which keeps the current bar from being deleted;
// otherwise the old bar is deleted and the new one is reparented to the layout and shown.
void TFireDockControlPanelLayout::SetTitleBar(TFireDockTitleBar* TitleBar) {
  if (TitleBar == FTitleBar) return;
  delete FTitleBar;
  FTitleBar = TitleBar;
  if (FTitleBar) {
    FTitleBar->setParent(this);
    FTitleBar->show();
  }
}

void TFireDockControlPanelLayout::SetContent(QWidget* Content) {
  if (Content == FContent) return;
  ReplaceContent(this, FContent, Content);
  UpdateLayout();
}

// Null when the layout's parent is not a control panel, and UpdateLayout then does nothing.
TFireDockControlPanel* TFireDockControlPanelLayout::GetPanel() const {
  return qobject_cast<TFireDockControlPanel*>(parentWidget());
}

void TFireDockControlPanelLayout::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  UpdateLayout();
}

void TFireDockControlPanelLayout::UpdateLayout() {
  TFireDockControlPanel* panel = GetPanel();
  if (!panel) return;
  const bool noCaption = panel->GetFeatures().Contains(TFireDockPanelFeature::DockPaneNoCaption);
  // The title strip is 0 thick when the features hide the caption or there is no bar. A vertical
  // bar runs down the left edge with the content to its right; otherwise the bar is on top.
  const int title = noCaption || !FTitleBar ? 0 : FTitleBar->DefaultHeight();
  const QRectF local(0, 0, width(), height());
  QRectF titleRect = FVerticalTitleBar ? QRectF(0, 0, title, local.height()) : QRectF(0, 0, local.width(), title);
  QRectF content = local;
  if (FVerticalTitleBar)
    content.setLeft(titleRect.right());
  else
    content.setTop(titleRect.bottom());
  TFireDockMinMaxSize limits;
  panel->GetMinMaxData(limits);
  // The content's size across the bar is clamped between the panel's limits from GetMinMaxData;
  // setWidth and setHeight keep the left and top edges, so any trimming falls on the right or
  // bottom.
  if (FVerticalTitleBar)
    content.setWidth(std::max(limits.MinSize.width(), std::min(content.width(), limits.MaxSize.width())));
  else
    content.setHeight(std::max(limits.MinSize.height(), std::min(content.height(), limits.MaxSize.height())));
  if (FTitleBar) {
    FTitleBar->setGeometry(RectFToRect(titleRect));
    FTitleBar->setVisible(title > 0);
  }
  if (FContent) FContent->setGeometry(RectFToRect(content));
  FContentRect = content;
}

void TFireDockControlPanelLayout::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.FillRect(rect(), GetStyleColor(StyleColor::WindowBackground));
}

// --- TFireDockControlPanel ---

TFireDockControlPanel::TFireDockControlPanel(TFireDockPanelManager* Manager, const QString& Title, const char* ClassName)
    : TFireDockPanelBase(Manager, ClassName) {
  // CreateLayout must come first: SetTitle writes the title into its bar, and UpdateActions sets
  // the state of the actions it builds.
  setFocusPolicy(Qt::ClickFocus);
  CreateLayout();
  SetTitle(Title);
  RegisterWithEngine();
  UpdateActions();
}

TFireDockControlPanel::~TFireDockControlPanel() {
  FInfo.Clear();
  // The group lets the panel go while it is still a control panel.
  if (FParentPanel) SetParentPanel(nullptr);
  FLayout->SetContent(nullptr);
}

void TFireDockControlPanel::CreateLayout() {
  FLayout = new TFireDockControlPanelLayout(this);
  FLayout->SetTitleBar(new TFireDockTitleBar(FManager, TFireDockTitleBar::Style::Docked, FLayout));
  auto makeAction = [this](const QString& Caption, auto Handler) {
    auto* action = new QAction(Caption, this);
    connect(action, &QAction::triggered, this, Handler);
    return action;
  };
  // Each action forwards to the manager only when there is one; Visible toggles between ShowPanel
  // and ClosePanel depending on IsClosed.
  FAutoHideAction = makeAction(QStringLiteral("Auto Hide"), [this] { if (FManager) FManager->SetDockPanelAutoHide(this, true); });
  FFloatAction = makeAction(QStringLiteral("Float"), [this] { if (FManager) FManager->SetDockPanelFloat(this, true); });
  FDockAction = makeAction(QStringLiteral("Dock"), [this] { if (FManager) FManager->SetDockPanelFloat(this, false); });
  FHideAction = makeAction(QStringLiteral("Hide"), [this] { ClosePanel(); });
  FVisibleAction = makeAction(QStringLiteral("Visible"), [this] {
    if (IsClosed())
      ShowPanel();
    else
      ClosePanel();
  });
  FVisibleAction->setCheckable(true);
  FMenuButton = new QMenu(this);
  FMenuButton->addAction(FFloatAction);
  FMenuButton->addAction(FDockAction);
  FMenuButton->addAction(FAutoHideAction);
  FMenuButton->addAction(FHideAction);
  GetTitleBar()->SetButtonMenu(FMenuButton);
  FFeatures = DefaultDockPanelFeatures;
  GetTitleBar()->SetDockFeatures(FFeatures);
}

QWidget* TFireDockControlPanel::GetContent() const { return FLayout ? FLayout->GetContent() : nullptr; }

void TFireDockControlPanel::SetContent(QWidget* Content) { FLayout->SetContent(Content); }

void TFireDockControlPanel::SetTitle(const QString& Title) {
  if (Title == FTitle) return;
  FTitle = Title;
  if (TFireDockTitleBar* bar = GetTitleBar()) bar->SetTitle(Title);
  // A tabbed group is asked to update its tabs after a title change.
  if (auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(FParentPanel)) group->UpdateTabs();
}

void TFireDockControlPanel::SetMenuButton(QMenu* Menu) {
  if (Menu == FMenuButton) return;
  FMenuButton = Menu;
  // The two-argument setParent keeps the menu's own window flags, which the one-argument form
  // would reset; a null menu just clears the bar's menu.
  if (FMenuButton) FMenuButton->setParent(this, FMenuButton->windowFlags());
  if (TFireDockTitleBar* bar = GetTitleBar()) bar->SetButtonMenu(Menu);
}

TFireDockPanelFeatures TFireDockControlPanel::GetFeatures() const {
  if (!FManager) return {};
  // The features in effect are the panel's own intersected with the manager's defaults; with no
  // manager the set is empty, so the caption is never hidden then.
  return FFeatures & FManager->GetDefaultFeatures();
}

void TFireDockControlPanel::SetFeatures(TFireDockPanelFeatures Features) {
  if (Features == FFeatures) return;
  FFeatures = Features;
  if (TFireDockTitleBar* bar = GetTitleBar()) bar->SetDockFeatures(Features);
  FLayout->UpdateLayout();
  update();
}

bool TFireDockControlPanel::IsAreaAllowed(TFireDockPanelArea Area) const {
  // Values above 7 are refused before the set is asked.
  if (uint8_t(Area) > 7) return false;
  return GetAllowedAreas().Contains(Area);
}

bool TFireDockControlPanel::IsInsideAreaAllowed(TFireDockInsideDockArea Area) const {
  if (uint8_t(Area) > 7) return false;
  return FAllowedInsideAreas.Contains(Area);
}

TFireDockTitleBar* TFireDockControlPanel::GetTitleBar() const { return FLayout ? FLayout->GetTitleBar() : nullptr; }

bool TFireDockControlPanel::IsActive() const {
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(FParentPanel);
  return group && group->ActivePanel() == this;
}

bool TFireDockControlPanel::IsAutoHide() { return FParentPanel && FParentPanel->IsAutoHide(); }

bool TFireDockControlPanel::IsFloat() const {
  return FParentPanel && !FParentPanel->IsAutoHide() && dynamic_cast<TFireDockWindow*>(TopDockWindow());
}

void TFireDockControlPanel::ShowPanel() {
  if (FManager) FManager->ShowDockPanel(this, true);
}

void TFireDockControlPanel::ClosePanel() {
  if (FManager) FManager->CloseDockPanel(this);
}

void TFireDockControlPanel::Deactivate() {
  if (FManager) FManager->SetPanelActive(this, false);
}

void TFireDockControlPanel::SetFloat(bool Float) {
  if (FManager) FManager->SetDockPanelFloat(this, Float);
}

void TFireDockControlPanel::SetAutoHide(bool AutoHide) {
  if (FManager) FManager->SetDockPanelAutoHide(this, AutoHide);
}

void TFireDockControlPanel::UpdateActions() {
  const bool floating = IsFloat(), autoHidden = IsAutoHide(), closed = IsClosed();
  // Float and Auto Hide are offered only to an open panel docked normally, Dock only to an open
  // panel that floats or is auto-hidden; Visible is always enabled and checked while the panel is
  // open.
  FFloatAction->setEnabled(!floating && !autoHidden && !closed);
  FDockAction->setEnabled((floating || autoHidden) && !closed);
  FAutoHideAction->setEnabled(!autoHidden && !floating && !closed);
  FHideAction->setEnabled(!closed);
  FVisibleAction->setEnabled(true);
  FVisibleAction->setChecked(!closed);
  if (TFireDockTitleBar* bar = GetTitleBar()) bar->SetAutoHideButtonState(autoHidden);
}

TFireDockPanelBase* TFireDockControlPanel::Clone(TFireDockPanelMap* PanelMap) {
  // A control panel is never copied: it stands for itself.
  if (PanelMap) (*PanelMap)[this] = this;
  // Returning null means a tree copy such as the auto-hide panel's Assign reparents nothing for
  // this panel, while the map still sends the panel to itself.
  return nullptr;
}

void TFireDockControlPanel::SetGeometry(const QRectF& Rect) {
  TFireDockPanelBase::SetGeometry(Rect);
  FLayout->setGeometry(0, 0, width(), height());
  // The layout is also laid out explicitly, because a setGeometry that leaves the size unchanged
  // sends Qt no resize event.
  FLayout->UpdateLayout();
}

void TFireDockControlPanel::resizeEvent(QResizeEvent* Event) {
  TFireDockPanelBase::resizeEvent(Event);
  // Resizing the layout is enough here, since its own resizeEvent lays it out again.
  FLayout->setGeometry(0, 0, width(), height());
}

void TFireDockControlPanel::ParentLayoutChanged() { UpdateActions(); }

void TFireDockControlPanel::GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) {
  const QSizeF minimum = FMinMaxSize.MinSize;
  const QSizeF maximum = FMinMaxSize.MaxSize;
  // A limit counts as unset only when both its sides are 0: an unset minimum becomes 0 x 0 and an
  // unset maximum 10000 x 10000, while a minimum of 0 x 50 is kept.
  MinMaxSize.MinSize = minimum.width() == 0 && minimum.height() == 0 ? QSizeF(0, 0) : minimum;
  MinMaxSize.MaxSize = maximum.width() == 0 && maximum.height() == 0 ? QSizeF(10000, 10000) : maximum;
  TFireDockTitleBar* bar = GetTitleBar();
  const bool noCaption = GetFeatures().Contains(TFireDockPanelFeature::DockPaneNoCaption);
  const int title = bar && !noCaption ? bar->DefaultHeight() : 0;
  // The title bar's height is added to both height limits, so with a 20-pixel bar an unset maximum
  // becomes 10000 x 10020.
  if (title > 0) {
    MinMaxSize.MinSize.setHeight(MinMaxSize.MinSize.height() + title);
    MinMaxSize.MaxSize.setHeight(MinMaxSize.MaxSize.height() + title);
  }
}

}  // namespace velvorin
