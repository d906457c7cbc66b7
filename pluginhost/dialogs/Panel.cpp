/*
 * Draws the panel and bevel widgets by hand and forwards the plug-in panel calls to them. Each
 * setter stores the value in a public field of the frame widget and calls update(), so the next
 * paintEvent draws it. A colour of 0 means the style's window colour.
 */
#include "pluginhost/dialogs/Panel.h"

#include <QPainter>

#include "ui/base/Styles.h"

namespace velvorin {

namespace {

// The style colour of frames and separating lines.
constexpr int FrameStyleColor = 29;

}  // namespace

TPluginPanelFrame::TPluginPanelFrame() { resize(185, 41); }

void TPluginPanelFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Color != 0 ? ToQColor(Color) : palette().color(QPalette::Window));
  if (Border) {
    painter.setPen(GetStyleQColor(FrameStyleColor));
    // The rectangle is shrunk by one pixel so that the right and bottom edges of the pen stay
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (!Caption.isEmpty()) {
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, Caption);
  }
}

TPluginBevelFrame::TPluginBevelFrame() : Stroke(GetStyleColor(FrameStyleColor)) {
  resize(50, 50);
  // A bevel is only a drawn line, so mouse events pass through it to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPluginBevelFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(ToQColor(Stroke));
  const int right = width() - 1, bottom = height() - 1;
  if (Sides.Contains(TPluginSide::Top)) painter.drawLine(0, 0, right, 0);
  if (Sides.Contains(TPluginSide::Bottom)) painter.drawLine(0, bottom, right, bottom);
  if (Sides.Contains(TPluginSide::Left)) painter.drawLine(0, 0, 0, bottom);
  if (Sides.Contains(TPluginSide::Right)) painter.drawLine(right, 0, right, bottom);
}

TPluginPanel::TPluginPanel() : TPluginWidgetControl(new TPluginPanelFrame()) {}

void TPluginPanel::SetCaption(const std::string& Value) {
  W()->Caption = QString::fromStdString(Value);
  W()->update();
}

void TPluginPanel::SetBorder(bool Value) {
  W()->Border = Value;
  W()->update();
}

void TPluginPanel::SetColor(TAlphaColor Value) {
  // The alpha is forced to opaque, so 0x00336699 is stored as 0xFF336699 and black becomes
  // 0xFF000000. Once set, the colour is never 0 again, and the style colour is no longer used.
  W()->Color = Value | 0xFF000000u;
  W()->update();
}

TAlphaColor TPluginPanel::GetColor() {
  return W()->Color != 0 ? W()->Color : W()->palette().color(QPalette::Window).rgba();
}

void TPluginPanel::SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  FPopupMenu = PopupMenu;
  AttachPopupMenu(W(), PopupMenu);
}

void TPluginBevel::SetSides(TPluginSides Sides) {
  W()->Sides = Sides;
  W()->update();
}

}  // namespace velvorin
