// The warp's displacement fields and its transformation.
#include <gtest/gtest.h>

#include "paintcore/brushmethod/Transformation.h"
#include "paintcore/brushmethod/VectorMap.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

using P = TPaintCoreFixedPoint;
// The tiled fields keep their cells in the tile engine.
class TiledVectorMapTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(16 << 20);
  }
};
using WarpTransformationTest = TiledVectorMapTest;
constexpr int32_t One = 65536;

TEST(VectorMapTest, SizeCellsAndFloatForms) {
  TPaintCoreVectorMap map;
  EXPECT_EQ(map.Width(), 0);
  map.SetSize(4, 3);
  EXPECT_EQ(map.BoundsRect(), (TRect{0, 0, 4, 3}));
  EXPECT_EQ(map.Vectors().size(), 12u);
  map.SetFixedVector(3, 2, P{5, -6});
  EXPECT_EQ(map.Vectors()[11], (P{5, -6}));  // row by row
  map.SetSize(4, 3);                         // the same size keeps the cells
  EXPECT_EQ(map.GetFixedVector(3, 2), (P{5, -6}));
  map.SetFloatVector(1, 1, TPaintCoreFloatPoint{1.5f, -2.25f});
  EXPECT_EQ(map.GetFixedVector(1, 1), (P{98304, -147456}));
  EXPECT_EQ(map.GetFloatVector(1, 1), (TPaintCoreFloatPoint{1.5f, -2.25f}));
  // Outside the map the checked forms read nothing and write nothing.
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{4, 0}, std::pair{0, 3}, std::pair{0, -1}}) {
    map.SetFixedVectorS(x, y, P{9, 9});
    map.SetFloatVectorS(x, y, TPaintCoreFloatPoint{9, 9});
    EXPECT_EQ(map.GetFixedVectorS(x, y), P{});
    EXPECT_EQ(map.GetFloatVectorS(x, y), TPaintCoreFloatPoint{});
  }
  map.Clear();
  EXPECT_EQ(map.GetFixedVector(1, 1), P{});
  map.SetFixedVector(0, 0, P{1, 1});
  map.SetSize(5, 3);  // a new size starts at zero
  EXPECT_EQ(map.GetFixedVector(0, 0), P{});
  map.SetSize(-3, 7);
  EXPECT_EQ(map.Width(), 0);
  EXPECT_EQ(map.Height(), 7);
  EXPECT_TRUE(map.Vectors().empty());
}

TEST_F(TiledVectorMapTest, FreshFieldsReadZeroAndFlushedCellsPersist) {
  TPaintCoreTiledVectorMap map;
  map.LoadVectors(0, 0, 10, 10);  // no field yet: nothing happens
  EXPECT_TRUE(map.Vectors().empty());
  map.SetSize(150, 90);
  map.LoadVectors(0, 0, 150, 90);
  for (const P& v : map.Vectors()) ASSERT_EQ(v, P{});
  map.SetFixedVector(70, 65, P{3 * One, -One});
  map.SetFixedVector(149, 89, P{7, 7});
  map.FlushVectors();
  map.LoadVectors(60, 60, 80, 70);
  EXPECT_EQ(map.VectorsArea(), (TRect{60, 60, 80, 70}));
  EXPECT_EQ(map.GetFixedVector(70, 65), (P{3 * One, -One}));
  EXPECT_EQ(map.GetFixedVectorS(59, 65), P{});  // outside the loaded rectangle
  // Unflushed changes are lost at the next load.
  map.SetFixedVector(61, 61, P{1, 2});
  map.LoadVectors(60, 60, 80, 70);
  EXPECT_EQ(map.GetFixedVector(61, 61), P{});
  // A new size is a new, empty field.
  map.SetSize(150, 90);
  map.LoadVectors(60, 60, 80, 70);
  EXPECT_EQ(map.GetFixedVector(70, 65), P{});
}

TEST_F(TiledVectorMapTest, SafeLoadsStopBeforeTheLastColumnAndRow) {
  TPaintCoreTiledVectorMap map;
  map.SetSize(100, 80);
  map.LoadVectorsS(-5, -9, 130, 200);
  EXPECT_EQ(map.VectorsArea(), (TRect{0, 0, 99, 79}));
  map.SetFixedVectorS(99, 10, P{1, 1});
  EXPECT_EQ(map.GetFixedVectorS(99, 10), P{});
  // An empty rectangle leaves nothing loaded: reads give zero, writes go nowhere.
  map.LoadVectors(10, 10, 10, 20);
  EXPECT_TRUE(map.Vectors().empty());
  map.SetFixedVectorS(10, 10, P{5, 5});
  EXPECT_EQ(map.GetFixedVectorS(10, 10), P{});
  map.FlushVectors();
  map.LoadVectors(0, 0, 20, 20);
  EXPECT_EQ(map.GetFixedVector(10, 10), P{});
}

TEST_F(TiledVectorMapTest, BilinearSamples) {
  TPaintCoreTiledVectorMap map;
  map.SetSize(64, 64);
  // Loaded one column left of the field: that column reads zero but takes writes.
  map.LoadVectors(-1, 0, 4, 4);
  map.SetFixedVector(-1, 0, P{1000, 0});
  map.SetFixedVector(0, 0, P{3000, 0});
  map.SetFixedVector(1, 0, P{100, -50});
  map.SetFixedVector(2, 0, P{201, 50});
  map.SetFixedVector(1, 1, P{-300, 400});
  map.SetFixedVector(3, 3, P{8000, -8000});
  struct TCase {
    int64_t X, Y;
    P Expected;
  };
  const TCase cases[] = {
      {1 * One, 0, P{100, -50}},                     // a whole position is the cell itself
      {1 * One + One / 2, 0, P{150, 0}},             // 150.5 rounds to even
      {1 * One, One / 2, P{-100, 175}},              // half-way down
      {-One / 2, 0, P{2000, 0}},                     // -0.5 lies between cells -1 and 0
      {3 * One + One / 2, 3 * One, P{4000, -4000}},  // the corner beyond the area counts as zero
      {3 * One, 3 * One + One / 4, P{6000, -6000}},
      {-5 * One, 0, P{0, 0}},
  };
  for (const TCase& c : cases) EXPECT_EQ(map.GetFixedVectorXS(c.X, c.Y), c.Expected) << c.X << " " << c.Y;
}

// A transformation set up the way the warp uses it: source and mapping rectangles both
// span the field, scaling 1.
void Prepare(TPaintCoreWarpTransformation& T, int32_t W, int32_t H) {
  T.VectorMap().SetSize(W, H);
  const TFloatRect whole{0, 0, float(W - 1), float(H - 1)};
  T.SetSrcRect(whole);
  T.SetMappingRect(whole);
  T.PrepareTransform();
  T.VectorMap().LoadVectors(0, 0, W, H);
}

TEST_F(WarpTransformationTest, SourcePositionsIn256ths) {
  TPaintCoreWarpTransformation t;
  Prepare(t, 40, 30);
  EXPECT_TRUE(t.TransformValid());
  t.VectorMap().SetFixedVector(10, 10, P{98304, -147456});  // (1.5, -2.25)
  t.VectorMap().SetFixedVector(3, 4, P{One / 2, One / 2});
  t.VectorMap().SetFixedVector(2, 0, P{-5 * One, 0});
  struct TCase {
    int32_t X, Y;
    bool Moved;
    int32_t SX, SY;
  };
  const TCase cases[] = {{10, 10, true, 2944, 1984},
                         {3, 4, true, 896, 1152},
                         {2, 0, true, -768, 0},
                         {5, 5, false, 1280, 1280},
                         {39, 29, false, 9984, 7424}};
  for (const TCase& c : cases) {
    int32_t sx = 0, sy = 0;
    EXPECT_EQ(t.TransformEx256(c.X, c.Y, sx, sy), c.Moved) << c.X;
    EXPECT_EQ(sx, c.SX) << c.X;
    EXPECT_EQ(sy, c.SY) << c.X;
    t.Transform256(c.X, c.Y, sx, sy);
    EXPECT_EQ(sx, c.SX) << c.X;
    EXPECT_EQ(sy, c.SY) << c.X;
  }
  // Outside the loaded field the checked form finds no displacement.
  int32_t sx, sy;
  EXPECT_FALSE(t.TransformEx256(-3, 100, sx, sy));
  EXPECT_EQ(sx, -768);
  t.Transform(7, 8, sx, sy);
  EXPECT_EQ(sx, 7);
  EXPECT_EQ(sy, 8);
  EXPECT_EQ(t.GetTransformedBounds(), (TRect{-2147483647, -2147483647, 2147483647, 2147483647}));
  EXPECT_FALSE(t.HasTransformedBounds());
}

TEST_F(WarpTransformationTest, ScalingAndOffsetTakeEffectWhenPrepared) {
  TPaintCoreWarpTransformation t;
  Prepare(t, 40, 30);
  t.VectorMap().SetFixedVector(10, 10, P{98304, -147456});
  t.Scale(2, 2);
  int32_t sx, sy;
  t.Transform256(10, 10, sx, sy);
  EXPECT_EQ(sx, 2944);  // not prepared yet
  t.PrepareTransform();
  t.Transform256(10, 10, sx, sy);
  EXPECT_EQ(sx, 3328);
  EXPECT_EQ(sy, 1408);
  t.SetOffset(TFloatPoint{1.4f, 0.6f});  // destination (11, 11) reads cell (10, 10)
  EXPECT_TRUE(t.TransformEx256(11, 11, sx, sy));
  EXPECT_EQ(sx, (11 * 256) + 768);
  EXPECT_EQ(sy, (11 * 256) - 1152);
}

// A field one cell wide has no extent to divide by: the axis keeps the identity scale.
TEST_F(WarpTransformationTest, OneCellWideFieldsDoNotDivideByZero) {
  TPaintCoreWarpTransformation t;
  Prepare(t, 1, 30);
  t.VectorMap().SetFixedVector(0, 5, P{One / 2, One});
  int32_t sx, sy;
  ASSERT_TRUE(t.TransformEx256(0, 5, sx, sy));
  EXPECT_EQ(sx, 128);
  EXPECT_EQ(sy, 1536);
  TPaintCoreWarpTransformation u;
  Prepare(u, 30, 1);
  u.VectorMap().SetFixedVector(5, 0, P{One, One / 2});
  ASSERT_TRUE(u.TransformEx256(5, 0, sx, sy));
  EXPECT_EQ(sx, 1536);
  EXPECT_EQ(sy, 128);
}

}  // namespace
}  // namespace velvorin
