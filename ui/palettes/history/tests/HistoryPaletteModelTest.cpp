// The History palette's model without a window: its rows, the entry the document is
// at and which of the step and clear buttons apply.
#include <gtest/gtest.h>

#include "document/history/History.h"
#include "ui/palettes/history/HistoryPaletteModel.h"
#include "ui/palettes/tests/PaletteModelTesting.h"

namespace velvorin {
namespace {

class HistoryPaletteModelTest : public testing::PaletteModelTest {
 protected:
  // The add object lives to the end of the call. After two calls the history holds three entries,
  // so each step is in place by the time AddStep returns.
  void AddStep(THistory& History, const std::string& Caption, THistoryEntryKind Kind) {
    THistoryAdd add = History.BeginAdd(Caption, Kind);
  }
};

TEST_F(HistoryPaletteModelTest, NoHistoryShowsNothingAndAllowsNothing) {
  const THistoryState state = ReadHistoryState(nullptr);
  EXPECT_TRUE(state.Rows.empty());
  EXPECT_EQ(state.Current, -1);
  EXPECT_FALSE(state.CanStepBack() || state.CanStepForward() || state.CanClear());
}

TEST_F(HistoryPaletteModelTest, RowsAndButtonsFollowTheEntryTheDocumentIsAt) {
  const auto data = MakeDocument();
  THistory& history = *data->History();
  THistoryState state = ReadHistoryState(&history);
  // A new document starts with one entry, its opening state, and that entry is current; a single
  // row allows no step and no clear.
  ASSERT_EQ(state.Rows.size(), 1u);
  EXPECT_EQ(state.Current, 0);
  EXPECT_FALSE(state.CanStepBack() || state.CanStepForward() || state.CanClear());

  AddStep(history, "Brush", THistoryEntryKind::BrushTool);
  AddStep(history, "Move", THistoryEntryKind::MoveTool);
  state = ReadHistoryState(&history);
  ASSERT_EQ(state.Rows.size(), 3u);
  EXPECT_EQ(state.Rows[1].Caption, "Brush");
  EXPECT_EQ(state.Rows[2].Kind, THistoryEntryKind::MoveTool);
  // The latest step is current, so only stepping back and clearing apply.
  EXPECT_EQ(state.Current, 2);
  EXPECT_TRUE(state.CanStepBack());
  EXPECT_FALSE(state.CanStepForward());
  EXPECT_TRUE(state.CanClear());

  THistoryItemRestoreOptions options;
  // Steps to the first entry, which leaves the two steps ahead of it.
  ASSERT_TRUE(history.Step(0, options));
  state = ReadHistoryState(&history);
  EXPECT_EQ(state.Current, 0);
  EXPECT_FALSE(state.CanStepBack());
  EXPECT_TRUE(state.CanStepForward());
}

}  // namespace
}  // namespace velvorin
