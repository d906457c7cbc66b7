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
#include "ui/controls/GlyphImages.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/SharedResources.h"
#include "ui/dialogs/presets/BrushesHelper.h"
#include "ui/dialogs/presets/GradientEditorForm.h"
#include "ui/dialogs/presets/ItemHelpers.h"
#include "ui/dialogs/presets/PresetManagerForm.h"
#include "ui/dialogs/presets/PresetSelectorFrame.h"
#include "ui/dialogs/presets/tests/PresetHelperFakes.h"

namespace velvorin::transfer_testing {
namespace {

using TPage = TPresetSelectorPreset;
using V = TQDLPresetViewStyle;

// Edits through the real editor window without showing it: splits the first segment,
// makes the new right end green and moves the split to a quarter.
class TDrivenGradientEditor : public IGradientEditorForm {
 public:
  explicit TDrivenGradientEditor(std::shared_ptr<ILocalization> Localization) : FLocalization(std::move(Localization)) {}
  bool Show(TGradientData& Data) override {
    TGradientEditorForm editor(Data, FLocalization);
    editor.Segments()->selectRow(0);
    editor.SplitSelected();
    editor.SetColor(1, true, TGradientColor::Create(0, 1, 0, 1));
    editor.SetPosition(0, 2, 0.25f);  // the first segment's right end, and so the second's left
    Bar = editor.Bar(64, 20);
    Data.Release();
    Data = editor.Result();
    return true;
  }
  QImage Bar;

 private:
  std::shared_ptr<ILocalization> FLocalization;
};

class TRecordingErrors : public IErrorHandler {
 public:
  void ShowError(TErrorCode Code) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, bool) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { Codes.push_back(Code); }
  std::vector<TErrorCode> Codes;
};

// A paper service whose rename fails the way a full disk would.
class TFailingPapers : public TPresetManagerPaperHelper {
 public:
  using TPresetManagerPaperHelper::TPresetManagerPaperHelper;
  void Rename(const TGUID&) override { throw std::runtime_error("disk full"); }
};

class PresetManagerTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    TPresetManagerViewStyles::Current() = {};
    Facade = std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                        CustomShape);
    Cache = std::make_shared<TBitmapCache>();
    Cache->Initialize((Root / "Preview Cache").string());
    Preview = std::make_shared<TPresetPreview>(Cache, Facade, Resources, Preferences);
    ImportExport = std::make_shared<TPresetManagerImportExportHelper>(Facade, Importer, Exporter, Localization, Dialogs);
    BrushesHelper = std::make_shared<TPresetManagerBrushesHelper>(Brushes, Dialogs, PresetDialogs, Localization);
    Services.Messenger = Messenger;
    Services.Presets = Facade;
    Services.Preview = Preview;
    Services.Localization = Localization;
    Services.ErrorHandler = Errors;
    Services.ImportExport = ImportExport;
    Services.Brushes = BrushesHelper;
    Services.Paper = std::make_shared<TPresetManagerPaperHelper>(Paper, Dialogs, Localization, nullptr, nullptr);
    Services.Imagestamp = std::make_shared<TPresetManagerImagestampHelper>(Imagestamp, Dialogs, PresetDialogs,
                                                                           Localization, nullptr, nullptr);
    Services.Captured = std::make_shared<TPresetManagerCapturedHelper>(Captured, Dialogs, PresetDialogs, Localization,
                                                                       nullptr, nullptr, Brushes);
    Services.Gradient = std::make_shared<TPresetManagerGradientHelper>(Gradient, Dialogs, Localization, nullptr,
                                                                       nullptr, nullptr, Editor);
    Services.CustomShape = std::make_shared<TPresetManagerCustomShapeHelper>(CustomShape, Dialogs, Localization);
  }
  void TearDown() override {
    TPresetManagerViewStyles::Current() = {};
    TransferTest::TearDown();
  }

  // User presets of every kind.
  void Populate() {
    TPaintCoreBuffer tip = testing::GrayImage(24, 24, 5);
    TPaintCoreBufferHolder holder(tip);
    for (const char* name : {"Chalk tip", "Soft tip", "Hard tip"}) Captured->AddItem(CreateId(), name, tip);
    for (const char* name : {"Rough", "Smooth"}) Paper->AddItem(CreateId(), name, tip);
    TGradientData data = TwoStops();
    for (const char* name : {"Sunset", "Sea"}) Gradient->AddItem(CreateId(), name, data);
    data.Release();
    fs::create_directories(GetUserCustomShapesFolder());
    TCustomShapeVSHWriter::WriteFile((fs::path(GetUserCustomShapesFolder()) / "Mine.vsh").string(),
                                     {{CreateId(), "Square", Square()}, {CreateId(), "Block", Square()}});
    CustomShape->LoadPresets(GetUserCustomShapesFolder());
    for (const char* name : {"Pencil", "Ink", "Smudge"}) WriteVariant("Mine", name);
    WriteVariant("Other", "Wash");
    Brushes->LoadBrushes(BrushesFolder().string());
  }
  void WriteVariant(const std::string& Category, const std::string& Name) {
    fs::create_directories(BrushesFolder() / Category);
    TPaintCoreBrushSettings settings = DefaultBrushSettings();
    settings.Size_Size = 12;
    TBrushVariantXMLWriter((BrushesFolder() / Category / (Name + ".xml")).string())
        .WriteFile(CreateId(), Name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), settings);
  }

  std::vector<std::string> CapturedNamesOnDisk() {
    auto fresh = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
    fresh->LoadPresets(GetUserCapturedFolder());
    std::vector<std::string> names;
    for (const auto& item : fresh->Items()) names.push_back(item->GetName());
    return names;
  }
  // Category/variant, in the library's order.
  std::vector<std::string> BrushNames() {
    std::vector<std::string> names;
    for (const auto& category : Brushes->Categories())
      for (const auto& variant : category->Variants()) names.push_back(category->GetName() + "/" + variant->GetName());
    return names;
  }
  std::vector<std::string> BrushFilesOnDisk() {
    std::vector<std::string> files;
    for (const std::string& path : TreeOf(BrushesFolder()))
      if (path.size() > 4 && path.substr(path.size() - 4) == ".xml") files.push_back(path);
    return files;
  }
  TGUID VariantNamed(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      for (const auto& variant : category->Variants())
        if (variant->GetName() == Name) return variant->Id();
    return {};
  }
  static TQDLPresetView* View(TPresetManagerForm& Form, TPage Page) {
    auto* frame = dynamic_cast<TPresetSelectorFrame*>(Form.Frame(Page));
    return frame ? frame->PresetView() : nullptr;
  }
  static TBrushSelectorFrame* BrushFrame(TPresetManagerForm& Form) {
    return dynamic_cast<TBrushSelectorFrame*>(Form.Frame(TPage::Brushes));
  }
  static void Click(TPresetManagerForm& Form, const char* Name) {
    ASSERT_NE(Form.Button(Name), nullptr) << Name;
    Form.Button(Name)->click();
  }
  // Opens the page's menu as the menu button would, then clicks the item.
  static void Choose(TPresetManagerForm& Form, const char* Key) {
    Form.PreparePageMenu(Form.GetCurrentPreset());
    QAction* item = Form.MenuItem(Key);
    ASSERT_NE(item, nullptr) << Key;
    ASSERT_TRUE(item->isEnabled()) << Key;
    item->trigger();
  }

  std::shared_ptr<IPresets> Facade;
  std::shared_ptr<TBitmapCache> Cache;
  std::shared_ptr<TPresetPreview> Preview;
  std::shared_ptr<TScriptedDialogs> Dialogs = std::make_shared<TScriptedDialogs>();
  std::shared_ptr<TScriptedPresetDialogs> PresetDialogs = std::make_shared<TScriptedPresetDialogs>();
  std::shared_ptr<TDrivenGradientEditor> Editor = std::make_shared<TDrivenGradientEditor>(Localization);
  std::shared_ptr<TRecordingErrors> Errors = std::make_shared<TRecordingErrors>();
  std::shared_ptr<TPresetManagerImportExportHelper> ImportExport;
  std::shared_ptr<TPresetManagerBrushesHelper> BrushesHelper;
  TPresetManagerFormServices Services;
};

TEST_F(PresetManagerTest, OpensOnTheBrushesPageAndShowsEachLibraryInItsOwnPage) {
  Populate();
  TPresetManagerForm form(Services);
  EXPECT_EQ(form.GetCurrentPreset(), TPage::Brushes);
  EXPECT_EQ(form.PresetBox()->count(), 6);
  EXPECT_EQ(form.PresetBox()->itemText(5), QStringLiteral("Custom Shape"));
  EXPECT_FALSE(form.SecondaryLayout()->isHidden());
  EXPECT_EQ(BrushFrame(form)->CategoryView()->ItemCount(), 2);
  EXPECT_EQ(form.MenuBtn()->menu(), form.PageMenu(TPage::Brushes));

  form.PresetBox()->setCurrentIndex(int(TPage::CustomShape));
  EXPECT_EQ(form.GetCurrentPreset(), TPage::CustomShape);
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
  EXPECT_NEAR(form.PrimaryLayout()->width(), form.findChild<QWidget*>("BottomLayout")->width() / 2, 1);
}

TEST_F(PresetManagerTest, ItemButtonsRenameDeleteAndReorderInTheLibraryFile) {
  Populate();
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Captured);
  TQDLPresetView* view = View(form, TPage::Captured);
  ASSERT_EQ(view->ItemCount(), 3);
  view->SelectItem(Captured->Items()[1]->Id());
  EXPECT_TRUE(form.Button("PrimaryRenameBtn")->isEnabled());
  EXPECT_FALSE(form.Button("SecondaryRenameBtn")->isEnabled());

  Dialogs->Names = {"Velvet"};
  Click(form, "PrimaryRenameBtn");
  EXPECT_EQ(view->Item(1)->text(), QStringLiteral("Velvet"));
  // A new tip made from the page's menu, and a copy of a paper on its page.
  PresetDialogs->BrushName = "Spiral";
  Choose(form, "MenuCapturedGenerate");
  EXPECT_EQ(CapturedNamesOnDisk(), (std::vector<std::string>{"Chalk tip", "Velvet", "Hard tip", "Spiral"}));
  EXPECT_EQ(view->ItemCount(), 4);

  view->SelectItem(Captured->Items()[0]->Id());
  Dialogs->Answer = mrNo;
  Click(form, "PrimaryDeleteBtn");
  EXPECT_EQ(CapturedNamesOnDisk().size(), 4u);
  Dialogs->Answer = mrYes;
  Click(form, "PrimaryDeleteBtn");
  EXPECT_EQ(CapturedNamesOnDisk(), (std::vector<std::string>{"Velvet", "Hard tip", "Spiral"}));
  EXPECT_EQ(view->ItemCount(), 3);

  view->SelectItem(Captured->Items()[2]->Id());
  Click(form, "PrimaryMoveUpBtn");
  EXPECT_EQ(view->Item(1)->text(), QStringLiteral("Spiral"));
  EXPECT_EQ(Captured->Items()[1]->GetName(), "Spiral");

  form.ShowPreset(TPage::Paper);
  View(form, TPage::Paper)->SelectItem(Paper->Items()[0]->Id());
  Dialogs->Names = {"Rough copy"};
  Choose(form, "MenuPaperSave");
  auto papers = std::make_shared<TPaperLibrary>(Resources, Messenger, Localization);
  papers->LoadPresets(GetUserPapersFolder());
  ASSERT_EQ(papers->Items().size(), 3u);
  EXPECT_EQ(papers->Items()[2]->GetName(), "Rough copy");

  form.ShowPreset(TPage::CustomShape);
  View(form, TPage::CustomShape)->SelectItem(CustomShape->Items()[1]->Id());
  Dialogs->Names = {"Brick"};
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
  const std::string shipped = (fs::path(GetStandardCapturedFolder()) / "Shipped.cbr").string();
  fs::create_directories(GetStandardCapturedFolder());
  const TGUID id = CreateId();
  TCapturedCBRUpdater(shipped).Insert(id, "!Chalk!", tip);
  Captured->LoadPresets(GetStandardCapturedFolder());
  const std::vector<uint8_t> before = testing::FileBytes(shipped);
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Captured);
  View(form, TPage::Captured)->SelectItem(id);
  EXPECT_EQ(View(form, TPage::Captured)->Item(0)->text(), QStringLiteral("Kreide"));
  EXPECT_FALSE(form.Button("PrimaryRenameBtn")->isEnabled());
  EXPECT_FALSE(form.Button("PrimaryDeleteBtn")->isEnabled());
  Dialogs->Names = {"Mine"};
  Click(form, "PrimaryRenameBtn");
  Click(form, "PrimaryDeleteBtn");
  form.PreparePageMenu(TPage::Captured);
  EXPECT_FALSE(form.MenuItem("MenuCapturedRename")->isEnabled());
  EXPECT_TRUE(Dialogs->Captions.empty());
  EXPECT_EQ(testing::FileBytes(shipped), before);
  fs::remove_all(GetStandardCapturedFolder());
}

TEST_F(PresetManagerTest, BrushesAreRenamedMovedSavedAndDeletedInTheirFolders) {
  Populate();
  TPresetManagerForm form(Services);
  TBrushSelectorFrame* frame = BrushFrame(form);
  const auto mine = Brushes->Categories()[0];
  ASSERT_EQ(mine->GetName(), "Mine");
  frame->CategoryView()->SelectItem(mine->Id());
  frame->VariantView()->SelectItem(VariantNamed("Ink"));
  EXPECT_TRUE(form.Button("SecondaryRenameBtn")->isEnabled());
  EXPECT_TRUE(form.Button("SecondaryDeleteBtn")->isEnabled());

  Dialogs->Names = {"Indian Ink"};
  Click(form, "SecondaryRenameBtn");
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName((BrushesFolder() / "Mine" / "Indian Ink.xml").string()).second,
            "Indian Ink");
  EXPECT_FALSE(fs::exists(BrushesFolder() / "Mine" / "Ink.xml"));

  // A copy in a new category (the "new" of the brush page), then moved to another.
  PresetDialogs->BrushName = "Ink copy";
  PresetDialogs->NewCategory = "Inks";
  Choose(form, "MenuBrushesSaveVariant");
  EXPECT_TRUE(fs::exists(BrushesFolder() / "Inks" / "Ink copy.xml"));
  const TGUID copy = VariantNamed("Ink copy");
  BrushesHelper->SetAskMoveTarget([this](const TGUID&, TGUID& Target, std::string&) {
    Target = Brushes->Categories()[1]->Id();  // "Other"
    return true;
  });
  frame->CategoryView()->SelectItem(mine->Id());
  frame->VariantView()->SelectItem(VariantNamed("Smudge"));
  Choose(form, "MenuBrushesMoveVariant");
  EXPECT_EQ(BrushFilesOnDisk(), (std::vector<std::string>{"Inks/Ink copy.xml", "Mine/Indian Ink.xml",
                                                          "Mine/Pencil.xml", "Other/Smudge.xml", "Other/Wash.xml"}));

  frame->VariantView()->SelectItem(VariantNamed("Pencil"));
  Dialogs->Answer = mrYes;
  Click(form, "SecondaryDeleteBtn");
  EXPECT_EQ(Brushes->GetVariant(copy)->GetName(), "Ink copy");
  EXPECT_FALSE(fs::exists(BrushesFolder() / "Mine" / "Pencil.xml"));
  // The last variant of a category is not offered for deletion.
  EXPECT_EQ(mine->Variants().size(), 1u);
  frame->CategoryView()->SelectItem(mine->Id());
  frame->VariantView()->SelectItem(mine->Variants()[0]->Id());
  EXPECT_FALSE(form.Button("SecondaryDeleteBtn")->isEnabled());

  // Categories: renamed and reordered with the primary row.
  Dialogs->Names = {"Mine 2"};
  Click(form, "PrimaryRenameBtn");
  EXPECT_TRUE(fs::exists(BrushesFolder() / "Mine 2" / "Indian Ink.xml"));
  Click(form, "PrimaryMoveDownBtn");
  EXPECT_EQ(Brushes->Categories()[1]->GetName(), "Mine 2");
  EXPECT_EQ(BrushNames(), (std::vector<std::string>{"Other/Wash", "Other/Smudge", "Mine 2/Indian Ink", "Inks/Ink copy"}));
}

TEST_F(PresetManagerTest, EditedGradientStopsAreSavedAndRenderLikeTheLibraryPreview) {
  Populate();
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Gradient);
  View(form, TPage::Gradient)->SelectItem(Gradient->Items()[1]->Id());
  Choose(form, "MenuGradientEdit");
  ASSERT_EQ(Gradient->Items().size(), 2u);
  const TGUID saved = Gradient->Items()[1]->Id();
  EXPECT_EQ(Gradient->Items()[1]->GetName(), "Sea");
  EXPECT_EQ(View(form, TPage::Gradient)->ItemCount(), 2);
  // The file as a fresh library reads it.
  auto fresh = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
  fresh->LoadPresets(GetUserGradientsFolder());
  const auto back = fresh->GetItem(saved);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetName(), "Sea");
  ASSERT_EQ(back->GetData()->SegmentCount(), 2);
  EXPECT_FLOAT_EQ((*back->GetData()->Segments)[1].Left, 0.25f);
  EXPECT_EQ(fresh->Items()[0]->GetData()->SegmentCount(), 1);
  // The editor's bar and the library's preview of the saved gradient are one picture.
  const auto preview =
      Preview->GetGradientPreview(saved, TPreviewSettings::CreateSized({64, 20}, {TPreviewFlag::NoCache}));
  ASSERT_EQ(Editor->Bar.width(), preview->Width);
  for (int x = 0; x < 64; x += 7)
    EXPECT_EQ(Editor->Bar.pixel(x, 10), *reinterpret_cast<const QRgb*>(preview->Scanline(10) + x * 4)) << x;

  // A copy under a new name becomes the page's newest gradient.
  Dialogs->Names = {"Sea copy"};
  Choose(form, "MenuGradientSave");
  EXPECT_EQ(View(form, TPage::Gradient)->ItemCount(), 3);
  EXPECT_EQ(Gradient->Items()[2]->GetName(), "Sea copy");
}

TEST_F(PresetManagerTest, ImportAndExportThroughTheButtons) {
  Populate();
  ImportExport->SetAskExportFile([&](const std::string& Extension) { return File("export" + Extension); });
  ImportExport->SetAskImportFile([&] { return File("export.pbv"); });
  TPresetManagerForm form(Services);
  BrushFrame(form)->CategoryView()->SelectItem(Brushes->Categories()[0]->Id());
  Click(form, "ExportBtn");
  ASSERT_TRUE(fs::exists(File("export.pbv")));
  Click(form, "ImportBtn");
  EXPECT_EQ(Dialogs->Notes, std::vector<std::string>{"1 brushes imported\n"});
  EXPECT_EQ(Brushes->Categories()[0]->Variants().size(), 4u);
  testing::WriteBytes(File("export.pbv"), {'x'});
  const size_t variants = BrushNames().size();
  Click(form, "ImportBtn");
  EXPECT_EQ(BrushNames().size(), variants);
  EXPECT_EQ(Dialogs->Notes.back(), "The file is not supported or holds no presets.\n");
}

TEST_F(PresetManagerTest, ViewStylesAreKeptForTheSession) {
  Populate();
  {
    TPresetManagerForm form(Services);
    form.ShowPreset(TPage::Paper);
    Choose(form, "MenuPaperViewThumbnail");
    EXPECT_EQ(View(form, TPage::Paper)->Style(), V::Icons);
    form.ShowPreset(TPage::Brushes);
    Choose(form, "MenuBrushesVariantViewStrokeThumbnail");
    form.PreparePageMenu(TPage::Brushes);
    EXPECT_TRUE(form.MenuItem("MenuBrushesVariantViewStrokeThumbnail")->isChecked());
    EXPECT_FALSE(form.MenuItem("MenuBrushesVariantViewList")->isChecked());
  }
  TSessionValues values;
  TPresetManagerSession session;
  EXPECT_TRUE(session.SaveValues(&values));
  EXPECT_EQ(values["PresetManager.PaperViewStyle"], "Icons");
  EXPECT_EQ(values["PresetManager.VariantViewStyle"], "Detailed");
  EXPECT_EQ(values["PresetManager.GradientViewStyle"], "List");
  EXPECT_EQ(values.size(), 7u);

  values["PresetManager.GradientViewStyle"] = "icons";  // names match without regard to case
  values["PresetManager.PaperViewStyle"] = "Tiles";     // no style: kept
  values["PresetManager.CategoryViewStyle"] = "Detailed";
  TPresetManagerViewStyles::Current() = {};
  TPresetManagerViewStyles::Current().Paper = V::Icons;
  EXPECT_TRUE(session.LoadValues(&values));
  EXPECT_FALSE(session.LoadValues(nullptr));
  TPresetManagerForm next(Services);
  EXPECT_EQ(View(next, TPage::Gradient)->Style(), V::Icons);
  EXPECT_EQ(View(next, TPage::Paper)->Style(), V::Icons);
  EXPECT_EQ(BrushFrame(next)->GetVariantViewStyle(), V::Detailed);
  EXPECT_EQ(BrushFrame(next)->GetCategoryViewStyle(), V::List);  // no stroke thumbnails for categories
}

TEST_F(PresetManagerTest, AFailingOperationIsReportedAndTheWindowGoesOn) {
  Populate();
  Services.Paper = std::make_shared<TFailingPapers>(Paper, Dialogs, Localization, nullptr, nullptr);
  TPresetManagerForm form(Services);
  form.ShowPreset(TPage::Paper);
  View(form, TPage::Paper)->SelectItem(Paper->Items()[1]->Id());
  Click(form, "PrimaryRenameBtn");
  EXPECT_EQ(Errors->Codes, std::vector<TErrorCode>{TErrorCode::ExecuteCommand});
  Dialogs->Answer = mrYes;
  Click(form, "PrimaryDeleteBtn");
  EXPECT_EQ(Paper->Items().size(), 1u);
}

TEST_F(PresetManagerTest, WithoutSelectionNothingIsOffered) {
  TPresetManagerForm form(Services);
  EXPECT_FALSE(form.Button("SecondaryRenameBtn")->isEnabled());
  EXPECT_FALSE(form.Button("SecondaryDeleteBtn")->isEnabled());
  form.PreparePageMenu(TPage::Brushes);
  for (const char* key : {"MenuBrushesRenameVariant", "MenuBrushesDeleteVariant", "MenuBrushesMoveVariant",
                          "MenuBrushesSetDefaultVariant"})
    EXPECT_FALSE(form.MenuItem(key)->isEnabled()) << key;
  EXPECT_TRUE(form.MenuItem("MenuBrushesRestoreAllDefaultVariants")->isEnabled());
}

class PresetManagerGalleryTest : public PresetManagerTest,
                                 public ::testing::WithParamInterface<TQDLFMXStyleType> {};

TEST_P(PresetManagerGalleryTest, KeepsPicturesOfTheManagerAndTheGradientEditor) {
  SetStyleType(GetParam());
  // The buttons' pictures, as the running program has them.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  Populate();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = QString::fromStdString(GetStyleName()).toLower();
  for (TPage page : {TPage::Brushes, TPage::Gradient, TPage::CustomShape}) {
    TPresetManagerForm form(Services);
    form.ShowPreset(page);
    form.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    image.save(folder + QStringLiteral("/presetmanager-%1-%2.png").arg(QString::fromStdString(EnumName(page)).toLower(), style));
  }
  TGradientData data = TwoStops();
  TGradientEditorForm editor(data, Localization);
  editor.Segments()->selectRow(0);
  editor.SplitSelected();
  editor.show();
  QApplication::processEvents();
  editor.grab().toImage().save(folder + QStringLiteral("/gradienteditor-%1.png").arg(style));
  data.Release();
  SetStyleType(TQDLFMXStyleType::Light);
}

INSTANTIATE_TEST_SUITE_P(Styles, PresetManagerGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin::transfer_testing
