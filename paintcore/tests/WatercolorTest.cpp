// The watercolour wash: polygon routines, clipping and rasterisation, the layer stack
// and the dab masks it gives.
#include <cmath>
#include <cstring>

#include "paintcore/WatercolorPolygons.h"
#include "paintcore/tests/BrushTypeTestSupport.h"
#include "platform/Random.h"
#include "tessel/ChannelConversation.h"
#include "tessel/InstructionSet.h"
#include "tessel/ThreadPool.h"

namespace velvorin::paint_testing {
namespace {

uint16_t MaxOf(const TPaintCoreBuffer& M) {
  const auto* p = static_cast<const uint16_t*>(M.Data);
  return *std::max_element(p, p + int64_t(M.Width) * M.Height);
}

TEST(WatercolorPolygons, RegularPolygonsAndTheirSizes) {
  const TPaintCorePolygon square = CreateRegularPolygon(4, 10, 0);
  ASSERT_EQ(PolygonPointCount(square), 4);
  const TPaintCoreFloatPoint expected[] = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(square[size_t(i)].X, expected[i].X, 1e-5);
    EXPECT_NEAR(square[size_t(i)].Y, expected[i].Y, 1e-5);
  }
  EXPECT_EQ(GetPolygonSize(square), (TSize{20, 20}));
  // The origin always counts.
  EXPECT_EQ(GetPolygonSize({{2, 2}, {5, 3}, {4, 6.4f}}), (TSize{5, 6}));
  EXPECT_EQ(GetMaxPolygonSize({{{0, 0}, {9, 1}}, {{0, 0}, {2, 7}}}), (TSize{9, 7}));
}

TEST(WatercolorPolygons, DeformingDoublesAndSimplifyingThins) {
  TPaintCorePolygon p = CreateRegularPolygon(5, 20, 0.3f);
  DeformPolygon(p, 0, false);
  ASSERT_EQ(PolygonPointCount(p), 10);
  // Amplitude 0: each new vertex is its edge's midpoint.
  EXPECT_NEAR(p[1].X, (p[0].X + p[2].X) / 2, 1e-4);
  SimplifyPolygon(p, 15);
  EXPECT_EQ(PolygonPointCount(p), 5);
  TPaintCorePolygon line{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 0}};
  SimplifyPolygon(line, 2);
  EXPECT_EQ(line, (TPaintCorePolygon{{0, 0}, {2, 0}, {5, 0}}));
}

TEST(WatercolorPolygons, FlowZeroKeepsTheBaseARegularPolygon) {
  RandomSeed(3);
  for (int i = 0; i < 40; ++i) {
    const TPaintCorePolygon base = CreateBasePolygon(40, 0, 25);
    ASSERT_GE(PolygonPointCount(base), 3);
    for (const TPaintCoreFloatPoint& v : base) {
      const double r = std::hypot(v.X, v.Y);
      // On the outline of a 3- to 6-gon of radius 20: between its inner and outer radius.
      ASSERT_LE(r, 20.001);
      ASSERT_GE(r, 9.999);
    }
  }
}

TEST(WatercolorPolygons, AFinerFringeKeepsMoreVertices) {
  RandomSeed(4);
  const auto vertices = [](uint8_t Fringe) {
    int n = 0;
    for (int i = 0; i < 60; ++i) n += PolygonPointCount(CreateBasePolygon(60, 50, Fringe));
    return n;
  };
  EXPECT_LT(vertices(0), vertices(100));
}

TEST(WatercolorPolygons, LayerCountFollowsTheRate) {
  const TPaintCorePolygon base = CreateRegularPolygon(4, 10, 0);
  for (const uint8_t rate : {uint8_t(0), uint8_t(1), uint8_t(50), uint8_t(100)}) {
    const TPaintCorePolygonList layers = BuildLayerPolygons(base, rate);
    EXPECT_EQ(int(layers.size()), rate + 25);
    for (const TPaintCorePolygon& p : layers) ASSERT_GE(PolygonPointCount(p), 4 * 4);
  }
}

// Layers deformed on the pool are the ones deformed one by one from the shared source,
// and the source goes on where one-by-one deformation leaves it.
TEST(WatercolorPolygons, LayerPolygonsBuiltOnThePoolMatchOneByOne) {
  for (const uint8_t rate : {uint8_t(0), uint8_t(40)}) {
    RandomSeed(21 + rate);
    const TPaintCorePolygon base = CreateBasePolygon(50, 60, 40);
    RandomSeed(3);
    TPaintCorePolygonList expected(size_t(rate) + 25);
    for (TPaintCorePolygon& polygon : expected) {
      polygon = base;
      const int32_t times = RandomInteger(4) + 2;
      for (int32_t i = 0; i < times; ++i) DeformPolygon(polygon, 3.0f, true);
    }
    const int32_t after = RandomInteger(1 << 30);
    for (TTesselThreadPool* pool : {static_cast<TTesselThreadPool*>(nullptr), &TesselThreadPool()}) {
      RandomSeed(3);
      const TPaintCorePolygonList layers = BuildLayerPolygons(base, rate, pool);
      EXPECT_EQ(RandomInteger(1 << 30), after);
      ASSERT_EQ(layers.size(), expected.size());
      for (size_t k = 0; k < layers.size(); ++k) {
        ASSERT_EQ(layers[k].size(), expected[k].size()) << k;
        ASSERT_EQ(std::memcmp(layers[k].data(), expected[k].data(), layers[k].size() * sizeof(layers[k][0])), 0)
            << int(rate) << " " << k;
      }
    }
  }
}

TEST(WatercolorPolygons, ClippingKeepsMissesAndCutsAcrossSides) {
  const TPaintCoreRectF rect{0, 0, 10, 10};
  const TPaintCorePolygon inside{{1, 1}, {9, 1}, {5, 8}};
  EXPECT_EQ(ClipPolygon(inside, rect), inside);
  EXPECT_TRUE(ClipPolygon({{11, 1}, {19, 1}, {15, 8}}, rect).empty());
  EXPECT_TRUE(ClipPolygon({}, rect).empty());
  const TPaintCorePolygon across = ClipPolygon({{-5, 5}, {5, -5}, {15, 5}, {5, 15}}, rect);
  ASSERT_FALSE(across.empty());
  for (const TPaintCoreFloatPoint& v : across) {
    ASSERT_GE(v.X, 0);
    ASSERT_LE(v.X, 10);
    ASSERT_GE(v.Y, 0);
    ASSERT_LE(v.Y, 10);
  }
  EXPECT_EQ(across.size(), 8u);  // the diamond with its four tips cut off
}

TEST(WatercolorPolygons, RasterisedSquaresCoverWholePixels) {
  TPaintCoreBuffer mask = RasterizePolygon({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, 20, 20);
  TPaintCoreBufferHolder holder(mask);
  int full = 0, touched = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      const uint16_t v = mask.Row<uint16_t>(y)[x];
      full += v == 32768;
      touched += v != 0;
    }
  EXPECT_EQ(full, 100);
  EXPECT_EQ(touched, 100);
  EXPECT_EQ(mask.Row<uint16_t>(5)[5], 32768);
  EXPECT_EQ(mask.Row<uint16_t>(4)[4], 0);
  // Half a pixel of cover gives half the coverage.
  TPaintCoreBuffer half = RasterizePolygon({{-5, -5}, {0.5f, -5}, {0.5f, 5}, {-5, 5}}, 20, 20);
  EXPECT_EQ(half.Row<uint16_t>(7)[10], Channel8To16Table[128]);
  FreePaintCoreBuffer(half);
  // Wholly outside: no coverage at all.
  TPaintCoreBuffer outside = RasterizePolygon({{30, 30}, {40, 30}, {40, 40}}, 20, 20);
  EXPECT_EQ(MaxOf(outside), 0);
  FreePaintCoreBuffer(outside);
}

TEST(WatercolorPolygons, LayersPullTheMaskTowardTheirCoverage) {
  TPaintCoreBuffer mask = CreateZeroPaintCoreBuffer(4, 1, TTesselColorFormat::Gray16);
  std::fill_n(static_cast<uint16_t*>(mask.Data), 4, uint16_t(20000));
  TPaintCoreWatercolorMask empty{1157, CreateZeroPaintCoreBuffer(4, 1, TTesselColorFormat::Gray16)};
  empty.BlendInto(mask);
  EXPECT_EQ(mask.Row<uint16_t>(0)[0], (20000u * 32768u + (0u - 20000u) * 1157u) >> 15);
  TPaintCoreWatercolorMask other{1157, CreateZeroPaintCoreBuffer(3, 1, TTesselColorFormat::Gray16)};
  const uint16_t before = mask.Row<uint16_t>(0)[0];
  other.BlendInto(mask);  // sizes differ: skipped
  EXPECT_EQ(mask.Row<uint16_t>(0)[0], before);
  FreePaintCoreBuffer(mask);
  FreePaintCoreBuffer(empty.Data);
  FreePaintCoreBuffer(other.Data);
}

TEST(WatercolorPolygons, DabMasksStayBelowFullAndZeroWhereNoLayerReaches) {
  for (TTesselThreadPool* pool : {static_cast<TTesselThreadPool*>(nullptr), &TesselThreadPool()}) {
    for (int i = 0; i < 10; ++i) {
      TPaintCoreBuffer mask = BuildWatercolorMask(CreateBasePolygon(30, 40, 25), 30, 50, pool);
      TPaintCoreBufferHolder holder(mask);
      ASSERT_FALSE(IsPaintCoreBufferEmpty(mask));
      EXPECT_LT(MaxOf(mask), 32768);
      EXPECT_GT(MaxOf(mask), 0);
      // The mask has room around the largest layer: its corners are never reached.
      EXPECT_EQ(mask.Row<uint16_t>(0)[0], 0);
      EXPECT_EQ(mask.Row<uint16_t>(mask.Height - 1)[mask.Width - 1], 0);
    }
  }
}

// The layer stack laid on one layer at a time from fresh whole-mask coverages, with
// the opacities drawn the way a dab draws them.
TPaintCoreBuffer ReferenceStack(const TPaintCorePolygonList& Polygons, const TSize& Size) {
  TPaintCoreBuffer mask = CreateZeroPaintCoreBuffer(Size.Width, Size.Height, TTesselColorFormat::Gray16);
  std::vector<uint16_t> opacities;
  for (size_t k = 0; k < Polygons.size(); ++k) opacities.push_back(Channel8To16Table[size_t(RandomInteger(10))]);
  for (size_t k = 0; k < Polygons.size(); ++k) {
    if (opacities[k] == 0) continue;
    TPaintCoreWatercolorMask layer{opacities[k], RasterizePolygon(Polygons[k], Size.Width, Size.Height)};
    layer.BlendInto(mask);
    FreePaintCoreBuffer(layer.Data);
  }
  return mask;
}

// Restores the instruction-set level when a test ends.
struct TLevelGuard {
  TTesselInstructionSet Saved = InstructionSet();
  ~TLevelGuard() { SetInstructionSet(Saved); }
};

// Row bands rasterising every layer themselves on any number of threads, skipped blank
// areas and the vector blend must all give the plain scalar layer-by-layer stack, bit
// for bit, also where a mask too small for the layers cuts them.
TEST(WatercolorPolygons, DabMasksMatchThePlainStackOnAnyNumberOfThreads) {
  TLevelGuard guard;
  TTesselThreadPool pair(1);
  for (const uint16_t size : {uint16_t(8), uint16_t(30), uint16_t(90)})
    for (const uint8_t rate : {uint8_t(0), uint8_t(60)})
      for (const bool cut : {false, true}) {
        RandomSeed(40 + size + rate);
        const TPaintCorePolygonList polygons = BuildLayerPolygons(CreateBasePolygon(size, 70, 30), rate);
        TSize maskSize = WatercolorMaskSize(polygons, size);
        if (cut) maskSize = TSize{maskSize.Width * 2 / 3, maskSize.Height / 2};
        RandomSeed(7);
        SetInstructionSet(TTesselInstructionSet::Scalar);
        TPaintCoreBuffer expected = ReferenceStack(polygons, maskSize);
        TPaintCoreBufferHolder expectedHolder(expected);
        SetInstructionSet(guard.Saved);
        for (TTesselThreadPool* pool : {static_cast<TTesselThreadPool*>(nullptr), &pair, &TesselThreadPool()}) {
          TPaintCoreBuffer mask = CreatePaintCoreBuffer(maskSize.Width, maskSize.Height, TTesselColorFormat::Gray16);
          TPaintCoreBufferHolder holder(mask);
          RandomSeed(7);
          RenderPolygonsTo(polygons, mask, pool);
          ASSERT_EQ(std::memcmp(mask.Data, expected.Data, size_t(PaintCoreBufferSize(mask))), 0)
              << size << " " << int(rate) << " " << cut << " " << (pool ? pool->WorkerCount() : -1);
        }
      }
}

using WatercolorStrokeTest = BrushTypeTestBase;

// Many washes at once on the engine pool, each with its own layers.
TEST_F(WatercolorStrokeTest, WashesOfEveryRateAndFlowPaintCleanly) {
  for (const uint8_t rate : {uint8_t(1), uint8_t(75)})
    for (const uint8_t flow : {uint8_t(0), uint8_t(100)}) {
      TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA16, 120, 80);
      TPaintCorePaintSettings s = TypeSettings(PaintCoreTypeID::Watercolor, 18);
      s.Document = Doc.get();
      s.BrushSettings.Water_Rate = rate;
      s.BrushSettings.Water_Flow = flow;
      s.BrushSettings.Water_RateController = TPaintCoreInputController::Random;
      Errors.clear();
      ASSERT_TRUE(Stroke(s, {Sample(20, 40), Sample(100, 40)}));
      EXPECT_TRUE(Errors.empty()) << Errors.front();
      EXPECT_GT(PixelAt<TColorRGBA16>(layer->Pixel(), 60, 40).A, 0) << int(rate) << " " << int(flow);
    }
}

}  // namespace
}  // namespace velvorin::paint_testing
