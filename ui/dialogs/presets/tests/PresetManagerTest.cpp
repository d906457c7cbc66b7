// The preset manager offscreen: every operation changes the libraries and their
// files as it should (checked by loading the files again into fresh libraries), and
// read-only presets stay untouched. Its window and the gradient editor are grabbed
// in the dark and the light style.
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/Presets.h"
#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/base/Styles.h"
#include "ui/dialogs/presets/GradientEditorForm.h"
#include "ui/dialogs/presets/PresetManagerForm.h"

namespace velvorin::transfer_testing {
namespace {

TGradientData TwoStops() {
  TGradientData data = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  data.AddSegment(0, 0.5f, 1, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 0, 1, 1),
                  TGradientSegmentStyle::Linear);
  return data;
}

class PresetManagerTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    Facade = std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                        CustomShape);
    Model = std::make_shared<TPresetManagerModel>(Facade, Importer, Exporter, Localization);
    Cache = std::make_shared<TBitmapCache>();
    Cache->Initialize((Root / "Preview Cache").string());
    Preview = std::make_shared<TPresetPreview>(Cache, Facade, Resources, Preferences);
  }

  // Shipped and user presets of every kind.
  void Populate() {
    TPaintCoreBuffer tip = testing::GrayImage(24, 24, 5);
    TPaintCoreBufferHolder holder(tip);
    for (const char* name : {"Chalk tip", "Soft tip", "Hard tip"}) Captured->AddItem(CreateId(), name, tip);
    for (const char* name : {"Rough", "Smooth"}) Paper->AddItem(CreateId(), name, tip);
    TGradientData data = TwoStops();
    for (const char* name : {"Sunset", "Sea"}) Gradient->AddItem(CreateId(), name, data);
    data.Release();
    const fs::path category = BrushesFolder() / "Mine";
    fs::create_directories(category);
    for (const char* name : {"Pencil", "Ink", "Smudge"}) {
      TPaintCoreBrushSettings settings = DefaultBrushSettings();
      settings.Size_Size = 12;
      TBrushVariantXMLWriter((category / (std::string(name) + ".xml")).string())
          .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), settings);
    }
    fs::create_directories(BrushesFolder() / "Other");
    TBrushVariantXMLWriter((BrushesFolder() / "Other" / "Wash.xml").string())
        .WriteFile(CreateId(), "Wash", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
    Brushes->LoadBrushes(BrushesFolder().string());
  }

  // The names a fresh library reads from the user files.
  std::vector<std::string> CapturedNamesOnDisk() {
    auto fresh = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
    fresh->LoadPresets(GetUserCapturedFolder());
    std::vector<std::string> names;
    for (const auto& item : fresh->Items()) names.push_back(item->GetName());
    return names;
  }

  static std::vector<std::string> Names(const std::vector<TPresetManagerEntry>& Entries) {
    std::vector<std::string> names;
    for (const auto& e : Entries) names.push_back(e.Name);
    return names;
  }

  std::shared_ptr<IPresets> Facade;
  std::shared_ptr<TPresetManagerModel> Model;
  std::shared_ptr<TBitmapCache> Cache;
  std::shared_ptr<TPresetPreview> Preview;
};

TEST_F(PresetManagerTest, RenameDuplicateDeleteAndReorderReachTheLibraryFile) {
  Populate();
  TPresetManagerForm form(Model, Preview, {});
  std::string answer;
  TPresetManagerForm::TQuestions questions;
  questions.AskName = [&](const std::string&, std::string& Value) {
    Value = answer;
    return true;
  };
  form.SetQuestions(questions);
  form.SelectPage(TPresetManagerPage::Captured);
  ASSERT_EQ(form.EntryList()->count(), 3);
  const TGUID soft = Captured->Items()[1]->Id();

  ASSERT_TRUE(form.SelectEntry(soft));
  answer = "Velvet";
  form.Button("RenameBtn")->click();
  form.Button("DuplicateBtn")->click();
  EXPECT_EQ(CapturedNamesOnDisk(), (std::vector<std::string>{"Chalk tip", "Velvet", "Hard tip", "Velvet (1)"}));

  ASSERT_TRUE(form.SelectEntry(Captured->Items()[0]->Id()));
  form.Button("DeleteBtn")->click();
  EXPECT_EQ(CapturedNamesOnDisk(), (std::vector<std::string>{"Velvet", "Hard tip", "Velvet (1)"}));
  EXPECT_EQ(form.EntryList()->count(), 3);

  // Order is the session's, not the file's.
  ASSERT_TRUE(form.SelectEntry(Captured->Items()[2]->Id()));
  form.Button("UpBtn")->click();
  EXPECT_EQ(Names(Model->Entries(TPresetManagerPage::Captured)),
            (std::vector<std::string>{"Velvet", "Velvet (1)", "Hard tip"}));
  EXPECT_EQ(form.EntryList()->item(1)->text().toStdString(), "Velvet (1)");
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
  EXPECT_FALSE(Model->Rename(TPresetManagerPage::Captured, id, "Mine"));
  EXPECT_FALSE(Model->Delete(TPresetManagerPage::Captured, id));
  EXPECT_EQ(Model->Entries(TPresetManagerPage::Captured)[0].Name, "Kreide");
  EXPECT_TRUE(Model->Entries(TPresetManagerPage::Captured)[0].ReadOnly);
  EXPECT_EQ(testing::FileBytes(shipped), before);
  fs::remove_all(GetStandardCapturedFolder());
}

TEST_F(PresetManagerTest, BrushesAreRenamedDuplicatedMovedAndDeletedInTheirFolders) {
  Populate();
  const auto mine = Brushes->Categories()[0];
  ASSERT_EQ(mine->GetName(), "Mine");
  TGUID ink;
  for (const auto& variant : mine->Variants())
    if (variant->GetName() == "Ink") ink = variant->Id();
  ASSERT_TRUE(Model->Rename(TPresetManagerPage::Brushes, ink, "Indian Ink"));
  EXPECT_EQ(TBrushVariantXMLReader::ReadIdAndName((BrushesFolder() / "Mine" / "Indian Ink.xml").string()).second,
            "Indian Ink");
  EXPECT_FALSE(fs::exists(BrushesFolder() / "Mine" / "Ink.xml"));
  const TGUID copy = Model->Duplicate(TPresetManagerPage::Brushes, ink);
  ASSERT_FALSE(copy == TGUID{});
  EXPECT_EQ(Brushes->GetVariant(copy)->GetName(), "Indian Ink (1)");
  EXPECT_EQ(mine->Variants().size(), 4u);
  ASSERT_TRUE(Model->MoveVariant(copy, "Other"));
  EXPECT_EQ(Brushes->Categories()[1]->Variants().size(), 2u);
  EXPECT_EQ(mine->Variants().size(), 3u);
  ASSERT_TRUE(Model->Delete(TPresetManagerPage::Brushes, copy));
  EXPECT_EQ(Brushes->GetVariant(copy), nullptr);
  EXPECT_EQ(TreeOf(BrushesFolder() / "Other"), std::vector<std::string>{"Wash.xml"});
  Model->Move(TPresetManagerPage::Brushes, Brushes->Categories()[1]->Id(), true);
  EXPECT_EQ(Brushes->Categories()[0]->GetName(), "Other");
}

TEST_F(PresetManagerTest, EditedGradientStopsAreSavedAndRenderLikeTheLibraryPreview) {
  Populate();
  const TGUID sea = Gradient->Items()[1]->Id();
  TGradientEditorForm editor(Model->GradientData(sea), Localization);
  editor.Segments()->selectRow(0);
  editor.SplitSelected();
  ASSERT_EQ(editor.Segments()->rowCount(), 2);
  editor.SetColor(1, true, TGradientColor::Create(0, 1, 0, 1));
  editor.SetPosition(0, 2, 0.25f);  // the first segment's right end, and so the second's left
  TGradientData edited = editor.Result();
  ASSERT_EQ(edited.SegmentCount(), 2);
  EXPECT_FLOAT_EQ((*edited.Segments)[1].Left, 0.25f);

  const TGUID saved = Model->SaveGradient(sea, edited);
  ASSERT_FALSE(saved == TGUID{});
  EXPECT_EQ(Names(Model->Entries(TPresetManagerPage::Gradients)), (std::vector<std::string>{"Sunset", "Sea"}));
  EXPECT_EQ(Gradient->Items()[1]->Id(), saved);
  // The file as a fresh library reads it.
  auto fresh = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
  fresh->LoadPresets(GetUserGradientsFolder());
  const auto back = fresh->GetItem(saved);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetName(), "Sea");
  EXPECT_EQ(back->GetData()->SegmentCount(), 2);
  EXPECT_EQ(fresh->GetItem(sea), nullptr);
  // The editor's bar and the library's preview of the saved gradient are one picture.
  const QImage bar = editor.Bar(64, 20);
  const auto preview = Preview->GetGradientPreview(saved, TPreviewSettings::CreateSized({64, 20}, {TPreviewFlag::NoCache}));
  ASSERT_EQ(bar.width(), preview->Width);
  for (int x = 0; x < 64; x += 7)
    EXPECT_EQ(bar.pixel(x, 10), *reinterpret_cast<const QRgb*>(preview->Scanline(10) + x * 4)) << x;
  edited.Release();
}

TEST_F(PresetManagerTest, ImportAndExportThroughTheButtons) {
  Populate();
  TPresetManagerForm form(Model, Preview, {});
  std::string told;
  TPresetManagerForm::TQuestions questions;
  questions.AskExportFile = [&](const std::string& Extension) { return File("export" + Extension); };
  questions.AskImportFile = [&] { return File("export.pbv"); };
  questions.Tell = [&](const std::string& Text) { told = Text; };
  form.SetQuestions(questions);
  ASSERT_TRUE(form.SelectCategory(Brushes->Categories()[0]->Id()));
  form.Button("ExportBtn")->click();
  ASSERT_TRUE(fs::exists(File("export.pbv")));
  form.Button("ImportBtn")->click();
  EXPECT_EQ(told, "3 brushes imported\n");
  EXPECT_EQ(Brushes->Categories()[0]->Variants().size(), 6u);
  testing::WriteBytes(File("export.pbv"), {'x'});
  form.Button("ImportBtn")->click();
  EXPECT_EQ(told, "The file is not supported or holds no presets.\n");
}

class PresetManagerGalleryTest : public PresetManagerTest,
                                 public ::testing::WithParamInterface<TQDLFMXStyleType> {};

TEST_P(PresetManagerGalleryTest, KeepsPicturesOfTheManagerAndTheGradientEditor) {
  SetStyleType(GetParam());
  Populate();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = QString::fromStdString(GetStyleName()).toLower();
  for (TPresetManagerPage page : {TPresetManagerPage::Brushes, TPresetManagerPage::Gradients}) {
    TPresetManagerForm form(Model, Preview, {});
    form.SelectPage(page);
    form.EntryList()->setCurrentRow(0);
    form.show();
    EXPECT_TRUE(form.PreviewsPending() || form.EntryList()->count() <= TPresetManagerForm::PreviewsPerSlice);
    while (form.PreviewsPending()) QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form.EntryList()->item(0)->icon().isNull());
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    image.save(folder + QStringLiteral("/presetmanager-%1-%2.png").arg(int(page)).arg(style));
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
