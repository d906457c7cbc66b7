#pragma once
// Paint-engine records as preset data: they own raw pixels, so copies are deep and
// the last holder frees them.
#include "paintcore/Buffer.h"
#include "paintcore/Imagestamp.h"
#include "presets/interfaces/PresetLibrary.h"

namespace velvorin {

template <>
struct TPresetDataTraits<TPaintCoreBuffer> {
  static TPaintCoreBuffer Copy(const TPaintCoreBuffer& Source) { return CopyPaintCoreBuffer(Source); }
  static void Free(TPaintCoreBuffer& Data) { FreePaintCoreBuffer(Data); }
};

template <>
struct TPresetDataTraits<TPaintCoreImagestamp> {
  static TPaintCoreImagestamp Copy(const TPaintCoreImagestamp& Source) { return CopyPaintCoreImagestamp(Source); }
  static void Free(TPaintCoreImagestamp& Data) { FreePaintCoreImagestamp(Data); }
};

}  // namespace velvorin
