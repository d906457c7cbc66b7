/*
 * Parses and compares dotted versions, moves module fields between catalog entries and module
 * objects, builds the module matching an entry's kind, and replaces environment names in action
 * text. Each item is read with the field's present value as its default, so a missing item leaves
 * the field unchanged. The setup and binary kinds read the common fields first and then their own.
 * CreateModule checks the entry, picks the class by the exact Kind text and loads it; Substitute
 * applies each name and value pair to the text in turn.
 */
#include "update/Modules.h"

#include <charconv>

namespace velvorin::update {

namespace {

uint32_t ReadNumber(const TCustomXMLParser& Parser, const std::string& Entry, const char* Item,
                    uint32_t Default) {
  // A missing item yields the default. Text that is not wholly an unsigned decimal fitting 32
  // bits, such as "12a", "-1" or an empty string, yields 0 rather than the default.
  const std::string text = Parser.ReadString(Entry, Item, std::to_string(Default));
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string ReadPath(const TCustomXMLParser& Parser, const std::string& Entry, const char* Item,
                     const std::string& Default) {
  std::string text = Parser.ReadString(Entry, Item, Default);
  // Backslashes become forward slashes, so stored paths use forward slashes only.
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// The platform's decimal conversion: optional sign, then digits.
bool ToInteger(const std::string& Piece, int64_t& Value) {
  if (Piece.empty()) return false;
  size_t start = (Piece[0] == '+' || Piece[0] == '-') ? 1 : 0;
  // A lone sign with no digits fails, as does trailing text such as "1 ", because the parse must
  // end exactly at the end of the piece.
  if (start == Piece.size()) return false;
  const char* first = Piece.data() + start;
  auto [end, ec] = std::from_chars(first, Piece.data() + Piece.size(), Value);
  // Values above INT32_MAX are refused, so "4294967296" fails while "70000" passes.
  if (ec != std::errc() || end != Piece.data() + Piece.size() || Value > INT32_MAX) return false;
  if (Piece[0] == '-') Value = -Value;
  return true;
}

}  // namespace

bool TryParseVersion(const std::string& Text, TVersion& Version) {
  // Version is reset first, so after a failure the caller sees 0.0.0.0.
  Version = TVersion{};
  if (Text.empty()) return false;
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t dot = Text.find('.', start);
    pieces.push_back(Text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // More than four parts fail. Fewer parts leave the rest at 0, so "1.2" becomes 1.2.0.0. An empty
  // piece, as in "1..2" or a trailing dot, fails in ToInteger.
  if (pieces.size() > 4) return false;
  uint16_t parts[4] = {};
  for (size_t i = 0; i < pieces.size(); ++i) {
    int64_t value = 0;
    if (!ToInteger(pieces[i], value)) return false;
    // Only the low 16 bits are kept: "70000" gives 4464 and "-1" gives 65535.
    parts[i] = static_cast<uint16_t>(value & 0xFFFF);
  }
  Version = TVersion{parts[0], parts[1], parts[2], parts[3]};
  return true;
}

int CompareVersions(const TVersion& A, const TVersion& B) {
  const auto a = static_cast<int64_t>(A.Key()), b = static_cast<int64_t>(B.Key());
  // Newer sorts first: A 2.0 against B 1.9 gives -1.
  return a == b ? 0 : (a > b ? -1 : 1);
}

bool IsVersionGreater(const std::string& A, const std::string& B) {
  TVersion a, b;
  // False when either text fails to parse, so a malformed version is never greater than or equal
  // to another.
  return TryParseVersion(A, a) && TryParseVersion(B, b) && a.Key() > b.Key();
}

bool IsVersionEqual(const std::string& A, const std::string& B) {
  TVersion a, b;
  return TryParseVersion(A, a) && TryParseVersion(B, b) && a.Key() == b.Key();
}


void TModule::ReadFromXml(const TCustomXMLParser& Parser) {
  // Each item falls back to the field's current value, so a missing item keeps what the object
  // already holds.
  FName = Parser.ReadString(FEntry, "Name", FName);
  FKind = Parser.ReadString(FEntry, "Kind", FKind);
  FVersion = Parser.ReadString(FEntry, "Version", FVersion);
  FSize = ReadNumber(Parser, FEntry, "Size", FSize);
  FSrcName = Parser.ReadString(FEntry, "SrcName", FSrcName);
  FSrcHash = Parser.ReadString(FEntry, "SrcHash", FSrcHash);
  FSrcSize = ReadNumber(Parser, FEntry, "SrcSize", FSrcSize);
  FChangelogName = Parser.ReadString(FEntry, "ChangelogName", FChangelogName);
  FChangelogHash = Parser.ReadString(FEntry, "ChangelogHash", FChangelogHash);
}

void TModule::WriteToXml(TCustomXMLParser& Parser) const {
  Parser.WriteString(FEntry, "Name", FName);
  Parser.WriteString(FEntry, "Kind", FKind);
  Parser.WriteString(FEntry, "Version", FVersion);
  Parser.WriteString(FEntry, "Size", std::to_string(FSize));
  Parser.WriteString(FEntry, "SrcName", FSrcName);
  Parser.WriteString(FEntry, "SrcHash", FSrcHash);
  Parser.WriteString(FEntry, "SrcSize", std::to_string(FSrcSize));
  Parser.WriteString(FEntry, "ChangelogName", FChangelogName);
  Parser.WriteString(FEntry, "ChangelogHash", FChangelogHash);
}

bool TModule::LoadFromXmlFile(const TCustomXMLParser* XmlFile) {
  // A null parser or a missing entry leaves every field as constructed.
  if (!XmlFile || !XmlFile->EntryExists(FEntry)) return false;
  ReadFromXml(*XmlFile);
  return true;
}

void TModule::SaveToXmlFile(TCustomXMLParser& XmlFile) const {
  WriteToXml(XmlFile);
  // The whole entry is written before UpdateFile is called on the parser.
  XmlFile.UpdateFile();
}

void TSetupModule::ReadFromXml(const TCustomXMLParser& Parser) {
  // The common fields are read first, then the setup-only items.
  TModule::ReadFromXml(Parser);
  FTmpName = ReadPath(Parser, FEntry, "TmpName", FTmpName);
  FTmpHash = Parser.ReadString(FEntry, "TmpHash", FTmpHash);
  FArgs = Parser.ReadString(FEntry, "Args", FArgs);
}

void TSetupModule::WriteToXml(TCustomXMLParser& Parser) const {
  TModule::WriteToXml(Parser);
  Parser.WriteString(FEntry, "TmpName", FTmpName);
  Parser.WriteString(FEntry, "TmpHash", FTmpHash);
  Parser.WriteString(FEntry, "Args", FArgs);
}

void TBinaryModule::ReadFromXml(const TCustomXMLParser& Parser) {
  TModule::ReadFromXml(Parser);
  FDstName = ReadPath(Parser, FEntry, "DstName", FDstName);
  FDstHash = Parser.ReadString(FEntry, "DstHash", FDstHash);
}

void TBinaryModule::WriteToXml(TCustomXMLParser& Parser) const {
  TModule::WriteToXml(Parser);
  Parser.WriteString(FEntry, "DstName", FDstName);
  Parser.WriteString(FEntry, "DstHash", FDstHash);
}

std::unique_ptr<TModule> CreateModule(const std::string& Entry, const TCustomXMLParser* Parser) {
  if (Entry.empty() || !Parser || !Parser->EntryExists(Entry)) return nullptr;
  const std::string kind = Parser->ReadString(Entry, "Kind", "");
  std::unique_ptr<TModule> module;
  // Kind is matched exactly as stored, so "Setup" with a capital S yields no module.
  if (kind == SetupKind) module = std::make_unique<TSetupModule>(Entry);
  else if (kind == BinaryKind) module = std::make_unique<TBinaryModule>(Entry);
  else return nullptr;
  // Its result is not needed here, because the entry was checked above.
  module->LoadFromXmlFile(Parser);
  return module;
}

std::string TAction::Substitute(const std::string& Text) const {
  std::string result = Text;
  // With no variables or no text there is nothing to replace.
  if (FEnvVariables.empty() || result.empty()) return result;
  for (const auto& [name, value] : FEnvVariables) {
    // An empty name would match at every position, so it is skipped.
    if (name.empty()) continue;
    const std::string lowerName = AsciiLowerCase(name);
    std::string out;
    size_t start = 0;
    // Matches are found in a lower-cased copy of the current result, but the found offsets cut the
    // original text, so unmatched text keeps its case. With {app} set to /opt/v, "{APP}/Bin"
    // becomes "/opt/v/Bin".
    const std::string lowerText = AsciiLowerCase(result);
    for (size_t at = lowerText.find(lowerName); at != std::string::npos;
         at = lowerText.find(lowerName, start)) {
      out.append(result, start, at - start);
      out += value;
      // The search resumes after each match, so inserted values are not searched again for this
      // name. Later pairs do see values inserted by earlier ones.
      start = at + name.size();
    }
    out.append(result, start, std::string::npos);
    result = std::move(out);
  }
  return result;
}

}  // namespace velvorin::update
