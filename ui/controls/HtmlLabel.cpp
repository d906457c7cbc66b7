/*
 * Parses a small HTML subset (b, strong, i, em, font color, a href) into plain text with format
 * ranges and link spans, and lays it out with QTextLayout. ParseHtmlText removes each tag as it
 * reads it, so every position refers to the text without tags. TQDLHtmlLabel keeps the source text
 * and the parse result; it rebuilds a cached layout only when the width key in FLayoutWidth
 * changes, and resets that key to -1 after any change to text, wrapping or size. TQDLHtmlPanel
 * puts an unwrapped label inside a transparent scroll area framed in the preview colours.
 */
#include "ui/controls/HtmlLabel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <stdexcept>

#include "platform/ui/AlignLayout.h"
#include "platform/ui/CursorTable.h"
#include "ui/base/Common.h"

namespace velvorin {

namespace {

enum class TTagKind { Unsupported, Bold, Italic, Font, Link };

// One open or close tag with its source position, and for start tags the format its span gets and
// the link it may carry.
struct TTag {
  bool IsStartTag = true;
  TTagKind Kind = TTagKind::Unsupported;
  int StartPos = 0;
  std::vector<std::pair<QString, QString>> Attributes;
  QTextCharFormat Format;
  THtmlLink Link;
  bool HasLink = false;
};

TTagKind KindOf(const QString& Name) {
  if (Name == QLatin1String("b") || Name == QLatin1String("strong")) return TTagKind::Bold;
  if (Name == QLatin1String("i") || Name == QLatin1String("em")) return TTagKind::Italic;
  if (Name == QLatin1String("font")) return TTagKind::Font;
  if (Name == QLatin1String("a")) return TTagKind::Link;
  return TTagKind::Unsupported;
}

// Returns the first attribute with that lowercase name, or null.
const QString* Attribute(const TTag& Tag, const char* Name) {
  for (const auto& [n, v] : Tag.Attributes)
    if (n == QLatin1String(Name)) return &v;
  return nullptr;
}

// Reads the next tag and removes it from text; false when no complete tag follows.
bool ReadTag(QString& Text, TTag& Tag) {
  // Any text before the first '<' is skipped.
  const int start = Text.indexOf(QLatin1Char('<'));
  if (start < 0) return false;
  int i = start + 1;
  const int n = int(Text.size());
  Tag = TTag();
  Tag.StartPos = start;
  if (i < n && Text[i] == QLatin1Char('/')) {
    Tag.IsStartTag = false;
    ++i;
  }
  const int nameStart = i;
  while (i < n && Text[i].isLetter()) ++i;
  const QString name = Text.mid(nameStart, i - nameStart).toLower();
  // A '<' not followed by a letter ends reading, so ParseHtmlText stops there.
  if (name.isEmpty()) return false;
  Tag.Kind = KindOf(name);
  if (Tag.IsStartTag) {
    // Reads name="value" pairs; the first token that doesn't fit this pattern stops the attribute
    // list, and the closing '>' must follow it.
    for (;;) {
      int j = i;
      while (j < n && Text[j].isSpace()) ++j;
      const int attrStart = j;
      while (j < n && Text[j].isLetter()) ++j;
      if (j == attrStart) break;
      const QString attrName = Text.mid(attrStart, j - attrStart).toLower();
      while (j < n && Text[j].isSpace()) ++j;
      if (j >= n || Text[j] != QLatin1Char('=')) break;
      ++j;
      while (j < n && Text[j].isSpace()) ++j;
      if (j >= n || Text[j] != QLatin1Char('"')) break;
      const int valueEnd = Text.indexOf(QLatin1Char('"'), j + 1);
      if (valueEnd < 0) break;
      Tag.Attributes.emplace_back(attrName, Text.mid(j + 1, valueEnd - j - 1));
      i = valueEnd + 1;
    }
    while (i < n && Text[i].isSpace()) ++i;
  }
  // Only a tag closed by '>' is removed; the length covers from '<' through '>'.
  if (i >= n || Text[i] != QLatin1Char('>')) return false;
  Text.remove(start, i - start + 1);
  return true;
}

}  // namespace

QString StripHtmlTags(const QString& Text) {
  // Removes everything from a '<' to the next '>', without checking tag names.
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  QString result = Text;
  result.remove(tags);
  return result;
}

THtmlParseResult ParseHtmlText(const QString& Input, const QFont& Font, QColor Color, QColor LinkColor,
                               int LinkStyle) {
  THtmlParseResult result;
  QString text = Input;
  std::vector<TTag> stack;
  QList<QTextLayout::FormatRange> closed;
  // Only bold, italic and the link style accumulate here; colour is not inherited by nested tags.
  int style = 0;  // the font style accumulated by the open tags
  TTag tag;
  while (ReadTag(text, tag)) {
    if (tag.IsStartTag) {
      if (tag.Kind == TTagKind::Bold) style |= FontStyleBold;
      if (tag.Kind == TTagKind::Italic) style |= FontStyleItalic;
      QFont f = Font;
      QColor c = Color;
      if (tag.Kind == TTagKind::Font) {
        if (const QString* value = Attribute(tag, "color")) {
          bool ok = false;
          // "#FF0000" is read as hex and plain digits as decimal; either way the value is cut to
          // 24 bits and made opaque.
          const uint rgb = value->startsWith(QLatin1Char('#')) ? value->mid(1).toUInt(&ok, 16) : value->toUInt(&ok, 10);
          if (ok) c = ToQColor(0xFF000000u | (rgb & 0xFFFFFF));
        }
      }
      if (tag.Kind == TTagKind::Link) {
        if (const QString* href = Attribute(tag, "href")) {
          // A link without href gets no link style, colour or span, yet it is still pushed and
          // must be closed.
          tag.HasLink = true;
          tag.Link.HRef = *href;
          tag.Link.StartPos = tag.StartPos;
          style |= LinkStyle;
          c = LinkColor;
        }
      }
      f.setBold(style & FontStyleBold);
      f.setItalic(style & FontStyleItalic);
      f.setUnderline(style & FontStyleUnderline);
      f.setStrikeOut(style & FontStyleStrikeOut);
      tag.Format.setFont(f);
      tag.Format.setForeground(c);
      stack.push_back(tag);
      continue;
    }
    // Tags must nest properly; any mismatch throws, and the label catches it in Reparse.
    if (stack.empty()) throw std::logic_error("HTML end tag without start tag");
    TTag open = stack.back();
    stack.pop_back();
    if (open.Kind != tag.Kind) throw std::logic_error("HTML end tag doesn't match start tag");
    // StartPos values are offsets into the stripped text: in "a<b>bc</b>", "<b>" sits at 1 and
    // "</b>" at 3 once "<b>" is gone, giving the range 1 to 3.
    closed.append({open.StartPos, tag.StartPos - open.StartPos, open.Format});
    if (open.Kind == TTagKind::Bold) style &= ~FontStyleBold;
    if (open.Kind == TTagKind::Italic) style &= ~FontStyleItalic;
    if (open.Kind == TTagKind::Link && open.HasLink) {
      style &= ~LinkStyle;
      // The link covers the half-open span from its start tag to its end tag.
      open.Link.EndPos = tag.StartPos;
      result.Links.push_back(open.Link);
    }
  }
  if (!stack.empty()) throw std::logic_error("HTML start tag without end tag");
  result.Text = text;
  // Inner tags close first, so reversing puts each enclosing range before the ranges nested in it.
  for (auto it = closed.rbegin(); it != closed.rend(); ++it) result.Formats.append(*it);
  return result;
}

TQDLHtmlLabel::TQDLHtmlLabel(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  setAttribute(Qt::WA_TranslucentBackground);
  FLinkColor = GetStyleColor(StyleColor::Foreground);
}

void TQDLHtmlLabel::SetText(const QString& Text) {
  // Parsing comes first, so if it throws, the stored text and result stay as they were.
  THtmlParseResult parsed =
      ParseHtmlText(Text, font(), palette().color(QPalette::WindowText), ToQColor(FLinkColor), FLinkStyle);
  FText = Text;
  FParsed = std::move(parsed);
  FLayoutWidth = -1;
  // With auto size the widget takes the size of the new text.
  if (FAutoSize) resize(sizeHint());
  updateGeometry();
  update();
}

void TQDLHtmlLabel::Reparse() {
  try {
    SetText(FText);
  } catch (const std::exception& e) {
    HandleFrameworkException("TQDLHtmlLabel", e);
  }
}

void TQDLHtmlLabel::SetLinkColor(TAlphaColor Value) {
  // Both the value 0xFF000000 and an unchanged value are ignored.
  if (Value == 0xFF000000 || Value == FLinkColor) return;
  FLinkColor = Value;
  // Colours are fixed into the format ranges at parse time, so a change needs a new parse.
  Reparse();
}

void TQDLHtmlLabel::SetLinkStyle(int Value) {
  if (Value == FLinkStyle) return;
  FLinkStyle = Value;
  Reparse();
}

void TQDLHtmlLabel::SetWordWrap(bool Value) {
  FWordWrap = Value;
  FLayoutWidth = -1;
  update();
}

void TQDLHtmlLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (Value) resize(sizeHint());
}

void TQDLHtmlLabel::SetOnLinkClick(std::function<void(TQDLHtmlLabel*, const QString&)> Handler) {
  FOnLinkClick = std::move(Handler);
  // With no handler, mouse events pass through to the widget below.
  setMouseTracking(bool(FOnLinkClick));
  setAttribute(Qt::WA_TransparentForMouseEvents, !FOnLinkClick);
}

void TQDLHtmlLabel::BuildLayout(int Width) const {
  // -1 means no valid layout, and -2 keys the unwrapped layout.
  if (FLayoutWidth == Width) return;
  FLayoutWidth = Width;
  FLayout.clearLayout();
  // Line breaks of the text start new lines (same length, so link positions hold).
  QString shown = FParsed.Text;
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  FLayout.setText(shown);
  FLayout.setFont(font());
  FLayout.setFormats(FParsed.Formats);
  QTextOption option;
  option.setWrapMode(FWordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
  FLayout.setTextOption(option);
  FLayout.beginLayout();
  double y = 0;
  for (QTextLine line = FLayout.createLine(); line.isValid(); line = FLayout.createLine()) {
    // Unwrapped lines get a very large width so they never break.
    line.setLineWidth(FWordWrap ? std::max(Width, 1) : 100000);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  FLayout.endLayout();
}

QSize TQDLHtmlLabel::sizeHint() const {
  // A wrapped label is measured at least 200 wide; the width comes from the longest line's natural
  // width, not the layout bounds.
  BuildLayout(FWordWrap ? std::max(width(), 200) : -2);
  const QRectF r = FLayout.boundingRect();
  double w = 0;
  for (int i = 0; i < FLayout.lineCount(); ++i) w = std::max(w, FLayout.lineAt(i).naturalTextWidth());
  return QSize(int(std::ceil(w)), int(std::ceil(r.height())));
}

void TQDLHtmlLabel::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLHtmlLabel", [this] {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Uses the same width keys as LinkAt, so a paint and a following hit test share one layout.
    BuildLayout(FWordWrap ? width() : -2);
    FLayout.draw(&painter, QPointF(0, 0));
  });
}

const THtmlLink* TQDLHtmlLabel::LinkAt(const QPointF& Point) const {
  if (FParsed.Links.empty() || !FOnLinkClick) return nullptr;
  BuildLayout(FWordWrap ? width() : -2);
  for (int i = 0; i < FLayout.lineCount(); ++i) {
    const QTextLine line = FLayout.lineAt(i);
    if (Point.y() < line.y() || Point.y() >= line.y() + line.height()) continue;
    // A point right of the line's text hits nothing, even on the last link character.
    if (Point.x() > line.naturalTextWidth()) return nullptr;
    const int position = line.xToCursor(Point.x(), QTextLine::CursorOnCharacter);
    for (const THtmlLink& link : FParsed.Links)
      if (link.StartPos <= position && position < link.EndPos) return &link;
    return nullptr;
  }
  return nullptr;
}

void TQDLHtmlLabel::mouseMoveEvent(QMouseEvent* Event) {
  SetWidgetCursor(this, LinkAt(Event->position()) ? crHandPoint : crDefault);
}

void TQDLHtmlLabel::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  if (const THtmlLink* link = LinkAt(Event->position())) FOnLinkClick(this, link->HRef);
}

void TQDLHtmlLabel::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if (Event->type() == QEvent::StyleChange || Event->type() == QEvent::PaletteChange ||
      Event->type() == QEvent::FontChange) {
    // A style, palette or font change resets the link colour to the style's foreground, replacing
    // any SetLinkColor value.
    FLinkColor = GetStyleColor(StyleColor::Foreground);
    Reparse();
  }
}

void TQDLHtmlLabel::resizeEvent(QResizeEvent*) { FLayoutWidth = -1; }

TQDLHtmlPanel::TQDLHtmlPanel(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setObjectName(QStringLiteral("content"));
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  (new TAlignLayout(this))->AddWidget(scroll, TAlign::Client, QMargins(1, 1, 1, 1));
  // The content widget has no parent here; setWidget hands it to the scroll area.
  FContent = new QWidget();
  FContent->setObjectName(QStringLiteral("layout"));
  FLabel = new TQDLHtmlLabel(FContent);
  FLabel->setObjectName(QStringLiteral("label"));
  // Unwrapped, so long lines scroll sideways instead of breaking.
  FLabel->SetWordWrap(false);
  FLabel->move(4, 4);
  scroll->setWidget(FContent);
}

QString TQDLHtmlPanel::Text() const { return FLabel->Text(); }

void TQDLHtmlPanel::SetText(const QString& Text) {
  if (Text == FLabel->Text()) return;
  FLabel->SetText(Text);
  FLabel->resize(FLabel->sizeHint());
  // The content leaves a 4 pixel margin on every side, matching the label's position at (4, 4).
  FContent->resize(FLabel->width() + 8, FLabel->height() + 8);
}

void TQDLHtmlPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), GetStyleQColor(StyleColor::PreviewBackground));
  painter.setPen(GetStyleQColor(StyleColor::PreviewBorder));
  // The half-pixel offset places the one-pixel border exactly on the widget's outer pixels.
  painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

}  // namespace velvorin
