// The document lifecycle, save, copy, recording and history commands against real
// documents and real document files.
#include <filesystem>
#include <fstream>

#include "commands/DocumentFileCommands.h"
#include "commands/DocumentLifecycleCommands.h"
#include "commands/HistoryCommands.h"
#include "commands/LayerPropertyCommands.h"
#include "commands/tests/CommandTestSupport.h"
#include "files/vld/FileLoader.h"
#include "files/vld/FileSaver.h"

namespace velvorin::command_testing {
namespace {

// Reads and writes document files ("*.vld") with the program's own reader and writer.
class TFilePluginHost : public IPluginHost {
 public:
  void Initialize() override {}
  void Show() override {}
  void Release() override {}
  TPluginInterface* GetInterface() override { return nullptr; }
  TPluginRegistry* GetRegistry() override { return nullptr; }
  std::vector<std::shared_ptr<IPluginHostBlock>> GetBlocks() override { return {}; }
  void RegisterPlugins(const std::string&, const std::vector<TPluginRegisterItem>&) override {}
  // Only the name "Scanner" is supported, so importing from "Camera" is refused with NotSupported
  // while importing from "Scanner" succeeds.
  bool IsSupported(const std::string& Name) override { return Name == "Scanner"; }
  // The extension is compared case by case against three spellings, so ".txt" and ".png" fail, and
  // so would a mixed spelling such as ".vLd".
  bool SupportsFormat(TPluginHostFormatKind, const std::string& FileName) override {
    const std::string ext = std::filesystem::path(FileName).extension().string();
    return ext == ".vld" || ext == ".VLD" || ext == ".Vld";
  }
  bool SupportsDocument(const std::string&, TDocumentData*) override { return true; }
  // The pointer starts empty and is returned in whatever state the program's own loader left it.
  std::unique_ptr<TDocumentData> OpenDocument(const std::string& FileName) override {
    std::unique_ptr<TDocumentData> document;
    TFileLoader(FileName, {}).LoadDocument(document, "Open", 20, "Velvorin");
    return document;
  }
  // The requested source is ignored, and every import yields a new document whose file name the
  // tests expect to be "Scan".
  std::unique_ptr<TDocumentData> ImportDocument(const std::string&) override {
    return std::make_unique<TDocumentData>("Scan", 30, 20, 300, TTesselColorMode::RGB8, "New", 10, false, "V");
  }
  // The counter is raised before the failure flag is checked, so a failing save is counted too;
  // while the flag is set the writer is never called and no file is written.
  bool SaveDocument(TDocumentData* DocumentData, const std::string& FileName, TPluginHostSaveOptions) override {
    ++FSaves;
    if (FFailSave) return false;
    return TFileSaver(FileName, {}).SaveDocument(DocumentData, TFileSaverVersion::Version5);
  }
  TPluginHostApplyResult ApplyFilter(TDocumentData*, const std::string&, TPluginHostApplyOptions) override {
    return {};
  }
  void ShowAbout(const std::string&) override {}
  void SendSelector(const std::string&, int32_t) override {}
  bool UpdateMenu(const std::string&) override { return false; }
  // Tests set this to make the following saves fail, and clear it to let them succeed again.
  bool FFailSave = false;
  int32_t FSaves = 0;
};

// Keeps added names in order, duplicates included, and removing a name does nothing; this lets a
// test compare the whole list against the files it expects to have been recorded.
class TRecentFiles : public IMostRecentlyUsed {
 public:
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void AddFileName(const std::string& FileName) override { FNames.push_back(FileName); }
  void RemoveFileName(const std::string&) override {}
  std::vector<std::string> GetFileNames() override { return FNames; }
  int32_t Count() override { return int32_t(FNames.size()); }
  void Clear() override { FNames.clear(); }
  std::vector<std::string> FNames;
};

class TFakeClipboard : public IClipboard {
 public:
  // The comma expression counts every clear and then reports success, so the purge tests can read
  // how many times the clipboard was emptied.
  bool ClearData() override { return ++FCleared, true; }
  TClipboardContent GetContent() override { return TClipboardContent::None; }
  std::shared_ptr<IClipboardData> GetData() override { return nullptr; }
  int32_t FCleared = 0;
};

class DocumentCommandsTest : public CommandTest {
 protected:
  // Registers the three fakes as the instances the commands resolve and keeps shared pointers to
  // them, so tests can inspect them or switch their behaviour between runs. Every file is written
  // into a fresh "files" folder under the test directory.
  void RegisterMore() override {
    Host = std::make_shared<TFilePluginHost>();
    Recent = std::make_shared<TRecentFiles>();
    Clipboard = std::make_shared<TFakeClipboard>();
    Container->RegisterInstance<IPluginHost>(Host);
    Container->RegisterInstance<IMostRecentlyUsed>(Recent);
    Container->RegisterInstance<IClipboard>(Clipboard);
    // With this preference set, a save to "Image.VLD" ends up named "Image.vld", which the save
    // test checks.
    Preferences->SetValue(TPreferencesEntry::LowerCaseFileExtension, true);
    Folder = std::filesystem::path(Dir) / "files";
    std::filesystem::create_directories(Folder);
  }
  std::string PathOf(const std::string& Name) { return (Folder / Name).string(); }
  // Runs the real NewDocument command without a current document, at 72 dpi, with a white fill
  // unless a colour is given.
  bool NewDocument(const std::string& Name, int32_t W, int32_t H, TTesselColorMode Mode, bool Transparent,
                   TColorRGB8 Color = {255, 255, 255}) {
    return Run(CommandNameText(TCommandName::NewDocument),
               std::make_unique<TNewDocumentCommandParameter>(Name, W, H, 72, Mode, Transparent, Color), nullptr);
  }
  std::shared_ptr<TFilePluginHost> Host;
  std::shared_ptr<TRecentFiles> Recent;
  std::shared_ptr<TFakeClipboard> Clipboard;
  std::filesystem::path Folder;
};

TEST_F(DocumentCommandsTest, NewDocumentsGetUniqueNamesAndTheirFirstLayer) {
  ASSERT_TRUE(NewDocument("Sketch", 100, 100, TTesselColorMode::RGB16, true));
  EXPECT_TRUE(Check->FAsked.Contains("Virtual 80000"));
  TDocumentData& first = Data();
  ASSERT_EQ(first.Layer()->Count(), 1);
  EXPECT_EQ(first.Layer()->GetLayer(0)->Name(), "Layer 1");
  EXPECT_FALSE(first.Layer()->HasBackground());
  ASSERT_EQ(first.Events()->Count(), 1) << "the request is recorded in the new window";
  EXPECT_EQ(GetEventsItemID(*first.Events()->GetItem(0)), 1000);
  // The name "Sketch" is already open, so " Copy" is appended; the third request appends it twice.
  ASSERT_TRUE(NewDocument("Sketch", 10, 10, TTesselColorMode::RGB8, false, TColorRGB8{0, 0, 255}));
  EXPECT_EQ(Data().FileName(), "Sketch Copy");
  ASSERT_TRUE(NewDocument("Sketch", 10, 10, TTesselColorMode::RGB8, false));
  EXPECT_EQ(Data().FileName(), "Sketch Copy Copy");
  // A document that is not transparent starts with a background layer rather than "Layer 1".
  EXPECT_TRUE(Data().Layer()->HasBackground());
  EXPECT_EQ(Data().Layer()->GetLayer(0)->Name(), "Background");
  EXPECT_TRUE(Calls.Contains("Navigator 3"));
  // Every progress display that was shown has also been hidden.
  EXPECT_EQ(Progress->FShown, Progress->FHidden);
}

TEST_F(DocumentCommandsTest, RefusalsOfTheDocumentCommands) {
  using R = TCanExecuteResult;
  using N = TCommandName;
  auto document = AddDocument();
  Check->FMaxSide = 1000;
  TNewDocumentCommandParameter tooLarge("x", 2000, 10, 72, TTesselColorMode::RGB8, false, {});
  TOpenDocumentCommandParameter missing(PathOf("missing.vld"), true);
  std::ofstream(PathOf("text.txt")) << "x";
  TOpenDocumentCommandParameter unsupported(PathOf("text.txt"), true);
  TImportDocumentCommandParameter noImport("Camera");
  TCloseDocumentCommandParameter close(document.get());
  TUndoRedoCommandParameter negative(TUndoRedoCommandDirection::Specific);
  TSaveDocumentCommandParameter saveText(PathOf("a.txt"), {});
  EXPECT_EQ(Refusal(N::NewDocument, &tooLarge), R::SizeNotSupported);
  Check->FMemoryLimit = 100;
  TNewDocumentCommandParameter big("x", 100, 100, 72, TTesselColorMode::RGB8, false, {});
  EXPECT_EQ(Refusal(N::NewDocument, &big), R::OutOfMemory);
  Check->FMemoryLimit = INT64_MAX;
  // NewDocument given a close parameter is refused as an invalid parameter rather than failing
  // later.
  EXPECT_EQ(Refusal(N::NewDocument, &close), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::OpenDocument, &missing), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::OpenDocument, &unsupported), R::FileNotSupported);
  EXPECT_EQ(Refusal(N::ImportDocument, &noImport), R::NotSupported);
  // Through the Refusal helper the close is refused both with and without a document, while the
  // command's own CanExecute with no document accepts the same parameter.
  EXPECT_EQ(Refusal(N::CloseDocument, &close), R::InvalidParameter) << "with a document";
  EXPECT_EQ(Refusal(N::CloseDocument, &close, nullptr), R::InvalidParameter);
  EXPECT_EQ(Container->Resolve<ICommand>("CloseDocument")->CanExecute(nullptr, &close), R::Ok);
  EXPECT_EQ(Refusal(N::UndoRedo, &negative), R::NotSupported);
  // The fake host's format check rejects ".txt", and the save is refused with FileNotSupported.
  EXPECT_EQ(Refusal(N::SaveDocument, &saveText), R::FileNotSupported);
  // Full protection of the recording blocks saving, duplicating and saving the events, all with
  // NotSupported.
  document->Data()->Events()->Protection().ProtectFull();
  TSaveDocumentCommandParameter save(PathOf("a.vld"), {});
  TDuplicateDocumentCommandParameter duplicate("d", false);
  TSaveEventsCommandParameter saveEvents(PathOf("a.vle"), TEventsProtectionKind::None, false);
  EXPECT_EQ(Refusal(N::SaveDocument, &save), R::NotSupported);
  EXPECT_EQ(Refusal(N::DuplicateDocument, &duplicate), R::NotSupported);
  EXPECT_EQ(Refusal(N::SaveEvents, &saveEvents), R::NotSupported);
}

TEST_F(DocumentCommandsTest, SavingKeepsNoSafetyCopyAfterSuccessAndExactlyOneAfterFailure) {
  ASSERT_TRUE(NewDocument("Image", 40, 30, TTesselColorMode::RGB8, false));
  Preferences->SetValue(TPreferencesEntry::BackupBeforeSaving, true);
  Preferences->SetValue(TPreferencesEntry::LowerCaseFileExtension, true);
  const std::string target = PathOf("Image.vld");
  // The ".VLD" name is stored and remembered in lower case, because the fixture enables the
  // lower-case preference.
  ASSERT_TRUE(Run<TSaveDocumentCommandParameter>(TCommandName::SaveDocument, PathOf("Image.VLD"),
                                                 TSaveDocumentCommandOptions{}));
  EXPECT_EQ(Data().FileName(), target);
  EXPECT_FALSE(Data().Modified());
  EXPECT_EQ(Recent->FNames, std::vector<std::string>{target});
  // Counts the safety copies, meaning every file in the folder whose name begins with
  // "Image.vld~".
  auto copies = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
      n += entry.path().filename().string().find("Image.vld~") == 0;
    return n;
  };
  ASSERT_TRUE(Run<TSaveDocumentCommandParameter>(TCommandName::SaveDocument, target, TSaveDocumentCommandOptions{}));
  // A successful save with backups enabled removes its safety copy.
  EXPECT_EQ(copies(), 0);
  Host->FFailSave = true;
  // The failing host makes the command fail, and the safety copy made beforehand is left behind.
  EXPECT_FALSE(Run<TSaveDocumentCommandParameter>(TCommandName::SaveDocument, target, TSaveDocumentCommandOptions{}));
  EXPECT_EQ(copies(), 1);
  EXPECT_EQ(Data().Events()->Count(), 3) << "the new document and two saves";
  Host->FFailSave = false;
  Data().SetModified(true);
  // An iterative save writes "Image_01.vld" but keeps the document's file name, and still clears
  // the modified mark.
  ASSERT_TRUE(Run<TSaveDocumentCommandParameter>(TCommandName::SaveDocument, PathOf("Image_01.vld"),
                                                 TSaveDocumentCommandOptions{TSaveDocumentCommandOption::Iterative}));
  EXPECT_EQ(Data().FileName(), target);
  EXPECT_FALSE(Data().Modified());
  Data().SetModified(true);
  // A save as a copy leaves the modified mark set, because the document itself is still unsaved.
  ASSERT_TRUE(Run<TSaveDocumentCommandParameter>(TCommandName::SaveDocument, PathOf("Copy.vld"),
                                                 TSaveDocumentCommandOptions{TSaveDocumentCommandOption::AsCopy}));
  EXPECT_TRUE(Data().Modified());
}

TEST_F(DocumentCommandsTest, TheSafetyCopyNeverReplacesAFileOfItsName) {
  const std::string target = PathOf("Keep.vld");
  std::ofstream(target) << "new content";
  // Twenty copies of the same file must each get a new name; if one replaced an earlier copy,
  // fewer than twenty files would remain beside the target.
  for (int i = 0; i < 20; ++i) {
    TSafetyCopy copy(target);
    ASSERT_FALSE(copy.Name().empty());
    std::ifstream in(copy.Name());
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "new content");
  }
  int n = 0;
  // Every entry other than the target is one of the safety copies, since the folder is created
  // fresh for this test.
  for (const auto& entry : std::filesystem::directory_iterator(Folder)) n += entry.path().string() != target;
  EXPECT_EQ(n, 20);
}

TEST_F(DocumentCommandsTest, OpeningReadsNewFilesBringsOpenOnesForwardAndSeedsTheRecording) {
  ASSERT_TRUE(NewDocument("Open me", 50, 40, TTesselColorMode::RGB8, true));
  const std::string file = PathOf("Open me.vld");
  ASSERT_TRUE(Run<TSaveDocumentCommandParameter>(TCommandName::SaveDocument, file, TSaveDocumentCommandOptions{}));
  const int32_t savedID = Documents->GetActive()->ID();
  Documents->CloseAll();
  Recent->Clear();
  // Three requests run in one synchronous batch, and the callback reports one result per request,
  // in order.
  TCommandParameters list;
  list.push_back(std::make_unique<TOpenDocumentCommandParameter>(file, true));
  list.push_back(std::make_unique<TOpenDocumentCommandParameter>(PathOf("nothing.png"), true));
  list.push_back(std::make_unique<TOpenDocumentCommandParameter>(file, false));
  std::vector<bool> results;
  Factory->Execute(nullptr, "OpenDocument", std::move(list), {TCommandOption::ExecuteSynchronous},
                   [&](bool S) { results.push_back(S); });
  EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
  // The ".png" request fails with exactly one message.
  EXPECT_EQ(Dialogs->FMessages.Lines().size(), 1u);
  // The third request names the same file as the first, so it succeeds by bringing the open window
  // forward instead of opening a second copy.
  EXPECT_EQ(Documents->Count(), 1u) << "the second request for the file found it open";
  EXPECT_EQ(Recent->FNames, std::vector<std::string>{file});
  TDocumentData& opened = Data();
  ASSERT_GE(opened.Events()->Count(), 1);
  // The first recorded event of an opened file is a new-document request rebuilt from the file,
  // here with the saved width of 50 and transparency.
  auto* seed = dynamic_cast<TNewDocumentCommandParameter*>(opened.Events()->GetItem(0));
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(seed->FWidth, 50);
  EXPECT_TRUE(seed->FTransparent);
  (void)savedID;
}

TEST_F(DocumentCommandsTest, CloseImportCloneAndDuplicateOpenOrCloseWindowsWithoutRecording) {
  auto document = AddDocument(100, 80);
  Data().Layer()->NewBackground("Background", TColorRGB8{1, 2, 3}, TLayerColor::Default());
  AddLayer("top");
  // Cloning a two-layer document yields a one-layer document whose only layer is the background.
  ASSERT_TRUE(Run(CommandNameText(TCommandName::CloneDocument),
                  std::make_unique<TCloneDocumentCommandParameter>("Clone", 25), document));
  EXPECT_TRUE(Check->FAsked.Contains("Virtual 32000"));
  TDocumentData& clone = Data();
  ASSERT_EQ(clone.Layer()->Count(), 1);
  EXPECT_EQ(clone.Layer()->GetLayer(0)->Name(), "Background");
  // Duplicating keeps both layers and marks the copy modified, and neither the clone nor the
  // duplicate adds an event to the source.
  ASSERT_TRUE(Run(CommandNameText(TCommandName::DuplicateDocument),
                  std::make_unique<TDuplicateDocumentCommandParameter>("Dup", false), document));
  EXPECT_EQ(Data().Layer()->Count(), 2);
  EXPECT_TRUE(Data().Modified());
  EXPECT_EQ(document->Data()->Events()->Count(), 0);
  ASSERT_TRUE(Run(CommandNameText(TCommandName::ImportDocument),
                  std::make_unique<TImportDocumentCommandParameter>("Scanner"), nullptr));
  EXPECT_EQ(Data().FileName(), "Scan");
  EXPECT_EQ(Data().Events()->Count(), 1);
  const size_t open = Documents->Count();
  // Requested without a document, as the menu does.
  Factory->Execute(nullptr, CommandNameText(TCommandName::CloseDocument),
                   std::make_unique<TCloseDocumentCommandParameter>(document.get()),
                   {TCommandOption::ExecuteSynchronous});
  // The close removes only the named document, even though the request carries no current
  // document.
  EXPECT_EQ(Documents->Count(), open - 1);
  EXPECT_EQ(Documents->Find(document->ID()), nullptr);
}

TEST_F(DocumentCommandsTest, UndoAndRedoRunAsRecordedCommandsAndRepaintWhatTheStepSays) {
  AddDocument();
  TPixelLayer* layer = AddLayer("a");
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, layer->Index(), 30, false));
  // With nothing undone there is nothing to redo, so the step fails.
  EXPECT_FALSE(Run<TUndoRedoCommandParameter>(TCommandName::UndoRedo, TUndoRedoCommandDirection::OneForward));
  ASSERT_TRUE(Run<TUndoRedoCommandParameter>(TCommandName::UndoRedo, TUndoRedoCommandDirection::OneBack));
  EXPECT_EQ(layer->Opacity(), 100);
  ASSERT_TRUE(Run<TUndoRedoCommandParameter>(TCommandName::UndoRedo, TUndoRedoCommandDirection::OneForward));
  EXPECT_EQ(layer->Opacity(), 30);
  // Specific step 0 returns to the state before the opacity change.
  ASSERT_TRUE(Run<TUndoRedoCommandParameter>(TCommandName::UndoRedo, TUndoRedoCommandDirection::Specific, 0));
  EXPECT_EQ(layer->Opacity(), 100);
  // One opacity change plus three successful steps gives 4 events; the failed redo is not
  // recorded.
  EXPECT_EQ(Data().Events()->Count(), 4);
  // A history step makes the document's grid rebuild.
  EXPECT_TRUE(Calls.Contains(Format("Grid %d Rebuild", Documents->GetActive()->ID())));
}

// After a save, an undo or redo changes the document again: without the modified mark
// closing it would ask no question and the stepped state would be lost.
TEST_F(DocumentCommandsTest, EveryUndoOrRedoStepMarksTheDocumentModifiedAndNoStepLeavesTheMarkAlone) {
  using D = TUndoRedoCommandDirection;
  AddDocument();
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, AddLayer("a")->Index(), 30, false));
  const struct {
    D Direction;
    int32_t Index;
    bool Steps;
  } steps[] = {{D::OneBack, -1, true}, {D::OneBack, -1, false}, {D::OneForward, -1, true}, {D::OneForward, -1, false},
               {D::Specific, 0, true}, {D::Specific, 0, false}, {D::Specific, 1, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(Format("direction %d index %d", int(step.Direction), step.Index));
    // Clearing the mark first shows that only a step that actually moves sets it again, and a
    // refused step leaves it clear.
    Data().SetModified(false);
    EXPECT_EQ(Run<TUndoRedoCommandParameter>(TCommandName::UndoRedo, step.Direction, step.Index), step.Steps);
    EXPECT_EQ(Data().Modified(), step.Steps);
  }
}

TEST(UndoRepaintTest, TheRestoreOptionsChooseTheRefresh) {
  THistoryItemRestoreOptions o;
  o.Area = TRect{1, 2, 3, 4};
  // Invalidate selects a rebuild; the given area is kept and no viewport repaint is asked for.
  o.RepaintMode = TRestoreRepaintMode::Invalidate;
  TUndoRepaint r = TUndoRepaint::From(o);
  EXPECT_EQ(r.Option, TDocumentUpdateOption::Rebuild);
  EXPECT_EQ(r.Area, (TRect{1, 2, 3, 4}));
  EXPECT_FALSE(r.ViewportRepaint);
  o.RepaintMode = TRestoreRepaintMode::Repaint;
  // Repaint with a size update selects a resize.
  o.UpdateSize = o.UpdateViewport = true;
  r = TUndoRepaint::From(o);
  EXPECT_EQ(r.Option, TDocumentUpdateOption::Resize);
  EXPECT_EQ(r.Area, (TRect{1, 2, 3, 4}));
  EXPECT_FALSE(r.ViewportRepaint) << "a non-empty area repainted by Repaint";
  // An empty area means the whole document, and so the viewport is repainted.
  o.Area = TRect{};
  r = TUndoRepaint::From(o);
  EXPECT_TRUE(r.ViewportRepaint);
  EXPECT_EQ(r.Area, WholeDocumentArea);
  EXPECT_EQ(r.Option, TDocumentUpdateOption::Resize);
  // Default options ask for neither an area repaint nor a viewport repaint.
  r = TUndoRepaint::From(THistoryItemRestoreOptions{});
  EXPECT_FALSE(r.ViewportRepaint || r.AreaRepaint);
}

TEST_F(DocumentCommandsTest, PurgingClearsTheClipboardAndOnlyThisDocumentsHistory) {
  auto other = AddDocument();
  AddLayer("x");
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, 0, 30, false));
  auto document = AddDocument();
  AddLayer("y");
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, 0, 30, false));
  ASSERT_TRUE(Run(CommandNameText(TCommandName::PurgeMemory),
                  std::make_unique<TPurgeMemoryCommandParameter>(TPurgeMemoryContent::All)));
  EXPECT_EQ(Clipboard->FCleared, 1);
  // All is applied to the active document, the one added last: its history shrinks to the single
  // current entry, while the other document keeps both of its entries.
  EXPECT_EQ(document->Data()->History()->EntryCount(), 1);
  EXPECT_EQ(other->Data()->History()->EntryCount(), 2);
}

// Each content clears only what it names: purging the histories keeps what was copied.
TEST_F(DocumentCommandsTest, PurgingClearsOnlyWhatTheContentNames) {
  using C = TPurgeMemoryContent;
  const struct {
    C Content;
    bool ClearsClipboard;
    bool ClearsHistory;
  } contents[] = {{C::Clipboard, true, false}, {C::Histories, false, true}, {C::All, true, true}};
  for (const auto& content : contents) {
    SCOPED_TRACE(int(content.Content));
    // Each case opens a new document and resets the clear counter, so an earlier case cannot
    // affect the counts.
    AddDocument();
    AddLayer("x");
    ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, 0, 30, false));
    const int32_t entries = Data().History()->EntryCount();
    ASSERT_GT(entries, 1);
    Clipboard->FCleared = 0;
    ASSERT_TRUE(Run(CommandNameText(TCommandName::PurgeMemory),
                    std::make_unique<TPurgeMemoryCommandParameter>(content.Content)));
    EXPECT_EQ(Clipboard->FCleared, content.ClearsClipboard ? 1 : 0);
    EXPECT_EQ(Data().History()->EntryCount(), content.ClearsHistory ? 1 : entries);
  }
}

}  // namespace
}  // namespace velvorin::command_testing
