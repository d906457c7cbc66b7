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

QString Tr(const TTranslateFunction& translate, const QString& text) {
  if (text.isEmpty()) return text;
  return QString::fromStdString(translate(text.toStdString()));
}

void TranslateAction(QAction* action, const TTranslateFunction& translate) {
  if (action->isSeparator() || action->text() == QLatin1String("-")) return;
  action->setText(Tr(translate, action->text()));
  action->setToolTip(Tr(translate, action->toolTip()));
}

void TranslateOne(QObject* object, const TTranslateFunction& translate) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget && widget->isWindow()) {
    widget->setWindowTitle(Tr(translate, widget->windowTitle()));
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(Tr(translate, menu->title()));
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(Tr(translate, button->text()));
    button->setToolTip(Tr(translate, button->toolTip()));
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(Tr(translate, label->text()));
    label->setToolTip(Tr(translate, label->toolTip()));
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(Tr(translate, group->title()));
    group->setToolTip(Tr(translate, group->toolTip()));
  } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
    combo->setToolTip(Tr(translate, combo->toolTip()));
    const QSignalBlocker block(combo);
    for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, Tr(translate, combo->itemText(i)));
  } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, Tr(translate, tabs->tabText(i)));
  } else if (widget) {
    widget->setToolTip(Tr(translate, widget->toolTip()));
  }
  if (widget)
    for (QAction* action : widget->actions()) TranslateAction(action, translate);
}
}  // namespace

uint32_t TranslationSourceOf(const QString& name) {
  if (name.isEmpty()) return 0;
  return SuperFastHash(std::u16string_view(reinterpret_cast<const char16_t*>(name.utf16()), size_t(name.size())));
}

void TranslateWidgetTree(QObject* object, const TTranslateFunction& translate) {
  TranslateOne(object, translate);
  for (QObject* child : object->children()) TranslateWidgetTree(child, translate);
}

void TFormHelper::SetupForm(QWidget* form, std::shared_ptr<ILocalization> localization) {
  InitializeFramework();
  if (!CachedLocalization()) CachedLocalization() = std::move(localization);
  if (!FrameworkPopupMenuHook()) FrameworkPopupMenuHook() = OnCreatePopupMenu;
  const uint32_t source = TranslationSourceOf(form->objectName());
  TranslateWidgetTree(form, [source](const std::string& text) { return TranslateSource(text, source); });
}

void TFormHelper::SetupFrame(QWidget* frame, std::shared_ptr<ILocalization> localization) {
  SetupForm(frame, std::move(localization));
}

void TFormHelper::CenterForm(QWidget* form, const QWidget* mainForm) {
  if (!mainForm) return;
  const QRect main = mainForm->frameGeometry();
  const int left = main.left() + main.width() / 2 - form->width() / 2;
  const int top = main.top() + main.height() / 2 - form->height() / 2;
  if (left != form->x() || top != form->y()) form->move(left, top);
}

std::string TFormHelper::Translate(const QWidget* form, const std::string& text) {
  return TranslateSource(text, TranslationSourceOf(form->objectName()));
}

std::string TFormHelper::TranslateSource(const std::string& text, uint32_t source) {
  return CachedLocalization() ? CachedLocalization()->Translate(text, source) : text;
}

std::string TFormHelper::TranslatePreset(const std::string& text) {
  return CachedLocalization() ? CachedLocalization()->TranslatePreset(text) : text;
}

void TFormHelper::UpdatePopupMenuEntries(QMenu* popupMenu, bool enabled) {
  if (!popupMenu) return;
  for (QAction* action : popupMenu->actions())
    if (!action->isSeparator() && action->text() != QLatin1String("-")) action->setEnabled(enabled);
}

void OnCreatePopupMenu(QMenu* menu) {
  if (!CachedLocalization() || !menu) return;
  TranslateWidgetTree(menu, [](const std::string& text) { return TFormHelper::TranslateSource(text, 0); });
}

void ArrangeControlsEx(const std::vector<QWidget*>& labels, const std::vector<QWidget*>& controls,
                       TArrangeOptions options) {
  int left = 0;
  bool first = true;
  for (const QWidget* label : labels) {
    left = first ? label->x() : std::min(left, label->x());
    first = false;
  }
  int width = 0;
  for (const QWidget* label : labels) {
    if (auto* check = qobject_cast<const QCheckBox*>(label))
      width = std::max(width, int(std::ceil(check->fontMetrics().horizontalAdvance(check->text()) + 22)));
    else if (auto* text = qobject_cast<const QLabel*>(label))
      width = std::max(width, int(std::ceil(text->fontMetrics().horizontalAdvance(text->text()))));
  }
  const int x = left + width + 4;
  for (QWidget* control : controls) {
    if ((options & int(TArrangeOption::NoMoveLeft)) && control->x() > x) continue;
    if ((options & int(TArrangeOption::KeepRightEdge)) && control->x() < x)
      control->resize(control->width() - (x - control->x()), control->height());
    control->move(x, control->y());
  }
}

void ArrangeControls(const std::vector<QWidget*>& labels, const std::vector<QWidget*>& controls) {
  ArrangeControlsEx(labels, controls, 0);
}

void PlaceRightOf(const QWidget* anchor, QWidget* control) {
  control->move(anchor->x() + anchor->width() + 4, control->y());
}

}  // namespace velvorin
