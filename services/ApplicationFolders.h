#pragma once
// Where the program's files are, and which version it is. The version comes from
// one build constant "yymmdd-a.b.c.d"; the root folders are worked out once (at the
// first call or by InitializeApplicationFolders) and every other name is derived
// from them on each call. Nothing here creates a folder or touches a file.
#include <cstdint>
#include <string>

namespace velvorin {

// The build date and version split from a build constant.
struct TBuildInfo {
  std::string Date;     // "yymmdd"
  std::string Version;  // "a.b.c.d"
};
TBuildInfo SplitBuildConstant(const std::string& BuildConstant);
// Part n (1-based) of a dotted version text; 0 when missing or not a number.
int32_t VersionPart(const std::string& Version, int N);
// "%d.0" of the version's major part: all minor releases share the user data.
std::string VersionFolderName(const std::string& Version);
// "%d/%d/%d" of 2000 + yy, mm and dd of a build date (0 for bad digits).
std::string BuildDateText(const std::string& Date);

// Works the build constant and the root folders out (again); the program calls it
// at entry, before any other module asks. Later calls pick up changed environment.
void InitializeApplicationFolders();

std::string GetVersion();
int32_t GetMajorVersion();
int32_t GetMinorVersion();
int32_t GetReleaseVersion();
std::string GetMajorMinorVersion();  // "a.b", named in settings documents
std::string GetVersionFolderName();
int32_t GetBuildYear();
int32_t GetBuildMonth();
int32_t GetBuildDay();
std::string GetBuildDate();

// Root folders.
std::string GetProgramFolder();
std::string GetProgramFileName();
std::string GetUserDataFolder();    // $XDG_DATA_HOME/Velvorin/<version folder>
std::string GetLocalCacheFolder();  // $XDG_CACHE_HOME/Velvorin/<version folder>
std::string GetSharedDataFolder();  // $XDG_STATE_HOME/Velvorin/<version folder>
std::string GetTempFolder();  // with a trailing delimiter

// Derived names (Windows library names "X.dll" are "X.so" here).
std::string GetStandardFolder();  // ProgramFolder + "Standard"
std::string GetLocalesFolder();  // ProgramFolder + "Locales"
std::string GetPluginsFolder();  // ProgramFolder + "Plugins"
std::string GetFilterPluginFileName();  // ProgramFolder + "Filter.so"
std::string GetUpdateLibraryFileName();  // ProgramFolder + "Update.so"
std::string GetResourcesFileName();  // StandardFolder + "Resources.dat"
std::string GetStandardMessagesFileName();  // StandardFolder + "Messages.dat"
std::string GetStandardNewDocumentPresetsFileName();  // StandardFolder + "New Document Presets.xml"
std::string GetStandardBrushesFolder();  // StandardFolder + "Brushes"
std::string GetNewBrushCategoryImageFileName();  // StandardBrushesFolder + "New Brush Category.jpg"
std::string GetNewABRBrushCategoryImageFileName();  // StandardBrushesFolder + "New ABR Brush Category.jpg"
std::string GetStandardCapturedFolder();  // StandardFolder + "Captured"
std::string GetStandardPapersFolder();  // StandardFolder + "Papers"
std::string GetStandardImagestampsFolder();  // StandardFolder + "Imagestamps"
std::string GetStandardGradientsFolder();  // StandardFolder + "Gradients"
std::string GetStandardColorSetsFolder();  // StandardFolder + "Color Sets"
std::string GetStandardPalettesLayoutsFolder();  // StandardFolder + "Palettes Layouts"
std::string GetStandardCustomShapesFolder();  // StandardFolder + "Custom Shapes"
std::string GetStandardKeyboardShortcutsFolder();  // StandardFolder + "Keyboard Shortcuts"
std::string GetDefaultKeyboardShortcutsFileName();  // StandardKeyboardShortcutsFolder + "Velvorin Default.vks"
std::string GetIconSetsFolder();  // StandardFolder + "Icon Sets"
std::string GetPreferencesFileName();  // UserDataFolder + "Preferences.xml"
std::string GetSessionFileName();  // UserDataFolder + "Session.xml"
std::string GetPluginSettingsFileName();  // UserDataFolder + "Plugin Settings.xml"
std::string GetNewDocumentPresetsFileName();  // UserDataFolder + "New Document Presets.xml"
std::string GetMessagesFileName();  // UserDataFolder + "Messages.dat"
std::string GetLogsFolder();  // UserDataFolder + "Logs"
std::string GetRecoveryFolder();  // UserDataFolder + "Recovery"
std::string GetBrushSettingsFolder();  // UserDataFolder + "Brush Settings"
std::string GetUserBrushesFolder();  // UserDataFolder + "Brushes"
std::string GetUserCapturedFolder();  // UserDataFolder + "Captured"
std::string GetCustomCapturedFileName();  // UserCapturedFolder + "Custom Captured.cbr"
std::string GetUserPapersFolder();  // UserDataFolder + "Papers"
std::string GetCustomPaperFileName();  // UserPapersFolder + "Custom Paper.pap"
std::string GetUserImagestampsFolder();  // UserDataFolder + "Imagestamps"
std::string GetCustomImagestampFileName();  // UserImagestampsFolder + "Custom Imagestamp.ims"
std::string GetUserGradientsFolder();  // UserDataFolder + "Gradients"
std::string GetCustomGradientFileName();  // UserGradientsFolder + "Custom Gradient.grd"
std::string GetColorSetFileName();  // UserDataFolder + "Color Set.aco"
std::string GetUserColorSetsFolder();  // UserDataFolder + "Color Sets"
std::string GetUserPalettesLayoutsFolder();  // UserDataFolder + "Palettes Layouts"
std::string GetUserCustomShapesFolder();  // UserDataFolder + "Custom Shapes"
std::string GetKeyboardShortcutsFileName();  // UserDataFolder + "Keyboard Shortcuts.vks"
std::string GetUserKeyboardShortcutsFolder();  // UserDataFolder + "Keyboard Shortcuts"
std::string GetCustomPalettesFolder();  // UserDataFolder + "Custom Palettes"
std::string GetPluginCacheFolder();  // LocalCacheFolder + "Plugin Cache"
std::string GetPreviewCacheFolder();  // LocalCacheFolder + "Preview Cache"
std::string GetFontsCacheFolder();  // LocalCacheFolder + "Fonts Cache"

}  // namespace velvorin
