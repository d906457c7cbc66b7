/*
 * Runs the Shift-drag brush resize: mouse down hides the brush outline and marching ants, opens a
 * preview overlay and fixes a start point; each move measures the pointer's distance from that
 * point, draws a circle of that radius and refreshes a quick-info showing twice the distance;
 * mouse up removes the overlay and sets the brush size to that doubled distance held to 1 .. 999.
 * The preview overlay's pointer is cleared when the document window frees the overlay first, so
 * every drawing step checks it for null.
 */
#include "tools/painting/ResizeGesture.h"

#include <algorithm>
#include <cmath>

#include "platform/Format.h"
#include "services/Common.h"

namespace velvorin {

namespace {
// Quick-info text asked for anew at every show and update.
class TDynamicQuickInfo : public IQuickInfoContent {
 public:
  // The text is built at each show and update, so the quick-info shows the gesture's latest
  // FDistance rather than the value at mouse down.
  explicit TDynamicQuickInfo(std::function<std::string()> GetText) : FGetText(std::move(GetText)) {}
  std::string GetText() override { return FGetText(); }

 private:
  std::function<std::string()> FGetText;
};
}  // namespace

TPaintingToolPreviewOverlay::~TPaintingToolPreviewOverlay() {
  // Detaches the destroy callback so a window freeing the overlay later cannot write into this
  // destroyed object.
  if (FOverlay) FOverlay->SetOnDestroy(nullptr);
}

void TPaintingToolPreviewOverlay::Create(int32_t DocumentID) {
  // Any previous overlay goes first, so at most one exists; an invalid or unknown document leaves
  // none.
  Remove();
  const std::shared_ptr<IDocument> document = DocumentID == InvalidDocumentID ? nullptr : FDocuments->Get(DocumentID);
  if (!document) return;
  FOverlay = dynamic_cast<TBaseToolEventOverlay*>(
      document->Overlay(TDocumentOverlayOption::Add, &OverlayClass<TBaseToolEventOverlay>));
  // Nulls the pointer when the window frees the overlay, so Overlay() then returns null and
  // callers skip drawing.
  if (FOverlay) FOverlay->SetOnDestroy([this](TTesselPersistent*) { FOverlay = nullptr; });
}

void TPaintingToolPreviewOverlay::Remove() {
  // Clear and Repaint erase the circle from the screen before the overlay is freed; the field is
  // nulled before Free so it never points at a freed overlay.
  TBaseToolEventOverlay* overlay = FOverlay;
  if (!overlay) return;
  overlay->Clear();
  overlay->Repaint();
  FOverlay = nullptr;
  overlay->Free();
}

float TPaintingToolResizeGesture::Scale() const {
  // Without an overlay the scale is 1, so distances stay in viewport pixels.
  return FPreview.Overlay() ? FPreview.Overlay()->GetImageViewerScale() : 1.0f;
}

int32_t TPaintingToolResizeGesture::GetDistance(const TToolMouseEventData& Data, bool Scaled) const {
  const int32_t d = TPointHelper::Distance(FResizeStartPos, Data.ViewportPos);
  const double s = Scaled && FPreview.Overlay() ? Scale() : 1.0;
  // Scaled divides by the viewer scale: a 100 pixel drag at scale 2 gives 50 document pixels.
  return static_cast<int32_t>(std::nearbyint(d / s));
}

void TPaintingToolResizeGesture::ShowCircle(const TToolMouseEventData& Data) {
  TBaseToolEventOverlay* overlay = FPreview.Overlay();
  if (!overlay) return;
  // The circle is drawn in viewport pixels, so its radius is the unscaled distance.
  const int32_t r = GetDistance(Data, false);
  overlay->Clear();
  overlay->AddEllipse(FResizeStartPos.X - r, FResizeStartPos.Y - r, FResizeStartPos.X + r, FResizeStartPos.Y + r);
  overlay->Repaint();
}

void TPaintingToolResizeGesture::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FTarget.HideOutline(DocumentID);
  FTarget.SetMarchingAnts(DocumentID, false);
  FPreview.Create(DocumentID);
  // In legacy mode the circle starts at the pointer and grows from zero.
  if (FTarget.LegacyResize()) {
    FResizeStartPos = Data.ViewportPos;
  } else {
    // The circle of the current size passes through the pointer; 225.25 is radians.
    const int32_t viewerSize =
        FPreview.Overlay() ? static_cast<int32_t>(std::nearbyint(FTarget.GetSize() * double(Scale()))) : FTarget.GetSize();
    const float h = static_cast<float>(viewerSize * -0.5);
    FResizeStartPos = TPoint{Data.ViewportPos.X + static_cast<int32_t>(std::nearbyint(h * std::cos(225.25))),
                             Data.ViewportPos.Y + static_cast<int32_t>(std::nearbyint(-h * std::sin(225.25)))};
  }
  // Taken after the start point is fixed; the quick-info shows twice this, clamped like the final
  // size.
  FDistance = GetDistance(Data, true);
  ShowCircle(Data);
  if (FTarget.QuickInfo) {
    FTarget.QuickInfo->Show(TQuickInfoStyle::StayOnTop, std::make_shared<TDynamicQuickInfo>([this] {
      // Without a localization service the untranslated template is used.
      const std::string text = FTarget.Localization ? FTarget.Localization->TranslateText("Size: %d") : "Size: %d";
      return FormatTranslated(text, "Size: %d", std::clamp(FDistance * 2, 1, 999));
    }));
  }
}

void TPaintingToolResizeGesture::MouseMove(int32_t, const TToolMouseEventData& Data) {
  // Updated before the quick-info refresh so the text lambda reads the new distance.
  FDistance = GetDistance(Data, true);
  ShowCircle(Data);
  if (FTarget.QuickInfo) FTarget.QuickInfo->Update();
}

void TPaintingToolResizeGesture::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (FTarget.QuickInfo) FTarget.QuickInfo->Hide();
  const int32_t d = GetDistance(Data, true);
  FPreview.Remove();
  // A zero distance gives size 1, a 600 pixel distance gives 999; SetSize runs only when the size
  // actually changes.
  const int32_t size = std::clamp(d * 2, 1, 999);
  if (size != FTarget.GetSize()) FTarget.SetSize(DocumentID, size);
  FResizeStartPos = TPoint{};
  FTarget.SetMarchingAnts(DocumentID, true);
}

}  // namespace velvorin
