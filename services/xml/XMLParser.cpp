/*
 * Reads, writes and looks up line-based settings documents. Bytes from a file or stream are
 * decoded to UTF-8 and split into lines by TVLTextFileReader. ParseBytes then skips the first line
 * and every line up to the root tag, and turns each later line into an entry or into an item of
 * the open entry once StripMarkup has removed its markup. ToBytes writes the same layout back, one
 * attribute per line, and UpdateFile replaces the remembered file with that text. Lookups return
 * the first match, compared exactly in strict mode and otherwise through the case folding of
 * xml::SameText.
 */
#include "services/xml/XMLParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/Folders.h"
#include "platform/SafeFile.h"
#include "platform/TextEncoding.h"

namespace velvorin {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// UTF-16 file bytes; an odd last byte becomes U+FFFD.
std::string Utf16BytesToUtf8(std::string_view Bytes, bool BigEndian) {
  // Each pair of bytes becomes one UTF-16 unit in the byte order the mark chose; an odd trailing
  // byte is left out of the units and is added as one replacement character at the end.
  std::u16string units(Bytes.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k) {
    const auto a = static_cast<unsigned char>(Bytes[2 * k]);
    const auto b = static_cast<unsigned char>(Bytes[2 * k + 1]);
    units[k] = static_cast<char16_t>(BigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  std::string out = Utf16ToUtf8(units);
  if (Bytes.size() % 2) AppendUtf8(out, ReplacementCharacter);
  return out;
}

std::string DecodeBytes(std::string_view Bytes) {
  // The checks run in this order: the UTF-8 mark, then the two UTF-16 marks, then unmarked text
  // that is already valid UTF-8, and only then the single-byte conversion.
  if (Bytes.substr(0, 3) == Utf8Bom) return SanitizeUtf8(Bytes.substr(3));
  if (Bytes.size() >= 2) {
    const auto a = static_cast<unsigned char>(Bytes[0]);
    const auto b = static_cast<unsigned char>(Bytes[1]);
    if (a == 0xFF && b == 0xFE) return Utf16BytesToUtf8(Bytes.substr(2), false);
    if (a == 0xFE && b == 0xFF) return Utf16BytesToUtf8(Bytes.substr(2), true);
  }
  if (IsValidUtf8(Bytes)) return std::string(Bytes);
  return AnsiToUtf8(Bytes);
}

uint32_t FoldCase(uint32_t Cp) {
  // Maps an upper-case letter to its lower-case partner so that both sides of a comparison reach
  // the same value; code points outside these ranges are returned unchanged.
  if (Cp < 0x80) return (Cp >= 'A' && Cp <= 'Z') ? Cp + 32 : Cp;
  if (Cp >= 0xC0 && Cp <= 0xDE && Cp != 0xD7) return Cp + 32;
  // In these ranges the upper-case letter of each pair is at the even code point, so setting the
  // low bit gives its partner.
  if (Cp >= 0x100 && Cp <= 0x137) return Cp | 1;
  // Here the pairs start at an odd code point, so odd values step up by one.
  if (Cp >= 0x139 && Cp <= 0x148) return (Cp & 1) ? Cp + 1 : Cp;
  if (Cp >= 0x14A && Cp <= 0x177) return Cp | 1;
  if (Cp == 0x178) return 0xFF;
  if (Cp >= 0x179 && Cp <= 0x17E) return (Cp & 1) ? Cp + 1 : Cp;
  if (Cp >= 0x391 && Cp <= 0x3AB && Cp != 0x3A2) return Cp + 32;
  if (Cp >= 0x410 && Cp <= 0x42F) return Cp + 32;
  if (Cp >= 0x400 && Cp <= 0x40F) return Cp + 80;
  return Cp;
}

char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C; }

// Case-insensitive search for an ASCII needle (entity names), from `from`.
size_t FindNoCase(std::string_view Text, std::string_view Needle, size_t From) {
  if (Needle.size() > Text.size()) return std::string_view::npos;
  for (size_t i = From; i + Needle.size() <= Text.size(); ++i) {
    size_t k = 0;
    while (k < Needle.size() && LowerAscii(Text[i + k]) == LowerAscii(Needle[k])) ++k;
    if (k == Needle.size()) return i;
  }
  return std::string_view::npos;
}

void ReplaceAll(std::string& Text, std::string_view From, std::string_view To, bool IgnoreCase) {
  // An empty pattern would match at every position without moving on, so it is refused.
  if (From.empty()) return;
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t p = IgnoreCase ? FindNoCase(Text, From, start) : Text.find(From, start);
    if (p == std::string::npos) break;
    out.append(Text, start, p - start);
    out.append(To);
    start = p + From.size();
  }
  // Every match moves start past a non-empty pattern, so a start still at 0 means there was no
  // match and the text is left as it was.
  if (start == 0) return;
  out.append(Text, start, std::string::npos);
  Text = std::move(out);
}

void DeleteFirst(std::string& Text, std::string_view What) {
  const size_t p = Text.find(What);
  if (p != std::string::npos) Text.erase(p, What.size());
}

// Removes the markup around a name or an item, each step acting on the first
// occurrence only.
void StripMarkup(std::string& Text) {
  // Removes the first three TABs wherever they are; the writer indents by at most two.
  for (int i = 0; i < 3; ++i) DeleteFirst(Text, "\t");
  DeleteFirst(Text, "<?xml");
  const size_t p = Text.find("<!--");
  if (p != std::string::npos) {
    const size_t qFound = Text.find("-->");
    // 1-based positions, 0 when missing, as the layout was defined.
    const long long p1 = static_cast<long long>(p) + 1;
    const long long q1 = qFound == std::string::npos ? 0 : static_cast<long long>(qFound) + 1;
    // The erased run reaches from "<!--" through the last character of "-->": for "<!--x-->" p1 is
    // 1, q1 is 6, and the count 6-1+3 = 8 covers the whole comment.
    const long long count = q1 - p1 + 3;
    if (count >= 1) Text.erase(p, static_cast<size_t>(count));
  }
  DeleteFirst(Text, "?>");
  // "</" must go before "<" so that a closing tag loses both characters; then one ">" goes, which
  // turns "</Window>" into "Window".
  DeleteFirst(Text, "</");
  DeleteFirst(Text, "<");
  DeleteFirst(Text, ">");
}

const std::string& Crlf() {
  static const std::string s = "\r\n";
  return s;
}

}  // namespace

namespace xml {

bool SameText(std::string_view A, std::string_view B) {
  size_t i = 0, j = 0;
  while (i < A.size() && j < B.size()) {
    char32_t ca, cb;
    const bool okA = DecodeUtf8(A, i, ca);
    const bool okB = DecodeUtf8(B, j, cb);
    // A byte that does not decode gets a value above the Unicode range built from the byte itself,
    // so it matches only the same raw byte and never a real character.
    if (!okA) ca = 0x110000 + static_cast<unsigned char>(A[i - 1]);
    if (!okB) cb = 0x110000 + static_cast<unsigned char>(B[j - 1]);
    if (FoldCase(ca) != FoldCase(cb)) return false;
  }
  // The texts are equal only when both run out together, so a prefix never matches.
  return i == A.size() && j == B.size();
}

std::string EncodeText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (char c : Text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      // Reading drops TABs of a line, so a TAB inside a text is written as a
      // character reference to survive.
      case '\t': out += "&#9;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string DecodeText(std::string_view Text) {
  std::string s(Text);
  if (s.find('&') == std::string::npos) return s;
  ReplaceAll(s, "&quot;", "\"", true);
  ReplaceAll(s, "&apos;", "'", true);
  ReplaceAll(s, "&lt;", "<", true);
  ReplaceAll(s, "&gt;", ">", true);
  ReplaceAll(s, "&#10;", "\n", true);
  ReplaceAll(s, "&#13;", "\r", true);
  ReplaceAll(s, "&#9;", "\t", true);
  // &amp; is decoded last so that an escaped reference stays literal: "&amp;lt;" becomes "&lt;",
  // not "<". References are matched without regard to case.
  ReplaceAll(s, "&amp;", "&", true);
  return s;
}

std::string_view Trim(std::string_view Text) {
  size_t b = 0, e = Text.size();
  while (b < e && static_cast<unsigned char>(Text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(Text[e - 1]) <= 32) --e;
  return Text.substr(b, e - b);
}

bool TryStrToInt64(std::string_view Text, int64_t& Value) {
  std::string_view t = Trim(Text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  unsigned base = 10;
  if (!t.empty() && t[0] == '$') {
    base = 16;
    t.remove_prefix(1);
  } else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    base = 16;
    t.remove_prefix(2);
  }
  if (t.empty()) return false;
  uint64_t magnitude = 0;
  // A negative number may reach one more than a positive one, so "-9223372036854775808" is
  // accepted while the same digits without a sign fail.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (char c : t) {
    const int d = HexDigit(c);
    if (d < 0 || d >= static_cast<int>(base)) return false;
    const auto digit = static_cast<unsigned>(d);
    // Checks before multiplying that magnitude * base + digit stays within the limit, so the
    // unsigned value never wraps.
    if (magnitude > (limit - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  Value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

std::string ReadFileBytes(const std::string& FileName) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw EXMLFileError("Cannot open file " + FileName + ": " + std::strerror(errno));
  struct stat st;
  // The up-front size check rejects a large file without reading it; the running check in the loop
  // still applies when fstat fails or the file grows while it is read.
  if (::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(xml::MaxDocumentBytes)) {
    ::close(fd);
    throw EXMLFileError("File too large: " + FileName);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw EXMLFileError("Cannot read file " + FileName + ": " + std::strerror(err));
    }
    if (bytes.size() + static_cast<size_t>(n) > xml::MaxDocumentBytes) {
      ::close(fd);
      throw EXMLFileError("File too large: " + FileName);
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void WriteFileAtomic(const std::string& Target, std::string_view Bytes) {
  try {
    WriteFileSafely(Target, Bytes);
  } catch (const ESafeFileError& e) {
    // The step where the safe write failed picks the message, and the errno it carries is appended
    // as text.
    const char* what = e.Step() == TSafeFileStep::Create  ? "Cannot create file "
                       : e.Step() == TSafeFileStep::Write ? "Cannot write file "
                                                          : "Cannot replace file ";
    throw EXMLFileError(what + e.FileName() + ": " + std::strerror(e.Error()));
  }
}

}  // namespace xml

// --- TXMLEntry ---

TXMLItem* TXMLEntry::FindItem(std::string_view Name, bool Strict) {
  for (auto& item : FItems)
    if (Strict ? item.FName == Name : xml::SameText(item.FName, Name)) return &item;
  return nullptr;
}

const TXMLItem* TXMLEntry::FindItem(std::string_view Name, bool Strict) const {
  return const_cast<TXMLEntry*>(this)->FindItem(Name, Strict);
}

// --- TVLTextFileReader ---

TVLTextFileReader::TVLTextFileReader(std::string_view Bytes) {
  const std::string text = DecodeBytes(Bytes);
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t p = start;
    while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
    FStrings.emplace_back(text, start, p - start);
    if (p < n && text[p] == '\r' && p + 1 < n && text[p + 1] == '\n') ++p;
    start = p + 1;
  }
}

std::string TVLTextFileReader::ReadLn() {
  if (Eof()) return std::string();
  return FStrings[FCursor++];
}

// --- TCustomXMLParser ---

TCustomXMLParser::TCustomXMLParser(TXMLDefinition Definition)
    : FXMLDefinition(std::move(Definition.Definition)),
      FXMLDefinitionTag(std::move(Definition.Tag)) {}

TCustomXMLParser::TCustomXMLParser(TXMLDefinition Definition, const std::string& FileName,
                                   bool ParseFile)
    : TCustomXMLParser(std::move(Definition)) {
  // The name is kept even when the file is not parsed, so UpdateFile can write to it later.
  FXMLFileName = FileName;
  if (ParseFile) Append(FileName);
}

TCustomXMLParser::TCustomXMLParser(TXMLDefinition Definition, std::istream& Stream,
                                   bool ParseFile)
    : TCustomXMLParser(std::move(Definition)) {
  if (ParseFile) Parse(Stream);
}

TCustomXMLParser::~TCustomXMLParser() = default;

void TCustomXMLParser::Append(const std::string& FileName) {
  // A missing file adds nothing and raises no error.
  if (!FileExists(FileName)) return;
  ParseBytes(xml::ReadFileBytes(FileName));
}

void TCustomXMLParser::Parse(std::istream& Stream) {
  std::string bytes;
  char buffer[65536];
  // The loop keeps going while a full buffer was read or the last short read still delivered
  // bytes, so it ends at the end of the stream.
  while (Stream.read(buffer, sizeof buffer) || Stream.gcount() > 0) {
    if (bytes.size() + static_cast<size_t>(Stream.gcount()) > xml::MaxDocumentBytes)
      throw EXMLFileError("Settings document too large");
    bytes.append(buffer, static_cast<size_t>(Stream.gcount()));
  }
  ParseBytes(bytes);
}

void TCustomXMLParser::ParseBytes(std::string_view Bytes) {
  if (Bytes.empty()) return;
  TVLTextFileReader reader(Bytes);
  reader.ReadLn();  // the declaration

  // Lines up to and including the one that names the root tag are skipped; when no such line
  // exists, nothing is read.
  bool rootFound = false;
  while (!reader.Eof()) {
    std::string line = reader.ReadLn();
    StripMarkup(line);
    if (xml::SameText(line, FXMLDefinitionTag)) {
      rootFound = true;
      break;
    }
  }
  if (!rootFound) return;

  TXMLEntry* current = nullptr;
  while (!reader.Eof()) {
    std::string line(xml::Trim(reader.ReadLn()));
    StripMarkup(line);
    // Blank lines are skipped, and so is the closing root tag, which strips down to the tag name.
    if (line.empty() || xml::SameText(line, FXMLDefinitionTag)) continue;
    const size_t quote = line.find('"');
    // A line holding both '=' and a quote is an item. For \t\tLeft="10" the quote is at 5, the
    // name is the 4 characters before the '=', "Left", and the value is the text between the
    // quotes, "10".
    if (line.find('=') != std::string::npos && quote != std::string::npos) {
      // Items that come before the first entry have no owner and are dropped.
      if (!current) continue;
      TXMLItem item;
      item.FName = xml::DecodeText(std::string_view(line).substr(0, quote == 0 ? 0 : quote - 1));
      const size_t close = line.find('"', quote + 1);
      if (close != std::string::npos)
        item.FValue = xml::DecodeText(std::string_view(line).substr(quote + 1, close - quote - 1));
      current->FItems.push_back(std::move(item));
    } else if (current) {
      current = nullptr;
    } else {
      auto entry = std::make_unique<TXMLEntry>();
      entry->FName = xml::DecodeText(line);
      current = entry.get();
      FXMLEntries.push_back(std::move(entry));
    }
  }
}

void TCustomXMLParser::Clear() { FXMLEntries.clear(); }

bool TCustomXMLParser::SameName(std::string_view A, std::string_view B) const {
  return FStrictMode ? A == B : xml::SameText(A, B);
}

std::string TCustomXMLParser::ToBytes() const {
  // The layout is the mark, the declaration, the definition line and the root tag. Each entry
  // follows as an opening line, one indented line per item with the tag's '>' after the last one,
  // and a closing line. Every line ends in CRLF.
  std::string out(Utf8Bom);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Crlf();
  out += FXMLDefinition + Crlf();
  out += "<" + FXMLDefinitionTag + ">" + Crlf();
  for (const auto& entry : FXMLEntries) {
    const std::string name = xml::EncodeText(entry->FName);
    out += "\t<" + name;
    for (const auto& item : entry->FItems) {
      out += Crlf();
      out += "\t\t" + xml::EncodeText(item.FName) + "=\"" + xml::EncodeText(item.FValue) + "\"";
    }
    out += ">" + Crlf();
    out += "\t</" + name + ">" + Crlf();
  }
  out += "</" + FXMLDefinitionTag + ">" + Crlf();
  return out;
}

void TCustomXMLParser::UpdateFile() const {
  if (FXMLFileName.empty()) return;
  xml::WriteFileAtomic(FXMLFileName, ToBytes());
}

bool TCustomXMLParser::EntryExists(std::string_view Entry) const {
  return GetEntry(Entry) != nullptr;
}

TXMLEntry* TCustomXMLParser::GetEntry(std::string_view Name) {
  for (auto& entry : FXMLEntries)
    if (SameName(entry->FName, Name)) return entry.get();
  return nullptr;
}

const TXMLEntry* TCustomXMLParser::GetEntry(std::string_view Name) const {
  return const_cast<TCustomXMLParser*>(this)->GetEntry(Name);
}

void TCustomXMLParser::DeleteEntry(std::string_view Entry) {
  for (auto it = FXMLEntries.begin(); it != FXMLEntries.end(); ++it) {
    if (SameName((*it)->FName, Entry)) {
      FXMLEntries.erase(it);
      return;
    }
  }
}

void TCustomXMLParser::WriteString(std::string_view Entry, std::string_view Item,
                                   std::string_view Value) {
  TXMLEntry* e = GetEntry(Entry);
  // A missing entry is created at the end under the name exactly as given.
  if (!e) {
    auto created = std::make_unique<TXMLEntry>();
    created->FName = std::string(Entry);
    e = created.get();
    FXMLEntries.push_back(std::move(created));
  }
  // An existing item keeps its position and its name and only takes the new value; otherwise the
  // item is appended.
  if (TXMLItem* i = e->FindItem(Item, FStrictMode)) {
    i->FValue = std::string(Value);
    return;
  }
  e->FItems.push_back(TXMLItem{std::string(Item), std::string(Value)});
}

void TCustomXMLParser::WriteInteger(std::string_view Entry, std::string_view Item, int32_t Value) {
  WriteString(Entry, Item, std::to_string(Value));
}

void TCustomXMLParser::WriteBool(std::string_view Entry, std::string_view Item, bool Value) {
  WriteString(Entry, Item, Value ? "1" : "0");
}

std::string TCustomXMLParser::ReadString(std::string_view Entry, std::string_view Item,
                                         std::string_view DefaultValue) const {
  if (const TXMLEntry* e = GetEntry(Entry))
    if (const TXMLItem* i = e->FindItem(Item, FStrictMode)) return i->FValue;
  return std::string(DefaultValue);
}

int32_t TCustomXMLParser::ReadInteger(std::string_view Entry, std::string_view Item,
                                      int32_t DefaultValue) const {
  // The default goes in as text, so a missing item parses back to the default.
  const std::string text = ReadString(Entry, Item, std::to_string(DefaultValue));
  int64_t value;
  if (!xml::TryStrToInt64(text, value)) return DefaultValue;
  // A value outside 32 bits keeps its low 32 bits, so "4294967295" reads as -1.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

bool TCustomXMLParser::ReadBool(std::string_view Entry, std::string_view Item,
                                bool DefaultValue) const {
  // Only the exact text "0" reads as false; any other stored text, the empty one included, reads
  // as true.
  return ReadString(Entry, Item, DefaultValue ? "1" : "0") != "0";
}

}  // namespace velvorin
