#pragma once
// Binds a brush selector to the brush library: the categories and the chosen
// category's variants with their names and pictures, the recently used brushes, and
// the library's active category and variant both ways. Made as a child of its
// selector, so it lives exactly as long as the selector's callbacks can reach it.
#include <QObject>
#include <memory>

#include "platform/GUID.h"

namespace velvorin {

class IBrushHistory;
class IPresetManagerSelectorHelper;
class IBrushLibrary;
class IPresetPreview;
class TQDLBrushSelector;

class TBrushSelectorBinding : public QObject {
 public:
  // Library may be null (the selector then stays empty); Preview and History may be
  // null (no pictures, no recent brushes).
  TBrushSelectorBinding(TQDLBrushSelector* Selector, IBrushLibrary* Library, std::shared_ptr<IPresetPreview> Preview,
                        std::shared_ptr<IBrushHistory> History);

  // Shows the library's active category and variant; reaches nothing back.
  void UpdateSelector();
  // Shows the names again (a category or a variant was renamed).
  void UpdateText();
  // The drop-down opens with the sizes and styles every brush selector shares, the
  // variant list's menu button shows the brushes' menu, and a double-click on the
  // picture adds the brush to a custom palette.
  void UseSelectorHelper(std::shared_ptr<IPresetManagerSelectorHelper> Helper);

 private:
  void SelectorChanged();
  void Bind();

  TQDLBrushSelector* FSelector;
  IBrushLibrary* FLibrary;
  std::shared_ptr<IPresetPreview> FPreview;
  std::shared_ptr<IBrushHistory> FHistory;
  int FUpdateCount = 0;
};

}  // namespace velvorin
