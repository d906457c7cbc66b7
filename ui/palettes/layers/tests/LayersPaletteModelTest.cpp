// The Layers palette's model without a window: a layer's row, which buttons apply to
// the active layer where it stands in the stack, and the lock buttons' rule.
#include <gtest/gtest.h>

#include "ui/palettes/layers/LayersPaletteModel.h"
#include "ui/palettes/tests/PaletteModelTesting.h"

namespace velvorin {
namespace {

class LayersPaletteModelTest : public testing::PaletteModelTest {};

TEST_F(LayersPaletteModelTest, RowCarriesTheLayersFacts) {
  const auto data = MakeDocument(120, 90, 2);
  TPixelLayer& layer = *data->Layer()->GetLayer(2);
  layer.SetLocking(TLayerLocking{TLayerLock::Transparency});
  const TLayerRow row = ReadLayerRow(layer);
  EXPECT_EQ(row.ID, layer.ID());
  EXPECT_EQ(row.Index, 2);
  EXPECT_EQ(row.Name, "Layer 2");
  EXPECT_TRUE(row.Visible);
  EXPECT_FALSE(row.Background);
  EXPECT_FALSE(row.Group);
  EXPECT_EQ(row.Locking, TLayerLocking{TLayerLock::Transparency});
  EXPECT_EQ(row.Opacity, 100);
  EXPECT_TRUE(ReadLayerRow(*data->Layer()->GetLayer(0)).Background);
}

// Buttons of the active layer at each place of a background and two layers.
TEST_F(LayersPaletteModelTest, ButtonsFollowThePlaceInTheStack) {
  const auto data = MakeDocument(120, 90, 2);
  struct TCase {
    int32_t Index;
    bool MoveUp, MoveDown, Delete, MergeDown, Settings, Blending;
  };
  const TCase cases[] = {
      {0, false, false, false, false, false, false},  // the background: only new and copy
      {1, true, false, true, true, true, true},       // just above the background: merges into it, stays above it
      {2, false, true, true, true, true, true},       // the top layer merges into the one below
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Index);
    const TLayerButtons b = LayerButtonsFor(*data, *data->Layer()->GetLayer(c.Index));
    EXPECT_TRUE(b.NewLayer && b.NewGroup && b.Copy);
    EXPECT_EQ(b.MoveUp, c.MoveUp);
    EXPECT_EQ(b.MoveDown, c.MoveDown);
    EXPECT_EQ(b.Delete, c.Delete);
    EXPECT_EQ(b.MergeDown, c.MergeDown);
    EXPECT_EQ(b.Settings, c.Settings);
    EXPECT_EQ(b.Blending, c.Blending);
  }
}

TEST_F(LayersPaletteModelTest, AGroupHasNoBlendingAndAnEmptyOneNothingToMerge) {
  const auto data = MakeDocument(120, 90, 1);
  ASSERT_TRUE(data->Layer()->NewGroup("Figure", TLayerColor::Default(), false, -1));
  const TPixelLayer& group = *data->Layer()->GetLayer(data->Layer()->Count() - 1);
  ASSERT_EQ(group.Style(), TLayerStyle::Group);
  const TLayerRow row = ReadLayerRow(group);
  EXPECT_TRUE(row.Group);
  const TLayerButtons b = LayerButtonsFor(*data, group);
  EXPECT_FALSE(b.Blending);
  EXPECT_FALSE(b.MergeDown);
  EXPECT_TRUE(b.Settings);
}

TEST_F(LayersPaletteModelTest, LockAllComesAndGoesOverTheOtherLocks) {
  const TLayerLocking none, position{TLayerLock::Position}, all{TLayerLock::All};
  const TLayerLocking positionAndAll{TLayerLock::Position, TLayerLock::All};
  EXPECT_EQ(NewLayerLocking(none, false, false, true), all);
  EXPECT_EQ(NewLayerLocking(position, true, false, true), positionAndAll);
  // Releasing Lock all keeps what was locked beside it.
  EXPECT_EQ(NewLayerLocking(positionAndAll, true, false, false), position);
  EXPECT_EQ(NewLayerLocking(none, true, true, false), (TLayerLocking{TLayerLock::Position, TLayerLock::Transparency}));
  EXPECT_EQ(NewLayerLocking(position, false, false, false), none);
}

}  // namespace
}  // namespace velvorin
