/*
 * Converts welcome messages between their JSON text and the structs of the header, and holds a few
 * helpers those structs use. Reading goes through ParseObject, then ReadMessage and its small
 * readers. These fill a field only when its key is present with a usable value and leave every
 * other field at its default. Writing goes the other way: Message and its helpers build a tree
 * holding every field, and Write prunes empty strings, empty arrays and objects, and integer -1
 * values before dumping it, so "not set" values never reach the text. JSON type errors met while
 * reading are turned into EWelcomeMessageFormat by the two FromString methods.
 */
#include "services/welcome/WelcomeMessageContent.h"

#include <charconv>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/AsciiText.h"
#include "platform/Base64.h"
#include "platform/Format.h"

namespace velvorin {

using TJson = nlohmann::ordered_json;

namespace {

// ---- reading: a present key fills its field, anything else keeps the default

template <class T>
void Read(const TJson& J, const char* Key, T& Field) {
  // A missing key or an explicit null keeps the default; a value of the wrong JSON type makes get
  // throw nlohmann's type_error, which the FromString methods rewrap.
  if (auto it = J.find(Key); it != J.end() && !it->is_null()) Field = it->get<T>();
}

template <class TEnum>
void ReadEnum(const TJson& J, const char* Key, TEnum& Field) {
  // Only string values are looked at, and the current field value is handed to EnumFromNameDef
  // together with the name, so a missing or non-string entry leaves the field as it is.
  if (auto it = J.find(Key); it != J.end() && it->is_string())
    Field = EnumFromNameDef(it->get<std::string>(), Field);
}

// At least year, month and day must match or the result is 0, the "unset" date. Missing time parts
// stay 0, so a date without a time gives midnight UTC of that day, and anything after the seconds,
// such as ".000Z", is ignored.
int64_t ParseIsoTime(const std::string& Text) {
  std::tm t{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (std::sscanf(Text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) < 3) return 0;
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return static_cast<int64_t>(timegm(&t));
}

std::string IsoTime(int64_t Seconds) {
  const std::time_t time = static_cast<std::time_t>(Seconds);
  std::tm t{};
  gmtime_r(&time, &t);
  char text[32];
  // The milliseconds are always written as .000Z, which ParseIsoTime skips, so whole seconds
  // round-trip unchanged.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &t);
  return text;
}

void ReadDate(const TJson& J, const char* Key, int64_t& Field) {
  if (auto it = J.find(Key); it != J.end() && it->is_string()) Field = ParseIsoTime(it->get<std::string>());
}

// Each of the three members is optional; a missing key or a non-object value leaves the whole text
// untouched.
void ReadText(const TJson& J, const char* Key, TVLWelcomeMessageText& Text) {
  auto it = J.find(Key);
  if (it == J.end() || !it->is_object()) return;
  Read(*it, "english", Text.English);
  Read(*it, "german", Text.German);
  Read(*it, "size", Text.Size);
}

void ReadPlace(const TJson& J, int32_t& Top, int32_t& Left) {
  Read(J, "top", Top);
  Read(J, "left", Left);
}

// Appends to Items without clearing it and skips non-object elements. Each kept element starts
// from a default-constructed T, so its missing keys keep the type's defaults, which for a message
// means a new identifier.
template <class T, class TReadOne>
void ReadArray(const TJson& J, const char* Key, std::vector<T>& Items, TReadOne ReadOne) {
  auto it = J.find(Key);
  if (it == J.end() || !it->is_array()) return;
  for (const TJson& element : *it) {
    if (!element.is_object()) continue;
    T item;
    ReadOne(element, item);
    Items.push_back(std::move(item));
  }
}

void ReadButton(const TJson& J, TVLWelcomeMessageButton& B) {
  ReadText(J, "caption", B.Caption);
  ReadText(J, "url", B.Url);
  ReadPlace(J, B.Top, B.Left);
  Read(J, "width", B.Width);
  Read(J, "height", B.Height);
}

void ReadMessage(const TJson& J, TVLWelcomeMessage& M) {
  Read(J, "identifier", M.Identifier);
  if (auto it = J.find("showOptions"); it != J.end() && it->is_object()) {
    ReadEnum(*it, "showMode", M.Options.ShowMode);
    ReadEnum(*it, "inverval", M.Options.Inverval);
    ReadDate(*it, "beginDate", M.Options.BeginDate);
    ReadDate(*it, "endDate", M.Options.EndDate);
  }
  // Filters keep the raw key and value strings; ValueInt interprets a numeric value later.
  ReadArray(J, "filters", M.Filters, [](const TJson& E, TVLWelcomeMessageFilter& F) {
    ReadEnum(E, "kind", F.Kind);
    Read(E, "key", F.Key);
    Read(E, "value", F.Value);
  });
  ReadText(J, "caption", M.Caption);
  ReadText(J, "title", M.Title);
  ReadText(J, "text", M.Text);
  if (auto it = J.find("background"); it != J.end() && it->is_object()) {
    Read(*it, "width", M.Background.Width);
    Read(*it, "height", M.Background.Height);
    Read(*it, "fill", M.Background.Fill);
    Read(*it, "header", M.Background.Header);
  }
  ReadArray(J, "cards", M.Cards, [](const TJson& E, TVLWelcomeMessageCard& C) {
    ReadText(E, "caption", C.Caption);
    ReadText(E, "url", C.Url);
    Read(E, "glyphIndex", C.GlyphIndex);
    ReadPlace(E, C.Top, C.Left);
    Read(E, "width", C.Width);
    Read(E, "height", C.Height);
  });
  ReadArray(J, "buttons", M.Buttons, ReadButton);
  ReadArray(J, "images", M.Images, [](const TJson& E, TVLWelcomeMessageImage& I) {
    Read(E, "data", I.Data);
    Read(E, "dataBase64", I.DataBase64);
    ReadText(E, "url", I.Url);
    ReadPlace(E, I.Top, I.Left);
  });
  // Labels share the button layout through inheritance, so the button reader fills them.
  ReadArray(J, "labels", M.Labels, [](const TJson& E, TVLWelcomeMessageLabel& L) { ReadButton(E, L); });
  ReadArray(J, "shapes", M.Shapes, [](const TJson& E, TVLWelcomeMessageShape& S) {
    Read(E, "border", S.Border);
    Read(E, "fill", S.Fill);
    ReadPlace(E, S.Top, S.Left);
    Read(E, "width", S.Width);
    Read(E, "height", S.Height);
  });
}

// ---- writing: every field, then empty strings and arrays, "-1" values and emptied
// objects are pruned away

TJson Text(const TVLWelcomeMessageText& T) { return {{"english", T.English}, {"german", T.German}, {"size", T.Size}}; }

TJson Button(const TVLWelcomeMessageButton& B) {
  return {{"caption", Text(B.Caption)}, {"url", Text(B.Url)}, {"top", B.Top},
          {"left", B.Left},             {"width", B.Width},     {"height", B.Height}};
}

template <class T, class TWriteOne>
TJson Array(const std::vector<T>& Items, TWriteOne WriteOne) {
  TJson array = TJson::array();
  for (const T& item : Items) array.push_back(WriteOne(item));
  return array;
}

// Dates are written only when positive, since 0 means unset; every other field is written and left
// for Prune to drop.
TJson Message(const TVLWelcomeMessage& M) {
  TJson options = {{"showMode", EnumName(M.Options.ShowMode)}, {"inverval", EnumName(M.Options.Inverval)}};
  if (M.Options.BeginDate > 0) options["beginDate"] = IsoTime(M.Options.BeginDate);
  if (M.Options.EndDate > 0) options["endDate"] = IsoTime(M.Options.EndDate);
  return {
      {"identifier", M.Identifier},
      {"showOptions", options},
      {"filters", Array(M.Filters, [](const TVLWelcomeMessageFilter& F) {
         return TJson{{"kind", EnumName(F.Kind)}, {"key", F.Key}, {"value", F.Value}};
       })},
      {"caption", Text(M.Caption)},
      {"title", Text(M.Title)},
      {"text", Text(M.Text)},
      {"background", {{"width", M.Background.Width}, {"height", M.Background.Height}, {"fill", M.Background.Fill},
                      {"header", M.Background.Header}}},
      {"cards", Array(M.Cards, [](const TVLWelcomeMessageCard& C) {
         return TJson{{"caption", Text(C.Caption)}, {"url", Text(C.Url)}, {"glyphIndex", C.GlyphIndex},
                      {"top", C.Top}, {"left", C.Left}, {"width", C.Width}, {"height", C.Height}};
       })},
      {"buttons", Array(M.Buttons, Button)},
      {"images", Array(M.Images, [](const TVLWelcomeMessageImage& I) {
         return TJson{{"data", I.Data}, {"dataBase64", I.DataBase64}, {"url", Text(I.Url)}, {"top", I.Top},
                      {"left", I.Left}};
       })},
      {"labels", Array(M.Labels, [](const TVLWelcomeMessageLabel& L) { return Button(L); })},
      {"shapes", Array(M.Shapes, [](const TVLWelcomeMessageShape& S) {
         return TJson{{"border", S.Border}, {"fill", S.Fill}, {"top", S.Top},
                      {"left", S.Left},     {"width", S.Width}, {"height", S.Height}};
       })},
  };
}

// Only integer -1 matches, so unsigned colours and bools are never pruned; Fill 0 and Header false
// stay in the text.
bool IsMinusOne(const TJson& Value) { return Value.is_number_integer() && Value.get<int64_t>() == -1; }

// One pass from the last member to the first, as the file format has always pruned.
void Prune(TJson& Object) {
  if (!Object.is_object()) return;
  // Keys are copied first because erasing from the object while iterating over it would invalidate
  // the iterator.
  std::vector<std::string> keys;
  for (auto it = Object.begin(); it != Object.end(); ++it) keys.push_back(it.key());
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    TJson& value = Object[*key];
    // An object that only becomes empty through the recursive call below is not erased in this
    // same pass; Write's second pass removes it.
    if (value.is_object()) {
      if (value.empty()) Object.erase(*key);
      else Prune(value);
    } else if (value.is_array()) {
      if (value.empty()) Object.erase(*key);
      else for (TJson& element : value) Prune(element);
    } else if (IsMinusOne(value) || (value.is_string() && value.get<std::string>().empty())) {
      // Integer -1 and empty strings are treated as unset and dropped from their parent.
      Object.erase(*key);
    }
  }
}

std::string Write(TJson Root, bool Format) {
  // Two passes are needed: the first turns a text such as {"english":"","german":"","size":-1}
  // into {}, and the second erases that now-empty object from its parent, so no "caption":{} is
  // written.
  Prune(Root);
  Prune(Root);
  // An indent of 4 pretty-prints; -1 gives the compact single-line form.
  return Root.dump(Format ? 4 : -1);
}

// Null for empty text or the literal null; raises for anything that is not an object.
TJson ParseObject(const std::string& Input) {
  // Empty or whitespace-only input counts as no content and gives null rather than an error.
  if (Input.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
  TJson root;
  try {
    // Parse errors, including trailing garbage, become EWelcomeMessageFormat carrying the
    // library's message.
    root = TJson::parse(Input);
  } catch (const std::exception& e) {
    throw EWelcomeMessageFormat(std::string("Invalid welcome message text: ") + e.what());
  }
  // The literal null is treated like empty text; arrays, numbers and strings are rejected, as with
  // "[1,2]".
  if (root.is_null()) return nullptr;
  if (!root.is_object()) throw EWelcomeMessageFormat("Welcome message text is not an object");
  return root;
}

}  // namespace

// The whole string must be a decimal number that fits in int32: "10" gives 10, while "", "10a",
// "+5" and "3000000000" give -1. A value of "-1" cannot be told apart from none.
int32_t TVLWelcomeMessageFilter::ValueInt() const {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(Value.data(), Value.data() + Value.size(), value);
  return ec == std::errc() && end == Value.data() + Value.size() && !Value.empty() ? value : -1;
}

// Leaves both Data and DataBase64 untouched when the file cannot be opened; otherwise fills both
// from the same bytes.
void TVLWelcomeMessageImage::Load(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  Data.assign(bytes.begin(), bytes.end());
  DataBase64 = EncodeBase64(bytes);
}

// Matching works on a lowered copy, so prefixes are case-insensitive, but returned values keep the
// original spelling. Empty text gives the default action, Nothing.
TVLWelcomeMessageUrlAction ClassifyUrl(const std::string& Url) {
  const std::string lower = AsciiLowerCase(Url);
  if (Url.empty()) return {};
  if (lower == "message:close") return {TVLWelcomeMessageUrlKind::Close, ""};
  // 12 is the length of "menucommand:", so "MenuCommand:TAbout" yields "TAbout", and a bare prefix
  // yields an empty name.
  if (lower.rfind("menucommand:", 0) == 0) return {TVLWelcomeMessageUrlKind::MenuCommand, Url.substr(12)};
  for (const char* scheme : {"https://", "http://", "mailto:"})
    if (lower.rfind(scheme, 0) == 0) return {TVLWelcomeMessageUrlKind::OpenAddress, Url};
  // Anything unmatched, such as file: or javascript: addresses, is refused, with the URL kept for
  // the caller.
  return {TVLWelcomeMessageUrlKind::Refused, Url};
}

std::string NewGuidText() {
  // Each thread seeds its own generator once from random_device. The 38-character result takes 8,
  // 4 and 4 hex digits from the first 64-bit draw and 4 and 12 from the second, inside braces and
  // separated by dashes.
  static thread_local std::mt19937_64 random(std::random_device{}());
  const uint64_t a = random(), b = random();
  return Format("{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32), static_cast<unsigned>((a >> 16) & 0xFFFF),
                static_cast<unsigned>(a & 0xFFFF), static_cast<unsigned>(b >> 48),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
}

// Every default-constructed message gets a fresh identifier, which ReadMessage overwrites only
// when the text has one.
TVLWelcomeMessage::TVLWelcomeMessage() : Identifier(NewGuidText()) {}

// Errors raised by ParseObject pass through unchanged; only JSON type errors met while filling
// fields are rewrapped.
std::unique_ptr<TVLWelcomeMessage> TVLWelcomeMessage::FromString(const std::string& Input) {
  const TJson root = ParseObject(Input);
  if (root.is_null()) return nullptr;
  auto message = std::make_unique<TVLWelcomeMessage>();
  try {
    ReadMessage(root, *message);
  } catch (const nlohmann::json::exception& e) {
    throw EWelcomeMessageFormat(std::string("Invalid welcome message: ") + e.what());
  }
  return message;
}

std::string TVLWelcomeMessage::ToString(bool Format) const { return Write(Message(*this), Format); }

// A missing or non-array "items" key yields an empty collection, not null.
std::unique_ptr<TVLWelcomeMessageCollection> TVLWelcomeMessageCollection::FromString(const std::string& Input) {
  const TJson root = ParseObject(Input);
  if (root.is_null()) return nullptr;
  auto collection = std::make_unique<TVLWelcomeMessageCollection>();
  try {
    ReadArray(root, "items", collection->Items, ReadMessage);
  } catch (const nlohmann::json::exception& e) {
    throw EWelcomeMessageFormat(std::string("Invalid welcome message: ") + e.what());
  }
  return collection;
}

std::string TVLWelcomeMessageCollection::ToString(bool Format) const {
  // An empty collection writes as {} because the empty items array is pruned.
  return Write(TJson{{"items", Array(Items, Message)}}, Format);
}

}  // namespace velvorin
