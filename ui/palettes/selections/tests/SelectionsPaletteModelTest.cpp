// The Selections palette's model without a window: the rows of the saved selections,
// the buttons that apply, and the document command behind each button.
#include <gtest/gtest.h>

#include "commands/SelectionCommands.h"
#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "ui/palettes/selections/SelectionsPaletteModel.h"
#include "ui/palettes/tests/PaletteModelTesting.h"

namespace velvorin {
namespace {

// Each test starts from a fresh document made through the shared fixture.
class SelectionsPaletteModelTest : public testing::PaletteModelTest {
 protected:
  void SetUp() override {
    PaletteModelTest::SetUp();
    Data = MakeDocument();
  }
  template <class TParameter>
  static const TParameter& ParameterOf(const TSelectionsCommand& Command, const char* Name) {
    EXPECT_EQ(Command.Name, Name);
    const auto* parameter = dynamic_cast<const TParameter*>(Command.Parameter.get());
    EXPECT_NE(parameter, nullptr);
    static const TParameter none;
    return parameter ? *parameter : none;
  }
  std::unique_ptr<TDocumentData> Data;
};

// Every entry point gets null and answers with empty rows, no buttons, empty commands or false.
TEST_F(SelectionsPaletteModelTest, WithoutADocumentNothingApplies) {
  EXPECT_TRUE(ReadSelectionRows(nullptr).empty());
  const TSelectionsButtons b = SelectionsButtonsFor(nullptr);
  EXPECT_FALSE(b.View || b.New || b.Load || b.Save || b.Delete || b.Duplicate || b.Properties);
  EXPECT_FALSE(NewSelectionCommand(nullptr, "Selection %d"));
  EXPECT_FALSE(SaveSelectionCommand(1, nullptr, "Selection %d"));
  EXPECT_FALSE(LoadSelectionCommand(1, nullptr));
  EXPECT_FALSE(DeleteSelectionCommand(nullptr));
  EXPECT_FALSE(ActivateSelectionRow(nullptr, 0));
}

// A new document has no saved selections and no mask, so only View and New apply. CreateMask then
// makes Save apply, and Add makes the others apply.
TEST_F(SelectionsPaletteModelTest, ButtonsFollowTheSavedSelectionsAndTheSelection) {
  TSelectionsButtons b = SelectionsButtonsFor(Data.get());
  EXPECT_TRUE(b.View && b.New);
  EXPECT_FALSE(b.Load || b.Save || b.Delete || b.Duplicate || b.Properties);
  Data->Selection()->CreateMask(TRect{10, 10, 40, 30}, TColorGray16{32768});
  EXPECT_TRUE(SelectionsButtonsFor(Data.get()).Save);
  Data->Selections()->Add("Head", TRect{0, 0, 10, 10});
  b = SelectionsButtonsFor(Data.get());
  EXPECT_TRUE(b.Load && b.Delete && b.Duplicate && b.Properties);
}

// Rows follow insertion order and carry the ids Add returned. Rejected rows, 2 past the end and
// -1, leave index 0 active.
TEST_F(SelectionsPaletteModelTest, RowsAreTheSavedSelectionsInOrderAndAClickActivatesOne) {
  const int32_t head = Data->Selections()->Add("Head", TRect{0, 0, 10, 10})->ID();
  const int32_t tail = Data->Selections()->Add("Tail", TRect{0, 0, 20, 10})->ID();
  const std::vector<TSelectionRow> rows = ReadSelectionRows(Data.get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ID, head);
  EXPECT_EQ(rows[0].Name, "Head");
  EXPECT_EQ(rows[1].ID, tail);
  EXPECT_TRUE(ActivateSelectionRow(Data.get(), 0));
  EXPECT_EQ(Data->Selections()->ActiveIndex(), 0);
  EXPECT_FALSE(ActivateSelectionRow(Data.get(), 2));
  EXPECT_FALSE(ActivateSelectionRow(Data.get(), -1));
  EXPECT_EQ(Data->Selections()->ActiveIndex(), 0);
}

// In a fresh document the name number starts at 1. Load and Delete stay empty until saved
// selections exist; after that, both use the active index, 1.
TEST_F(SelectionsPaletteModelTest, ButtonsRunTheirCommandsOnTheActiveSavedSelection) {
  const auto& made =
      ParameterOf<TNewSelectionCommandParameter>(NewSelectionCommand(Data.get(), "Sel %d"), "NewSelection");
  EXPECT_EQ(made.Values().FName, "Sel 1");
  const TSelectionsCommand save = SaveSelectionCommand(7, Data.get(), "Sel %d");
  const auto& saved = ParameterOf<TSaveSelectionCommandParameter>(save, "SaveSelection");
  EXPECT_EQ(saved.Values().FDstDocument, 7);
  EXPECT_EQ(saved.Values().FSelectionsIndex, -1);
  EXPECT_EQ(saved.Values().FName, "Sel 1");

  EXPECT_FALSE(LoadSelectionCommand(7, Data.get()));
  EXPECT_FALSE(DeleteSelectionCommand(Data.get()));
  Data->Selections()->Add("Head", TRect{0, 0, 10, 10});
  Data->Selections()->Add("Tail", TRect{0, 0, 20, 10});
  Data->Selections()->SetActiveIndex(1);
  const TSelectionsCommand load = LoadSelectionCommand(7, Data.get());
  const auto& loaded = ParameterOf<TLoadSelectionCommandParameter>(load, "LoadSelection");
  EXPECT_EQ(loaded.Values().FSrcDocument, 7);
  EXPECT_EQ(loaded.Values().FSelectionsIndex, 1);
  EXPECT_FALSE(loaded.Values().FInvert);
  const TSelectionsCommand drop = DeleteSelectionCommand(Data.get());
  EXPECT_EQ(ParameterOf<TDeleteSelectionCommandParameter>(drop, "DeleteSelection").Values().FSelectionIndex, 1);
}

// A known name is parsed; an unknown name or a missing key gives nullopt; saving writes the name.
TEST_F(SelectionsPaletteModelTest, ThumbnailSizeSessionKey) {
  EXPECT_EQ(LoadSelectionsThumbnailSize({{"Selections.ThumbnailSize", "Big"}}), TSelectionsThumbnailSize::Big);
  EXPECT_EQ(LoadSelectionsThumbnailSize({{"Selections.ThumbnailSize", "Huge"}}), std::nullopt);
  EXPECT_EQ(LoadSelectionsThumbnailSize({}), std::nullopt);
  TSessionValues values;
  SaveSelectionsThumbnailSize(values, TSelectionsThumbnailSize::Small);
  EXPECT_EQ(values["Selections.ThumbnailSize"], "Small");
}

}  // namespace
}  // namespace velvorin
