#pragma once
// A label that understands a few tags: <b>/<strong>, <i>/<em>, <font color="#RRGGBB">
// and <a href="...">. The tags are removed from the shown text, the marked runs are
// formatted, and clicks on links are reported. Other tags are removed but must still
// be closed; unbalanced tags are refused with std::logic_error.
#include <QTextLayout>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "ui/base/Styles.h"

namespace velvorin {

struct THtmlLink {
  int StartPos = 0;  // character positions StartPos <= p < EndPos of the shown text
  int EndPos = 0;
  QString HRef;
};

struct THtmlParseResult {
  QString Text;
  QList<QTextLayout::FormatRange> Formats;
  std::vector<THtmlLink> Links;
};

// Font style bits: bold 1, italic 2, underline 4, strike-out 8.
constexpr int FontStyleBold = 1, FontStyleItalic = 2, FontStyleUnderline = 4, FontStyleStrikeOut = 8;

// The shown text, its formatted runs and links; throws std::logic_error for unbalanced
// or mismatched tags.
THtmlParseResult ParseHtmlText(const QString& Text, const QFont& Font, QColor Color, QColor LinkColor,
                               int LinkStyle = FontStyleUnderline);
// The text with every "<...>" removed.
QString StripHtmlTags(const QString& Text);

class TQDLHtmlLabel : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLHtmlLabel(QWidget* Parent = nullptr);

  QString Text() const { return FText; }
  // Parses at once; on a markup error the label keeps what it showed and the error
  // reaches the caller.
  void SetText(const QString& Text);
  QString StrippedText() const { return StripHtmlTags(FText); }
  QString ShownText() const { return FParsed.Text; }
  const std::vector<THtmlLink>& Links() const { return FParsed.Links; }
  const QList<QTextLayout::FormatRange>& Formats() const { return FParsed.Formats; }

  int LinkStyle() const { return FLinkStyle; }
  void SetLinkStyle(int Value);
  TAlphaColor LinkColor() const { return FLinkColor; }
  void SetLinkColor(TAlphaColor Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

  // A handler turns hit-testing on; without one links are plain text to the mouse.
  void SetOnLinkClick(std::function<void(TQDLHtmlLabel*, const QString&)> Handler);
  // The link under a point; null when none (or no handler).
  const THtmlLink* LinkAt(const QPointF& Point) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Reparse();
  void BuildLayout(int Width) const;

  QString FText;
  THtmlParseResult FParsed;
  TAlphaColor FLinkColor = 0;
  int FLinkStyle = FontStyleUnderline;
  bool FWordWrap = true;
  bool FAutoSize = false;
  std::function<void(TQDLHtmlLabel*, const QString&)> FOnLinkClick;
  mutable QTextLayout FLayout;
  mutable int FLayoutWidth = -1;
};

// A framed, scrollable panel showing an HTML label whose content sizes itself to the text.
class TQDLHtmlPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLHtmlPanel(QWidget* Parent = nullptr);
  QString Text() const;
  void SetText(const QString& Text);
  TQDLHtmlLabel* Label() const { return FLabel; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TQDLHtmlLabel* FLabel;
  QWidget* FContent;
};

}  // namespace velvorin
