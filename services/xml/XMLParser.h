#pragma once
// Line-based XML settings documents: a root element holding a flat list of entries,
// each entry an element whose attributes are written one per line. The reader works
// line by line on exactly the layout the writer produces; it is no general XML
// parser. Qt-free and free of program code, so the update library can share it.
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velvorin {

// A settings file that cannot be opened, read or written.
class EXMLFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Two entry or item names with exactly the same text where a dictionary needs them
// distinct.
class EXMLDuplicateName : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TXMLItem {
 public:
  std::string FName;
  std::string FValue;
};

class TXMLEntry {
 public:
  std::string FName;
  std::vector<TXMLItem> FItems;  // document order

  // The first item of that name; letter case is ignored unless strict.
  TXMLItem* FindItem(std::string_view Name, bool Strict = false);
  const TXMLItem* FindItem(std::string_view Name, bool Strict = false) const;
};

// The comment line (second line of the file) and the root element's name.
struct TXMLDefinition {
  std::string Definition;
  std::string Tag;
};

// The lines of a text, decoded by its byte-order mark (UTF-8, UTF-16 LE/BE); text
// without one is taken as UTF-8 when it is valid UTF-8, else as Windows-1252.
class TVLTextFileReader {
 public:
  explicit TVLTextFileReader(std::string_view Bytes);
  std::string ReadLn();  // the next line, empty when none is left
  bool Eof() const { return FCursor >= FStrings.size(); }
  size_t LnCount() const { return FStrings.size(); }

 private:
  std::vector<std::string> FStrings;
  size_t FCursor = 0;
};

class TCustomXMLParser {
 public:
  virtual ~TCustomXMLParser();
  TCustomXMLParser(const TCustomXMLParser&) = delete;
  TCustomXMLParser& operator=(const TCustomXMLParser&) = delete;

  const std::string& XMLDefinition() const { return FXMLDefinition; }
  const std::string& XMLDefinitionTag() const { return FXMLDefinitionTag; }
  const std::string& XMLFileName() const { return FXMLFileName; }
  const std::vector<std::unique_ptr<TXMLEntry>>& Entries() const { return FXMLEntries; }
  // Off (the default): entry and item names are compared without regard to case.
  bool StrictMode() const { return FStrictMode; }
  void SetStrictMode(bool Strict) { FStrictMode = Strict; }

  // Reads another file, when it exists, after the present entries.
  void Append(const std::string& FileName);
  // Reads a stream from its current position after the present entries.
  void Parse(std::istream& Stream);
  void ParseBytes(std::string_view Bytes);
  void Clear();
  // Writes the whole document to the remembered file; nothing when that is empty.
  // The file is replaced through a temporary file in the same folder.
  void UpdateFile() const;
  // The document as the bytes UpdateFile writes.
  std::string ToBytes() const;

  bool EntryExists(std::string_view Entry) const;
  TXMLEntry* GetEntry(std::string_view Name);
  const TXMLEntry* GetEntry(std::string_view Name) const;
  void DeleteEntry(std::string_view Entry);

  void WriteString(std::string_view Entry, std::string_view Item, std::string_view Value);
  void WriteInteger(std::string_view Entry, std::string_view Item, int32_t Value);
  void WriteBool(std::string_view Entry, std::string_view Item, bool Value);
  std::string ReadString(std::string_view Entry, std::string_view Item,
                         std::string_view DefaultValue) const;
  int32_t ReadInteger(std::string_view Entry, std::string_view Item, int32_t DefaultValue) const;
  bool ReadBool(std::string_view Entry, std::string_view Item, bool DefaultValue) const;

 protected:
  explicit TCustomXMLParser(TXMLDefinition Definition);
  TCustomXMLParser(TXMLDefinition Definition, const std::string& FileName, bool ParseFile);
  TCustomXMLParser(TXMLDefinition Definition, std::istream& Stream, bool ParseFile);

 private:
  std::string FXMLDefinition;
  std::string FXMLDefinitionTag;
  std::string FXMLFileName;
  std::vector<std::unique_ptr<TXMLEntry>> FXMLEntries;
  bool FStrictMode = false;

  bool SameName(std::string_view A, std::string_view B) const;
};

// A kind of document: TDoc supplies `static TXMLDefinition GetDefinition()`, which
// is asked once per parser object, when it is created.
//   class TFooXMLParser : public TXMLDocument<TCustomXMLParser, TFooXMLParser> {
//    public:
//     using TXMLDocument::TXMLDocument;
//     static TXMLDefinition GetDefinition();
//   };
template <class TBase, class TDoc>
class TXMLDocument : public TBase {
 public:
  TXMLDocument() : TBase(TDoc::GetDefinition()) {}
  TXMLDocument(const std::string& FileName, bool ParseFile)
      : TBase(TDoc::GetDefinition(), FileName, ParseFile) {}
  TXMLDocument(std::istream& Stream, bool ParseFile)
      : TBase(TDoc::GetDefinition(), Stream, ParseFile) {}
};

// Helpers shared with the extended parser and with callers that store typed texts.
namespace xml {

// Names compared without regard to letter case (ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic letters fold; other characters compare exactly).
bool SameText(std::string_view A, std::string_view B);
std::string EncodeText(std::string_view Text);
std::string DecodeText(std::string_view Text);
// Drops the characters of code 32 and below at both ends.
std::string_view Trim(std::string_view Text);
// Plain decimal with optional sign, or hexadecimal after "$" or "0x"; surrounding
// blanks allowed. False when the text is no number or leaves the 64-bit range.
bool TryStrToInt64(std::string_view Text, int64_t& Value);
// 0..15 for a hexadecimal digit of either case, -1 for any other character.
int HexDigit(char C);
// Replaces the file through a temporary file in the same folder; a failure leaves
// the old file as it was.
void WriteFileAtomic(const std::string& FileName, std::string_view Bytes);
// Settings documents are small: a larger file is not one of ours and is refused as
// unreadable ("File too large") before it costs time and memory.
constexpr size_t MaxDocumentBytes = 8u << 20;

// The bytes of a whole file; EXMLFileError when it cannot be read or is larger than
// MaxDocumentBytes.
std::string ReadFileBytes(const std::string& FileName);

}  // namespace xml

}  // namespace velvorin
