#pragma once
// The procedure types of the renderer and the impasto source builder a brush type or
// method may offer.
#include <functional>

#include "paintcore/Buffer.h"

namespace velvorin {

class TPaintCoreRendererContext;

using TPaintCoreRendererPaintProc = std::function<void(const TPaintCoreBuffer& Mask, TPaintCoreRendererContext& Context)>;
using TPaintCoreImpastoMaskSetupProc = std::function<bool(const TPaintCoreBuffer& Mask, TPaintCoreBuffer& NormalMap,
                                                          TPaintCoreRendererContext& Context)>;

struct TPaintcoreImpastoMaskSetup {
  TPaintCoreImpastoMaskSetupProc Proc;
};

inline void ClearImpastoMaskSetup(TPaintcoreImpastoMaskSetup& Setup) { Setup.Proc = nullptr; }
inline void CopyImpastoMaskSetup(TPaintcoreImpastoMaskSetup& Dest, const TPaintcoreImpastoMaskSetup& Source) {
  Dest = Source;
}
inline bool IsImpastoMaskSetupEmpty(const TPaintcoreImpastoMaskSetup& Setup) { return !Setup.Proc; }

}  // namespace velvorin
