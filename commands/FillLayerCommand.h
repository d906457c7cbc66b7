/*
 * Declares the FillLayer value record, its recordable parameter and the command. The parameter has
 * a full constructor plus colour and gradient shortcuts that fill the fields the chosen kind does
 * not read. The command takes frames, localisation, a memory check, progress and the gradient
 * library, and keeps the layer index between Execute and Update.
 */
#pragma once
// FillLayer: fills one pixel layer, or its selected part, with a colour or a gradient
// preset at an opacity, optionally keeping alpha and flattening the relief.
#include <memory>

#include "commands/EventsItem.h"
#include "commands/LayerPropertyCommands.h"
#include "platform/Container.h"
#include "presets/interfaces/GradientLibrary.h"
#include "services/interfaces/Check.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

// Chooses between a flat fill with Color1 and a gradient preset, named by FGradient, between
// Color1 and Color2.
enum class TFillLayerKind : uint8_t { Color, Gradient };

struct TFillLayerValues {
  // -1 until a layer is chosen; CanExecute looks this index up and rejects a missing layer.
  int32_t FLayerIndex = -1;
  TFillLayerKind FKind = TFillLayerKind::Color;
  TEventsColorRGB8 FColor1 = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  TEventsColorRGB8 FColor2 = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  TEventsGUID FGradient = TEventsGUIDHelper::Create(TGUID{});
  // A percentage; the command clamps values above 100 to 100 before converting them to a byte.
  uint8_t FOpacity = 100;
  bool FPreserveOpacity = false;
  // Adds the impasto option to the fill, and adds to the memory estimate only when the layer has
  // impasto.
  bool FImpasto = false;
};
class TFillLayerCommandParameter : public TCommandEventsItemOf<TFillLayerCommandParameter, TFillLayerValues> {
 public:
  TFillLayerCommandParameter() = default;
  // The arguments go into the record by aggregate initialisation, so they must follow its field
  // order.
  TFillLayerCommandParameter(int32_t LayerIndex, TFillLayerKind Kind, const TColorRGB8& Color1,
                             const TColorRGB8& Color2, const TGUID& Gradient, uint8_t Opacity, bool PreserveOpacity,
                             bool Impasto)
      : TCommandEventsItemOf({LayerIndex, Kind, TEventsColorRGB8Helper::Create(Color1),
                              TEventsColorRGB8Helper::Create(Color2), TEventsGUIDHelper::Create(Gradient), Opacity,
                              PreserveOpacity, Impasto}) {}
  // A colour fill: Execute does not read Color2 or the gradient id for this kind.
  TFillLayerCommandParameter(const TPixelLayer* Layer, const TColorRGB8& Color, uint8_t Opacity, bool PreserveOpacity,
                             bool Impasto)
      : TFillLayerCommandParameter(LayerIndexOf(Layer), TFillLayerKind::Color, Color, TColorRGB8{0, 0, 0}, TGUID{},
                                   Opacity, PreserveOpacity, Impasto) {}
  // StartColor and StopColor become Color1 and Color2.
  TFillLayerCommandParameter(const TPixelLayer* Layer, const TGUID& Gradient, const TColorRGB8& StartColor,
                             const TColorRGB8& StopColor, uint8_t Opacity, bool PreserveOpacity, bool Impasto)
      : TFillLayerCommandParameter(LayerIndexOf(Layer), TFillLayerKind::Gradient, StartColor, StopColor, Gradient,
                                   Opacity, PreserveOpacity, Impasto) {}
  static const TEventsPropertyTable& PublishedProperties();
};

class TFillLayerCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress, IGradientLibrary>;
  TFillLayerCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                    std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
                    std::shared_ptr<IGradientLibrary> Gradients)
      : FFrames(std::move(Frames)), FLocalization(std::move(Localization)), FCheck(std::move(Check)),
        FProgress(std::move(Progress)), FGradients(std::move(Gradients)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IGradientLibrary> FGradients;
  TDocumentData* FDocumentData = nullptr;
  // Set by Execute so Update can find the filled layer again.
  int32_t FLayerIndex = -1;
};

}  // namespace velvorin
