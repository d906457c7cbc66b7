#pragma once
// What every window and frame does when it is built: its text-field menus become
// translatable and each text, hint and caption in it is translated in the context of
// its object name. Plus the small shared operations: centring over the main window,
// translating in the own context, enabling popup-menu entries, lining up edits to the
// right of their labels.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace velvorin {

class ILocalization;

// The translation context of a form or frame: SuperFastHash of its name's UTF-16
// code units; 0 for an empty name.
uint32_t TranslationSourceOf(const QString& name);

// Runs the translation walk over object and its children, each text replaced by
// translate(text). Menu separators keep their text.
using TTranslateFunction = std::function<std::string(const std::string&)>;
void TranslateWidgetTree(QObject* object, const TTranslateFunction& translate);

class TFormHelper {
 public:
  // Translates every text of form in its own context and installs the text-field
  // menu hook (once for the process). localization may be null (texts stay).
  static void SetupForm(QWidget* form, std::shared_ptr<ILocalization> localization);
  static void SetupFrame(QWidget* frame, std::shared_ptr<ILocalization> localization);
  // Centres form over mainForm (integer halves, each edge set only when it differs).
  static void CenterForm(QWidget* form, const QWidget* mainForm);
  static std::string Translate(const QWidget* form, const std::string& text);
  static std::string TranslateSource(const std::string& text, uint32_t source);
  static std::string TranslatePreset(const std::string& text);
  // Enables or disables every entry but separators.
  static void UpdatePopupMenuEntries(QMenu* popupMenu, bool enabled);
};

// The hook that translates text-field context menus in the common context.
void OnCreatePopupMenu(QMenu* menu);

enum class TArrangeOption { NoMoveLeft = 1, KeepRightEdge = 2 };
using TArrangeOptions = int;

// Moves controls to 4 pixels right of the widest label text.
void ArrangeControlsEx(const std::vector<QWidget*>& labels, const std::vector<QWidget*>& controls,
                       TArrangeOptions options);
void ArrangeControls(const std::vector<QWidget*>& labels, const std::vector<QWidget*>& controls);
void PlaceRightOf(const QWidget* anchor, QWidget* control);

}  // namespace velvorin
