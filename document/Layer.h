#pragma once
// The three kinds of layer a document holds: pixel layers (the base of the others),
// text layers and group layers, with their properties, the group membership rules
// and the colour tag shown in the layers palette. Layers live in the engine
// document's layer collection, index 0 at the bottom.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/LayerTypes.h"
#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "tessel/BitmapLayer.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

// A call made on an object in a state that does not allow it.
class EInvalidOpException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};


#pragma pack(push, 1)
// Colour tag of a layer; not Valid means no tag.
struct TLayerColor {
  bool Valid = false;
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;

  static constexpr TLayerColor Default() { return TLayerColor{}; }
  static constexpr TLayerColor Create(uint8_t R, uint8_t G, uint8_t B) { return TLayerColor{true, R, G, B}; }
  // Opaque ARGB for a valid tag, 0 otherwise.
  constexpr uint32_t ToAlphaColor() const {
    return Valid ? 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B) : 0u;
  }
  friend bool operator==(const TLayerColor&, const TLayerColor&) = default;
};
#pragma pack(pop)
static_assert(sizeof(TLayerColor) == 4);

// Draws the next layer ID (unique for the run) from the process-wide counter.
int32_t NewLayerID();

class TGroupLayer;

class TPixelLayer : public TTesselBitmapLayer {
 public:
  // Joins the collection on top, visible, with an empty location.
  TPixelLayer(int32_t ID, TTesselLayerCollection* LayerCollection);
  // The engine's path: ID -1.
  explicit TPixelLayer(TTesselLayerCollection* LayerCollection) : TPixelLayer(-1, LayerCollection) {}
  // Leaves its group first.
  ~TPixelLayer() override;

  TTesselLayerClass ClassType() const override { return &LayerClass<TPixelLayer>; }

  int32_t ID() const { return FID; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  TLayerLocking Locking() const { return FLocking; }
  void SetLocking(TLayerLocking Value) { FLocking = Value; }
  TLayerStyle Style() const { return FStyle; }
  const TLayerColor& Color() const { return FColor; }
  void SetColor(const TLayerColor& Value) { FColor = Value; }
  TGroupLayer* Master() const { return FMaster; }
  TLayerOptions Options() const { return FOptions; }
  void SetOptions(TLayerOptions Value) { FOptions = Value; }
  uint8_t Opacity() const { return FOpacity; }

  // A pixel layer without alpha channel (RGB8 or RGB16).
  virtual bool IsBackground() const;
  virtual bool IsExtendable() const;
  // Percent, clamped to 0..100; sets the pixel bitmap's master alpha.
  virtual void SetOpacity(uint8_t Value);
  virtual TTesselBlendMode BlendMode() const;
  virtual void SetBlendMode(TTesselBlendMode Value);
  // Location rounded outwards.
  virtual TRect Bounds() const;
  virtual bool IsTransparencyLocked() const;
  void SetVisible(bool Value) override;

 protected:
  friend class TGroupLayer;
  TLayerStyle FStyle = TLayerStyle::Pixel;
  TGroupLayer* FMaster = nullptr;
  TLayerOptions FOptions;

 private:
  int32_t FID;
  std::string FName;
  TLayerLocking FLocking;
  TLayerColor FColor;
  uint8_t FOpacity = 100;
};

class TTextLayer : public TPixelLayer {
 public:
  // Renders a text layer's pixels from its text; installed by the font engine. While
  // none is installed, UpdateText refuses.
  using TTextRenderer = std::function<void(TTextLayer& Layer)>;
  static void SetTextRenderer(TTextRenderer Renderer);
  static bool HasTextRenderer();

  static constexpr const char* DefaultFontName = "Arial";
  // The face new text layers start with; DefaultFontName until the fonts service
  // picks an installed one.
  static std::string DefaultFont();
  static void SetDefaultFontName(const std::string& Value);

  TTextLayer(int32_t ID, TTesselLayerCollection* LayerCollection);
  explicit TTextLayer(TTesselLayerCollection* LayerCollection) : TTextLayer(-1, LayerCollection) {}

  TTesselLayerClass ClassType() const override { return &LayerClass<TTextLayer>; }

  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& Value) { FFontName = Value; }
  int32_t FontSize() const { return FFontSize; }
  void SetFontSize(int32_t Value) { FFontSize = Value; }
  TLayerFontStyle FontStyle() const { return FFontStyle; }
  void SetFontStyle(TLayerFontStyle Value) { FFontStyle = Value; }
  TLayerFontOptions FontOptions() const { return FFontOptions; }
  void SetFontOptions(TLayerFontOptions Value) { FFontOptions = Value; }
  const TColorRGB8& FontColor() const { return FFontColor; }
  void SetFontColor(const TColorRGB8& Value) { FFontColor = Value; }
  int32_t FontLeading() const { return FFontLeading; }
  void SetFontLeading(int32_t Value) { FFontLeading = Value; }
  int32_t FontTracking() const { return FFontTracking; }
  void SetFontTracking(int32_t Value) { FFontTracking = Value; }
  std::vector<std::string>& TextData() { return FTextData; }
  const std::vector<std::string>& TextData() const { return FTextData; }
  TLayerTextAlignment TextAlignment() const { return FTextAlignment; }
  void SetTextAlignment(TLayerTextAlignment Value) { FTextAlignment = Value; }
  int32_t Displacement() const { return FDisplacement; }
  void SetDisplacement(int32_t Value) { FDisplacement = Value; }

  bool IsExtendable() const override;
  bool IsTransparencyLocked() const override;

  // Default font and text properties; empties the lines.
  void SetDefaults();
  // Renders the text into the pixel bitmap and clears Warning. Raises
  // EInvalidOpException for a layer that is no longer text or without font engine.
  void UpdateText();
  // Name from the text: the trimmed lines joined by blanks, at most 25 characters.
  void UpdateName();
  // Becomes a pixel layer (text properties reset, pixels kept). False for the current
  // style or Group.
  bool ConvertTo(TLayerStyle NewStyle);

 private:
  std::string FFontName;
  int32_t FFontSize = 8;
  TLayerFontStyle FFontStyle = TLayerFontStyle::Regular;
  TLayerFontOptions FFontOptions;
  TColorRGB8 FFontColor{0, 0, 0};
  int32_t FFontLeading = 100;
  int32_t FFontTracking = 0;
  std::vector<std::string> FTextData;
  TLayerTextAlignment FTextAlignment = TLayerTextAlignment::Left;
  int32_t FDisplacement = 0;
};

// Text lines: Text split at CR LF, CR and LF (empty pieces kept); joined back with
// CR LF after every line; and a plain copy of all lines.
void SetTextData(std::vector<std::string>& Lines, const std::string& Text);
std::string GetTextData(const std::vector<std::string>& Lines);
void CopyTextData(const std::vector<std::string>& Source, std::vector<std::string>& Target);

class TGroupLayer : public TPixelLayer {
 public:
  TGroupLayer(int32_t ID, TTesselLayerCollection* LayerCollection);
  explicit TGroupLayer(TTesselLayerCollection* LayerCollection) : TGroupLayer(-1, LayerCollection) {}
  // Unlinks the members from the last to the first.
  ~TGroupLayer() override;

  TTesselLayerClass ClassType() const override { return &LayerClass<TGroupLayer>; }

  // Entry k lies k + 1 places below the group in the stack.
  const std::vector<TPixelLayer*>& LinkedLayers() const { return FLinkedLayers; }
  bool Expanded() const { return FExpanded; }
  virtual void SetExpanded(bool Value);
  // The bottom of the group's block in the stack.
  virtual int32_t LowIndex() const;
  virtual bool GetLinkedLayerVisibility(const TPixelLayer* Layer) const;

  void LinkLayer(TPixelLayer* Layer, bool CustomIndex);
  void UnlinkLayer(TPixelLayer* Layer);
  void UnlinkAll();
  void UpdateLinkedLayerIndex(TPixelLayer* Layer);

  bool IsBackground() const override { return false; }
  bool IsExtendable() const override { return false; }
  void SetOpacity(uint8_t) override {}
  TTesselBlendMode BlendMode() const override { return TTesselBlendMode::Blend; }
  void SetBlendMode(TTesselBlendMode) override {}
  TRect Bounds() const override;
  bool IsTransparencyLocked() const override { return true; }
  void SetVisible(bool Value) override;
  // A group has no place of its own.
  void SetLocation(const TFloatRect&) override {}

 private:
  std::vector<TPixelLayer*> FLinkedLayers;
  std::map<int32_t, bool> FLinkedVisibility;
  bool FExpanded = true;
};

}  // namespace velvorin
