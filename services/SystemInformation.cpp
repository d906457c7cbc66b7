/*
 * Builds a plain-text report of the machine, the program and a failure as lines, each a label
 * padded to 24 columns followed by its value. Get saves errno first, then appends up to three
 * sections picked by the contents set: defaults, errors and file versions. Defaults come from
 * Linux files under /proc, /sys and /etc, from statfs and uname, and from the injected services.
 * Every value goes through AddLine, which drops empty values and masks the user name. The file
 * helpers give empty text for missing files, so those lines become "Unknown" or are left out.
 */
#include "services/SystemInformation.h"

#include <pwd.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>

#include "platform/AsciiText.h"
#include "input/interfaces/PenTablet.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "platform/DisplayInformation.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"
#include "services/UnitConversion.h"
#include "tessel/EngineNames.h"
#include "tessel/TileCache.h"
#include "ui/controls/interfaces/ControlSet.h"
#include "ui/mainwindow/interfaces/MainForm.h"

namespace velvorin {

namespace {

// A shorter label is padded with spaces; a label of 24 characters or more is kept whole and the
// value follows it directly.
constexpr size_t LabelWidth = 24;
constexpr int64_t SwapAddressSpace = int64_t{64} << 30;  // 64 GiB

std::string Trim(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  // Text made only of whitespace gives an empty string.
  if (first == std::string::npos) return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ReadFileText(const std::string& Path) {
  // A missing or unreadable file yields an empty string, which callers treat as unknown.
  std::ifstream file(Path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The value of "key<sep>value" lines of a text.
std::string Field(const std::string& Text, const std::string& Key, char Separator) {
  std::istringstream lines(Text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(Separator);
    // Lines without the separator or with another key are skipped. The first match wins, and a
    // value wrapped in quotes loses them, so KEY = "a b" gives a b.
    if (at == std::string::npos || Trim(line.substr(0, at)) != Key) continue;
    std::string value = Trim(line.substr(at + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

std::string OperatingSystem() {
  std::string name = Field(ReadFileText("/etc/os-release"), "PRETTY_NAME", '=');
  utsname uts{};
  // The uname text follows the release name after a comma. It stands alone when the release file
  // gives no name.
  if (::uname(&uts) == 0)
    name += (name.empty() ? "" : ", ") + Format("%s %s %s", uts.sysname, uts.release, uts.machine);
  return name;
}

std::string SystemName() {
  const std::string product = Trim(ReadFileText("/sys/class/dmi/id/product_name"));
  const std::string maker = Trim(ReadFileText("/sys/class/dmi/id/sys_vendor"));
  std::string text = product;
  if (!maker.empty()) text = Format("%s (%s)", product, maker);
  // "Unknown" is returned only when both the product and the maker are empty.
  return Trim(text).empty() ? "Unknown" : text;
}

std::string ProcessorName() {
  const std::string name = Field(ReadFileText("/proc/cpuinfo"), "model name", ':');
  return name.empty() ? "Unknown" : name;
}

std::string FileSystemName(const std::string& Path) {
  struct statfs info {};
  if (Path.empty() || ::statfs(Path.c_str(), &info) != 0) return "Unknown";
  // A type not listed below is shown as its hexadecimal number.
  switch (static_cast<uint64_t>(info.f_type)) {
    case 0xEF53: return "ext4";
    case 0x9123683E: return "btrfs";
    case 0x58465342: return "xfs";
    case 0x01021994: return "tmpfs";
    case 0x794C7630: return "overlay";
    case 0x6969: return "nfs";
    case 0x4d44: return "vfat";
    case 0x2FC12FC1: return "zfs";
    case 0x65735546: return "fuse";
    default: return Format("0x%llx", static_cast<unsigned long long>(info.f_type));
  }
}

std::string GraphicsCards() {
  std::vector<std::string> cards;
  // Checks card0 to card7. A missing card has empty text and is skipped, and the same
  // driver-and-id text is listed once.
  for (int i = 0; i < 8; ++i) {
    const std::string uevent = ReadFileText(Format("/sys/class/drm/card%d/device/uevent", i));
    if (uevent.empty()) continue;
    std::string name = Field(uevent, "DRIVER", '=');
    const std::string id = Field(uevent, "PCI_ID", '=');
    if (!id.empty()) name += (name.empty() ? "" : " ") + Format("[%s]", id);
    if (!name.empty() && std::find(cards.begin(), cards.end(), name) == cards.end())
      cards.push_back(name);
  }
  std::string text;
  for (const auto& card : cards) text += (text.empty() ? "" : ", ") + card;
  return text.empty() ? "Unknown" : text;
}

int64_t WorkingSet() {
  const std::string kb = Field(ReadFileText("/proc/self/status"), "VmRSS", ':');
  // VmRSS is given in kB; atoll reads the leading number, so "1234 kB" gives 1,263,616 bytes. The
  // result is -1 when the line is absent.
  return kb.empty() ? -1 : std::atoll(kb.c_str()) * 1024;
}

std::string CurrentExceptionText() {
  // Only inside a catch handler is there a current exception; elsewhere the text is "Not
  // Available".
  const std::exception_ptr current = std::current_exception();
  if (!current) return "Not Available";
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return Trim(e.what());
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace

TSystemInformation::TSystemInformation(std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IMainForm> MainForm,
                                       std::shared_ptr<IPenTablet> PenTablet,
                                       std::shared_ptr<IDisplayInformation> DisplayInformation,
                                       std::shared_ptr<IControlSet> ControlSet)
    : FLocalization(std::move(Localization)),
      FPreferences(std::move(Preferences)),
      FMainForm(std::move(MainForm)),
      FPenTablet(std::move(PenTablet)),
      FDisplayInformation(std::move(DisplayInformation)),
      FControlSet(std::move(ControlSet)) {}

const std::string& TSystemInformation::UserName() {
  // Computed once per process on the first call, which the language makes thread-safe for a static
  // local. The name is cut to 512 characters.
  static const std::string name = [] {
    const passwd* entry = ::getpwuid(::getuid());
    std::string text = entry && entry->pw_name ? entry->pw_name : "";
    if (text.size() > 512) text.resize(512);
    return text.empty() ? std::string("Unknown") : text;
  }();
  return name;
}

std::string TSystemInformation::MaskUserName(const std::string& Value, const std::string& UserName) {
  // An empty name returns the value unchanged, which also keeps find from matching the empty
  // string forever.
  if (UserName.empty()) return Value;
  const std::string lowerValue = AsciiLowerCase(Value), lowerName = AsciiLowerCase(UserName);
  std::string result;
  size_t from = 0;
  for (size_t at = lowerValue.find(lowerName); at != std::string::npos;
       at = lowerValue.find(lowerName, from)) {
    result += Value.substr(from, at - from) + "***";
    from = at + lowerName.size();
  }
  return result + Value.substr(from);
}

void TSystemInformation::AddLine(std::vector<std::string>& Lines, const std::string& Label,
                                 const std::string& Value, const std::string& UserName) {
  if (Value.empty()) return;
  std::string line = Label;
  if (line.size() < LabelWidth) line.append(LabelWidth - line.size(), ' ');
  Lines.push_back(line + MaskUserName(Value, UserName));
}

std::string TSystemInformation::OsErrorText(int Code) {
  // Codes of 0 or less have no message. Periods and newlines are dropped and tabs or carriage
  // returns become spaces, so the result has the form "text (ErrorCode: 2)".
  if (Code <= 0) return "Not Available";
  std::string text;
  for (const char c : Trim(std::strerror(Code))) {
    if (c == '.' || c == '\n') continue;
    text += c == '\t' || c == '\r' ? ' ' : c;
  }
  return Format("%s (ErrorCode: %d)", text, Code);
}

std::string TSystemInformation::SizeText(int64_t Bytes) {
  // Negative means unknown, and zero is shown as "0" without a unit. Other sizes are formatted
  // with the localization service.
  if (Bytes < 0) return "Unknown";
  if (Bytes == 0) return "0";
  return FormatFileSize(Bytes, FLocalization);
}

std::vector<std::string> TSystemInformation::Get(TSystemInformationContents Contents,
                                                 const std::string& ErrorMsg) {
  const int osError = errno;  // before anything below changes it
  std::vector<std::string> lines;
  // Each section is checked on its own, and the sections always come in this order: defaults,
  // errors, file versions.
  if (Contents.Contains(TSystemInformationContent::Defaults)) AddDefaults(lines);
  if (Contents.Contains(TSystemInformationContent::Errors)) AddErrors(lines, ErrorMsg, osError);
  if (Contents.Contains(TSystemInformationContent::FileVersions)) AddFileVersions(lines);
  return lines;
}

void TSystemInformation::AddDefaults(std::vector<std::string>& Lines) {
  const std::string& user = UserName();
  const auto add = [&](const char* Label, const std::string& Value) {
    AddLine(Lines, Label, Value, user);
  };
  const auto preference = [&](TPreferencesEntry Entry) {
    // Without a preferences service the value is empty, and the ValueAs readers below then take
    // their defaults.
    return FPreferences ? FPreferences->GetValue(Entry) : TValue();
  };

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[64], time[64];
  // Uses the locale's own date and time forms.
  std::strftime(date, sizeof date, "%x", &local);
  std::strftime(time, sizeof time, "%X", &local);
  add("Date/Time:", Format("%s, %s", date, time));
  add("Operating System:", OperatingSystem());
  const char* locale = std::getenv("LANG");
  add("System Language:", locale && *locale ? locale : "C");
  add("System:", SystemName());
  add("Processor:", ProcessorName());
  add("Threads:", std::to_string(ProcessorCount()));
  add("Pysical Memory:", SizeText(TotalPhysicalMemory()));

  const std::string tempDir = TValueHelper::AsText(preference(TPreferencesEntry::TempDir));
  const auto freeText = [&](const std::string& Path) {
    // A folder whose free space cannot be read shows "Unknown" by way of -1. Both the program
    // folder and the temp folder are reported.
    return SizeText(FreeBytesAvailable(Path).value_or(-1));
  };
  add("Free Disk Space:", Format("%s / %s", freeText(GetProgramFolder()), freeText(tempDir)));
  add("Disk File System:",
      Format("%s / %s", FileSystemName(GetProgramFolder()), FileSystemName(tempDir)));

  const TDisplayMode display = FDisplayInformation->GetDisplayMode();
  add("Display Mode:", Format("%dx%d @ %d (Count: %d)", display.Width, display.Height, display.Dpi,
                              display.Count));
  add("Graphics Card:", GraphicsCards());
  add("Version:", GetVersion());
  // The number in brackets is the major version of the GCC-compatible compiler.
  add("Architecture:", Format("%s%s%s (v%d)", "Linux-", "x86-", "64", __GNUC__));
  add("Build Date:", GetBuildDate());
  add("Location:", GetProgramFolder());
  add("Profile:", GetUserDataFolder());
  add("Cache:", GetLocalCacheFolder());
  add("Temp:", tempDir);
  const int64_t workingSet = WorkingSet();
  // The line is left out entirely when VmRSS cannot be read.
  if (workingSet >= 0) add("Memory Usage:", SizeText(workingSet));
  add("Memory Allocator:", TValueHelper::AsText(preference(TPreferencesEntry::MemoryAllocator)));

  TTesselCustomMemoryManager* manager = MemoryManager();
  // Shows the cache's current size, its largest usable size and the swap in use, taken as 64 GiB
  // less what is still available. For example, 60 GiB available shows 4 GiB.
  if (manager && manager->Cache()) {
    TTesselTileCache& cache = *manager->Cache();
    add("Memory Allocation:",
        Format("%s / %s / %s", SizeText(cache.CurrentSize()), SizeText(cache.MaxUseableSize()),
               SizeText(SwapAddressSpace - cache.Swap().Available())));
  } else {
    add("Memory Allocation:", "Not Available");
  }

  const std::string languageFile = FLocalization ? FLocalization->LanguageFile() : std::string();
  // The language code is -1 when there is no localization service.
  add("Language:", Format("%d (%s)", FLocalization ? FLocalization->LanguageCode() : -1,
                          languageFile.empty() ? std::string("Not Available")
                                               : ExtractFileName(languageFile)));
  std::string commandLine;
  for (const auto& argument : TApplicationHelper::Arguments())
    commandLine += (commandLine.empty() ? "" : " ") + argument;
  add("Command Line:", commandLine);

  // Only when the main form has a window handle; a scale of 1.25 rounds to "125%".
  if (FMainForm->GetHandle()) add("Scale:", Format("%d%%", static_cast<int>(std::lround(FMainForm->GetScale() * 100))));

  const TColorScheme scheme =
      ValueAs<TColorScheme>(preference(TPreferencesEntry::Style), TColorScheme::Light);
  // Dark maps to Dark, and System is settled by the control set; any other scheme, including a
  // missing preference read as Light, gives Light. The icon set defaults to Filled.
  TQDLFMXStyleType style = scheme == TColorScheme::Dark ? TQDLFMXStyleType::Dark : TQDLFMXStyleType::Light;
  if (scheme == TColorScheme::System) style = FControlSet->GetStyleTypeForColorScheme(scheme);
  const TIconSet iconSet =
      ValueAs<TIconSet>(preference(TPreferencesEntry::IconStyle), TIconSet::Filled);
  add("Active Style:", Format("%s (%s)", EnumName(style), EnumName(iconSet)));

  std::string pen = "Not Available";
  // No tablet shows "Not Available"; a tablet with an empty description shows "Unknown".
  if (FPenTablet->IsPresent()) {
    pen = FPenTablet->GetDescription();
    if (pen.empty()) pen = "Unknown";
  }
  add("Pen Tablet:", pen);
}

void TSystemInformation::AddErrors(std::vector<std::string>& Lines, const std::string& ErrorMsg,
                                   int OsError) {
  const std::string& user = UserName();
  // An empty message adds no line.
  AddLine(Lines, "Error Message:", ErrorMsg, user);
  AddLine(Lines, "Detailed Error Message:", CurrentExceptionText(), user);
  AddLine(Lines, "Operating System Error:", OsErrorText(OsError), user);
}

// Shared objects carry no version record; the program's own file reports the
// program's version, the others are listed only when a version can be read.
void TSystemInformation::AddFileVersions(std::vector<std::string>& Lines) {
  // The blank line and the heading are always added, even when no version line follows.
  Lines.emplace_back();
  Lines.emplace_back("File Versions:");
  const std::string program = GetProgramFileName();
  // Only the program's own file is listed, and only when it exists on disk.
  if (FileExists(program)) AddLine(Lines, ExtractFileName(program) + ":", GetVersion(), UserName());
}

}  // namespace velvorin
