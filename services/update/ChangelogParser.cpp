/*
 * Renders the bracket mark-up of update release notes and picks the section for the user's
 * language. GetChangelogContent keeps only the lines under the matching "--content:" marker. The
 * exports then turn the mark-up into plain text, simple HTML or RTF. Each export applies its chain
 * of Replace calls, replaces the named letter entities, and finally drops any bracket tag left
 * over with StripTags. Any exception in an export is logged and turns the result into an empty
 * string.
 */
#include "services/update/ChangelogParser.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/Format.h"
#include "services/Log.h"
#include "services/update/ProductUpdaterConfiguration.h"

namespace velvorin {

namespace {

using Log = TLog<TChangelogParser>;

const char* const Bullet = "   \u2022 ";

// Folds only the ASCII letters A to Z, so bytes of UTF-8 sequences are compared exactly.
char Lower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

// Returns the position of the first match at or after From, or npos. The case-insensitive search
// compares byte by byte at each position.
size_t FindText(const std::string& Text, const std::string& What, size_t From, bool IgnoreCase) {
  if (!IgnoreCase) return Text.find(What, From);
  for (size_t i = From; i + What.size() <= Text.size(); ++i) {
    size_t k = 0;
    while (k < What.size() && Lower(Text[i + k]) == Lower(What[k])) ++k;
    if (k == What.size()) return i;
  }
  return std::string::npos;
}

// Every occurrence replaced; letter case ignored unless Exact.
std::string Replace(const std::string& Text, const std::string& What, const std::string& With, bool Exact = false) {
  std::string result;
  size_t start = 0;
  // Searching resumes in the input after each match, so the inserted text is never searched again
  // and a replacement that contains its own pattern cannot repeat.
  for (size_t at = FindText(Text, What, 0, !Exact); at != std::string::npos; at = FindText(Text, What, start, !Exact)) {
    result.append(Text, start, at - start);
    result += With;
    start = at + What.size();
  }
  result.append(Text, start, std::string::npos);
  return result;
}

std::string ReplaceEntities(std::string Text) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&Auml;", "\u00C4"}, {"&auml;", "\u00E4"}, {"&Ouml;", "\u00D6"}, {"&ouml;", "\u00F6"},
      {"&Uuml;", "\u00DC"}, {"&uuml;", "\u00FC"}, {"&szlig;", "\u00DF"}};
  // The entity names differ in letter case, so matching is exact.
  for (const auto& [entity, letter] : entities) Text = Replace(Text, entity, letter, true);
  return Text;
}

// Line breaks and lists, shared by the text and HTML exports.
std::string LinesAndLists(std::string Text) {
  // Breaks become CRLF first so that the next patterns can merge a list tag with the breaks around
  // it: "a[BR][list][BR]" becomes "a\r\n[list]\r\n" and then "a\r\n".
  Text = Replace(Text, "[BR]", "\r\n");
  Text = Replace(Text, "\r\n[list]\r\n", "\r\n");
  Text = Replace(Text, "[list]\r\n", "\r\n");
  Text = Replace(Text, "[list]", "\r\n");
  Text = Replace(Text, "\r\n[/list]\r\n", "\r\n");
  Text = Replace(Text, "[/list]", "");
  Text = Replace(Text, "[*]", Bullet, true);
  Text = Replace(Text, "[LI]", Bullet);
  return Replace(Text, "[/LI]", "");
}

std::string KindMarkers(std::string Text, bool UseEmoji) {
  // The kind prefixes are matched in any letter case and become either an emoji or an indented
  // bullet.
  Text = Replace(Text, "FEATURE:", UseEmoji ? "\u2714" : "   \u2022");
  Text = Replace(Text, "MISC:", UseEmoji ? "\u2795" : "   \u2022");
  return Replace(Text, "BUGFIX:", UseEmoji ? "\U0001F41E" : "   \u2022");
}

int ParseInt(std::string Text) {
  while (!Text.empty() && Text.front() == ' ') Text.erase(0, 1);
  while (!Text.empty() && Text.back() == ' ') Text.pop_back();
  int value = 0;
  auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // The text must be digits after trimming the spaces, or the exception aborts the whole RTF
  // export, which then returns empty.
  if (ec != std::errc() || end != Text.data() + Text.size() || Text.empty()) throw std::invalid_argument("Not a number: " + Text);
  return value;
}

int HexByte(const std::string& Text, size_t At) {
  if (At + 2 > Text.size()) throw std::invalid_argument("Colour too short");
  int value = 0;
  // Reads exactly two hex digits, so "#FF8000" gives the bytes 255, 128 and 0 at offsets 0, 2 and
  // 4.
  auto [end, ec] = std::from_chars(Text.data() + At, Text.data() + At + 2, value, 16);
  if (ec != std::errc() || end != Text.data() + At + 2) throw std::invalid_argument("Not a colour");
  return value;
}

std::string ColorEntry(int R, int G, int B) { return Format("\\red%d\\green%d\\blue%d;", R, G, B); }
std::string ColorEntry(uint32_t Color) {
  // Only the low 24 bits are used, so an alpha byte in 0xAARRGGBB is ignored.
  return ColorEntry((Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF);
}

// Replaces Open..Close pairs in order; Make builds the replacement from the tag's
// parameter text and the enclosed text.
template <class TMake>
std::string ReplaceBlocks(const std::string& Text, const std::string& Open, const std::string& Close, TMake Make) {
  std::string result = Text;
  // The search resumes after the inserted replacement, so tags inside an enclosed text are not
  // rebuilt. A tag without its "]" or its closing tag stops the loop and is left for StripTags.
  for (size_t at = result.find(Open); at != std::string::npos; at = result.find(Open, at)) {
    const size_t paramEnd = result.find(']', at + Open.size());
    if (paramEnd == std::string::npos) break;
    const size_t close = result.find(Close, paramEnd + 1);
    if (close == std::string::npos) break;
    const std::string parameter = result.substr(at + Open.size(), paramEnd - at - Open.size());
    const std::string inner = result.substr(paramEnd + 1, close - paramEnd - 1);
    const std::string replacement = Make(parameter, inner);
    // Replaces the whole tag from the opening tag through the end of the closing tag.
    result.replace(at, close + Close.size() - at, replacement);
    at += replacement.size();
  }
  return result;
}

}  // namespace

std::string GetChangelogContent(const std::string& Changelog, int32_t LanguageCode) {
  // The marker is compared as a prefix in any letter case, so "--content:EN" also starts the
  // English section.
  const std::string marker = std::string("--content:") + (IsGermanLanguageCode(LanguageCode) ? "de" : "en");
  std::string buffer;
  bool copying = false;
  size_t start = 0;
  // Splits on CRLF, CR or LF. An empty changelog still yields one empty line, and the loop ends
  // after the last line.
  while (start <= Changelog.size()) {
    size_t end = Changelog.find_first_of("\r\n", start);
    if (end == std::string::npos) end = Changelog.size();
    const std::string line = Changelog.substr(start, end - start);
    if (FindText(line, marker, 0, true) == 0) {
      copying = true;
    } else if (FindText(line, "--content:", 0, true) == 0) {
      if (!buffer.empty()) buffer += "\r\n";
      copying = false;
    } else if (copying) {
      buffer += line + "\r\n";
    }
    if (end == Changelog.size()) break;
    start = end + ((Changelog[end] == '\r' && end + 1 < Changelog.size() && Changelog[end + 1] == '\n') ? 2 : 1);
  }
  // Leading and trailing line breaks are trimmed: "--content:en\r\nHi\r\n--content:de\r\nHallo"
  // gives "Hi" in English.
  const size_t first = buffer.find_first_not_of("\r\n");
  if (first == std::string::npos) return std::string();
  return buffer.substr(first, buffer.find_last_not_of("\r\n") - first + 1);
}

std::string TChangelogParser::StripTags(const std::string& Text) {
  std::string result;
  int depth = 0;
  // Characters are kept only while the bracket depth is zero, so "a[b[c]]d" gives "ad".
  for (char c : Text) {
    if (c == '[') ++depth;
    else if (c == ']') --depth;
    else if (depth == 0) result += c;
  }
  return result;
}

std::string TChangelogParser::ExportAsText(const std::string& Changelog, bool UseEmoji) {
  try {
    std::string text = KindMarkers(LinesAndLists(Changelog), UseEmoji);
    // With emoji the bold tag becomes a marker followed by a space; the closing tag is then
    // removed by StripTags.
    text = Replace(text, "[b]", UseEmoji ? "\U0001F195 " : "");
    return StripTags(ReplaceEntities(text));
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to export as text");
    return std::string();
  }
}

std::string TChangelogParser::ExportAsSimpleHtml(const std::string& Changelog, bool UseEmoji) {
  try {
    std::string text = KindMarkers(LinesAndLists(Changelog), UseEmoji);
    // The HTML tags use angle brackets, so StripTags leaves them in place and only drops the
    // unknown square-bracket tags.
    text = Replace(Replace(text, "[B]", "<b>"), "[/B]", "</b>");
    text = Replace(Replace(text, "[I]", "<i>"), "[/I]", "</i>");
    text = StripTags(ReplaceEntities(text));
    return text;
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to export as simple text");
    return std::string();
  }
}

std::string TChangelogParser::ExportAsRTF(const std::string& Changelog, const TChangelogFont& DefaultFont,
                                          uint32_t DefaultTextColor, uint32_t DefaultBackgroundColor) {
  try {
    static const std::pair<const char*, const char*> controls[] = {
        {"[BR]", "\\par "}, {"[list]", ""},           {"[/list]", "\\par "}, {"[B]", "\\b "},
        {"[/B]", "\\b0 "},  {"[I]", "\\i "},          {"[/I]", "\\i0 "},     {"[U]", "\\ul "},
        {"[/U]", "\\ulnone "}, {"[S]", "\\strike "}, {"[/S]", "\\strike0 "}};
    std::string text = Changelog;
    // Tags are replaced in table order; list items are turned into bullets only once the list tags
    // have been handled.
    for (const auto& [tag, control] : controls) {
      text = Replace(text, tag, control);
      if (std::string(tag) == "[/list]") text = Replace(text, "[*]", Bullet, true);
    }
    text = Replace(text, "\r\n", "\\par ", true);
    // Replacing each tag with itself, in any letter case, writes it the way ReplaceBlocks expects,
    // since its search is case sensitive.
    for (const char* tag : {"[COLOR:#", "[/COLOR]", "[BACKGROUND:#", "[/BACKGROUND]", "[FONT:", "[/FONT]", "[SIZE:", "[/SIZE]"})
      text = Replace(text, tag, tag);
    text = Replace(Replace(text, "[key]", ""), "[/key]", "");
    text = Replace(Replace(text, "[LI]", Bullet), "[/LI]", "\\par ");
    text = ReplaceEntities(text);

    // Rounds the point size; RTF sizes are in half points, so a 10 pt default becomes \fs20.
    const int defaultSize = static_cast<int>(DefaultFont.Size + 0.5);
    std::string fonts = Format("{\\f%d\\fswiss\\fcharset1 %s;}", 0, DefaultFont.Family);
    int fontNumber = 0;
    // Each FONT block adds the next font number to the table, from 1 upward, and switches back to
    // font 0 after its text.
    text = ReplaceBlocks(text, "[FONT:", "[/FONT]", [&](const std::string& Name, const std::string& Inner) {
      ++fontNumber;
      fonts += Format("{\\f%d\\fswiss\\fcharset1 %s;}", fontNumber, Name);
      return Format("\\f%d %s\\f0 ", fontNumber, Inner);
    });
    text = Format("\\fs%d ", defaultSize * 2) + text;
    text = ReplaceBlocks(text, "[SIZE:", "[/SIZE]", [&](const std::string& Size, const std::string& Inner) {
      // Switches to the given size and back to the default: "[SIZE:12]x[/SIZE]" gives "\fs24
      // x\fs20 ".
      return Format("\\fs%d %s\\fs%d ", ParseInt(Size) * 2, Inner, defaultSize * 2);
    });
    // The colour table begins with an empty entry 0, and the default text colour is entry 1. Each
    // COLOR block takes the next number, so the first one is \cf2.
    int colorNumber = 0;
    std::string colors = ColorEntry(DefaultTextColor);
    colorNumber = 1;
    text = ReplaceBlocks(text, "[COLOR:#", "[/COLOR]", [&](const std::string& Hex, const std::string& Inner) {
      colors += ColorEntry(HexByte(Hex, 0), HexByte(Hex, 2), HexByte(Hex, 4));
      ++colorNumber;
      return Format("\\cf%d %s\\cf1 ", colorNumber, Inner);
    });
    text = Format("\\cf1 %s\\cf1", text);
    std::string backgrounds = ColorEntry(DefaultBackgroundColor);
    // The default background takes the entry after the text colours; with one COLOR block it is
    // entry 3, and the first BACKGROUND block then uses \highlight4.
    ++colorNumber;
    text = ReplaceBlocks(text, "[BACKGROUND:#", "[/BACKGROUND]", [&](const std::string& Hex, const std::string& Inner) {
      backgrounds += ColorEntry(HexByte(Hex, 0), HexByte(Hex, 2), HexByte(Hex, 4));
      ++colorNumber;
      return Format("\\highlight%d %s\\highlight0 ", colorNumber, Inner);
    });
    // The text and background colours share one colour table, so their numbers continue one after
    // the other.
    return Format("{\\rtf1{\\fonttbl %s}{\\colortbl ;%s%s}%s}", fonts, colors, backgrounds, StripTags(text));
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to export as RTF");
    return std::string();
  }
}

}  // namespace velvorin
