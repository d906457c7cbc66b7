// The welcome message window: laying a message out, its links (closing, menu
// commands of the allow-list, web pages over http and https only), images within
// their limits, and the message the program ships.
#include "ui/mainwindow/forms/WelcomeMessageForm.h"

#include <QBuffer>
#include <QCheckBox>
#include <QRegularExpression>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "commands/DialogCommands.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/mainwindow/forms/tests/FormsTestSupport.h"

namespace velvorin {
namespace {

using testing::TWindowTest;

// Tests the welcome message window: its size and layout for a given message, how texts are
// expanded, which links it follows, the do-not-show-again box, images checked against size limits,
// and the message shipped with the program. TWebsites stands in for the command factory, recording
// every executed command name and, for website commands, the URL, so the tests can see which links
// reached it. Text and PngBase64 build message texts and inline images in memory, and dialogs that
// block in exec are answered from WhenShown callbacks registered before the call.
class TWebsites : public ICommandFactory {
 public:
  using ICommandFactory::Execute;
  void Execute(const std::string& Name, std::unique_ptr<TCommandParameter> Parameter, TCommandOptions) override {
    if (auto* site = dynamic_cast<TShowWebsiteCommandParameter*>(Parameter.get())) Opened.push_back(site->FCustomUrl);
    Names.push_back(Name);
  }
  void Execute(bool, TCommandAction, TCommandOptions) override {}
  std::vector<std::string> GetExecuting() override { return {}; }
  std::vector<std::string> Opened, Names;
};

// Only the English text is filled, which is what the form shows while no other language is chosen.
TVLWelcomeMessageText Text(const std::string& English) {
  TVLWelcomeMessageText text;
  text.English = English;
  return text;
}

// A solid red image of the given size, PNG-encoded in memory and returned as base64 as message
// images carry it.
std::string PngBase64(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toBase64().toStdString();
}

// Each test gets a fresh recorder, so Opened and Names start empty.
class WelcomeMessageFormTest : public TWindowTest {
 protected:
  std::shared_ptr<TWebsites> Sites = std::make_shared<TWebsites>();
};

TEST_F(WelcomeMessageFormTest, AMessageWithOnlyATitleKeepsTheDesignedSize) {
  TVLWelcomeMessage message;
  // The %s is replaced by the product name, as the expected title shows.
  message.Title = Text("Hello from %s");
  TWelcomeMessageForm form(nullptr, Sites);
  form.SetContent(message);
  // With no background size given, the window keeps its designed 610 by 380.
  EXPECT_EQ(form.size(), QSize(610, 380));
  // The message has no body text, so the text label stays hidden.
  EXPECT_TRUE(form.findChild<TQDLHtmlLabel*>(QStringLiteral("TextLabel"))->isHidden());
  EXPECT_EQ(form.findChild<TQDLHtmlLabel*>(QStringLiteral("TitleLabel"))->ShownText(),
            QStringLiteral("Hello from Velvorin"));
}

TEST_F(WelcomeMessageFormTest, BackgroundSizeBannerAndColours) {
  TVLWelcomeMessage message;
  message.Background.Width = 500;
  message.Background.Height = 300;
  message.Background.Header = true;
  TWelcomeMessageForm form(nullptr, Sites);
  form.SetContent(message);
  // With Header set the height grows by 48 over the background's 300 plus the bottom strip, and
  // the banner is shown.
  EXPECT_EQ(form.size(), QSize(500, 300 + TWelcomeMessageForm::BottomHeight + 48));
  EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("BannerBackground"))->isHidden());
  // 0xFF0000FF gives red and 0xFF00FF00 gives green, so red comes from the lowest byte and green
  // from the next.
  EXPECT_EQ(WelcomeColor(0xFF0000FFu), QColor(255, 0, 0));
  EXPECT_EQ(WelcomeColor(0xFF00FF00u), QColor(0, 255, 0));
}

TEST_F(WelcomeMessageFormTest, TextsExpandAmpersandsLinksAndTheProductName) {
  TWelcomeMessageForm form(nullptr, Sites);
  // A doubled ampersand becomes one, %S also becomes the product name, and a bare <a> gets an
  // empty href.
  EXPECT_EQ(form.TextOf(Text("Tom && Jerry use %S: <a>more</a>")),
            QStringLiteral("Tom & Jerry use Velvorin: <a href=\"\">more</a>"));
  TVLWelcomeMessageText german;
  german.English = "Hello";
  german.German = "Hallo";
  // Once German is chosen, the German text replaces the English one.
  form.SetLanguage(TVLWelcomeMessageLanguage::German);
  EXPECT_EQ(form.TextOf(german), QStringLiteral("Hallo"));
}

TEST_F(WelcomeMessageFormTest, LinksCloseRunAllowedCommandsAndOpenOnlyWebPages) {
  TVLWelcomeMessage message;
  TVLWelcomeMessageCard card;
  card.Caption = Text("Help");
  card.Url = Text("menucommand:TOnlineHelpCommand");
  // -1 gives the card no glyph, only its caption.
  card.GlyphIndex = -1;
  message.Cards.push_back(card);
  TWelcomeMessageForm form(nullptr, Sites);
  form.SetContent(message);
  auto* cardButton = form.findChild<QPushButton*>(QStringLiteral("Card0"));
  ASSERT_NE(cardButton, nullptr);
  EXPECT_EQ(cardButton->findChild<QWidget*>(QStringLiteral("CardGlyph")), nullptr) << "no glyph, only a label";
  // Clicking the card closes the window as Accepted and leaves the command in RunCommand for the
  // caller to run.
  WhenShown(QStringLiteral("WelcomeMessageForm"), [&](QWidget*) { cardButton->click(); });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(form.RunCommand(), "TOnlineHelpCommand");

  TWelcomeMessageForm other(nullptr, Sites);
  other.SetContent(message);
  other.RunLink("MenuCommand:TCloseAppCommand");
  other.RunLink("MenuCommand:TPurgeAllCommand");
  // Neither command is taken, so RunCommand stays empty.
  EXPECT_EQ(other.RunCommand(), "") << "only commands that show something";
  other.RunLink("https://example.org/news");
  other.RunLink("HTTP://example.org/old");
  other.RunLink("mailto:someone@example.org");
  other.RunLink("file:///etc/passwd");
  other.RunLink("javascript:alert(1)");
  // Only the http and https links reached the factory, the scheme matched regardless of case;
  // mailto, file and javascript links were dropped.
  EXPECT_EQ(Sites->Opened, (std::vector<std::string>{"https://example.org/news", "HTTP://example.org/old"}));
  EXPECT_EQ(Sites->Names.front(), "ShowWebsite");
  // A Message:CLOSE link closes the shown window as Accepted.
  WhenShown(QStringLiteral("WelcomeMessageForm"), [&](QWidget*) { other.RunLink("Message:CLOSE"); });
  EXPECT_EQ(other.exec(), QDialog::Accepted);
}

TEST_F(WelcomeMessageFormTest, TheBoxCountsOnlyForHideableMessages) {
  TVLWelcomeMessage message;
  TWelcomeMessageForm form(nullptr, Sites);
  form.SetContent(message);
  form.SetIsHideable(true);
  auto* box = form.findChild<QCheckBox*>(QStringLiteral("DoNotShowAgainBox"));
  box->setChecked(true);
  EXPECT_TRUE(form.DoNotShowAgain());
  // Once the message is no longer hideable the box is hidden and DoNotShowAgain answers false
  // although the box is still checked.
  form.SetIsHideable(false);
  EXPECT_TRUE(box->isHidden());
  EXPECT_FALSE(form.DoNotShowAgain());
}

TEST_F(WelcomeMessageFormTest, ImagesWithinTheirLimitsAndDamagedOnesHidden) {
  TVLWelcomeMessage message;
  TVLWelcomeMessageImage good, damaged, huge, tooLong;
  good.DataBase64 = PngBase64(40, 30);
  good.Left = 10;
  good.Top = 20;
  // Not valid base64, so the image cannot be decoded.
  damaged.DataBase64 = "not*base64!";
  // One pixel wider than MaxWelcomeImageSide allows.
  huge.DataBase64 = PngBase64(MaxWelcomeImageSide + 1, 4);
  // Four characters over MaxWelcomeImageBase64; A is valid base64, so only the length can reject
  // it.
  tooLong.DataBase64 = std::string(MaxWelcomeImageBase64 + 4, 'A');
  message.Images = {good, damaged, huge, tooLong};
  message.Title = Text("Still laid out");
  TWelcomeMessageForm form(nullptr, Sites);
  form.SetContent(message);
  auto* first = form.findChild<QLabel*>(QStringLiteral("Image0"));
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->isHidden());
  // Placed at its Left and Top with the image's own 40 by 30 size.
  EXPECT_EQ(first->geometry(), QRect(10, 20, 40, 30));
  for (const char* name : {"Image1", "Image2", "Image3"})
    EXPECT_TRUE(form.findChild<QLabel*>(QString::fromLatin1(name))->isHidden()) << name;
  // Rejected images hide only themselves; the rest of the message is still laid out.
  EXPECT_FALSE(form.findChild<TQDLHtmlLabel*>(QStringLiteral("TitleLabel"))->isHidden());
}

// The message the program ships, read from the shipped file as the program reads it.
TEST_F(WelcomeMessageFormTest, TheShippedMessageWithCardsButtonsAndLinks) {
  // The file's path comes from the build, so the test reads the same file the program ships.
  QFile file(QStringLiteral(VELVORIN_STANDARD_MESSAGES));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // FromString answers null when the text cannot be read as a message collection.
  const auto collection = TVLWelcomeMessageCollection::FromString(file.readAll().toStdString());
  ASSERT_NE(collection, nullptr);
  ASSERT_EQ(collection->Items.size(), 1u);
  const TVLWelcomeMessage& message = collection->Items[0];
  TWelcomeMessageForm form(nullptr, Sites);
  form.SetContent(message);
  form.SetIsHideable(true);
  // Four buttons named Card followed by a single digit, each with a glyph, as the next line
  // checks.
  EXPECT_EQ(form.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^Card\\d$"))).size(), 4);
  EXPECT_EQ(form.findChildren<QWidget*>(QStringLiteral("CardGlyph")).size(), 4);
  EXPECT_NE(form.findChild<QPushButton*>(QStringLiteral("Button0")), nullptr);
  auto* label = form.findChild<TQDLHtmlLabel*>(QStringLiteral("Label0"));
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->Links().size(), 1u);
  // Every card link must classify as a menu command on the allow-list, or clicking it would run
  // nothing.
  for (const TVLWelcomeMessageCard& card : message.Cards) {
    const TVLWelcomeMessageUrlAction action = ClassifyUrl(card.Url.English);
    EXPECT_EQ(action.Kind, TVLWelcomeMessageUrlKind::MenuCommand);
    EXPECT_TRUE(IsWelcomeMenuCommandAllowed(action.Value)) << action.Value;
  }
  WhenShown(QStringLiteral("WelcomeMessageForm"), [&](QWidget* Window) {
    KeepPicture(Window, QStringLiteral("welcome-window"));
    // Button0 closes the window and leaves TCheckForUpdatesCommand to be run.
    form.findChild<QPushButton*>(QStringLiteral("Button0"))->click();
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_EQ(form.RunCommand(), "TCheckForUpdatesCommand");
}

}  // namespace
}  // namespace velvorin
