/*
 * BitmapState reduces a bitmap to its size, color format and a 64-bit XXHash of its pixels.
 * DocumentState builds that, together with the layer, selection, guide, grid and impasto settings,
 * into one line-based text, so two document states compare with a single string equality.
 * HistoryDocumentTest builds a 200x150 RGB8 document and a history over it, started with a "New"
 * entry. It adds helpers to add and paint layers, undo, redo and read the state. Tests keep a
 * State from before a change and compare it with the state after undo or redo.
 */
#pragma once
// A document with its own history for the data-kind tests, and a text that
// describes everything undo must bring back: geometry, layers (properties, groups,
// text, pixel and relief hashes), the active layer, the selection, the saved
// selections, guides, the perspective grid and the impasto lighting.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "services/Hash.h"
#include "tessel/BitmapHelper.h"
#include "tessel/Impasto.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin::history_testing {

inline std::string BitmapState(TTesselBitmap* Bitmap) {
  // Null and empty bitmaps give the same text, so they compare as equal.
  if (!Bitmap || Bitmap->Empty()) return "empty";
  // Width times height times bytes per pixel; the size_t cast on the first factor makes the whole
  // product size_t, so for example 200x150x4 gives a 120000-byte buffer without int overflow.
  std::vector<uint8_t> pixels(size_t(Bitmap->Width()) * Bitmap->Height() * Bitmap->Bpp());
  TTesselBitmapHelper::ReadRect(*Bitmap, 0, 0, Bitmap->Width(), Bitmap->Height(), pixels.data());
  char text[96];
  // snprintf never writes past the 96 chars; the size, format and 16 hex digits fit well within
  // that.
  std::snprintf(text, sizeof text, "%dx%d f%d h%016llx", Bitmap->Width(), Bitmap->Height(),
                int(Bitmap->ColorFormat()), (unsigned long long)XXHash64(pixels.data(), pixels.size(), 0));
  return text;
}

inline std::string RectText(const TFloatRect& R) {
  std::ostringstream s;
  s << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom;
  return s.str();
}

inline std::string DocumentState(TDocumentData& Doc) {
  std::ostringstream s;
  TTesselDocument& data = *Doc.Data();
  s << "doc " << data.Width() << "x" << data.Height() << " dpi" << data.DPI() << " mode" << int(data.ColorMode())
    << " active" << Doc.Layer()->ActiveIndex() << "\n";
  // Layers are listed by index, so a change in stacking order changes the text even when every
  // layer's properties are equal.
  for (int32_t i = 0; i < Doc.Layer()->Count(); ++i) {
    TPixelLayer* l = Doc.Layer()->GetLayer(i);
    // A layer outside any group writes master -1.
    s << "layer " << l->ID() << " '" << l->Name() << "' style" << int(l->Style()) << " vis" << l->Visible()
      << " op" << int(l->Opacity()) << " bm" << int(l->BlendMode()) << " loc" << RectText(l->Location()) << " opt"
      << l->Options().Bits() << " lock" << l->Locking().Bits() << " color" << l->Color().ToAlphaColor() << " master"
      << (l->Master() ? l->Master()->ID() : -1) << " fill" << l->Pixel()->FillColor().R << "/"
      << l->Pixel()->FillColor().A << " px " << BitmapState(l->Pixel()) << " imp " << BitmapState(l->Impasto());
    // Group members are written in link order, so a reordered membership shows up as a difference.
    if (auto* group = dynamic_cast<TGroupLayer*>(l)) {
      s << " expanded" << group->Expanded() << " members";
      for (TPixelLayer* m : group->LinkedLayers()) s << " " << m->ID();
    }
    if (auto* text = dynamic_cast<TTextLayer*>(l)) {
      s << " font '" << text->FontName() << "' " << text->FontSize() << " " << int(text->FontStyle()) << " "
        << text->FontOptions().Bits() << " " << int(text->FontColor().R) << " " << text->FontLeading() << " "
        << text->FontTracking() << " " << int(text->TextAlignment()) << " " << text->Displacement() << " text";
      for (const auto& line : text->TextData()) s << " [" << line << "]";
    }
    s << "\n";
  }
  TSelectionAccess& selection = *Doc.Selection();
  s << "selection " << selection.IsPresent();
  // Location and mask are written only when a selection is present.
  if (selection.IsPresent()) s << " loc" << RectText(selection.Location()) << " " << BitmapState(selection.Mask());
  s << "\nsaved active" << Doc.Selections()->ActiveIndex() << "\n";
  for (int32_t i = 0; i < Doc.Selections()->Count(); ++i) {
    TSelectionItem* item = Doc.Selections()->Get(i);
    const TRect& r = item->Location();
    s << "saved " << item->ID() << " '" << item->Name() << "' " << r.Left << "," << r.Top << "," << r.Right << ","
      << r.Bottom << " " << BitmapState(item->Mask()) << "\n";
  }
  TGridAccess& grid = *Doc.Grid();
  s << "guides visible" << grid.GuidesVisible();
  for (int32_t i = 0; i < grid.GuidesCount(); ++i)
    s << " " << int(grid.GetGuide(i).Orientation) << ":" << grid.GetGuide(i).Position;
  // Of the two perspective colors, only the horizontal red and the vertical green channels are
  // written.
  s << "\npersp " << grid.PerspectiveVisible() << grid.PerspectiveHVisible() << grid.PerspectiveVVisible() << " "
    << grid.PerspectivePoint1().X << "," << grid.PerspectivePoint1().Y << " " << grid.PerspectivePoint2().X << ","
    << grid.PerspectivePoint2().Y << " " << grid.PerspectiveSpacing() << " " << int(grid.PerspectiveHColor().R)
    << " " << int(grid.PerspectiveVColor().G) << "\n";
  const TTesselImpasto& imp = *data.Impasto();
  s << "impasto " << imp.Visible() << " " << imp.LightPositionX() << " " << imp.LightPositionY() << " "
    << imp.Diffuse() << " " << imp.Specular() << " " << imp.Highlight() << "\n";
  return s.str();
}

class HistoryDocumentTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(256 << 20);
    Doc = std::make_unique<TDocumentData>("", 200, 150, 72, TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
    History = std::make_unique<THistory>(Doc.get(), 64);
    // Start makes the first entry; the edge-case tests expect EntryIndex 0 after undoing their
    // single step.
    History->Start("New");
  }
  void TearDown() override {
    // The history is reset before the document because it was built with a pointer to it.
    History.reset();
    Doc.reset();
    TesselMemoryTest::TearDown();
  }

  // Public: the tables of cases drive the fixture from outside.
 public:
  // Returns the active layer after NewPixel, taking the new layer to be the active one; Index -1
  // is passed on unchanged as the position.
  TPixelLayer* AddPixel(const std::string& Name, int32_t Index = -1, int32_t W = 100, int32_t H = 80) {
    Doc->Layer()->NewPixel(Name, W, H, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, Index);
    return Doc->Layer()->Active();
  }
  void Paint(TPixelLayer* Layer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint32_t Color) {
    // Writes straight into the layer's pixels, so nothing is recorded in the history.
    TTesselBitmapHelper::FillRect8(*Layer->Pixel(), X1, Y1, X2, Y2, Color);
  }
  std::string State() { return DocumentState(*Doc); }
  // Undo and Redo share Options, so after each call it holds what that step reported.
  bool Undo() { return History->StepBack(Options); }
  bool Redo() { return History->StepForward(Options); }
  TDocumentData* D() { return Doc.get(); }

  std::unique_ptr<TDocumentData> Doc;
  std::unique_ptr<THistory> History;
  THistoryItemRestoreOptions Options;
};

}  // namespace velvorin::history_testing
