#include "services/xml/XMLParser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/Folders.h"
#include "platform/TextEncoding.h"

namespace velvorin {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// UTF-16 file bytes; an odd last byte becomes U+FFFD.
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t k = 0; k < units.size(); ++k) {
    const auto a = static_cast<unsigned char>(bytes[2 * k]);
    const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
    units[k] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  }
  std::string out = Utf16ToUtf8(units);
  if (bytes.size() % 2) AppendUtf8(out, ReplacementCharacter);
  return out;
}

std::string DecodeBytes(std::string_view bytes) {
  if (bytes.substr(0, 3) == Utf8Bom) return SanitizeUtf8(bytes.substr(3));
  if (bytes.size() >= 2) {
    const auto a = static_cast<unsigned char>(bytes[0]);
    const auto b = static_cast<unsigned char>(bytes[1]);
    if (a == 0xFF && b == 0xFE) return Utf16BytesToUtf8(bytes.substr(2), false);
    if (a == 0xFE && b == 0xFF) return Utf16BytesToUtf8(bytes.substr(2), true);
  }
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return AnsiToUtf8(bytes);
}

uint32_t FoldCase(uint32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  if (cp >= 0x100 && cp <= 0x137) return cp | 1;
  if (cp >= 0x139 && cp <= 0x148) return (cp & 1) ? cp + 1 : cp;
  if (cp >= 0x14A && cp <= 0x177) return cp | 1;
  if (cp == 0x178) return 0xFF;
  if (cp >= 0x179 && cp <= 0x17E) return (cp & 1) ? cp + 1 : cp;
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Case-insensitive search for an ASCII needle (entity names), from `from`.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && LowerAscii(text[i + k]) == LowerAscii(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to, bool ignoreCase) {
  if (from.empty()) return;
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t p = ignoreCase ? FindNoCase(text, from, start) : text.find(from, start);
    if (p == std::string::npos) break;
    out.append(text, start, p - start);
    out.append(to);
    start = p + from.size();
  }
  if (start == 0) return;
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

void DeleteFirst(std::string& text, std::string_view what) {
  const size_t p = text.find(what);
  if (p != std::string::npos) text.erase(p, what.size());
}

// Removes the markup around a name or an item, each step acting on the first
// occurrence only.
void StripMarkup(std::string& text) {
  for (int i = 0; i < 3; ++i) DeleteFirst(text, "\t");
  DeleteFirst(text, "<?xml");
  const size_t p = text.find("<!--");
  if (p != std::string::npos) {
    const size_t qFound = text.find("-->");
    // 1-based positions, 0 when missing, as the layout was defined.
    const long long p1 = static_cast<long long>(p) + 1;
    const long long q1 = qFound == std::string::npos ? 0 : static_cast<long long>(qFound) + 1;
    const long long count = q1 - p1 + 3;
    if (count >= 1) text.erase(p, static_cast<size_t>(count));
  }
  DeleteFirst(text, "?>");
  DeleteFirst(text, "</");
  DeleteFirst(text, "<");
  DeleteFirst(text, ">");
}

const std::string& Crlf() {
  static const std::string s = "\r\n";
  return s;
}

}  // namespace

namespace xml {

bool SameText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca, cb;
    const bool okA = DecodeUtf8(a, i, ca);
    const bool okB = DecodeUtf8(b, j, cb);
    if (!okA) ca = 0x110000 + static_cast<unsigned char>(a[i - 1]);
    if (!okB) cb = 0x110000 + static_cast<unsigned char>(b[j - 1]);
    if (FoldCase(ca) != FoldCase(cb)) return false;
  }
  return i == a.size() && j == b.size();
}

std::string EncodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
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

std::string DecodeText(std::string_view text) {
  std::string s(text);
  if (s.find('&') == std::string::npos) return s;
  ReplaceAll(s, "&quot;", "\"", true);
  ReplaceAll(s, "&apos;", "'", true);
  ReplaceAll(s, "&lt;", "<", true);
  ReplaceAll(s, "&gt;", ">", true);
  ReplaceAll(s, "&#10;", "\n", true);
  ReplaceAll(s, "&#13;", "\r", true);
  ReplaceAll(s, "&#9;", "\t", true);
  ReplaceAll(s, "&amp;", "&", true);
  return s;
}

std::string_view Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return text.substr(b, e - b);
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
  std::string_view t = Trim(text);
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
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (char c : t) {
    const int d = HexDigit(c);
    if (d < 0 || d >= static_cast<int>(base)) return false;
    const auto digit = static_cast<unsigned>(d);
    if (magnitude > (limit - digit) / base) return false;
    magnitude = magnitude * base + digit;
  }
  value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string ReadFileBytes(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw EXMLFileError("Cannot open file " + fileName + ": " + std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(xml::MaxDocumentBytes)) {
    ::close(fd);
    throw EXMLFileError("File too large: " + fileName);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw EXMLFileError("Cannot read file " + fileName + ": " + std::strerror(err));
    }
    if (bytes.size() + static_cast<size_t>(n) > xml::MaxDocumentBytes) {
      ::close(fd);
      throw EXMLFileError("File too large: " + fileName);
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void WriteFileAtomic(const std::string& target, std::string_view bytes) {
  // A link is followed, so the renamed file replaces what it points to, not the link.
  std::string fileName = target;
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      fileName = real;
      std::free(real);
    }
  }
  const bool replacing = ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  static std::atomic<unsigned> counter{0};
  const std::string temp =
      fileName + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    throw EXMLFileError("Cannot create file " + fileName + ": " + std::strerror(errno));
  // A file the user made private stays private.
  if (replacing) ::fchmod(fd, st.st_mode & 07777);
  auto fail = [&](const char* what) {
    const int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    throw EXMLFileError(std::string(what) + fileName + ": " + std::strerror(err));
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write file ");
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) fail("Cannot write file ");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw EXMLFileError("Cannot write file " + fileName + ": " + std::strerror(err));
  }
  if (::rename(temp.c_str(), fileName.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw EXMLFileError("Cannot replace file " + fileName + ": " + std::strerror(err));
  }
}

}  // namespace xml

// --- TXMLEntry ---

TXMLItem* TXMLEntry::FindItem(std::string_view name, bool strict) {
  for (auto& item : FItems)
    if (strict ? item.FName == name : xml::SameText(item.FName, name)) return &item;
  return nullptr;
}

const TXMLItem* TXMLEntry::FindItem(std::string_view name, bool strict) const {
  return const_cast<TXMLEntry*>(this)->FindItem(name, strict);
}

// --- TVLTextFileReader ---

TVLTextFileReader::TVLTextFileReader(std::string_view bytes) {
  const std::string text = DecodeBytes(bytes);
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

TCustomXMLParser::TCustomXMLParser(TXMLDefinition definition)
    : FXMLDefinition(std::move(definition.Definition)),
      FXMLDefinitionTag(std::move(definition.Tag)) {}

TCustomXMLParser::TCustomXMLParser(TXMLDefinition definition, const std::string& fileName,
                                   bool parseFile)
    : TCustomXMLParser(std::move(definition)) {
  FXMLFileName = fileName;
  if (parseFile) Append(fileName);
}

TCustomXMLParser::TCustomXMLParser(TXMLDefinition definition, std::istream& stream,
                                   bool parseFile)
    : TCustomXMLParser(std::move(definition)) {
  if (parseFile) Parse(stream);
}

TCustomXMLParser::~TCustomXMLParser() = default;

void TCustomXMLParser::Append(const std::string& fileName) {
  if (!FileExists(fileName)) return;
  ParseBytes(xml::ReadFileBytes(fileName));
}

void TCustomXMLParser::Parse(std::istream& stream) {
  std::string bytes;
  char buffer[65536];
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    if (bytes.size() + static_cast<size_t>(stream.gcount()) > xml::MaxDocumentBytes)
      throw EXMLFileError("Settings document too large");
    bytes.append(buffer, static_cast<size_t>(stream.gcount()));
  }
  ParseBytes(bytes);
}

void TCustomXMLParser::ParseBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  TVLTextFileReader reader(bytes);
  reader.ReadLn();  // the declaration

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
    if (line.empty() || xml::SameText(line, FXMLDefinitionTag)) continue;
    const size_t quote = line.find('"');
    if (line.find('=') != std::string::npos && quote != std::string::npos) {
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

bool TCustomXMLParser::SameName(std::string_view a, std::string_view b) const {
  return FStrictMode ? a == b : xml::SameText(a, b);
}

std::string TCustomXMLParser::ToBytes() const {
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

bool TCustomXMLParser::EntryExists(std::string_view entry) const {
  return GetEntry(entry) != nullptr;
}

TXMLEntry* TCustomXMLParser::GetEntry(std::string_view name) {
  for (auto& entry : FXMLEntries)
    if (SameName(entry->FName, name)) return entry.get();
  return nullptr;
}

const TXMLEntry* TCustomXMLParser::GetEntry(std::string_view name) const {
  return const_cast<TCustomXMLParser*>(this)->GetEntry(name);
}

void TCustomXMLParser::DeleteEntry(std::string_view entry) {
  for (auto it = FXMLEntries.begin(); it != FXMLEntries.end(); ++it) {
    if (SameName((*it)->FName, entry)) {
      FXMLEntries.erase(it);
      return;
    }
  }
}

void TCustomXMLParser::WriteString(std::string_view entry, std::string_view item,
                                   std::string_view value) {
  TXMLEntry* e = GetEntry(entry);
  if (!e) {
    auto created = std::make_unique<TXMLEntry>();
    created->FName = std::string(entry);
    e = created.get();
    FXMLEntries.push_back(std::move(created));
  }
  if (TXMLItem* i = e->FindItem(item, FStrictMode)) {
    i->FValue = std::string(value);
    return;
  }
  e->FItems.push_back(TXMLItem{std::string(item), std::string(value)});
}

void TCustomXMLParser::WriteInteger(std::string_view entry, std::string_view item, int32_t value) {
  WriteString(entry, item, std::to_string(value));
}

void TCustomXMLParser::WriteBool(std::string_view entry, std::string_view item, bool value) {
  WriteString(entry, item, value ? "1" : "0");
}

std::string TCustomXMLParser::ReadString(std::string_view entry, std::string_view item,
                                         std::string_view defaultValue) const {
  if (const TXMLEntry* e = GetEntry(entry))
    if (const TXMLItem* i = e->FindItem(item, FStrictMode)) return i->FValue;
  return std::string(defaultValue);
}

int32_t TCustomXMLParser::ReadInteger(std::string_view entry, std::string_view item,
                                      int32_t defaultValue) const {
  const std::string text = ReadString(entry, item, std::to_string(defaultValue));
  int64_t value;
  if (!xml::TryStrToInt64(text, value)) return defaultValue;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

bool TCustomXMLParser::ReadBool(std::string_view entry, std::string_view item,
                                bool defaultValue) const {
  return ReadString(entry, item, defaultValue ? "1" : "0") != "0";
}

}  // namespace velvorin
