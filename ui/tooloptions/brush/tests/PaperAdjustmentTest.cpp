// The texture boxes' values are the active paper's: its scale in whole percent, its
// contrast, brightness and inversion, read and adjusted through the paper library.
#include "ui/tooloptions/brush/PaperAdjustment.h"

#include "services/Messenger.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

// A listener counts paper change messages, so the test can check how often the library announces a
// change.
TEST(PaperAdjustmentTest, ReadsAndAdjustsTheActivePaper) {
  auto messenger = std::make_shared<TMessenger>();
  int announced = 0;
  TMessageListener listener;
  listener.Method = [&announced](const void*, const TMessage&) { ++announced; };
  const int32_t id = messenger->Subscribe<TPaperItemChangedMessage>(listener);
  TFakePaperLibrary papers(messenger);
  papers.SetActiveItem(TGUID{2});
  const auto paper = papers.Find(TGUID{2});
  paper->Scale = 1.5f, paper->Contrast = -40, paper->Brightness = 25, paper->Invert = true;

  TPaperAdjustment values;
  ASSERT_TRUE(ReadPaperAdjustment(papers, values));
  // Scale 1.5 reads as 150 percent; contrast, brightness and inversion come through as stored.
  EXPECT_EQ(values, (TPaperAdjustment{150, -40, 25, true}));
  paper->Scale = 0.333f;
  ASSERT_TRUE(ReadPaperAdjustment(papers, values));
  // 0.333 reads as 33, a whole percent.
  EXPECT_EQ(values.Scale, 33) << "rounded to whole percent";

  // Example: 75 percent is stored as scale 0.75, while contrast 400 and brightness -100 are stored
  // exactly as given.
  AdjustActivePaper(papers, {75, 400, -100, false});
  EXPECT_FLOAT_EQ(paper->Scale, 0.75f);
  EXPECT_EQ(paper->Contrast, 400);
  EXPECT_EQ(paper->Brightness, -100);
  EXPECT_FALSE(paper->Invert);
  // One adjustment of all four values gives exactly one change message.
  EXPECT_EQ(announced, 1) << "the library tells the others";
  EXPECT_EQ(papers.Find(TGUID{1})->Scale, 1.0f) << "only the active paper changes";
  // The listener is unsubscribed before it, and the counter it writes to, go out of scope.
  messenger->Unsubscribe(MessageClassOf<TPaperItemChangedMessage>(), id, true);
}

TEST(PaperAdjustmentTest, WithoutAnActivePaperTheValuesStay) {
  TFakePaperLibrary papers(nullptr);
  papers.Active = TGUID{};
  TPaperAdjustment values{120, 5, 6, true};
  // With no paper active, reading fails and the values passed in keep their earlier contents.
  EXPECT_FALSE(ReadPaperAdjustment(papers, values));
  EXPECT_EQ(values, (TPaperAdjustment{120, 5, 6, true}));
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
