#pragma once
// The custom shapes: shipped ones from the standard "Custom Shapes" folder, the
// user's from the user "Custom Shapes" folder. Shapes are never made in the program:
// they arrive as library files that are imported whole, so AddItem refuses.
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/libraries/FilePresetItem.h"
#include "presets/libraries/FilePresetLibrary.h"
#include "presets/libraries/VSHUpdater.h"

namespace velvorin {

struct TCustomShapeLibraryKind {
  using TLibraryInterface = ICustomShapeLibrary;
  using TItemInterface = ICustomShapeItem;
  using TData = TVectorFigureGroup;
  using TRecord = TCustomShapeVSHItem;
  using TReader = TCustomShapeVSHReader;
  using TUpdater = TCustomShapeVSHUpdater;
  using TItemMessage = TCustomShapeItemChangedMessage;
  using TActiveMessage = TCustomShapeLibraryActiveChangedMessage;
  static constexpr const char* FileMask = "*.vsh";
  static constexpr const char* SessionKey = "CustomShape";
  static constexpr TGUID DefaultId = DefaultCustomShapeId;

  static std::string UserFileName();
  // The index record already holds the figures.
  static TVectorFigureGroup ReadItemData(const TCustomShapeVSHItem& Record, TStream&) { return Record.Data.Clone(); }
  static void ClearRecord(TCustomShapeVSHItem& Record);
  // Nothing is ever appended to a shape file.
  static bool Accepts(const TVectorFigureGroup&) { return false; }
  static TCustomShapeVSHItem Insert(TCustomShapeVSHUpdater&, const TGUID&, const std::string&,
                                    const TVectorFigureGroup&) {
    return {};
  }
};

class TCustomShapeItem : public TFilePresetItem<TCustomShapeLibraryKind> {
 public:
  using TFilePresetItem::TFilePresetItem;
  // A deep copy of the figures kept with the item.
  std::shared_ptr<TVectorFigureGroup> GetData() override;
};

class TCustomShapeLibrary : public TFilePresetLibrary<TCustomShapeLibraryKind, TCustomShapeItem> {
 public:
  TCustomShapeLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger,
                      std::shared_ptr<ILocalization> Localization);
  // Leaves an empty group as the active data.
  void Clear() override;
};

}  // namespace velvorin
