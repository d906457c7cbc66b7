// Custom palettes against their files in the user's custom palettes folder: frames
// made from the folder (damaged files skipped), buttons added and removed, the
// session save that writes the file, renaming, deleting, the shared button size,
// blocking, tool buttons, and the management operations with their questions.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "platform/Folders.h"
#include "platform/ui/tests/TestApplication.h"
#include "services/ApplicationFolders.h"
#include "testing/FuzzSettings.h"
#include "testing/PrivateUserFolders.h"
#include "services/Messenger.h"
#include "testing/SilentDialogs.h"
#include "ui/palettes/custom/CustomPalette.h"
#include "ui/palettes/custom/CustomPaletteFile.h"
#include "ui/palettes/custom/CustomPaletteForms.h"
#include "ui/palettes/custom/tests/CustomFrameServices.h"
#include "ui/palettes/Palettes.h"

namespace velvorin {
namespace {

// Tool double that reports a fixed name and is never in use.
class TActiveTool : public ITool {
 public:
  explicit TActiveTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }

 private:
  TToolName FName;
};

// Tools double: SetActive stores the name in Active, and GetActive makes a new tool with that name
// on each call. Brush is active until a button changes it.
class TRecordingTools : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {}; }
  std::shared_ptr<ITool> GetActive() override { return std::make_shared<TActiveTool>(Active); }
  void SetActive(TToolName Name) override { Active = Name; }
  TToolName Active = TToolName::Brush;
};

// The registry of palettes as the helper sees it: a named built-in palette and the
// custom frames added to it.
class TFakePalettes : public IPalettes {
 public:
  // Built-in palette with the fixed ID "layers" and a title chosen by the test, used to test name
  // clashes against titles.
  class TNamed : public IPalette {
   public:
    explicit TNamed(std::string Title) : FTitle(std::move(Title)) {}
    bool LoadSession(const TSessionValues*) override { return true; }
    bool SaveSession(TSessionValues*) override { return true; }
    std::string ID() override { return "layers"; }
    std::string GetTitle() override { return FTitle; }
    TPaletteKind GetKind() override { return TPaletteKind::Default; }

   private:
    std::string FTitle;
  };
  void Initialize() override {}
  // The built-in palette comes first, then the frames. Each frame is wrapped with shared_ptr's
  // aliasing constructor and an empty owner, so the vector borrows the frames while Frames keeps
  // sole ownership.
  std::vector<std::shared_ptr<IPalette>> GetAll() override {
    std::vector<std::shared_ptr<IPalette>> all{Builtin};
    for (const auto& frame : Frames) all.emplace_back(std::shared_ptr<IPalette>(), static_cast<IPalette*>(frame.get()));
    return all;
  }
  // Clearing Frames destroys every frame it holds.
  void Release() override { Frames.clear(); }
  std::shared_ptr<IPalette> Get(const std::string&) override { return nullptr; }
  bool GetVisible(const std::string&) override { return true; }
  void SetVisible(const std::string&, bool) override {}
  bool LoadFrom(const TPalettesLayoutValues*) override { return true; }
  bool SaveTo(TPalettesLayoutValues*) override { return true; }
  // Takes ownership of the frame. The cast holds only because the helper adds nothing but
  // TCustomFrame objects.
  bool Add(TQDLDockFrame* Frame) override {
    Frames.emplace_back(static_cast<TCustomFrame*>(Frame));
    return true;
  }
  // Finds the frame by ID and calls Delete, which removes its file, before erasing, and so
  // destroying, the frame. Returns false when no frame has that ID.
  bool Remove(const std::string& ID) override {
    for (size_t i = 0; i < Frames.size(); ++i)
      if (Frames[i]->ID() == ID) {
        Frames[i]->Delete();
        Frames.erase(Frames.begin() + long(i));
        return true;
      }
    return false;
  }
  // Records the IDs only, so a test can check which palette the helper refreshed after a rename.
  bool Update(const std::string& ID) override {
    Updated.push_back(ID);
    return true;
  }
  std::shared_ptr<IPalette> Builtin = std::make_shared<TNamed>("Layers");
  std::vector<std::unique_ptr<TCustomFrame>> Frames;
  std::vector<std::string> Updated;
};

// Dialogs double: records each message box text and returns Answer; every InputQuery is confirmed
// with Input as the value.
class TAnsweringDialogs : public testing::TSilentDialogs {
 public:
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    Messages.push_back(Message);
    return Answer;
  }
  bool InputQuery(const std::string&, const std::string&, std::string& Value) override {
    Value = Input;
    return true;
  }
  std::vector<std::string> Messages;
  TModalResult Answer = mrYes;
  std::string Input;
};

// Add-form double: every Show overload ends in the first, which returns ChosenTarget, Chosen and
// Confirm. By default it picks the Eraser tool with an empty target.
class TFixedAddForm : public IAddCustomPaletteForm {
 public:
  bool Show(TCustomPaletteAction, std::string& Target, TCustomPaletteCommand& Command) override {
    Target = ChosenTarget;
    Command = Chosen;
    return Confirm;
  }
  bool Show(std::string& Target, TCustomPaletteCommand& Command) override { return Show({}, Target, Command); }
  bool Show(TCustomPaletteCommand& Command) override {
    std::string target;
    return Show({}, target, Command);
  }
  bool Confirm = true;
  TCustomPaletteCommand Chosen{TCustomPaletteAction::SelectTool, "Eraser"};
  std::string ChosenTarget;
};

class CustomPaletteTest : public ::testing::Test {
 protected:
  testing::TPrivateUserFolders FUserFolders;
  // The test application is made before any widget is built. The folder is emptied and recreated,
  // so each test starts with no palette files.
  void SetUp() override {
    testing::TestApplication();
    QDir(QString::fromStdString(Folder())).removeRecursively();
    QDir().mkpath(QString::fromStdString(Folder()));
    // The services go into the container before the factory is made from it.
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<ITools>(Tools);
    testing::RegisterCustomFrameServices(*Container);
    Factory = std::make_shared<TCustomPalettesFactory>(Container);
    // The helper is built without localization, and it uses the fake registry and the answering
    // doubles.
    Helper = std::make_shared<TManageCustomPalettesHelper>(Palettes, Factory, AddForm, nullptr, Dialogs);
    Container->RegisterInstance<IManageCustomPalettesHelper>(Helper);
  }
  // Frames are released before the folder is removed.
  void TearDown() override {
    Palettes->Release();
    QDir(QString::fromStdString(Folder())).removeRecursively();
  }
  static std::string Folder() { return GetCustomPalettesFolder(); }
  static std::string File(const std::string& Name) { return PathCombine(Folder(), Name); }
  static void Write(const std::string& Name, const std::string& Title, const TCustomPaletteCommandPairs& Commands,
                    const TGUID& Id = TGUID{0x11, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}) {
    TCustomPalettesXMLWriter(Title, Id, &Commands).WriteFile(File(Name));
  }
  // Builds a frame straight from one file, outside any registry.
  std::unique_ptr<TCustomFrame> Frame(const std::string& Name) {
    return std::make_unique<TCustomFrame>(Container, File(Name));
  }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TRecordingTools> Tools = std::make_shared<TRecordingTools>();
  std::shared_ptr<TFakePalettes> Palettes = std::make_shared<TFakePalettes>();
  std::shared_ptr<TAnsweringDialogs> Dialogs = std::make_shared<TAnsweringDialogs>();
  std::shared_ptr<TFixedAddForm> AddForm = std::make_shared<TFixedAddForm>();
  std::shared_ptr<TCustomPalettesFactory> Factory;
  std::shared_ptr<TManageCustomPalettesHelper> Helper;
};

TEST_F(CustomPaletteTest, TheFolderGivesOnePalettePerValidFile) {
  // Of the four pairs, "Bogus" is an unknown action and ClickMenu has an empty value, so 2
  // commands remain; lower-case "selecttool" still counts.
  Write("Sketching.xml", "Sketching", {{"SelectTool", "Eraser"}, {"Bogus", "x"}, {"ClickMenu", ""}, {"selecttool", "Hand"}});
  // The empty .xml file fails to read, and the .txt file is never taken up, so one frame results.
  std::ofstream(File("empty.xml")).close();
  std::ofstream(File("notes.txt")) << "not a palette";
  const std::vector<TQDLDockFrame*> frames = Factory->CreateAll();
  ASSERT_EQ(frames.size(), 1u) << "the empty file is skipped, the text file not taken";
  // CreateAll returns raw pointers; the unique_ptr takes ownership so the frame is destroyed at
  // the end of the test.
  std::unique_ptr<TCustomFrame> frame(static_cast<TCustomFrame*>(frames.front()));
  EXPECT_EQ(frame->GetTitle(), "Sketching");
  EXPECT_EQ(frame->GetKind(), TPaletteKind::Custom);
  EXPECT_EQ(frame->ID(), CustomPaletteIdent(frame->PaletteId()));
  // Unknown actions and empty values are dropped.
  EXPECT_EQ(frame->GetCommandCount(), 2);
  EXPECT_EQ(frame->GetCommandCaption(0), "Eraser tool");
  EXPECT_EQ(frame->GetCommandCaption(1), "Hand tool");
  // Indexes out of range, -1 and 2 here, give an empty caption.
  EXPECT_EQ(frame->GetCommandCaption(-1), "");
  EXPECT_EQ(frame->GetCommandCaption(2), "");
  // The add button shows only while a palette has no buttons.
  EXPECT_FALSE(frame->AddCommandBtn()->isVisibleTo(frame.get()));
  // A button makes its tool active.
  static_cast<TSelectToolCommand*>(frame->Command(0))->Click();
  EXPECT_EQ(Tools->Active, TToolName::Eraser);
  // The next save leaves the dropped commands out of the file.
  ASSERT_TRUE(frame->SaveSession(nullptr));
  std::ifstream in(File("Sketching.xml"));
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find("Bogus"), std::string::npos);
  EXPECT_NE(text.find("Command-2"), std::string::npos);
  EXPECT_EQ(text.find("Command-3"), std::string::npos);
}

// a.xml and b.xml share the default UID, so their IDs match despite different titles and file
// names; c.xml differs only in its UID.
TEST_F(CustomPaletteTest, SameUidSameIdAndTheIdFollowsOnlyTheUid) {
  Write("a.xml", "A", {});
  Write("b.xml", "B", {});
  Write("c.xml", "C", {}, TGUID{0x99, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
  EXPECT_EQ(Frame("a.xml")->ID(), Frame("b.xml")->ID());
  EXPECT_NE(Frame("a.xml")->ID(), Frame("c.xml")->ID());
}

// A palette file copied beside its original keeps the original's UID: start-up takes
// the first file of the folder, leaves the copy out with a log line (and on disk as it
// was), and the palette manager starts with every other palette.
TEST_F(CustomPaletteTest, ACopiedPaletteFileIsLeftOutAndStartUpGoesOn) {
  Write("a.xml", "Original", {{"SelectTool", "Eraser"}});
  Write("b.xml", "Copy", {{"SelectTool", "Hand"}});
  Write("c.xml", "Other", {}, TGUID{0x99, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
  std::ifstream copyFile(File("b.xml"));
  const std::string copyBefore((std::istreambuf_iterator<char>(copyFile)), {});
  // A real palette manager over the same factory, so start-up reads the test folder.
  TPalettes palettes(Messenger, nullptr, Factory, nullptr);
  ASSERT_NO_THROW(palettes.Initialize());
  std::vector<std::string> titles;
  for (const auto& palette : palettes.GetAll()) titles.push_back(palette->GetTitle());
  // The copy, b.xml, is left out, and the two palettes kept come in folder order.
  EXPECT_EQ(titles, (std::vector<std::string>{"Original", "Other"}));
  palettes.Release();
  std::ifstream after(File("b.xml"));
  // The skipped copy is still on disk, byte for byte as it was.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), copyBefore);
}

// A folder of palette files damaged at random (cut, bytes flipped, copies with one
// UID) as start-up reads it: the manager starts with the palettes that can be read,
// each once, and leaves every file as it was.
TEST_F(CustomPaletteTest, AFolderOfDamagedPaletteFilesNeverStopsStartUp) {
  Write("seed.xml", "Seed", {{"SelectTool", "Eraser"}, {"ClickMenu", "12"}});
  std::ifstream in(File("seed.xml"), std::ios::binary);
  const std::string seed((std::istreambuf_iterator<char>(in)), {});
  std::mt19937 random(testing::FuzzSeed(9090));
  // Each round rebuilds the folder from eight mutated copies of the seed.
  for (int round = 0; round < testing::FuzzCount(12); ++round) {
    QDir(QString::fromStdString(Folder())).removeRecursively();
    QDir().mkpath(QString::fromStdString(Folder()));
    std::map<std::string, std::string> files;
    for (int n = 0; n < 8; ++n) {
      std::string bytes = seed;
      switch (random() % 4) {
        case 0:
          // random() % size is always less than the size, so every cut file is shorter than the
          // seed.
          bytes.resize(random() % bytes.size());
          break;
        case 1:
          for (int i = 0; i < 6; ++i) bytes[random() % bytes.size()] ^= char(1 << (random() % 8));
          break;
        case 2:
          // Splices in up to 79 bytes copied from elsewhere in the same file.
          bytes.insert(random() % bytes.size(), bytes.substr(random() % bytes.size(), random() % 80));
          break;
        default:
          break;  // a plain copy: the same UID as the seed
      }
      const std::string name = "p" + std::to_string(n) + ".xml";
      std::ofstream(File(name), std::ios::binary) << bytes;
      files[name] = bytes;
    }
    TPalettes palettes(Messenger, nullptr, Factory, nullptr);
    ASSERT_NO_THROW(palettes.Initialize()) << "round " << round;
    std::set<std::string> ids;
    // An ID seen twice fails insert, so copies sharing a UID must appear at most once.
    for (const auto& palette : palettes.GetAll()) EXPECT_TRUE(ids.insert(palette->ID()).second) << "round " << round;
    palettes.Release();
    // Start-up reads without writing: each file must still hold the exact bytes written in this
    // round.
    for (const auto& [name, bytes] : files) {
      std::ifstream file(File(name), std::ios::binary);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), {}), bytes) << name;
    }
  }
}

// A file of the reader's largest number of buttons loads in one layout pass: its
// buttons stand in rows within the palette's width.
TEST_F(CustomPaletteTest, APaletteOfTheLargestFileIsLaidOutWhole) {
  // Alternates Zoom (even i) and Hand (odd i) up to the reader's cap.
  TCustomPaletteCommandPairs commands;
  for (int i = 0; i < TCustomPalettesXMLReader::MaxCommands; ++i)
    commands.emplace_back("SelectTool", i % 2 ? "Hand" : "Zoom");
  Write("many.xml", "Many", commands);
  auto frame = Frame("many.xml");
  ASSERT_EQ(frame->GetCommandCount(), TCustomPalettesXMLReader::MaxCommands);
  const QRect first = frame->Command(0)->Control()->geometry();
  const QRect last = frame->Command(TCustomPalettesXMLReader::MaxCommands - 1)->Control()->geometry();
  // A lower top edge on the last button than on the first shows the layout wrapped into more than
  // one row.
  EXPECT_GT(last.top(), first.top()) << "the buttons flow into rows";
  EXPECT_LE(last.right(), frame->width()) << "every row within the palette";
}

TEST_F(CustomPaletteTest, ButtonsComeAndGoLastFirst) {
  Write("p.xml", "P", {});
  auto frame = Frame("p.xml");
  EXPECT_TRUE(frame->AddCommandBtn()->isVisibleTo(frame.get())) << "an empty palette offers to add";
  // Removing from an empty palette fails.
  EXPECT_FALSE(frame->RemoveCommand());
  // Commands with the None action or an empty value are refused.
  EXPECT_FALSE(frame->AddCommand({TCustomPaletteAction::None, "Hand"}));
  EXPECT_FALSE(frame->AddCommand({TCustomPaletteAction::SelectTool, ""}));
  EXPECT_TRUE(frame->AddCommand({TCustomPaletteAction::SelectTool, "Zoom"}));
  EXPECT_TRUE(frame->AddCommand({TCustomPaletteAction::SelectTool, "SelectionTransform"}));
  EXPECT_FALSE(frame->AddCommandBtn()->isVisibleTo(frame.get()));
  // SelectionTransform is accepted but captioned as the brush.
  EXPECT_EQ(frame->GetCommandCaption(1), "Brush tool") << "a tool without a button stands for the brush";
  // The last button added is the first removed, so "Zoom tool" stays at index 0.
  EXPECT_TRUE(frame->RemoveCommand());
  EXPECT_EQ(frame->GetCommandCount(), 1);
  EXPECT_EQ(frame->GetCommandCaption(0), "Zoom tool");
  // Removing the last button shows the add button again.
  EXPECT_TRUE(frame->RemoveCommand());
  EXPECT_TRUE(frame->AddCommandBtn()->isVisibleTo(frame.get()));
}

TEST_F(CustomPaletteTest, RenameSaveAndDelete) {
  Write("Inks.xml", "Inks", {{"SelectTool", "Eraser"}});
  auto frame = Frame("Inks.xml");
  const std::string id = frame->ID();
  // The title carries markup characters, to check that they survive the saved file.
  frame->SetTitle("Pens & \"Inks\"");
  // The save writes the new title into the same file name, and the ID does not change because it
  // follows only the UID.
  ASSERT_TRUE(frame->SaveSession(nullptr));
  auto again = Frame("Inks.xml");
  EXPECT_EQ(again->GetTitle(), "Pens & \"Inks\"") << "the file keeps its name and takes the title";
  EXPECT_EQ(again->ID(), id);
  // Delete removes the file, and a later SaveSession still returns true but writes nothing back.
  frame->Delete();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(File("Inks.xml"))));
  ASSERT_TRUE(frame->SaveSession(nullptr));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(File("Inks.xml")))) << "nothing writes a deleted palette back";
  // Building a frame from a missing file throws.
  EXPECT_THROW(Frame("gone.xml"), std::runtime_error);
}

TEST_F(CustomPaletteTest, OneButtonSizeForEveryPaletteThroughTheSession) {
  Write("a.xml", "A", {{"SelectTool", "Hand"}, {"ClickMenu", "12345"}});
  auto a = Frame("a.xml");
  // Default sizes are 26 by 24 for a tool button and 130 by 22 for a menu button. Big adds 10 to
  // each side, giving 36 by 34 and 140 by 32.
  EXPECT_EQ(a->Command(0)->Control()->size(), QSize(26, 24));
  EXPECT_EQ(a->Command(1)->Control()->size(), QSize(130, 22));
  // The value "big" is read without regard to case, while the save writes "Big".
  TSessionValues values{{TCustomFrame::ControlSizeKey, "big"}};
  ASSERT_TRUE(a->LoadSession(&values));
  EXPECT_EQ(a->ControlSize(), TCommandControlSize::Big);
  EXPECT_EQ(a->Command(0)->Control()->size(), QSize(36, 34));
  EXPECT_EQ(a->Command(1)->Control()->size(), QSize(140, 32));
  TSessionValues saved;
  ASSERT_TRUE(a->SaveSession(&saved));
  EXPECT_EQ(saved[TCustomFrame::ControlSizeKey], "Big");
  // "Huge" is unknown: the load still succeeds and keeps Big.
  values[TCustomFrame::ControlSizeKey] = "Huge";
  ASSERT_TRUE(a->LoadSession(&values));
  EXPECT_EQ(a->ControlSize(), TCommandControlSize::Big) << "an unknown size keeps the present one";
  // A load without session values fails.
  EXPECT_FALSE(a->LoadSession(nullptr));
}

TEST_F(CustomPaletteTest, BlockingCoversEveryCustomPalette) {
  Write("a.xml", "A", {});
  Write("b.xml", "B", {});
  auto a = Frame("a.xml");
  auto b = Frame("b.xml");
  // A standalone blockable object. Blocking with a's ID blocks b as well, and unblocking frees
  // both.
  TCustomFrameBlockablePalette blockable;
  blockable.BlockPalette({"Palette.Text", a->ID()});
  EXPECT_TRUE(a->Blocked());
  EXPECT_TRUE(b->Blocked());
  blockable.UnblockPalette();
  EXPECT_FALSE(a->Blocked());
  EXPECT_FALSE(b->Blocked());
}

TEST_F(CustomPaletteTest, NewPalettesTakeTheFirstFreeName) {
  // No palette exists yet, so N = 1 is free.
  const std::string first = Helper->NextCustomPaletteName();
  EXPECT_EQ(first, "Custom palette 1");
  // NewPalette takes the add form's Eraser command. It makes a palette with that one button and
  // writes a file named after the title.
  ASSERT_TRUE(Helper->NewPalette());
  ASSERT_EQ(Palettes->Frames.size(), 1u);
  TCustomFrame& made = *Palettes->Frames.front();
  EXPECT_EQ(made.GetTitle(), "Custom palette 1");
  EXPECT_EQ(made.GetCommandCount(), 1);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(File("Custom palette 1.xml"))));
  // A built-in palette's title blocks a name in any letter case.
  Palettes->Builtin = std::make_shared<TFakePalettes::TNamed>("CUSTOM PALETTE 2");
  EXPECT_EQ(Helper->NextCustomPaletteName(), "Custom palette 3");
  // The dialog cancelled makes nothing.
  AddForm->Confirm = false;
  EXPECT_FALSE(Helper->NewPalette());
  EXPECT_EQ(Palettes->Frames.size(), 1u);
}

TEST_F(CustomPaletteTest, RenameRefusesTakenNamesAndTheOwnTitle) {
  ASSERT_TRUE(Helper->NewPalette());
  TCustomFrame& palette = *Palettes->Frames.front();
  // "layers" clashes with the built-in title "Layers", and the palette's own title in another case
  // is refused too. Each refusal shows one message, so there are 2.
  for (const char* taken : {"layers", "custom PALETTE 1"}) {
    Dialogs->Input = taken;
    EXPECT_FALSE(Helper->RenamePalette(palette)) << taken;
  }
  EXPECT_EQ(Dialogs->Messages.size(), 2u);
  EXPECT_EQ(palette.GetTitle(), "Custom palette 1");
  Dialogs->Input = "Quick tools";
  EXPECT_TRUE(Helper->RenamePalette(palette));
  EXPECT_EQ(palette.GetTitle(), "Quick tools");
  // A successful rename asks the registry to update that palette's ID.
  EXPECT_EQ(Palettes->Updated, (std::vector<std::string>{palette.ID()}));
}

TEST_F(CustomPaletteTest, TheManageWindowExplainsAnEmptyListAndRenamesOnlyAChosenPalette) {
  // Finds the buttons by object name and reports whether Rename and Delete are enabled.
  const auto buttons = [](TManageCustomPalettesForm& Form) {
    return std::pair{Form.findChild<QPushButton*>(QStringLiteral("RenameBtn"))->isEnabled(),
                     Form.findChild<QPushButton*>(QStringLiteral("DeleteBtn"))->isEnabled()};
  };
  {
    TManageCustomPalettesForm empty(Palettes, Helper, nullptr);
    empty.show();
    QApplication::processEvents();
    QLabel* hint = empty.EmptyHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible()) << "an empty list says how a palette comes about";
    // The hint's height for its width fits within its actual height, so no line is cut off.
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height()) << "the hint is not clipped";
    EXPECT_EQ(buttons(empty), std::pair(false, false));
  }
  ASSERT_TRUE(Helper->NewPalette());
  TManageCustomPalettesForm form(Palettes, Helper, nullptr);
  EXPECT_TRUE(form.EmptyHint()->isHidden());
  EXPECT_EQ(buttons(form), std::pair(true, true));
  // Answer is still mrYes, so the one palette is deleted, the list empties, the hint returns and
  // both buttons disable.
  form.DeleteClick();
  EXPECT_EQ(form.PalettesBox()->count(), 0);
  EXPECT_FALSE(form.EmptyHint()->isHidden());
  EXPECT_EQ(buttons(form), std::pair(false, false));
}

TEST_F(CustomPaletteTest, RemovingButtonsAndPalettesAsks) {
  ASSERT_TRUE(Helper->NewPalette());
  TCustomFrame& palette = *Palettes->Frames.front();
  // Answering No keeps the button, and the question names its caption.
  Dialogs->Answer = mrNo;
  EXPECT_FALSE(Helper->RemoveCommand(palette));
  EXPECT_EQ(Dialogs->Messages.back(), "Delete the command \"Eraser tool\"?");
  Dialogs->Answer = mrYes;
  EXPECT_TRUE(Helper->RemoveCommand(palette));
  const size_t asked = Dialogs->Messages.size();
  // With no buttons left, RemoveCommand fails without asking anything.
  EXPECT_FALSE(Helper->RemoveCommand(palette)) << "nothing to remove";
  EXPECT_EQ(Dialogs->Messages.size(), asked) << "and nothing asked";
  // The path is taken before DeletePalette, because Remove destroys the frame that palette refers
  // to.
  const std::string file = palette.PresetFile();
  EXPECT_TRUE(Helper->DeletePalette(palette));
  EXPECT_EQ(Dialogs->Messages.back(), "Delete the custom palette \"Custom palette 1\"?");
  EXPECT_TRUE(Palettes->Frames.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(CustomPaletteTest, AButtonForAnActionGoesToItsTargetOrANewPalette) {
  ASSERT_TRUE(Helper->NewPalette());
  // A target naming an existing palette's ID adds the button there, giving 2 buttons.
  AddForm->ChosenTarget = Palettes->Frames.front()->ID();
  AddForm->Chosen = {TCustomPaletteAction::SelectTool, "Hand"};
  EXPECT_TRUE(Helper->AddCommand(TCustomPaletteAction::SelectTool));
  EXPECT_EQ(Palettes->Frames.front()->GetCommandCount(), 2);
  // An empty target makes a new palette. It takes the next free name, "Custom palette 2", with the
  // chosen command as its first button.
  AddForm->ChosenTarget.clear();
  EXPECT_TRUE(Helper->AddCommand(TCustomPaletteAction::SelectTool));
  ASSERT_EQ(Palettes->Frames.size(), 2u);
  EXPECT_EQ(Palettes->Frames.back()->GetTitle(), "Custom palette 2");
  EXPECT_EQ(Palettes->Frames.back()->GetCommandCaption(0), "Hand tool");
}

}  // namespace
}  // namespace velvorin
