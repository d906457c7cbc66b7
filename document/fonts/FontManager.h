#pragma once
// The font list: every installed face by name with, for each of its four styles, the
// file and face index that hold it; and the scanner that fills it from the font
// folders fontconfig knows.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/fonts/Font.h"
#include "services/Log.h"

namespace velvorin {

struct TFontManagerItemFont {
  std::string FileName;
  int32_t Index = -1;
  bool Empty() const { return FileName.empty() && Index == -1; }
  friend bool operator==(const TFontManagerItemFont&, const TFontManagerItemFont&) = default;
};

enum class TFontManagerItemStyle : uint8_t { Regular, Bold, Italic, BoldItalic };

struct TFontManagerItem {
  std::string FaceName;
  TFontManagerItemFont Regular, Bold, Italic, BoldItalic;

  bool HasRegular() const { return !Regular.Empty(); }
  bool HasBold() const { return !Bold.Empty(); }
  bool HasItalic() const { return !Italic.Empty(); }
  bool HasBoldItalic() const { return !BoldItalic.Empty(); }
  TFontManagerItemFont& Slot(TFontManagerItemStyle Style);
  const TFontManagerItemFont& Slot(TFontManagerItemStyle Style) const;
  // The font for a style, falling back as the engine does (bold italic: BoldItalic,
  // Bold, Italic; bold: Bold, Regular; italic: Italic, Regular); may be empty.
  TFontManagerItemFont SelectFont(bool IsBold, bool IsItalic) const;
  friend bool operator==(const TFontManagerItem&, const TFontManagerItem&) = default;
};

// Case-insensitive comparison key of a face name.
std::string FoldFaceName(const std::string& FaceName);

class TFontEngineFontManager {
 public:
  virtual ~TFontEngineFontManager() = default;
  // Fills the list; true when at least one face was found.
  virtual bool LoadFonts() = 0;

  int32_t Count() const { return int32_t(FItems.size()); }
  // A copy of item Index; raises std::out_of_range outside 0..Count - 1.
  TFontManagerItem GetItem(int32_t Index) const;
  // The first item of that name ignoring case, else -1.
  int32_t IndexOf(const std::string& FaceName) const;
  // Index < 0 appends, otherwise replaces item Index.
  void SetOrAddItem(int32_t Index, const TFontManagerItem& Item);
  void ClearItems();

 private:
  std::vector<TFontManagerItem> FItems;
  std::unordered_map<std::string, int32_t> FIndex;  // folded name -> first item
};

class TFontEngineNativeFontManager : public TFontEngineFontManager {
 public:
  bool LoadFonts() override;

  // Folders to scan instead of fontconfig's (tests, portable set-ups); none: ask
  // fontconfig.
  void SetFontFolders(std::vector<std::string> Folders) { FFolders = std::move(Folders); }
  // Every file of the font folders, top level only, in a stable order.
  std::vector<std::string> GetFontFiles() const;

  // A ".ttf" or ".ttc" file (extension compared lower-cased) with all its faces; an
  // unreadable file is logged and skipped.
  virtual void LoadFromFile(const std::string& FileName);
  void LoadFromData(const TFontFileData& Data, const std::string& FileName);
  void LoadFace(const TFontFileData& Data, uint32_t Offset, const std::string& FileName, int32_t FaceIndex);
  // Files the face under its name and style; a style byte with neither pattern is not filed.
  void AddFace(const std::string& FaceName, TMacStyles Styles, const std::string& FileName, int32_t FaceIndex);
  // Number of font files opened and read by this manager.
  int32_t FilesRead() const { return FFilesRead; }

 protected:
  using Log = TLog<TFontEngineNativeFontManager>;

 private:
  std::vector<std::string> FFolders;
  int32_t FFilesRead = 0;
};

// A ".ttf" or ".ttc" name, the extension compared lower-cased.
bool IsFontFileName(const std::string& FileName);

// The font folders fontconfig is configured with (and their subfolders).
std::vector<std::string> FontconfigFontFolders();

}  // namespace velvorin
