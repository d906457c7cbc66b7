#pragma once
// The pages of the preferences dialog, in the dialog's order: General, Interface,
// Painting, Tools, File handling, Performance, Transparency & units, Guides & grid,
// Language and Advanced. Each is a page of rows; the few with behaviour beyond copying values
// (warnings reset, colour theme, memory figure, checkerboard preview, colour presets,
// grid size in a unit, the shared frame-rate limit) add it here.
#include <memory>
#include <vector>

#include "services/interfaces/Messenger.h"
#include "commands/interfaces/Command.h"
#include "ui/dialogs/LanguageFiles.h"
#include "ui/dialogs/PreferencesPage.h"
#include "ui/dialogs/interfaces/ColorDialog.h"

class QLabel;

namespace velvorin {

class TQDLColorPanel;
class TQDLHtmlLabel;

// What the pages need of the program.
struct TPreferencesPageServices {
  std::shared_ptr<IPreferences> Preferences;
  std::shared_ptr<ILocalization> Localization;
  std::shared_ptr<IDialogs> Dialogs;
  std::shared_ptr<IMessenger> Messenger;
  std::shared_ptr<IColorDialog> ColorDialog;
  std::shared_ptr<ILanguageFiles> LanguageFiles;
  std::shared_ptr<ICommandFactory> CommandFactory;
  // The physical memory in bytes; -1 when unknown.
  int64_t TotalRam = -1;
};

class TGeneralPreferencesFrame : public TPreferencesPage {
 public:
  explicit TGeneralPreferencesFrame(const TPreferencesPageServices& Services);
  void ResetWarningsBtnClick();
};

class TInterfacePreferencesFrame : public TPreferencesPage {
 public:
  explicit TInterfacePreferencesFrame(const TPreferencesPageServices& Services);
  void Finalize(bool Apply) override;

 private:
  std::shared_ptr<IMessenger> FMessenger;
};

class TPaintingPreferencesFrame : public TPreferencesPage {
 public:
  explicit TPaintingPreferencesFrame(const TPreferencesPageServices& Services);
};

class TToolsPreferencesFrame : public TPreferencesPage {
 public:
  explicit TToolsPreferencesFrame(const TPreferencesPageServices& Services);
};

class TFileHandlingPreferencesFrame : public TPreferencesPage {
 public:
  explicit TFileHandlingPreferencesFrame(const TPreferencesPageServices& Services);
};

class TPerformancePreferencesFrame : public TPreferencesPage {
 public:
  explicit TPerformancePreferencesFrame(const TPreferencesPageServices& Services);
  // "% (12.8 GB of total 16 GB)" for the memory edit's value.
  std::string MemoryText() const;

 private:
  void UpdateMemory();
  int64_t FTotalRam;
  TQDLComboTrackBar* FMemoryEdit;
  TQDLLabel* FMemoryLabel;
};

class TTransparencyUnitsPreferencesFrame : public TPreferencesPage {
 public:
  explicit TTransparencyUnitsPreferencesFrame(const TPreferencesPageServices& Services);

 private:
  void UpdatePreview();
  TQDLComboBox* FPatternBox;
  TQDLComboBox* FColorBox;
  QLabel* FPreviewImg;
};

class TGuidesGridPreferencesFrame : public TPreferencesPage {
 public:
  explicit TGuidesGridPreferencesFrame(const TPreferencesPageServices& Services);
  int32_t GridSize() const { return FGridSize; }

 private:
  struct TColorRow {
    TQDLComboBox* Box;
    TQDLColorPanel* Panel;
  };
  TColorRow AddColorRow(const char* BoxName, const char* PanelName, const char* Label, TPreferencesEntry Entry);
  void MatchBoxes();
  void ShowGridSize();
  std::shared_ptr<IColorDialog> FColorDialog;
  std::vector<TColorRow> FColorRows;
  int32_t FGridSize = 0;
  TQDLComboTrackBar* FGridSizeEdit = nullptr;
  TQDLComboBox* FGridSizeUnitBox = nullptr;
};

// The language file the program loads at its next start.
class TLanguagePreferencesFrame : public TPreferencesPage {
 public:
  explicit TLanguagePreferencesFrame(const TPreferencesPageServices& Services);
  void Finalize(bool Apply) override;

  void LanguageBoxChange();
  // Opens a link of a language file's comment at once, whatever closes the dialog.
  void CommentLabelLinkClick(const std::string& Address);

 private:
  void ShowDetails();
  void Load();

  std::shared_ptr<ILanguageFiles> FLanguageFiles;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IMessenger> FMessenger;
  TQDLComboBox* FLanguageBox;
  TQDLLabel* FAuthorLabel;
  TQDLHtmlLabel* FCommentLabel;
  TQDLLabel* FVersionLabel;
  TQDLLabel* FCreationLabel;
};

class TBetaPreferencesFrame : public TPreferencesPage {
 public:
  explicit TBetaPreferencesFrame(const TPreferencesPageServices& Services);
};

// The colour presets of the guide, grid and symmetry boxes (item 1 onwards).
struct TColorPreset {
  const char* Text;
  TColorRGB8 Color;
};
const std::vector<TColorPreset>& GuideColorPresets();

// "RRGGBB" and back; a text that is not six hexadecimal digits gives Default.
std::string ColorText(const TColorRGB8& Color);
TColorRGB8 ColorFromText(const std::string& Text, const TColorRGB8& Default);

}  // namespace velvorin
