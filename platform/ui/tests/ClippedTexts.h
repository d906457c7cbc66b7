#pragma once
// A check shared by the windows' gallery tests: which texts a window shows cut off.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTextDocument>
#include <QWidget>
#include <string>
#include <vector>

namespace velvorin::testing {

// The texts a window shows cut off: a label, check box, radio button, group box title
// or button narrower than its one-line text. Word-wrapped and rich-text labels, hidden
// controls and those inside scroll areas (which scroll) are left out. Each entry names
// the control and its text.
inline std::vector<std::string> ClippedTexts(QWidget& Window) {
  std::vector<std::string> clipped;
  const auto report = [&](const QWidget* Control, const QString& Text, int Needed) {
    if (Control->width() < Needed)
      clipped.push_back(Control->objectName().toStdString() + " \"" + Text.toStdString() + "\" needs " +
                        std::to_string(Needed) + ", has " + std::to_string(Control->width()));
  };
  for (QWidget* control : Window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&Window)) continue;
    bool scrolled = false;
    for (QWidget* up = control->parentWidget(); up && up != &Window; up = up->parentWidget())
      scrolled = scrolled || qobject_cast<QAbstractScrollArea*>(up) != nullptr;
    if (scrolled) continue;
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(control)) {
      const QString text = label->text();
      if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || label->textFormat() == Qt::RichText)
        continue;
      const QMargins margins = label->contentsMargins();
      report(label, text, metrics.horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + margins.left() +
                              margins.right() + 2 * label->margin());
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      if (button->text().isEmpty()) continue;
      if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        report(button, button->text(), button->sizeHint().width());
      else
        report(button, button->text(), metrics.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&'))) + 4);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
      if (!group->title().isEmpty()) report(group, group->title(), metrics.horizontalAdvance(group->title()) + 8);
    }
  }
  return clipped;
}

}  // namespace velvorin::testing
