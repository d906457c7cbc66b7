#include "ui/controls/DialogHelpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/MsgDlg.h"
#include "services/TypesRegistry.h"
#include "testing/SilentDialogs.h"
#include "ui/controls/Registration.h"
#include "ui/controls/tests/Fakes.h"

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

// Gives one fixed translation for every text.
class TOneTranslation : public testing::TFakeLocalization {
 public:
  explicit TOneTranslation(std::string Text) : FText(std::move(Text)) {}
  std::string Translate(const std::string&, uint32_t) override { return FText; }
  std::string FText;
};

// A name is shown as written, and a translation asking for other conversions than the
// source's is not used (a "%n" in a language file cannot reach the formatter).
TEST(DialogHelpersTest, NamesAndTranslationsCannotSteerTheFormat) {
  auto dialogs = std::make_shared<TAnswering>();
  dialogs->Answer = mrYes;
  bool grouped = false;
  TLayersDialogHelper(dialogs, std::make_shared<TOneTranslation>("Weg mit %s %n?"))
      .DeleteLayer("100% %s", false, grouped);
  TSelectionsDialogHelper(dialogs, std::make_shared<TOneTranslation>("Auswahl \"%s\" entfernen?"))
      .DeleteSelection("Edge");
  EXPECT_EQ(dialogs->Questions,
            (std::vector<std::string>{"Delete the layer \"100% %s\" ?", "Auswahl \"Edge\" entfernen?"}));
}

// The helpers are the container's singletons, built from its dialogs and language,
// and their questions come from the general table (no form's context).
TEST(DialogHelpersTest, ContainerGivesOneHelperOfEachKind) {
  auto dialogs = std::make_shared<TAnswering>();
  auto localization = std::make_shared<testing::TFakeLocalization>();
  TContainer container;
  container.RegisterInstance<IDialogs>(dialogs);
  container.RegisterInstance<ILocalization>(localization);
  RegisterControlsTypes();
  TTypesRegistry::Instance().CopyInto(container);
  const auto layers = container.Resolve<TLayersDialogHelper>();
  ASSERT_NE(layers, nullptr);
  EXPECT_EQ(container.Resolve<TLayersDialogHelper>(), layers);
  const auto selections = container.Resolve<TSelectionsDialogHelper>();
  ASSERT_NE(selections, nullptr);
  EXPECT_EQ(container.Resolve<TSelectionsDialogHelper>(), selections);

  dialogs->Answer = mrYes;
  bool grouped = false;
  EXPECT_TRUE(layers->DeleteLayer("Sky", false, grouped));
  EXPECT_TRUE(selections->DeleteSelection("Edge"));
  EXPECT_EQ(dialogs->Questions,
            (std::vector<std::string>{"Delete the layer \"Sky\" ?@0", "Delete the selection \"Edge\"?@0"}));
  EXPECT_EQ(localization->Sources, (std::vector<uint32_t>{TranslationSourceGeneral, TranslationSourceGeneral}));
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
