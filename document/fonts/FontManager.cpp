/*
 * Keeps a list of font faces by name, each with the file and face index for up to four styles, and
 * fills it by scanning font folders. TFontEngineFontManager stores the items in a vector plus a
 * map from folded name to position, and IndexOf, GetItem and SetOrAddItem are how AddFace reads
 * and writes them. TFontEngineNativeFontManager::LoadFonts walks GetFontFiles, where LoadFromFile
 * filters by extension and reads the file, LoadFromData splits it into face offsets, LoadFace
 * parses each face and AddFace files it into the slot for its style. A later face with the same
 * name and style replaces the earlier one.
 */
#include "document/fonts/FontManager.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "document/fonts/NativeFont.h"
#include "platform/Folders.h"
#include "platform/TextEncoding.h"

namespace velvorin {

namespace {

// Lower-cases capitals by fixed offsets in ASCII, Latin-1 (skipping the multiplication sign 0xD7),
// basic Greek and Cyrillic; for example U+0410 becomes U+0430 and U+0401 becomes U+0451 through
// the +80 offset. Anything else is returned unchanged.
char32_t FoldChar(char32_t C) {
  if (C >= U'A' && C <= U'Z') return C + 32;
  if ((C >= 0xC0 && C <= 0xDE && C != 0xD7)) return C + 32;  // Latin-1
  if (C >= 0x391 && C <= 0x3A9) return C + 32;               // Greek
  if (C >= 0x410 && C <= 0x42F) return C + 32;               // Cyrillic
  if (C >= 0x400 && C <= 0x40F) return C + 80;
  return C;
}

// Takes the text from the last dot of the bare file name, dot included, so a dot in a folder name
// is never used; "Arial.TTF" gives ".ttf" and a name without a dot gives an empty string.
std::string LowerExtension(const std::string& FileName) {
  const std::string name = ExtractFileName(FileName);
  const size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char C) { return char(std::tolower(C)); });
  return ext;
}

// Lists only the top level of Folder, keeping entries whose path passes FileExists; a folder that
// cannot be opened gives an empty list.
std::vector<std::string> FilesOf(const std::string& Folder) {
  std::vector<std::string> files;
  DIR* dir = ::opendir(Folder.c_str());
  if (!dir) return files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string path = PathCombine(Folder, entry->d_name);
    if (FileExists(path)) files.push_back(path);
  }
  ::closedir(dir);
  // Sorting fixes the scan order, and with it which of two same-named faces ends up in a slot.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool IsFontFileName(const std::string& FileName) {
  const std::string ext = LowerExtension(FileName);
  return ext == ".ttf" || ext == ".ttc";
}

// Any value other than the three named styles maps to Regular.
TFontManagerItemFont& TFontManagerItem::Slot(TFontManagerItemStyle Style) {
  switch (Style) {
    case TFontManagerItemStyle::Bold: return Bold;
    case TFontManagerItemStyle::Italic: return Italic;
    case TFontManagerItemStyle::BoldItalic: return BoldItalic;
    default: return Regular;
  }
}

const TFontManagerItemFont& TFontManagerItem::Slot(TFontManagerItemStyle Style) const {
  // Reuses the non-const overload; the reference it returns is handed back as const, so nothing is
  // modified through it.
  return const_cast<TFontManagerItem*>(this)->Slot(Style);
}

TFontManagerItemFont TFontManagerItem::SelectFont(bool IsBold, bool IsItalic) const {
  auto orDefault = [](const TFontManagerItemFont& Font, const TFontManagerItemFont& Fallback) {
    return Font.Empty() ? Fallback : Font;
  };
  // Bold italic tries BoldItalic, then Bold, then Italic, but never Regular. A face with only a
  // Regular file therefore gives an empty font here.
  if (IsBold && IsItalic) return orDefault(BoldItalic, orDefault(Bold, Italic));
  if (IsBold) return orDefault(Bold, Regular);
  if (IsItalic) return orDefault(Italic, Regular);
  // With neither flag set, Regular is returned even when it is empty.
  return Regular;
}

// Builds the key that IndexOf and the name map share, so "ARIAL" and "arial" match. The loop moves
// forward only because DecodeUtf8 advances i past each sequence it reads.
std::string FoldFaceName(const std::string& FaceName) {
  std::string folded;
  folded.reserve(FaceName.size());
  size_t i = 0;
  char32_t cp = 0;
  while (i < FaceName.size()) {
    DecodeUtf8(FaceName, i, cp);
    AppendUtf8(folded, FoldChar(cp));
  }
  return folded;
}

TFontManagerItem TFontEngineFontManager::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Argument out of range");
  return FItems[size_t(Index)];
}

int32_t TFontEngineFontManager::IndexOf(const std::string& FaceName) const {
  const auto it = FIndex.find(FoldFaceName(FaceName));
  return it == FIndex.end() ? -1 : it->second;
}

// Appending adds one map entry. emplace leaves an existing key alone, so when two items fold to
// the same name, IndexOf keeps finding the first one.
void TFontEngineFontManager::SetOrAddItem(int32_t Index, const TFontManagerItem& Item) {
  if (Index < 0 || Index >= Count()) {
    FItems.push_back(Item);
    FIndex.emplace(FoldFaceName(Item.FaceName), Count() - 1);
    return;
  }
  // A replaced item may carry a different name, so the whole map is rebuilt. The rebuild runs in
  // index order, so each name again maps to its lowest index.
  FItems[size_t(Index)] = Item;
  FIndex.clear();
  for (int32_t i = 0; i < Count(); ++i) FIndex.emplace(FoldFaceName(FItems[size_t(i)].FaceName), i);
}

void TFontEngineFontManager::ClearItems() {
  FItems.clear();
  FIndex.clear();
}

// Returns an empty list when FcInit fails or fontconfig gives no folder list. Each folder is
// copied into a std::string before FcStrListDone releases the list.
std::vector<std::string> FontconfigFontFolders() {
  std::vector<std::string> folders;
  if (!FcInit()) return folders;
  FcConfig* config = FcConfigGetCurrent();
  FcStrList* list = FcConfigGetFontDirs(config);
  if (!list) return folders;
  while (FcChar8* dir = FcStrListNext(list)) folders.emplace_back(reinterpret_cast<const char*>(dir));
  FcStrListDone(list);
  return folders;
}

std::vector<std::string> TFontEngineNativeFontManager::GetFontFiles() const {
  // An empty FFolders means fontconfig is asked again on every call.
  std::vector<std::string> folders = FFolders.empty() ? FontconfigFontFolders() : FFolders;
  std::vector<std::string> files;
  std::set<std::string> seenFolders;
  for (const std::string& folder : folders) {
    // The trailing delimiter is stripped so that "/x/fonts" and "/x/fonts/" are scanned once. Only
    // textually equal paths are caught.
    if (!seenFolders.insert(ExcludeTrailingPathDelimiter(folder)).second) continue;
    for (std::string& file : FilesOf(folder)) files.push_back(std::move(file));
  }
  return files;
}

bool TFontEngineNativeFontManager::LoadFonts() {
  // Each file goes through the virtual LoadFromFile, so a subclass can supply faces without
  // opening the file. The list is not cleared first, so items already present also make the result
  // true.
  for (const std::string& file : GetFontFiles()) LoadFromFile(file);
  return Count() > 0;
}

void TFontEngineNativeFontManager::LoadFromFile(const std::string& FileName) {
  if (!FileExists(FileName) || !IsFontFileName(FileName)) return;
  TFontFileData data;
  try {
    data = ReadFontFile(FileName);
  } catch (const std::exception& e) {
    // One unreadable file must not cost the user every other font.
    Log::Error(e, Format("Failed to read font %s", ExtractFileName(FileName)));
    return;
  }
  // A read that yields no data is skipped without counting toward FilesRead.
  if (!data) return;
  ++FFilesRead;
  LoadFromData(data, FileName);
}

void TFontEngineNativeFontManager::LoadFromData(const TFontFileData& Data, const std::string& FileName) {
  // Each face's index is its position among the offsets, and that index is stored with the file
  // name.
  const std::vector<uint32_t> offsets = TFontEngineNativeFont::ReadCollectionOffsets(*Data);
  for (size_t i = 0; i < offsets.size(); ++i) LoadFace(Data, offsets[i], FileName, int32_t(i));
}

void TFontEngineNativeFontManager::LoadFace(const TFontFileData& Data, uint32_t Offset, const std::string& FileName,
                                            int32_t FaceIndex) {
  TFontInfo info;
  try {
    TFontEngineNativeFont font;
    font.LoadFromData(Data, Offset);
    info = font.FontInfo();
    // A face that loads but is invalid or has no name is skipped with a warning. Failures are
    // caught per face, so one bad face in a collection does not stop the others.
    if (!font.IsValid() || info.FaceName.empty()) {
      Log::Warning("Invalid or unsupported font %s", ExtractFileName(FileName));
      return;
    }
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to read font %s", ExtractFileName(FileName)));
    return;
  }
  AddFace(info.FaceName, info.MacStyles, FileName, FaceIndex);
}

void TFontEngineNativeFontManager::AddFace(const std::string& FaceName, TMacStyles Styles, const std::string& FileName,
                                           int32_t FaceIndex) {
  TFontManagerItemStyle style;
  // The predicates are tested in this order and the first match wins; a style matching none leaves
  // the face unfiled.
  if (IsRegularStyle(Styles))
    style = TFontManagerItemStyle::Regular;
  else if (IsBoldStyle(Styles))
    style = TFontManagerItemStyle::Bold;
  else if (IsItalicStyle(Styles))
    style = TFontManagerItemStyle::Italic;
  else if (IsBoldItalicStyle(Styles))
    style = TFontManagerItemStyle::BoldItalic;
  else
    return;
  const int32_t index = IndexOf(FaceName);
  // Read, modify, write: a copy of the existing item, or a new empty one, gets the slot set and is
  // written back. An index of -1 appends.
  TFontManagerItem item = index >= 0 ? GetItem(index) : TFontManagerItem{FaceName, {}, {}, {}, {}};
  item.Slot(style) = TFontManagerItemFont{FileName, FaceIndex};
  SetOrAddItem(index, item);
}

}  // namespace velvorin
