/*
 * Declares the recorded parameter for the gradient-map request and the command that carries it
 * out. The parameter identifies the layer by index, the preset by GUID, and two colours in events
 * form. The command gets its services by injection and keeps the last document and layer index it
 * was given, for use by Update.
 */
#pragma once
// MapGradient: recolours one pixel layer, or its selected part, through a gradient
// preset: each pixel's brightness picks a colour along the gradient.
#include <memory>

#include "commands/EventsItem.h"
#include "commands/LayerPropertyCommands.h"
#include "platform/Container.h"
#include "presets/interfaces/GradientLibrary.h"
#include "services/interfaces/Check.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

struct TMapGradientValues {
  int32_t FLayerIndex = -1;
  TEventsGUID FGradient = TEventsGUIDHelper::Create(TGUID{});
  // Both colours default to black until a constructor supplies them.
  TEventsColorRGB8 FStartColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  TEventsColorRGB8 FStopColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
};
class TMapGradientCommandParameter : public TCommandEventsItemOf<TMapGradientCommandParameter, TMapGradientValues> {
 public:
  TMapGradientCommandParameter() = default;
  TMapGradientCommandParameter(int32_t LayerIndex, const TGUID& Gradient, const TColorRGB8& StartColor,
                               const TColorRGB8& StopColor)
      : TCommandEventsItemOf({LayerIndex, TEventsGUIDHelper::Create(Gradient), TEventsColorRGB8Helper::Create(StartColor),
                              TEventsColorRGB8Helper::Create(StopColor)}) {}
  // The layer is turned into an index when the parameter is built, through LayerIndexOf.
  TMapGradientCommandParameter(const TPixelLayer* Layer, const TGUID& Gradient, const TColorRGB8& StartColor,
                               const TColorRGB8& StopColor)
      : TMapGradientCommandParameter(LayerIndexOf(Layer), Gradient, StartColor, StopColor) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// It derives from ICommand directly, not from TLayerCommandBase, so it keeps its own frames and
// localization pointers.
class TMapGradientCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, IProgress, IGradientLibrary, ICheck>;
  TMapGradientCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                      std::shared_ptr<IProgress> Progress, std::shared_ptr<IGradientLibrary> Gradients,
                      std::shared_ptr<ICheck> Check)
      : FFrames(std::move(Frames)), FLocalization(std::move(Localization)), FProgress(std::move(Progress)),
        FGradients(std::move(Gradients)), FCheck(std::move(Check)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IGradientLibrary> FGradients;
  std::shared_ptr<ICheck> FCheck;
  // This is a raw pointer, refreshed by every CanExecute and Execute. Update only tests it for
  // null and reads layers through the document passed to it.
  TDocumentData* FDocumentData = nullptr;
  int32_t FLayerIndex = -1;
};

}  // namespace velvorin
