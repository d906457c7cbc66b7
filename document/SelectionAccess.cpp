/*
 * Implements the selection helpers over the engine document's selection, running each change to
 * the mask inside InsideUpdate. Float locations are rounded to the nearest integer where integer
 * rectangles are needed. The mappings clip the selection to the target's bitmap and give an empty
 * rectangle when the two do not overlap.
 */
#include "document/SelectionAccess.h"

#include <algorithm>
#include <cmath>

#include "document/bitmap/Buffer.h"
#include "tessel/BitmapHelper.h"
#include "tessel/EngineNames.h"
#include "tessel/ItemList.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int32_t RoundEdge(float V) { return int32_t(std::nearbyint(double(V))); }

TRect Rounded(const TFloatRect& R) {
  return TRect{RoundEdge(R.Left), RoundEdge(R.Top), RoundEdge(R.Right), RoundEdge(R.Bottom)};
}

bool IsGroup(const TPixelLayer* Layer) { return Layer->Style() == TLayerStyle::Group; }

}  // namespace

void TSelectionAccess::ReleaseMask() {
  // Without a valid selection there is no mask to release.
  if (!IsPresent()) return;
  TTesselSelection* selection = FDocument->Selection();
  InsideUpdate(*selection, [&] { selection->ReleaseMask(); });
}

void TSelectionAccess::CreateMask(TColorGray16 Value) {
  CreateMask(TRect{0, 0, FDocument->Width(), FDocument->Height()}, Value);
}

void TSelectionAccess::CreateMask(const TRect& Area, TColorGray16 Value) {
  // Any old mask goes first; the new one has Area's size, is placed at Area's top-left and is then
  // filled.
  ReleaseMask();
  TTesselSelection* selection = FDocument->Selection();
  InsideUpdate(*selection, [&] {
    selection->CreateMask(Area.Width(), Area.Height(), Area.Top, Area.Left);
    TTesselBitmap* mask = selection->Mask();
    if (mask->Empty()) return;
    // Only Gray16 and Gray8 masks are filled, and Gray8 gets the value narrowed by Channel16To8;
    // other formats stay as created.
    if (mask->ColorFormat() == TTesselColorFormat::Gray16)
      TTesselBitmapHelper::Clear(*mask, uint16_t(Value));
    else if (mask->ColorFormat() == TTesselColorFormat::Gray8)
      TTesselBitmapHelper::Clear(*mask, uint8_t(Channel16To8(Value)));
  });
}

void TSelectionAccess::AddMask(const TRect& Area, TTesselBitmap* Data, TTesselSelectionAddMode Mode,
                               TSelectionTrimMode TrimMode) {
  if (!Data) return;
  TTesselSelection* selection = FDocument->Selection();
  InsideUpdate(*selection, [&] {
    selection->AddMask(*Data, Area, Mode);
    // Auto trims only for a non-empty Area and a mode other than Normal; Never does not trim.
    const bool trim = TrimMode == TSelectionTrimMode::Always ||
                      (TrimMode == TSelectionTrimMode::Auto && !Area.IsEmpty() && Mode != TTesselSelectionAddMode::Normal);
    if (trim) selection->TrimMask();
  });
}

TFloatRect TSelectionAccess::LocationToLayer(const TPixelLayer* Layer) const {
  if (!Layer || IsGroup(Layer)) return TFloatRect{};
  const TTesselBitmap* pixel = Layer->Pixel();
  // Without a selection the whole bitmap counts as selected.
  if (!IsPresent()) return TFloatRect{0, 0, float(pixel->Width()), float(pixel->Height())};
  const TFloatRect& s = Location();
  const TFloatRect& l = Layer->Location();
  // Example: selection 10,10 to 50,50 on a layer at 30,0 of 40 by 20 gives -20,10,20,50, clipped
  // to 0,10,20,20.
  TFloatRect r{s.Left - l.Left, s.Top - l.Top, s.Right - l.Left, s.Bottom - l.Top};
  r.Left = std::max(r.Left, 0.0f);
  r.Top = std::max(r.Top, 0.0f);
  r.Right = std::min(r.Right, float(pixel->Width()));
  r.Bottom = std::min(r.Bottom, float(pixel->Height()));
  // No overlap yields an empty rectangle.
  if (r.Right < r.Left || r.Bottom < r.Top) return TFloatRect{};
  return r;
}

TRect TSelectionAccess::LocationToSelectionItem(const TSelectionItem* Item) const {
  if (!Item) return TRect{};
  const TTesselBitmap* mask = Item->Mask();
  if (!IsPresent()) return TRect{0, 0, mask->Width(), mask->Height()};
  // Rounded because item locations are integer rectangles.
  const TRect s = Rounded(Location());
  const TRect& l = Item->Location();
  TRect r{s.Left - l.Left, s.Top - l.Top, s.Right - l.Left, s.Bottom - l.Top};
  r = TRect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, mask->Width()),
            std::min(r.Bottom, mask->Height())};
  if (r.Right < r.Left || r.Bottom < r.Top) return TRect{};
  return r;
}

std::unique_ptr<TTesselBuffer> TSelectionAccess::GetSelectedData(const TPixelLayer* Layer) const {
  if (!IsPresent() || !Layer || IsGroup(Layer)) return nullptr;
  const TRect s = Rounded(Location());
  if (s.IsEmpty()) return nullptr;
  TTesselBitmap* pixel = Layer->Pixel();
  auto buffer = std::make_unique<TTesselBuffer>();
  buffer->SetSize(s.Width(), s.Height(), pixel->ColorFormat());
  if (buffer->Empty()) return nullptr;
  // Cleared, so the parts the layer does not reach stay zero.
  TTesselBufferHelper::Clear(*buffer);
  const TRect l = Rounded(Layer->Location());
  const TRect p = Rounded(LocationToLayer(Layer));
  if (p.IsEmpty() || !pixel->TileManager()) return buffer;
  // Where the layer's top-left falls inside the buffer; zero when the layer starts left of or
  // above the selection. Selection left 10 and layer left 30 give dx 20.
  const int32_t dx = std::max(l.Left - s.Left, 0);
  const int32_t dy = std::max(l.Top - s.Top, 0);
  // The copied block must fit the buffer from the destination point on.
  const int32_t w = std::min(p.Width(), s.Width() - dx);
  const int32_t h = std::min(p.Height(), s.Height() - dy);
  if (w <= 0 || h <= 0) return buffer;
  // ReadTileData takes inclusive corners, hence the minus one; the row stride is the buffer's full
  // width in bytes, widened to 64 bits before the multiplication.
  pixel->TileManager()->ReadTileData(p.Left, p.Top, p.Left + w - 1, p.Top + h - 1, buffer->GetPixelPtr(dx, dy),
                                     int64_t(s.Width()) * buffer->Bpp());
  return buffer;
}

}  // namespace velvorin
