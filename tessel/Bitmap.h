#pragma once
// Pixel maps: the common base of tiled bitmaps and contiguous buffers, the tiled
// bitmap whose pixels live in a tile manager (shared copy-on-write between bitmaps),
// and the blend modes that every compositor is indexed by.
#include <cstdint>
#include <functional>

#include "tessel/ColorTypes.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Types.h"

namespace velvorin {

// The ordinal indexes the compositor dispatch tables; keep the order.
enum class TTesselBlendMode : uint8_t {
  Raw,
  Blend,
  Multiply,
  Darken,
  ColorBurn,
  LinearBurn,
  Lighten,
  Screen,
  ColorDodge,
  LinearDodge,
  Overlay,
  SoftLight,
  HardLight,
  VividLight,
  LinearLight,
  PinLight,
  HardMix,
  Difference,
  Exclusion,
  Additive,
  Reflect,
  Glow,
  Heat,
  Freeze,
  Average,
  BrightLight,
  Negation,
  Substractive,
  Color,
  Hue,
  Saturation,
  Luminance,
  BlendPreMult,
  Merge,
  Custom
};

constexpr int TesselBlendModeCount = 35;
static_assert(static_cast<int>(TTesselBlendMode::Custom) + 1 == TesselBlendModeCount);

// The compositor procedure types. F: one source pixel; B: one destination pixel,
// updated in place. M: opacity in the channel scale of the source (0..255, or 0..32768
// for 16-bit sources). Data: context object (the impasto lighting for Merge); every
// other procedure ignores it. The line form combines Count packed pixels the same way.
using TPixelCombineEvent = void (*)(const void* F, void* B, uint16_t M, TTesselPersistent* Data);
using TLineCombineEvent = void (*)(const void* Src, void* Dst, uint32_t Count, uint16_t M,
                                   TTesselPersistent* Data);

class TTesselTileManager;
struct TTesselTile;

class TTesselCustomMap : public TTesselThreadPersistent {
 public:
  ~TTesselCustomMap() override = default;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  uint8_t Bpp() const { return FBpp; }
  TTesselColorFormat ColorFormat() const { return FColorFormat; }
  TRect BoundsRect() const { return TRect{0, 0, FWidth, FHeight}; }

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent Handler) { FOnResize = std::move(Handler); }

  // Reallocates the storage for the new size and format (negative sizes count as
  // 0); previous pixels are dropped. False when nothing changed, and also when the
  // storage could not be had: the map is then empty (and the change was notified).
  bool SetSize(int32_t Width, int32_t Height, TTesselColorFormat Format);
  virtual void Delete() = 0;
  // True when Width or Height is 0 or the map has no pixel storage.
  virtual bool Empty() const;
  // OnChange, unless an update is in progress.
  virtual void Changed();
  // OnResize, whatever the update count.
  virtual void Resized();

 protected:
  // Reallocates the storage; may adjust the three values. False when the storage
  // could not be had (the map is then left without storage).
  virtual bool ChangeSize(int32_t& Width, int32_t& Height, TTesselColorFormat& Format) = 0;
  void StoreSize(int32_t Width, int32_t Height, TTesselColorFormat Format);

  int32_t FHeight = 0;
  int32_t FWidth = 0;
  uint8_t FBpp = 0;
  TTesselColorFormat FColorFormat = TTesselColorFormat::None;

 private:
  TNotifyEvent FOnChange;
  TNotifyEvent FOnResize;
};

class TTesselBitmap : public TTesselCustomMap {
 public:
  TTesselBitmap() = default;
  // Size, depth and format from the manager, which this bitmap then shares
  // (its fill callback stays the manager's own).
  explicit TTesselBitmap(TTesselTileManager* TileManager);
  ~TTesselBitmap() override;

  TTesselTileManager* TileManager() const { return FTileManager; }
  TTesselColorMode ColorMode() const { return ColorFormatMode(FColorFormat); }

  TTesselBlendMode BlendMode() const { return FBlendMode; }
  // Stores the mode only; UpdateBlendMode picks the compositors for it.
  void SetBlendMode(TTesselBlendMode Mode) { FBlendMode = Mode; }
  uint8_t MasterAlpha() const { return FMasterAlpha; }
  void SetMasterAlpha(uint8_t Value);
  // MasterAlpha at the bitmap's depth.
  uint16_t RealAlpha() const { return FRealAlpha; }
  TPixelCombineEvent OnPixelCombine() const { return FOnPixelCombine; }
  void SetOnPixelCombine(TPixelCombineEvent Proc) { FOnPixelCombine = Proc; }
  TLineCombineEvent OnLineCombine() const { return FOnLineCombine; }
  void SetOnLineCombine(TLineCombineEvent Proc) { FOnLineCombine = Proc; }
  // Colour of pixels never written since the last resize.
  const TColorRGBA16& FillColor() const { return FFillColor; }
  void SetFillColor(const TColorRGBA16& Color);

  // The compositors for drawing this bitmap onto toColorFormat (None: onto its own
  // format) in its blend mode.
  void UpdateBlendMode(TTesselColorFormat ToColorFormat);
  // Shares all of source's tiles; source must have the same size and format.
  void Map(TTesselBitmap* Source);
  // Copies source by sharing its tiles, with its blend mode, compositors and
  // master alpha (not its fill colour). Null empties this bitmap; another class
  // cannot be assigned and raises.
  void Assign(TTesselPersistent* Source);

  void Delete() override;
  bool Empty() const override;

  // Fills a new tile of a bitmap's manager with the bitmap's FillColor.
  static void ValidateBitmapTile(TTesselTileManager* TileManager, TTesselTile* Tile, void* Bitmap);

 protected:
  bool ChangeSize(int32_t& Width, int32_t& Height, TTesselColorFormat& Format) override;

 private:
  void UpdateRealAlpha();

  TTesselTileManager* FTileManager = nullptr;
  TTesselBlendMode FBlendMode = TTesselBlendMode::Blend;
  uint8_t FMasterAlpha = 255;
  uint16_t FRealAlpha = 255;
  TPixelCombineEvent FOnPixelCombine = nullptr;
  TLineCombineEvent FOnLineCombine = nullptr;
  TColorRGBA16 FFillColor{0, 0, 0, 0};
};

}  // namespace velvorin
