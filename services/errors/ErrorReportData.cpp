/*
 * Holds an error report: a message, an ID, four line lists (system information, stack trace,
 * session, history) and the paths of a screenshot and an events file. Contents are addressed
 * through TErrorReportDataContent. ListOf maps the four text kinds to the list members, so
 * HasContent and GetContent share one lookup, and AllContents fixes the order of a combined text.
 * MaskPrivateText and MaskPrivateData hide document paths, the home folder, other absolute paths
 * and the user name before the report leaves the machine. ReportIDFromStack derives a stable ID
 * from the first stack lines.
 */
#include "services/errors/ErrorReportData.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "services/SystemInformation.h"

namespace velvorin {

namespace {

// Returns a pointer to a list member, or null for the two contents that are file paths instead of
// lists.
std::shared_ptr<TStringList> TErrorReportData::*ListOf(TErrorReportDataContent Content) {
  switch (Content) {
    case TErrorReportDataContent::SystemInfo: return &TErrorReportData::SystemInfo;
    case TErrorReportDataContent::StrackTrace: return &TErrorReportData::StackTrace;
    case TErrorReportDataContent::Session: return &TErrorReportData::Session;
    case TErrorReportDataContent::History: return &TErrorReportData::History;
    default: return nullptr;
  }
}

const char* HeadingOf(TErrorReportDataContent Content) {
  switch (Content) {
    case TErrorReportDataContent::StrackTrace: return "Error Data:";
    case TErrorReportDataContent::Session: return "Session Data:";
    case TErrorReportDataContent::History: return "Events History:";
    default: return nullptr;
  }
}

// The order in which the combined GetContent joins blocks and HasContent checks them.
constexpr TErrorReportDataContent AllContents[] = {
    TErrorReportDataContent::SystemInfo, TErrorReportDataContent::StrackTrace, TErrorReportDataContent::Session,
    TErrorReportDataContent::History,    TErrorReportDataContent::Screenshot,  TErrorReportDataContent::Events};

}  // namespace

TErrorReportData TErrorReportData::Create(const std::string& ID, const std::string& Msg) {
  TErrorReportData data;
  data.ID = ID;
  data.Msg = Msg;
  data.SystemInfo = std::make_shared<TStringList>();
  data.StackTrace = std::make_shared<TStringList>();
  data.Session = std::make_shared<TStringList>();
  data.History = std::make_shared<TStringList>();
  return data;
}

// This overload leaves the four lists null and the ID at its default. The content methods and
// MaskPrivateData all test for null lists.
TErrorReportData TErrorReportData::Create(const std::string& Msg) {
  TErrorReportData data;
  data.Msg = Msg;
  return data;
}

bool TErrorReportData::HasContent(TErrorReportDataContent Content) const {
  if (auto list = ListOf(Content)) return (this->*list) && !(this->*list)->empty();
  // Any non-list content other than Screenshot is taken as the events file. It counts only while
  // the file still exists.
  const std::string& path = Content == TErrorReportDataContent::Screenshot ? Screenshot : Events;
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool TErrorReportData::HasContent(TErrorReportDataContents Contents) const {
  for (auto content : AllContents)
    if (Contents.Contains(content) && HasContent(content)) return true;
  return false;
}

TStringList TErrorReportData::GetContent(TErrorReportDataContent Content) const {
  TStringList result;
  auto list = ListOf(Content);
  if (!list || !(this->*list) || (this->*list)->empty()) return result;
  if (const char* heading = HeadingOf(Content)) result.emplace_back(heading);
  result.insert(result.end(), (this->*list)->begin(), (this->*list)->end());
  return result;
}

TStringList TErrorReportData::GetContent(TErrorReportDataContents Contents) const {
  TStringList result;
  for (auto content : AllContents) {
    if (!Contents.Contains(content)) continue;
    TStringList block = GetContent(content);
    if (block.empty()) continue;
    // A blank line separates blocks, and only non-empty blocks get one, so the text never starts
    // or ends with a blank line.
    if (!result.empty()) result.emplace_back();
    result.insert(result.end(), block.begin(), block.end());
  }
  return result;
}

void TErrorReportData::Clear() {
  std::error_code ec;
  // Only the screenshot file is deleted, while the events path is simply forgotten. After Clear
  // the lists are null.
  if (!Screenshot.empty()) std::filesystem::remove(Screenshot, ec);
  ID = EmptyReportID;
  Msg.clear();
  SystemInfo.reset();
  StackTrace.reset();
  Session.reset();
  History.reset();
  Screenshot.clear();
  Events.clear();
}

namespace {

std::string ReplaceAll(const std::string& Text, const std::string& What, const std::string& With) {
  // An empty pattern would be found at every position without advancing, so the text is returned
  // as it is. Example: replacing "a" with "x" in "a/b/a" gives "x/b/x".
  if (What.empty()) return Text;
  std::string result;
  size_t from = 0;
  for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, from)) {
    result += Text.substr(from, at - from) + With;
    from = at + What.size();
  }
  return result + Text.substr(from);
}

// "/" stays "/" because the loop keeps at least one character.
std::string WithoutTrailingSlash(std::string Path) {
  while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
  return Path;
}

bool EndsPath(char C) {
  return C == '\n' || C == '\r' || C == '\t' || C == '"' || C == '\'' || C == '<' || C == '>' || C == '|';
}

// Where a path may begin: at the start or after a blank, a quote, a bracket or a
// separator sign; never "//" (as in "https://").
bool StartsPath(const std::string& Text, size_t At) {
  const size_t slash = Text[At] == '~' ? At + 1 : At;
  if (slash >= Text.size() || Text[slash] != '/') return false;
  if (slash + 1 >= Text.size() || Text[slash + 1] == '/' || std::isspace(static_cast<unsigned char>(Text[slash + 1])))
    return false;
  if (At == 0) return true;
  const char before = Text[At - 1];
  // The path of a "file://" address.
  if (before == '/' && At >= 3 && Text.compare(At - 3, 3, "://") == 0) return true;
  return std::isspace(static_cast<unsigned char>(before)) || std::strchr("\"'([{<=,;:", before) != nullptr;
}

// Every absolute path (or one under "~") keeps only its last part: its folders become
// "***". A path runs to the end of its line or quote, or to a blank before the next
// path, so folders with blanks in their names are masked whole.
std::string MaskPaths(const std::string& Text) {
  std::string result;
  size_t from = 0;
  for (size_t at = 0; at < Text.size();) {
    if (!StartsPath(Text, at)) {
      ++at;
      continue;
    }
    size_t end = at + 1;
    while (end < Text.size() && !EndsPath(Text[end]) &&
           !(Text[end] == ' ' && end + 1 < Text.size() && Text[end + 1] == '/'))
      ++end;
    const size_t lastSlash = Text.rfind('/', end - 1);
    result += Text.substr(from, at - from) + "***";
    from = lastSlash;
    at = end;
  }
  return result + Text.substr(from);
}

}  // namespace

TReportPrivacy TReportPrivacy::OfThisProcess(std::vector<std::string> DocumentPaths) {
  TReportPrivacy privacy;
  privacy.UserName = TSystemInformation::UserName();
  // With HOME unset the home folder is empty, and MaskPrivateText skips it.
  if (const char* home = std::getenv("HOME")) privacy.HomeFolder = home;
  privacy.DocumentPaths = std::move(DocumentPaths);
  return privacy;
}

std::string MaskPrivateText(const std::string& Text, const TReportPrivacy& Privacy) {
  std::string result = Text;
  // Longest first, so a document path inside the home folder is masked whole.
  std::vector<std::string> paths = Privacy.DocumentPaths;
  std::sort(paths.begin(), paths.end(), [](const auto& A, const auto& B) { return A.size() > B.size(); });
  for (const std::string& path : paths) {
    if (path.find('/') == std::string::npos) continue;
    result = ReplaceAll(result, path, "***/" + std::filesystem::path(path).filename().string());
  }
  // "/" alone or a one-letter home would mask every path separator.
  if (const std::string home = WithoutTrailingSlash(Privacy.HomeFolder); home.size() > 2)
    result = ReplaceAll(result, home, "~");
  // Any other path (the file of a failed open, a folder outside the home) the same way.
  result = MaskPaths(result);
  return TSystemInformation::MaskUserName(result, Privacy.UserName);
}

void MaskPrivateData(TErrorReportData& Report, const TReportPrivacy& Privacy) {
  Report.Msg = MaskPrivateText(Report.Msg, Privacy);
  for (auto list : {Report.SystemInfo, Report.StackTrace, Report.Session, Report.History})
    if (list)
      for (std::string& line : *list) line = MaskPrivateText(line, Privacy);
}

TErrorReportDataContents ReportedContents() {
  return {TErrorReportDataContent::SystemInfo, TErrorReportDataContent::StrackTrace, TErrorReportDataContent::Session,
          TErrorReportDataContent::History};
}

std::string ReportIDFromStack(const TStringList& Stack) {
  std::string key;
  int taken = 0;
  for (const std::string& line : Stack) {
    // At most three parts are used, and empty parts are skipped without counting.
    if (taken == 3) break;
    std::string part = line;
    // From a line like "x [Foo.Bar] y", only "Foo.Bar" is used. If '[' has no matching ']', the
    // part runs from '[' to the end of the line, including the '['.
    if (const size_t open = line.find('['); open != std::string::npos) {
      const size_t close = line.find(']', open + 1);
      part = close == std::string::npos ? line.substr(open) : line.substr(open + 1, close - open - 1);
    }
    if (part.empty()) continue;
    key += part;
    ++taken;
  }
  // Only ASCII letters are upper-cased, so stacks that differ only in letter case get the same ID.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  // MD5 gives 16 bytes, written as 32 upper-case hex digits.
  EVP_Digest(key.data(), key.size(), digest, &length, EVP_md5(), nullptr);
  static const char digits[] = "0123456789ABCDEF";
  std::string id;
  for (unsigned i = 0; i < length; ++i) {
    id += digits[digest[i] >> 4];
    id += digits[digest[i] & 15];
  }
  return id;
}

}  // namespace velvorin
