// The clone stamp's panel tells the user why a stroke was refused: no area to clone
// from has been defined yet.
#include "platform/Thread.h"
#include "services/Messenger.h"
#include "tools/interfaces/StampTool.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {


// Two panels share one messenger and one set of services; sending the message once must produce
// one error dialog, raised by the stamp's panel and not by the eraser's.
TEST(StampOptionsTest, AStrokeWithoutACloneSourceIsToldToTheUser) {
  testing::TestApplication();
  SetMainThread();
  auto tools = std::make_shared<TFakeTools>();
  auto messenger = std::make_shared<TMessenger>();
  auto dialogs = std::make_shared<TRecordedDialogs>();
  TToolOptionServices services;
  services.Dialogs = dialogs;
  TToolOptionsFrame stamp(CreateToolOptionRows(TToolName::Stamp, std::make_shared<TToolsHelper>(tools), services),
                          messenger);
  // The eraser's panel is built on the same messenger and dialogs to show that a panel of another
  // tool ignores the message.
  TToolOptionsFrame eraser(CreateToolOptionRows(TToolName::Eraser, std::make_shared<TToolsHelper>(tools), services),
                           messenger);
  messenger->Send<TStampToolCloneSourceInvalidMessage>(this);
  ASSERT_EQ(dialogs->Texts.size(), 1u) << "once, from the stamp's panel only";
  // The test matches only part of the text, so the rest of the message's wording can change
  // without breaking it.
  EXPECT_NE(dialogs->Texts[0].find("area to clone has not been defined"), std::string::npos);
  EXPECT_EQ(dialogs->Types[0], TMsgDlgType::Error);
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
