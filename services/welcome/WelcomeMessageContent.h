#pragma once
// Welcome messages as their JSON files describe them: window content (caption, title,
// text, background, cards, buttons, images, labels, shapes), show options and filters.
// -1 stands for "not set" throughout and never appears in written text.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TVLWelcomeMessageLanguage { German, English };
enum class TVLWelcomeMessageShowOptionsMode { Default, Hideable, HideableAfter3Times, Show3TimesOnly, ShowOnlyOnce };
VELVORIN_ENUM_NAMES(TVLWelcomeMessageShowOptionsMode, "Default", "Hideable", "HideableAfter3Times", "Show3TimesOnly",
                    "ShowOnlyOnce");
enum class TVLWelcomeMessageShowOptionsInterval { Everytime, Daily, Weekly, Monthly };
VELVORIN_ENUM_NAMES(TVLWelcomeMessageShowOptionsInterval, "Everytime", "Daily", "Weekly", "Monthly");
enum class TVLWelcomeMessageFilterKind {
  FileExists, MinFileRevision, MinOsVersion, MinApiLevel, OsType, Architecture, MaxFileRevision, MaxOsVersion,
  ColorScheme, MinVersion, MaxVersion, OsPlatform, Updated, Origin, FullVersion
};
VELVORIN_ENUM_NAMES(TVLWelcomeMessageFilterKind, "FileExists", "MinFileRevision", "MinOsVersion", "MinApiLevel",
                    "OsType", "Architecture", "MaxFileRevision", "MaxOsVersion", "ColorScheme", "MinVersion",
                    "MaxVersion", "OsPlatform", "Updated", "Origin", "FullVersion");

struct TVLWelcomeMessageText {
  std::string English, German;
  int32_t Size = -1;
  std::string GetText(TVLWelcomeMessageLanguage Language) const {
    return Language == TVLWelcomeMessageLanguage::German ? German : English;
  }
};

struct TVLWelcomeMessageBackground {
  int32_t Width = -1, Height = -1;
  uint32_t Fill = 0;
  bool Header = false;
};

struct TVLWelcomeMessageCard {
  TVLWelcomeMessageText Caption, Url;
  int32_t GlyphIndex = -1, Top = 0, Left = 0, Width = 128, Height = 128;
};

struct TVLWelcomeMessageButton {
  TVLWelcomeMessageText Caption, Url;
  int32_t Top = 0, Left = 0, Width = 100, Height = 21;
};

struct TVLWelcomeMessageLabel : TVLWelcomeMessageButton {};

struct TVLWelcomeMessageImage {
  std::vector<uint8_t> Data;
  std::string DataBase64;
  TVLWelcomeMessageText Url;
  int32_t Top = 0, Left = 0;
  // Reads the file's bytes when it exists; otherwise changes nothing.
  void Load(const std::string& FileName);
  size_t DataSize() const { return Data.size() + DataBase64.size(); }
};

struct TVLWelcomeMessageShape {
  uint32_t Border = 0x00FFFFFF, Fill = 0x00FFFFFF;
  int32_t Top = 0, Left = 0, Width = 100, Height = 100;
};

// Dates as seconds since 1970 in UTC; 0 is unset.
struct TVLWelcomeMessageShowOptions {
  TVLWelcomeMessageShowOptionsMode ShowMode = TVLWelcomeMessageShowOptionsMode::Default;
  TVLWelcomeMessageShowOptionsInterval Inverval = TVLWelcomeMessageShowOptionsInterval::Everytime;
  int64_t BeginDate = 0, EndDate = 0;
};

struct TVLWelcomeMessageFilter {
  TVLWelcomeMessageFilterKind Kind = TVLWelcomeMessageFilterKind::FileExists;
  std::string Key, Value;
  // The value as a decimal 32-bit integer, -1 when it is none.
  int32_t ValueInt() const;
};

class TVLWelcomeMessage {
 public:
  TVLWelcomeMessage();  // a new identifier
  std::string Identifier;
  TVLWelcomeMessageShowOptions Options;
  std::vector<TVLWelcomeMessageFilter> Filters;
  TVLWelcomeMessageText Caption, Title, Text;
  TVLWelcomeMessageBackground Background;
  std::vector<TVLWelcomeMessageCard> Cards;
  std::vector<TVLWelcomeMessageButton> Buttons;
  std::vector<TVLWelcomeMessageImage> Images;
  std::vector<TVLWelcomeMessageLabel> Labels;
  std::vector<TVLWelcomeMessageShape> Shapes;

  // None for empty text or null; EWelcomeMessageFormat for anything not an object.
  static std::unique_ptr<TVLWelcomeMessage> FromString(const std::string& Input);
  std::string ToString(bool Format = false) const;
};

class TVLWelcomeMessageCollection {
 public:
  std::vector<TVLWelcomeMessage> Items;
  static std::unique_ptr<TVLWelcomeMessageCollection> FromString(const std::string& Input);
  std::string ToString(bool Format = false) const;
};

class EWelcomeMessageFormat : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a click on an element's url does. Addresses come from a downloaded file: only
// http, https and mailto are ever opened.
enum class TVLWelcomeMessageUrlKind { Nothing, Close, MenuCommand, OpenAddress, Refused };
struct TVLWelcomeMessageUrlAction {
  TVLWelcomeMessageUrlKind Kind = TVLWelcomeMessageUrlKind::Nothing;
  std::string Value;  // the command name or the address
};
TVLWelcomeMessageUrlAction ClassifyUrl(const std::string& Url);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" from the shared random source.
std::string NewGuidText();

}  // namespace velvorin
