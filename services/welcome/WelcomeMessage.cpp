/*
 * Decides on and shows the welcome message. TWelcomeMessage loads the message file (the user's
 * copy first, then the standard one), deciphers it, decodes it from UTF-16LE and parses the
 * collection, and FindMessage then asks the dispatcher about each message in file order.
 * TVLWelcomeMessageDispatcher holds the rules (show mode, interval, dates, filters) and asks the
 * environment through virtual getters. TWelcomeMessageDispatcher answers them from the owning
 * service and keeps each message's shown time, count and hidden flag in FSession, which the
 * session entry loads and saves.
 */
#include "services/welcome/WelcomeMessage.h"

#include <fnmatch.h>
#include <unistd.h>
#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>

#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/CipherKeys.h"
#include "services/Log.h"
#include "services/ResourcesStorage.h"
#include "ui/mainwindow/interfaces/WelcomeMessageForm.h"

namespace velvorin {

namespace {

using Log = TLog<TWelcomeMessage>;

// True only for a whole, non-empty decimal number that fits in 64 bits: "42" gives 42, while
// "42a", "" or a too-large value give false.
bool ParseInt64(const std::string& Text, int64_t& Value) {
  auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return ec == std::errc() && end == Text.data() + Text.size() && !Text.empty();
}

// Builds the key of a per-message session value: the identifier without braces and dashes, plus
// the suffix, so "{AB-CD}" with "Count" gives "ABCD.Count".
std::string SessionKey(const TVLWelcomeMessage& Message, const char* Suffix) {
  std::string id;
  for (char c : Message.Identifier)
    if (c != '{' && c != '}' && c != '-') id += c;
  return id + "." + Suffix;
}

// Only "1" and "0" count, so a filter value such as "true" matches neither flag.
bool FlagEquals(bool Flag, const std::string& Value) { return AsciiLowerCase(Value) == (Flag ? "1" : "0"); }

}  // namespace

// Tries an exact match that ignores case first, then a case-folding fnmatch pattern, so "Linux"
// matches "lin*".
bool MatchesMask(const std::string& Text, const std::string& Mask) {
  return AsciiLowerCase(Text) == AsciiLowerCase(Mask) || fnmatch(Mask.c_str(), Text.c_str(), FNM_CASEFOLD) == 0;
}

std::string CipherMessagesFile(std::string Bytes, bool Encipher) {
  // The key is the first characters of the key text as UTF-16 bytes: as many bytes
  // as the text has characters, as the file format has always keyed it.
  const std::string keyText = MessagesKeyText();
  const std::u16string units = Utf8ToUtf16(keyText);
  std::vector<uint8_t> key;
  for (char16_t unit : units) {
    key.push_back(static_cast<uint8_t>(unit & 0xFF));
    key.push_back(static_cast<uint8_t>(unit >> 8));
  }
  key.resize(units.size());
  // One cipher object serves both directions; Bytes is changed in place and then returned.
  TResourcesStorageRC4Encryption cipher(key);
  if (Encipher) cipher.Encrypt(reinterpret_cast<uint8_t*>(Bytes.data()), Bytes.size());
  else cipher.Decrypt(reinterpret_cast<uint8_t*>(Bytes.data()), Bytes.size());
  return Bytes;
}

// Does the inverse of what LoadCollection reads: each UTF-16 unit is written low byte first, then
// the whole buffer is enciphered.
std::string EncodeMessagesFile(const std::string& Json) {
  std::string bytes;
  for (char16_t unit : Utf8ToUtf16(Json)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return CipherMessagesFile(std::move(bytes), true);
}

int64_t TVLWelcomeMessageDispatcher::GetNow() {
  // Gives whole seconds since 1970 from the system clock; the method is virtual, so a subclass can
  // fix the time.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool TVLWelcomeMessageDispatcher::GetFileExists(const std::string& FileName) {
  // Looks on disk beside the program; the concrete dispatcher overrides this to ask the resources
  // instead.
  return access(PathCombine(GetProgramFolder(), FileName).c_str(), F_OK) == 0;
}

int32_t TVLWelcomeMessageDispatcher::GetOsVersion() {
  utsname name{};
  // If uname fails the result is 0; any part that sscanf cannot read stays 0.
  if (uname(&name) != 0) return 0;
  int major = 0, minor = 0;
  std::sscanf(name.release, "%d.%d", &major, &minor);
  return major + minor;
}

int32_t TVLWelcomeMessageDispatcher::GetVersionNumber() {
  const std::string version = GetVersion();
  // Takes the part after the last dot, or the whole text if there is no dot: "3.2.1450" gives
  // 1450, and a non-numeric or out-of-int32 part gives 0.
  const std::string last = version.substr(version.rfind('.') == std::string::npos ? 0 : version.rfind('.') + 1);
  int64_t value = 0;
  return ParseInt64(last, value) && value <= INT32_MAX && value >= INT32_MIN ? static_cast<int32_t>(value) : 0;
}

bool TVLWelcomeMessageDispatcher::PassesShowMode(const TVLWelcomeMessage& M) {
  // Hideable stops once the user has hidden the message. HideableAfter3Times ignores the hidden
  // flag for the first three showings. The counted modes use the stored count, so Show3TimesOnly
  // passes at counts 0, 1 and 2.
  switch (M.Options.ShowMode) {
    case TVLWelcomeMessageShowOptionsMode::Default: return true;
    case TVLWelcomeMessageShowOptionsMode::Hideable: return !GetHidden(M);
    case TVLWelcomeMessageShowOptionsMode::HideableAfter3Times: return GetShownCount(M) < 3 || !GetHidden(M);
    case TVLWelcomeMessageShowOptionsMode::Show3TimesOnly: return GetShownCount(M) < 3;
    case TVLWelcomeMessageShowOptionsMode::ShowOnlyOnce: return GetShownCount(M) == 0;
  }
  // A mode value outside the enum rejects the message.
  return false;
}

bool TVLWelcomeMessageDispatcher::PassesInterval(const TVLWelcomeMessage& M) {
  if (M.Options.Inverval == TVLWelcomeMessageShowOptionsInterval::Everytime) return true;
  // GetShown may itself store a time for a message never shown. Taking the absolute difference
  // means a clock set back also counts as elapsed time.
  const int64_t difference = GetNow() - GetShown(M);
  const int64_t seconds = difference < 0 ? -difference : difference;
  switch (M.Options.Inverval) {
    // Daily needs 24 whole hours: 86399 seconds gives 23 hours and fails, while 86400 passes.
    case TVLWelcomeMessageShowOptionsInterval::Daily: return seconds / 3600 >= 24;
    case TVLWelcomeMessageShowOptionsInterval::Weekly: return seconds / 3600 >= 168;
    // Monthly counts whole 30-day periods, not calendar months.
    case TVLWelcomeMessageShowOptionsInterval::Monthly: return seconds / 86400 >= 30;
    default: return true;
  }
}

// Shown within its dates: not before the begin date, not after the end date.
bool TVLWelcomeMessageDispatcher::PassesDates(const TVLWelcomeMessage& M) {
  const int64_t now = GetNow();
  // A zero or negative date means there is no bound on that side.
  if (M.Options.BeginDate > 0 && now < M.Options.BeginDate) return false;
  if (M.Options.EndDate > 0 && now > M.Options.EndDate) return false;
  return true;
}

bool TVLWelcomeMessageDispatcher::PassesFilter(const TVLWelcomeMessageFilter& F) {
  using K = TVLWelcomeMessageFilterKind;
  // The integer form of the filter value is used only by the Min/Max kinds; the text kinds match
  // against F.Value, and the file kinds use F.Key as a file name.
  const int32_t value = F.ValueInt();
  switch (F.Kind) {
    // Compares the file's presence with the value as a flag, so "0" asks for the file to be
    // missing.
    case K::FileExists: return FlagEquals(GetFileExists(F.Key), F.Value);
    case K::MinFileRevision: return GetFileRevision(F.Key) >= value;
    case K::MinOsVersion: return GetOsVersion() >= value;
    case K::MinApiLevel: return GetApiLevel() >= value;
    case K::OsType: return MatchesMask(GetOsType(), F.Value);
    case K::Architecture: return MatchesMask(GetArchitecture(), F.Value);
    case K::MaxFileRevision: return GetFileRevision(F.Key) <= value;
    case K::MaxOsVersion: return GetOsVersion() <= value;
    case K::ColorScheme: return MatchesMask(GetColorScheme(), F.Value);
    case K::MinVersion: return GetVersionNumber() >= value;
    case K::MaxVersion: return GetVersionNumber() <= value;
    case K::OsPlatform: return MatchesMask(GetOsPlatform(), F.Value);
    case K::Updated: return FlagEquals(GetUpdated(), F.Value);
    case K::Origin: return MatchesMask(GetOrigin(), F.Value);
    case K::FullVersion: return MatchesMask(GetVersion(), F.Value);
  }
  // A filter kind outside the enum rejects the message.
  return false;
}

bool TVLWelcomeMessageDispatcher::ShowMessage(const TVLWelcomeMessage* Message) {
  // The checks run in this order and stop at the first failure; PassesInterval may write a shown
  // time into the session even for a message that then fails.
  if (!Message || !PassesShowMode(*Message) || !PassesInterval(*Message) || !PassesDates(*Message)) return false;
  // Every filter must pass; a message with no filters passes on the checks above alone.
  for (const auto& filter : Message->Filters)
    if (!PassesFilter(filter)) return false;
  return true;
}

bool TWelcomeMessageDispatcher::GetFileExists(const std::string& FileName) {
  // Asks the standard resources rather than the disk; without a resources object the file counts
  // as missing.
  return FMessage.FResources && FMessage.FResources->Exists(PathCombine(GetProgramFolder(), FileName));
}

// Every file name gets the program's release version.
int32_t TWelcomeMessageDispatcher::GetFileRevision(const std::string&) { return GetReleaseVersion(); }

std::string TWelcomeMessageDispatcher::GetColorScheme() {
  const std::string name = FMessage.FPreferences->GetValueAs<std::string>(TPreferencesEntry::Style, {});
  // Returns the canonical spelling, so "dark" gives "Dark"; an empty or unknown style gives
  // "Light".
  for (const char* scheme : {"System", "Light", "Dark"})
    if (AsciiLowerCase(name) == AsciiLowerCase(scheme)) return scheme;
  return "Light";
}

std::string TWelcomeMessageDispatcher::GetVersion() { return velvorin::GetVersion(); }
// True when the program was started with the UpdateInstalled switch.
bool TWelcomeMessageDispatcher::GetUpdated() { return TApplicationHelper::HasSwitch("UpdateInstalled"); }
// Reads FOrigin, which ShowMessages and HasMessages set before FindMessage runs.
std::string TWelcomeMessageDispatcher::GetOrigin() { return EnumName(FMessage.FOrigin); }

int64_t TWelcomeMessageDispatcher::GetShown(const TVLWelcomeMessage& Message) {
  const auto found = FMessage.FSession.find(SessionKey(Message, "Shown"));
  // When the value is missing or empty, the invented time is stored, so later calls read the same
  // value back.
  if (found == FMessage.FSession.end() || found->second.empty()) {
    // Never shown: a day and a minute ago, so a daily message shows at once.
    const int64_t time = GetNow() - 1440 * 60 - 60;
    SetShown(Message, time);
    return time;
  }
  // Read back in 64 bits: 32-bit seconds would end in 2038.
  int64_t seconds = 0;
  // A stored value that cannot be parsed reads as 0, which makes any interval pass.
  return ParseInt64(found->second, seconds) ? seconds : 0;
}

int32_t TWelcomeMessageDispatcher::GetShownCount(const TVLWelcomeMessage& Message) {
  const auto found = FMessage.FSession.find(SessionKey(Message, "Count"));
  int64_t count = 0;
  if (found == FMessage.FSession.end() || !ParseInt64(found->second, count)) return 0;
  // Negative counts read as 0; the cap one below INT32_MAX keeps the +1 in IncShownCount from
  // overflowing.
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, 2147483646));
}

bool TWelcomeMessageDispatcher::GetHidden(const TVLWelcomeMessage& Message) {
  const auto found = FMessage.FSession.find(SessionKey(Message, "Hidden"));
  if (found == FMessage.FSession.end()) return false;
  int64_t value = 0;
  if (ParseInt64(found->second, value)) return value != 0;
  // Any non-zero number counts as hidden, matching the "-1" that SetHidden writes; otherwise only
  // "true", in any case, does.
  return AsciiLowerCase(found->second) == "true";
}

void TWelcomeMessageDispatcher::SetShown(const TVLWelcomeMessage& Message, int64_t Time) {
  FMessage.FSession[SessionKey(Message, "Shown")] = std::to_string(Time);
}

void TWelcomeMessageDispatcher::SetHidden(const TVLWelcomeMessage& Message, bool Value) {
  FMessage.FSession[SessionKey(Message, "Hidden")] = Value ? "-1" : "0";
}

void TWelcomeMessageDispatcher::IncShownCount(const TVLWelcomeMessage& Message) {
  // Reads through GetShownCount, so a missing or bad value makes the count restart at 1.
  FMessage.FSession[SessionKey(Message, "Count")] = std::to_string(GetShownCount(Message) + 1);
}

// The dispatcher keeps a reference to this object; since FDispatcher owns it, it lives no longer
// than the service.
TWelcomeMessage::TWelcomeMessage(std::shared_ptr<IStandardResources> Resources,
                                 std::shared_ptr<IWelcomeMessageForm> WelcomeMessageForm,
                                 std::shared_ptr<IPreferences> Preferences)
    : FResources(std::move(Resources)),
      FWelcomeMessageForm(std::move(WelcomeMessageForm)),
      FPreferences(std::move(Preferences)),
      FDispatcher(std::make_unique<TWelcomeMessageDispatcher>(*this)) {}

// Merges the values: keys absent from Values keep their current value, and a null pointer changes
// nothing yet still reports success.
bool TWelcomeMessage::LoadSession(const TSessionValues* Values) {
  if (Values)
    for (const auto& [key, value] : *Values) FSession[key] = value;
  return true;
}

// Writes every stored key into Values, overwriting entries of the same name and leaving the
// others.
bool TWelcomeMessage::SaveSession(TSessionValues* Values) {
  if (Values)
    for (const auto& [key, value] : FSession) (*Values)[key] = value;
  return true;
}

std::unique_ptr<TVLWelcomeMessageCollection> TWelcomeMessage::LoadCollection() {
  std::u16string text;
  try {
    std::string name = PathCombine(GetUserDataFolder(), "Messages.dat");
    // The user's copy wins; the standard file is used only when the user's copy is missing.
    if (!FResources->Exists(name)) name = GetStandardMessagesFileName();
    if (FResources->Exists(name)) {
      auto stream = FResources->Load(name);
      if (!stream) return nullptr;
      std::string bytes((std::istreambuf_iterator<char>(*stream)), {});
      bytes.resize(bytes.size() & ~size_t(1));  // whole 16-bit units only
      bytes = CipherMessagesFile(std::move(bytes));
      // Each byte pair is one UTF-16 unit, low byte first.
      for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
  } catch (const std::exception&) {
    // Any failure while loading is treated as if there were no file.
    text.clear();
  }
  // An empty or absent file gives no collection; otherwise parsing is left to FromString.
  if (text.empty()) return nullptr;
  return TVLWelcomeMessageCollection::FromString(Utf16ToUtf8(text));
}

const TVLWelcomeMessage* TWelcomeMessage::FindMessage(const TVLWelcomeMessageCollection& Collection) {
  for (const TVLWelcomeMessage& message : Collection.Items) {
    // A message without an Origin filter is skipped with a warning and never shown.
    const bool hasOrigin = std::any_of(message.Filters.begin(), message.Filters.end(), [](const auto& F) {
      return F.Kind == TVLWelcomeMessageFilterKind::Origin;
    });
    if (!hasOrigin) {
      Log::Warning("Message \"%s\" is invalid", message.Identifier);
      continue;
    }
    if (FDispatcher->ShowMessage(&message)) {
      Log::Verbose("Got message \"%s\"", message.Identifier);
      // The first passing message in file order wins; the pointer stays valid only as long as
      // Collection does.
      return &message;
    }
  }
  return nullptr;
}

TWelcomeMessageShowResult TWelcomeMessage::ShowMessages(TWelcomeMessageOrigin Origin) {
  TWelcomeMessageShowResult result(false);
  const auto collection = LoadCollection();
  if (!collection || collection->Items.empty()) return result;
  // Set before FindMessage, because GetOrigin reads it for Origin filters.
  FOrigin = Origin;
  const TVLWelcomeMessage* message = FindMessage(*collection);
  if (!message) return result;
  const auto mode = message->Options.ShowMode;
  // The count is read before IncShownCount, so HideableAfter3Times offers the hide choice from the
  // fourth showing on (count 3 > 2).
  const bool hideable = mode == TVLWelcomeMessageShowOptionsMode::Hideable ||
                        (mode == TVLWelcomeMessageShowOptionsMode::HideableAfter3Times &&
                         FDispatcher->GetShownCount(*message) > 2);
  bool doNotShowAgain = false;
  std::string runCommand;
  // The form fills doNotShowAgain and runCommand; the state below is recorded whatever the user
  // chose.
  FWelcomeMessageForm->Show(*message, hideable, doNotShowAgain, runCommand);
  FDispatcher->SetShown(*message, FDispatcher->GetNow());
  FDispatcher->IncShownCount(*message);
  // The hidden flag is written only when the choice was offered, so unticking it can also clear
  // the flag.
  if (hideable) FDispatcher->SetHidden(*message, doNotShowAgain);
  // Reports that a message was shown and passes on the command the form returned.
  return TWelcomeMessageShowResult(true, runCommand);
}

bool TWelcomeMessage::HasMessages(TWelcomeMessageOrigin Origin) {
  const auto collection = LoadCollection();
  if (!collection || collection->Items.empty()) return false;
  FOrigin = Origin;
  // Runs the same search as ShowMessages without showing anything; the checks may still store a
  // first shown time in the session.
  return FindMessage(*collection) != nullptr;
}

}  // namespace velvorin
