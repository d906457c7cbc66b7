#pragma once
// The confirmation questions of the Layers and Selections palettes, which the Layer
// menu asks too: one wording and one reading of the answers wherever they are asked.
// Both are container singletons; the palettes and the menu commands are given them.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

class TLayersDialogHelper {
 public:
  using TInject = velvorin::TInject<IDialogs, ILocalization>;
  TLayersDialogHelper(std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization);
  // True when the layer shall go. For a group Yes takes its members along
  // (DeleteGrouped), No leaves them where the group was, Cancel keeps all; any other
  // layer goes only on Yes.
  bool DeleteLayer(const std::string& Name, bool IsGroup, bool& DeleteGrouped) const;
  // True only for Yes: the relief is applied before it is removed.
  bool ApplyImpasto() const;

 private:
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ILocalization> FLocalization;
};

class TSelectionsDialogHelper {
 public:
  using TInject = velvorin::TInject<IDialogs, ILocalization>;
  TSelectionsDialogHelper(std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization);
  // True only for Yes.
  bool DeleteSelection(const std::string& Name) const;

 private:
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
