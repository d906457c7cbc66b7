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
uint32_t TranslationSourceOf(const QString& Name);

// Runs the translation walk over object and its children, each text replaced by
// translate(text). Menu separators keep their text.
using TTranslateFunction = std::function<std::string(const std::string&)>;
void TranslateWidgetTree(QObject* Object, const TTranslateFunction& Translate);

class TFormHelper {
 public:
  // Translates every text of form in its own context and installs the text-field
  // menu hook (once for the process). localization may be null (texts stay).
  static void SetupForm(QWidget* Form, std::shared_ptr<ILocalization> Localization);
  static void SetupFrame(QWidget* Frame, std::shared_ptr<ILocalization> Localization);
  // Centres form over mainForm (integer halves, each edge set only when it differs).
  static void CenterForm(QWidget* Form, const QWidget* MainForm);
  static std::string Translate(const QWidget* Form, const std::string& Text);
  static std::string TranslateSource(const std::string& Text, uint32_t Source);
  static std::string TranslatePreset(const std::string& Text);
  // Enables or disables every entry but separators.
  static void UpdatePopupMenuEntries(QMenu* PopupMenu, bool Enabled);
};

// The hook that translates text-field context menus in the common context.
void OnCreatePopupMenu(QMenu* Menu);

enum class TArrangeOption { NoMoveLeft = 1, KeepRightEdge = 2 };
using TArrangeOptions = int;

// Moves controls to 4 pixels right of the widest label text.
void ArrangeControlsEx(const std::vector<QWidget*>& Labels, const std::vector<QWidget*>& Controls,
                       TArrangeOptions Options);
void ArrangeControls(const std::vector<QWidget*>& Labels, const std::vector<QWidget*>& Controls);
void PlaceRightOf(const QWidget* Anchor, QWidget* Control);

}  // namespace velvorin
