// Every dialog of the folder grabbed in the dark and the light style into
// build/artifacts/dialogs/, with the few pixels the look depends on checked: the
// window takes the style's background and OK sits at the top right of each.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>

#include "commands/tests/CommandFakes.h"
#include "document/tests/DocumentTestSupport.h"
#include "platform/Container.h"
#include "services/Preferences.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/NewDocumentForm.h"
#include "ui/dialogs/ResizeDocumentForm.h"
#include "ui/dialogs/ScaleDocumentForm.h"
#include "ui/dialogs/SeamCarveLayerForm.h"
#include "ui/dialogs/SelectionForms.h"
#include "ui/controls/ComboBox.h"
#include "ui/dialogs/LayerForms.h"
#include "ui/dialogs/SmallForms.h"
#include "ui/dialogs/PreferencesForm.h"
#include "ui/dialogs/SendFeedbackForm.h"
#include "ui/dialogs/DocumentForms.h"
#include "ui/dialogs/ColorSetForms.h"
#include "ui/dialogs/FileInformationForm.h"
#include "ui/dialogs/KeyboardShortcutsEditorForm.h"
#include "ui/dialogs/PrintPreviewForm.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/dialogs/KeyboardShortcutsEditorHelper.h"
#include "ui/dialogs/LanguageFiles.h"
#include "ui/mainwindow/forms/UpdatePreferencesFrame.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"
#include "ui/controls/MenuItem.h"
#include <QMenuBar>
#include "ui/controls/TreeView.h"
#include "document/Exif.h"
#include "document/Selections.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// One gallery row. Name becomes the file stem of the grab and the prefix of every failure message
// for that dialog. Make builds a fresh dialog each time it is called, and the caller owns it.
struct TGalleryEntry {
  const char* Name;
  std::function<std::unique_ptr<TDialogForm>()> Make;
};

// Two installed languages, the second with a link in its comment.
class TGalleryLanguage : public ILanguageFile {
 public:
  // All instances answer the same author, comment, date, version and flags. Only the file name and
  // the language differ between the two files the list hands out.
  TGalleryLanguage(std::string Name, std::string Language) : FName(std::move(Name)), FLanguage(std::move(Language)) {}
  bool IsValid() override { return true; }
  std::string FileName() override { return FName; }
  std::string Language() override { return FLanguage; }
  std::string Author() override { return "Velvorin translators"; }
  std::string Comment() override {
    return "Corrections are welcome at <a href=\"https://example.org/translate\">the translation site</a>.";
  }
  QDate Created() override { return QDate(2026, 11, 30); }
  std::string Version() override { return "8.0.0.0"; }
  bool Official() override { return true; }
  std::string FName, FLanguage;
};

class TGalleryLanguages : public ILanguageFiles {
 public:
  int32_t GetCount() override { return 2; }
  // Index 0 is the German file and every other index the English one, so GetFile never fails.
  // FindFile maps the two file names back to 0 and 1 and answers -1 for any other name.
  std::shared_ptr<ILanguageFile> GetFile(int32_t Index) override {
    return Index == 0 ? std::make_shared<TGalleryLanguage>("Velvorin-de_DE.lng", "Deutsch")
                      : std::make_shared<TGalleryLanguage>("Velvorin-en_US.lng", "English");
  }
  int32_t FindFile(const std::string& Name) override {
    return Name == "Velvorin-de_DE.lng" ? 0 : Name == "Velvorin-en_US.lng" ? 1 : -1;
  }
};

// Two layouts of the user's beside the shipped one.
std::shared_ptr<IPalettesLayoutLibrary> GalleryLayouts() {
  // Items report an empty id and empty layout data. Only the name and the read-only flag differ,
  // and those are what the delete dialog lists.
  class TItem : public IPalettesLayoutItem {
   public:
    TItem(std::string Name, bool ReadOnly) : FName(std::move(Name)), FReadOnly(ReadOnly) {}
    TGUID Id() override { return {}; }
    std::string GetName() override { return FName; }
    bool IsReadOnly() override { return FReadOnly; }
    std::optional<TPalettesLayoutData> GetData() override { return TPalettesLayoutData{}; }
    bool DeleteData() override { return true; }
    std::string FName;
    bool FReadOnly;
  };
  // Only Items answers with content. Lookups by name or id find nothing, and adding or deleting
  // fails, so the dialog can be shown but any action on it changes nothing.
  class TLibrary : public IPalettesLayoutLibrary {
   public:
    bool LoadPresets(const std::string&) override { return true; }
    bool LoadSession(const TSessionValues*) override { return true; }
    bool SaveSession(TSessionValues*) override { return true; }
    TPalettesLayoutData GetActiveData() override { return {}; }
    void SetActiveData(const TPalettesLayoutData*) override {}
    std::vector<std::shared_ptr<IPalettesLayoutItem>> Items() override {
      // Three entries: the first, "Default", is read-only, while the two that follow are not.
      return {std::make_shared<TItem>("Default", true), std::make_shared<TItem>("Painting at the easel", false),
              std::make_shared<TItem>("Sketching", false)};
    }
    int32_t IndexOf(const std::string&) override { return -1; }
    std::shared_ptr<IPalettesLayoutItem> GetItem(const TGUID&) override { return nullptr; }
    bool DeleteItem(const TGUID&) override { return false; }
    bool AddItem(const std::string&, const TPalettesLayoutData&) override { return false; }
  };
  return std::make_shared<TLibrary>();
}

// The program's menu with its commands bound, and a few shortcuts.
std::unique_ptr<TKeyboardShortcutsEditorForm> ShortcutsEditor(const std::shared_ptr<QMenuBar>& Menu) {
  // The menu bar is filled only while it has no actions, so a second editor built on the same bar
  // does not add the menu a second time.
  if (Menu->actions().isEmpty()) {
    BuildMainMenu(Menu.get());
    // Only entries bound to a command switch their menu item to dynamic shortcuts. A name
    // FindMenuItem does not find is skipped.
    for (const TMainMenuEntry& entry : MainMenuEntries())
      if (entry.Command)
        if (TQDLMenuItem* item = FindMenuItem(Menu.get(), QString::fromLatin1(entry.Name)))
          item->SetShortCutMode(TShortCutMode::Dynamic);
  }
  auto shortcuts = std::make_shared<TKeyboardShortcuts>(nullptr);
  const auto id = [](const char* Name) { return GetShortcutIdOfName(Name); };
  // Three menu shortcuts give the editor's tree assigned keys to show: Ctrl+N on new, Ctrl+O on
  // open and Ctrl+Shift+S on save as.
  shortcuts->SetShortcuts({{id("MenuNewDocument"), TKeyboardShortcutKind::Menu, TShortCut(ShortCutCtrl | 'N')},
                           {id("MenuOpenDocument"), TKeyboardShortcutKind::Menu, TShortCut(ShortCutCtrl | 'O')},
                           {id("MenuSaveDocumentAs"), TKeyboardShortcutKind::Menu,
                            TShortCut(ShortCutCtrl | ShortCutShift | 'S')}});
  TKeyboardShortcutsEditorServices services;
  services.KeyboardShortcuts = shortcuts;
  services.KeyboardShortcutsHelper =
      std::make_shared<TKeyboardShortcutsHelper>(shortcuts, std::make_shared<TMenuService>(nullptr));
  services.EditorHelper = std::make_shared<TKeyboardShortcutsEditorHelper>(nullptr);
  auto form = std::make_unique<TKeyboardShortcutsEditorForm>(services, Menu.get());
  // Expanding the top level before the grab shows the commands under each menu rather than only
  // collapsed headings.
  form->ShortcutsView()->expandToDepth(0);
  return form;
}

// The dialogs see one document of 2480 x 3508 at 300 pixels per inch with one layer.
std::vector<TGalleryEntry> Entries(const std::shared_ptr<IDocuments>& Documents) {
  // This one preferences object is shared by the container and by every entry below that takes
  // preferences. NewDocumentForm is the exception and gets its own.
  auto preferences = std::make_shared<TPreferences>();
  auto colors = std::make_shared<testing::TFakeColors>();
  auto gradients = std::make_shared<command_testing::TFakeGradientLibrary>();
  auto previews = std::make_shared<testing::TNoPreviews>();
  auto presets = std::make_shared<testing::TMemorySizePresets>();
  // Two presets fill the new document dialog's list. The first has the same size and resolution as
  // the document SetUp opens.
  presets->FPresets = {testing::SizePreset("A4 (300 dpi)", 2480, 3508, 300), testing::SizePreset("Web", 800, 600, 72)};
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IPreferences>(preferences);
  container->RegisterInstance<ILanguageFiles>(std::make_shared<TGalleryLanguages>());
  container->RegisterInstance<ILocalization>(std::make_shared<testing::TPlainLocalization>());
  container->RegisterType<IPreferencesEntry, TUpdatePreferencesFrame>("TUpdatePreferencesFrame");
  // Runs after the gallery's own registrations, so the defaults fill only what is still missing.
  // The gallery's two languages stay in place, and TNoLanguageFiles is not used here.
  testing::RegisterPreferencesWindowDefaults(*container);
  container->Build();
  // Returns one factory per page. It captures the container by shared pointer, so the container
  // outlives Entries.
  const auto preferencesPage = [container](int Page) {
    return [container, Page] {
      auto form = std::make_unique<TPreferencesForm>(container);
      form->ShowEntry(Page);
      // Page 5, listed below as Performance, is grabbed with the restart note set.
      if (Page == 5) form->SetRestartNeeded();
      return form;
    };
  };
  // A new menu bar for each call of Entries; the shortcuts entry's lambda keeps it alive.
  auto menu = std::make_shared<QMenuBar>();
  return {
      {"KeyboardShortcutsEditorForm", [menu] { return ShortcutsEditor(menu); }},
      {"PrintPreviewForm",
       [=] {
         auto form = std::make_unique<TPrintPreviewForm>(nullptr, nullptr, nullptr);
         // The preview loads the active document, which is the one SetUp added.
         form->Load(*Documents->GetActive()->Data());
         form->CaptionBox()->setChecked(true);
         form->CutMarksBox()->setChecked(true);
         form->MoreOptionsBox()->setChecked(true);
         // Smaller than the page, so the label and the crop marks show around it.
         form->ScaleToPaperBox()->setChecked(false);
         form->ScaleEdit()->SetValue(60);
         return form;
       }},
      {"SortColorSetForm", [] { return std::make_unique<TSortColorSetForm>(nullptr); }},
      {"CaptureColorSetForm", [] { return std::make_unique<TCaptureColorSetForm>(nullptr); }},
      {"DeletePalettesLayoutForm", [] { return std::make_unique<TDeletePalettesLayoutForm>(nullptr, GalleryLayouts()); }},
      {"FileInformationForm", [=] { return std::make_unique<TFileInformationForm>(nullptr, Documents); }},
      {"PreferencesForm-General", preferencesPage(0)},
      {"PreferencesForm-Interface", preferencesPage(1)},
      {"PreferencesForm-Painting", preferencesPage(2)},
      {"PreferencesForm-Tools", preferencesPage(3)},
      {"PreferencesForm-FileHandling", preferencesPage(4)},
      {"PreferencesForm-Performance", preferencesPage(5)},
      {"PreferencesForm-Transparency", preferencesPage(6)},
      {"PreferencesForm-GuidesGrid", preferencesPage(7)},
      {"PreferencesForm-Language", preferencesPage(8)},
      {"PreferencesForm-Language-NoFiles",
       [preferences] {
         // This container has no ILanguageFiles, so the defaults register TNoLanguageFiles and the
         // language page is grabbed with nothing installed. The update frame is not registered
         // here either.
         auto bare = std::make_shared<TContainer>();
         bare->RegisterInstance<IPreferences>(preferences);
         bare->RegisterInstance<ILocalization>(std::make_shared<testing::TPlainLocalization>());
         testing::RegisterPreferencesWindowDefaults(*bare);
         bare->Build();
         auto form = std::make_unique<TPreferencesForm>(bare);
         form->ShowEntry(8);
         return form;
       }},
      {"PreferencesForm-Update", preferencesPage(9)},
      {"PreferencesForm-Advanced", preferencesPage(10)},
      {"LayerPropertiesForm",
       [=] { return std::make_unique<TLayerPropertiesForm>(nullptr, Documents, preferences); }},
      {"LayerGroupPropertiesForm", [=] { return std::make_unique<TLayerGroupPropertiesForm>(nullptr, Documents); }},
      {"NewPixelLayerForm", [=] { return std::make_unique<TNewPixelLayerForm>(nullptr, Documents); }},
      {"NewGroupLayerForm", [=] { return std::make_unique<TNewGroupLayerForm>(nullptr, Documents); }},
      {"LockGroupedLayerForm", [=] { return std::make_unique<TLockGroupedLayerForm>(nullptr, Documents); }},
      {"FillLayerForm", [=] { return std::make_unique<TFillLayerForm>(nullptr, Documents, colors, gradients, previews); }},
      {"FillLayerForm-Gradient",
       [=] {
         auto form = std::make_unique<TFillLayerForm>(nullptr, Documents, colors, gradients, previews);
         // Switching the contents box to the gradient item makes this second grab show the
         // gradient controls.
         form->ContentsBox()->setCurrentIndex(TFillLayerForm::GradientItem);
         return form;
       }},
      {"SaveEventsForm", [] { return std::make_unique<TSaveEventsForm>(nullptr); }},
      {"ColorPickerForm",
       [] {
         auto form = std::make_unique<TColorPickerForm>(nullptr, nullptr, nullptr);
         // A fixed colour, so the picker's grab does not change from run to run.
         form->SetColor(0xFF3A7BC8);
         return form;
       }},
      {"NewDocumentForm",
       [presets] {
         return std::make_unique<TNewDocumentForm>(nullptr, presets, nullptr, nullptr, std::make_shared<TPreferences>(),
                                                   nullptr);
       }},
      {"ResizeDocumentForm",
       [=] { return std::make_unique<TResizeDocumentForm>(nullptr, Documents, preferences, nullptr, colors); }},
      {"ScaleDocumentForm", [=] { return std::make_unique<TScaleDocumentForm>(nullptr, Documents, preferences); }},
      {"SeamCarveLayerForm", [=] { return std::make_unique<TSeamCarveLayerForm>(nullptr, Documents, preferences); }},
      {"DuplicateDocumentForm", [=] { return std::make_unique<TDuplicateDocumentForm>(nullptr, Documents); }},
      {"RotateDocumentForm", [] { return std::make_unique<TRotateDocumentForm>(nullptr); }},
      {"DeskewDocumentForm", [] { return std::make_unique<TDeskewDocumentForm>(nullptr); }},
      {"ImpastoPropertiesForm", [=] { return std::make_unique<TImpastoPropertiesForm>(nullptr, Documents); }},
      {"AddGuideForm", [=] { return std::make_unique<TAddGuideForm>(nullptr, Documents, preferences); }},
      {"SendFeedbackForm", [] { return std::make_unique<TSendFeedbackForm>(nullptr, nullptr); }},
      {"SelectionPropertiesForm", [=] { return std::make_unique<TSelectionPropertiesForm>(nullptr, Documents); }},
      {"DuplicateSelectionForm", [=] { return std::make_unique<TDuplicateSelectionForm>(nullptr, Documents); }},
      {"FeatherSelectionForm", [] { return std::make_unique<TFeatherSelectionForm>(nullptr); }},
      {"ModifySelectionForm", [] { return std::make_unique<TModifySelectionForm>(nullptr); }},
      {"LoadSelectionForm", [=] { return std::make_unique<TLoadSelectionForm>(nullptr, Documents); }},
      {"SaveSelectionForm", [=] { return std::make_unique<TSaveSelectionForm>(nullptr, Documents); }},
  };
}

// Each test runs once per style taken from the parameter. SetUp switches to that style, and
// TearDown returns to Light.
class DialogGalleryTest : public DocumentTest, public ::testing::WithParamInterface<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
    // The gallery document: a 2480 x 3508, 16-bit RGB image at 300 pixels per inch, which the
    // document dialogs show.
    auto data = std::make_unique<TDocumentData>("/pictures/Harbour.vld", 2480, 3508, 300, TTesselColorMode::RGB16, "New", 10, false,
                                                "Velvorin");
    // A 1200 x 800 pixel layer gives the layer dialogs a layer to work on.
    AddPixel(*data, "Layer 1", -1, 1200, 800);
    // The selection named Sky gives the selection dialogs an entry to list.
    data->Selections()->Add("Sky", TRect{0, 0, 100, 100});
    // EXIF entries of text, rational and short kinds give the file information dialog rows to
    // fill.
    Exiv2::ExifData& exif = data->Exif()->Data();
    exif["Exif.Image.Make"] = "Harbour Optics";
    exif["Exif.Image.Model"] = "HX-2";
    exif["Exif.Image.DateTime"] = "2026:06:21 18:42:10";
    exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.Flash"] = uint16_t(0x10);
    exif["Exif.GPSInfo.GPSAltitude"] = Exiv2::URational(124, 10);
    FDocuments->Add(std::move(data));
    // The style taken from the parameter is set before the shared resources are created.
    SetStyleType(GetParam());
    FShared = std::make_unique<TSharedResources>(std::make_shared<TGlyphImages>(nullptr, nullptr));
    FShared->Initialize();
  }
  // Documents are closed and the resources dropped before the style returns to Light, so a later
  // test starts in the light style.
  void TearDown() override {
    FDocuments->CloseAll();
    FShared.reset();
    SetStyleType(TQDLFMXStyleType::Light);
    DocumentTest::TearDown();
  }
  std::unique_ptr<TSharedResources> FShared;
  std::shared_ptr<testing::TDocumentWindows> FDocuments = std::make_shared<testing::TDocumentWindows>();
};

TEST_P(DialogGalleryTest, EveryDialogInTheStyle) {
  // Entries is built anew in each test, so every dialog is made against this test's documents and
  // a fresh container.
  for (const TGalleryEntry& entry : Entries(FDocuments)) {
    std::unique_ptr<TDialogForm> form = entry.Make();
    // GrabDialog shows, grabs and hides the form, and saves the picture under the entry's name. A
    // null image means nothing was grabbed, and the remaining checks would be meaningless.
    const QImage image = testing::GrabDialog(*form, QString::fromLatin1(entry.Name));
    ASSERT_FALSE(image.isNull()) << entry.Name;
    // ClippedTexts works on a shown form. Each text it returns is reported as its own failure,
    // prefixed with the dialog's name.
    form->show();
    for (const std::string& text : testing::ClippedTexts(*form)) ADD_FAILURE() << entry.Name << ": " << text;
    form->hide();
    // The pixel at (2, height - 2), near the bottom left corner, must equal the style's window
    // background. For example, a grab 400 pixels high is sampled at row 398.
    EXPECT_EQ(image.pixelColor(2, image.height() - 2), ToQColor(GetStyleColor(StyleColor::WindowBackground)))
        << entry.Name << ": the window takes the style's background";
    const QRect ok = form->OKBtn()->geometry();
    // QRect::right() is left + width - 1, so width - right - 1 is the space after OK. For example,
    // a width of 500 and a right edge of 489 leave 10.
    EXPECT_EQ(form->width() - ok.right() - 1, DialogMetrics::Margin) << entry.Name << ": OK at the right margin";
    EXPECT_EQ(ok.top(), DialogMetrics::Margin) << entry.Name;
    // Cancel shares OK's left edge and begins below OK's last row.
    EXPECT_EQ(form->CancelBtn()->geometry().left(), ok.left()) << entry.Name << ": Cancel under OK";
    EXPECT_GT(form->CancelBtn()->geometry().top(), ok.bottom()) << entry.Name;
  }
}

// The name generator gives the two instances the suffixes Dark and Light, for example
// Styles/DialogGalleryTest.EveryDialogInTheStyle/Dark.
INSTANTIATE_TEST_SUITE_P(Styles, DialogGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const ::testing::TestParamInfo<TQDLFMXStyleType>& Info) {
                           return Info.param == TQDLFMXStyleType::Dark ? "Dark" : "Light";
                         });

}  // namespace
}  // namespace velvorin
