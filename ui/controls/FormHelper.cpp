/*
 * Translation is a recursive walk: TranslateOne rewrites one object's texts according to its kind
 * and then its widget actions, and TranslateWidgetTree repeats that for every child. SetupForm
 * keeps the first localization service it receives for the whole process, installs
 * OnCreatePopupMenu as menu hook when none is set, and translates the form with its object name's
 * hash as context, while the menu hook uses context 0. Without a cached service every lookup
 * returns the text unchanged. ArrangeControlsEx lines controls up after the widest label text.
 */
#include "ui/controls/FormHelper.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <cmath>

#include "services/Hash.h"
#include "services/interfaces/Localization.h"
#include "ui/base/Common.h"

namespace velvorin {

namespace {
// One cache for the process: forms, frames and the menu hook share the service.
std::shared_ptr<ILocalization>& CachedLocalization() {
  static std::shared_ptr<ILocalization> localization;
  return localization;
}

QString Tr(const TTranslateFunction& Translate, const QString& Text) {
  // Empty texts stay empty without a lookup; others pass through std::string as UTF-8 and back.
  if (Text.isEmpty()) return Text;
  return QString::fromStdString(Translate(Text.toStdString()));
}

void TranslateAction(QAction* Action, const TTranslateFunction& Translate) {
  // Separators and actions whose text is "-" keep their text, so they are never sent for
  // translation.
  if (Action->isSeparator() || Action->text() == QLatin1String("-")) return;
  Action->setText(Tr(Translate, Action->text()));
  Action->setToolTip(Tr(Translate, Action->toolTip()));
}

void TranslateOne(QObject* Object, const TTranslateFunction& Translate) {
  auto* widget = qobject_cast<QWidget*>(Object);
  // The branches exclude each other: a window gets only its title translated, not its tooltip or,
  // for a window button, its text.
  if (widget && widget->isWindow()) {
    widget->setWindowTitle(Tr(Translate, widget->windowTitle()));
  } else if (auto* menu = qobject_cast<QMenu*>(Object)) {
    menu->setTitle(Tr(Translate, menu->title()));
  } else if (auto* button = qobject_cast<QAbstractButton*>(Object)) {
    button->setText(Tr(Translate, button->text()));
    button->setToolTip(Tr(Translate, button->toolTip()));
  } else if (auto* label = qobject_cast<QLabel*>(Object)) {
    label->setText(Tr(Translate, label->text()));
    label->setToolTip(Tr(Translate, label->toolTip()));
  } else if (auto* group = qobject_cast<QGroupBox*>(Object)) {
    group->setTitle(Tr(Translate, group->title()));
    group->setToolTip(Tr(Translate, group->toolTip()));
  } else if (auto* combo = qobject_cast<QComboBox*>(Object)) {
    combo->setToolTip(Tr(Translate, combo->toolTip()));
    // Signals are blocked so that replacing item texts does not reach the combo box's listeners as
    // a change.
    const QSignalBlocker block(combo);
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, Tr(Translate, combo->itemText(i)));
  } else if (auto* tabs = qobject_cast<QTabWidget*>(Object)) {
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, Tr(Translate, tabs->tabText(i)));
  } else if (widget) {
    widget->setToolTip(Tr(Translate, widget->toolTip()));
  }
  // Every widget's actions are translated after its own texts, windows included.
  if (widget)
    for (QAction* action : widget->actions()) TranslateAction(action, Translate);
}
}  // namespace

uint32_t TranslationSourceOf(const QString& Name) {
  if (Name.isEmpty()) return 0;
  // The hash runs over the name's UTF-16 code units, read in place as char16_t.
  return SuperFastHash(std::u16string_view(reinterpret_cast<const char16_t*>(Name.utf16()), size_t(Name.size())));
}

void TranslateWidgetTree(QObject* Object, const TTranslateFunction& Translate) {
  TranslateOne(Object, Translate);
  // Depth first: the object itself, then each child's whole subtree in child order.
  for (QObject* child : Object->children()) TranslateWidgetTree(child, Translate);
}

void TFormHelper::SetupForm(QWidget* Form, std::shared_ptr<ILocalization> Localization) {
  InitializeFramework();
  // Only the first non-null service is kept; services passed in later calls are ignored.
  if (!CachedLocalization()) CachedLocalization() = std::move(Localization);
  // The hook is set only when none is installed, so an existing hook is never replaced.
  if (!FrameworkPopupMenuHook()) FrameworkPopupMenuHook() = OnCreatePopupMenu;
  const uint32_t source = TranslationSourceOf(Form->objectName());
  TranslateWidgetTree(Form, [source](const std::string& Text) { return TranslateSource(Text, source); });
}

void TFormHelper::SetupFrame(QWidget* Frame, std::shared_ptr<ILocalization> Localization) {
  SetupForm(Frame, std::move(Localization));
}

void TFormHelper::CenterForm(QWidget* Form, const QWidget* MainForm) {
  if (!MainForm) return;
  const QRect main = MainForm->frameGeometry();
  const int left = main.left() + main.width() / 2 - Form->width() / 2;
  const int top = main.top() + main.height() / 2 - Form->height() / 2;
  // For example a main window at left 100 and 800 wide with a 300-pixel form gives left 100 + 400
  // - 150 = 350; the form moves only when the position differs.
  if (left != Form->x() || top != Form->y()) Form->move(left, top);
}

std::string TFormHelper::Translate(const QWidget* Form, const std::string& Text) {
  return TranslateSource(Text, TranslationSourceOf(Form->objectName()));
}

std::string TFormHelper::TranslateSource(const std::string& Text, uint32_t Source) {
  return CachedLocalization() ? CachedLocalization()->Translate(Text, Source) : Text;
}

std::string TFormHelper::TranslatePreset(const std::string& Text) {
  return CachedLocalization() ? CachedLocalization()->TranslatePreset(Text) : Text;
}

void TFormHelper::UpdatePopupMenuEntries(QMenu* PopupMenu, bool Enabled) {
  if (!PopupMenu) return;
  for (QAction* action : PopupMenu->actions())
    if (!action->isSeparator() && action->text() != QLatin1String("-")) action->setEnabled(Enabled);
}

void OnCreatePopupMenu(QMenu* Menu) {
  // Nothing is translated before a service is cached or for a null menu.
  if (!CachedLocalization() || !Menu) return;
  TranslateWidgetTree(Menu, [](const std::string& Text) { return TFormHelper::TranslateSource(Text, 0); });
}

void ArrangeControlsEx(const std::vector<QWidget*>& Labels, const std::vector<QWidget*>& Controls,
                       TArrangeOptions Options) {
  int left = 0;
  bool first = true;
  for (const QWidget* label : Labels) {
    // The leftmost label's x; with no labels it stays 0.
    left = first ? label->x() : std::min(left, label->x());
    first = false;
  }
  int width = 0;
  for (const QWidget* label : Labels) {
    if (auto* check = qobject_cast<const QCheckBox*>(label))
      width = std::max(width, int(std::ceil(check->fontMetrics().horizontalAdvance(check->text()) + 22)));
    else if (auto* text = qobject_cast<const QLabel*>(label))
      width = std::max(width, int(std::ceil(text->fontMetrics().horizontalAdvance(text->text()))));
  }
  // For example labels at x 8 with the widest text 60 pixels put the controls at 72.
  const int x = left + width + 4;
  for (QWidget* control : Controls) {
    // NoMoveLeft leaves controls that already start right of that column in place.
    if ((Options & int(TArrangeOption::NoMoveLeft)) && control->x() > x) continue;
    if ((Options & int(TArrangeOption::KeepRightEdge)) && control->x() < x)
      control->resize(control->width() - (x - control->x()), control->height());
    control->move(x, control->y());
  }
}

void ArrangeControls(const std::vector<QWidget*>& Labels, const std::vector<QWidget*>& Controls) {
  ArrangeControlsEx(Labels, Controls, 0);
}

void PlaceRightOf(const QWidget* Anchor, QWidget* Control) {
  // The same 4-pixel gap that ArrangeControlsEx leaves after the labels.
  Control->move(Anchor->x() + Anchor->width() + 4, Control->y());
}

}  // namespace velvorin
