#pragma once
// Documents for the operation tests and a reference composition that applies the
// engine's compositor pixel by pixel, independent of projections and transfers.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "document/LayerAccess.h"
#include "document/tests/DocumentTestSupport.h"
#include "tessel/Composite.h"
#include "tessel/Transfer.h"
#include "tessel/tests/EngineTestSupport.h"

namespace velvorin {

class OperationsTest : public DocumentTest {
 protected:
  // A layer of size W x H at (X, Y) whose pixels come from Value(x, y).
  template <class TValue>
  TPixelLayer* AddPainted(const std::string& Name, int32_t X, int32_t Y, int32_t W, int32_t H, TValue Value,
                          int32_t Index = -1) {
    TPixelLayer* layer = AddPixel(*Doc, Name, Index, W, H);
    layer->SetLocation(TFloatRect{float(X), float(Y), float(X + W), float(Y + H)});
    if (layer->Pixel()->ColorFormat() == TTesselColorFormat::RGBA16) {
      // A 16-bit document: the same colours, widened.
      const auto wide = [](uint8_t V) { return uint16_t((uint32_t(V) * 32768 + 127) / 255); };
      engine_testing::Paint<TColorRGBA16>(*layer->Pixel(), [&](int X, int Y) {
        const TColorRGBA8 c = Value(X, Y);
        return TColorRGBA16{wide(c.B), wide(c.G), wide(c.R), wide(c.A)};
      });
    } else {
      engine_testing::Paint<TColorRGBA8>(*layer->Pixel(), Value);
    }
    return layer;
  }
  static TColorRGBA8 Solid(uint8_t B, uint8_t G, uint8_t R, uint8_t A = 255) { return TColorRGBA8{B, G, R, A}; }
};

// A 200 x 100 RGB8 document with helpers for selections and layer indexes.
class SelectionDocumentTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(200, 100);
  }
  // Selects the document rectangle R fully.
  static void Select(TDocumentData& D, const TRect& R) { D.Selection()->CreateMask(R, 32768); }
  void Select(const TRect& R) { Select(*Doc, R); }
  int32_t IndexOf(TPixelLayer* Layer) { return Doc->Layer()->IndexOf(Layer->ID()); }
};

// The document's visible layers composed over transparent RGBA8, bottom first,
// each through the compositor's pixel procedure with its own master alpha.
inline std::vector<TColorRGBA8> ReferenceComposite(TTesselDocument& Document) {
  const int32_t w = Document.Width(), h = Document.Height();
  std::vector<TColorRGBA8> out(size_t(w) * h, TColorRGBA8{0, 0, 0, 0});
  TTesselLayerCollection* layers = Document.Layers();
  for (int32_t i = 0; i < layers->Count(); ++i) {
    auto* layer = dynamic_cast<TTesselBitmapLayer*>(layers->Items(i));
    if (!layer || !layer->Visible() || layer->Pixel()->Empty()) continue;
    TTesselBitmap& pixel = *layer->Pixel();
    const TFloatRect& loc = layer->Location();
    const std::vector<uint8_t> src = engine_testing::ReadAll(pixel);
    const TPixelCombineEvent combine =
        CompositePixelProcs(pixel.ColorFormat(), TTesselColorFormat::RGBA8, pixel.BlendMode());
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const int32_t sx = x - int32_t(loc.Left), sy = y - int32_t(loc.Top);
        if (sx < 0 || sy < 0 || sx >= pixel.Width() || sy >= pixel.Height()) continue;
        combine(&src[(size_t(sy) * pixel.Width() + sx) * pixel.Bpp()], &out[size_t(y) * w + x], pixel.RealAlpha(),
                nullptr);
      }
  }
  return out;
}

inline std::vector<TColorRGBA8> ReadRGBA(TTesselBitmap& Bitmap) {
  const std::vector<uint8_t> bytes = engine_testing::ReadAll(Bitmap);
  std::vector<TColorRGBA8> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

inline bool operator==(const TColorRGBA8& A, const TColorRGBA8& B) { return std::memcmp(&A, &B, sizeof A) == 0; }
inline std::ostream& operator<<(std::ostream& Os, const TColorRGBA8& C) {
  return Os << "(" << int(C.B) << ", " << int(C.G) << ", " << int(C.R) << ", " << int(C.A) << ")";
}

inline bool SamePixels(const std::vector<TColorRGBA8>& A, const std::vector<TColorRGBA8>& B) {
  return A.size() == B.size() && std::memcmp(A.data(), B.data(), A.size() * sizeof(TColorRGBA8)) == 0;
}

}  // namespace velvorin
