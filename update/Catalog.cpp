/*
 * Loads and saves two XML-backed lists of update metadata: an index of named channels, each
 * pointing to a catalog, and a catalog of modules. Both kinds share template helpers: LoadFile
 * refuses any file that is not regular or is larger than MaxMetaDataSize and then passes an open
 * stream to LoadFromStream, and LoadEntries turns each parser entry into an item. The public
 * LoadIndexFile and LoadCatalogFile read a .xml file directly; any other file is unpacked into a
 * private temporary file first. Saving writes each item through the matching parser and updates
 * the file once at the end.
 */
#include "update/Catalog.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "update/PackedFile.h"

namespace velvorin::update {

namespace fs = std::filesystem;

// Returns false when no entry has this channel's name; otherwise the Catalog attribute is read,
// with an empty string when it is absent.
bool TChannel::LoadFromXmlFile(const TCustomXMLParser& XmlFile) {
  if (!XmlFile.EntryExists(FName)) return false;
  FCatalog = XmlFile.ReadString(FName, "Catalog", "");
  return true;
}

// Writes the attribute and updates the file on every call, unlike TIndex::SaveToFile, which
// updates the file once for all channels.
void TChannel::SaveToXmlFile(TCustomXMLParser& XmlFile) const {
  XmlFile.WriteString(FName, "Catalog", FCatalog);
  XmlFile.UpdateFile();
}

namespace {

// The list is cleared first, so a null stream returns false and leaves it empty; an entry for
// which Make returns null is skipped, and zero entries still count as success.
template <class TParser, class TItem, class TMake>
bool LoadEntries(std::istream* AStream, std::vector<std::unique_ptr<TItem>>& Items, TMake Make) {
  Items.clear();
  if (!AStream) return false;
  TParser parser(*AStream, true);
  for (const auto& entry : parser.Entries())
    if (auto item = Make(entry->FName, parser)) Items.push_back(std::move(item));
  return true;
}

// The error_code overloads make a missing or unreadable path return false instead of throwing; the
// size check happens before the file is opened.
template <class TDocument>
bool LoadFile(TDocument& Document, const std::string& AFileName) {
  std::error_code ec;
  if (!fs::is_regular_file(AFileName, ec)) return false;
  if (fs::file_size(AFileName, ec) > MaxMetaDataSize) return false;
  std::ifstream file(AFileName, std::ios::binary);
  if (!file) return false;
  return Document.LoadFromStream(&file);
}

// An empty file name writes nothing; otherwise every item is written and the file is updated once
// after the loop.
template <class TParser, class TItem, class TSave>
void SaveEntries(const std::string& AFileName, const std::vector<std::unique_ptr<TItem>>& Items, TSave Save) {
  if (AFileName.empty()) return;
  TParser parser(AFileName, false);
  for (const auto& item : Items) Save(*item, parser);
  parser.UpdateFile();
}

// A private temporary file for an unpacked document, removed on every path.
class TTemporaryFile {
 public:
  // mkstemp fills in the XXXXXX and creates the file with a unique name; the descriptor is closed
  // at once because only the name is used, and any failure throws.
  TTemporaryFile() {
    std::string pattern = (fs::temp_directory_path() / "velvorin-update-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("Cannot create a temporary file");
    close(fd);
    FName = pattern;
  }
  // Removal ignores errors and runs on every way out of the scope, including the early return of
  // nullptr when unpacking fails.
  ~TTemporaryFile() {
    std::error_code ec;
    fs::remove(FName, ec);
  }
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

template <class TDocument>
std::unique_ptr<TDocument> LoadDocumentFile(const std::string& AFileName) {
  auto document = std::make_unique<TDocument>();
  bool loaded;
  // The extension is lowercased before the comparison, so a file ending in .XML is also read
  // directly.
  if (AsciiLowerCase(fs::path(AFileName).extension().string()) == ".xml") {
    loaded = document->LoadFromFile(AFileName);
  } else {
    // A file without the packed header unpacks to nothing and loads as empty.
    TTemporaryFile unpacked;
    // Unpacking is limited to MaxMetaDataSize, matching the limit LoadFile applies to plain files.
    if (IsPackedFile(AFileName) && !UnpackFile(AFileName, unpacked.Name(), MaxMetaDataSize)) return nullptr;
    loaded = document->LoadFromFile(unpacked.Name());
  }
  return loaded ? std::move(document) : nullptr;
}

}  // namespace

bool TIndex::LoadFromStream(std::istream* AStream) {
  // Every entry becomes a channel named after it; the result of LoadFromXmlFile is not checked.
  return LoadEntries<TIndexXMLParser>(AStream, FItems, [](const std::string& Name, const TCustomXMLParser& Parser) {
    auto channel = std::make_unique<TChannel>(Name, "");
    channel->LoadFromXmlFile(Parser);
    return channel;
  });
}

bool TIndex::LoadFromFile(const std::string& AFileName) { return LoadFile(*this, AFileName); }

void TIndex::SaveToFile(const std::string& AFileName) const {
  // Only the Catalog attribute is written for each channel.
  SaveEntries<TIndexXMLParser>(AFileName, FItems, [](const TChannel& C, TCustomXMLParser& P) {
    P.WriteString(C.FName, "Catalog", C.FCatalog);
  });
}




bool TCatalog::LoadFromStream(std::istream* AStream) {
  // A null module from CreateModule is dropped by LoadEntries, so unrecognised entries do not stop
  // the load.
  return LoadEntries<TCatalogXMLParser>(AStream, FItems, [](const std::string& Name, const TCustomXMLParser& Parser) {
    return CreateModule(Name, &Parser);
  });
}

bool TCatalog::LoadFromFile(const std::string& AFileName) { return LoadFile(*this, AFileName); }

void TCatalog::SaveToFile(const std::string& AFileName) const {
  SaveEntries<TCatalogXMLParser>(AFileName, FItems, [](const TModule& M, TCustomXMLParser& P) { M.WriteToXml(P); });
}




// Returns null when unpacking or loading fails.
std::unique_ptr<TIndex> LoadIndexFile(const std::string& AFileName) { return LoadDocumentFile<TIndex>(AFileName); }
std::unique_ptr<TCatalog> LoadCatalogFile(const std::string& AFileName) {
  return LoadDocumentFile<TCatalog>(AFileName);
}

}  // namespace velvorin::update
