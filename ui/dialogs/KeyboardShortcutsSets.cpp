/*
 * Keeps the paths of the shortcut set files and serves every index-based call from one cached
 * list. Sets() builds that list lazily on first use, standard folder first, then the user folder.
 * AddSet writes a new file into the user folder and appends its path. DeleteSet removes a file and
 * its entry, so the indices after it shift down by one. LoadSet reads a listed file through the
 * resource service and returns its shortcuts.
 */
#include "ui/dialogs/KeyboardShortcutsSets.h"

#include <QString>
#include <filesystem>
#include <stdexcept>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/SafeFileStream.h"
#include "ui/mainwindow/shortcuts/ShortcutsFile.h"

namespace velvorin {

namespace {

// The extension of set files, also used for the "*.vks" listing pattern and for new file names.
constexpr const char* SetExtension = ".vks";

bool StartsWithNoCase(const std::string& Text, const std::string& Prefix) {
  // Case-insensitive prefix test, done through QString.
  return QString::fromStdString(Text).startsWith(QString::fromStdString(Prefix), Qt::CaseInsensitive);
}

}  // namespace

// Delegates to the full constructor with the program's standard, user and user-data folders.
TKeyboardShortcutsSets::TKeyboardShortcutsSets(std::shared_ptr<IStandardResources> Resources)
    : TKeyboardShortcutsSets(std::move(Resources), GetStandardKeyboardShortcutsFolder(),
                             GetUserKeyboardShortcutsFolder(), GetUserDataFolder()) {}

TKeyboardShortcutsSets::TKeyboardShortcutsSets(std::shared_ptr<IStandardResources> Resources,
                                               std::string StandardFolder, std::string UserFolder,
                                               std::string UserDataFolder)
    : FResources(std::move(Resources)),
      FStandardFolder(std::move(StandardFolder)),
      FUserFolder(std::move(UserFolder)),
      FUserDataFolder(std::move(UserDataFolder)) {}

const std::vector<std::string>& TKeyboardShortcutsSets::Sets() {
  if (FListed) return FSets;
  // FListed is set before the resource check, so with no resource service the list stays empty for
  // the object's life and is never retried.
  FListed = true;
  if (!FResources) return FSets;
  // The standard folder is listed first, so standard sets take the lower indices.
  for (const std::string& folder : {FStandardFolder, FUserFolder})
    for (std::string& file : FResources->GetFiles(folder, std::string("*") + SetExtension))
      FSets.push_back(std::move(file));
  return FSets;
}

const std::string& TKeyboardShortcutsSets::At(int32_t Index) {
  const auto& sets = Sets();
  // Throws std::out_of_range for a negative or too-large index; the list is built first if needed.
  if (Index < 0 || static_cast<size_t>(Index) >= sets.size())
    throw std::out_of_range("Keyboard shortcut set index out of range");
  return sets[static_cast<size_t>(Index)];
}

std::string TKeyboardShortcutsSets::DisplayName(const std::string& Path) {
  const std::string name = ExtractFileName(Path);
  const size_t dot = name.rfind('.');
  // "Default.vks" gives "Default". A name whose only dot is its first character, such as ".vks",
  // is kept whole, as is a name with no dot.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Returns a copy of the cached list.
std::vector<std::string> TKeyboardShortcutsSets::GetSets() { return Sets(); }

int32_t TKeyboardShortcutsSets::Count() { return static_cast<int32_t>(Sets().size()); }

bool TKeyboardShortcutsSets::CanAddSet(const std::string& Name) {
  const QString name = QString::fromStdString(Name);
  for (const std::string& set : Sets())
    if (QString::fromStdString(DisplayName(set)).compare(name, Qt::CaseInsensitive) == 0) return false;
  return true;
}

int32_t TKeyboardShortcutsSets::AddSet(const std::string& Name, const std::vector<TKeyboardShortcut>& Shortcuts) {
  const std::string path = PathCombine(FUserFolder, Name + SetExtension);
  // Forces the listing before the append below. Otherwise a later first listing would read the new
  // file from disk and the push_back would list it a second time.
  Sets();
  std::filesystem::create_directories(FUserFolder);
  // If writing throws, Commit and push_back are never reached, so the list does not gain the set.
  TSafeFileStream stream(path);
  // An empty working copy still leaves a file, so the set the user named exists.
  TKeyboardShortcutsVKSWriter(&stream).WriteFile(Shortcuts);
  stream.Commit();
  FSets.push_back(path);
  return static_cast<int32_t>(FSets.size()) - 1;
}

bool TKeyboardShortcutsSets::CanDeleteSet(int32_t Index) {
  // Only files under the user data folder can be deleted. The trailing delimiter keeps a folder
  // such as "/data2" from matching "/data".
  return StartsWithNoCase(At(Index), IncludeTrailingPathDelimiter(FUserDataFolder));
}

void TKeyboardShortcutsSets::DeleteSet(int32_t Index) {
  if (!CanDeleteSet(Index)) return;
  std::error_code error;
  // The error_code overload lets a failure be reported as a runtime_error that names the file.
  std::filesystem::remove(At(Index), error);
  if (error) throw std::runtime_error("Cannot delete " + At(Index) + ": " + error.message());
  // The entry is erased only after the removal reported no error.
  FSets.erase(FSets.begin() + Index);
}

std::vector<TKeyboardShortcut> TKeyboardShortcutsSets::LoadSet(int32_t Index) {
  const std::string& path = At(Index);
  std::unique_ptr<std::istream> stream = FResources ? FResources->Load(path) : nullptr;
  // No resource service, a file that cannot be opened and a failed parse all give an empty list,
  // the same as a set with no shortcuts.
  if (!stream) return {};
  TKeyboardShortcutsVKSReader reader(stream.get());
  if (!reader.ReadFile()) return {};
  return reader.Items();
}

}  // namespace velvorin
