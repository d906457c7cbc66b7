/*
 * Holds the main menu's fixed items as one static table and turns it into Qt objects.
 * BuildMainMenu walks the table once and creates each entry in the pop-up of its parent, which it
 * finds by name among the items already made, so a parent must come before its children. The same
 * table tells which builder owns an entry, by walking parent names up to a branch or
 * "MenuOpenRecent". The remaining helpers find items by name, read an item's pop-up or enclosing
 * menu, insert an item relative to an anchor and collect items by name prefix. TMainMenuPopup
 * replaces Qt's shortcut text with the program's own.
 */
#include "ui/mainwindow/menus/MainMenu.h"

#include <QStyleOptionMenuItem>
#include <array>
#include <cstring>

#include "ui/controls/MenuItem.h"

namespace velvorin {

namespace {

using K = TMainMenuEntryKind;

// These are the nine parentless entries of the table, in the same order. MainMenuBuilderOf treats
// these names, plus "MenuOpenRecent", as builders, and the Help, Layer and Filter builders report
// the same names from Name().
constexpr std::array<const char*, 9> Branches = {"MenuFile",   "MenuEdit", "MenuDocument", "MenuLayer", "MenuSelect",
                                                 "MenuFilter", "MenuView", "MenuWindow",   "MenuHelp"};

// clang-format off
const TMainMenuEntry Entries[] = {
    {nullptr, "MenuFile", "File", K::SubMenu},
    {"MenuFile", "MenuNewDocument", "New...", K::Item, "TNewDocumentCommand"},
    {"MenuFile", "MenuOpenDocument", "Open...", K::Item, "TOpenDocumentCommand"},
    {"MenuFile", "MenuOpenEvents", "Open Events...", K::Item, "TOpenEventsCommand"},
    {"MenuFile", "MenuOpenRecent", "Open Recent", K::SubMenu},
    {"MenuOpenRecent", "MenuSeparator3", "-", K::Separator},
    {"MenuOpenRecent", "MenuClearRecent", "Clear Recent", K::Item, "TClearRecentCommand"},
    {"MenuFile", "MenuSeparator1", "-", K::Separator},
    {"MenuFile", "MenuCloneDocument", "Clone", K::Item, "TCloneDocumentCommand"},
    {"MenuFile", "MenuSeparator45", "-", K::Separator},
    {"MenuFile", "MenuCloseDocument", "Close", K::Item, "TCloseDocumentCommand"},
    {"MenuFile", "MenuSaveDocument", "Save", K::Item, "TSaveDocumentCommand"},
    {"MenuFile", "MenuSaveDocumentAs", "Save As...", K::Item, "TSaveDocumentAsCommand"},
    {"MenuFile", "MenuSaveDocumentIterative", "Iterative Save", K::Item, "TSaveDocumentIterativeCommand"},
    {"MenuFile", "MenuSaveEvents", "Save Events...", K::Item, "TSaveEventsCommand"},
    {"MenuFile", "MenuSeparator2", "-", K::Separator},
    {"MenuFile", "MenuImportDocument", "Import", K::SubMenu},
    {"MenuFile", "MenuExportDocument", "Export", K::SubMenu},
    {"MenuFile", "MenuSeparator43", "-", K::Separator},
    {"MenuFile", "MenuFileInformation", "File Information...", K::Item, "TFileInformationCommand"},
    {"MenuFile", "MenuSeparator5", "-", K::Separator},
    {"MenuFile", "MenuSeparator4", "-", K::Separator},
    {"MenuFile", "MenuPrintSetup", "Page Setup...", K::Item, "TPrintSetupCommand"},
    {"MenuFile", "MenuPrintWithPreview", "Print with Preview...", K::Item, "TPrintWithPreviewCommand"},
    {"MenuFile", "MenuPrint", "Print...", K::Item, "TPrintCommand"},
    {"MenuFile", "MenuSeparator44", "-", K::Separator},
    {"MenuFile", "MenuExit", "Exit", K::Item, "TCloseAppCommand"},

    {nullptr, "MenuEdit", "Edit", K::SubMenu},
    {"MenuEdit", "MenuEditUndo", "Undo", K::Item, "TUndoCommand"},
    {"MenuEdit", "MenuEditRedo", "Redo", K::Item, "TRedoCommand"},
    {"MenuEdit", "MenuSeparator14", "-", K::Separator},
    {"MenuEdit", "MenuEditCut", "Cut", K::Item, "TCutCommand"},
    {"MenuEdit", "MenuEditCopy", "Copy", K::Item, "TCopyCommand"},
    {"MenuEdit", "MenuEditCopyMerged", "Copy Merged", K::Item, "TCopyMergedCommand"},
    {"MenuEdit", "MenuEditPaste", "Paste", K::Item, "TPasteCommand"},
    {"MenuEdit", "MenuEditDelete", "Delete", K::Item, "TDeleteCommand"},
    {"MenuEdit", "MenuSeparator15", "-", K::Separator},
    {"MenuEdit", "MenuEditPurge", "Purge", K::SubMenu},
    {"MenuEditPurge", "MenuEditPurgeClipboard", "Clipboard", K::Item, "TPurgeClipboardCommand"},
    {"MenuEditPurge", "MenuEditPurgeHistories", "Histories", K::Item, "TPurgeHistoriesCommand"},
    {"MenuEditPurge", "MenuEditPurgeAll", "All", K::Item, "TPurgeAllCommand"},
    {"MenuEdit", "MenuSeparator16", "-", K::Separator},
    {"MenuEdit", "MenuSeparator17", "-", K::Separator},
    {"MenuEdit", "MenuEditPenCalibration", "Pen Calibration...", K::Item, "TPenCalibrationCommand"},
    {"MenuEdit", "MenuEditKeyboardShortcuts", "Keyboard Shortcuts...", K::Item, "TKeyboardShortcutsCommand"},
    {"MenuEdit", "MenuEditPresets", "Presets", K::SubMenu},
    {"MenuEditPresets", "MenuEditPresetManager", "Preset Manager...", K::Item, "TPresetManagerCommand"},
    {"MenuEditPresets", "MenuEditImportPresets", "Import Presets...", K::Item, "TImportPresetsCommand"},
    {"MenuEdit", "MenuEditPreferences", "Preferences...", K::Item, "TPreferencesCommand"},

    {nullptr, "MenuDocument", "Document", K::SubMenu},
    {"MenuDocument", "MenuDocumentMode", "Mode", K::SubMenu},
    {"MenuDocumentMode", "MenuDocumentMode8Bits", "8 Bits/Channel", K::Item, "TDocumentMode8BitsCommand", false, true},
    {"MenuDocumentMode", "MenuDocumentMode16Bits", "16 Bits/Channel", K::Item, "TDocumentMode16BitsCommand", false, true},
    {"MenuDocument", "MenuSeparator18", "-", K::Separator},
    {"MenuDocument", "MenuDocumentAdjustments", "Adjustments", K::SubMenu},
    {"MenuDocument", "MenuSeparator19", "-", K::Separator},
    {"MenuDocument", "MenuDocumentDuplicate", "Duplicate...", K::Item, "TDuplicateDocumentCommand"},
    {"MenuDocument", "MenuDocumentFill", "Fill...", K::Item, "TFillDocumentCommand"},
    {"MenuDocument", "MenuSeparator20", "-", K::Separator},
    {"MenuDocument", "MenuDocumentImpasto", "Impasto...", K::Item, "TImpastoPropertiesCommand"},
    {"MenuDocument", "MenuSeparator21", "-", K::Separator},
    {"MenuDocument", "MenuDocumentCanvasSize", "Canvas Size...", K::Item, "TCanvasSizeCommand"},
    {"MenuDocument", "MenuDocumentSize", "Document Size...", K::Item, "TDocumentSizeCommand"},
    {"MenuDocument", "MenuSeparator22", "-", K::Separator},
    {"MenuDocument", "MenuDocumentDeskew", "Deskew...", K::Item, "TDeskewCommand"},
    {"MenuDocument", "MenuDocumentRotate", "Rotate Canvas", K::SubMenu},
    {"MenuDocumentRotate", "MenuDocumentRotate180", "180\u00B0", K::Item, "TRotateDocument180Command"},
    {"MenuDocumentRotate", "MenuDocumentRotate90CW", "90\u00B0 CW", K::Item, "TRotateDocument90Command"},
    {"MenuDocumentRotate", "MenuDocumentRotate90CCW", "90\u00B0 CCW", K::Item, "TRotateDocument270Command"},
    {"MenuDocumentRotate", "MenuDocumentRotateArbitrary", "Arbitrary...", K::Item, "TRotateDocumentFreeCommand"},
    {"MenuDocumentRotate", "MenuSeparator24", "-", K::Separator},
    {"MenuDocumentRotate", "MenuDocumentRotateHorizontal", "Flip Horizontal", K::Item, "TMirrorDocumentHorizontalCommand"},
    {"MenuDocumentRotate", "MenuDocumentRotateVertical", "Flip Vertical", K::Item, "TMirrorDocumentVerticalCommand"},
    {"MenuDocument", "MenuDocumentCrop", "Crop", K::Item, "TCropDocumentCommand"},
    {"MenuDocument", "MenuSeparator23", "-", K::Separator},

    {nullptr, "MenuLayer", "Layer", K::SubMenu},
    {"MenuLayer", "MenuLayerNew", "New", K::SubMenu},
    {"MenuLayerNew", "LayerNewPixel", "New Layer...", K::Item, "TNewPixelLayerCommand"},
    {"MenuLayerNew", "LayerNewFromBackground", "Layer from Background", K::Item, "TConvertLayerCommand"},
    {"MenuLayerNew", "LayerNewGroup", "New Layer Group...", K::Item, "TNewGroupLayerCommand"},
    {"MenuLayer", "MenuLayerDuplicate", "Duplicate Layer...", K::Item, "TDuplicateLayerCommand"},
    {"MenuLayer", "MenuLayerDelete", "Delete", K::Item, "TDeleteLayerCommand"},
    {"MenuLayer", "MenuSeparator10", "-", K::Separator},
    {"MenuLayer", "MenuLayerProperties", "Layer Properties...", K::Item, "TLayerPropertiesCommand"},
    {"MenuLayer", "MenuLayerClearImpasto", "Clear Impasto...", K::Item, "TRemoveLayerImpastoCommand"},
    {"MenuLayer", "MenuSeparator11", "-", K::Separator},
    {"MenuLayer", "MenuLayerExpand", "Expand Layer", K::Item, "TExtendLayerCommand"},
    {"MenuLayer", "MenuLayerRasterize", "Rasterize Layer", K::Item, "TRasterizeLayerCommand"},
    {"MenuLayer", "MenuSeparator41", "-", K::Separator},
    {"MenuLayer", "MenuLayerSeamCarve", "Content-Aware Scale...", K::Item, "TSeamCarveLayerCommand"},
    {"MenuLayer", "MenuLayerFreeTransform", "Free Transform", K::Item, "TFreeLayerTransformCommand"},
    {"MenuLayer", "MenuLayerTransform", "Transform", K::SubMenu},
    {"MenuLayerTransform", "MenuLayerTransformScale", "Scale", K::Item, "TScaleLayerTransformCommand"},
    {"MenuLayerTransform", "MenuLayerTransformRotate", "Rotate", K::Item, "TRotateLayerTransformCommand"},
    {"MenuLayerTransform", "MenuLayerTransformSkew", "Skew", K::Item, "TSkewLayerTransformCommand"},
    {"MenuLayerTransform", "MenuSeparator42", "-", K::Separator},
    {"MenuLayerTransform", "MenuLayerFlipHorizontal", "Flip Horizontal", K::Item, "TMirrorLayerHorizontalCommand"},
    {"MenuLayerTransform", "MenuLayerFlipVertical", "Flip Vertical", K::Item, "TMirrorLayerVerticalCommand"},
    {"MenuLayer", "MenuSeparator12", "-", K::Separator},
    {"MenuLayer", "MenuLayerSendToBack", "Send to Back", K::Item, "TSendLayerToBackCommand"},
    {"MenuLayer", "MenuLayerBringToFront", "Bring to Front", K::Item, "TBringLayerToFrontCommand"},
    {"MenuLayer", "MenuLayerSendBackward", "Send Backward", K::Item, "TSendLayerBackwardCommand"},
    {"MenuLayer", "MenuLayerBringForward", "Bring Forward", K::Item, "TBringLayerForwardCommand"},
    {"MenuLayer", "MenuSeparator8", "-", K::Separator},
    {"MenuLayer", "MenuLayerUngroupAll", "Ungroup Layers", K::Item, "TUngroupLayersCommand"},
    {"MenuLayer", "MenuLayerLockAllInGroup", "Lock all Layers in Group...", K::Item, "TLockGroupedLayerCommand"},
    {"MenuLayer", "MenuSeparator9", "-", K::Separator},
    {"MenuLayer", "MenuLayerMergeDown", "Merge Down", K::Item, "TMergeLayerDownCommand"},
    {"MenuLayer", "MenuLayerMergeVisible", "Merge Visible", K::Item, "TMergeVisibleLayerCommand"},
    {"MenuLayer", "MenuLayerFlatten", "Flatten Document", K::Item, "TFlattenLayerCommand"},
    {"MenuLayer", "MenuSeparator25", "-", K::Separator},

    {nullptr, "MenuSelect", "Select", K::SubMenu},
    {"MenuSelect", "MenuSelectAll", "All", K::Item, "TSelectAllCommand"},
    {"MenuSelect", "MenuSelectDeselect", "Deselect", K::Item, "TDeselectCommand"},
    {"MenuSelect", "MenuSelectInverse", "Inverse", K::Item, "TSelectInverseCommand"},
    {"MenuSelect", "MenuSeparator26", "-", K::Separator},
    {"MenuSelect", "MenuSeparator27", "-", K::Separator},
    {"MenuSelect", "MenuSelectFeather", "Feather...", K::Item, "TSelectFeatherCommand"},
    {"MenuSelect", "MenuSelectModify", "Modify...", K::Item, "TSelectModifyCommand"},
    {"MenuSelect", "MenuSeparator28", "-", K::Separator},
    {"MenuSelect", "MenuSelectGrow", "Grow", K::Item, "TSelectGrowCommand"},
    {"MenuSelect", "MenuSelectFreeTransform", "Free Transform", K::Item, "TFreeSelectionTransformCommand"},
    {"MenuSelect", "MenuSeparator29", "-", K::Separator},
    {"MenuSelect", "MenuSelectLoadSelection", "Load Selection...", K::Item, "TLoadSelectionCommand"},
    {"MenuSelect", "MenuSelectSaveSelection", "Save Selection...", K::Item, "TSaveSelectionCommand"},

    {nullptr, "MenuFilter", "Filter", K::SubMenu},
    {"MenuFilter", "MenuFilterLastFilter", "Last Filter", K::Item},
    {"MenuFilter", "MenuSeparator30", "-", K::Separator, nullptr, true},
    {"MenuFilter", "MenuSeparator31", "-", K::Separator, nullptr, true},
    {"MenuFilter", "MenuSeparator32", "-", K::Separator, nullptr, true},

    {nullptr, "MenuView", "View", K::SubMenu},
    {"MenuView", "MenuViewZoomIn", "Zoom In", K::Item, "TZoomInCommand"},
    {"MenuView", "MenuViewZoomOut", "Zoom Out", K::Item, "TZoomOutCommand"},
    {"MenuView", "MenuViewFitOnScreen", "Fit on Screen", K::Item, "TFitOnScreenCommand"},
    {"MenuView", "MenuViewActualPixels", "Actual Pixels", K::Item, "TActualPixelsCommand"},
    {"MenuView", "MenuViewPrintSize", "Print Size", K::Item, "TPrintSizeCommand"},
    {"MenuView", "MenuSeparator33", "-", K::Separator},
    {"MenuView", "MenuViewShowHideGrid", "Show Grid", K::Item, "TShowHideGridCommand"},
    {"MenuView", "MenuViewShowHidePersGrid", "Show Perspective Grid", K::Item, "TShowHidePerspectiveGridCommand"},
    {"MenuView", "MenuViewShowHideGuides", "Show Guides", K::Item, "TShowHideGuidesCommand"},
    {"MenuView", "MenuViewShowHideImpasto", "Show Impasto", K::Item, "TShowHideImpastoCommand"},
    {"MenuView", "MenuSeparator34", "-", K::Separator},
    {"MenuView", "MenuViewSnap", "Snap", K::Item, "TToggleSnapToBoundsCommand", false, true},
    {"MenuView", "MenuSeparator35", "-", K::Separator},
    {"MenuView", "MenuViewLockGuides", "Lock Guides", K::Item, "TToggleLockGuidesCommand", false, true},
    {"MenuView", "MenuViewClearGuides", "Clear Guides", K::Item, "TClearGuidesCommand"},
    {"MenuView", "MenuViewNewGuide", "New Guide...", K::Item, "TNewGuideCommand"},
    {"MenuView", "MenuSeparator36", "-", K::Separator},

    {nullptr, "MenuWindow", "Window", K::SubMenu},
    {"MenuWindow", "MenuWindow2UpHorizontal", "2-up Horizontal", K::Item},
    {"MenuWindow", "MenuWindow2UpVertical", "2-up Vertical", K::Item},
    {"MenuWindow", "MenuWindow4Up", "4-up", K::Item},
    {"MenuWindow", "MenuWindowConsolidateAll", "Consolidate All to Tabs", K::Item},
    {"MenuWindow", "MenuWindowCloseAll", "Close All", K::Item, "TCloseAllDocumentsCommand"},
    {"MenuWindow", "MenuSeparator37", "-", K::Separator},
    {"MenuWindow", "MenuWindowArrangePalettes", "Arrange Palettes", K::SubMenu},
    {"MenuWindowArrangePalettes", "MenuWindowSaveLayout", "Save Layout...", K::Item, "TSaveLayoutCommand"},
    {"MenuWindowArrangePalettes", "MenuWindowDeleteLayout", "Delete Layout...", K::Item, "TDeleteLayoutCommand"},
    {"MenuWindowArrangePalettes", "MenuSeparator40", "-", K::Separator},
    {"MenuWindow", "MenuWindowCustomPalettes", "Custom Palettes...", K::Item, "TManageCustomPalettesCommand"},
    {"MenuWindow", "MenuSeparator38", "-", K::Separator},
    {"MenuWindow", "MenuSeparator39", "-", K::Separator},

    {nullptr, "MenuHelp", "Help", K::SubMenu},
    {"MenuHelp", "MenuHelpOnlineHelp", "Online Help...", K::Item, "TOnlineHelpCommand"},
    {"MenuHelp", "MenuSeparator6", "-", K::Separator},
    {"MenuHelp", "MenuHelpBetaPortal", "Beta Portal...", K::Item, "TBetaPortalCommand"},
    {"MenuHelp", "MenuHelpSupport", "Support...", K::Item, "TGetSupportCommand"},
    {"MenuHelp", "MenuHelpSendFeedback", "Send Feedback...", K::Item, "TSendFeedbackCommand"},
    {"MenuHelp", "MenuHelpSystemInformation", "System Information...", K::Item, "TSystemInformationCommand"},
    {"MenuHelp", "MenuSeparator7", "-", K::Separator},
    {"MenuHelp", "MenuHelpAbout", "About...", K::Item, "TAboutCommand"},
    {"MenuHelp", "MenuHelpAboutPlugins", "About Plugins", K::SubMenu},
    {"MenuHelp", "MenuSeparator13", "-", K::Separator},
    {"MenuHelp", "MenuHelpCheckForUpdates", "Check for Updates...", K::Item, "TCheckForUpdatesCommand"},
};
// clang-format on

const TMainMenuEntry* FindEntry(const char* Name) {
  // Linear search by component name with strcmp, so Name must not be null. The first matching
  // entry wins, and a miss scans the whole table and ends in null.
  for (const TMainMenuEntry& entry : Entries)
    if (std::strcmp(entry.Name, Name) == 0) return &entry;
  return nullptr;
}

// True for the nine branch names and for "MenuOpenRecent", the only sub-menu counted as a builder.
// Every other sub-menu, such as "MenuEditPurge", belongs to the builder above it.
bool IsBuilderName(const char* Name) {
  if (std::strcmp(Name, "MenuOpenRecent") == 0) return true;
  for (const char* branch : Branches)
    if (std::strcmp(branch, Name) == 0) return true;
  return false;
}

}  // namespace

// Both spans cover static arrays that live for the whole run, so callers may keep them.
std::span<const TMainMenuEntry> MainMenuEntries() { return Entries; }
std::span<const char* const> MainMenuBranches() { return Branches; }

// Walks from the entry up through parent names until it reaches a builder name, so a builder entry
// returns its own name. Example: "MenuLayerTransformScale" goes to "MenuLayerTransform", which is
// no builder, then to "MenuLayer", which is returned. "MenuClearRecent" stops at its parent
// "MenuOpenRecent" and never reaches "MenuFile".
std::string MainMenuBuilderOf(const TMainMenuEntry& Entry) {
  const TMainMenuEntry* entry = &Entry;
  while (entry && !IsBuilderName(entry->Name)) entry = entry->Parent ? FindEntry(entry->Parent) : nullptr;
  // The empty string means the walk ran out, either at a parent name missing from the table or at
  // a parentless entry that is no branch. Every parent named in the table is itself an entry and
  // every parentless entry is a branch, so entries of this table never get it.
  return entry ? entry->Name : std::string();
}

// BuildMainMenu passes the menu bar as Parent, so each pop-up is a descendant of the bar and is
// deleted with it.
TMainMenuPopup::TMainMenuPopup(QWidget* Parent) : QMenu(Parent) {}

void TMainMenuPopup::initStyleOption(QStyleOptionMenuItem* Option, const QAction* Action) const {
  // The base call fills Option first, including Qt's own shortcut text after a tab, which the
  // lines below then replace.
  QMenu::initStyleOption(Option, Action);
  const QVariant text = Action->property("ShortCutText");
  // Actions without the property keep Qt's text untouched.
  if (!text.isValid()) return;
  // Qt puts its own spelling of the key sequence after a tab; ours replaces it.
  const qsizetype tab = Option->text.indexOf(u'\t');
  // Example: Qt gives "Save", a tab and "Ctrl+S", and the property holds "Control S", so the
  // result is "Save", a tab and "Control S". A valid but empty property leaves just "Save", with a
  // blank shortcut column.
  QString caption = tab < 0 ? Option->text : Option->text.left(tab);
  if (!text.toString().isEmpty()) caption += u'\t' + text.toString();
  Option->text = caption;
}

void BuildMainMenu(QMenuBar* MenuBar) {
  // Keeps the bar as a widget inside the main window instead of handing it to the platform's
  // native menu bar.
  MenuBar->setNativeMenuBar(false);
  // Table order matters here: each parent must already have been created, because it is looked up
  // by name among the items made so far.
  for (const TMainMenuEntry& entry : Entries) {
    const QString name = QString::fromLatin1(entry.Name);
    // A child goes into its parent's pop-up. If the parent is not found, or is no sub-menu,
    // SubMenuOf gives null, the cast below fails and the item lands on the bar as a top-level
    // item.
    QObject* owner = entry.Parent
                         ? static_cast<QObject*>(SubMenuOf(FindMenuItem(MenuBar, QString::fromLatin1(entry.Parent))))
                         : static_cast<QObject*>(MenuBar);
    // Texts are read as UTF-8 because some hold non-ASCII characters, such as the degree sign in
    // the Rotate Canvas items; names are plain ASCII and read as Latin-1. The item is created as a
    // child of owner, which keeps it inside the bar's object tree.
    auto* item = new TQDLMenuItem(QString::fromUtf8(entry.Text), owner);
    item->setObjectName(name);
    // A separator's "-" text is only a placeholder; the separator flag makes Qt draw a line
    // instead.
    if (entry.Kind == K::Separator) item->setSeparator(true);
    if (entry.Kind == K::SubMenu) {
      // The pop-up is parented to the bar rather than to the item, which keeps every nested item a
      // descendant of the bar for FindMenuItem. Its name is the entry name plus "Popup", for
      // example "MenuFilePopup".
      auto* popup = new TMainMenuPopup(MenuBar);
      popup->setObjectName(name + QStringLiteral("Popup"));
      item->SetSubMenu(popup);
    }
    // In the table only the two Mode bit-depth items, Snap and Lock Guides are checkable. Only the
    // three Filter separators start hidden.
    item->setCheckable(entry.Checkable);
    item->setVisible(!entry.Hidden);
    // owner is either a pop-up or the bar, and qobject_cast tells them apart. A null owner also
    // falls through to the bar.
    if (auto* menu = qobject_cast<QMenu*>(owner))
      menu->addAction(item);
    else
      MenuBar->addAction(item);
  }
}

// findChild searches recursively, so it finds any item whose parent chain reaches the bar,
// including items later placed with InsertAfter. When two items share a name, only one of them is
// returned.
TQDLMenuItem* FindMenuItem(const QObject* MenuBar, const QString& Name) {
  return MenuBar ? MenuBar->findChild<TQDLMenuItem*>(Name) : nullptr;
}

// Gives null for a null item and for an item that opens no pop-up.
QMenu* SubMenuOf(const QAction* Item) { return Item ? Item->menu() : nullptr; }

// The parent is a QMenu only for items inside a pop-up. A top-level branch item is parented to the
// bar, so it gives null here.
QMenu* ParentMenuOf(const QAction* Item) { return Item ? qobject_cast<QMenu*>(Item->parent()) : nullptr; }

void InsertAfter(QAction* Anchor, QAction* Item, int Offset) {
  // If Anchor is null or sits on the bar itself, nothing happens and Item keeps its old parent.
  QMenu* menu = ParentMenuOf(Anchor);
  if (!menu) return;
  // The menu becomes Item's owner, so Item is deleted with it and FindMenuItem can reach it
  // through the pop-up.
  Item->setParent(menu);
  const QList<QAction*> actions = menu->actions();
  // Example: with actions A, B, C, Anchor B (index 1) and Offset 1, at is 2, so Item goes before
  // C. With Anchor C, at is 3, which equals the size, so Item is appended. Offset 0 puts Item
  // before Anchor. If Anchor is not in the list, indexOf gives -1, so Offset 1 lands at index 0,
  // the start of the menu.
  const qsizetype at = actions.indexOf(Anchor) + Offset;
  if (at >= 0 && at < actions.size())
    menu->insertAction(actions[at], Item);
  else
    menu->addAction(Item);
}

// Looks only at Menu's own actions, not inside its sub-menus, and a null Menu gives an empty list.
// Letter case is ignored, so the prefix "menuseparator" matches "MenuSeparator30".
QList<QAction*> ItemsWithPrefix(const QMenu* Menu, const QString& Prefix) {
  QList<QAction*> items;
  if (!Menu) return items;
  for (QAction* action : Menu->actions())
    if (action->objectName().startsWith(Prefix, Qt::CaseInsensitive)) items.append(action);
  return items;
}

}  // namespace velvorin
