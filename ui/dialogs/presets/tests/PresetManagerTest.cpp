// The preset manager offscreen on real libraries: each page's buttons and menu items
// hand the selected preset to the kind's operations service, and the library files
// change as they should (checked by loading them again into fresh libraries); the
// window keeps its view styles in the session and survives a failing operation. Its
// pages and the gradient editor are grabbed in the dark and the light style.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/Presets.h"
#include "presets/libraries/VSHWriter.h"
#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/base/Styles.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/SharedResources.h"
#include "ui/dialogs/presets/BrushesHelper.h"
#include "presets/libraries/PAPUpdater.h"
#include "ui/dialogs/presets/GradientEditorForm.h"
#include "ui/dialogs/presets/ItemHelpers.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Dialogs.h"
#include "ui/dialogs/presets/ImportExportHelper.h"
#include "ui/dialogs/presets/tests/Grabs.h"
#include "ui/dialogs/presets/tests/PresetScene.h"
#include "ui/dialogs/presets/PresetManagerForm.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"
#include "ui/dialogs/presets/tests/PresetHelperFakes.h"
#include "testing/RecordingErrors.h"

namespace velvorin::transfer_testing {
namespace {

using TPage = TPresetSelectorPreset;
using V = TQDLPresetViewStyle;

// Edits through the real editor window without showing it: adds a stop under the bar
// (at the segment's midpoint), moves it to a quarter and makes the last stop green.
class TDrivenGradientEditor : public IGradientEditorForm {
 public:
  // Keeps only the localization; a new editor window and its services are built on every Show
  // call.
  explicit TDrivenGradientEditor(std::shared_ptr<ILocalization> Localization) : FLocalization(std::move(Localization)) {}
  // Builds a fresh editor for each call, seeds it with the caller's gradient, drives it with mouse
  // presses and edits, then copies the result back into Data and reports OK. So every gradient
  // edit in these tests ends in the same three changes.
  bool Show(TGradientData& Data) override {
    TGradientEditorServices services;
    services.Localization = FLocalization;
    TGradientEditorForm editor(services);
    editor.SetGradient(Data);
    const TRect area = TGradientEditorPreview::GradientArea;
    // The press is 20 pixels below the bar's bottom edge, where stops are placed, at the x of the
    // 0.75 position. It adds a new stop, which becomes the selected one.
    editor.PreviewImgMouseDown(Qt::LeftButton, QPointF(TGradientEditorPreview::MarkerX(0.75f), area.Bottom + 20));
    // Moves the new stop to 25, which the gradient test reads back as a segment Left of 0.25.
    editor.PositionEdit()->SetValue(25);
    // A press on the existing marker at position 1 selects the last stop instead of adding one, so
    // the colour set next goes to that stop.
    editor.PreviewImgMouseDown(Qt::LeftButton, QPointF(TGradientEditorPreview::MarkerX(1), area.Bottom + 15));
    // Opaque green as ARGB, which the gradient test reads back as a RightColor.G of 1.
    editor.ColorPanel()->SetValue(0xFF00FF00u);
    // Passing through 99 makes the final 100 a real change of value rather than a repeat of the
    // current one.
    editor.OpacityEdit()->SetValue(99);
    editor.OpacityEdit()->SetValue(100);
    // Only this copy reaches the caller; the editor and its state end with this scope.
    Data.Assign(editor.Gradient());
    return true;
  }

 private:
  std::shared_ptr<ILocalization> FLocalization;
};

using testing::TRecordingErrors;

// A paper service whose rename fails the way a full disk would.
class TFailingPapers : public TPresetManagerPaperHelper {
 public:
  using TPresetManagerPaperHelper::TPresetManagerPaperHelper;
  // Throws on every rename; the failing-operation test expects the window to turn this into an
  // ExecuteCommand error code and keep working.
  void Rename(const TGUID&) override { throw std::runtime_error("disk full"); }
};

// Wires each page's helper to the libraries from PresetSceneTest and to scripted dialogs, so a
// button press runs the real operation without any window asking the user.
class PresetManagerTest : public PresetSceneTest {
 protected:
  void SetUp() override {
    // The base set up runs first because it creates the libraries, Localization and folders that
    // every helper below is built from.
    PresetSceneTest::SetUp();
    // Forms translate through the localization the first form set up was given, as
    // the program's main window does at start; a case run alone has had no form yet.
    QWidget first;
    // A throwaway widget is enough to register the localization; it is destroyed at the end of
    // SetUp.
    TFormHelper::SetupForm(&first, Localization);
    // The view styles are static state shared by every form, so they are reset here so that no
    // earlier case's menu choices carry over.
    TPresetManagerViewStyles::Current() = {};
    // Kept as a field so that the tests can call ExportPreset and ImportPreset directly, without
    // going through the window.
    ImportExport = std::make_shared<TPresetManagerImportExportHelper>(Importer, Exporter, Localization, Dialogs,
                                                                      Progress, Errors, FileDialogs);
    // Kept as a field so that the brushes test can replace its move-target prompt with
    // SetAskMoveTarget.
    BrushesHelper = std::make_shared<TPresetManagerBrushesHelper>(Brushes, Dialogs, PresetDialogs, Localization);
    Services.Messenger = Messenger;
    Services.Presets = Facade;
    Services.Preview = Preview;
    Services.Localization = Localization;
    Services.ErrorHandler = Errors;
    Services.ImportExport = ImportExport;
    Services.Brushes = BrushesHelper;
    // The failing-operation test replaces this entry with TFailingPapers before it builds its
    // form.
    Services.Paper = std::make_shared<TPresetManagerPaperHelper>(Paper, Dialogs, Localization, nullptr, nullptr);
    Services.Imagestamp = std::make_shared<TPresetManagerImagestampHelper>(Imagestamp, Dialogs, PresetDialogs,
                                                                           Localization, nullptr, nullptr);
    Services.Captured = std::make_shared<TPresetManagerCapturedHelper>(Captured, Dialogs, PresetDialogs, Localization,
                                                                       nullptr, nullptr, Brushes);
    // Editor makes the gradient page's edit command go through TDrivenGradientEditor instead of a
    // visible window.
    Services.Gradient = std::make_shared<TPresetManagerGradientHelper>(Gradient, Dialogs, Localization, nullptr,
                                                                       nullptr, nullptr, Editor);
    Services.CustomShape = std::make_shared<TPresetManagerCustomShapeHelper>(CustomShape, Dialogs, Localization);
  }
  void TearDown() override {
    // Resets the shared view styles again, so that a case that changed them leaves the next one at
    // the defaults.
    TPresetManagerViewStyles::Current() = {};
    TransferTest::TearDown();
  }

  // User presets of every kind.
  void Populate() {
    // One grey image serves as the tip of all three captured items and the grain of both papers.
    TPaintCoreBuffer tip = testing::GrayImage(24, 24, 5);
    TPaintCoreBufferHolder holder(tip);
    // Names are added in this order, so Items()[1] is "Soft tip"; the item tests rely on these
    // positions.
    for (const char* name : {"Chalk tip", "Soft tip", "Hard tip"}) Captured->AddItem(CreateId(), name, tip);
    for (const char* name : {"Rough", "Smooth"}) Paper->AddItem(CreateId(), name, tip);
    TGradientData data = TwoStops();
    // Both gradients get the same two-stop data, so "Sunset" and "Sea" start alike and only the
    // edited one changes.
    for (const char* name : {"Sunset", "Sea"}) Gradient->AddItem(CreateId(), name, data);
    // Released only after both AddItem calls have used it.
    data.Release();
    fs::create_directories(GetUserCustomShapesFolder());
    // The shapes go to disk as one file and are then loaded, so the library's items come from that
    // file. Index 1 is "Block".
    TCustomShapeVSHWriter::WriteFile((fs::path(GetUserCustomShapesFolder()) / "Mine.vsh").string(),
                                     {{CreateId(), "Square", Square()}, {CreateId(), "Block", Square()}});
    CustomShape->LoadPresets(GetUserCustomShapesFolder());
    // Three variants in "Mine" and one in "Other". The brushes test expects "Mine" to be
    // Categories()[0] and "Other" to be Categories()[1].
    for (const char* name : {"Pencil", "Ink", "Smudge"}) WriteVariant("Mine", name);
    WriteVariant("Other", "Wash");
    // Loaded only after every variant file is written, so the library sees all four.
    Brushes->LoadBrushes(BrushesFolder().string());
  }
  void WriteVariant(const std::string& Category, const std::string& Name) {
    fs::create_directories(BrushesFolder() / Category);
    TPaintCoreBrushSettings settings = DefaultBrushSettings();
    // A size other than the default gives each written variant a real setting to store.
    settings.Size_Size = 12;
    TBrushVariantXMLWriter((BrushesFolder() / Category / (Name + ".xml")).string())
        .WriteFile(CreateId(), Name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), settings);
  }

  // Reads the captured folder into a new library, so the names come from the files and not from
  // the memory of the library the form changed.
  std::vector<std::string> CapturedNamesOnDisk() {
    auto fresh = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
    fresh->LoadPresets(GetUserCapturedFolder());
    std::vector<std::string> names;
    for (const auto& item : fresh->Items()) names.push_back(item->GetName());
    return names;
  }
  // Category/variant, in the library's order.
  std::vector<std::string> BrushNames() {
    // Walks the library in memory, which shows the order of categories and variants after moves,
    // such as "Other/Wash" before "Other/Smudge".
    std::vector<std::string> names;
    for (const auto& category : Brushes->Categories())
      for (const auto& variant : category->Variants()) names.push_back(category->GetName() + "/" + variant->GetName());
    return names;
  }
  std::vector<std::string> BrushFilesOnDisk() {
    // Only names ending in ".xml" count. The length check keeps substr from running on names
    // shorter than the suffix. The expected paths are relative to the brushes folder, with a
    // forward slash, such as "Inks/Ink copy.xml".
    std::vector<std::string> files;
    for (const std::string& path : TreeOf(BrushesFolder()))
      if (path.size() > 4 && path.substr(path.size() - 4) == ".xml") files.push_back(path);
    return files;
  }
  // Returns the first variant with that name across all categories, or an empty TGUID when none
  // matches.
  TGUID VariantNamed(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      for (const auto& variant : category->Variants())
        if (variant->GetName() == Name) return variant->Id();
    return {};
  }
  static TQDLPresetView* View(TPresetManagerForm& Form, TPage Page) {
    // Null when the page's frame is not a TPresetSelectorFrame, so a caller using the result on
    // such a page would dereference null.
    auto* frame = dynamic_cast<TPresetSelectorFrame*>(Form.Frame(Page));
    return frame ? frame->PresetView() : nullptr;
  }
  static TBrushSelectorFrame* BrushFrame(TPresetManagerForm& Form) {
    // The brushes page has its own frame type, with separate category and variant views.
    return dynamic_cast<TBrushSelectorFrame*>(Form.Frame(TPage::Brushes));
  }
  static void Click(TPresetManagerForm& Form, const char* Name) {
    // ASSERT_NE leaves only this helper on failure; the calling test carries on.
    ASSERT_NE(Form.Button(Name), nullptr) << Name;
    Form.Button(Name)->click();
  }
  // Opens the page's menu as the menu button would, then clicks the item.
  static void Choose(TPresetManagerForm& Form, const char* Key) {
    // The menu's enabled states are computed here from the current selection, so without this call
    // MenuItem would report states from the last time the menu was prepared.
    Form.PreparePageMenu(Form.GetCurrentPreset());
    QAction* item = Form.MenuItem(Key);
    ASSERT_NE(item, nullptr) << Key;
    // Fails loudly instead of triggering an action the user could not choose.
    ASSERT_TRUE(item->isEnabled()) << Key;
    item->trigger();
  }

  // Answers prompts from scripted values: Names for the name prompts and Answer for confirmations.
  // Boxes and Captions record what was shown.
  std::shared_ptr<TScriptedDialogs> Dialogs = std::make_shared<TScriptedDialogs>();
  // Supplies the brush name and new category that the save, generate and new-variant prompts
  // return.
  std::shared_ptr<TScriptedPresetDialogs> PresetDialogs = std::make_shared<TScriptedPresetDialogs>();
  std::shared_ptr<TDrivenGradientEditor> Editor = std::make_shared<TDrivenGradientEditor>(Localization);
  // Collects the error codes that the helpers report instead of showing them.
  std::shared_ptr<TRecordingErrors> Errors = std::make_shared<TRecordingErrors>();
  // Answer is the path the file dialog returns, and an empty answer acts as Cancel. Requests
  // records each dialog's filter, extension and save flag.
  std::shared_ptr<TScriptedFileDialogs> FileDialogs = std::make_shared<TScriptedFileDialogs>();
  // Records "show:" and "hide" calls, so a test can check that the progress window opened and
  // closed.
  std::shared_ptr<TRecordingProgress> Progress = std::make_shared<TRecordingProgress>();
  std::shared_ptr<TPresetManagerImportExportHelper> ImportExport;
  std::shared_ptr<TPresetManagerBrushesHelper> BrushesHelper;
  // Filled in SetUp; each form built by a test takes a copy of these services at construction.
  TPresetManagerFormServices Services;
};

TEST_F(PresetManagerTest, OpensOnTheBrushesPageAndShowsEachLibraryInItsOwnPage) {
  Populate();
  TPresetManagerForm form(Services);
  EXPECT_EQ(form.GetCurrentPreset(), TPage::Brushes);
  // Six pages in all. The combo index equals the TPage value, which the switch to
  // int(TPage::CustomShape) below relies on.
  EXPECT_EQ(form.PresetBox()->count(), 6);
  EXPECT_EQ(form.PresetBox()->itemText(5), QStringLiteral("Custom Shape"));
  // Only the brushes page uses the secondary row, for its variants under the selected category.
  EXPECT_FALSE(form.SecondaryLayout()->isHidden());
  // Two categories, "Mine" and "Other", from Populate.
  EXPECT_EQ(BrushFrame(form)->CategoryView()->ItemCount(), 2);
  // The menu button carries the current page's own menu, and it is swapped on each page change.
  EXPECT_EQ(form.MenuBtn()->menu(), form.PageMenu(TPage::Brushes));

  form.PresetBox()->setCurrentIndex(int(TPage::CustomShape));
  EXPECT_EQ(form.GetCurrentPreset(), TPage::CustomShape);
  // Custom shapes have no export, so the button is disabled on that page and enabled again on the
  // brushes page.
  EXPECT_FALSE(form.Button("ExportBtn")->isEnabled());
  EXPECT_TRUE(form.SecondaryLayout()->isHidden());
  EXPECT_EQ(View(form, TPage::CustomShape)->ItemCount(), 2);
  EXPECT_EQ(form.MenuBtn()->menu(), form.PageMenu(TPage::CustomShape));
  form.PresetBox()->setCurrentIndex(int(TPage::Brushes));
  EXPECT_TRUE(form.Button("ExportBtn")->isEnabled());
  EXPECT_FALSE(form.SecondaryLayout()->isHidden());
  // The primary row takes half the bottom row.
  form.resize(700, 560);
  form.show();
  QApplication::processEvents();
  // A tolerance of one pixel allows for an odd bottom width that cannot be halved exactly.
  EXPECT_NEAR(form.PrimaryLayout()->width(), form.findChild<QWidget*>("BottomLayout")->width() / 2, 1);
}

TEST_F(PresetManagerTest, ItemButtonsRenameDeleteAndReorderInTheLibraryFile) {
  Populate();
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Captured);
  TQDLPresetView* view = View(form, TPage::Captured);
  ASSERT_EQ(view->ItemCount(), 3);
  // Selects "Soft tip", the second captured item.
  view->SelectItem(Captured->Items()[1]->Id());
  EXPECT_TRUE(form.Button("PrimaryRenameBtn")->isEnabled());
  // The captured page has no secondary row, so only the primary buttons act.
  EXPECT_FALSE(form.Button("SecondaryRenameBtn")->isEnabled());

  // The next rename prompt returns "Velvet" and replaces "Soft tip" at the same position.
  Dialogs->Names = {"Velvet"};
  Click(form, "PrimaryRenameBtn");
  EXPECT_EQ(view->Item(1)->text(), QStringLiteral("Velvet"));
  // A new tip made from the page's menu, and a copy of a paper on its page.
  PresetDialogs->BrushName = "Spiral";
  Choose(form, "MenuCapturedGenerate");
  // The generated tip is appended at the end of the file, after the three existing items.
  EXPECT_EQ(CapturedNamesOnDisk(), (std::vector<std::string>{"Chalk tip", "Velvet", "Hard tip", "Spiral"}));
  EXPECT_EQ(view->ItemCount(), 4);

  view->SelectItem(Captured->Items()[0]->Id());
  // Answering No to the confirmation leaves all four items on disk.
  Dialogs->Answer = mrNo;
  Click(form, "PrimaryDeleteBtn");
  EXPECT_EQ(CapturedNamesOnDisk().size(), 4u);
  Dialogs->Answer = mrYes;
  // With Yes, the first item, "Chalk tip", is removed from the file and from the view.
  Click(form, "PrimaryDeleteBtn");
  EXPECT_EQ(CapturedNamesOnDisk(), (std::vector<std::string>{"Velvet", "Hard tip", "Spiral"}));
  EXPECT_EQ(view->ItemCount(), 3);

  // Selects "Spiral" at index 2. Moving it up gives Velvet, Spiral, Hard tip.
  view->SelectItem(Captured->Items()[2]->Id());
  Click(form, "PrimaryMoveUpBtn");
  EXPECT_EQ(view->Item(1)->text(), QStringLiteral("Spiral"));
  EXPECT_EQ(Captured->Items()[1]->GetName(), "Spiral");

  form.ShowPreset(TPage::Paper);
  View(form, TPage::Paper)->SelectItem(Paper->Items()[0]->Id());
  Dialogs->Names = {"Rough copy"};
  // The save command stores a copy of the selected paper under the prompted name; the reload shows
  // it as the third of three.
  Choose(form, "MenuPaperSave");
  auto papers = std::make_shared<TPaperLibrary>(Resources, Messenger, Localization);
  papers->LoadPresets(GetUserPapersFolder());
  ASSERT_EQ(papers->Items().size(), 3u);
  EXPECT_EQ(papers->Items()[2]->GetName(), "Rough copy");

  form.ShowPreset(TPage::CustomShape);
  View(form, TPage::CustomShape)->SelectItem(CustomShape->Items()[1]->Id());
  Dialogs->Names = {"Brick"};
  // Renames "Block", the second shape, which the shape file then holds under the new name.
  Choose(form, "MenuCustomShapeRename");
  auto shapes = std::make_shared<TCustomShapeLibrary>(Resources, Messenger, Localization);
  shapes->LoadPresets(GetUserCustomShapesFolder());
  EXPECT_EQ(shapes->Items()[1]->GetName(), "Brick");

  // Closing the window, with Escape as with OK, takes nothing back.
  form.reject();
  EXPECT_EQ(CapturedNamesOnDisk(), (std::vector<std::string>{"Velvet", "Hard tip", "Spiral"}));
}

TEST_F(PresetManagerTest, ShippedPresetsAreNeverChanged) {
  TPaintCoreBuffer tip = testing::GrayImage(8, 8);
  TPaintCoreBufferHolder holder(tip);
  // A file in the standard folder stands for a preset that ships with the program.
  const std::string shipped = (fs::path(GetStandardCapturedFolder()) / "Shipped.cbr").string();
  fs::create_directories(GetStandardCapturedFolder());
  const TGUID id = CreateId();
  TCapturedCBRUpdater(shipped).Insert(id, "!Chalk!", tip);
  Captured->LoadPresets(GetStandardCapturedFolder());
  // The file's bytes are kept, to prove below that nothing wrote to it.
  const std::vector<uint8_t> before = testing::FileBytes(shipped);
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Captured);
  View(form, TPage::Captured)->SelectItem(id);
  // The stored name is shown through the localization, so the cell reads the translated text
  // rather than "!Chalk!".
  EXPECT_EQ(View(form, TPage::Captured)->Item(0)->text(), QStringLiteral("Kreide"));
  EXPECT_FALSE(form.Button("PrimaryRenameBtn")->isEnabled());
  EXPECT_FALSE(form.Button("PrimaryDeleteBtn")->isEnabled());
  Dialogs->Names = {"Mine"};
  // Clicking the disabled buttons must do nothing; the rename prompt is never asked, even though a
  // name is queued.
  Click(form, "PrimaryRenameBtn");
  Click(form, "PrimaryDeleteBtn");
  form.PreparePageMenu(TPage::Captured);
  EXPECT_FALSE(form.MenuItem("MenuCapturedRename")->isEnabled());
  // No confirmation or prompt window was opened at all.
  EXPECT_TRUE(Dialogs->Captions.empty());
  EXPECT_EQ(testing::FileBytes(shipped), before);
  // Removed here because the standard folder lies outside the per-test user folders, and later
  // cases would load it.
  fs::remove_all(GetStandardCapturedFolder());
}

TEST_F(PresetManagerTest, BrushesAreRenamedMovedSavedAndDeletedInTheirFolders) {
  Populate();
  TPresetManagerForm form(Services);
  TBrushSelectorFrame* frame = BrushFrame(form);
  // "Mine" is first from Populate; keeping the pointer lets the test select it again after other
  // categories are added.
  const auto mine = Brushes->Categories()[0];
  ASSERT_EQ(mine->GetName(), "Mine");
  frame->CategoryView()->SelectItem(mine->Id());
  frame->VariantView()->SelectItem(VariantNamed("Ink"));
  EXPECT_TRUE(form.Button("SecondaryRenameBtn")->isEnabled());
  EXPECT_TRUE(form.Button("SecondaryDeleteBtn")->isEnabled());

  Dialogs->Names = {"Indian Ink"};
  Click(form, "SecondaryRenameBtn");
  // The rename changes the variant's file name and the name stored inside it, and the old file is
  // gone.
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName((BrushesFolder() / "Mine" / "Indian Ink.xml").string()).second,
            "Indian Ink");
  EXPECT_FALSE(fs::exists(BrushesFolder() / "Mine" / "Ink.xml"));

  // A copy in a new category (the "new" of the brush page), then moved to another.
  PresetDialogs->BrushName = "Ink copy";
  PresetDialogs->NewCategory = "Inks";
  // The saved copy goes into a new category folder named by the prompt, "Inks".
  Choose(form, "MenuBrushesSaveVariant");
  EXPECT_TRUE(fs::exists(BrushesFolder() / "Inks" / "Ink copy.xml"));
  const TGUID copy = VariantNamed("Ink copy");
  // Replaces the move prompt. Index 1 is still "Other" after "Inks" was added, because the new
  // category went to the end.
  BrushesHelper->SetAskMoveTarget([this](const TGUID&, TGUID& Target, std::string&) {
    Target = Brushes->Categories()[1]->Id();  // "Other"
    return true;
  });
  frame->CategoryView()->SelectItem(mine->Id());
  frame->VariantView()->SelectItem(VariantNamed("Smudge"));
  Choose(form, "MenuBrushesMoveVariant");
  // Smudge's file moves from "Mine" to "Other", and the rename and copy above are reflected on
  // disk.
  EXPECT_EQ(BrushFilesOnDisk(), (std::vector<std::string>{"Inks/Ink copy.xml", "Mine/Indian Ink.xml",
                                                          "Mine/Pencil.xml", "Other/Smudge.xml", "Other/Wash.xml"}));

  frame->VariantView()->SelectItem(VariantNamed("Pencil"));
  Dialogs->Answer = mrYes;
  Click(form, "SecondaryDeleteBtn");
  // Deleting "Pencil" leaves the copy in "Inks" untouched.
  EXPECT_EQ(Brushes->GetVariant(copy)->GetName(), "Ink copy");
  EXPECT_FALSE(fs::exists(BrushesFolder() / "Mine" / "Pencil.xml"));
  // The last variant of a category is not offered for deletion.
  EXPECT_EQ(mine->Variants().size(), 1u);
  frame->CategoryView()->SelectItem(mine->Id());
  frame->VariantView()->SelectItem(mine->Variants()[0]->Id());
  // With only "Indian Ink" left in "Mine", the delete button stays disabled.
  EXPECT_FALSE(form.Button("SecondaryDeleteBtn")->isEnabled());

  // Categories: renamed and reordered with the primary row.
  Dialogs->Names = {"Mine 2"};
  // With the category selected, the primary rename renames its folder, and the variants move with
  // it.
  Click(form, "PrimaryRenameBtn");
  EXPECT_TRUE(fs::exists(BrushesFolder() / "Mine 2" / "Indian Ink.xml"));
  // The order was Mine 2, Other, Inks; moving Mine 2 down swaps it with Other.
  Click(form, "PrimaryMoveDownBtn");
  EXPECT_EQ(Brushes->Categories()[1]->GetName(), "Mine 2");
  // Within "Other" the moved "Smudge" follows "Wash", so a moved variant goes to the end of its
  // new category.
  EXPECT_EQ(BrushNames(), (std::vector<std::string>{"Other/Wash", "Other/Smudge", "Mine 2/Indian Ink", "Inks/Ink copy"}));
}

TEST_F(PresetManagerTest, EditedGradientStopsAreSavedUnderTheGradientsOwnIdentifier) {
  Populate();
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Gradient);
  // "Sea" is the second gradient; the test keeps its id to show that the edit saves under the same
  // id rather than as a new item.
  const TGUID saved = Gradient->Items()[1]->Id();
  View(form, TPage::Gradient)->SelectItem(saved);
  Choose(form, "MenuGradientEdit");
  ASSERT_EQ(Gradient->Items().size(), 2u);
  EXPECT_EQ(Gradient->Items()[1]->Id(), saved);
  EXPECT_EQ(Gradient->Items()[1]->GetName(), "Sea");
  EXPECT_EQ(View(form, TPage::Gradient)->ItemCount(), 2);
  // The file as a fresh library reads it.
  auto fresh = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
  fresh->LoadPresets(GetUserGradientsFolder());
  const auto back = fresh->GetItem(saved);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetName(), "Sea");
  // The two-stop gradient has one segment; the stop added at 0.25 splits it into two.
  ASSERT_EQ(back->GetData()->SegmentCount(), 2);
  EXPECT_FLOAT_EQ((*back->GetData()->Segments)[1].Left, 0.25f);
  // The last stop, made green in the editor, is the right colour of the final segment.
  EXPECT_EQ((*back->GetData()->Segments)[1].RightColor.G, 1.f);
  // "Sunset", never edited, keeps its single segment.
  EXPECT_EQ(fresh->Items()[0]->GetData()->SegmentCount(), 1);

  // A copy under a new name becomes the page's newest gradient.
  Dialogs->Names = {"Sea copy"};
  // The save command stores a copy under the prompted name as a third gradient, after the two from
  // Populate.
  Choose(form, "MenuGradientSave");
  EXPECT_EQ(View(form, TPage::Gradient)->ItemCount(), 3);
  EXPECT_EQ(Gradient->Items()[2]->GetName(), "Sea copy");
}

TEST_F(PresetManagerTest, ImportOffersEveryFormatAndNamesTheImportedBrushes) {
  Populate();
  TPresetManagerForm form(Services);
  // The brush category "Mine" with its three variants as a package.
  FileDialogs->Answer = File("mine.pbv");
  // Exports the whole "Mine" category, so the package holds its three variants.
  ImportExport->ExportPreset(TPresetsExporterPreset::Brush, Brushes->Categories()[0]->Id());
  ASSERT_EQ(FileDialogs->Requests.size(), 1u);
  // An export's dialog offers only the format of the exported kind.
  EXPECT_EQ(FileDialogs->Requests[0].Filter, "Brushes (*.Pbv)|*.pbv");
  EXPECT_EQ(FileDialogs->Requests[0].DefaultExt, "pbv");
  EXPECT_TRUE(FileDialogs->Requests[0].Save);
  ASSERT_TRUE(fs::exists(File("mine.pbv")));

  // Cleared so that only the import's progress calls are checked.
  Progress->Calls.clear();
  Click(form, "ImportBtn");
  // The import dialog's first entry lists every extension, followed by one entry for each format.
  EXPECT_EQ(FileDialogs->Requests.back().Filter,
            "All Formats|*.pbv;*.abr;*.pap;*.ims;*.cbr;*.grd;*.vsh|Brushes (*.Pbv)|*.pbv|ABR Brushes (*.Abr)|*.abr|"
            "Papers (*.Pap)|*.pap|Imagestamps (*.Ims)|*.ims|Captured (*.Cbr)|*.cbr|Gradients (*.Grd)|*.grd|"
            "Custom Shapes (*.Vsh)|*.vsh");
  // The progress window is shown once for the whole command and hidden afterwards.
  EXPECT_EQ(Progress->Calls, (std::vector<std::string>{"show:Processing command", "hide"}));
  ASSERT_FALSE(Dialogs->Boxes.empty());
  const TScriptedDialogs::TBox& box = Dialogs->Boxes.back();
  EXPECT_EQ(box.Message, "New brushes were imported:");
  EXPECT_EQ(box.Type, TQDLMsgDlgType::Information);
  // One line per brush: a bullet, a blank and the name.
  std::vector<std::string> lines;
  // Splits Details on CRLF. On the last line find returns npos, so substr takes the rest of the
  // string and the loop ends.
  for (size_t from = 0;;) {
    const size_t end = box.Details.find("\r\n", from);
    lines.push_back(box.Details.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 2;
  }
  ASSERT_EQ(lines.size(), 3u) << box.Details;
  // The bullet takes three bytes in UTF-8 and the blank one more, so the first 4 bytes of each
  // line are compared.
  for (const std::string& line : lines) EXPECT_EQ(line.substr(0, 4), "\u2022 ") << line;
  EXPECT_NE(box.Details.find("Pencil"), std::string::npos) << box.Details;
  // The window the user reads, as the program's message box draws it.
  const TScriptedDialogs::TBox shown = box;
  testing::KeepStyledGrabs("importresult", [shown]() -> std::unique_ptr<QWidget> {
    // The identity translator shows the recorded texts as they are, since they were already
    // translated when recorded.
    return std::unique_ptr<QWidget>(CreateMessageDialog(shown.Message, shown.Details, shown.Type,
                                                        TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK}, std::nullopt,
                                                        [](const std::string& Text) { return Text; }, false));
  });

  // Cancelling the file dialog shows no progress window and no box.
  FileDialogs->Answer.clear();
  Progress->Calls.clear();
  const size_t boxes = Dialogs->Boxes.size();
  Click(form, "ImportBtn");
  EXPECT_TRUE(Progress->Calls.empty());
  // The count stays as it was: no result box and no error box was added.
  EXPECT_EQ(Dialogs->Boxes.size(), boxes);
}

TEST_F(PresetManagerTest, ImportCountsTheFirstKindAndRefusesAnUnsupportedFileWithTheErrorIcon) {
  Populate();
  // Three papers in a file of their own.
  fs::create_directories(File("papers"));
  {
    TPaintCoreBuffer grain = testing::GrayImage(16, 16, 3);
    TPaintCoreBufferHolder holder(grain);
    // The updater writes the papers into their own file outside the user folders, so the file is
    // imported rather than already loaded.
    TPaperPAPUpdater updater(File("papers/three.pap"));
    for (const char* name : {"A", "B", "C"}) updater.Insert(CreateId(), name, grain, 1, false, 0, 0);
  }
  ImportExport->ImportPreset(File("papers/three.pap"));
  ASSERT_FALSE(Dialogs->Boxes.empty());
  // The paper count, 3, goes into the message.
  EXPECT_EQ(Dialogs->Boxes.back().Message, "3 new paper items were successfully imported.");
  EXPECT_EQ(Dialogs->Boxes.back().Type, TQDLMsgDlgType::Information);

  // Three bytes that are no paper file, although the extension is right.
  testing::WriteBytes(File("broken.pap"), {'x', 'y', 'z'});
  ImportExport->ImportPreset(File("broken.pap"));
  EXPECT_EQ(Dialogs->Boxes.back().Message,
            "Could not complete your request because the preset file is not supported or does not contain any items.");
  EXPECT_EQ(Dialogs->Boxes.back().Type, TQDLMsgDlgType::Error);
}

TEST_F(PresetManagerTest, AnExportThatCannotBeWrittenIsTheWritingFileError) {
  Populate();
  // A file where the folder should be: nothing can be written there.
  testing::WriteBytes(File("taken"), {'x'});
  const std::string target = File("taken/sea.grd");
  FileDialogs->Answer = target;
  ImportExport->ExportPreset(TPresetsExporterPreset::Gradient, Gradient->Items()[1]->Id());
  ASSERT_EQ(FileDialogs->Requests.size(), 1u);
  EXPECT_EQ(FileDialogs->Requests[0].Filter, "Gradients (*.Grd)|*.grd");
  EXPECT_EQ(FileDialogs->Requests[0].DefaultExt, "grd");
  // The failure is reported as one WritingFile error instead of an exception reaching the caller.
  EXPECT_EQ(Errors->Codes, std::vector<TErrorCode>{TErrorCode::WritingFile});
  // The progress window is still hidden after the failed write.
  EXPECT_EQ(Progress->Calls, (std::vector<std::string>{"show:Processing command", "hide"}));
  // A preset the exporter does not find writes nothing either.
  FileDialogs->Answer = File("gone.grd");
  // A fresh id matches no gradient, so the exporter finds nothing to write and reports the same
  // error.
  ImportExport->ExportPreset(TPresetsExporterPreset::Gradient, CreateId());
  EXPECT_EQ(Errors->Codes, (std::vector<TErrorCode>{TErrorCode::WritingFile, TErrorCode::WritingFile}));
  EXPECT_FALSE(fs::exists(File("gone.grd")));
  // A kind outside the exported ones is refused before any dialog.
  EXPECT_THROW(ImportExport->ExportPreset(TPresetsExporterPreset(9), TGUID{}), std::invalid_argument);
  EXPECT_EQ(FileDialogs->Requests.size(), 2u);
}

TEST_F(PresetManagerTest, ViewStylesAreKeptForTheSession) {
  Populate();
  {
    TPresetManagerForm form(Services);
    form.ShowPreset(TPage::Paper);
    Choose(form, "MenuPaperViewThumbnail");
    EXPECT_EQ(View(form, TPage::Paper)->Style(), V::Icons);
    form.ShowPreset(TPage::Brushes);
    // Choosing stroke thumbnails also unchecks the list item, as the two checks below show.
    Choose(form, "MenuBrushesVariantViewStrokeThumbnail");
    form.PreparePageMenu(TPage::Brushes);
    EXPECT_TRUE(form.MenuItem("MenuBrushesVariantViewStrokeThumbnail")->isChecked());
    EXPECT_FALSE(form.MenuItem("MenuBrushesVariantViewList")->isChecked());
  }
  TSessionValues values;
  TPresetManagerSession session;
  EXPECT_TRUE(session.SaveValues(&values));
  // The thumbnail menu item is stored as "Icons".
  EXPECT_EQ(values["PresetManager.PaperViewStyle"], "Icons");
  // The stroke-thumbnail variant view is stored under the name "Detailed".
  EXPECT_EQ(values["PresetManager.VariantViewStyle"], "Detailed");
  // A page that was never changed is saved with its default, "List".
  EXPECT_EQ(values["PresetManager.GradientViewStyle"], "List");
  EXPECT_EQ(values.size(), 7u);

  // Lowercase "icons" still selects Icons.
  values["PresetManager.GradientViewStyle"] = "icons";  // names match without regard to case
  // "Tiles" names no style, so the Icons set just below is kept.
  values["PresetManager.PaperViewStyle"] = "Tiles";     // no style: kept
  // "Detailed" stands for stroke thumbnails, which categories lack, so the category view falls
  // back to List.
  values["PresetManager.CategoryViewStyle"] = "Detailed";
  TPresetManagerViewStyles::Current() = {};
  TPresetManagerViewStyles::Current().Paper = V::Icons;
  EXPECT_TRUE(session.LoadValues(&values));
  // Without a values object, LoadValues reports failure.
  EXPECT_FALSE(session.LoadValues(nullptr));
  TPresetManagerForm next(Services);
  EXPECT_EQ(View(next, TPage::Gradient)->Style(), V::Icons);
  EXPECT_EQ(View(next, TPage::Paper)->Style(), V::Icons);
  EXPECT_EQ(BrushFrame(next)->GetVariantViewStyle(), V::Detailed);
  EXPECT_EQ(BrushFrame(next)->GetCategoryViewStyle(), V::List);  // no stroke thumbnails for categories
}

TEST_F(PresetManagerTest, AFailingOperationIsReportedAndTheWindowGoesOn) {
  Populate();
  // Built before the form, because the form takes its copy of the services when it is constructed.
  Services.Paper = std::make_shared<TFailingPapers>(Paper, Dialogs, Localization, nullptr, nullptr);
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Paper);
  View(form, TPage::Paper)->SelectItem(Paper->Items()[1]->Id());
  Click(form, "PrimaryRenameBtn");
  // The thrown rename is caught and reported once, as ExecuteCommand.
  EXPECT_EQ(Errors->Codes, std::vector<TErrorCode>{TErrorCode::ExecuteCommand});
  Dialogs->Answer = mrYes;
  Click(form, "PrimaryDeleteBtn");
  // The window still works after the failure: deleting one of the two papers leaves one.
  EXPECT_EQ(Paper->Items().size(), 1u);
}

TEST_F(PresetManagerTest, WithoutSelectionNothingIsOffered) {
  // With no Populate there are no user presets, so nothing can be selected.
  TPresetManagerForm form(Services);
  EXPECT_FALSE(form.Button("SecondaryRenameBtn")->isEnabled());
  EXPECT_FALSE(form.Button("SecondaryDeleteBtn")->isEnabled());
  form.PreparePageMenu(TPage::Brushes);
  for (const char* key : {"MenuBrushesRenameVariant", "MenuBrushesDeleteVariant", "MenuBrushesMoveVariant",
                          "MenuBrushesSetDefaultVariant"})
    EXPECT_FALSE(form.MenuItem(key)->isEnabled()) << key;
  // Restoring all defaults needs no selection, so it stays offered.
  EXPECT_TRUE(form.MenuItem("MenuBrushesRestoreAllDefaultVariants")->isEnabled());
}

class PresetManagerGalleryTest : public PresetManagerTest,
                                 public ::testing::WithParamInterface<TQDLFMXStyleType> {};

TEST_P(PresetManagerGalleryTest, KeepsPicturesOfTheManager) {
  // Each instance grabs the pictures under its own style. The style is set before the form is
  // built, so the form uses it.
  SetStyleType(GetParam());
  // The buttons' pictures, as the running program has them.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  // Loads the button pictures, without which the grabs would show empty buttons.
  shared.Initialize();
  Populate();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = QString::fromStdString(GetStyleName()).toLower();
  for (TPage page : {TPage::Brushes, TPage::Gradient, TPage::CustomShape}) {
    TPresetManagerForm form(Services);
    form.ShowPreset(page);
    form.show();
    // Twenty rounds of event processing let the shown form lay out and paint before the grab.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The file name joins the lowercased page name and style name, for example
    // presetmanager-gradient-dark.png.
    image.save(folder + QStringLiteral("/presetmanager-%1-%2.png").arg(QString::fromStdString(EnumName(page)).toLower(), style));
  }
  // Ends every run in Light, whichever style the parameter set, so later cases start from Light.
  SetStyleType(TQDLFMXStyleType::Light);
}

// Runs the gallery once in the dark style and once in the light style.
INSTANTIATE_TEST_SUITE_P(Styles, PresetManagerGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin::transfer_testing
