// Pinned results of the nearest-neighbour transfers over mixed alphas: the digest of
// every destination pixel after blending a noisy layer onto a noisy back buffer through
// a rotation, a skew and several stretches. Any change in sampling or blending of even
// one pixel changes a digest.
#include <gtest/gtest.h>

#include <cstring>

#include "tessel/BackBuffer.h"
#include "tessel/Composite.h"
#include "tessel/Transfer.h"
#include "tessel/Transformation.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;
using F = TTesselColorFormat;

// Mixes the bits of V with shifts, xors and multiplies so that neighbouring inputs give unrelated
// words; the mix is fixed, so the pinned digests can be reproduced.
uint32_t Noise(uint32_t V) {
  V ^= V >> 16;
  V *= 0x7FEB352Du;
  V ^= V >> 15;
  V *= 0x846CA68Bu;
  return V ^ (V >> 16);
}

// Alphas 0, 255 and in between, so every branch of the blend is taken.
uint32_t LayerPixel(int X, int Y) {
  const uint32_t n = Noise(uint32_t(X) * 7919u + uint32_t(Y) * 104729u);
  // The top two bits pick the alpha: 0 gives transparent, 1 opaque, and 2 or 3 a middle value
  // taken from bits 8 to 15.
  const uint32_t choice = n >> 30;
  const uint32_t a = choice == 0 ? 0 : choice == 1 ? 255 : (n >> 8) & 0xFF;
  // The colour stays in the low 24 bits and the alpha goes in the top byte.
  return (n & 0xFFFFFF) | a << 24;
}

// Folds every byte of the buffer, in order, into a 64-bit hash by xor and multiply, so one changed
// byte anywhere changes the result.
uint64_t Digest(const TTesselBuffer& B) {
  uint64_t h = 1469598103934665603ull;
  const uint8_t* p = B.Bits();
  for (int64_t i = 0; i < B.Size(); ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

class TransferFixtureTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Layer.SetSize(300, 200, F::RGBA8);
    Paint<uint32_t>(Layer, LayerPixel);
  }
  void TearDown() override {
    Layer.Delete();
    EngineTest::TearDown();
  }
  // Each run starts from the same noise, written 4 bytes per pixel, so the digest depends only on
  // the transfer.
  void Reset(int W, int H) {
    Back.SetSize(W, H, F::RGBA8);
    for (int i = 0; i < W * H; ++i) {
      const uint32_t v = Noise(uint32_t(i) + 12345u);
      std::memcpy(Back.Bits() + size_t(i) * 4, &v, 4);
    }
  }
  uint64_t Transformed(void (*Build)(TTesselAffineTransformation&)) {
    Reset(320, 240);
    TTesselAffineTransformation t;
    // The corners 299 and 199 are the last pixels of the 300 by 200 layer.
    t.SetSrcRect(TFloatRect{0, 0, 299, 199});
    Build(t);
    // The transfer maps through the prepared form, so preparing must come after all the building
    // steps.
    t.PrepareTransform();
    TTesselTransformParams p{&t, t.GetTransformedBounds(), Back.BoundsRect(), Back.BoundsRect(), Layer.BoundsRect(),
                             {0, 0, 0, 0}, CompositePixelProcs(F::RGBA8, F::RGBA8, TTesselBlendMode::Blend)};
    TransformTransfer(Back, Layer, p);
    return Digest(Back);
  }
  uint64_t Stretched(int W, int H, bool Magnification) {
    Reset(W, H);
    TTesselStretchTransferParams p;
    // The source rectangle is inset from the layer, so the stretch starts and ends away from the
    // bitmap's own edges.
    p.SrcRect = TRect{3, 5, 290, 197};
    p.DstRect = p.DstClip = Back.BoundsRect();
    p.CombineCallBack = CompositeLineProcs(F::RGBA8, F::RGBA8, TTesselBlendMode::Blend);
    p.Magnification = Magnification;
    StretchTransfer(Back, Layer, p);
    return Digest(Back);
  }

  TTesselBitmap Layer;
  TTesselBackBuffer Back;
};

TEST_F(TransferFixtureTest, TransformedBlendsArePinned) {
  // Rotates by 30 degrees about the layer's centre (150, 100).
  EXPECT_EQ(Transformed([](TTesselAffineTransformation& t) { t.Rotate(150, 100, 30); }), 7535508875099254206ull);
  EXPECT_EQ(Transformed([](TTesselAffineTransformation& t) {
              t.Rotate(150, 100, -117);
              t.Translate(10.5f, -3.25f);
            }),
            10531052155314540446ull);
  EXPECT_EQ(Transformed([](TTesselAffineTransformation& t) {
              t.Skew(0.3f, -0.2f);
              t.Scale(0.45f, 1.7f);
            }),
            11027856082573938321ull);
  // Strong reductions gather only the mapped pixels.
  EXPECT_EQ(Transformed([](TTesselAffineTransformation& t) {
              t.Scale(0.06f, 0.09f);
              t.Rotate(0, 0, 21);
              t.Translate(100, 50);
            }),
            13088122785875739815ull);
}

TEST_F(TransferFixtureTest, StretchedBlendsArePinned) {
  // A 143 by 96 destination reduces the 287 by 192 source, 611 by 401 enlarges it, and 37 by 300
  // reduces one axis while enlarging the other.
  EXPECT_EQ(Stretched(143, 96, false), 6625386820370041574ull);
  EXPECT_EQ(Stretched(143, 96, true), 13294826247439622122ull);
  EXPECT_EQ(Stretched(611, 401, true), 13995181304577664585ull);
  EXPECT_EQ(Stretched(611, 401, false), 77466175922714845ull);
  EXPECT_EQ(Stretched(37, 300, true), 16649151065206905974ull);
}

}  // namespace
}  // namespace velvorin
