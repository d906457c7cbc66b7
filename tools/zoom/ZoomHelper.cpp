/*
 * Step zooming walks the fixed ZoomToolSteps table, and the settings direction flips while Shift,
 * or Alt with Ctrl, is held. Each helper method looks the document up by its ID and does nothing,
 * or returns a neutral value, when it is gone. A zoom sets the scale, then Refresh updates the
 * document list, repaints the whole window and names the new scale as a percentage in the quick
 * info. An area zoom fits the dragged extent along the view's shorter side. ScrollDocument then
 * either follows the pointer or centres the document.
 */
#include "tools/zoom/ZoomHelper.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "document/DocumentData.h"
#include "platform/Format.h"
#include "tools/BaseHelper.h"
#include "tools/QuickInfoText.h"

namespace velvorin {

float GetNextZoomValue(float Current, TZoomToolDirection Direction) {
  if (Direction == TZoomToolDirection::ZoomIn) {
    // This relies on the ascending order. For example, 0.4 zooms in to 0.5, and 32 or more stays
    // at 32.
    for (float step : ZoomToolSteps)
      if (step > Current) return step;
    return ZoomToolSteps[std::size(ZoomToolSteps) - 1];
  }
  float result = Current;
  // The loop keeps the last smaller step, so 0.4 zooms out to 0.333. At 0.0625 or below nothing is
  // smaller and Current is returned unchanged.
  for (float step : ZoomToolSteps)
    if (step < Current) result = step;
  return result;
}

TZoomToolDirection GetZoomDirection(TZoomToolDirection Setting, const TToolMouseEventData& Data) {
  const bool invert = Data.Shift.Contains(TShiftStateItem::ssShift) ||
                      (Data.Shift.Contains(TShiftStateItem::ssAlt) && Data.Shift.Contains(TShiftStateItem::ssCtrl));
  if (!invert) return Setting;
  return Setting == TZoomToolDirection::ZoomIn ? TZoomToolDirection::ZoomOut : TZoomToolDirection::ZoomIn;
}

std::string FormatZoomPercent(float Scale) {
  // The percentage is rounded to hundredths before printing. Scale 0.333 gives 3330 / 100 = 33.3,
  // printed "33.30" and trimmed to "33.3".
  const double percent = std::nearbyint(double(Scale) * 100.0 * 100.0) / 100.0;
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), percent, std::chars_format::fixed, 2);
  // If to_chars fails, the text is empty and the trimming below leaves it empty.
  std::string text(buffer, error == std::errc() ? end : buffer);
  // "0.##": no trailing zeros, no lone point.
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

void TZoomToolHelper::ZoomDocument(int32_t DocumentID, float Scale) {
  const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID);
  if (!document) return;
  document->SetScale(Scale);
  Refresh(*document);
}

void TZoomToolHelper::ZoomDocument(int32_t DocumentID, TZoomToolDirection Direction) {
  const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID);
  if (!document) return;
  // Going through the ID overload looks the document up again and ends in Refresh.
  ZoomDocument(DocumentID, GetNextZoomValue(document->GetScale(), Direction));
}

void TZoomToolHelper::Refresh(IDocument& Document) {
  FDocuments->Update(Document.ID());
  Document.Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  ShowQuickInfo(Document.GetScale());
}

void TZoomToolHelper::ShowQuickInfo(float Scale) {
  const std::string text = Format(FLocalization->TranslateText("Zoom: %s %s").c_str(), FormatZoomPercent(Scale),
                                  FLocalization->TranslateText("%"));
  FQuickInfo->Show(TQuickInfoStyle::AutoHide, MakeStaticQuickInfoText(text));
}

bool TZoomToolHelper::CanAreaZoom(int32_t DocumentID, const TSize& Size) {
  const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID);
  if (!document) return false;
  const TRect view = document->Viewport();
  // The view's shorter side decides which extent must be non-zero. A 600 by 400 view needs a
  // height, and a square view also tests the height.
  return view.Width() < view.Height() ? Size.Width != 0 : Size.Height != 0;
}

float TZoomToolHelper::GetAreaZoomValue(int32_t DocumentID, const TSize& Size) {
  const std::shared_ptr<IDocument> document = GetDocument(*FDocuments, DocumentID);
  if (!document || !CanAreaZoom(DocumentID, Size)) return 1.0f;
  const TRect view = document->Viewport();
  const float scale = document->GetScale();
  // abs lets a leftward or upward drag count. A view 400 wide at scale 1 with a 100-wide drag
  // gives 4.0.
  if (view.Width() < view.Height()) return scale * (float(view.Width()) / float(std::abs(Size.Width)));
  return scale * (float(view.Height()) / float(std::abs(Size.Height)));
}

void TZoomToolHelper::ScrollDocument(int32_t DocumentID, const TPoint& Pos, bool ToCenter) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data) return;
  const float scale = document->GetScale();
  const TRect view = document->Viewport();
  const int32_t w = data->Width(), h = data->Height();
  // Either side of the rounded, scaled document exceeding the view counts as larger. A 1000 by 800
  // document at 0.5 is 500 by 400, so it is centred in a 600 by 500 view.
  if (view.Width() < std::lrint(w * scale) || view.Height() < std::lrint(h * scale))
    document->Scroll(Pos.X, Pos.Y, ToCenter ? TDocumentScrollOption::ToCenter : TDocumentScrollOption::ToCursor);
  else
    document->Scroll(w / 2, h / 2, TDocumentScrollOption::ToCenter);
}

}  // namespace velvorin
