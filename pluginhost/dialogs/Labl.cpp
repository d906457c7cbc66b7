#include "pluginhost/dialogs/Labl.h"

#include <QFontMetrics>

#include "ui/base/Styles.h"

namespace velvorin {

TPluginLabel::TPluginLabel() : TPluginWidgetControl(new TQDLLabel()) {
  Widget()->resize(120, 17);
  Widget()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TPluginLabel::SetCaption(const std::string& Value) {
  W()->setText(QString::fromStdString(Value));
  Fit();
}

std::string TPluginLabel::GetCaption() { return W()->text().toStdString(); }

void TPluginLabel::SetFontColor(TAlphaColor Value) {
  QPalette palette = W()->palette();
  palette.setColor(QPalette::WindowText, ToQColor(Value));
  W()->setPalette(palette);
}

void TPluginLabel::SetFontSize(int32_t Value) {
  if (Value <= 0) throw EDlgMgrError("Font size " + std::to_string(Value) + " is out of range");
  QFont font = W()->font();
  font.setPixelSize(Value);
  W()->setFont(font);
  Fit();
}

void TPluginLabel::SetFontStyles(TPluginFontStyles Value) {
  QFont font = W()->font();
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

void TPluginLabel::SetWordWrap(bool Value) { W()->setWordWrap(Value); }

void TPluginLabel::SetAlignment(TPluginTextAlign Value) {
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (Value == TPluginTextAlign::Trailing) horizontal = Qt::AlignRight;
  if (Value == TPluginTextAlign::Center) horizontal = Qt::AlignHCenter;
  W()->setAlignment(horizontal | Qt::AlignVCenter);
}

void TPluginLabel::SetTransparent(bool Value) { W()->SetTransparent(Value); }

TSize TPluginLabel::GetCaptionSize() {
  const QFontMetrics metrics(W()->font());
  const QRect bounds = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, W()->text());
  return {bounds.width(), bounds.height()};
}

void TPluginLabel::Fit() {
  if (!FAutoSize) return;
  const TSize caption = GetCaptionSize();
  W()->resize(caption.Width + 2, std::max(caption.Height, W()->fontMetrics().height()));
}

}  // namespace velvorin
