// Writes the standard resources container "Resources.dat": every file below the
// source folder, keyed by its path relative to that folder with "\" between folders,
// names and contents enciphered; and, unless the source folder brings its own, the
// standard welcome-messages file "Messages.dat" from the messages' JSON text (none
// without one).
// Usage: velvorin_make_resources <output file> [<source folder> [<messages.json>]]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/SafeFile.h"
#include "services/ResourcesStorage.h"
#include "services/welcome/WelcomeMessage.h"

namespace fs = std::filesystem;
using namespace velvorin;

namespace {

const TResourcesStorageFileAttributes Enciphered = {
    TResourcesStorageFileAttribute::InfoEncrypted, TResourcesStorageFileAttribute::ContentEncrypted};

std::string StoredName(const fs::path& Relative) {
  std::string name;
  for (const auto& part : Relative) name += (name.empty() ? "" : "\\") + part.string();
  return name;
}

bool Add(TResourcesStorage& Storage, const std::string& Name, std::istream& Input) {
  if (Storage.AddFile(Name, Input, Enciphered)) return true;
  std::fprintf(stderr, "cannot store %s\n", Name.c_str());
  return false;
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc < 2 || Argc > 4) {
    std::fprintf(stderr, "usage: %s <output file> [<source folder> [<messages.json>]]\n", Argv[0]);
    return 2;
  }
  const std::string target = Argv[1];
  try {
    TSafeFile output(target);
    bool ok = true;
    {
      TResourcesStorage storage;
      if (!storage.Open(output.TempName(), TResourcesStorage::TOpenMode::Create)) {
        std::perror(output.TempName().c_str());
        return 1;
      }
      std::vector<fs::path> files;
      if (Argc >= 3 && fs::is_directory(Argv[2]))
        for (const auto& entry : fs::recursive_directory_iterator(Argv[2]))
          if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), Argv[2]));
      std::sort(files.begin(), files.end());
      for (const fs::path& relative : files) {
        std::ifstream input(fs::path(Argv[2]) / relative, std::ios::binary);
        ok = ok && Add(storage, StoredName(relative), input);
      }
      if (!storage.FileExists("Messages.dat")) {
        std::string json = "{\"items\":[]}";
        if (Argc == 4) {
          std::ifstream source(Argv[3], std::ios::binary);
          json.assign(std::istreambuf_iterator<char>(source), {});
          // A message the program could not read would only show as none at all.
          try {
            if (!TVLWelcomeMessageCollection::FromString(json)) throw std::runtime_error("no messages");
          } catch (const std::exception& e) {
            std::fprintf(stderr, "%s holds no readable messages: %s\n", Argv[3], e.what());
            return 1;
          }
        }
        std::istringstream messages(EncodeMessagesFile(json));
        ok = ok && Add(storage, "Messages.dat", messages);
      }
    }
    if (!ok) return 1;
    output.Commit();
  } catch (const ESafeFileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
