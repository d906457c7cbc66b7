// Every window of this folder grabbed in the dark and the light style into the
// artefacts folder, with the pixels their look depends on checked: text that stands
// out from its background, buttons drawn whole.
#include <QFile>
#include <cmath>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/tests/ClippedTexts.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Memo.h"
#include "ui/mainwindow/forms/ErrorForm.h"
#include "ui/mainwindow/forms/StartupForm.h"
#include "ui/mainwindow/forms/SystemInformationForm.h"
#include "ui/mainwindow/forms/UpdateAvailableForm.h"
#include "ui/mainwindow/forms/UpdatePreferencesFrame.h"
#include "ui/mainwindow/forms/WelcomeMessageForm.h"
#include "ui/mainwindow/forms/tests/FormsTestSupport.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/interfaces/SystemInformation.h"

namespace velvorin {
namespace {

using testing::TWindowTest;

// Fixed system information: it ignores both arguments and always returns the same lines, blank
// separator lines included.
class TInformation : public ISystemInformation {
 public:
  std::vector<std::string> Get(TSystemInformationContents, const std::string&) override {
    return {"Velvorin 8.0.0 (Linux; x86-64)",
            "",
            "Operating System:       Debian GNU/Linux 12 (bookworm)",
            "Processors:             8 x Intel(R) Xeon(R) CPU @ 2.20GHz",
            "Memory:                 15.6 GB (11.2 GB available)",
            "Display:                1920 x 1080, 96 dpi",
            "Language:               en_US",
            "",
            "Program Folder:         /opt/velvorin",
            "Update.so:              8.0.0",
            "Filter.so:              8.0.0"};
  }
};

// Preferences that load and save nothing; AutomaticUpdate reads as true, and every other entry
// reads as the string Beta.
class TPreferencesStore : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    return Entry == TPreferencesEntry::AutomaticUpdate ? TValue(true) : TValue(std::string("Beta"));
  }
  void SetValue(TPreferencesEntry, const TValue&) override {}
};

// An error handler that drops every call, so building the splash raises no window.
class TNoErrors : public IErrorHandler {
 public:
  void ShowError(TErrorCode) override {}
  void ShowError(TErrorCode, bool) override {}
  void ShowError(TErrorCode, const TErrorArgs&) override {}
};

// How far apart two colours are for the eye (relative luminance contrast ratio).
double Contrast(QColor A, QColor B) {
  const auto luminance = [](QColor C) {
    // Turns a 0–1 channel value into linear light: small values are scaled straight down, larger
    // ones are raised to the 2.4 power.
    const auto channel = [](double V) { return V <= 0.03928 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4); };
    // The weighting makes green count most and blue least toward the brightness.
    return 0.2126 * channel(C.redF()) + 0.7152 * channel(C.greenF()) + 0.0722 * channel(C.blueF());
  };
  const double a = luminance(A), b = luminance(B);
  // The ratio runs from 1 for equal colours to 21 for black on white: luminances 1 and 0 give (1 +
  // 0.05) / (0 + 0.05) = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colour of a label's text most different from the pixel at its corner.
double TextContrast(const QImage& Image, const QRect& Area) {
  // The area's top-left pixel stands in as the background; the result is the highest contrast any
  // pixel in the area reaches against it, or 1 when every pixel matches it.
  const QColor background = Image.pixelColor(Area.topLeft());
  double best = 1;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x)
      best = std::max(best, Contrast(Image.pixelColor(x, y), background));
  return best;
}

// Whether a button's frame is drawn all around: its bottom edge differs from the
// window below it.
bool FrameIsWhole(const QImage& Image, const QWidget* Window, const QPushButton* Button) {
  // The button's rectangle in window coordinates, which match the grabbed image's pixels because
  // the image is grabbed from that window.
  const QRect r(Button->mapTo(Window, QPoint(0, 0)), Button->size());
  // The pixel one row above the button's bottom edge, at its horizontal centre.
  const QColor inside = Image.pixelColor(r.center().x(), r.bottom() - 1);
  // The pixel two rows below the bottom edge, clamped to the image's last row so the read stays
  // inside the image.
  const QColor below = Image.pixelColor(r.center().x(), std::min(Image.height() - 1, r.bottom() + 2));
  // A button whose bottom reaches the image's last row fails, since nothing below it can be
  // compared; otherwise the two pixels must reach a contrast above 1.05.
  return r.bottom() < Image.height() - 1 && Contrast(inside, below) > 1.05;
}

// Each test runs once for each style given as the parameter.
class FormsGalleryTest : public TWindowTest, public ::testing::WithParamInterface<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    // The parameter's style is set before the shared resources are created and initialized.
    SetStyleType(GetParam());
    Shared = std::make_unique<TSharedResources>(std::make_shared<TGlyphImages>(nullptr, nullptr));
    Shared->Initialize();
  }
  void TearDown() override {
    // The shared resources are freed before the base TearDown restores the light style.
    Shared.reset();
    TWindowTest::TearDown();
  }
  // Shows the window, grabs it when it is up, then lets Check look and closes it.
  template <class TRun>
  QImage Grab(const QString& Name, const QString& Picture, TRun Run,
              std::function<void(QWidget*, const QImage&)> Check = {}) {
    // Stays a null image if the window never came up before Run returned.
    QImage image;
    WhenShown(Name, [&](QWidget* Window) {
      // The picture is taken first; after it, every clipped text is reported as its own failure,
      // then Check looks at the picture, and the reject ends Run.
      image = Window->grab().toImage();
      KeepPicture(Window, Picture);
      for (const std::string& clipped : testing::ClippedTexts(*Window)) ADD_FAILURE() << Picture.toStdString() << ": " << clipped;
      if (Check) Check(Window, image);
      static_cast<QDialog*>(Window)->reject();
    });
    // Run must enter a modal loop: the polling that finds the window only runs while events are
    // served, and the reject inside that callback is what lets Run return.
    Run();
    return image;
  }
  std::unique_ptr<TSharedResources> Shared;
};

TEST_P(FormsGalleryTest, ErrorWindow) {
  // The report's own message is left empty; SetErrorMsg below supplies a two-line message instead.
  TErrorReportData report = TErrorReportData::Create("0123456789ABCDEF0123456789ABCDEF", "");
  // The same lines the system information window shows fill the report's system block.
  report.SystemInfo = std::make_shared<TStringList>(TInformation().Get({}, {}));
  report.StackTrace = std::make_shared<TStringList>(
      TStringList{"Velvorin [0x1f3a40] velvorin::TPaintCore::PaintTo(TPaintCorePaintInput const&)",
                  "Velvorin [0x1e0c18] velvorin::TBrushToolWorker::Execute()", "libc.so.6 [0x89134] start_thread"});
  report.Session = std::make_shared<TStringList>(TStringList{"Active Document: Sky.vld", "Active Tool:     Brush"});
  TErrorForm form(nullptr, "https://reports.example");
  form.SetErrorReport(report);
  form.SetErrorMsg("An unknown error has occurred (Error: 7).\nThe brush engine stopped: out of memory");
  Grab(
      QStringLiteral("ErrorForm"), QStringLiteral("error-window"), [&] { form.Run(); },
      [&](QWidget* Window, const QImage& Image) {
        EXPECT_TRUE(FrameIsWhole(Image, Window, form.SendButton()));
        EXPECT_TRUE(FrameIsWhole(Image, Window, form.CancelButton()));
        auto* title = Window->findChild<QLabel*>(QStringLiteral("Label1"));
        // The title label must reach a contrast above 4.5 between its text and its corner pixel.
        EXPECT_GT(TextContrast(Image, title->geometry()), 4.5);
      });
}

TEST_P(FormsGalleryTest, WelcomeWindow) {
  // Reads the standard welcome messages from the path set at build time; the test stops if the
  // file cannot be opened or yields no items.
  QFile file(QStringLiteral(VELVORIN_STANDARD_MESSAGES));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto collection = TVLWelcomeMessageCollection::FromString(file.readAll().toStdString());
  ASSERT_TRUE(collection && !collection->Items.empty());
  TWelcomeMessageForm form(nullptr, nullptr);
  // Only the first message is shown, with the option to hide it turned on.
  form.SetContent(collection->Items[0]);
  form.SetIsHideable(true);
  Grab(
      QStringLiteral("WelcomeMessageForm"), QStringLiteral("welcome-window"), [&] { form.exec(); },
      [&](QWidget* Window, const QImage& Image) {
        auto* ok = Window->findChild<QPushButton*>(QStringLiteral("OkBtn"));
        EXPECT_TRUE(FrameIsWhole(Image, Window, ok));
        // Each card shows its glyph, drawn in the style's foreground.
        for (QWidget* glyph : Window->findChildren<QWidget*>(QStringLiteral("CardGlyph"))) {
          const QRect area(glyph->mapTo(Window, QPoint(0, 0)), glyph->size());
          // Glyphs need a contrast above 3.0 against their corner pixel, a lower bar than the 4.5
          // asked of text.
          EXPECT_GT(TextContrast(Image, area), 3.0);
        }
      });
}

TEST_P(FormsGalleryTest, SystemInformationWindow) {
  // The window lists the fixed information lines and offers a copy button, whose frame must be
  // drawn whole.
  TSystemInformationForm form(std::make_shared<TInformation>(), nullptr, nullptr);
  Grab(
      QStringLiteral("SystemInformationForm"), QStringLiteral("system-information-window"), [&] { form.exec(); },
      [&](QWidget* Window, const QImage& Image) {
        EXPECT_TRUE(FrameIsWhole(Image, Window, Window->findChild<QPushButton*>(QStringLiteral("CopyBtn"))));
      });
}

TEST_P(FormsGalleryTest, UpdateWindowAndPreferencesPage) {
  TUpdateAvailableForm form(nullptr);
  // A changelog with lines ending in carriage return and line feed, bold markers and feature
  // lines.
  form.SetChangelog(
      "--content:en\r\n[b]Velvorin 8.1[/b]\r\nFEATURE: Brushes paint twice as fast\r\nFEATURE: New watercolour "
      "papers\r\n[b]Fixed[/b] a crash when undoing a crop\r\n");
  Grab(
      QStringLiteral("UpdateAvailableForm"), QStringLiteral("update-window"), [&] { form.Run(); },
      [&](QWidget* Window, const QImage& Image) { EXPECT_TRUE(FrameIsWhole(Image, Window, form.InstallButton())); });

  // The preferences page is not a window of its own, so after Initialize and Arrange its frame is
  // placed at 8,8 inside a 498 by 160 host dialog.
  TUpdatePreferencesFrame page(std::make_shared<TPreferencesStore>(), nullptr);
  page.Initialize(nullptr);
  page.Arrange();
  QDialog host;
  // The host needs an object name so that WhenShown can find it; Grab's reject then closes it and
  // lets exec return.
  host.setObjectName(QStringLiteral("PreferencesHost"));
  host.resize(498, 160);
  page.GetFrame()->setParent(&host);
  page.GetFrame()->move(8, 8);
  Grab(QStringLiteral("PreferencesHost"), QStringLiteral("update-preferences-page"), [&] { host.exec(); });
}

// The splash's status line stands out from the picture behind it.
TEST_P(FormsGalleryTest, SplashStatusLineIsReadable) {
  // The splash needs a messenger, an error handler and localization from its container; the error
  // handler here drops every call.
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IMessenger>(std::make_shared<TMessenger>());
  container->RegisterInstance<IErrorHandler>(std::make_shared<TNoErrors>());
  container->RegisterInstance<ILocalization>(std::make_shared<TLocalization>(nullptr));
  TStartupForm splash(container);
  // Grabbed without showing: shown, the splash would start the program.
  splash.UpdateStatus("Loading presets", true);
  // Grabbing renders the splash even though it was never shown.
  const QImage image = splash.grab().toImage();
  KeepPicture(&splash, QStringLiteral("splash"));
  auto* status = splash.findChild<QLabel*>(QStringLiteral("StatusLabel"));
  ASSERT_NE(status, nullptr);
  // The status text must reach a contrast above 4.5 against its corner pixel.
  EXPECT_GT(TextContrast(image, status->geometry()), 4.5);
}

// Each test runs for the dark and the light style, with the style's enum name as the test name's
// suffix.
INSTANTIATE_TEST_SUITE_P(Styles, FormsGalleryTest, ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const ::testing::TestParamInfo<TQDLFMXStyleType>& Info) { return EnumName(Info.param); });

}  // namespace
}  // namespace velvorin
