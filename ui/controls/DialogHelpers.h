#pragma once
// The confirmation questions of the Layers and Selections palettes, which the Layer
// menu asks too: one wording and one reading of the answers wherever they are asked.
#include <functional>
#include <memory>
#include <string>

namespace velvorin {

class IDialogs;

// Translates a question's source text (the caller's translation source).
using TQuestionTranslator = std::function<std::string(const std::string&)>;

class TLayersDialogHelper {
 public:
  TLayersDialogHelper(std::shared_ptr<IDialogs> Dialogs, TQuestionTranslator Translate);
  // True when the layer shall go. For a group Yes takes its members along
  // (DeleteGrouped), No leaves them where the group was, Cancel keeps all; any other
  // layer goes only on Yes.
  bool DeleteLayer(const std::string& Name, bool IsGroup, bool& DeleteGrouped) const;
  // True only for Yes: the relief is applied before it is removed.
  bool ApplyImpasto() const;

 private:
  std::shared_ptr<IDialogs> FDialogs;
  TQuestionTranslator FTranslate;
};

class TSelectionsDialogHelper {
 public:
  TSelectionsDialogHelper(std::shared_ptr<IDialogs> Dialogs, TQuestionTranslator Translate);
  // True only for Yes.
  bool DeleteSelection(const std::string& Name) const;

 private:
  std::shared_ptr<IDialogs> FDialogs;
  TQuestionTranslator FTranslate;
};

}  // namespace velvorin
