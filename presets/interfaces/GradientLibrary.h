#pragma once
// The gradients of the gradient tool, the layer filler and the gradient editor.
#include "document/operations/Gradient.h"
#include "paintcore/Buffer.h"
#include "presets/interfaces/PresetLibrary.h"

namespace velvorin {

inline constexpr TGUID DefaultGradientId{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x3C, 0x20, 0x3D, 0xE1}};

// Copies of a gradient record share their segment list; preset copies must not.
template <>
struct TPresetDataTraits<TGradientData> {
  static TGradientData Copy(const TGradientData& Source) { return TGradientData::Clone(Source); }
  static void Free(TGradientData& Data) { Data.Release(); }
};

class TGradientItemChangedMessage : public TPresetItemChangedMessage {
 public:
  using TPresetItemChangedMessage::TPresetItemChangedMessage;
};
class TGradientLibraryActiveChangedMessage : public TPresetLibraryActiveChangedMessage {
 public:
  using TPresetLibraryActiveChangedMessage::TPresetLibraryActiveChangedMessage;
};

class IGradientItem : public IPresetItem<TGradientData> {
 public:
  // Replaces the gradient: a user's gradient is stored again under its own id, a
  // shipped one (read-only) keeps the edit for the run. Sends the Data change.
  virtual void SetData(const TGradientData& Value) = 0;
  // The type lives in memory only; sends the Data change.
  virtual void SetType(TGradientType Value) = 0;
  // The stored 24 x 24 RGB8 icon, a new buffer the caller frees; empty when the file
  // cannot be read.
  virtual TPaintCoreBuffer GetPreview() = 0;
};

class IGradientLibrary : public IPresetLibrary<IGradientItem, TGradientData> {};

}  // namespace velvorin
