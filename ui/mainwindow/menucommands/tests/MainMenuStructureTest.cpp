// The main menu as the program builds it, against the menu's design: every item's
// component name, text and place (sub-menus indented), separators, check marks, and
// the command each item is bound to.
#include <QMenu>

#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// One line per item: name, text and, for a bound item, its command; ">" opens a
// sub-menu, whose items follow indented; "[x]" marks an item with a check mark.
// clang-format off
const std::vector<std::string> ExpectedMenu = {
    "MenuFile|File|>",
    "  MenuNewDocument|New...|TNewDocumentCommand",
    "  MenuOpenDocument|Open...|TOpenDocumentCommand",
    "  MenuOpenEvents|Open Events...|TOpenEventsCommand",
    "  MenuOpenRecent|Open Recent|>",
    "    MenuSeparator3|-",
    "    MenuClearRecent|Clear Recent|TClearRecentCommand",
    "  MenuSeparator1|-",
    "  MenuCloneDocument|Clone|TCloneDocumentCommand",
    "  MenuSeparator45|-",
    "  MenuCloseDocument|Close|TCloseDocumentCommand",
    "  MenuSaveDocument|Save|TSaveDocumentCommand",
    "  MenuSaveDocumentAs|Save As...|TSaveDocumentAsCommand",
    "  MenuSaveDocumentIterative|Iterative Save|TSaveDocumentIterativeCommand",
    "  MenuSaveEvents|Save Events...|TSaveEventsCommand",
    "  MenuSeparator2|-",
    "  MenuImportDocument|Import|>",
    "  MenuExportDocument|Export|>",
    "  MenuSeparator43|-",
    "  MenuFileInformation|File Information...|TFileInformationCommand",
    "  MenuSeparator5|-",
    "  MenuSeparator4|-",
    "  MenuPrintSetup|Page Setup...|TPrintSetupCommand",
    "  MenuPrintWithPreview|Print with Preview...|TPrintWithPreviewCommand",
    "  MenuPrint|Print...|TPrintCommand",
    "  MenuSeparator44|-",
    "  MenuExit|Exit|TCloseAppCommand",
    "MenuEdit|Edit|>",
    "  MenuEditUndo|Undo|TUndoCommand",
    "  MenuEditRedo|Redo|TRedoCommand",
    "  MenuSeparator14|-",
    "  MenuEditCut|Cut|TCutCommand",
    "  MenuEditCopy|Copy|TCopyCommand",
    "  MenuEditCopyMerged|Copy Merged|TCopyMergedCommand",
    "  MenuEditPaste|Paste|TPasteCommand",
    "  MenuEditDelete|Delete|TDeleteCommand",
    "  MenuSeparator15|-",
    "  MenuEditPurge|Purge|>",
    "    MenuEditPurgeClipboard|Clipboard|TPurgeClipboardCommand",
    "    MenuEditPurgeHistories|Histories|TPurgeHistoriesCommand",
    "    MenuEditPurgeAll|All|TPurgeAllCommand",
    "  MenuSeparator16|-",
    "  MenuSeparator17|-",
    "  MenuEditPenCalibration|Pen Calibration...|TPenCalibrationCommand",
    "  MenuEditKeyboardShortcuts|Keyboard Shortcuts...|TKeyboardShortcutsCommand",
    "  MenuEditPresets|Presets|>",
    "    MenuEditPresetManager|Preset Manager...|TPresetManagerCommand",
    "    MenuEditImportPresets|Import Presets...|TImportPresetsCommand",
    "  MenuEditPreferences|Preferences...|TPreferencesCommand",
    "MenuDocument|Document|>",
    "  MenuDocumentMode|Mode|>",
    "    MenuDocumentMode8Bits|8 Bits/Channel|TDocumentMode8BitsCommand|[x]",
    "    MenuDocumentMode16Bits|16 Bits/Channel|TDocumentMode16BitsCommand|[x]",
    "  MenuSeparator18|-",
    "  MenuDocumentAdjustments|Adjustments|>",
    "  MenuSeparator19|-",
    "  MenuDocumentDuplicate|Duplicate...|TDuplicateDocumentCommand",
    "  MenuDocumentFill|Fill...|TFillDocumentCommand",
    "  MenuSeparator20|-",
    "  MenuDocumentImpasto|Impasto...|TImpastoPropertiesCommand",
    "  MenuSeparator21|-",
    "  MenuDocumentCanvasSize|Canvas Size...|TCanvasSizeCommand",
    "  MenuDocumentSize|Document Size...|TDocumentSizeCommand",
    "  MenuSeparator22|-",
    "  MenuDocumentDeskew|Deskew...|TDeskewCommand",
    "  MenuDocumentRotate|Rotate Canvas|>",
    "    MenuDocumentRotate180|180\u00B0|TRotateDocument180Command",
    "    MenuDocumentRotate90CW|90\u00B0 CW|TRotateDocument90Command",
    "    MenuDocumentRotate90CCW|90\u00B0 CCW|TRotateDocument270Command",
    "    MenuDocumentRotateArbitrary|Arbitrary...|TRotateDocumentFreeCommand",
    "    MenuSeparator24|-",
    "    MenuDocumentRotateHorizontal|Flip Horizontal|TMirrorDocumentHorizontalCommand",
    "    MenuDocumentRotateVertical|Flip Vertical|TMirrorDocumentVerticalCommand",
    "  MenuDocumentCrop|Crop|TCropDocumentCommand",
    "  MenuSeparator23|-",
    "MenuLayer|Layer|>",
    "  MenuLayerNew|New|>",
    "    LayerNewPixel|New Layer...|TNewPixelLayerCommand",
    "    LayerNewFromBackground|Layer from Background|TConvertLayerCommand",
    "    LayerNewGroup|New Layer Group...|TNewGroupLayerCommand",
    "  MenuLayerDuplicate|Duplicate Layer...|TDuplicateLayerCommand",
    "  MenuLayerDelete|Delete|TDeleteLayerCommand",
    "  MenuSeparator10|-",
    "  MenuLayerProperties|Layer Properties...|TLayerPropertiesCommand",
    "  MenuLayerClearImpasto|Clear Impasto...|TRemoveLayerImpastoCommand",
    "  MenuSeparator11|-",
    "  MenuLayerExpand|Expand Layer|TExtendLayerCommand",
    "  MenuLayerRasterize|Rasterize Layer|TRasterizeLayerCommand",
    "  MenuSeparator41|-",
    "  MenuLayerSeamCarve|Content-Aware Scale...|TSeamCarveLayerCommand",
    "  MenuLayerFreeTransform|Free Transform|TFreeLayerTransformCommand",
    "  MenuLayerTransform|Transform|>",
    "    MenuLayerTransformScale|Scale|TScaleLayerTransformCommand",
    "    MenuLayerTransformRotate|Rotate|TRotateLayerTransformCommand",
    "    MenuLayerTransformSkew|Skew|TSkewLayerTransformCommand",
    "    MenuSeparator42|-",
    "    MenuLayerFlipHorizontal|Flip Horizontal|TMirrorLayerHorizontalCommand",
    "    MenuLayerFlipVertical|Flip Vertical|TMirrorLayerVerticalCommand",
    "  MenuSeparator12|-",
    "  MenuLayerSendToBack|Send to Back|TSendLayerToBackCommand",
    "  MenuLayerBringToFront|Bring to Front|TBringLayerToFrontCommand",
    "  MenuLayerSendBackward|Send Backward|TSendLayerBackwardCommand",
    "  MenuLayerBringForward|Bring Forward|TBringLayerForwardCommand",
    "  MenuSeparator8|-",
    "  MenuLayerUngroupAll|Ungroup Layers|TUngroupLayersCommand",
    "  MenuLayerLockAllInGroup|Lock all Layers in Group...|TLockGroupedLayerCommand",
    "  MenuSeparator9|-",
    "  MenuLayerMergeDown|Merge Down|TMergeLayerDownCommand",
    "  MenuLayerMergeVisible|Merge Visible|TMergeVisibleLayerCommand",
    "  MenuLayerFlatten|Flatten Document|TFlattenLayerCommand",
    "  MenuSeparator25|-",
    "MenuSelect|Select|>",
    "  MenuSelectAll|All|TSelectAllCommand",
    "  MenuSelectDeselect|Deselect|TDeselectCommand",
    "  MenuSelectInverse|Inverse|TSelectInverseCommand",
    "  MenuSeparator26|-",
    "  MenuSeparator27|-",
    "  MenuSelectFeather|Feather...|TSelectFeatherCommand",
    "  MenuSelectModify|Modify...|TSelectModifyCommand",
    "  MenuSeparator28|-",
    "  MenuSelectGrow|Grow|TSelectGrowCommand",
    "  MenuSelectFreeTransform|Free Transform|TFreeSelectionTransformCommand",
    "  MenuSeparator29|-",
    "  MenuSelectLoadSelection|Load Selection...|TLoadSelectionCommand",
    "  MenuSelectSaveSelection|Save Selection...|TSaveSelectionCommand",
    "MenuFilter|Filter|>",
    "  MenuFilterLastFilter|Last Filter",
    "  MenuSeparator30|-",
    "  MenuSeparator31|-",
    "  MenuSeparator32|-",
    "MenuView|View|>",
    "  MenuViewZoomIn|Zoom In|TZoomInCommand",
    "  MenuViewZoomOut|Zoom Out|TZoomOutCommand",
    "  MenuViewFitOnScreen|Fit on Screen|TFitOnScreenCommand",
    "  MenuViewActualPixels|Actual Pixels|TActualPixelsCommand",
    "  MenuViewPrintSize|Print Size|TPrintSizeCommand",
    "  MenuSeparator33|-",
    "  MenuViewShowHideGrid|Show Grid|TShowHideGridCommand",
    "  MenuViewShowHidePersGrid|Show Perspective Grid|TShowHidePerspectiveGridCommand",
    "  MenuViewShowHideGuides|Show Guides|TShowHideGuidesCommand",
    "  MenuViewShowHideImpasto|Show Impasto|TShowHideImpastoCommand",
    "  MenuSeparator34|-",
    "  MenuViewSnap|Snap|TToggleSnapToBoundsCommand|[x]",
    "  MenuSeparator35|-",
    "  MenuViewLockGuides|Lock Guides|TToggleLockGuidesCommand|[x]",
    "  MenuViewClearGuides|Clear Guides|TClearGuidesCommand",
    "  MenuViewNewGuide|New Guide...|TNewGuideCommand",
    "  MenuSeparator36|-",
    "MenuWindow|Window|>",
    "  MenuWindow2UpHorizontal|2-up Horizontal",
    "  MenuWindow2UpVertical|2-up Vertical",
    "  MenuWindow4Up|4-up",
    "  MenuWindowConsolidateAll|Consolidate All to Tabs",
    "  MenuWindowCloseAll|Close All|TCloseAllDocumentsCommand",
    "  MenuSeparator37|-",
    "  MenuWindowArrangePalettes|Arrange Palettes|>",
    "    MenuWindowSaveLayout|Save Layout...|TSaveLayoutCommand",
    "    MenuWindowDeleteLayout|Delete Layout...|TDeleteLayoutCommand",
    "    MenuSeparator40|-",
    "  MenuWindowCustomPalettes|Custom Palettes...|TManageCustomPalettesCommand",
    "  MenuSeparator38|-",
    "  MenuSeparator39|-",
    "MenuHelp|Help|>",
    "  MenuHelpOnlineHelp|Online Help...|TOnlineHelpCommand",
    "  MenuSeparator6|-",
    "  MenuHelpBetaPortal|Beta Portal...|TBetaPortalCommand",
    "  MenuHelpSupport|Support...|TGetSupportCommand",
    "  MenuHelpSendFeedback|Send Feedback...|TSendFeedbackCommand",
    "  MenuHelpSystemInformation|System Information...|TSystemInformationCommand",
    "  MenuSeparator7|-",
    "  MenuHelpAbout|About...|TAboutCommand",
    "  MenuHelpAboutPlugins|About Plugins|>",
    "  MenuSeparator13|-",
    "  MenuHelpCheckForUpdates|Check for Updates...|TCheckForUpdatesCommand",
};
// clang-format on

// The commands that come with their dialogs, in a later part of the program.
const std::vector<std::string> DialogModuleCommands = {
    "TSaveEventsCommand",           "TPrintWithPreviewCommand", "TDeleteCommand",        "TDuplicateDocumentCommand",
    "TImpastoPropertiesCommand",    "TCanvasSizeCommand",       "TDocumentSizeCommand",  "TDeskewCommand",
    "TRotateDocumentFreeCommand",   "TSeamCarveLayerCommand",   "TSelectFeatherCommand", "TSelectModifyCommand",
    "TLoadSelectionCommand",        "TSaveSelectionCommand",    "TNewGuideCommand",      "TDeleteLayoutCommand",
    "TManageCustomPalettesCommand", "TSendFeedbackCommand"};

// Stands in for a command a dialog brings, to see its item bound.
class TDialogCommandProbe : public TMenuCommand {
 public:
  using TMenuCommand::TMenuCommand;

 protected:
  bool IsEnabled() override { return true; }
  void DoExecute() override {}
};

// The menu as lines of the expected form, with the command bound to each item.
void Describe(MenuCommandsTest& Test, const QList<QAction*>& Items, const std::string& Indent,
              std::map<const QAction*, std::string>& Bound, std::vector<std::string>& Lines) {
  for (const QAction* item : Items) {
    // The plug-ins' entries and filter groups have tests of their own.
    if (item->objectName().startsWith(QStringLiteral("MenuPlugin"))) continue;
    std::string line = Indent + item->objectName().toStdString() + "|" + item->text().toStdString();
    if (item->menu()) line += "|>";
    const auto it = Bound.find(item);
    if (it != Bound.end()) line += "|" + it->second;
    if (item->isCheckable()) line += "|[x]";
    Lines.push_back(line);
    if (item->menu()) Describe(Test, item->menu()->actions(), Indent + "  ", Bound, Lines);
  }
}

class MainMenuStructureTest : public MenuCommandsTest {};

TEST_F(MainMenuStructureTest, TheMenuAsDesignedWithEveryItemBoundToItsCommand) {
  for (const std::string& name : DialogModuleCommands)
    S.Container->AsSingleton(S.Container->RegisterFactory(
        typeid(IMenuCommand), typeid(TDialogCommandProbe), name, [](TContainer& C) -> std::shared_ptr<void> {
          std::shared_ptr<IMenuCommand> probe =
              std::make_shared<TDialogCommandProbe>(C.Resolve<IMenuCommandStatus>(), C.Resolve<ICommandFactory>());
          return probe;
        }));
  Build();
  // The bound command of every item, found through the command's own binding.
  std::map<const QAction*, std::string> bound;
  for (const TMainMenuEntry& entry : MainMenuEntries()) {
    if (!entry.Command) continue;
    auto* command = dynamic_cast<TMenuCommand*>(Command(entry.Command).get());
    ASSERT_NE(command, nullptr) << entry.Command;
    ASSERT_NE(command->MenuItem(), nullptr) << entry.Command << " is bound to no item";
    bound[command->MenuItem()] = entry.Command;
  }
  std::vector<std::string> lines;
  Describe(*this, Window->menuBar()->actions(), "", bound, lines);
  EXPECT_EQ(lines.size(), ExpectedMenu.size());
  for (size_t i = 0; i < std::min(lines.size(), ExpectedMenu.size()); ++i) EXPECT_EQ(lines[i], ExpectedMenu[i]);
  for (const char* branch : MainMenuBranches())
    EXPECT_EQ(Item(branch)->ShortCutMode(), TShortCutMode::Static) << "top-level items take no shortcut";
  EXPECT_EQ(Item("MenuSelectAll")->ShortCutMode(), TShortCutMode::Dynamic);
  EXPECT_EQ(Item("MenuFilterLastFilter")->ShortCutMode(), TShortCutMode::Dynamic);
}

// An item shows whatever its command will use: a dialog or service the program lacks
// is an error naming it when the item runs, never a hidden item. Items of commands
// this program does not register (the dialogs' own, here) are left out.
TEST_F(MainMenuStructureTest, ItemsShowWhetherOrNotTheirDialogsAreRegistered) {
  Build();
  Helper->UpdateMenus();
  for (const TMainMenuEntry& entry : MainMenuEntries())
    if (entry.Command && std::find(DialogModuleCommands.begin(), DialogModuleCommands.end(), entry.Command) !=
                             DialogModuleCommands.end())
      EXPECT_FALSE(Item(entry.Name)->isVisible()) << entry.Name;
  EXPECT_TRUE(Item("MenuNewDocument")->isVisible());
  EXPECT_TRUE(Item("MenuEditPreferences")->isVisible());
  EXPECT_TRUE(Item("MenuPrint")->isVisible());
  EXPECT_FALSE(Item("MenuPrint")->isEnabled()) << "no printer";
  EXPECT_TRUE(Item("MenuOpenDocument")->isVisible());
  EXPECT_TRUE(Item("MenuSelectAll")->isVisible());
  EXPECT_TRUE(Item("MenuExit")->isVisible());
  EXPECT_FALSE(Item("MenuSeparator30")->isVisible()) << "no plug-in filters";
}

TEST_F(MainMenuStructureTest, OpeningAnyTopLevelMenuUpdatesEveryBranch) {
  Build();
  Open();
  Helper->UpdateMenus();
  EXPECT_TRUE(Item("MenuSelectAll")->isEnabled());
  S.Documents->CloseAllWindows();
  emit Item("MenuHelp")->menu()->aboutToShow();
  EXPECT_FALSE(Item("MenuSelectAll")->isEnabled()) << "the Select branch follows the Help menu's opening";
}

}  // namespace
}  // namespace velvorin
