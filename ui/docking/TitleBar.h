#pragma once
// The bar above a docked panel or a floating window: close, pin and menu buttons at
// its right end, and the start of a drag (or, on a double click, floating and docking
// back) when the user presses on it. The bar does not draw the title text; floating
// windows show it in their tab strip.
#include <QAbstractButton>
#include <QMenu>
#include <QString>
#include <functional>

#include "ui/base/FireGraphics.h"
#include "ui/docking/DockTypes.h"

namespace velvorin {

class TFireDockTitleBar;

class TFireDockTitleBarButton : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Role : uint8_t { Content, CloseButton, MenuButton, FloatButton, AutohideButton, Text, Icon, EmptyPlace, RoleCount };

  TFireDockTitleBarButton(TFireDockTitleBar* Bar, Role ButtonRole);
  Role GetRole() const { return FRole; }
  bool IsChecked() const { return FChecked; }
  void SetChecked(bool Checked);
  // Opens on the left press at the button's bottom-left corner.
  void SetPopupMenu(QMenu* Menu) { FMenu = Menu; }
  QMenu* PopupMenu() const { return FMenu; }
  QSize sizeHint() const override { return QSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override {}

 private:
  Role FRole;
  bool FChecked = false;
  QMenu* FMenu = nullptr;
};

class TFireDockTitleBar : public TFireCustomStyledControl {
  Q_OBJECT
 public:
  enum class Style : uint8_t { Floating, Docked };
  using TNotifyEvent = std::function<void(QObject* Sender)>;

  TFireDockTitleBar(TFireDockPanelManager* Manager, Style BarStyle, QWidget* Owner);
  ~TFireDockTitleBar() override;

  const QString& GetTitle() const { return FTitle; }
  void SetTitle(const QString& Title) { FTitle = Title; }
  bool IsTitleActive() const { return FTitleActive; }
  void SetTitleActive(bool Active);
  Style GetStyle() const { return FStyle; }
  bool IsCloseButtonVisible() const;
  void SetCloseButtonVisible(bool Visible);
  bool IsAutoHideButtonVisible() const;
  void SetAutoHideButtonVisible(bool Visible);
  bool IsMenuButtonVisible() const;
  void SetMenuButtonVisible(bool Visible);
  void SetAutoHideButtonState(bool State);
  void SetButtonMenu(QMenu* Menu);
  // Close, pin and menu buttons shown as the features say.
  void SetDockFeatures(TFireDockPanelFeatures Features);
  // Buttons are 13 x 13 in a row from the right end, 2 apart, centred vertically.
  QRectF GetButtonRect(const QRectF& Rect, TFireDockTitleBarButton::Role Role) const;
  TFireDockTitleBarButton* CloseButton() const { return FCloseButton; }
  TFireDockTitleBarButton* AutoHideButton() const { return FAutoHideButton; }
  TFireDockTitleBarButton* MenuButton() const { return FMenuButton; }
  TFireDockPanelManager* DockManager() const { return FManager; }
  // Both kinds are 16 high, so the 13-unit buttons fit inside the bar.
  static constexpr int BarHeight = 16;
  int DefaultHeight() const { return BarHeight; }
  QSize sizeHint() const override { return QSize(100, DefaultHeight()); }
  void LayoutButtons();

  TNotifyEvent OnCloseClick, OnAutoHideClick, OnMenuClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;

 private:
  QWidget* OwnerControl() const;
  void PressBar(QMouseEvent* Event);
  void MoveBar(QMouseEvent* Event);

  TFireDockPanelManager* FManager;
  Style FStyle;
  TFireDockTitleBarButton* FCloseButton;
  TFireDockTitleBarButton* FAutoHideButton;
  TFireDockTitleBarButton* FMenuButton;
  QString FTitle;
  bool FTitleActive = false;
  bool FMovable = false;
  bool FFloatable = false;
  QPointF FPressedPos = QPointF(InvalidPressPos);
  QRectF FTitleAreaRect;
};

// A control panel whose features allow floating.
bool IsFloatablePanel(const QWidget* Panel);

}  // namespace velvorin
