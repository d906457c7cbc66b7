/*
 * Declares the parameter records and command classes for commands that change one layer's content
 * or kind. Each parameter pairs a plain values struct with TCommandEventsItemOf, which ties the
 * parameter type to its values, and each parameter declares its own published property table.
 * Constructors that take a document or layer reduce it to a layer index at construction time, so
 * only the index is kept. All command classes derive from TLayerContentCommandBase, which holds
 * the injected services and the layer and area that Execute leaves for Update. Because of that,
 * Update depends on Execute having run first on the same command object.
 */
#pragma once
// The commands that change what one layer holds or what kind of layer it is, without
// adding layers: BackgroundToLayer, ExtendLayer, ClearLayerContent; RasterizeLayer,
// MirrorLayer, LayerToBackground, UngroupLayers, LockGroupedLayer; RemoveLayerImpasto,
// SetImpastoProperties; SeamCarveLayer. None changes which layer is active, except
// UngroupLayers, whose group goes.
#include <memory>
#include <string>

#include "commands/EventsItem.h"
#include "commands/LayerPropertyCommands.h"
#include "document/bitmap/Mirror.h"
#include "services/interfaces/Check.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

// FLayerIndex defaults to -1, the same "no layer" value used by every index-carrying parameter
// here; FOpacity defaults to 100 and FBlendMode to Blend.
struct TBackgroundToLayerValues {
  int32_t FLayerIndex = -1;
  std::string FName;
  uint8_t FOpacity = 100;
  TTesselBlendMode FBlendMode = TTesselBlendMode::Blend;
  // Held in the events form of the colour; the constructor builds it from a TLayerColor through
  // TEventsLayerColorHelper::Create.
  TEventsLayerColor FColor;
};
class TBackgroundToLayerCommandParameter
    : public TCommandEventsItemOf<TBackgroundToLayerCommandParameter, TBackgroundToLayerValues> {
 public:
  TBackgroundToLayerCommandParameter() = default;
  TBackgroundToLayerCommandParameter(int32_t LayerIndex, std::string Name, uint8_t Opacity, TTesselBlendMode BlendMode,
                                     const TLayerColor& Color)
      : TCommandEventsItemOf({LayerIndex, std::move(Name), Opacity, BlendMode, TEventsLayerColorHelper::Create(Color)}) {}
  // Reads the document's active layer index once, here; if the active layer changes later, this
  // parameter still names the old index.
  TBackgroundToLayerCommandParameter(const IDocument* Document, std::string Name, uint8_t Opacity,
                                     TTesselBlendMode BlendMode, const TLayerColor& Color)
      : TBackgroundToLayerCommandParameter(ActiveLayerIndexOf(Document), std::move(Name), Opacity, BlendMode, Color) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The parameter of the commands that name only a layer.
struct TLayerIndexValues {
  int32_t FLayerIndex = -1;
};
// Uses the derived class as TSelf, so each command gets its own parameter type even though all of
// them carry the same single-index values.
template <class TSelf>
class TLayerIndexParameterOf : public TCommandEventsItemOf<TSelf, TLayerIndexValues> {
 public:
  TLayerIndexParameterOf() = default;
  explicit TLayerIndexParameterOf(int32_t LayerIndex) : TCommandEventsItemOf<TSelf, TLayerIndexValues>({LayerIndex}) {}
  // The constructors are explicit, so a bare int, document pointer or layer pointer never turns
  // into a parameter without being named.
  explicit TLayerIndexParameterOf(const IDocument* Document) : TLayerIndexParameterOf(ActiveLayerIndexOf(Document)) {}
  // Takes the index of the given layer through LayerIndexOf, rather than the active layer's index.
  explicit TLayerIndexParameterOf(const TPixelLayer* Layer) : TLayerIndexParameterOf(LayerIndexOf(Layer)) {}
  static const TEventsPropertyTable& PublishedProperties();
};
// The using-declaration sits in the class's default private section, but inherited constructors
// keep the base's public access, so all three constructors stay usable.
class TExtendLayerCommandParameter : public TLayerIndexParameterOf<TExtendLayerCommandParameter> {
  using TLayerIndexParameterOf::TLayerIndexParameterOf;
};
class TClearLayerContentCommandParameter : public TLayerIndexParameterOf<TClearLayerContentCommandParameter> {
  using TLayerIndexParameterOf::TLayerIndexParameterOf;
};
class TRasterizeLayerCommandParameter : public TLayerIndexParameterOf<TRasterizeLayerCommandParameter> {
  using TLayerIndexParameterOf::TLayerIndexParameterOf;
};
class TUngroupLayersCommandParameter : public TLayerIndexParameterOf<TUngroupLayersCommandParameter> {
  using TLayerIndexParameterOf::TLayerIndexParameterOf;
};

struct TMirrorLayerValues {
  int32_t FLayerIndex = -1;
  // Defaults to a vertical mirror when a parameter is made without a kind.
  TBitmapMirrorKind FKind = TBitmapMirrorKind::Vertical;
};
class TMirrorLayerCommandParameter : public TCommandEventsItemOf<TMirrorLayerCommandParameter, TMirrorLayerValues> {
 public:
  TMirrorLayerCommandParameter() = default;
  TMirrorLayerCommandParameter(int32_t LayerIndex, TBitmapMirrorKind Kind) : TCommandEventsItemOf({LayerIndex, Kind}) {}
  TMirrorLayerCommandParameter(const IDocument* Document, TBitmapMirrorKind Kind)
      : TMirrorLayerCommandParameter(ActiveLayerIndexOf(Document), Kind) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TLayerToBackgroundValues {
  int32_t FLayerIndex = -1;
  // Defaults to white (255, 255, 255), the same colour the document constructor falls back to when
  // given no document.
  TEventsColorRGB8 FFillColor = TEventsColorRGB8Helper::Create(TColorRGB8{255, 255, 255});
};
class TLayerToBackgroundCommandParameter
    : public TCommandEventsItemOf<TLayerToBackgroundCommandParameter, TLayerToBackgroundValues> {
 public:
  TLayerToBackgroundCommandParameter() = default;
  TLayerToBackgroundCommandParameter(int32_t LayerIndex, const TColorRGB8& FillColor)
      : TCommandEventsItemOf({LayerIndex, TEventsColorRGB8Helper::Create(FillColor)}) {}
  // Without a document: no layer, and white.
  TLayerToBackgroundCommandParameter(const IDocument* Document, const TColorRGB8& FillColor)
      : TLayerToBackgroundCommandParameter(ActiveLayerIndexOf(Document),
                                           Document ? FillColor : TColorRGB8{255, 255, 255}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TLockGroupedLayerValues {
  int32_t FLayerIndex = -1;
  // Left default-constructed unless a value is passed in.
  TLayerLocking FValue;
};
class TLockGroupedLayerCommandParameter
    : public TCommandEventsItemOf<TLockGroupedLayerCommandParameter, TLockGroupedLayerValues> {
 public:
  TLockGroupedLayerCommandParameter() = default;
  TLockGroupedLayerCommandParameter(int32_t LayerIndex, TLayerLocking Value)
      : TCommandEventsItemOf({LayerIndex, Value}) {}
  TLockGroupedLayerCommandParameter(const IDocument* Document, TLayerLocking Value)
      : TLockGroupedLayerCommandParameter(ActiveLayerIndexOf(Document), Value) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TRemoveLayerImpastoValues {
  int32_t FLayerIndex = -1;
  bool FMerge = false;
};
class TRemoveLayerImpastoCommandParameter
    : public TCommandEventsItemOf<TRemoveLayerImpastoCommandParameter, TRemoveLayerImpastoValues> {
 public:
  TRemoveLayerImpastoCommandParameter() = default;
  TRemoveLayerImpastoCommandParameter(int32_t LayerIndex, bool Merge) : TCommandEventsItemOf({LayerIndex, Merge}) {}
  // Forces Merge off when there is no document: for example, a null Document with Merge true
  // stores false, next to whatever index ActiveLayerIndexOf gives for null.
  TRemoveLayerImpastoCommandParameter(const IDocument* Document, bool Merge)
      : TRemoveLayerImpastoCommandParameter(ActiveLayerIndexOf(Document), Document && Merge) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TSetImpastoPropertiesValues {
  // Unlike every other parameter here, it carries no layer index; the light position defaults to
  // (-0.5, -0.5), highlight to 5 and diffuse and specular to 0.5.
  TEventsPointF FLightPos = TEventsPointFHelper::Create(TFloatPoint{-0.5f, -0.5f});
  float FHighlight = 5.0f;
  float FDiffuse = 0.5f;
  float FSpecular = 0.5f;
  bool FVisible = true;
};
class TSetImpastoPropertiesCommandParameter
    : public TCommandEventsItemOf<TSetImpastoPropertiesCommandParameter, TSetImpastoPropertiesValues> {
 public:
  TSetImpastoPropertiesCommandParameter() = default;
  TSetImpastoPropertiesCommandParameter(const TFloatPoint& LightPos, float Highlight, float Diffuse, float Specular,
                                        bool Visible)
      : TCommandEventsItemOf({TEventsPointFHelper::Create(LightPos), Highlight, Diffuse, Specular, Visible}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The values are recorded (older recordings without them still load, with the
// reset values, which name no layer).
struct TSeamCarveLayerValues {
  int32_t FLayerIndex = -1;
  // A zero width and height, together with index -1, are what an older recording loads as.
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};
class TSeamCarveLayerCommandParameter
    : public TCommandEventsItemOf<TSeamCarveLayerCommandParameter, TSeamCarveLayerValues> {
 public:
  TSeamCarveLayerCommandParameter() = default;
  TSeamCarveLayerCommandParameter(int32_t LayerIndex, int32_t Width, int32_t Height)
      : TCommandEventsItemOf({LayerIndex, Width, Height}) {}
  // Keeps only the layer's index; the pointer itself is not stored.
  TSeamCarveLayerCommandParameter(const TPixelLayer* Layer, int32_t Width, int32_t Height)
      : TSeamCarveLayerCommandParameter(LayerIndexOf(Layer), Width, Height) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The frame of these commands: the services, the layer Execute worked on, and the
// area Update repaints.
class TLayerContentCommandBase : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress>;
  // The parameter order matches the TInject list (Frames, Localization, Check, Progress), which
  // the injection relies on.
  TLayerContentCommandBase(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                           std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress)
      : FFrames(std::move(Frames)), FLocalization(std::move(Localization)), FCheck(std::move(Check)),
        FProgress(std::move(Progress)) {}

 protected:
  // Forwards to the check service with a 64-bit byte count, so sizes above 2 GiB fit; it checks
  // virtual memory unless another kind is named.
  bool MemoryOk(int64_t Bytes, TCheckMemory Memory = TCheckMemory::Virtual) const {
    return FCheck->IsMemoryOk(Memory, Bytes);
  }
  // UpdateLayers (FLayer, Options) and UpdateHistory, after repainting Area (Rebuild)
  // unless it is empty.
  void Refresh(IDocument& Document, const TRect& Area, TFrameUpdateOptions Options);

  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  // Not owned. It stays null until Execute sets it, and it is only valid while the document still
  // holds that layer.
  TPixelLayer* FLayer = nullptr;
  // Starts empty, so Refresh skips the repaint unless Execute has recorded an area.
  TRect FArea{};
};

// Declares the three ICommand overrides for each command and reuses the base constructor. These
// commands need no services beyond the base ones.
#define VELVORIN_LAYER_CONTENT_COMMAND(Name)                                                               \
  class Name : public TLayerContentCommandBase {                                                          \
   public:                                                                                                \
    using TLayerContentCommandBase::TLayerContentCommandBase;                                             \
    TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) \
        override;                                                                                         \
    bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;      \
    void Update(std::shared_ptr<IDocument>& Document) override;                                           \
  };
// The macro is undefined right after this list, so it cannot be reused or leak into files that
// include this header.
VELVORIN_LAYER_CONTENT_COMMAND(TBackgroundToLayerCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TExtendLayerCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TRasterizeLayerCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TMirrorLayerCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TLayerToBackgroundCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TUngroupLayersCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TLockGroupedLayerCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TRemoveLayerImpastoCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TSetImpastoPropertiesCommand)
VELVORIN_LAYER_CONTENT_COMMAND(TSeamCarveLayerCommand)
#undef VELVORIN_LAYER_CONTENT_COMMAND

// Clears the selected part of a layer; a background takes the background colour.
class TClearLayerContentCommand : public TLayerContentCommandBase {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, IProgress, IColors, ICheck>;
  // The injected order (Progress, Colors, Check) differs from the base's (Check, Progress), so the
  // arguments are put back in base order here. Changing either order without the other would swap
  // services or fail to compile.
  TClearLayerContentCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                            std::shared_ptr<IProgress> Progress, std::shared_ptr<IColors> Colors,
                            std::shared_ptr<ICheck> Check)
      : TLayerContentCommandBase(std::move(Frames), std::move(Localization), std::move(Check), std::move(Progress)),
        FColors(std::move(Colors)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  // The one service only this command needs beyond the base services. It is held as shared
  // ownership like the others.
  std::shared_ptr<IColors> FColors;
};

}  // namespace velvorin
