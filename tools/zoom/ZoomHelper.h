#pragma once
// The zoom tool's arithmetic and its work on a document window: the zoom steps, the
// factor of a zoom rectangle, the scroll after a zoom and the quick info that names
// the new scale. Main thread.
#include <memory>
#include <string>

#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "tools/interfaces/ViewTools.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The view scales a step zoom visits, in increasing order; 0.333 and 0.666 as written.
inline constexpr float ZoomToolSteps[] = {0.0625f, 0.125f, 0.25f, 0.333f, 0.5f, 0.666f, 1, 2, 3,
                                          4,       5,      6,     7,      8,    12,     16, 32};

// In: the first step above Current (32 at the top); out: the last step below Current
// (Current itself at the bottom).
float GetNextZoomValue(float Current, TZoomToolDirection Direction);
// The direction of a gesture: Shift, or Alt with Ctrl, turns the setting round.
TZoomToolDirection GetZoomDirection(TZoomToolDirection Setting, const TToolMouseEventData& Data);
// "0.##" of Scale in percent, in the C locale ("33.3", "6.25", "200").
std::string FormatZoomPercent(float Scale);

class TZoomToolHelper {
 public:
  TZoomToolHelper(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IQuickInfo> QuickInfo,
                  std::shared_ptr<ILocalization> Localization)
      : FDocuments(std::move(Documents)), FQuickInfo(std::move(QuickInfo)), FLocalization(std::move(Localization)) {}

  void ZoomDocument(int32_t DocumentID, float Scale);
  void ZoomDocument(int32_t DocumentID, TZoomToolDirection Direction);
  // Refreshes the window and names its scale in the quick info.
  void Refresh(IDocument& Document);
  void ShowQuickInfo(float Scale);
  // The scale that fits the dragged extent into the view along the view's shorter
  // side; 1.0 without a window. Zero along that side has no factor: the caller treats
  // such a drag as a click (CanAreaZoom).
  float GetAreaZoomValue(int32_t DocumentID, const TSize& Size);
  bool CanAreaZoom(int32_t DocumentID, const TSize& Size);
  // Keeps Pos under the pointer (or centres it) when the scaled document is larger
  // than the view, else centres the document.
  void ScrollDocument(int32_t DocumentID, const TPoint& Pos, bool ToCenter);

  IDocuments& Documents() const { return *FDocuments; }
  IQuickInfo& QuickInfo() const { return *FQuickInfo; }
  ILocalization& Localization() const { return *FLocalization; }

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
