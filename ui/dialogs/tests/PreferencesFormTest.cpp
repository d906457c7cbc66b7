// The preferences dialog and its pages: the page list and navigation, values written
// only on OK and then announced once, the restart hint, and what the pages read and
// write for the entries with mappings.
#include "ui/dialogs/PreferencesForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "platform/Container.h"
#include "platform/Folders.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "ui/base/Styles.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Labl.h"
#include "ui/controls/ListBox.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/PreferencesPages.h"
#include "ui/dialogs/tests/DialogTestSupport.h"
#include "ui/mainwindow/forms/UpdatePreferencesFrame.h"

namespace velvorin {
namespace {

using E = TPreferencesEntry;

// Each test builds its own container with real preferences and messenger, plus scripted dialog and
// colour fakes, and counts preferences-changed broadcasts in FChanged.
class PreferencesFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Application();
    // The remembered restart hint is static and outlives any form, so it is cleared before and
    // after each test.
    TPreferencesForm::RememberedRestartHint() = false;
    FContainer->RegisterInstance<IPreferences>(FPreferences);
    FContainer->RegisterInstance<IMessenger>(FMessenger);
    FContainer->RegisterInstance<IDialogs>(FDialogs);
    FContainer->RegisterInstance<IColorDialog>(FColors);
    FContainer->RegisterInstance<ILocalization>(std::make_shared<testing::TPlainLocalization>());
    FContainer->RegisterType<IPreferencesEntry, TUpdatePreferencesFrame>("TUpdatePreferencesFrame");
    testing::RegisterPreferencesWindowDefaults(*FContainer);
    FContainer->Build();
    // Counts every preferences-changed broadcast; the tests use it to check one per OK and none on
    // Cancel.
    FMessenger->Subscribe<TPreferencesChangedMessage>(
        MakeListener<TPreferencesChangedMessage>([this](const void*, const TMessage&) { ++FChanged; }));
  }
  void TearDown() override {
    TPreferencesForm::RememberedRestartHint() = false;
    // Some tests switch the global style, so it is set back to Light for the next test.
    SetStyleType(TQDLFMXStyleType::Light);
  }
  std::unique_ptr<TPreferencesForm> Open() { return std::make_unique<TPreferencesForm>(FContainer); }
  // Searches every page's frame, shown or not, and returns the first control of type T with that
  // object name, or null.
  template <class T>
  static T* Find(TPreferencesForm& Form, const char* Name) {
    for (int i = 0; i < Form.EntryCount(); ++i)
      if (T* control = Form.Entry(i)->GetFrame()->findChild<T*>(QString::fromLatin1(Name))) return control;
    return nullptr;
  }
  // Destroying the form right after accept or reject means everything the form does when it closes
  // has happened before the caller checks the preferences.
  static void Close(std::unique_ptr<TPreferencesForm> Form, bool Ok) {
    Ok ? Form->accept() : Form->reject();
    Form.reset();
  }

  std::shared_ptr<TContainer> FContainer = std::make_shared<TContainer>();
  std::shared_ptr<TPreferences> FPreferences = std::make_shared<TPreferences>();
  std::shared_ptr<TMessenger> FMessenger = std::make_shared<TMessenger>();
  std::shared_ptr<testing::TScriptedDialogs> FDialogs = std::make_shared<testing::TScriptedDialogs>();
  std::shared_ptr<testing::TFakeColorDialog> FColors = std::make_shared<testing::TFakeColorDialog>();
  int FChanged = 0;
};

TEST_F(PreferencesFormTest, ListsThePagesInOrder) {
  const auto form = Open();
  QStringList titles;
  for (int i = 0; i < form->NavigationListBox()->count(); ++i) titles << form->NavigationListBox()->item(i)->text();
  EXPECT_EQ(titles, (QStringList{"General", "Interface", "Painting", "Tools", "File handling", "Performance",
                                 "Transparency & units", "Guides & grid", "Language", "Update", "Advanced"}));
  EXPECT_EQ(form->ActiveEntry(), 0);
  EXPECT_TRUE(form->Arranged(0));
  EXPECT_FALSE(form->Arranged(1)) << "pages are laid out when first shown";
}

TEST_F(PreferencesFormTest, NavigationStaysInsideTheListAndArrangesOnce) {
  const auto form = Open();
  // Back on the first page stays there rather than wrapping.
  form->BackBtnClick();
  EXPECT_EQ(form->ActiveEntry(), 0);
  form->NavigationListBox()->setCurrentRow(form->EntryCount() - 1);
  EXPECT_EQ(form->ActiveEntry(), form->EntryCount() - 1);
  // Next on the last page likewise stays put.
  form->NextBtnClick();
  EXPECT_EQ(form->ActiveEntry(), form->EntryCount() - 1);
  form->BackBtnClick();
  // Back moves both the active page and the list's selected row.
  EXPECT_EQ(form->ActiveEntry(), form->EntryCount() - 2);
  EXPECT_EQ(form->NavigationListBox()->currentRow(), form->EntryCount() - 2);
  EXPECT_TRUE(form->Arranged(form->EntryCount() - 2));
  // Page 3 was never visited, so it still has no layout.
  EXPECT_FALSE(form->Arranged(3));
}

TEST_F(PreferencesFormTest, OkWritesEveryPageAndAnnouncesOnceCancelWritesNothing) {
  {
    auto form = Open();
    Find<TQDLCheckBox>(*form, "WheelZoomBox")->setChecked(false);  // Tools, never shown
    Close(std::move(form), false);
  }
  // Cancel leaves the stored true in place.
  EXPECT_TRUE(FPreferences->GetValueAs<bool>(E::MouseWheelZoom, false));
  EXPECT_EQ(FChanged, 0) << "Cancel sends nothing";
  {
    auto form = Open();
    Find<TQDLCheckBox>(*form, "WheelZoomBox")->setChecked(false);
    Close(std::move(form), true);
  }
  EXPECT_FALSE(FPreferences->GetValueAs<bool>(E::MouseWheelZoom, true)) << "a page never shown still writes";
  // One OK gives a single broadcast, not one per page.
  EXPECT_EQ(FChanged, 1);
}

TEST_F(PreferencesFormTest, RestartHintOnlyFromUserChangesAndRememberedAfterOk) {
  {
    auto form = Open();
    EXPECT_FALSE(form->RestartHintVisible()) << "loading values raises no hint";
    Find<TQDLCheckBox>(*form, "OverscrollBox")->click();
    EXPECT_TRUE(form->RestartHintVisible());
    Close(std::move(form), false);
  }
  {
    auto form = Open();
    EXPECT_FALSE(form->RestartHintVisible()) << "a cancelled hint is not remembered";
    // Setting the history count also raises the hint; after OK it is kept in the form's static
    // flag, so every later form shows it at once.
    Find<TQDLComboTrackBar>(*form, "HistoryEdit")->SetValue(10);
    EXPECT_TRUE(form->RestartHintVisible());
    Close(std::move(form), true);
  }
  EXPECT_EQ(FPreferences->GetValueAs<int32_t>(E::HistoryCount, 0), 10);
  EXPECT_TRUE(Open()->RestartHintVisible()) << "remembered after OK for the rest of the run";
}

TEST_F(PreferencesFormTest, EnumerationBoxesMapTheirMembers) {
  // Stored values are set before opening, so the test sees how each box reads them and what it
  // writes back after OK.
  FPreferences->SetValue(E::ResampleQuality, std::string("Mitchell"));
  FPreferences->SetValue(E::QuickInfo, std::string("None"));
  FPreferences->SetValue(E::BrushOutlineStyle, std::string("None"));
  FPreferences->SetValue(E::PenTablet, std::string("WindowsInk"));
  {
    auto form = Open();
    EXPECT_EQ(Find<TQDLComboBox>(*form, "QualityBox")->currentText(), QStringLiteral("Nearest neighbor"));
    EXPECT_FALSE(Find<TQDLCheckBox>(*form, "QuickInfoBox")->isChecked());
    EXPECT_EQ(Find<TQDLComboBox>(*form, "QuickInfoPosBox")->currentText(), QStringLiteral("Top left"));
    // With quick info off, the position box is disabled yet still shows a position; ticking quick
    // info enables it.
    EXPECT_FALSE(Find<TQDLComboBox>(*form, "QuickInfoPosBox")->isEnabled());
    EXPECT_EQ(Find<TQDLComboBox>(*form, "OutlineBox")->currentText(), QStringLiteral("Basic"));
    EXPECT_EQ(Find<TQDLComboBox>(*form, "PenTabletBox")->currentText(), QStringLiteral("System tablet"));
    Find<TQDLCheckBox>(*form, "QuickInfoBox")->setChecked(true);
    EXPECT_TRUE(Find<TQDLComboBox>(*form, "QuickInfoPosBox")->isEnabled());
    // The second extension item clears LowerCaseFileExtension, and the fifth recovery item is
    // stored as Hourly.
    Find<TQDLComboBox>(*form, "ExtensionBox")->setCurrentIndex(1);
    Find<TQDLComboBox>(*form, "RecoveryIntervalBox")->setCurrentIndex(4);
    Close(std::move(form), true);
  }
  // After OK the quality box stores Nearest for the item it showed, and the quick info box, now
  // ticked, stores the position it showed, TopLeft.
  EXPECT_EQ(PreferenceText(*FPreferences, E::ResampleQuality), "Nearest");
  EXPECT_EQ(PreferenceText(*FPreferences, E::QuickInfo), "TopLeft");
  EXPECT_EQ(PreferenceText(*FPreferences, E::BrushOutlineStyle), "None");
  EXPECT_EQ(PreferenceText(*FPreferences, E::PenTablet), "WindowsInk");
  EXPECT_FALSE(FPreferences->GetValueAs<bool>(E::LowerCaseFileExtension, true));
  EXPECT_EQ(PreferenceText(*FPreferences, E::RecoveryInterval), "Hourly");
}

// A stored value that is not one of the two items is shown as Auto detect, and OK replaces it with
// AutoDetect.
TEST_F(PreferencesFormTest, ThePenTabletBoxOffersOnlyTheSystemTabletAndAutoDetect) {
  // A value stored by an older run that could choose the WinTab library.
  FPreferences->SetValue(E::PenTablet, std::string("Wintab"));
  auto form = Open();
  auto* box = Find<TQDLComboBox>(*form, "PenTabletBox");
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0), QStringLiteral("Auto detect"));
  EXPECT_EQ(box->itemText(1), QStringLiteral("System tablet"));
  EXPECT_EQ(box->currentText(), QStringLiteral("Auto detect"));
  Close(std::move(form), true);
  EXPECT_EQ(PreferenceText(*FPreferences, E::PenTablet), "AutoDetect");
}

TEST_F(PreferencesFormTest, ResettingWarningsWritesAtOnce) {
  FPreferences->SetValue(E::WarningPurgeAll, false);
  FPreferences->SetValue(E::WarningRecovery, false);
  auto form = Open();
  auto* general = static_cast<TGeneralPreferencesFrame*>(form->Entry(0));
  // The scripted dialog answers the confirmation with FAnswer; Cancel leaves the warnings as they
  // are.
  FDialogs->FAnswer = mrCancel;
  general->ResetWarningsBtnClick();
  EXPECT_FALSE(FPreferences->GetValueAs<bool>(E::WarningPurgeAll, true)) << "Cancel changes nothing";
  FDialogs->FAnswer = mrOk;
  general->ResetWarningsBtnClick();
  // After confirming, an information message follows.
  EXPECT_EQ(FDialogs->FTypes.back(), TQDLMsgDlgType::Information);
  Close(std::move(form), false);
  EXPECT_TRUE(FPreferences->GetValueAs<bool>(E::WarningPurgeAll, false)) << "kept although the dialog was cancelled";
  EXPECT_TRUE(FPreferences->GetValueAs<bool>(E::WarningRecovery, false));
}

TEST_F(PreferencesFormTest, ColourThemeSwitchesTheStyleOnOk) {
  SetStyleType(TQDLFMXStyleType::Light);
  // Counts entry-changed messages: none when the chosen theme equals the current one, one when it
  // differs.
  int styleMessages = 0;
  FMessenger->Subscribe<TPreferencesEntryChangedMessage>(
      MakeListener<TPreferencesEntryChangedMessage>([&](const void*, const TMessage&) { ++styleMessages; }));
  {
    auto form = Open();
    Find<TQDLComboBox>(*form, "ColorThemeBox")->setCurrentIndex(1);  // Light, already in use
    Close(std::move(form), true);
  }
  EXPECT_EQ(styleMessages, 0);
  EXPECT_EQ(GetStyleType(), TQDLFMXStyleType::Light);
  {
    auto form = Open();
    // Index 2 is the dark theme, applied only once OK is pressed.
    Find<TQDLComboBox>(*form, "ColorThemeBox")->setCurrentIndex(2);
    EXPECT_EQ(GetStyleType(), TQDLFMXStyleType::Light) << "nothing before OK";
    Close(std::move(form), true);
  }
  EXPECT_EQ(GetStyleType(), TQDLFMXStyleType::Dark);
  EXPECT_EQ(styleMessages, 1);
  EXPECT_EQ(FChanged, 2) << "each OK announces the preferences, a theme change included";
  EXPECT_EQ(PreferenceText(*FPreferences, E::Style), "Dark");
}

TEST_F(PreferencesFormTest, PerformanceShowsTheMemoryFigure) {
  auto form = Open();
  // Entry 5 is Performance in the list order checked above.
  auto* performance = static_cast<TPerformancePreferencesFrame*>(form->Entry(5));
  auto* memory = Find<TQDLComboTrackBar>(*form, "MemoryEdit");
  memory->SetValue(5);
  EXPECT_EQ(memory->Value(), 10) << "held within 10..90";
  // The text is only checked when the platform reports a total memory size; it must start with the
  // percentage and name the total.
  if (TotalPhysicalMemory() > 0) {
    EXPECT_EQ(performance->MemoryText().rfind("% (", 0), 0u) << performance->MemoryText();
    EXPECT_NE(performance->MemoryText().find(" of total "), std::string::npos);
  }
}

TEST_F(PreferencesFormTest, GuidesGridColoursAndGridSize) {
  FPreferences->SetValue(E::GuidesColor, std::string("4A84FF"));
  FPreferences->SetValue(E::GridColor, std::string("123456"));
  FPreferences->SetValue(E::MirrorColor, std::string("zzzzzz"));
  // The grid size is stored as a whole number; the default unit Inch is only used to show it.
  FPreferences->SetValue(E::GridSize, 10);
  FPreferences->SetValue(E::DefaultUnit, std::string("Inch"));
  {
    auto form = Open();
    EXPECT_EQ(Find<TQDLComboBox>(*form, "GuideColorBox")->currentText(), QStringLiteral("Light blue"));
    EXPECT_EQ(Find<TQDLComboBox>(*form, "GridColorBox")->currentIndex(), 0) << "no preset: Custom";
    auto* size = Find<TQDLComboTrackBar>(*form, "GridSizeEdit");
    // Shown in inches, the stored 10 reads as 10/72, so the page counts 72 stored units per inch.
    EXPECT_NEAR(size->Value(), 10.0 / 72, 1e-4);
    auto* unit = Find<TQDLComboBox>(*form, "GridSizeUnitBox");
    // The first unit item shows the stored number as is.
    unit->setCurrentIndex(0);
    EXPECT_EQ(size->Value(), 10);
    unit->setCurrentIndex(1);
    // One inch typed in inches becomes 72 when switched back, and that is what OK stores.
    size->SetValue(1);
    unit->setCurrentIndex(0);
    EXPECT_EQ(size->Value(), 72);
    Find<TQDLComboBox>(*form, "MirrorColorBox")->setCurrentIndex(3);
    // Index 3 is a preset; the panel takes its colour, which OK stores as 4AFF4A.
    EXPECT_EQ(Find<TQDLColorPanel>(*form, "MirrorColorPanel")->Value(), 0xFF4AFF4Au);
    // The fake colour dialog returns this colour for the grid panel; it equals the Light blue
    // preset, so the box leaves Custom and OK stores the same text the guides colour holds.
    FColors->FAnswer = TColorRGB8{0xFF, 0x84, 0x4A};
    Find<TQDLColorPanel>(*form, "GridColorPanel")->OnClick(Find<TQDLColorPanel>(*form, "GridColorPanel"));
    EXPECT_EQ(Find<TQDLComboBox>(*form, "GridColorBox")->currentText(), QStringLiteral("Light blue"));
    Close(std::move(form), true);
  }
  EXPECT_EQ(FPreferences->GetValueAs<int32_t>(E::GridSize, 0), 72);
  EXPECT_EQ(PreferenceText(*FPreferences, E::GridColor), "4A84FF");
  EXPECT_EQ(PreferenceText(*FPreferences, E::MirrorColor), "4AFF4A");
  EXPECT_EQ(PreferenceText(*FPreferences, E::DefaultUnit), "Inch") << "the page's unit is only for display";
}

TEST_F(PreferencesFormTest, AdvancedSharesOneFrameRateAndOneLoggingSwitch) {
  FPreferences->SetValue(E::BrushFps, 30);
  FPreferences->SetValue(E::MoveFps, 60);
  FPreferences->SetValue(E::TransformationFps, 45);
  FPreferences->SetValue(E::Logging, true);
  FPreferences->SetValue(E::UpdateVerbose, false);
  {
    auto form = Open();
    // The frame rate edit shows BrushFps, and OK writes its value into all three rate entries.
    EXPECT_EQ(Find<TQDLComboTrackBar>(*form, "FpsEdit")->Value(), 30);
    // The box shows unchecked while Logging is true and UpdateVerbose false; after OK both entries
    // hold its state.
    EXPECT_FALSE(Find<TQDLCheckBox>(*form, "LoggingBox")->isChecked());
    Close(std::move(form), true);
  }
  for (E rate : {E::BrushFps, E::MoveFps, E::TransformationFps}) EXPECT_EQ(FPreferences->GetValueAs<int32_t>(rate, 0), 30);
  EXPECT_FALSE(FPreferences->GetValueAs<bool>(E::Logging, true));
  EXPECT_FALSE(FPreferences->GetValueAs<bool>(E::UpdateVerbose, true));
}

// The first box of a row labelled on its left starts in the page column on every page, the Update page
// (registered from another folder) included, with the row height of the others.
TEST_F(PreferencesFormTest, LabelledBoxesStartInOneColumnOnEveryPage) {
  const auto form = Open();
  int boxes = 0;
  for (int i = 0; i < form->EntryCount(); ++i) {
    // Each page is shown first so it is arranged before positions are read.
    form->ShowEntry(i);
    QWidget* frame = form->Entry(i)->GetFrame();
    const QList<QLabel*> labels = frame->findChildren<QLabel*>();
    for (QComboBox* box : frame->findChildren<QComboBox*>()) {
      const bool labelled = std::any_of(labels.begin(), labels.end(), [box](const QLabel* Label) {
        // A label counts if it starts at x 0 and its vertical centre lies between the box's top
        // and bottom.
        return Label->x() == 0 && Label->geometry().center().y() >= box->y() &&
               Label->geometry().center().y() <= box->geometry().bottom();
      });
      const QList<QWidget*> fields = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      // The box is first in its row when no direct child other than a label starts left of it at
      // the same y.
      const bool first = std::none_of(fields.begin(), fields.end(), [box](const QWidget* Field) {
        return !qobject_cast<const QLabel*>(Field) && Field->x() < box->x() && Field->y() == box->y();
      });
      // Boxes inside nested containers are skipped, since their coordinates are relative to
      // another parent.
      if (!labelled || !first || box->parentWidget() != frame) continue;
      ++boxes;
      EXPECT_EQ(box->x(), PreferencesFieldLeft) << form->Entry(i)->GetTitle() << ": " << box->objectName().toStdString();
      EXPECT_EQ(box->height(), DialogMetrics::RowHeight) << form->Entry(i)->GetTitle();
    }
  }
  // At least ten boxes must pass the filter, so the test cannot succeed by matching none.
  EXPECT_GE(boxes, 10);
}

}  // namespace
}  // namespace velvorin
