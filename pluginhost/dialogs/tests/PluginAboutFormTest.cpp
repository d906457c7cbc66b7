// The about box plug-ins show through the dialogs block: the program's notice for the
// default keyword in any letter case, links that open without closing the box, clicks
// elsewhere that close it, and a picture in both styles.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

#include "pluginhost/blocks/DialogsBlock.h"
#include "pluginhost/dialogs/PluginAboutForm.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"
#include "pluginhost/host/tests/PluginHostFakes.h"
#include "services/ApplicationFolders.h"
#include "ui/base/Styles.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Labl.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Sends a press and then a release at Point straight to Target, outside the window system. The
// press carries LeftButton in its held-buttons mask and the release carries none, so a widget that
// acts on release sees a whole click.
void Click(QWidget* Target, QPointF Point) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, Point, Target->mapToGlobal(Point), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &event);
  }
}

// Only the default keyword is swapped for the program's notice, and it matches in any letter case.
// Any other text comes back unchanged, and so does the empty string. The notice has to contain the
// build year.
TEST(PluginAboutFormTest, TheDefaultKeywordInAnyCaseShowsTheProgramsNotice) {
  const std::string notice = PluginAboutCopyright("ABOUT_DEFAULT_COPYRIGHT");
  EXPECT_NE(notice.find(std::to_string(GetBuildYear())), std::string::npos) << notice;
  EXPECT_EQ(PluginAboutCopyright("about_Default_Copyright"), notice);
  EXPECT_EQ(PluginAboutCopyright("(c) 2026 Someone"), "(c) 2026 Someone");
  EXPECT_EQ(PluginAboutCopyright(""), "");
}

TEST(PluginAboutFormTest, LinksOpenAndOtherClicksClose) {
  TestApplication();
  TPluginAboutForm form;
  QString opened;
  form.OnLink = [&](const QString& Link) { opened = Link; };
  form.SetTexts("Soft Blur", "ABOUT_DEFAULT_COPYRIGHT", "<a href=\"https://example.org/blur\">Manual</a>");
  EXPECT_EQ(form.TitleLabel()->text(), QStringLiteral("Soft Blur"));
  form.show();
  QCoreApplication::processEvents();
  // The link's place on the label depends on font and layout, so the test searches for it rather
  // than using fixed coordinates.
  TQDLHtmlLabel* comment = form.CommentLabel();
  // Find a point on the link.
  QPointF onLink(-1, -1);
  // Scans column by column and stops at the first pixel that LinkAt reports as lying on a link.
  for (int x = 0; x < comment->width() && onLink.x() < 0; ++x)
    for (int y = 0; y < comment->height() && onLink.x() < 0; ++y)
      if (comment->LinkAt(QPointF(x, y))) onLink = QPointF(x, y);
  // Stops the test if no link pixel was found, so Click is never sent to (-1, -1).
  ASSERT_GE(onLink.x(), 0);
  Click(comment, onLink);
  EXPECT_EQ(opened, QStringLiteral("https://example.org/blur"));
  // A link click goes only to OnLink, and the box stays open.
  EXPECT_TRUE(form.isVisible());
  // A click on the form away from the link closes the box, and the box ends up with Accepted as
  // its result.
  Click(&form, QPointF(300, 100));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Records the three texts joined by "|", so a single string comparison checks their values and
// their order.
class TRecordingAboutForm : public IPluginAboutForm {
 public:
  void Show(const std::string& Title, const std::string& Copyright, const std::string& Comment) override {
    Shown = Title + "|" + Copyright + "|" + Comment;
  }
  std::string Shown;
};

TEST(PluginAboutFormTest, TheDialogsBlockShowsItsAboutBoxThroughTheForm) {
  auto form = std::make_shared<TRecordingAboutForm>();
  TPluginDialogsBlockFactory factory(std::make_shared<TRecordingDialogs>(), std::make_shared<TFakeLocalization>(),
                                     std::make_shared<TPluginHostStringBuffer>(),
                                     std::vector<std::shared_ptr<IPluginAboutForm>>{form});
  factory.Initialize(nullptr);
  const auto* block = static_cast<const TPluginDialogsBlock*>(factory.BlockPtr());
  EXPECT_EQ(block->AboutDialog(u"Soft Blur", u"ABOUT_DEFAULT_COPYRIGHT", u"Blurs softly."), PLG_RESULT_OK);
  // The keyword reaches the form unchanged, so the block does not put the notice in its place.
  EXPECT_EQ(form->Shown, "Soft Blur|ABOUT_DEFAULT_COPYRIGHT|Blurs softly.");
}

TEST(PluginAboutFormTest, KeepsAPictureInBothStyles) {
  TestApplication();
  // The current style is saved here and restored after the loop, so later tests run in the style
  // they started with.
  const TQDLFMXStyleType before = GetStyleType();
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    TPluginAboutForm form;
    form.SetTexts("Soft Blur 2.1", "ABOUT_DEFAULT_COPYRIGHT",
                  "A gentle blur for skin and skies. <a href=\"https://example.org\">Read the manual</a>");
    form.show();
    QCoreApplication::processEvents();
    // grab renders the shown form into a pixmap. The file name carries the style and the Qt
    // platform, so pictures from different styles and platforms do not overwrite each other.
    const QImage image = form.grab().toImage();
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/plugin-about-%1-%2.png")
                                        .arg(QString::fromStdString(GetStyleName(style)).toLower(),
                                             QGuiApplication::platformName())));
  }
  SetStyleType(before);
}

}  // namespace
}  // namespace velvorin
