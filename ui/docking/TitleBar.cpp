/*
 * Draws the docking title bar and its buttons, and turns presses on the bar into drags or float
 * toggles through the panel manager. Each button paints itself from its parent bar's style colours
 * and the manager's theme. The bar owns three buttons, created hidden, and lays them out from its
 * right end whenever a button's visibility or the bar's size changes. A press records its position
 * and starts the manager's drag object, a move past the drag distance runs the drag, and a release
 * stops it. A press on a window's own bar, or under a window whose bar is hidden, drags that
 * window's whole layout at once.
 */
#include "ui/docking/TitleBar.h"

#include <QMouseEvent>
#include <cmath>
#include <cstdlib>

#include "ui/base/Common.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/DragDrop.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/TabbedLayoutPanel.h"
#include "ui/docking/ThemeManager.h"

namespace velvorin {

// qobject_cast gives null for null or for any other widget, so both return false.
bool IsFloatablePanel(const QWidget* Panel) {
  auto* panel = qobject_cast<const TFireDockControlPanel*>(Panel);
  return panel && panel->GetFeatures().Contains(TFireDockPanelFeature::DockPanelFloatable);
}

// --- TFireDockTitleBarButton ---

TFireDockTitleBarButton::TFireDockTitleBarButton(TFireDockTitleBar* Bar, Role ButtonRole)
    : QAbstractButton(Bar), FRole(ButtonRole) {
  // With Qt::NoFocus a click on a button does not take the keyboard focus.
  setFocusPolicy(Qt::NoFocus);
  resize(sizeHint());
}

void TFireDockTitleBarButton::SetChecked(bool Checked) {
  if (Checked == FChecked) return;
  FChecked = Checked;
  update();
}

void TFireDockTitleBarButton::mousePressEvent(QMouseEvent* Event) {
  // With a menu, the left press only pops it up under the button and skips the base handling, so
  // the button never goes down.
  if (Event->button() == Qt::LeftButton && FMenu) {
    FMenu->popup(mapToGlobal(QPoint(0, height())));
    Event->accept();
    return;
  }
  QAbstractButton::mousePressEvent(Event);
}

// Repaint so the hover fill appears or goes; leaveEvent does the same to remove it.
void TFireDockTitleBarButton::enterEvent(QEnterEvent* Event) {
  if (isEnabled()) update();
  QAbstractButton::enterEvent(Event);
}

void TFireDockTitleBarButton::leaveEvent(QEvent* Event) {
  if (isEnabled()) update();
  QAbstractButton::leaveEvent(Event);
}

void TFireDockTitleBarButton::paintEvent(QPaintEvent*) {
  auto* bar = qobject_cast<TFireDockTitleBar*>(parentWidget());
  if (!bar) return;
  TFirePainter painter(this);
  // The mask keeps the low three bytes of the style colour and only the 0x40 bit of the top byte.
  if (underMouse() && isEnabled()) painter.FillRect(rect(), GetStyleColor(StyleColor::HandleFill) & 0x40FFFFFF);
  const int side = std::min(width(), height());
  // The glyph box is 70% of the shorter side, rounded: a 14 x 14 button gives 9.8, so 10.
  const int size = int(std::lround(side * 0.7));
  const QRect box = AlignSizeInRect(TFireTextAlign::Center, TFireTextAlign::Center, QSize(size, size), rect());
  const TAlphaColor glyph = GetStyleColor(StyleColor::Foreground);
  if (FRole == Role::CloseButton) {
    // The close glyph is a vector path from a static call, so it is drawn even when the bar has no
    // manager or theme.
    painter.FillPath(TFireThemeManager::CreatePath(TFireThemeManager::IconKind::TitleBarCloseIconPath), glyph, box);
    return;
  }
  // Every other glyph comes from the theme; without a manager only the hover fill is painted.
  TFireThemeManager* theme = bar->DockManager() ? bar->DockManager()->Theme() : nullptr;
  if (!theme) return;
  using Kind = TFireThemeManager::IconKind;
  Kind kind;
  // The float button and the remaining roles have no glyph.
  if (FRole == Role::AutohideButton)
    kind = FChecked ? Kind::TitleBarPinnedIcon : Kind::TitleBarPinIcon;
  else if (FRole == Role::MenuButton)
    kind = Kind::TitleBarMenuIcon;
  else
    return;
  // The glyphs are black on transparent; they take the glyph colour of the style, so
  // they stay visible on the dark style's bars as the close glyph does.
  QImage icon = theme->GetIcon(kind, QSize(size, size));
  ColorizeBitmap(icon, glyph, false);
  painter.DrawBitmap(box, icon);
}

// --- TFireDockTitleBar ---

TFireDockTitleBar::TFireDockTitleBar(TFireDockPanelManager* Manager, Style BarStyle, QWidget* Owner)
    : TFireCustomStyledControl(Owner), FManager(Manager), FStyle(BarStyle) {
  using R = TFireDockTitleBarButton::Role;
  // The lambda reads the handler member at click time, so a handler assigned after construction is
  // still called; an empty one is skipped.
  auto makeButton = [this](R ButtonRole, TNotifyEvent TFireDockTitleBar::*Event) {
    auto* button = new TFireDockTitleBarButton(this, ButtonRole);
    button->hide();
    connect(button, &QAbstractButton::clicked, this, [this, Event] {
      if (this->*Event) (this->*Event)(this);
    });
    return button;
  };
  FCloseButton = makeButton(R::CloseButton, &TFireDockTitleBar::OnCloseClick);
  FAutoHideButton = makeButton(R::AutohideButton, &TFireDockTitleBar::OnAutoHideClick);
  FMenuButton = makeButton(R::MenuButton, &TFireDockTitleBar::OnMenuClick);
  resize(sizeHint());
}

TFireDockTitleBar::~TFireDockTitleBar() = default;

void TFireDockTitleBar::SetTitleActive(bool Active) {
  if (Active == FTitleActive) return;
  FTitleActive = Active;
  update();
}

bool TFireDockTitleBar::IsCloseButtonVisible() const { return !FCloseButton->isHidden(); }
bool TFireDockTitleBar::IsAutoHideButtonVisible() const { return !FAutoHideButton->isHidden(); }
bool TFireDockTitleBar::IsMenuButtonVisible() const { return !FMenuButton->isHidden(); }

namespace {

void SetButtonVisible(TFireDockTitleBar* Bar, QWidget* Button, bool Visible) {
  // isHidden() differing from Visible means the button is already as asked, so no relayout or
  // repaint follows.
  if (Button->isHidden() != Visible) return;
  Button->setVisible(Visible);
  Bar->LayoutButtons();
  Bar->update();
}

}  // namespace

void TFireDockTitleBar::SetCloseButtonVisible(bool Visible) { SetButtonVisible(this, FCloseButton, Visible); }
void TFireDockTitleBar::SetAutoHideButtonVisible(bool Visible) { SetButtonVisible(this, FAutoHideButton, Visible); }
void TFireDockTitleBar::SetMenuButtonVisible(bool Visible) { SetButtonVisible(this, FMenuButton, Visible); }
void TFireDockTitleBar::SetAutoHideButtonState(bool State) { FAutoHideButton->SetChecked(State); }
void TFireDockTitleBar::SetButtonMenu(QMenu* Menu) { FMenuButton->SetPopupMenu(Menu); }

void TFireDockTitleBar::SetDockFeatures(TFireDockPanelFeatures Features) {
  SetCloseButtonVisible(Features.Contains(TFireDockPanelFeature::DockPanelClosable));
  SetAutoHideButtonVisible(Features.Contains(TFireDockPanelFeature::DockPanelAutoHide));
  SetMenuButtonVisible(Features.Contains(TFireDockPanelFeature::DockPanelMenuButton));
}

QRectF TFireDockTitleBar::GetButtonRect(const QRectF& Rect, TFireDockTitleBarButton::Role Role) const {
  using R = TFireDockTitleBarButton::Role;
  // Slots are taken from the right: with Rect's right edge at 100, the close button spans 85 to 98
  // and the next one 70 to 83. An absent button takes no slot, and a role without a slot gets an
  // empty QRectF.
  constexpr qreal ButtonSize = 13, Gap = 2;
  const qreal cy = Rect.center().y();
  qreal x = Rect.right() - Gap;
  QRectF result;
  auto slot = [&](R SlotRole, bool Present) {
    if (!Present) return;
    const QRectF r(QPointF(x - ButtonSize, cy - ButtonSize / 2), QPointF(x, cy + ButtonSize / 2));
    if (SlotRole == Role) result = r;
    x = r.left() - Gap;
  };
  slot(R::CloseButton, !FCloseButton->isHidden());
  slot(R::AutohideButton, !FAutoHideButton->isHidden());
  // The float slot follows FFloatable, not a button widget, so it moves the menu button left
  // without drawing anything.
  slot(R::FloatButton, FFloatable);
  slot(R::MenuButton, !FMenuButton->isHidden());
  return result;
}

void TFireDockTitleBar::LayoutButtons() {
  const qreal m = TabBarIndent;
  // The title area is inset by TabBarIndent on every side, and only visible buttons receive
  // geometry inside it.
  FTitleAreaRect = QRectF(m, m, width() - 2 * m, height() - 2 * m);
  for (TFireDockTitleBarButton* button : {FCloseButton, FAutoHideButton, FMenuButton})
    if (!button->isHidden()) button->setGeometry(RectFToRect(GetButtonRect(FTitleAreaRect, button->GetRole())));
}

void TFireDockTitleBar::resizeEvent(QResizeEvent* Event) {
  TFireCustomStyledControl::resizeEvent(Event);
  LayoutButtons();
}

void TFireDockTitleBar::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.SetPenThickness(1);
  const QRect r = rect();
  if (FStyle == Style::Floating) {
    painter.FillRect(r, GetStyleColor(StyleColor::TitleBarBackground));
    // Making the rectangle one pixel taller than the widget puts its bottom edge outside the bar.
    painter.DrawRect(QRect(r.left(), r.top(), r.width(), r.height() + 1), GetStyleColor(StyleColor::TitleBarBorder));
    return;
  }
  // With TabbedContentMargin above 1 the inset is negative: a margin of 3 widens the fill by 2
  // pixels beyond each side.
  const int inset = 1 - TabbedContentMargin;
  const QRect fill = r.adjusted(inset, 0, -inset, 0);
  painter.FillRect(fill, GetStyleColor(StyleColor::WindowBackground));
  painter.SetPenColor(GetStyleColor(StyleColor::TitleBarLine));
  // Vertical lines every 2 pixels, 4 pixels in from the ends, form the grip texture of docked
  // bars.
  for (int x = 4; x < fill.width() - 4; x += 2) painter.DrawLine(QPoint(x, 4), QPoint(x, fill.height() - 4));
  painter.SetPenColor(GetStyleColor(StyleColor::TitleBarBorder));
  painter.DrawLine(QPoint(fill.left(), fill.top()), QPoint(fill.left() + fill.width() - 1, fill.top()));
}

// The bar's owner is its parent's parent; it is either a control panel or a dock window form.
QWidget* TFireDockTitleBar::OwnerControl() const {
  return parentWidget() ? parentWidget()->parentWidget() : nullptr;
}

void TFireDockTitleBar::mousePressEvent(QMouseEvent* Event) {
  GuardFramework("TFireDockTitleBar", [&] { PressBar(Event); });
}

void TFireDockTitleBar::PressBar(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton || !FManager) return;
  QWidget* owner = OwnerControl();
  TFireDockWindow* window = nullptr;
  if (auto* panel = qobject_cast<TFireDockControlPanel*>(owner)) {
    // A panel bar starts nothing unless the panel can float and the layout is unlocked.
    if (!IsFloatablePanel(panel) || FManager->IsLayoutLocked()) return;
    if (auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(panel->GetParentPanel())) group->RestoreFocus();
    window = dynamic_cast<TFireDockWindow*>(panel->TopDockWindow());
  } else if (auto* form = qobject_cast<TFireDockWindowForm*>(owner)) {
    window = form->DockWindow();
    if (!window) return;
  } else {
    return;
  }
  // Cleared first, so a window drag leaves no pending press for MoveBar or mouseReleaseEvent.
  FPressedPos = QPointF(InvalidPressPos);
  TFireDockDragDropObject* drag = FManager->GetDragDropObject();
  const bool windowBarHidden = window && (!window->TitleBar() || window->TitleBar()->isHidden());
  // A window drag skips the threshold and runs ExecDrag right away.
  if (window && (windowBarHidden || window->TitleBar() == this)) {
    // The window's whole tree moves at once, without a threshold.
    drag->StartDrag();
    drag->ExecDrag(window->GetLayoutPanel(), Event->globalPosition().toPoint());
    return;
  }
  // Here only the press is recorded; MoveBar decides when the drag really runs.
  FPressedPos = Event->position();
  drag->StartDrag();
}

void TFireDockTitleBar::mouseMoveEvent(QMouseEvent* Event) {
  GuardFramework("TFireDockTitleBar", [&] { MoveBar(Event); });
}

void TFireDockTitleBar::MoveBar(QMouseEvent* Event) {
  auto* panel = qobject_cast<TFireDockControlPanel*>(OwnerControl());
  if (!IsFloatablePanel(panel) || !FManager) return;
  TFireDockPanelBase* dragged = panel;
  // The whole tab group is dragged only if every control panel in it can float; other kinds of
  // child do not count.
  if (auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(panel->GetParentPanel())) {
    bool allFloatable = true;
    for (TFireDockPanelBase* child : group->Children())
      if (dynamic_cast<TFireDockControlPanel*>(child) && !IsFloatablePanel(child)) allFloatable = false;
    if (allFloatable) dragged = group;
  }
  TFireDockDragDropObject* drag = FManager->GetDragDropObject();
  if (!drag || FPressedPos == QPointF(InvalidPressPos) || !drag->IsDragStart()) return;
  const QPoint d = PointFToPoint(FPressedPos - Event->position());
  // The distance is the sum of the absolute offsets: with a scaled threshold of 6, a move of (3,
  // 3) sums to 6 and still waits.
  if (std::abs(d.x()) + std::abs(d.y()) <= DragStartDistance * GetControlScale(this)) return;
  // Cleared before the drag runs, so later moves cannot start it again.
  FPressedPos = QPointF(InvalidPressPos);
  drag->ExecDrag(dragged, Event->globalPosition().toPoint());
}

void TFireDockTitleBar::mouseReleaseEvent(QMouseEvent*) {
  // Only a press still waiting for its threshold has a drag to stop.
  if (FPressedPos == QPointF(InvalidPressPos)) return;
  FPressedPos = QPointF(InvalidPressPos);
  TFireDockDragDropObject* drag = FManager ? FManager->GetDragDropObject() : nullptr;
  if (drag && drag->IsDragStart()) drag->StopDrag();
}

void TFireDockTitleBar::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  auto* panel = qobject_cast<TFireDockControlPanel*>(OwnerControl());
  if (!IsFloatablePanel(panel) || !FManager) return;
  // A double click toggles floating only for a panel inside a tabbed group whose features allow
  // it; an auto-hidden panel also needs the auto-hide feature.
  if (!dynamic_cast<TFireDockTabbedLayoutPanel*>(panel->GetParentPanel())) return;
  const TFireDockPanelFeatures features = panel->GetFeatures();
  if (!features.Contains(TFireDockPanelFeature::DockPanelFloatableByCaptionDoubleClick)) return;
  if (panel->IsAutoHide() && !features.Contains(TFireDockPanelFeature::DockPanelAutoHide)) return;
  FManager->ToggleDockPanelFloat(panel);
}

}  // namespace velvorin
