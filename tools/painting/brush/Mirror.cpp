/*
 * Keeps mirror axes drawn over one document's view. The mirror records the document it is active
 * for and owns at most one overlay, which it creates when that document is invalidated and the
 * mode is not Off, and frees when it deactivates. The overlay holds the mode, the centre in image
 * pixels and the colour, and draws one or two lines through the centre, rotated with the viewer.
 * Changes of centre or mode repaint only the strips the old and new axes cover.
 */
#include "tools/painting/brush/Mirror.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentData.h"
#include "services/Preferences.h"
#include "tessel/LineClipping.h"
#include "tessel/display/BackBufferHelper.h"
#include "tessel/display/Image.h"
#include "tools/BaseHelper.h"
#include "tools/painting/brush/Settings.h"

namespace velvorin {

void TBrushToolPreferences::Load() {
  TPaintingToolPreferences::Load();
  // Reads the mirror colour after the base preferences have loaded, falling back to
  // DefaultMirrorColor.
  FMirrorColor = TValueHelper::AsColorRGB8Def(FPreferences->GetValue(TPreferencesEntry::MirrorColor),
                                              DefaultMirrorColor);
}

void TBrushToolMirrorOverlay::Initialize(TBrushToolMirrorMode Mode, const TPoint& Center, const TColorRGBA8& Color) {
  FMode = Mode;
  FCenter = Center;
  FColor = Color;
}

void TBrushToolMirrorOverlay::RepaintImage(const TRect& R) {
  if (TTesselCustomImage* image = Image()) image->Repaint(R, TTesselImageCoordinates::Image);
}

void TBrushToolMirrorOverlay::SetCenter(const TPoint& Value) {
  if (Value == FCenter) return;
  const TPoint old = FCenter;
  FCenter = Value;
  // One strip spans both the old and the new axis, one pixel past each. For example, X moving from
  // 10 to 20 repaints X 9 to 21 along the full height.
  if (FMode == TBrushToolMirrorMode::Vertical || FMode == TBrushToolMirrorMode::DualAxis)
    RepaintImage(TRect{std::min(old.X, Value.X) - 1, -1, std::max(old.X, Value.X) + 1, 99999});
  if (FMode == TBrushToolMirrorMode::Horizontal || FMode == TBrushToolMirrorMode::DualAxis)
    RepaintImage(TRect{-1, std::min(old.Y, Value.Y) - 1, 99999, std::max(old.Y, Value.Y) + 1});
}

void TBrushToolMirrorOverlay::Clear() {
  // Leaving Off early spares a repaint; otherwise the axes' strips are repainted so the lines
  // disappear.
  if (FMode == TBrushToolMirrorMode::Off) return;
  FMode = TBrushToolMirrorMode::Off;
  Repaint();
}

void TBrushToolMirrorOverlay::Repaint() {
  RepaintImage(TRect{-1, FCenter.Y - 1, 99999, FCenter.Y + 1});
  RepaintImage(TRect{FCenter.X - 1, -1, FCenter.X + 1, 99999});
}

void TBrushToolMirrorOverlay::Paint(TTesselCustomImage* Image, const TRect& ClipRect) {
  if (!Visible() || FMode == TBrushToolMirrorMode::Off || !Image) return;
  TTesselBackBuffer* buffer = PaintBuffer();
  if (!buffer) return;
  const TRect b = Image->GetBitmapRect();
  // The centre goes from image pixels to view pixels by the view's scale and offset, truncated.
  const TPoint c{static_cast<int32_t>(std::trunc(FCenter.X * Image->Scale() + Image->OffsetHorz())),
                 static_cast<int32_t>(std::trunc(FCenter.Y * Image->Scale() + Image->OffsetVert()))};
  const uint32_t color = uint32_t(FColor.A) << 24 | uint32_t(FColor.R) << 16 | uint32_t(FColor.G) << 8 | FColor.B;
  const auto line = [&](TPoint A, TPoint B) {
    A = Rotated(A);
    B = Rotated(B);
    int32_t x1 = A.X, y1 = A.Y, x2 = B.X, y2 = B.Y;
    // A line wholly outside the clip rectangle is skipped.
    if (!ClipLine(x1, y1, x2, y2, ClipRect.Left, ClipRect.Top, ClipRect.Right, ClipRect.Bottom)) return;
    TTesselBackBufferHelper::Line(*buffer, x1, y1, x2, y2, color, TTesselDrawMode::Copy, false);
  };
  if (FMode == TBrushToolMirrorMode::Vertical || FMode == TBrushToolMirrorMode::DualAxis)
    line({c.X, b.Top}, {c.X, b.Bottom});
  if (FMode == TBrushToolMirrorMode::Horizontal || FMode == TBrushToolMirrorMode::DualAxis)
    line({b.Left, c.Y}, {b.Right, c.Y});
}

TBrushToolMirror::~TBrushToolMirror() {
  // Detaches the destroy callback so an overlay outliving the mirror does not write into it.
  if (FOverlay) FOverlay->SetOnDestroy(nullptr);
}

void TBrushToolMirror::Activate() {
  const int32_t id = GetActiveDocumentID(*FDocuments);
  // With no active document the mirror keeps its current document.
  if (id != InvalidDocumentID) Activate(id);
}

void TBrushToolMirror::Activate(int32_t DocumentID) {
  if (DocumentID == FDocumentID) return;
  FDocumentID = DocumentID;
  Invalidate(DocumentID);
}

void TBrushToolMirror::Deactivate() {
  // The ID is reset when this scope ends, after RemoveOverlay has run, even if it throws.
  struct TForget {
    int32_t& ID;
    ~TForget() { ID = InvalidDocumentID; }
  } forget{FDocumentID};
  RemoveOverlay(true);
}

void TBrushToolMirror::Invalidate(int32_t DocumentID) {
  if (DocumentID != FDocumentID) return;
  RemoveOverlay(true);
  if (FSettings->GetMirrorMode() != TBrushToolMirrorMode::Off) CreateOverlay(FDocumentID, true);
}

void TBrushToolMirror::Update() {
  if (!FOverlay) return;
  const TColorRGB8 c = FPreferences->MirrorColor();
  // Only the colour is stored here, with full alpha; nothing is repainted.
  FOverlay->SetColor(TColorRGBA8{c.B, c.G, c.R, 0xFF});
}

void TBrushToolMirror::Update(const TPoint& Center) {
  if (FOverlay) FOverlay->SetCenter(Center);
}

void TBrushToolMirror::CreateOverlay(int32_t DocumentID, bool Repaint) {
  // Any previous overlay is freed without repainting its axes.
  RemoveOverlay(false);
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!document || !data) return;
  FOverlay = dynamic_cast<TBrushToolMirrorOverlay*>(
      document->Overlay(TDocumentOverlayOption::Add, &OverlayClass<TBrushToolMirrorOverlay>));
  if (!FOverlay) return;
  const TColorRGB8 c = FPreferences->MirrorColor();
  FOverlay->Initialize(FSettings->GetMirrorMode(), data->ToolSettings()->BrushMirrorCenter(),
                       TColorRGBA8{c.B, c.G, c.R, 0xFF});
  // If the document frees the overlay, the pointer is cleared, so the mirror never holds a freed
  // overlay.
  FOverlay->SetOnDestroy([this](TTesselPersistent*) { FOverlay = nullptr; });
  if (Repaint) FOverlay->Repaint();
}

void TBrushToolMirror::RemoveOverlay(bool Clear) {
  TBrushToolMirrorOverlay* overlay = FOverlay;
  if (!overlay) return;
  if (Clear) overlay->Clear();
  // FOverlay is cleared before Free, so nothing reads it while the overlay is being freed.
  FOverlay = nullptr;
  overlay->Free();
}

}  // namespace velvorin
