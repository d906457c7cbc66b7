/*
 * Works out the program's build information and its user data, shared data, cache and temp roots,
 * and derives every folder and file path the program uses from them. WorkOutRoots splits the
 * compile date and version constant into build information and places the three data roots under
 * the user's home folders, inside a product folder and a "<major>.0" version folder. Roots fills a
 * shared cache under GLock on first use, and every getter reads a copy of it.
 * InitializeApplicationFolders works the roots out again, so a change to the environment takes
 * effect only after it is called. Paths under the program folder are not cached.
 */
#include "services/ApplicationFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/Folders.h"
#include "platform/Format.h"

namespace velvorin {

namespace {

constexpr const char* ProductFolder = "Velvorin";
// Only its first dot-separated part reaches the folder names, through VersionFolderName.
constexpr const char* ProductVersion = "8.0.0.0";

// "yymmdd" of the day this file was compiled.
std::string CompileDate() {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A day below 10 is padded with a space, which atoi skips. The year starts at offset 7, and only
  // its last two digits are kept.
  const char* d = __DATE__;  // "Mmm dd yyyy"
  int month = 0;
  // The loop does not stop at a match. A month it does not recognize stays 0.
  for (int i = 0; i < 12; ++i)
    if (std::strncmp(d, months[i], 3) == 0) month = i + 1;
  const int day = std::atoi(d + 4);
  const int year = std::atoi(d + 7) % 100;
  return Format("%02d%02d%02d", year, month, day);
}

// The platform's text-to-integer conversion: the whole text must be a number.
int32_t ToInt(const std::string& Text) {
  // Empty text and text with anything after the digits both give 0; "12a" gives 0, for example.
  // Values outside the int32 range also give 0 rather than being clipped.
  if (Text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(Text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return 0;
  return static_cast<int32_t>(v);
}

struct TRoots {
  TBuildInfo Build;
  std::string ProgramFileName;
  std::string UserData;
  std::string SharedData;
  std::string LocalCache;
  std::string Temp;
};

// Guards GRoots only. Readers copy the roots out while holding it.
std::mutex GLock;
std::shared_ptr<const TRoots> GRoots;  // replaced whole; readers get a copy

std::string WorkOutTempFolder() {
  const std::string temp = TempPath();
  // Paths come back with a trailing delimiter so that callers can append a file name directly.
  if (!temp.empty() && DirectoryExists(temp)) return IncludeTrailingPathDelimiter(temp);
  const char* env = std::getenv("temp");
  if (env && *env) return IncludeTrailingPathDelimiter(env);
  // Neither names a folder: never let swap files land in the root folder.
  return "/tmp/";
}

std::shared_ptr<const TRoots> WorkOutRoots() {
  auto r = std::make_shared<TRoots>();
  // The build constant has the form "yymmdd-version", which SplitBuildConstant takes apart again.
  r->Build = SplitBuildConstant(CompileDate() + "-" + ProductVersion);
  const std::string exe = ExecutableFile();
  r->ProgramFileName = ExtractFileName(exe);
  // All three data roots share this subfolder, so each major version keeps folders of its own.
  const std::string sub = PathCombine(ProductFolder, VersionFolderName(r->Build.Version));
  r->UserData = PathCombine(UserDataHome(), sub);
  r->SharedData = PathCombine(UserStateHome(), sub);
  r->LocalCache = PathCombine(UserCacheHome(), sub);
  r->Temp = WorkOutTempFolder();
  return r;
}

// Returns the whole struct by value on every call, so a root cannot change halfway through a
// caller's use of it.
TRoots Roots() {
  std::lock_guard<std::mutex> guard(GLock);
  if (!GRoots) GRoots = WorkOutRoots();
  return *GRoots;
}

std::string TwoDigits(const std::string& Date, size_t At) {
  return Date.size() >= At + 2 ? Date.substr(At, 2) : std::string();
}

}  // namespace

// For "yymmdd-1.2.3", Date is "yymmdd" and Version is "1.2.3". Text after a second dash is
// dropped. Without a dash, the whole text is the Date and Version stays empty.
TBuildInfo SplitBuildConstant(const std::string& BuildConstant) {
  TBuildInfo info;
  const size_t dash = BuildConstant.find('-');
  info.Date = BuildConstant.substr(0, dash);
  if (dash != std::string::npos) {
    const size_t next = BuildConstant.find('-', dash + 1);
    info.Version = BuildConstant.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
  }
  return info;
}

// N counts from 1. For "3.2.1" with N = 2, one dot is skipped and "2" gives 2. A part that does
// not exist, such as N = 4 here, gives 0.
int32_t VersionPart(const std::string& Version, int N) {
  size_t start = 0;
  for (int i = 1; i < N; ++i) {
    const size_t dot = Version.find('.', start);
    if (dot == std::string::npos) return 0;
    start = dot + 1;
  }
  const size_t dot = Version.find('.', start);
  return ToInt(Version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
}

// "3.2.1" gives "3.0"; an empty or non-numeric version gives "0.0".
std::string VersionFolderName(const std::string& Version) {
  return Format("%d.0", VersionPart(Version, 1));
}

// Each pair of digits is read as a number, so leading zeros are dropped. A pair missing from a
// short Date prints as 0.
std::string BuildDateText(const std::string& Date) {
  return Format("%d/%d/%d", 2000 + ToInt(TwoDigits(Date, 0)), ToInt(TwoDigits(Date, 2)),
                ToInt(TwoDigits(Date, 4)));
}

void InitializeApplicationFolders() {
  // The roots are worked out before the lock is taken, so the folder lookups do not run while
  // holding it. The pointer is then replaced whole.
  std::shared_ptr<const TRoots> roots = WorkOutRoots();
  std::lock_guard<std::mutex> guard(GLock);
  GRoots = std::move(roots);
}

std::string GetVersion() { return Roots().Build.Version; }
int32_t GetMajorVersion() { return VersionPart(GetVersion(), 1); }
int32_t GetMinorVersion() { return VersionPart(GetVersion(), 2); }
int32_t GetReleaseVersion() { return VersionPart(GetVersion(), 3); }
std::string GetMajorMinorVersion() { return Format("%d.%d", GetMajorVersion(), GetMinorVersion()); }
std::string GetVersionFolderName() { return VersionFolderName(GetVersion()); }
// The two-digit year is read as a year after 2000. An empty Date gives 2000, and month and day 0.
int32_t GetBuildYear() { return 2000 + ToInt(TwoDigits(Roots().Build.Date, 0)); }
int32_t GetBuildMonth() { return ToInt(TwoDigits(Roots().Build.Date, 2)); }
int32_t GetBuildDay() { return ToInt(TwoDigits(Roots().Build.Date, 4)); }
std::string GetBuildDate() { return BuildDateText(Roots().Build.Date); }

// Asks the platform on every call instead of using the cached roots.
std::string GetProgramFolder() { return ProgramFolder(); }
std::string GetProgramFileName() { return Roots().ProgramFileName; }
std::string GetUserDataFolder() { return Roots().UserData; }
std::string GetLocalCacheFolder() { return Roots().LocalCache; }
std::string GetSharedDataFolder() { return Roots().SharedData; }
std::string GetTempFolder() { return Roots().Temp; }

// The standard folder sits beside the program, and the read-only defaults are found under it.
std::string GetStandardFolder() { return PathCombine(GetProgramFolder(), "Standard"); }
std::string GetLocalesFolder() { return PathCombine(GetProgramFolder(), "Locales"); }
std::string GetPluginsFolder() { return PathCombine(GetProgramFolder(), "Plugins"); }
std::string GetFilterPluginFileName() { return PathCombine(GetProgramFolder(), "Filter.so"); }
std::string GetUpdateLibraryFileName() { return PathCombine(GetProgramFolder(), "Update.so"); }
std::string GetResourcesFileName() { return PathCombine(GetStandardFolder(), "Resources.dat"); }
std::string GetStandardMessagesFileName() { return PathCombine(GetStandardFolder(), "Messages.dat"); }
std::string GetStandardNewDocumentPresetsFileName() { return PathCombine(GetStandardFolder(), "New Document Presets.xml"); }
std::string GetStandardBrushesFolder() { return PathCombine(GetStandardFolder(), "Brushes"); }
std::string GetNewBrushCategoryImageFileName() { return PathCombine(GetStandardBrushesFolder(), "New Brush Category.jpg"); }
std::string GetNewABRBrushCategoryImageFileName() { return PathCombine(GetStandardBrushesFolder(), "New ABR Brush Category.jpg"); }
std::string GetStandardCapturedFolder() { return PathCombine(GetStandardFolder(), "Captured"); }
std::string GetStandardPapersFolder() { return PathCombine(GetStandardFolder(), "Papers"); }
std::string GetStandardImagestampsFolder() { return PathCombine(GetStandardFolder(), "Imagestamps"); }
std::string GetStandardGradientsFolder() { return PathCombine(GetStandardFolder(), "Gradients"); }
std::string GetStandardColorSetsFolder() { return PathCombine(GetStandardFolder(), "Color Sets"); }
std::string GetStandardPalettesLayoutsFolder() { return PathCombine(GetStandardFolder(), "Palettes Layouts"); }
std::string GetStandardCustomShapesFolder() { return PathCombine(GetStandardFolder(), "Custom Shapes"); }
std::string GetStandardKeyboardShortcutsFolder() { return PathCombine(GetStandardFolder(), "Keyboard Shortcuts"); }
std::string GetDefaultKeyboardShortcutsFileName() { return PathCombine(GetStandardKeyboardShortcutsFolder(), "Velvorin Default.vks"); }
std::string GetIconSetsFolder() { return PathCombine(GetStandardFolder(), "Icon Sets"); }
// Settings files sit directly in the per-version user data root.
std::string GetPreferencesFileName() { return PathCombine(GetUserDataFolder(), "Preferences.xml"); }
std::string GetSessionFileName() { return PathCombine(GetUserDataFolder(), "Session.xml"); }
std::string GetPluginSettingsFileName() { return PathCombine(GetUserDataFolder(), "Plugin Settings.xml"); }
std::string GetNewDocumentPresetsFileName() { return PathCombine(GetUserDataFolder(), "New Document Presets.xml"); }
std::string GetMessagesFileName() { return PathCombine(GetUserDataFolder(), "Messages.dat"); }
std::string GetLogsFolder() { return PathCombine(GetUserDataFolder(), "Logs"); }
std::string GetRecoveryFolder() { return PathCombine(GetUserDataFolder(), "Recovery"); }
std::string GetBrushSettingsFolder() { return PathCombine(GetUserDataFolder(), "Brush Settings"); }
std::string GetUserBrushesFolder() { return PathCombine(GetUserDataFolder(), "Brushes"); }
std::string GetUserCapturedFolder() { return PathCombine(GetUserDataFolder(), "Captured"); }
// This name is reserved. An import whose file name matches it, ignoring case, is given a numbered
// name instead.
std::string GetCustomCapturedFileName() { return PathCombine(GetUserCapturedFolder(), "Custom Captured.cbr"); }
std::string GetUserPapersFolder() { return PathCombine(GetUserDataFolder(), "Papers"); }
std::string GetCustomPaperFileName() { return PathCombine(GetUserPapersFolder(), "Custom Paper.pap"); }
std::string GetUserImagestampsFolder() { return PathCombine(GetUserDataFolder(), "Imagestamps"); }
std::string GetCustomImagestampFileName() { return PathCombine(GetUserImagestampsFolder(), "Custom Imagestamp.ims"); }
std::string GetUserGradientsFolder() { return PathCombine(GetUserDataFolder(), "Gradients"); }
std::string GetCustomGradientFileName() { return PathCombine(GetUserGradientsFolder(), "Custom Gradient.grd"); }
std::string GetColorSetFileName() { return PathCombine(GetUserDataFolder(), "Color Set.aco"); }
std::string GetUserColorSetsFolder() { return PathCombine(GetUserDataFolder(), "Color Sets"); }
std::string GetUserPalettesLayoutsFolder() { return PathCombine(GetUserDataFolder(), "Palettes Layouts"); }
std::string GetUserCustomShapesFolder() { return PathCombine(GetUserDataFolder(), "Custom Shapes"); }
std::string GetKeyboardShortcutsFileName() { return PathCombine(GetUserDataFolder(), "Keyboard Shortcuts.vks"); }
std::string GetUserKeyboardShortcutsFolder() { return PathCombine(GetUserDataFolder(), "Keyboard Shortcuts"); }
std::string GetCustomPalettesFolder() { return PathCombine(GetUserDataFolder(), "Custom Palettes"); }
// Caches go under the local cache root, apart from user data.
std::string GetPluginCacheFolder() { return PathCombine(GetLocalCacheFolder(), "Plugin Cache"); }
std::string GetPreviewCacheFolder() { return PathCombine(GetLocalCacheFolder(), "Preview Cache"); }
std::string GetFontsCacheFolder() { return PathCombine(GetLocalCacheFolder(), "Fonts Cache"); }

}  // namespace velvorin
