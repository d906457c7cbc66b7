/*
 * Wraps TSeams for tiled bitmaps. CalculateSeams computes the seam order of a bitmap through a
 * read proxy and turns any std::exception into a logged warning and a null result. ApplySeams
 * checks format and sizes before carving Source into Dest with CarveSeams. One computation can
 * serve several pictures of the same size.
 */
#include "document/operations/SeamCarving.h"

#include <exception>

#include "document/operations/Carver.h"
#include "services/Log.h"

namespace velvorin {

namespace {
using Log = TLog<TSeams>;

// In the seam frame both bitmaps must match OrigHeight across the axis; only the source must also
// span OrigWidth along it, since Dest has the new length.
bool FitsSeams(const TTesselBitmap& Bitmap, const TSeams& Seams, bool Source) {
  const bool across = Seams.Direction() == TSeamsDirection::Horizontal;
  const int32_t length = across ? Bitmap.Width() : Bitmap.Height();
  const int32_t other = across ? Bitmap.Height() : Bitmap.Width();
  return other == Seams.OrigHeight() && (!Source || length == Seams.OrigWidth());
}
}  // namespace

std::unique_ptr<TSeams> CalculateSeams(TTesselBitmap* Bitmap, TSeamsDirection Direction,
                                       const TProcessProgressEvent& ProgressEvent) {
  if (!Bitmap || Bitmap->Empty()) return nullptr;
  try {
    TProxyPixelMap source(Bitmap, true);
    auto seams = std::make_unique<TSeams>(&source, Direction);
    seams->Calculate(ProgressEvent);
    return seams;
  } catch (const std::exception& e) {
    Log::Warning(e, "Seams could not be computed");
    return nullptr;
  }
}

bool ApplySeams(TTesselBitmap* Source, TTesselBitmap* Dest, const TSeams* Seams,
                const TProcessProgressEvent& ProgressEvent) {
  if (!Seams || !Source || !Dest) return false;
  // A Dest of the source's own size is refused: there would be nothing to carve.
  if (Source->Width() == Dest->Width() && Source->Height() == Dest->Height()) return false;
  if (Source->ColorFormat() != Dest->ColorFormat() || !FitsSeams(*Source, *Seams, true) ||
      !FitsSeams(*Dest, *Seams, false))
    return false;
  TProcessProgress progress;
  progress.OnPercentChanged = ProgressEvent;
  // The progress is sized at OrigHeight units for CarveSeams to advance.
  progress.Init(Seams->OrigHeight());
  InsideUpdate(*Dest, [&] {
    TProxyPixelMap source(Source, true);
    TProxyPixelMap dest(Dest, false);
    CarveSeams(source, dest, *Seams, progress);
  });
  return true;
}

}  // namespace velvorin
