/*
 * Supplies the custom-shape library's user file path, its record clearing and its item data. It
 * keeps an empty figure group as the active data, so GetActiveItemData returns an empty group
 * rather than null once the library is made or cleared.
 */
#include "presets/libraries/CustomShapeLibrary.h"

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

// Never written (shapes are not added one by one); named for completeness.
std::string TCustomShapeLibraryKind::UserFileName() { return PathCombine(GetUserCustomShapesFolder(), "Custom Shapes.vsh"); }

void TCustomShapeLibraryKind::ClearRecord(TCustomShapeVSHItem& Record) {
  Record.FilePos = 0;
  // A cleared record keeps no figures, so a removed item then yields an empty group.
  Record.Data.Clear();
}

TCustomShapeLibrary::TCustomShapeLibrary(std::shared_ptr<IStandardResources> Resources,
                                         std::shared_ptr<IMessenger> Messenger,
                                         std::shared_ptr<ILocalization> Localization)
    : TFilePresetLibrary(std::move(Resources), std::move(Messenger), std::move(Localization)) {
  ReplaceActiveData(MakePresetData(TVectorFigureGroup{}));
}

void TCustomShapeLibrary::Clear() {
  TFilePresetLibrary::Clear();
  // The base Clear sets the active data to null; this puts an empty group in its place.
  ReplaceActiveData(MakePresetData(TVectorFigureGroup{}));
}

std::shared_ptr<TVectorFigureGroup> TCustomShapeItem::GetData() {
  // Cloned under the item lock, so a rename or removal on another thread can't change the figures
  // while they are copied.
  std::lock_guard lock(FLock);
  return MakePresetData(FData.Data.Clone());
}

}  // namespace velvorin
