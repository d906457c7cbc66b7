#pragma once
// What every preset preview request carries, and the pixel surfaces previews are.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/GUID.h"

namespace velvorin {

using TAlphaColor = uint32_t;  // ARGB

enum class TPreviewFlag : uint8_t {
  Icon,      // gradients: the stored icon instead of a rendering
  Tip,       // brush variants: the tip (also whenever Stroke is absent)
  Stroke,    // brush variants: a sample stroke
  Segment,   // image stamps: one segment of the stamp
  NoCache,   // gradients: neither read nor write the preview cache
  Defaults,  // brush variants: the default captured brush, paper and image stamp
};

// A set of flags in one byte, bit n for value n.
struct TPreviewFlags {
  uint8_t Bits = 0;
  constexpr TPreviewFlags() = default;
  constexpr TPreviewFlags(std::initializer_list<TPreviewFlag> Flags) {
    for (TPreviewFlag f : Flags) Bits |= Bit(f);
  }
  constexpr bool Contains(TPreviewFlag F) const { return (Bits & Bit(F)) != 0; }
  constexpr bool operator==(const TPreviewFlags&) const = default;
  static constexpr uint8_t Bit(TPreviewFlag F) { return uint8_t(1u << uint8_t(F)); }
};

struct TPreviewSize {
  int32_t cx = 0;
  int32_t cy = 0;
  constexpr bool operator==(const TPreviewSize&) const = default;
};

struct TPreviewSizeF {
  float cx = 0;
  float cy = 0;
};

struct TPreviewSettings {
  static constexpr TAlphaColor DefaultColor = 0xFF000000u;
  static constexpr TAlphaColor DefaultFill = 0xFFDBDBDBu;

  TPreviewSize Size;  // (0, 0): the preset's own size where a kind allows it
  TAlphaColor Color = DefaultColor;
  TAlphaColor Fill = DefaultFill;
  TPreviewFlags Flags;

  static TPreviewSettings Default() { return Create({22, 22}, DefaultColor, DefaultFill, {TPreviewFlag::Icon, TPreviewFlag::Defaults}); }
  static TPreviewSettings CreateSized(TPreviewSize Size, TPreviewFlags Flags) {
    return Create(Size, DefaultColor, DefaultFill, Flags);
  }
  static TPreviewSettings Create(TPreviewSize Size, TAlphaColor Color, TAlphaColor Fill, TPreviewFlags Flags) {
    TPreviewSettings s;
    s.Size = Size;
    s.Color = Color;
    s.Fill = Fill;
    s.Flags = Flags;
    return s;
  }
  // Each component of SizeF truncated after adding 0.5.
  static TPreviewSettings CreateFrom(const TPreviewSettings& Source, TPreviewSizeF SizeF) {
    TPreviewSettings s = Source;
    s.Size = {int32_t(SizeF.cx + 0.5f), int32_t(SizeF.cy + 0.5f)};
    return s;
  }
  void SetDefaultColors() {
    Color = DefaultColor;
    Fill = DefaultFill;
  }
};
static_assert(sizeof(TPreviewSettings) == 20, "the settings record is 20 bytes");

// A preview image: 32 bits per pixel, bytes blue, green, red, alpha, rows packed.
struct TBitmapSurface {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;

  TBitmapSurface() = default;
  TBitmapSurface(int32_t Width, int32_t Height)
      : Width(Width > 0 ? Width : 0),
        Height(Height > 0 ? Height : 0),
        Pixels(size_t(Width) * size_t(Height) * 4) {}
  bool Empty() const { return Width <= 0 || Height <= 0 || Pixels.size() < size_t(Width) * size_t(Height) * 4; }
  uint8_t* Scanline(int32_t Y) { return Pixels.data() + size_t(Y) * size_t(Width) * 4; }
  const uint8_t* Scanline(int32_t Y) const { return Pixels.data() + size_t(Y) * size_t(Width) * 4; }
};

// Small pictures of presets for every chooser and the preset manager: from the
// preview cache when there, else made from the preset and cached. Main thread only
// (std::logic_error elsewhere). Never null: a preset that cannot be shown gives a
// placeholder (crossed frame) or, for brush variants and papers, an empty picture.
class IPresetPreview {
 public:
  virtual ~IPresetPreview() = default;
  // The category picture with the variant's preview in its lower right corner.
  virtual std::unique_ptr<TBitmapSurface> GetBrushPreview(const TGUID& CategoryID, const TGUID& VariantID,
                                                          const TPreviewSettings& Settings) = 0;
  virtual std::unique_ptr<TBitmapSurface> GetBrushCategoryPreview(const TGUID& ID, const TPreviewSettings& Settings) = 0;
  virtual std::unique_ptr<TBitmapSurface> GetBrushVariantPreview(const TGUID& ID, const TPreviewSettings& Settings) = 0;
  virtual std::unique_ptr<TBitmapSurface> GetCapturedPreview(const TGUID& ID, const TPreviewSettings& Settings) = 0;
  virtual std::unique_ptr<TBitmapSurface> GetPaperPreview(const TGUID& ID, const TPreviewSettings& Settings) = 0;
  virtual std::unique_ptr<TBitmapSurface> GetImagestampPreview(const TGUID& ID, const TPreviewSettings& Settings) = 0;
  virtual std::unique_ptr<TBitmapSurface> GetGradientPreview(const TGUID& ID, const TPreviewSettings& Settings) = 0;
  virtual std::unique_ptr<TBitmapSurface> GetCustomShapePreview(const TGUID& ID, const TPreviewSettings& Settings) = 0;

  // A brush variant's sample stroke in two steps, for lists that draw off the main
  // thread: called on the main thread, it reads the variant now and answers a job that
  // paints on any thread (never null: empty for nothing to show) and keeps nothing.
  // Null when the picture is cached or is no stroke: ask GetBrushVariantPreview then.
  using TSurfaceJob = std::function<std::unique_ptr<TBitmapSurface>()>;
  virtual TSurfaceJob PrepareBrushVariantPreview(const TGUID&, const TPreviewSettings&) { return nullptr; }
  // Main thread: keeps a picture such a job painted in the preview cache.
  virtual void StoreBrushVariantPreview(const TGUID&, const TPreviewSettings&, const TBitmapSurface&) {}
};

}  // namespace velvorin
