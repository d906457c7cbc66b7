#pragma once
// Paint thickness: for every dab a height field (the normal-map source) is built from
// the mask, surface normals are derived from it with 3 x 3 gradient kernels and merged
// into the layer's impasto pixels under the dab.
#include <array>
#include <cstdint>

#include "paintcore/Buffer.h"
#include "paintcore/ImpastoMaskSetup.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/PaintPoint.h"
#include "paintcore/PaintSession.h"

namespace velvorin {

class TPaintCorePaintData;
class TPaintCoreRendererContext;

struct TPaintCoreImpastoKernelItem {
  int32_t X;
  int32_t Y;
  float W;
};
using TPaintCoreImpastoKernel = std::array<TPaintCoreImpastoKernelItem, 6>;

class TPaintCoreImpasto {
 public:
  TPaintCoreImpasto();
  ~TPaintCoreImpasto();
  TPaintCoreImpasto(const TPaintCoreImpasto&) = delete;
  TPaintCoreImpasto& operator=(const TPaintCoreImpasto&) = delete;

  void Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint& StartPoint);
  void Paint(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context);
  void Clear();

  const TPaintCoreImpastoKernel& KernelX() const { return FKernelX; }
  const TPaintCoreImpastoKernel& KernelY() const { return FKernelY; }
  bool Enabled() const { return FEnabled; }
  const TPaintCoreBuffer& NormalMapSource() const { return FNormalMapSource; }
  // The surface normal (x, y) at a bounds pixel from the source's gradients.
  TPaintCoreFloatPoint ImpastoNormalAt(int32_t X, int32_t Y, const TPaintCoreRendererContext& Context) const;

  static bool SetupMaskCopy(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& Source, TPaintCoreRendererContext& Context);
  static bool SetupMaskUniform(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& Source,
                               TPaintCoreRendererContext& Context);
  static bool SetupMaskDelete(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& Source,
                              TPaintCoreRendererContext& Context);

 private:
  TPaintCorePaintData* FPaintData = nullptr;
  bool FEnabled = false;
  TPaintCoreBuffer FNormalMapSource;
  TPaintCoreImpastoMaskSetupProc FSetupBrushMask;
  TPaintCoreImpastoKernel FKernelX;
  TPaintCoreImpastoKernel FKernelY;
  int32_t FInvertValue = 1;
  TPoint FLayerOffset;
  uint16_t FSmoothValue = 0;
  TPaintCoreBrushMaskValue FBrushMaskValue;
};

}  // namespace velvorin
