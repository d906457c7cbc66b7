// The File menu: opening through the file dialog, closing, cloning and their states;
// saving in place, as another format and iteratively, with the warning before a
// format that drops what the document holds.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>

#include "commands/DocumentFileCommands.h"
#include "commands/DocumentLifecycleCommands.h"
#include "commands/interfaces/OpenDocument.h"
#include "document/Layer.h"
#include "files/events/Events.h"
#include "ui/base/Styles.h"
#include "ui/mainwindow/menucommands/FileDialogs.h"
#include "ui/mainwindow/menucommands/FileDialogsHelper.h"
#include "ui/mainwindow/menucommands/SaveDocumentHelper.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
using F = TPluginFeature;

// VLD opens and saves every feature, PNG none, and JPEG saves only pixel layers. The expected
// filter strings list the formats in this registration order.
class FileCommandsTest : public MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    ASSERT_TRUE(Folder.isValid());
    S.PluginHost->AddFormat("VLD Open", TPluginKind::FileOpen, "Velvorin Document", "vld", AllPluginFeatures());
    S.PluginHost->AddFormat("PNG Open", TPluginKind::FileOpen, "PNG Image", "png", {});
    S.PluginHost->AddFormat("VLD Save", TPluginKind::FileSave, "Velvorin Document", "vld", AllPluginFeatures());
    S.PluginHost->AddFormat("PNG Save", TPluginKind::FileSave, "PNG Image", "png", {});
    S.PluginHost->AddFormat("JPEG Save", TPluginKind::FileSave, "JPEG Image", "jpg,jpeg", {F::PixelLayers});
    Build();
    // Resolved after Build, when the container holds the singletons.
    Saver = S.Container->Resolve<TSaveDocumentHelper>();
    Dialogs = S.Container->Resolve<TFileDialogsHelper>();
  }
  // An existing file in the test's folder.
  std::string File(const QString& Name) {
    const QString path = Folder.filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path.toStdString();
  }
  // Scans newest first and returns null when no save request was recorded.
  const TRecordingCommandFactory::TRequest* LastSave() const {
    for (auto it = S.Factory->Requests.rbegin(); it != S.Factory->Requests.rend(); ++it)
      if (it->Name == "SaveDocument") return &*it;
    return nullptr;
  }

  QTemporaryDir Folder;
  std::shared_ptr<TSaveDocumentHelper> Saver;
  std::shared_ptr<TFileDialogsHelper> Dialogs;
};

// With no document, only the two open commands stay enabled. Blocking the main menu disables Open
// as well.
TEST_F(FileCommandsTest, WithoutADocumentOnlyNewOpenAndOpenEventsAreLeft) {
  EXPECT_TRUE(Enabled("TOpenDocumentCommand"));
  EXPECT_TRUE(Enabled("TOpenEventsCommand"));
  for (const char* command : {"TCloseDocumentCommand", "TSaveDocumentCommand", "TSaveDocumentAsCommand",
                              "TSaveDocumentIterativeCommand", "TCloneDocumentCommand"})
    EXPECT_FALSE(Enabled(command)) << command;
  S.Interaction->Block(TInteraction::MainMenu);
  EXPECT_FALSE(Enabled("TOpenDocumentCommand"));
}

// Save and Iterative Save need the modified flag, but Save As does not. Full protection disables
// Save, Save As and Clone.
TEST_F(FileCommandsTest, SaveNeedsChangesAndNoProtection) {
  TDocumentData* doc = Open(File("tree.vld"));
  EXPECT_FALSE(Enabled("TSaveDocumentCommand"));
  EXPECT_FALSE(Enabled("TSaveDocumentIterativeCommand"));
  EXPECT_TRUE(Enabled("TSaveDocumentAsCommand"));
  doc->SetModified(true);
  EXPECT_TRUE(Enabled("TSaveDocumentCommand"));
  doc->Events()->Protection().ProtectFull();
  EXPECT_FALSE(Enabled("TSaveDocumentCommand"));
  EXPECT_FALSE(Enabled("TSaveDocumentAsCommand"));
  EXPECT_FALSE(Enabled("TCloneDocumentCommand"));
}

// The open filter begins with All Formats, joining every open extension, and the initial folder
// comes from DefaultOpenDir. Three picked files become one request with three parameters, in the
// order picked.
TEST_F(FileCommandsTest, ThreeFilesFromTheOpenDialogAreOneRequest) {
  FileDialogs->Answer = {"/p/a.vld", "/p/b.png", "/p/c.vld"};
  S.Preferences->SetValue(TPreferencesEntry::DefaultOpenDir, TValue(std::string("/pictures")));
  Run("TOpenDocumentCommand");
  ASSERT_EQ(FileDialogs->Shown.size(), 1u);
  EXPECT_EQ(FileDialogs->Shown[0].InitialDir, "/pictures");
  EXPECT_EQ(FileDialogs->Shown[0].Filter, "All Formats|*.vld; *.png|Velvorin Document|*.vld|PNG Image|*.png");
  EXPECT_TRUE(FileDialogs->Shown[0].Multiple);
  ASSERT_EQ(S.Factory->Requests.size(), 1u);
  const auto& request = S.Factory->Requests[0];
  EXPECT_EQ(request.Name, "OpenDocument");
  EXPECT_TRUE(request.Options.Contains(TCommandOption::IgnoreBlockedUserInteraction));
  ASSERT_EQ(request.Parameters.size(), 3u);
  std::vector<std::string> names;
  for (const auto& p : request.Parameters) names.push_back(dynamic_cast<TOpenDocumentCommandParameter&>(*p).FileName());
  EXPECT_EQ(names, (std::vector<std::string>{"/p/a.vld", "/p/b.png", "/p/c.vld"}));

  FileDialogs->Answer.clear();
  // With no answer, Open Events adds no request; its filter is fixed rather than built from the
  // formats.
  Run("TOpenEventsCommand");
  EXPECT_EQ(S.Factory->Requests.size(), 1u) << "cancelled";
  EXPECT_EQ(FileDialogs->Shown.back().Filter, "Events (*.Vle)|*.vle");
}

// The copy is named "Clone of " plus the bare source name, at opacity 25, and is created
// synchronously. The brush is then activated and the colours switched to clone mode.
TEST_F(FileCommandsTest, CloningNamesTheCopyAndPaintsFromTheSource) {
  Open("/pictures/portrait.png");
  Run("TCloneDocumentCommand");
  auto* parameter = S.Factory->Last<TCloneDocumentCommandParameter>();
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(parameter->FName, "Clone of portrait");
  EXPECT_EQ(parameter->FOpacity, 25);
  EXPECT_TRUE(S.Factory->Requests.back().Options.Contains(TCommandOption::ExecuteSynchronous));
  EXPECT_EQ(Tools->Activated, std::vector<TToolName>{TToolName::Brush});
  EXPECT_TRUE(Colors->CloneMode);
}

// The program's close command, given the request as the factory received it,
// closes the active window.
TEST_F(FileCommandsTest, CloseNamesTheActiveDocumentAndTheCommandClosesIt) {
  // Two documents are open; the close request names the second, ID 2.
  Open();
  Open();
  Run("TCloseDocumentCommand");
  ASSERT_EQ(S.Factory->LastName(), "CloseDocument");
  const TRecordingCommandFactory::TRequest& request = S.Factory->Requests.back();
  EXPECT_EQ(S.Factory->Last<TCloseDocumentCommandParameter>()->FDocumentID, 2);
  // Finds the target the way the request asks (active or by ID), then runs the real command's
  // CanExecute, Execute and Update in that order.
  const std::shared_ptr<IDocument> document =
      request.OnActiveDocument ? S.Documents->GetActive() : S.Documents->Get(request.DocumentID);
  TCloseDocumentCommand command(S.Documents);
  ASSERT_EQ(command.CanExecute(document, request.Parameter.get()), TCanExecuteResult::Ok);
  ASSERT_TRUE(command.Execute(document, request.Parameter.get()));
  std::shared_ptr<IDocument> none;
  command.Update(none);
  EXPECT_EQ(S.Documents->Closed, std::vector<int32_t>{2});
}

// Filter indices start at 1, and .JPEG matches the third filter despite its case. An unknown .tif,
// a null document or an empty filter string all give 1.
TEST_F(FileCommandsTest, FiltersAndTheBestOneForADocument) {
  EXPECT_EQ(Dialogs->GetSaveDialogFilter(), "Velvorin Document|*.vld|PNG Image|*.png|JPEG Image|*.jpg; *.jpeg");
  TFakeDocument jpeg(
      1, std::make_unique<TDocumentData>("/p/x.JPEG", 8, 8, 72, TTesselColorMode::RGB8, "New", 1, false, "Velvorin"));
  TFakeDocument other(
      2, std::make_unique<TDocumentData>("/p/x.tif", 8, 8, 72, TTesselColorMode::RGB8, "New", 1, false, "Velvorin"));
  const std::string filter = Dialogs->GetSaveDialogFilter();
  EXPECT_EQ(Dialogs->GetBestFilterIndex(&jpeg, filter), 3);
  EXPECT_EQ(Dialogs->GetBestFilterIndex(&other, filter), 1) << "the program's own format";
  EXPECT_EQ(Dialogs->GetBestFilterIndex(&other, "PNG Image|*.png|JPEG Image|*.jpg"), 1);
  EXPECT_EQ(Dialogs->GetBestFilterIndex(nullptr, filter), 1);
  EXPECT_EQ(Dialogs->GetBestFilterIndex(&jpeg, ""), 1);
}

// The open dialog shows a file's whole modification date beside a long name, in both
// styles: build/artifacts/file-dialog-<style>.png.
TEST_F(FileCommandsTest, TheFileDialogShowsWholeDates) {
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("Harbour at dusk, second study.vld")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  for (auto style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    QFileDialog dialog(nullptr, QStringLiteral("Open"), folder.path());
    // The non-native Qt dialog is used so its tree view can be found by object name and measured.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setViewMode(QFileDialog::Detail);
    SizeFileDialog(dialog);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QModelIndex row;
    // Polls up to 200 times, 10 ms each, until the file system model lists the file; column 3 is
    // the model's date column.
    for (int i = 0; i < 200 && !row.isValid(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (view->model()->rowCount(view->rootIndex()) > 0) row = view->model()->index(0, 3, view->rootIndex());
    }
    ASSERT_TRUE(row.isValid());
    const QString date = row.data().toString();
    // The column must be wider than the date text by at least 8 pixels.
    EXPECT_GE(view->columnWidth(3), view->fontMetrics().horizontalAdvance(date) + 8) << date.toStdString();
    EXPECT_LE(view->columnViewportPosition(3) + view->columnWidth(3), view->viewport()->width())
        << "the date column ends inside the view";
    // One screenshot per style, named with the lower-case style name.
    QDir().mkpath(QStringLiteral(VELVORIN_ARTIFACT_DIR));
    dialog.grab().save(QStringLiteral(VELVORIN_ARTIFACT_DIR "/file-dialog-%1.png")
                           .arg(QString::fromStdString(GetStyleName()).toLower()));
    dialog.reject();
  }
  // Puts the style back to Light after the loop has switched between both styles.
  SetStyleType(TQDLFMXStyleType::Light);
}

// With two pixel layers and a guide, PNG reports PixelLayers and Metadata as lost. Unknown or
// missing extensions fail the lookup. .VLD keeps everything despite its case, while JPEG does not.
TEST_F(FileCommandsTest, WhatAFormatCannotKeep) {
  TDocumentData* doc = Open();
  AddPixel(*doc, "One");
  AddPixel(*doc, "Two");
  doc->Data()->Guides()->Add(TTesselGuideOrientation::Vertical, 5);
  TPluginFeatures features;
  ASSERT_TRUE(Dialogs->TryGetUnsupportedFormatFeatures("/p/x.png", doc, features));
  EXPECT_EQ(features, (TPluginFeatures{F::PixelLayers, F::Metadata}));
  EXPECT_FALSE(Dialogs->TryGetUnsupportedFormatFeatures("/p/x.tif", doc, features));
  EXPECT_FALSE(Dialogs->TryGetUnsupportedFormatFeatures("/p/noextension", doc, features));
  EXPECT_TRUE(Dialogs->FormatSupportsDocument("/p/x.VLD", doc));
  EXPECT_FALSE(Dialogs->FormatSupportsDocument("/p/x.jpg", doc));
}

// tree_1.png is taken, so counting goes on to tree_2.
TEST_F(FileCommandsTest, IterativeNamesCountPastTakenOnes) {
  const std::string tree = File("tree.png");
  File("tree_1.png");
  EXPECT_EQ(Dialogs->GetIterativeFileName(tree), Folder.filePath("tree_2.png").toStdString());
}

// An unchanged document in its full format makes both Save and Iterative Save do nothing, without
// even showing a dialog.
TEST_F(FileCommandsTest, NothingToSaveForAnUnchangedDocumentInAFullFormat) {
  Open(File("tree.vld"));
  Saver->SaveAsync();
  Saver->SaveIterativeAsync();
  EXPECT_TRUE(S.Factory->Requests.empty());
  EXPECT_TRUE(FileDialogs->Shown.empty());
}

// A new document has no file, so Iterative Save becomes Save As. The dialog has no answer, so
// nothing is saved.
TEST_F(FileCommandsTest, ANewDocumentAlwaysAsksForAName) {
  TDocumentData* doc = Open();
  doc->SetModified(true);
  Saver->SaveIterativeAsync();
  ASSERT_EQ(FileDialogs->Shown.size(), 1u) << "cancelled: nothing saved";
  EXPECT_EQ(LastSave(), nullptr);
  EXPECT_TRUE(FileDialogs->Shown[0].Save);
}

// The VLD document holds layers and text. Saved as PNG, the dialog proposes "layers" with filter
// index 1. The warning lists Layers then Text layers under its preference, and the save is a copy
// for document 1.
TEST_F(FileCommandsTest, SaveAsAFormatThatDropsLayersWarnsAndSavesACopy) {
  TDocumentData* doc = Open(File("layers.vld"));
  AddPixel(*doc, "One");
  AddPixel(*doc, "Two");
  doc->Layer()->NewText("Title", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  doc->SetModified(true);
  FileDialogs->Answer = {"/p/flat.png"};
  Saver->SaveAsAsync();
  ASSERT_EQ(FileDialogs->Shown.size(), 1u);
  EXPECT_EQ(FileDialogs->Shown[0].FileName, "layers");
  EXPECT_EQ(FileDialogs->Shown[0].FilterIndex, 1);
  ASSERT_EQ(S.Dialogs->Details_.size(), 1u);
  EXPECT_EQ(S.Dialogs->Details_[0], "\u2022 Layers\r\n\u2022 Text layers");
  EXPECT_EQ(S.Dialogs->NotificationPreferences[0], TPreferencesEntry::WarningSaveUnsupported);
  const auto* save = LastSave();
  ASSERT_NE(save, nullptr);
  auto& parameter = dynamic_cast<TSaveDocumentCommandParameter&>(*save->Parameter);
  EXPECT_EQ(parameter.FFileName, "/p/flat.png");
  EXPECT_EQ(parameter.FOptions, TSaveDocumentCommandOptions{TSaveDocumentCommandOption::AsCopy});
  EXPECT_TRUE(save->Options.Contains(TCommandOption::IgnoreBlockedUserInteraction));
  EXPECT_EQ(save->DocumentID, 1);

  // To the program's own format: no warning, and the document takes the name.
  FileDialogs->Answer = {"/p/kept.vld"};
  // The Sync form gives ExecuteSynchronous, and VLD shows no second warning.
  Saver->SaveAsSync();
  EXPECT_EQ(S.Dialogs->Details_.size(), 1u);
  EXPECT_EQ(dynamic_cast<TSaveDocumentCommandParameter&>(*LastSave()->Parameter).FOptions,
            TSaveDocumentCommandOptions{});
  EXPECT_TRUE(LastSave()->Options.Contains(TCommandOption::ExecuteSynchronous));
}

// A PNG with no added layers passes the in-place check, so the modified document is written to
// tree_2.png as Iterative and Silent.
TEST_F(FileCommandsTest, IterativeSaveWritesTheNextNumberAndKeepsTheName) {
  const std::string tree = File("tree.png");
  File("tree_1.png");
  TDocumentData* doc = Open(tree);
  doc->SetModified(true);
  Saver->SaveIterativeAsync();
  const auto* save = LastSave();
  ASSERT_NE(save, nullptr);
  auto& parameter = dynamic_cast<TSaveDocumentCommandParameter&>(*save->Parameter);
  EXPECT_EQ(parameter.FFileName, Folder.filePath("tree_2.png").toStdString());
  EXPECT_EQ(parameter.FOptions,
            (TSaveDocumentCommandOptions{TSaveDocumentCommandOption::Iterative, TSaveDocumentCommandOption::Silent}));
}

// In place, VLD is saved with Silent only.
TEST_F(FileCommandsTest, SaveInPlaceIsSilentAndALossyFormatTurnsItIntoSaveAs) {
  TDocumentData* doc = Open(File("tree.vld"));
  doc->SetModified(true);
  Saver->SaveAsync();
  EXPECT_EQ(dynamic_cast<TSaveDocumentCommandParameter&>(*LastSave()->Parameter).FOptions,
            TSaveDocumentCommandOptions{TSaveDocumentCommandOption::Silent});
  TDocumentData* png = Open(File("two.png"));
  AddPixel(*png, "One");
  AddPixel(*png, "Two");
  png->SetModified(true);
  const size_t saves = S.Factory->Requests.size();
  // A PNG with two layers cannot be kept, so Save shows the dialog; with no answer, no request
  // follows.
  Saver->SaveAsync();
  EXPECT_EQ(FileDialogs->Shown.size(), 1u) << "asked for a name instead";
  EXPECT_EQ(S.Factory->Requests.size(), saves);
}

// Without a guide, two layers lose only Layers in PNG, and nothing in VLD.
TEST_F(FileCommandsTest, TheWarningFollowsItsPreference) {
  TDocumentData* doc = Open();
  AddPixel(*doc, "One");
  AddPixel(*doc, "Two");
  EXPECT_EQ(Saver->UnsupportedFeaturesText("/p/x.png", doc), "\u2022 Layers");
  EXPECT_EQ(Saver->UnsupportedFeaturesText("/p/x.vld", doc), "");
}

}  // namespace
}  // namespace velvorin
