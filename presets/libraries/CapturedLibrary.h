/*
 * Fits the captured tip format into the generic file preset library through one traits struct. The
 * struct names the interfaces, data, record, reader, updater and message types, the file mask, the
 * session key and the default id. Its static hooks read an item's pixels, clear a record, decide
 * which buffers may be stored and append a new tip. TCapturedItem and TCapturedLibrary are the
 * generic item and library instantiated with these traits.
 */
#pragma once
// The captured brush tips: shipped ones from the standard "Captured" folder, the
// user's from the user "Captured" folder; new tips go to "Custom Captured.cbr".
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/FilePresetItem.h"
#include "presets/libraries/FilePresetLibrary.h"

namespace velvorin {

struct TCapturedLibraryKind {
  using TLibraryInterface = ICapturedLibrary;
  using TItemInterface = ICapturedItem;
  using TData = TPaintCoreBuffer;
  using TRecord = TCapturedCBRItem;
  using TReader = TCapturedCBRReader;
  using TUpdater = TCapturedCBRUpdater;
  using TItemMessage = TCapturedItemChangedMessage;
  using TActiveMessage = TCapturedLibraryActiveChangedMessage;
  // The library files found in a preset folder are the ones matching this mask.
  static constexpr const char* FileMask = "*.cbr";
  static constexpr const char* SessionKey = "Captured";
  static constexpr TGUID DefaultId = DefaultCapturedId;

  static std::string UserFileName();
  // Forwards to the CBR reader: a new Gray8 buffer read at the record's pixel position.
  static TPaintCoreBuffer ReadItemData(const TCapturedCBRItem& Record, TStream& Stream) {
    return TCapturedCBRReader::ReadItemData(Record, Stream);
  }
  static void ClearRecord(TCapturedCBRItem& Record);
  static bool Accepts(const TPaintCoreBuffer& Data);
  // Appends through the updater; an empty record (zero id) means the tip was refused.
  static TCapturedCBRItem Insert(TCapturedCBRUpdater& Updater, const TGUID& Id, const std::string& Name,
                                 const TPaintCoreBuffer& Data) {
    return Updater.Insert(Id, Name, Data);
  }
};

using TCapturedItem = TFilePresetItem<TCapturedLibraryKind>;

class TCapturedLibrary : public TFilePresetLibrary<TCapturedLibraryKind, TCapturedItem> {
 public:
  using TFilePresetLibrary::TFilePresetLibrary;
};

}  // namespace velvorin
