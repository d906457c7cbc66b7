/*
 * Bundles the types, constants and static hooks that the generic file preset templates are
 * instantiated with for image stamps. The aliases bind the stamp interfaces, the IMS record,
 * reader and updater, and the change messages. FileMask picks the library files, SessionKey names
 * the session entry and DefaultId the default stamp. ReadItemData and Insert only forward to the
 * IMS reader and updater. TImagestampItem and TImagestampLibrary are those templates applied to
 * this kind, with no members of their own.
 */
#pragma once
// The image stamps: shipped ones from the standard "Imagestamps" folder, the user's
// from the user "Imagestamps" folder; new stamps go to "Custom Imagestamp.ims".
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/libraries/FilePresetItem.h"
#include "presets/libraries/FilePresetLibrary.h"
#include "presets/libraries/IMSUpdater.h"

namespace velvorin {

struct TImagestampLibraryKind {
  using TLibraryInterface = IImagestampLibrary;
  using TItemInterface = IImagestampItem;
  using TData = TPaintCoreImagestamp;
  using TRecord = TImagestampIMSItem;
  using TReader = TImagestampIMSReader;
  using TUpdater = TImagestampIMSUpdater;
  using TItemMessage = TImagestampItemChangedMessage;
  using TActiveMessage = TImagestampLibraryActiveChangedMessage;
  static constexpr const char* FileMask = "*.ims";
  static constexpr const char* SessionKey = "Imagestamp";
  static constexpr TGUID DefaultId = DefaultImagestampId;

  static std::string UserFileName();
  static TPaintCoreImagestamp ReadItemData(const TImagestampIMSItem& Record, TStream& Stream) {
    return TImagestampIMSReader::ReadItemData(Record, Stream);
  }
  static void ClearRecord(TImagestampIMSItem& Record);
  static bool Accepts(const TPaintCoreImagestamp& Data);
  // Id, Name and Data go to the updater unchanged; stamps take no extra settings at insert.
  static TImagestampIMSItem Insert(TImagestampIMSUpdater& Updater, const TGUID& Id, const std::string& Name,
                                   const TPaintCoreImagestamp& Data) {
    return Updater.Insert(Id, Name, Data);
  }
};

using TImagestampItem = TFilePresetItem<TImagestampLibraryKind>;

class TImagestampLibrary : public TFilePresetLibrary<TImagestampLibraryKind, TImagestampItem> {
 public:
  using TFilePresetLibrary::TFilePresetLibrary;
};

}  // namespace velvorin
