#pragma once
// Every dab ends here: the renderer copies the layer rectangle under the mask (pixels,
// impasto depth, selection) into its context, lets the paint procedures change the
// copies, captures the touched tiles for undo, writes the copies back and reports the
// repainted area. A procedure that works pixel by pixel (TPaintCorePaintReach::Pixel)
// on a dab without depth paints the layer's tiles in place instead: the touched tiles
// are captured first, then the procedure runs once per tile on the part of the dab in
// it, with no copy out or back.
#include <cstdint>
#include <vector>

#include "paintcore/Buffer.h"
#include "paintcore/ImpastoMaskSetup.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"
#include "tessel/Types.h"

namespace velvorin {

class TPaintCoreRegistry;
class TPaintCoreUndo;
class TPaintCoreImpasto;
class TPaintCorePaintData;

enum class TPaintCoreRendererOption : uint8_t { KeepPixel, KeepImpasto };
using TPaintCoreRendererOptions = TEnumSet<TPaintCoreRendererOption>;

// Fills Selection (Area's size in layer pixels, the selection mask's format, already
// allocated) with zeros and then with the part of the document's selection that
// overlaps Area.
void ReadSelectionArea(const TPaintCorePaintData& PaintData, const TRect& Area, TPaintCoreBuffer& Selection);

class TPaintCoreRendererContext {
 public:
  explicit TPaintCoreRendererContext(TPaintCoreRegistry* Registry);
  void Setup(TPaintCorePaintData* PaintData) { FPaintData = PaintData; }
  // Prepares the context for one dab whose mask centre lies at document pixel (X, Y):
  // its bounds, the selection under them and, unless the dab paints in place, a copy of
  // the layer's pixels (and depth) there.
  void Initialize(int32_t X, int32_t Y, int32_t MaskWidth, int32_t MaskHeight,
                  TPaintCorePaintSettingsRepaintAxis CurrentAxis, bool InPlace = false);
  // Captures the bounds' tiles for undo, then runs Proc once per layer tile the bounds
  // touch, with Pixel(), Bounds(), Offset() and Selection() narrowed to the part in that
  // tile: Pixel() is then a view into the tile (a row stride of the tile's width).
  void PaintInPlace(const TPaintCoreBuffer& Mask, const TPaintCoreRendererPaintProc& Proc);
  // Captures undo, writes back what was copied and releases.
  void Finalize();

  TPaintCorePaintData* PaintData() const { return FPaintData; }
  const TPoint& Position() const { return FPosition; }
  TPaintCorePaintSettingsRepaintAxis Axis() const { return FAxis; }
  const TRect& Bounds() const { return FBounds; }
  const TPoint& Offset() const { return FOffset; }
  TPaintCoreBuffer& Pixel() { return FPixel; }
  TPaintCoreBuffer& Impasto() { return FImpasto; }
  TPaintCoreBuffer& Selection() { return FSelection; }
  TPaintCoreRendererOptions& Options() { return FOptions; }

 private:
  void Release();
  // Points Buffer at Store, grown to the rectangle: no allocation per dab once warm.
  static void Bind(TPaintCoreBuffer& Buffer, std::vector<uint8_t>& Store, int32_t Width, int32_t Height,
                   TTesselColorFormat Format);
  void ReadSelection();

  TPaintCoreUndo* FUndo = nullptr;
  TPaintCorePaintData* FPaintData = nullptr;
  TPoint FPosition;
  TPaintCorePaintSettingsRepaintAxis FAxis = PaintCoreNoAxis;
  TRect FBounds;
  TPoint FOffset;
  TPaintCoreBuffer FPixel;
  TPaintCoreBuffer FImpasto;
  TPaintCoreBuffer FSelection;
  TPaintCoreRendererOptions FOptions;
  std::vector<uint8_t> FPixelStore;
  std::vector<uint8_t> FImpastoStore;
  std::vector<uint8_t> FSelectionStore;
};

class TPaintCoreRenderer {
 public:
  explicit TPaintCoreRenderer(TPaintCoreRegistry* Registry) : FRegistry(Registry) {}
  ~TPaintCoreRenderer();

  void Initialize();
  void Setup(const TPaintCorePaintSession& PaintSession);
  // One dab with the stroke method's paint procedure and the impasto paint. A Shared
  // mask is kept by the caller for later dabs: paint procedures that may rewrite their
  // mask (a selection clears the Words it leaves out) get a copy of it.
  void RenderMask(TPaintCorePaintSettingsRepaintAxis Axis, const TPaintCoreBuffer& Mask,
                  const TPaintCorePaintPoint& CurrentPoint, bool Shared = false);
  // The same with the caller's two procedures.
  void RenderMask(TPaintCorePaintSettingsRepaintAxis Axis, const TPaintCoreBuffer& Mask,
                  const TPaintCorePaintPoint& CurrentPoint, const TPaintCoreRendererPaintProc& PixelPaintProc,
                  const TPaintCoreRendererPaintProc& ImpastoPaintProc);
  TPaintCoreRendererContext* Context() const { return FContext; }

 private:
  // One dab of a per-pixel procedure, on the layer's tiles in place.
  void RenderInPlace(TPaintCorePaintSettingsRepaintAxis Axis, const TPaintCoreBuffer& Mask,
                     const TPaintCorePaintPoint& CurrentPoint, const TPaintCoreRendererPaintProc& PixelPaintProc);

  TPaintCoreRegistry* FRegistry;
  TPaintCoreImpasto* FImpasto = nullptr;
  TPaintCorePaintSession FPaintSession;
  TPaintCoreRendererContext* FContext = nullptr;
  TPaintCorePaintSettingsRepaintAxis FAxis = 1;
  std::vector<uint8_t> FMaskStore;  // the copies of shared masks
};

}  // namespace velvorin
