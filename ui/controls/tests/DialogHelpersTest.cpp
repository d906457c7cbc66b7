#include "ui/controls/DialogHelpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/MsgDlg.h"
#include "testing/SilentDialogs.h"

namespace velvorin {
namespace {

class TAnswering : public testing::TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons Buttons) override {
    Questions.push_back(Message);
    Offered = Buttons;
    return Answer;
  }
  std::vector<std::string> Questions;
  TQDLMsgDlgButtons Offered;
  TModalResult Answer = mrNone;
};

struct TDeleteLayerCase {
  bool IsGroup;
  TModalResult Answer;
  bool Deleted;
  bool Grouped;
};

// Yes, No and a box closed otherwise, for a group and for any other layer: a group's No
// still deletes the group alone; a box closed without an answer deletes nothing.
TEST(DialogHelpersTest, DeleteLayerReadsEachAnswer) {
  const TDeleteLayerCase cases[] = {
      {true, mrYes, true, true},     {true, mrNo, true, false},   {true, mrCancel, false, false},
      {true, mrNone, false, false},  {false, mrYes, true, false}, {false, mrNo, false, false},
      {false, mrNone, false, false}, {false, mrCancel, false, false},
  };
  for (const TDeleteLayerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.IsGroup) + " " + std::to_string(c.Answer));
    auto dialogs = std::make_shared<TAnswering>();
    dialogs->Answer = c.Answer;
    bool grouped = true;
    EXPECT_EQ(TLayersDialogHelper(dialogs, nullptr).DeleteLayer("Sky", c.IsGroup, grouped), c.Deleted);
    EXPECT_EQ(grouped, c.Grouped);
    ASSERT_EQ(dialogs->Questions.size(), 1u);
    EXPECT_EQ(dialogs->Questions[0], c.IsGroup
                                         ? "Delete the layer group \"Sky\" and its contents or delete only the group?"
                                         : "Delete the layer \"Sky\" ?");
    EXPECT_EQ(dialogs->Offered.Contains(TQDLMsgDlgBtn::Cancel), c.IsGroup);
  }
}

// A name is shown as written, and a translation asking for other conversions than the
// source's is not used (a "%n" in a language file cannot reach the formatter).
TEST(DialogHelpersTest, NamesAndTranslationsCannotSteerTheFormat) {
  auto dialogs = std::make_shared<TAnswering>();
  dialogs->Answer = mrYes;
  bool grouped = false;
  TLayersDialogHelper(dialogs, [](const std::string&) { return std::string("Weg mit %s %n?"); })
      .DeleteLayer("100% %s", false, grouped);
  TSelectionsDialogHelper(dialogs, [](const std::string&) { return std::string("Auswahl \"%s\" entfernen?"); })
      .DeleteSelection("Edge");
  EXPECT_EQ(dialogs->Questions,
            (std::vector<std::string>{"Delete the layer \"100% %s\" ?", "Auswahl \"Edge\" entfernen?"}));
}

TEST(DialogHelpersTest, ImpastoAndSelectionsNeedYes) {
  for (const TModalResult answer : {mrYes, mrNo, mrNone}) {
    auto dialogs = std::make_shared<TAnswering>();
    dialogs->Answer = answer;
    EXPECT_EQ(TLayersDialogHelper(dialogs, nullptr).ApplyImpasto(), answer == mrYes);
    EXPECT_EQ(TSelectionsDialogHelper(dialogs, nullptr).DeleteSelection("Edge"), answer == mrYes);
    EXPECT_EQ(dialogs->Questions[0], "Apply impasto effect before deleting it?");
    EXPECT_EQ(dialogs->Questions[1], "Delete the selection \"Edge\"?");
  }
  bool grouped = true;
  EXPECT_FALSE(TLayersDialogHelper(nullptr, nullptr).DeleteLayer("Sky", true, grouped)) << "no one to ask";
  EXPECT_FALSE(grouped);
}

}  // namespace
}  // namespace velvorin
