/*
 * Implements the plug-in label on a TQDLLabel. Caption, font-style and font-size changes end in
 * Fit, which sets the width from the measured caption and, with auto size on, the height as well.
 * Text colour and pixel size are written into the label's own style sheet, rebuilt from FFontColor
 * and FFontSize on each change. Alignment, word wrap and transparency are passed straight to the
 * widget.
 */
#include "pluginhost/dialogs/Labl.h"

#include <QFontMetrics>

#include "ui/base/Styles.h"

namespace velvorin {

// Starts at 65 by 17, see-through, aligned to the top left.
TPluginLabel::TPluginLabel() : TPluginWidgetControl(new TQDLLabel()) {
  Widget()->resize(65, 17);
  Widget()->SetTransparent(true);
  Widget()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Fit follows, so the width tracks the new caption.
void TPluginLabel::SetCaption(const std::string& Value) {
  W()->setText(QString::fromStdString(Value));
  Fit();
}

std::string TPluginLabel::GetCaption() { return W()->text().toStdString(); }

// The program's style sheet sets every widget's text colour and size, so the
// label's own choices go into a style sheet of its own.
void TPluginLabel::ApplyStyleSheet() {
  QString sheet;
  // A colour rule is written only when a colour has been set.
  if (FFontColor != 0) {
    const QColor c = ToQColor(FFontColor);
    sheet += QStringLiteral("color: rgba(%1, %2, %3, %4);").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
  }
  // A size rule is written only for a positive size.
  if (FFontSize > 0) sheet += QStringLiteral("font-size: %1px;").arg(FFontSize);
  // When neither value is set the sheet is empty, which clears the label's own style sheet.
  W()->setStyleSheet(sheet);
}

void TPluginLabel::SetFontColor(TAlphaColor Value) {
  W();
  // A colour of 0 would mean "the style's": keep it fully transparent as asked.
  FFontColor = Value == 0 ? 0x00000001u : Value;
  ApplyStyleSheet();
}

void TPluginLabel::SetFontSize(int32_t Value) {
  // Sizes from 1 to 1000 are accepted; anything else throws before any state changes.
  if (Value <= 0 || Value > 1000) throw EDlgMgrError("Font size " + std::to_string(Value) + " is out of range");
  W();
  FFontSize = Value;
  ApplyStyleSheet();
  // Polishing applies the new style sheet before Fit measures the caption.
  W()->ensurePolished();
  Fit();
}

void TPluginLabel::SetFontStyles(TPluginFontStyles Value) {
  QFont font = W()->font();
  // All four flags are set from Value, so any style not in Value is cleared.
  font.setBold(Value.Contains(TPluginFontStyle::Bold));
  font.setItalic(Value.Contains(TPluginFontStyle::Italic));
  font.setUnderline(Value.Contains(TPluginFontStyle::Underline));
  font.setStrikeOut(Value.Contains(TPluginFontStyle::StrikeOut));
  W()->setFont(font);
  Fit();
}

TPluginFontStyles TPluginLabel::GetFontStyles() {
  const QFont font = W()->font();
  TPluginFontStyles styles;
  if (font.bold()) styles.Include(TPluginFontStyle::Bold);
  if (font.italic()) styles.Include(TPluginFontStyle::Italic);
  if (font.underline()) styles.Include(TPluginFontStyle::Underline);
  if (font.strikeOut()) styles.Include(TPluginFontStyle::StrikeOut);
  return styles;
}

void TPluginLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  Fit();
}

// Does not call Fit, so the size is left as it is.
void TPluginLabel::SetWordWrap(bool Value) { W()->setWordWrap(Value); }

void TPluginLabel::SetAlignment(TPluginTextAlign Value) {
  // Leading, and any value other than Trailing or Center, maps to left; the vertical alignment is
  // always top.
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (Value == TPluginTextAlign::Trailing) horizontal = Qt::AlignRight;
  if (Value == TPluginTextAlign::Center) horizontal = Qt::AlignHCenter;
  W()->setAlignment(horizontal | Qt::AlignTop);
}

void TPluginLabel::SetTransparent(bool Value) { W()->SetTransparent(Value); }

TSize TPluginLabel::GetCaptionSize() {
  const QFontMetrics metrics(W()->font());
  // The 100000 by 100000 box keeps the measurement from being limited by the widget's size; line
  // breaks in the text still start new lines.
  const QRect bounds = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, W()->text());
  return {bounds.width(), bounds.height()};
}

void TPluginLabel::Fit() {
  // The width follows the caption; with auto size the height too.
  const TSize caption = GetCaptionSize();
  const QMargins margins = W()->contentsMargins();
  // Width is the caption width plus the left and right margins plus 1. For example, a 40-pixel
  // caption with 2-pixel margins gives 45.
  const int width = caption.Width + margins.left() + margins.right() + 1;
  // With auto size, the height is the caption's height but never less than one line, so an empty
  // caption still gets one line. Without auto size, the current height is kept.
  const int height = FAutoSize ? std::max(caption.Height, W()->fontMetrics().height()) : W()->height();
  W()->resize(width, height);
}

}  // namespace velvorin
