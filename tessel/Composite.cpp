/*
 * Fills the compositor tables by first setting every cell to a do-nothing default and then letting
 * each source format's module register its kernels, keeps the result in one lazily built static,
 * and looks up the onto-clear line procedure with range checks.
 */
#include "tessel/Composite.h"

#include "tessel/CompositeGray16.h"
#include "tessel/CompositeGray8.h"
#include "tessel/CompositeRGB16.h"
#include "tessel/CompositeRGB8.h"
#include "tessel/CompositeRGBA16.h"
#include "tessel/CompositeRGBA8.h"
#if __has_include("tessel/CompositeImpasto8.h")
#include "tessel/CompositeImpasto8.h"
// Impasto modules are optional: without their header the matching registration is not compiled in,
// and the cells it would fill keep their defaults.
#define VELVORIN_HAS_IMPASTO8_COMPOSITE 1
#endif
#if __has_include("tessel/CompositeImpasto16.h")
#include "tessel/CompositeImpasto16.h"
#define VELVORIN_HAS_IMPASTO16_COMPOSITE 1
#endif

namespace velvorin {

void CompositePixelNone(const void*, void*, uint16_t, TTesselPersistent*) {}

void CompositeLineNone(const void*, void*, uint32_t, uint16_t, TTesselPersistent*) {}

void InitCompositeTables(TCompositeTables& Tables) {
  Tables.Pixel.fill(&CompositePixelNone);
  Tables.Line.fill(&CompositeLineNone);
  Tables.LineOntoClear.fill(nullptr);
}

void RegisterCompositeFunctions(TCompositeTables& Tables) {
  // Needed first: the local tables in CompositeTables start uninitialised, and cells no module
  // writes must hold the defaults.
  InitCompositeTables(Tables);
  RegisterCompositeGray8(Tables);
  RegisterCompositeGray16(Tables);
  RegisterCompositeRGB8(Tables);
  RegisterCompositeRGB16(Tables);
  RegisterCompositeRGBA8(Tables);
  RegisterCompositeRGBA16(Tables);
#ifdef VELVORIN_HAS_IMPASTO8_COMPOSITE
  RegisterCompositeImpasto8(Tables);
#endif
#ifdef VELVORIN_HAS_IMPASTO16_COMPOSITE
  RegisterCompositeImpasto16(Tables);
#endif
}

const TCompositeTables& CompositeTables() {
  // Built once (thread-safe static initialisation) and never written afterwards.
  static const TCompositeTables tables = [] {
    TCompositeTables t;
    RegisterCompositeFunctions(t);
    return t;
  }();
  return tables;
}

TLineCombineEvent CompositeLineOntoClearProc(TTesselColorFormat Source, TTesselColorFormat Target,
                                             TTesselBlendMode Mode) {
  // Out-of-range inputs give nullptr, the same answer as a cell without an onto-clear procedure,
  // so the caller falls back to clearing.
  if (unsigned(Source) >= unsigned(TesselColorFormatCount) || unsigned(Target) >= unsigned(TesselColorFormatCount) ||
      unsigned(Mode) >= unsigned(TesselBlendModeCount))
    return nullptr;
  return CompositeTables().LineOntoClear[CompositeIndex(Source, Target, Mode)];
}

}  // namespace velvorin
