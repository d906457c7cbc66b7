// File names from the command line, drops and a second copy, sorted into documents,
// recordings and preset files; the first name's kind decides.
#include <QFile>
#include <QTemporaryDir>

#include "commands/DocumentFileCommands.h"
#include "commands/interfaces/OpenDocument.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/mainwindow/menucommands/CommandLineProcessor.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Records each preset name it is asked to import; the bulk import does nothing.
class TFakeImporter : public IPresetManagerImportExportHelper {
 public:
  void ImportPresets() override {}
  void ImportPreset(const std::string& FileName) override { Imported.push_back(FileName); }
  std::vector<std::string> Imported;
};

class CommandLineProcessorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.isValid());
    S.Container->RegisterInstance<ITools>(Tools);
    // The fake tools are both registered in the container and handed to the processor directly.
    Processor = std::make_shared<TCommandLineProcessor>(S.Interaction, S.Factory, Tools, Importer);
  }
  // Creates an empty file in the temporary folder and returns its path.
  std::string File(const QString& Name) {
    const QString path = Folder.filePath(Name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path.toStdString();
  }
  // Gathers the file names from every request with that command name, reading both open-parameter
  // kinds, in request and parameter order.
  std::vector<std::string> Opened(const char* Command) const {
    std::vector<std::string> names;
    for (const auto& request : S.Factory->Requests)
      if (request.Name == Command)
        for (const auto& p : request.Parameters) {
          if (auto* d = dynamic_cast<TOpenDocumentCommandParameter*>(p.get())) names.push_back(d->FileName());
          if (auto* e = dynamic_cast<TOpenEventsCommandParameter*>(p.get())) names.push_back(e->FFileName);
        }
    return names;
  }

  QTemporaryDir Folder;
  TMenuServices S;
  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TFakeImporter> Importer = std::make_shared<TFakeImporter>();
  std::shared_ptr<TCommandLineProcessor> Processor;
};

// Extensions match regardless of case, and a name without an extension counts as a document.
TEST(FileTypeTest, ByTheExtensionInCapitals) {
  EXPECT_EQ(FileTypeOf("x.Pap"), TFileType::Preset);
  EXPECT_EQ(FileTypeOf("/a/b.abr"), TFileType::Preset);
  EXPECT_EQ(FileTypeOf("take.VLE"), TFileType::Events);
  EXPECT_EQ(FileTypeOf("keys.vks"), TFileType::Unsupported);
  EXPECT_EQ(FileTypeOf("module.PLG"), TFileType::Unsupported);
  EXPECT_EQ(FileTypeOf("team.vlteam"), TFileType::Unsupported);
  EXPECT_EQ(FileTypeOf("noextension"), TFileType::Document);
  EXPECT_EQ(FileTypeOf("photo.jpg"), TFileType::Document);
}

// The first name is a document, so the recording is dropped. The names vector is pruned in place,
// so by the time it is read, names[1] is c.jpg. Both documents go in one request, under one
// action.
TEST_F(CommandLineProcessorTest, DocumentsFirstDropsTheRecording) {
  std::vector<std::string> names = {File("a.png"), File("b.vle"), File("c.jpg")};
  Processor->Process(names);
  EXPECT_EQ(Opened("OpenDocument"), (std::vector<std::string>{names[0], names[1]}));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_TRUE(S.Factory->Requests[0].Options.Contains(TCommandOption::IgnoreBlockedUserInteraction));
  EXPECT_EQ(S.Factory->Actions, 1) << "one open step under the factory's gate";
}

// A recording first makes the whole call an events open; the document is ignored.
TEST_F(CommandLineProcessorTest, ARecordingFirstOpensOnlyTheRecording) {
  std::vector<std::string> names = {File("b.vle"), File("a.png")};
  Processor->Process(names);
  EXPECT_EQ(Opened("OpenEvents"), std::vector<std::string>{Folder.filePath("b.vle").toStdString()});
  EXPECT_TRUE(Opened("OpenDocument").empty());
}

// The missing gone.vle still sets the kind, so a.png is dropped, nothing is opened and the list
// ends empty. With gone.png first, only b.png is opened.
TEST_F(CommandLineProcessorTest, AMissingFirstNameDecidesButIsNotOpened) {
  std::vector<std::string> names = {Folder.filePath("gone.vle").toStdString(), File("a.png")};
  Processor->Process(names);
  EXPECT_TRUE(S.Factory->Requests.empty());
  EXPECT_TRUE(names.empty());
  std::vector<std::string> more = {Folder.filePath("gone.png").toStdString(), File("b.png")};
  Processor->Process(more);
  EXPECT_EQ(Opened("OpenDocument"), std::vector<std::string>{Folder.filePath("b.png").toStdString()});
}

// Presets are imported in the order given. A .vks file is unsupported and produces no request.
TEST_F(CommandLineProcessorTest, PresetsAreImportedAndUnsupportedFilesOnlyLogged) {
  std::vector<std::string> presets = {File("paper.Pap"), File("brushes.ABR")};
  Processor->Process(presets);
  EXPECT_EQ(Importer->Imported, presets);
  Processor->Process(File("keys.vks"));
  EXPECT_TRUE(S.Factory->Requests.empty());
}

// A brush in use, then a blocked application, each stop processing, so no action reaches the
// factory.
TEST_F(CommandLineProcessorTest, NothingWhileTheProgramIsBusy) {
  Tools->Brush->InUse = true;
  Processor->Process(File("a.png"));
  Tools->Brush->InUse = false;
  S.Interaction->Block(TInteraction::Application);
  Processor->Process(File("b.png"));
  EXPECT_EQ(S.Factory->Actions, 0);
}

}  // namespace
}  // namespace velvorin
