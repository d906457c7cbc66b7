/*
 * Checks the HTML label's parser and control: shown text with the tags removed, the formatted runs
 * and link ranges ParseHtmlText returns, refusal of unbalanced tags with exact messages, and link
 * clicks delivered to a handler. Parse calls ParseHtmlText with a default font, black text and
 * blue links, so link runs can be compared with Qt::blue. SetUp starts the test application before
 * any label is made. Clicks and hovering are sent with the helpers from Input.h.
 */
#include "ui/controls/HtmlLabel.h"

#include <gtest/gtest.h>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

class HtmlLabelTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
  static THtmlParseResult Parse(const char* Text) {
    return ParseHtmlText(QString::fromUtf8(Text), QFont(), Qt::black, Qt::blue);
  }
};

TEST_F(HtmlLabelTest, ShownTextWithoutTags) {
  const struct {
    const char* Text;
    const char* Shown;
  } cases[] = {{"a <b>bold</b> and <i>italic</i> word", "a bold and italic word"},
               {"<p>para</p>", "para"},
               {"x < y", "x < y"},
               {"<STRONG>loud</STRONG>", "loud"},
               {"<a href=\"u\">link</a> <em>e</em>", "link e"},
               {"<font color=\"#FF0000\">red</font>", "red"}};
  // The message names the input, because every case runs through this one line.
  for (const auto& c : cases) EXPECT_EQ(Parse(c.Text).Text, QString::fromUtf8(c.Shown)) << c.Text;
  // StripHtmlTags drops the unclosed <i> without complaint, unlike Parse, which refuses "<b>a".
  EXPECT_EQ(StripHtmlTags(QStringLiteral("<b>a</b><i>b")), QStringLiteral("ab"));
}

TEST_F(HtmlLabelTest, FormattedRuns) {
  const THtmlParseResult r = Parse("a <b>bold</b> and <i>it</i> <font color=\"#12AB34\">c</font>");
  ASSERT_EQ(r.Formats.size(), 3);
  // Last closed first.
  EXPECT_EQ(r.Formats[0].start, 14);
  EXPECT_EQ(r.Formats[0].format.foreground().color(), QColor(0x12, 0xAB, 0x34));
  EXPECT_EQ(r.Formats[1].start, 11);
  EXPECT_TRUE(r.Formats[1].format.font().italic());
  // The italic run does not carry bold from the earlier run.
  EXPECT_FALSE(r.Formats[1].format.font().bold());
  EXPECT_EQ(r.Formats[2].start, 2);
  EXPECT_EQ(r.Formats[2].length, 4);
  EXPECT_TRUE(r.Formats[2].format.font().bold());
}

TEST_F(HtmlLabelTest, LinksAndTheRunAfterThem) {
  const THtmlParseResult r = Parse("see <a href=\"https://x.org\">notes</a> <b>now</b>");
  ASSERT_EQ(r.Links.size(), 1u);
  // The shown text is "see notes now", and "notes" covers 4..8, so EndPos 9 is one past the link's
  // last character.
  EXPECT_EQ(r.Links[0].StartPos, 4);
  EXPECT_EQ(r.Links[0].EndPos, 9);
  EXPECT_EQ(r.Links[0].HRef, QStringLiteral("https://x.org"));
  // Formats[1] is the link's run and Formats[0] the bold run after it, last closed first.
  EXPECT_TRUE(r.Formats[1].format.font().underline());
  EXPECT_EQ(r.Formats[1].format.foreground().color(), QColor(Qt::blue));
  EXPECT_TRUE(r.Formats[0].format.font().bold());
  // The run after the link does not take the link's underline.
  EXPECT_FALSE(r.Formats[0].format.font().underline());
}

TEST_F(HtmlLabelTest, LinkStyle) {
  TQDLHtmlLabel label;
  // The link style replaces the default link look: bold and italic, with no underline.
  label.SetLinkStyle(FontStyleBold | FontStyleItalic);
  label.SetText(QStringLiteral("<a href=\"u\">x</a>"));
  ASSERT_EQ(label.Formats().size(), 1);
  EXPECT_TRUE(label.Formats()[0].format.font().bold());
  EXPECT_FALSE(label.Formats()[0].format.font().underline());
}

TEST_F(HtmlLabelTest, UnbalancedTagsAreRefused) {
  const struct {
    const char* Text;
    const char* Error;
  } cases[] = {{"a</b>", "HTML end tag without start tag"},
               {"<b>a</i>", "HTML end tag doesn't match start tag"},
               {"<b>a", "HTML start tag without end tag"},
               {"<p>a", "HTML start tag without end tag"}};
  for (const auto& c : cases) {
    try {
      // Each case must throw std::logic_error; reaching ADD_FAILURE means it returned normally.
      Parse(c.Text);
      ADD_FAILURE() << c.Text;
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.Error);
    }
  }
  TQDLHtmlLabel label;
  label.SetText(QStringLiteral("<b>kept</b>"));
  // A refused text leaves the label showing the earlier text.
  EXPECT_THROW(label.SetText(QStringLiteral("<b>broken")), std::logic_error);
  EXPECT_EQ(label.ShownText(), QStringLiteral("kept"));
}

TEST_F(HtmlLabelTest, LinkClicksReachTheHandler) {
  TQDLHtmlLabel label;
  label.resize(300, 40);
  label.SetText(QStringLiteral("<a href=\"https://example.org\">Release notes</a> and more"));
  EXPECT_EQ(label.LinkAt({5, 5}), nullptr);  // no handler: links are plain text
  QStringList clicked;
  label.SetOnLinkClick([&](TQDLHtmlLabel*, const QString& Href) { clicked << Href; });
  // Once a handler is set, the same point finds the link.
  ASSERT_NE(label.LinkAt({5, 5}), nullptr);
  // Only releases are sent: a left release over the link is enough for a click, while the one at x
  // 290 lies past the text and reaches no link.
  testing::SendMouse(&label, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  testing::SendMouse(&label, QEvent::MouseButtonRelease, {290, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked, QStringList{QStringLiteral("https://example.org")});
  testing::SendMouse(&label, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
  // Hovering over a link with a handler set shows the pointing hand.
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace velvorin
