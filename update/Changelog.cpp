/*
 * Builds one changelog text from a list of modules. Create walks them in the given order, ReadText
 * checks each module's packed changelog file and unpacks it into a temporary file, and DecodeText
 * turns the bytes into UTF-8. A file that is missing, not packed or fails to unpack adds nothing.
 */
#include "update/Changelog.h"

#include <unistd.h>

#include <filesystem>

#include "platform/TextEncoding.h"
#include "services/xml/XMLParser.h"
#include "update/Catalog.h"
#include "update/PackedFile.h"
#include "update/Paths.h"

namespace velvorin::update {

namespace fs = std::filesystem;

namespace {
const TLogger<TChangelog> Log;

// The text of a file decoded by its byte-order mark, else UTF-8 when valid, else
// Windows-1252; lines joined by CR LF as they were.
std::string DecodeText(const std::string& Bytes) {
  // A UTF-8 mark is cut off and the rest is returned without a validity check.
  if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Bytes.substr(3);
  if (Bytes.size() >= 2 && (Bytes.compare(0, 2, "\xFF\xFE") == 0 || Bytes.compare(0, 2, "\xFE\xFF") == 0)) {
    const bool little = Bytes[0] == '\xFF';
    std::u16string units;
    // Code units start after the two-byte mark and an odd final byte is dropped; bytes FF FE 41 00
    // give the single unit 0x0041, the letter A.
    for (size_t i = 2; i + 1 < Bytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(Bytes[i + (little ? 0 : 1)]);
      const auto hi = static_cast<unsigned char>(Bytes[i + (little ? 1 : 0)]);
      units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return Utf16ToUtf8(units);
  }
  return IsValidUtf8(Bytes) ? Bytes : AnsiToUtf8(Bytes);
}
}  // namespace

std::string TChangelog::ReadText(const std::string& Path) {
  std::error_code ec;
  if (Path.empty()) {
    Log.Debug("Skipping empty changelog");
    return std::string();
  }
  if (!fs::is_regular_file(Path, ec)) {
    Log.Debug("File not found: %s", Path);
    return std::string();
  }
  if (!IsPackedFile(Path)) {
    Log.Debug("Invalid file: %s", Path);
    return std::string();
  }
  std::string temporary = (fs::temp_directory_path() / "velvorin-changelog-XXXXXX").string();
  // mkstemp reserves a unique name; the descriptor is closed at once because UnpackFile writes the
  // file by its path.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return std::string();
  close(fd);
  std::string text;
  try {
    // Unpacking is capped at MaxMetaDataSize; a failed unpack leaves the text empty.
    if (UnpackFile(Path, temporary, MaxMetaDataSize)) text = DecodeText(xml::ReadFileBytes(temporary));
  } catch (...) {
    // The temporary file is removed before the exception goes on, as on the normal path below.
    fs::remove(temporary, ec);
    throw;
  }
  fs::remove(temporary, ec);
  Log.Debug("File %s successfully read: %d characters", Path, static_cast<int>(Utf8ToUtf16(text).size()));
  return text;
}

std::string TChangelog::Create(const std::vector<TModule*>& Modules, const std::string& Folder) {
  std::string result;
  bool first = true;
  for (const TModule* module : Modules) {
    const std::string path = module->FChangelogName.empty() ? std::string() : JoinInside(Folder, module->FChangelogName);
    const std::string text = ReadText(path);
    if (text.empty()) continue;
    Log.Debug("Adding changelog for module %s (%s)", module->FName, module->FVersion);
    // A separator goes only between texts that were added, so texts a, empty, b give a, CR LF, b.
    if (!first) result += "\r\n";
    result += text;
    first = false;
  }
  return result;
}

}  // namespace velvorin::update
