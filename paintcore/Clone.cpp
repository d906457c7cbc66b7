#include "paintcore/Clone.h"

#include "document/DocumentData.h"
#include "paintcore/ColorPicker.h"
#include "paintcore/PaintData.h"

namespace velvorin {

void TPaintCoreClone::Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint&) {
  FPaintSession = PaintSession;
  const TPaintCorePaintData* data = PaintSession.PaintData;
  FActive = data->CloneDocument() && data->CloneDocument()->Layer()->Active();
  FDelta = TPoint{data->Settings().CloneSource.X - data->Settings().CloneDestination.X,
                  data->Settings().CloneSource.Y - data->Settings().CloneDestination.Y};
}

void TPaintCoreClone::Clear() {
  FPaintSession.Clear();
  FActive = false;
}

bool TPaintCoreClone::GetPixelRGBA(const TPoint& Position, TColorRGBA16& Color) const {
  if (!FActive) return false;
  TPixelLayer* layer = FPaintSession.PaintData->CloneDocument()->Layer()->Active();
  TColorRGBA16 c;
  if (!GetAverageColor(layer->Pixel(), Position.X + FDelta.X, Position.Y + FDelta.Y, 1, c)) return false;
  Color = c;
  return true;
}

bool TPaintCoreClone::GetPixelRGB(const TPoint& Position, TColorRGB16& Color) const {
  TColorRGBA16 c;
  if (!GetPixelRGBA(Position, c)) return false;
  Color = TColorRGB16{c.B, c.G, c.R};
  return true;
}

}  // namespace velvorin
