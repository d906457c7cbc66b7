/*
 * Defines the program's preferences pages. Each is a TPreferencesPage whose constructor adds rows
 * top to bottom with the base class's Add methods, so most pages are only lists of rows. Pages
 * with more behaviour add their own bindings and handlers: Interface applies a changed theme at
 * once, Performance states the memory limit as a size, Transparency & units draws a pattern
 * preview, Guides & grid keeps preset boxes matched to colour panels and converts the grid size
 * between units, Advanced maps single controls onto several entries, and Language lists the
 * installed language files and clears the plug-in cache when OK changes the language.
 */
#include "ui/dialogs/PreferencesPages.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <cmath>
#include <filesystem>

#include "commands/DialogCommands.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"
#include "services/Localization.h"
#include "services/MeasurementUnit.h"
#include "services/TransparencyGrid.h"
#include "services/UnitConversion.h"
#include "ui/base/Styles.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Separator.h"
#include "ui/controls/TransparencyGrid.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

using E = TPreferencesEntry;

namespace {

// Text is what the drop-down shows and Member the stored name; list order sets the item index.
const std::vector<TChoice> QualityChoices = {
    {"Nearest neighbor", "Nearest"}, {"Linear", "Linear"}, {"Linear smoother", "Spline"}, {"Linear sharper", "Lanczos"}};
// Used by both the measuring unit box and the grid size unit box, so both list the units in this
// order.
const std::vector<TChoice> UnitChoices = {
    {"pixels", "Pixel"}, {"inches", "Inch"}, {"cm", "Centimeter"}, {"mm", "Millimeter"}};

}  // namespace

// --- General ---

TGeneralPreferencesFrame::TGeneralPreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("GeneralPreferencesFrame", "General", S.Preferences, S.Localization) {
  // Only the reset button uses the dialog service.
  FDialogs = S.Dialogs;
  AddCombo("WindowClickBox", "Main window click:",
           {{"New document", "NewDocument"}, {"Open document", "OpenDocument"}, {"No function", "None"}},
           E::WindowClick, false);
  // Cosine and Mitchell are not offered: they show the first item.
  AddCombo("QualityBox", "Document interpolation:", QualityChoices, E::ResampleQuality, false);
  AddSeparator();
  // Columns 0 and 1 pair these four check boxes into two lines of two.
  AddCheck("SavePalettesBox", "Save palette locations", E::SavePalettesLayout, false, 0);
  AddCheck("ScaleNewBox", "Scale new documents", E::ScaleNewDocuments, false, 1);
  AddCheck("ExportClipboardBox", "Export clipboard", E::ExportClipboard, false, 0);
  AddCheck("OverscrollBox", "Overscroll", E::Overscroll, true, 1);
  AddSeparator();
  AddButton("ResetWarningsBtn", "Reset all warning dialogs", [this] { ResetWarningsBtnClick(); });
}

// Returns silently without a dialog service or a preferences store.
void TGeneralPreferencesFrame::ResetWarningsBtnClick() {
  if (!FDialogs || !FPreferences) return;
  const std::string text =
      _("All warnings, which were hidden by the \"Do not show again\" option, will be shown again.");
  if (FDialogs->MessageBox(text, TQDLMsgDlgType::Information, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK, TQDLMsgDlgBtn::Cancel}) !=
      mrOk)
    return;
  // Written at once: the reset stands whichever button closes the dialog.
  for (size_t i = 0; i < EnumCount<TPreferencesEntry>(); ++i) {
    // rfind(…, 0) == 0 tests only whether the entry's enumeration name starts with Warning; every
    // such entry is set to true.
    const auto entry = TPreferencesEntry(i);
    if (EnumName(entry).rfind("Warning", 0) == 0) FPreferences->SetValue(entry, true);
  }
}

// --- Interface ---

TInterfacePreferencesFrame::TInterfacePreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("InterfacePreferencesFrame", "Interface", S.Preferences, S.Localization),
      FMessenger(S.Messenger) {
  AddCombo("ColorThemeBox", "Color theme:", {{"System default", "System"}, {"Light", "Light"}, {"Dark", "Dark"}},
           E::Style, false);
  AddCheck("FilterFullPreviewBox", "Show filter full preview", E::FilterFullPreview, false);
  // Unchecked stores None; checked stores the chosen corner.
  AddCheckCombo("QuickInfoBox", "Show on-canvas information:", "QuickInfoPosBox",
                {{"Top left", "TopLeft"}, {"Top right", "TopRight"}, {"Bottom left", "BottomLeft"},
                 {"Bottom right", "BottomRight"}},
                E::QuickInfo, false);
  AddCheck("FontPreviewBox", "Show font preview", E::FontPreview, true);
  AddCombo("IconStyleBox", "Icon style:", {{"Filled", "Filled"}, {"Colored", "Colored"}}, E::IconStyle, true);
}

void TInterfacePreferencesFrame::Finalize(bool Apply) {
  // Base rows are written first, so the Style read below is the value just confirmed.
  TPreferencesPage::Finalize(Apply);
  if (!Apply || !FPreferences) return;
  // The theme takes effect at once when it changes the style in use.
  const TColorScheme scheme =
      EnumFromNameDef<TColorScheme>(PreferenceText(*FPreferences, E::Style), TColorScheme::System);
  const TQDLFMXStyleType style = GetStyleTypeForColorScheme(scheme);
  // When the style in use already matches, nothing is applied or announced; only a real change
  // sends one message for E::Style.
  if (style == GetStyleType()) return;
  SetStyleType(style);
  if (FMessenger) FMessenger->Send<TPreferencesEntryChangedMessage>(this, E::Style);
}

// --- Painting ---

TPaintingPreferencesFrame::TPaintingPreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("PaintingPreferencesFrame", "Painting", S.Preferences, S.Localization) {
  AddCombo("CursorBox", "Cursor:", {{"Arrow", "Arrow"}, {"Single pixel", "Pixel"}, {"Standard", "Default"}},
           E::BrushCursor, false);
  // Two entries: BrushSmoothing from the check, BrushSmoothingFor from the drop-down.
  AddCheckAndCombo("SmoothBox", "Smooth points for:", E::BrushSmoothing, "SmoothForBox",
                   {{"Mouse only", "MouseOnly"}, {"Mouse and tablet", "MouseAndTablet"}}, E::BrushSmoothingFor, false);
  AddCheckCombo("ShowOutlineBox", "Show brush outline:", "OutlineBox", {{"Basic", "Basic"}, {"Precise", "Precise"}},
                E::BrushOutlineStyle, false);
  AddSeparator();
  AddCheck("IgnoreFirstBox", "Ignore first point", E::BrushIgnoreFirst, false, 0);
  AddCheck("CloningSourceBox", "Indicate clone source while cloning", E::BrushCloneSource, false, 1);
  AddCheck("LegacyResizeBox", "Legacy brush resize control", E::BrushLegacyResize, false, 0);
  AddCheck("PaintingOutlineBox", "Show brush outline while painting", E::BrushOutlinePainting, false, 1);
  AddSeparator();
  // The pen arrives as the desktop's tablet events only; the stored members keep their
  // names, and a stored "Wintab" of an older run shows as auto detect.
  AddCombo("PenTabletBox", "Pen Tablet interface:", {{"Auto detect", "AutoDetect"}, {"System tablet", "WindowsInk"}},
           E::PenTablet, true);
}

// --- Tools ---

TToolsPreferencesFrame::TToolsPreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("ToolsPreferencesFrame", "Tools", S.Preferences, S.Localization) {
  // Standard is item 0 here, so an unmatched stored cursor shows Standard, whereas the painting
  // page falls back to Arrow.
  AddCombo("CursorBox", "Cursor:", {{"Standard", "Default"}, {"Single pixel", "Pixel"}}, E::ToolCursor, false);
  AddSeparator();
  AddCheck("WheelZoomBox", "Zoom with scroll wheel", E::MouseWheelZoom, false, 0);
  AddCheck("InvertWheelBox", "Invert scroll wheel", E::MouseWheelInvert, false, 1);
  AddCheck("ThirdButtonBox", "Use 3rd mouse button", E::UseThirdMouseButton, false, 0);
  AddCheck("TransformFrameBox", "Show transformation frame", E::TransformationFrame, false, 1);
}

// --- File handling ---

TFileHandlingPreferencesFrame::TFileHandlingPreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("FileHandlingPreferencesFrame", "File handling", S.Preferences, S.Localization) {
  FDialogs = S.Dialogs;
  // A Boolean list: lower case stores true and upper case stores false.
  AddCombo("ExtensionBox", "File extension:", {{"Use lower case", "true"}, {"Use upper case", "false"}},
           E::LowerCaseFileExtension, false);
  // The range is the entry's own preference range.
  AddNumber("RecentEdit", "Recent file list contains", E::MRUCount, true, "files.");
  // Default stores false and Maximum stores true.
  AddCombo("CompatabilityBox", "VLD file compatability:", {{"Default", "false"}, {"Maximum", "true"}},
           E::VLDCompatability, false);
  AddSeparator();
  AddFolder("OpenEdit", "BrowseOpenBtn", "Default open directory:", E::DefaultOpenDir, false);
  AddFolder("SaveEdit", "BrowseSaveBtn", "Default save directory:", E::DefaultSaveDir, false);
  AddSeparator();
  // The check stores RecoveryInfo and the drop-down RecoveryInterval; the interval is kept even
  // while recovery is off.
  AddCheckAndCombo("RecoveryBox", "Save recovery information every:", E::RecoveryInfo, "RecoveryIntervalBox",
                   {{"5 Minutes", "Every5Minutes"},
                    {"10 Minutes", "Every10Minutes"},
                    {"15 Minutes", "Every15Minutes"},
                    {"30 Minutes", "Every30Minutes"},
                    {"Hour", "Hourly"}},
                   E::RecoveryInterval, true);
}

// --- Performance ---

TPerformancePreferencesFrame::TPerformancePreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("PerformancePreferencesFrame", "Performance", S.Preferences, S.Localization),
      FTotalRam(S.TotalRam) {
  FDialogs = S.Dialogs;
  AddNumber("HistoryEdit", "History states:", E::HistoryCount, true);
  // Limited to 10–90 percent instead of the entry's own range.
  FMemoryEdit = AddNumber("MemoryEdit", "Memory usage:", E::MaxMemoryPercent, 10, 90, true, "%");
  // AddNumber names the suffix label Name + "Suffix", which is how it is found; UpdateMemory
  // rewrites its text.
  FMemoryLabel = Control<TQDLLabel>("MemoryEditSuffix");
  // This replaces the restart handler AddNumber set, so it flags the restart itself besides
  // refreshing the label.
  FMemoryEdit->OnChange = [this](TQDLComboTrackBar*) {
    UpdateMemory();
    SetRestartNeeded();
  };
  AddCheck("CacheBox", "Use cache for document representation", E::ViewportLevels, true);
  AddFolder("TempEdit", "BrowseTempBtn", "Temp directory:", E::TempDir, true);
  // The enabler refreshes the label after loading, so it describes the loaded percentage.
  FEnablers.push_back([this] { UpdateMemory(); });
}

// The box value is rounded to a whole percent, and the usable size is that share of FTotalRam;
// e.g. 25 % of 17179869184 bytes gives 4294967296.
std::string TPerformancePreferencesFrame::MemoryText() const {
  const int64_t percent = std::lround(FMemoryEdit->Value());
  // With no known total only the percent sign is shown.
  if (FTotalRam <= 0) return "%";
  const int64_t usable = std::llround(double(FTotalRam) * double(percent) / 100.0);
  // "%%" yields a lone percent sign that follows the number in the box to its left; the two sizes
  // are formatted by FormatFileSizeEx.
  constexpr const char* source = "%% (%s of total %s)";
  return FormatTranslated(_(source), source, FormatFileSizeEx(usable, "0.#", FLocalization),
                          FormatFileSizeEx(FTotalRam, "0.#", FLocalization));
}

void TPerformancePreferencesFrame::UpdateMemory() {
  if (FMemoryLabel) FMemoryLabel->setText(QString::fromStdString(MemoryText()));
}

// --- Transparency & units ---

TTransparencyUnitsPreferencesFrame::TTransparencyUnitsPreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("TransparencyUnitsPreferencesFrame", "Transparency && units", S.Preferences, S.Localization) {
  // top is taken before the pattern row so the 48×48 preview starts on that row's line, 12 pixels
  // right of the pattern box.
  const int top = NextTop();
  FPatternBox = AddCombo("PatternBox", "Background pattern:",
                         {{"None", "None"}, {"Small", "Small"}, {"Default", "Default"}, {"Big", "Large"}},
                         E::TransparencyGridSize, true);
  FColorBox = AddCombo("ColorBox", "Pattern color:", {{"Light", "Light"}, {"Medium", "Medium"}, {"Dark", "Dark"}},
                       E::TransparencyGridColor, true);
  FPreviewImg = new QLabel(Frame());
  FPreviewImg->setObjectName(QStringLiteral("PreviewImg"));
  FPreviewImg->setGeometry(FPatternBox->x() + FPatternBox->width() + 12, top, 48, 48);
  AddSeparator();
  AddCombo("UnitBox", "Measuring unit:", UnitChoices, E::DefaultUnit, false);
  // The preview is drawn after loading, through the enabler, and again on each change of either
  // box.
  FEnablers.push_back([this] { UpdatePreview(); });
  for (TQDLComboBox* box : {FPatternBox, FColorBox})
    QObject::connect(box, &QComboBox::currentIndexChanged, Frame(), [this] { UpdatePreview(); });
}

void TTransparencyUnitsPreferencesFrame::UpdatePreview() {
  QImage surface(FPreviewImg->size(), QImage::Format_ARGB32_Premultiplied);
  surface.fill(Qt::transparent);
  // Each box's index is cast straight to the grid size or colour value, so this relies on the item
  // order matching those enumerations; a box with no item (-1) is drawn as 0.
  FillSurfaceTransparencyGrid(surface, TTransparencyGridSize(std::max(0, FPatternBox->currentIndex())),
                              TTransparencyGridColor(std::max(0, FColorBox->currentIndex())));
  FPreviewImg->setPixmap(QPixmap::fromImage(surface));
}

// --- Guides & grid ---

const std::vector<TColorPreset>& GuideColorPresets() {
  // Preset i is item i + 1 of each colour box, item 0 being Custom.
  static const std::vector<TColorPreset> presets = {
      {"Light blue", {0xFF, 0x84, 0x4A}}, {"Red", {0x4A, 0x4A, 0xFF}},        {"Light green", {0x4A, 0xFF, 0x4A}},
      {"Blue", {0xFF, 0x4A, 0x4A}},       {"Yellow", {0x4A, 0xFF, 0xFF}},     {"Magenta", {0xFF, 0x4A, 0xFF}},
      {"Cyan", {0xFF, 0xFF, 0x4A}},       {"Orange", {0x00, 0x94, 0xF2}},     {"Green", {0x36, 0xCC, 0x90}},
      {"Light gray", {0xE6, 0xE6, 0xE6}}, {"Black", {0x00, 0x00, 0x00}}};
  return presets;
}

// Six upper-case hex digits, two for each field, in the order R, G, B.
std::string ColorText(const TColorRGB8& C) {
  return Format("%02X%02X%02X", unsigned(C.R), unsigned(C.G), unsigned(C.B));
}

TColorRGB8 ColorFromText(const std::string& Text, const TColorRGB8& Default) {
  // Anything but exactly six characters gives Default, e.g. "12345".
  if (Text.size() != 6) return Default;
  bool ok[3] = {};
  const QString hex = QString::fromStdString(Text);
  const int r = hex.mid(0, 2).toInt(&ok[0], 16), g = hex.mid(2, 2).toInt(&ok[1], 16), b = hex.mid(4, 2).toInt(&ok[2], 16);
  // Also gives Default for any character other than a digit or a letter A–F in either case, e.g.
  // "12G456".
  for (QChar c : hex)
    if (!c.isDigit() && !(c.toUpper() >= u'A' && c.toUpper() <= u'F')) return Default;
  return ok[0] && ok[1] && ok[2] ? TColorRGB8{uint8_t(b), uint8_t(g), uint8_t(r)} : Default;
}

namespace {
// Compares the three colour fields only.
bool SameColor(const TColorRGB8& A, const TColorRGB8& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }
}  // namespace

// Adds a labelled 160-wide box (Custom, then the presets) with a colour panel 6 pixels to its
// right on the same line; the panel holds the colour that is stored.
TGuidesGridPreferencesFrame::TColorRow TGuidesGridPreferencesFrame::AddColorRow(const char* BoxName,
                                                                                const char* PanelName,
                                                                                const char* Label,
                                                                                TPreferencesEntry Entry) {
  auto* box = new TQDLComboBox(Frame());
  box->setObjectName(QString::fromLatin1(BoxName));
  box->resize(160, DialogMetrics::RowHeight);
  box->addItem(QStringLiteral("Custom"));
  for (const TColorPreset& preset : GuideColorPresets()) box->addItem(QString::fromLatin1(preset.Text));
  const int top = NextTop();
  TQDLLabel* label = AddLabelRow((std::string(BoxName) + "Label").c_str(), Label, box);
  auto* panel = new TQDLColorPanel(Frame());
  panel->setObjectName(QString::fromLatin1(PanelName));
  panel->setGeometry(box->x() + box->width() + 6, top, 26, DialogMetrics::RowHeight);
  ArrangeGroup({label}, {box});
  const TColorRow row{box, panel};
  // Kept so MatchBoxes can select the preset matching each panel.
  FColorRows.push_back(row);
  // A stored text that is no colour shows black; the user then picks one.
  AddBinding(
      [this, panel, Entry] {
        panel->SetValue(OpaqueColor(ColorFromText(PreferenceText(*FPreferences, Entry), TColorRGB8{0, 0, 0})));
      },
      [this, panel, Entry] { FPreferences->SetValue(Entry, ColorText(ColorRGB8Of(panel->Value()))); });
  // Ignores changes made while the page updates, including MatchBoxes' own selections. Choosing
  // item i ≥ 1 copies preset i − 1 into the panel; choosing Custom opens the colour dialog seeded
  // with the panel's colour and then sets the panel from color.
  QObject::connect(box, &QComboBox::currentIndexChanged, Frame(), [this, box, panel] {
    if (FUpdateCount != 0) return;
    Quietly([&] {
      const int index = box->currentIndex();
      if (index >= 1) {
        panel->SetValue(OpaqueColor(GuideColorPresets()[size_t(index - 1)].Color));
      } else if (FColorDialog) {
        TColorRGB8 color = ColorRGB8Of(panel->Value());
        FColorDialog->Show("", color);
        panel->SetValue(OpaqueColor(color));
      }
    });
  });
  // Only a confirmed pick changes the panel; MatchBoxes then selects the matching preset or
  // Custom.
  panel->OnClick = [this, panel](TQDLColorPanel*) {
    if (FUpdateCount != 0 || !FColorDialog) return;
    Quietly([&] {
      TColorRGB8 color = ColorRGB8Of(panel->Value());
      if (!FColorDialog->Show("", color)) return;
      panel->SetValue(OpaqueColor(color));
      MatchBoxes();
    });
  };
  return row;
}

// For each row, selects the first preset equal to the panel's colour, or Custom (0) when none is;
// e.g. a panel equal to preset 4 selects item 5. This runs quietly so the selection neither
// reapplies a preset nor opens the colour dialog.
void TGuidesGridPreferencesFrame::MatchBoxes() {
  Quietly([this] {
    for (const TColorRow& row : FColorRows) {
      int item = 0;
      const TColorRGB8 color = ColorRGB8Of(row.Panel->Value());
      for (size_t i = 0; i < GuideColorPresets().size() && item == 0; ++i)
        if (SameColor(GuideColorPresets()[i].Color, color)) item = int(i) + 1;
      row.Box->setCurrentIndex(item);
    }
  });
}

// FGridSize holds pixels; this only shows it in the chosen unit, with no decimals for pixels and
// four for other units. It runs quietly so the box's OnChange does not convert the shown value
// back.
void TGuidesGridPreferencesFrame::ShowGridSize() {
  Quietly([this] {
    const TMeasurementUnit unit = IndexToMeasurementUnit(FGridSizeUnitBox->currentIndex());
    FGridSizeEdit->SetDecimals(unit == TMeasurementUnit::Pixel ? 0 : 4);
    // One pixel up to 250 in the unit shown.
    FGridSizeEdit->SetRange(PixelsToMeasurementUnit(1, 72, unit), 250);
    FGridSizeEdit->SetValue(PixelsToMeasurementUnit(float(FGridSize), 72, unit));
  });
}

TGuidesGridPreferencesFrame::TGuidesGridPreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("GuidesGridPreferencesFrame", "Guides && grid", S.Preferences, S.Localization),
      FColorDialog(S.ColorDialog) {
  // The unit only chooses how the grid size shows; it is not written back.
  FGridSizeUnitBox = new TQDLComboBox(Frame());
  FGridSizeUnitBox->setObjectName(QStringLiteral("GridSizeUnitBox"));
  for (const TChoice& choice : UnitChoices) FGridSizeUnitBox->addItem(QString::fromUtf8(choice.Text));
  // A load-only binding: the unit box starts at the stored measuring unit. It is added before the
  // grid size binding so the unit is set when that binding calls ShowGridSize.
  AddBinding(
      [this] {
        FGridSizeUnitBox->setCurrentIndex(MeasurementUnitToIndex(EnumFromNameDef<TMeasurementUnit>(
            PreferenceText(*FPreferences, E::DefaultUnit), TMeasurementUnit::Pixel)));
      },
      nullptr);
  AddColorRow("GuideColorBox", "GuideColorPanel", "Guide color:", E::GuidesColor);
  AddColorRow("GridColorBox", "GridColorPanel", "Grid color:", E::GridColor);
  FGridSizeEdit = new TQDLComboTrackBar(Frame());
  FGridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
  FGridSizeEdit->resize(90, DialogMetrics::RowHeight);
  FGridSizeEdit->SetRange(1, 250);
  // top is taken before AddLabelRow, and the unit box goes 96 pixels right of the size box on that
  // line.
  const int top = NextTop();
  TQDLLabel* label = AddLabelRow("GridSizeEditLabel", "Grid size:", FGridSizeEdit);
  ArrangeGroup({label}, {FGridSizeEdit});
  FGridSizeUnitBox->setGeometry(FGridSizeEdit->x() + 96, top, 84, DialogMetrics::RowHeight);
  AddBinding(
      [this] {
        // A missing grid size loads as 12 pixels; OK writes FGridSize, not the box's shown value.
        FGridSize = FPreferences->GetValueAs<int32_t>(E::GridSize, 12);
        ShowGridSize();
      },
      [this] { FPreferences->SetValue(E::GridSize, FGridSize); });
  AddColorRow("MirrorColorBox", "MirrorColorPanel", "Symmetry color:", E::MirrorColor);
  // After loading, each colour box is set to match its panel's loaded colour.
  FEnablers.push_back([this] { MatchBoxes(); });
  // Ignored during updates, which covers the values ShowGridSize sets.
  FGridSizeEdit->OnChange = [this](TQDLComboTrackBar*) {
    if (FUpdateCount != 0) return;
    const TMeasurementUnit unit = IndexToMeasurementUnit(FGridSizeUnitBox->currentIndex());
    // The shown value is converted to whole pixels, at least 1, and shown again, so the box snaps
    // to the value that will be stored.
    FGridSize = std::max(1, MeasurementUnitToPixels(unit, float(FGridSizeEdit->Value()), 72));
    ShowGridSize();
  };
  // A unit change only shows the same pixel size in the new unit.
  QObject::connect(FGridSizeUnitBox, &QComboBox::currentIndexChanged, Frame(), [this] {
    if (FUpdateCount == 0) ShowGridSize();
  });
}

// --- Advanced ---

TBetaPreferencesFrame::TBetaPreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("BetaPreferencesFrame", "Advanced", S.Preferences, S.Localization) {
  // One limit stands for the three frame rates: the smallest shows, OK sets all three.
  auto* fps = new TQDLComboTrackBar(Frame());
  fps->setObjectName(QStringLiteral("FpsEdit"));
  fps->resize(90, DialogMetrics::RowHeight);
  // The brush rate's range is used for all three rates.
  fps->SetRange(PreferenceRange(E::BrushFps)->Min, PreferenceRange(E::BrushFps)->Max);
  fps->SetDecimals(0);
  const int top = NextTop();
  AddLabelRow("FpsEditLabel", "Framerate limit:", fps);
  auto* suffix = new TQDLLabel(QStringLiteral("FPS"), Frame());
  suffix->setObjectName(QStringLiteral("Label3"));
  suffix->setGeometry(fps->x() + 96, top, 40, DialogMetrics::RowHeight);
  // Captured by value into both closures.
  constexpr E rates[] = {E::BrushFps, E::MoveFps, E::TransformationFps};
  AddBinding(
      [this, fps, rates] {
        // Starts at 120 and takes the smallest of the three stored rates, a missing one counting
        // as 30; e.g. stored 60, 30, 90 show 30, and if all three exceed 120 the box shows 120.
        int32_t smallest = 120;
        for (E rate : rates) smallest = std::min(smallest, FPreferences->GetValueAs<int32_t>(rate, 30));
        fps->SetValue(smallest);
      },
      [this, fps, rates] {
        // On OK all three rates get the same rounded value.
        for (E rate : rates) FPreferences->SetValue(rate, int32_t(std::lround(fps->Value())));
      });
  fps->OnChange = [this](TQDLComboTrackBar*) { SetRestartNeeded(); };
  // Placed by hand at the current top; the label-less row below then moves FTop past it.
  auto* logging = new TQDLCheckBox(QStringLiteral("Enable logging"), Frame());
  logging->setObjectName(QStringLiteral("LoggingBox"));
  logging->setGeometry(0, NextTop(), TPreferencesPage::FrameWidth, DialogMetrics::RowHeight);
  AddLabelRow("LoggingSpacer", "", nullptr);
  AddBinding(
      [this, logging] {
        // Checked only when both Logging and UpdateVerbose are on, and OK writes the box's state
        // to both, so a stored mix shows unchecked and is then written as two false values.
        logging->setChecked(FPreferences->GetValueAs<bool>(E::Logging, false) &&
                            FPreferences->GetValueAs<bool>(E::UpdateVerbose, false));
      },
      [this, logging] {
        FPreferences->SetValue(E::Logging, logging->isChecked());
        FPreferences->SetValue(E::UpdateVerbose, logging->isChecked());
      });
  // clicked fires only on user interaction, so loading flags no restart.
  QObject::connect(logging, &QCheckBox::clicked, Frame(), [this] { SetRestartNeeded(); });
  AddCheck("ImportClipboardBox", "Import clipboard", E::ImportClipboard, true);
  AddCheck("SaveBackupBox", "Create backup before saving", E::BackupBeforeSaving, false);
}

// --- Language ---

namespace {
// The detail labels reach to the page's right edge.
constexpr int DetailWidth = 300;
}  // namespace

TLanguagePreferencesFrame::TLanguagePreferencesFrame(const TPreferencesPageServices& S)
    : TPreferencesPage("LanguagePreferencesFrame", "Language", S.Preferences, S.Localization),
      FLanguageFiles(S.LanguageFiles),
      FCommandFactory(S.CommandFactory),
      FMessenger(S.Messenger) {
  FLanguageBox = new TQDLComboBox(Frame());
  FLanguageBox->setObjectName(QStringLiteral("LanguageBox"));
  FLanguageBox->resize(200, 22);  // as wide as the other pages' boxes
  TQDLLabel* languageLabel = AddLabelRow("Label1", "Active language:", FLanguageBox);
  AddSeparator();
  // Adds a 300-wide value label in a labelled row and returns the caption and the value, both of
  // which the arrange group needs.
  const auto detail = [this](const char* Name, const char* Label) {
    auto* value = new TQDLLabel(Frame());
    value->setObjectName(QString::fromLatin1(Name));
    value->resize(DetailWidth, 22);
    return std::pair{AddLabelRow((std::string(Name) + "Caption").c_str(), Label, value), value};
  };
  auto [authorCaption, author] = detail("AuthorLabel", "Author:");
  FAuthorLabel = author;
  FCommentLabel = new TQDLHtmlLabel(Frame());
  FCommentLabel->setObjectName(QStringLiteral("CommentLabel"));
  FCommentLabel->resize(DetailWidth, 66);
  FCommentLabel->SetOnLinkClick([this](TQDLHtmlLabel*, const QString& Link) { CommentLabelLinkClick(Link.toStdString()); });
  // The comment row is 66 high, and its caption is aligned to the top.
  TQDLLabel* commentCaption = AddLabelRow("CommentLabelCaption", "Comment:", FCommentLabel, 66);
  commentCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto [versionCaption, version] = detail("VersionLabel", "Version:");
  FVersionLabel = version;
  auto [creationCaption, creation] = detail("CreationLabel", "Creation date:");
  FCreationLabel = creation;
  ArrangeGroup({languageLabel}, {FLanguageBox});
  // The four detail rows line up as one group.
  ArrangeGroup({authorCaption, commentCaption, versionCaption, creationCaption},
               {FAuthorLabel, FCommentLabel, FVersionLabel, FCreationLabel},
               int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge));
  // Box item i is language file i, the mapping that Load, ShowDetails and Finalize rely on.
  Quietly([this] {
    if (!FLanguageFiles) return;
    for (int32_t i = 0; i < FLanguageFiles->GetCount(); ++i)
      FLanguageBox->addItem(QString::fromStdString(FLanguageFiles->GetFile(i)->Language()));
  });
  // Connected after filling, so filling the box runs no handler.
  QObject::connect(FLanguageBox, &QComboBox::currentIndexChanged, Frame(), [this] { LanguageBoxChange(); });
  // A load-only binding; Finalize below writes the chosen file name.
  AddBinding([this] { Load(); }, nullptr);
}

// Without a preferences store the stored name is read as empty.
void TLanguagePreferencesFrame::Load() {
  const std::string stored = FPreferences ? PreferenceText(*FPreferences, E::LanguageFile) : std::string();
  // Falls back to the default file for the user's locale; if neither is found the index stays -1
  // and the box shows no item.
  int32_t index = FLanguageFiles ? FLanguageFiles->FindFile(stored) : -1;
  if (index < 0 && FLanguageFiles)
    index = FLanguageFiles->FindFile(TLocalization::DefaultLanguageFileName(TLocalization::UserLocale()));
  FLanguageBox->setCurrentIndex(index);
  ShowDetails();
}

void TLanguagePreferencesFrame::ShowDetails() {
  Quietly([this] {
    // The whole page is greyed when no language file is listed.
    const bool enabled = FLanguageBox->count() > 0;
    Frame()->setEnabled(enabled);
    // A page of empty, unavailable fields says why it is so.
    if (!enabled)
      FCommentLabel->SetText(QString::fromStdString(
          _("No language files are installed: the program shows its texts in English.")));
    const int index = FLanguageBox->currentIndex();
    // With no selection the detail labels keep their text.
    if (!enabled || index < 0 || !FLanguageFiles) return;
    const std::shared_ptr<ILanguageFile> file = FLanguageFiles->GetFile(index);
    FAuthorLabel->setText(QString::fromStdString(file->Author()));
    try {
      FCommentLabel->SetText(QString::fromStdString(file->Comment()));
    } catch (const std::exception&) {
      // The comment comes from the file: markup it cannot read is shown as text.
      FCommentLabel->SetText(QString::fromStdString(file->Comment()).toHtmlEscaped());
    }
    FVersionLabel->setText(QString::fromStdString(file->Version()));
    // Shown in the current locale's short date format.
    FCreationLabel->setText(QLocale().toString(file->Created(), QLocale::ShortFormat));
  });
}

// Ignores selections made while loading; a user choice refreshes the details and flags a restart.
void TLanguagePreferencesFrame::LanguageBoxChange() {
  if (Updating()) return;
  ShowDetails();
  SetRestartNeeded();
}

// Links in the comment open through the ShowWebsite command; without a command factory nothing
// happens.
void TLanguagePreferencesFrame::CommentLabelLinkClick(const std::string& Address) {
  if (FCommandFactory)
    FCommandFactory->Execute(CommandNameText(TCommandName::ShowWebsite),
                             std::make_unique<TShowWebsiteCommandParameter>(Address));
}

// Base rows are written first; the language is stored here because its binding has no Store.
void TLanguagePreferencesFrame::Finalize(bool Apply) {
  TPreferencesPage::Finalize(Apply);
  if (!Apply) return;
  std::string chosen;
  Quietly([&] {
    const int index = FLanguageBox->currentIndex();
    // chosen stays empty when no file is listed or none is selected.
    if (FLanguageFiles && index >= 0 && FLanguageBox->count() > 0) chosen = FLanguageFiles->GetFile(index)->FileName();
    if (!chosen.empty() && FPreferences) FPreferences->SetValue(E::LanguageFile, chosen);
  });
  // Without a language to choose (no files installed) nothing changed: the plug-ins'
  // cache stays and nothing is announced.
  if (chosen.empty()) return;
  // Only the file-name part of the language in use is compared, ignoring case; an equal name ends
  // here without touching the cache.
  const std::string inUse = FLocalization ? ExtractFileName(FLocalization->LanguageFile()) : std::string();
  if (QString::fromStdString(inUse).compare(QString::fromStdString(chosen), Qt::CaseInsensitive) == 0) return;
  // The plug-ins register again at the next start, in the new language.
  const std::string cache = GetPluginCacheFolder();
  // The cache is removed only when it exists.
  if (FileExists(cache)) std::filesystem::remove(cache);
  // The message goes out only when a different language was confirmed.
  if (FMessenger) FMessenger->Send<TPreferencesEntryChangedMessage>(this, E::LanguageFile);
}

}  // namespace velvorin
