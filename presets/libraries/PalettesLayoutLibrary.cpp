/*
 * Keeps the named palettes layouts found in folders and the current arrangement. LoadPresets only
 * appends, so calling it for several folders builds one list. LoadSession replaces the current
 * arrangement with a copy of the session values; SaveSession merges it back into them. AddItem
 * writes a new file into the user folder and lists it; DeleteItem removes the file, then the
 * entry. Both send a library-changed message whenever they get past their first checks, even when
 * the file step fails.
 */
#include "presets/libraries/PalettesLayoutLibrary.h"

#include <filesystem>

#include "presets/libraries/PalettesLayoutItem.h"
#include "platform/Folders.h"
#include "presets/libraries/PalettesLayoutXMLWriter.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"
#include "services/xml/XMLParser.h"

namespace velvorin {

TPalettesLayoutLibrary::TPalettesLayoutLibrary(std::shared_ptr<IStandardResources> Resources,
                                               std::shared_ptr<IMessenger> Messenger)
    : FResources(std::move(Resources)), FMessenger(std::move(Messenger)) {}

void TPalettesLayoutLibrary::Changed() {
  if (FMessenger) FMessenger->Send<TPalettesLayoutLibraryChangedMessage>(this);
}

bool TPalettesLayoutLibrary::LoadPresets(const std::string& FolderName) {
  const auto files = FResources->GetFiles(FolderName, "*.xml");
  // A folder without layouts returns false and leaves the items from earlier folders as they are.
  if (files.empty()) return false;
  for (const auto& file : files) FItems.push_back(std::make_shared<TPalettesLayoutItem>(file, FResources));
  return true;
}

bool TPalettesLayoutLibrary::LoadSession(const TSessionValues* Values) {
  FActiveData.clear();
  if (!Values) return false;
  try {
    FActiveData = *Values;
    return true;
  } catch (const std::exception&) {
    // A failed copy leaves no arrangement, rather than a partial one.
    FActiveData.clear();
    return false;
  }
}

bool TPalettesLayoutLibrary::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    // Keys already in Values are overwritten; keys the arrangement lacks are left as they are.
    for (const auto& [key, value] : FActiveData) (*Values)[key] = value;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TPalettesLayoutLibrary::SetActiveData(const TPalettesLayoutData* Data) {
  // A null pointer keeps the current arrangement.
  if (Data) FActiveData = *Data;
}

int32_t TPalettesLayoutLibrary::IndexOf(const std::string& Name) {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (xml::SameText(FItems[i]->GetName(), Name)) return static_cast<int32_t>(i);
  return -1;
}

std::shared_ptr<IPalettesLayoutItem> TPalettesLayoutLibrary::GetItem(const TGUID& Value) {
  for (const auto& item : FItems)
    if (item->Id() == Value) return item;
  return nullptr;
}

bool TPalettesLayoutLibrary::DeleteItem(const TGUID& Value) {
  const auto item = GetItem(Value);
  // Read-only layouts are refused before any file is touched and without a message.
  if (!item || item->IsReadOnly()) return false;
  const bool deleted = item->DeleteData();
  if (deleted) std::erase(FItems, item);
  // The message is sent even when the file could not be removed.
  Changed();
  return deleted;
}

bool TPalettesLayoutLibrary::AddItem(const std::string& Name, const TPalettesLayoutData& Data) {
  // An empty name or arrangement is refused without writing a file or sending a message.
  if (Name.empty() || Data.empty()) return false;
  TPalettesLayoutXMLWriter writer(Name, Data);
  const std::string folder = GetUserPalettesLayoutsFolder();
  std::error_code error;
  // An error here is not checked; if the folder is missing, WriteFile then returns false.
  std::filesystem::create_directories(folder, error);
  const std::string fileName =
      GetUniqueFileName(PathCombine(folder, MakeValidFileName(Name) + ".xml"), false);
  const bool written = writer.WriteFile(fileName);
  // The new item reads its id and name back from the file just written.
  if (written) FItems.push_back(std::make_shared<TPalettesLayoutItem>(fileName, FResources));
  Changed();
  return written;
}

}  // namespace velvorin
