#pragma once
// The commands that change the whole canvas or its colour mode: ResizeDocument,
// ScaleDocument, RotateDocument, MirrorDocument, CropDocument, ConvertDocument; and
// the selection commands SelectAll, Deselect and SelectInverse. Each wraps one
// document worker in a memory estimate, a progress window, one undo step and a
// refresh.
#include <memory>

#include "commands/EventsItem.h"
#include "commands/LayerPropertyCommands.h"
#include "document/bitmap/MappingTable.h"
#include "document/bitmap/Mirror.h"
#include "document/bitmap/Rotate.h"
#include "document/operations/Resizer.h"
#include "services/interfaces/Check.h"
#include "ui/dialogs/interfaces/Progress.h"

namespace velvorin {

struct TResizeDocumentValues {
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TResizeAnchor FAnchor = TResizeAnchor::Center;
  TEventsColorRGB8 FFillColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
};
class TResizeDocumentCommandParameter
    : public TCommandEventsItemOf<TResizeDocumentCommandParameter, TResizeDocumentValues> {
 public:
  TResizeDocumentCommandParameter() = default;
  TResizeDocumentCommandParameter(int32_t Width, int32_t Height, TResizeAnchor Anchor, const TColorRGB8& FillColor)
      : TCommandEventsItemOf({Width, Height, Anchor, TEventsColorRGB8Helper::Create(FillColor)}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The values are recorded (older recordings without them still load, with the
// reset values).
struct TScaleDocumentValues {
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FDpi = 0;
  bool FResample = false;
  TBitmapScaleQuality FQuality = TBitmapScaleQuality::Linear;
};
class TScaleDocumentCommandParameter
    : public TCommandEventsItemOf<TScaleDocumentCommandParameter, TScaleDocumentValues> {
 public:
  TScaleDocumentCommandParameter() = default;
  TScaleDocumentCommandParameter(int32_t Width, int32_t Height, int32_t Dpi, bool Resample,
                                 TBitmapScaleQuality Quality)
      : TCommandEventsItemOf({Width, Height, Dpi, Resample, Quality}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TRotateDocumentValues {
  TBitmapRotateAngle FAngle = TBitmapRotateAngle::CW90;
};
class TRotateDocumentCommandParameter
    : public TCommandEventsItemOf<TRotateDocumentCommandParameter, TRotateDocumentValues> {
 public:
  TRotateDocumentCommandParameter() = default;
  explicit TRotateDocumentCommandParameter(TBitmapRotateAngle Angle) : TCommandEventsItemOf({Angle}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TMirrorDocumentValues {
  TBitmapMirrorKind FKind = TBitmapMirrorKind::Vertical;
};
class TMirrorDocumentCommandParameter
    : public TCommandEventsItemOf<TMirrorDocumentCommandParameter, TMirrorDocumentValues> {
 public:
  TMirrorDocumentCommandParameter() = default;
  explicit TMirrorDocumentCommandParameter(TBitmapMirrorKind Kind) : TCommandEventsItemOf({Kind}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TGeometryNoValues {};
class TCropDocumentCommandParameter : public TCommandEventsItemOf<TCropDocumentCommandParameter, TGeometryNoValues> {};

struct TConvertDocumentValues {
  TTesselColorMode FMode = TTesselColorMode::None;
};
class TConvertDocumentCommandParameter
    : public TCommandEventsItemOf<TConvertDocumentCommandParameter, TConvertDocumentValues> {
 public:
  TConvertDocumentCommandParameter() = default;
  explicit TConvertDocumentCommandParameter(TTesselColorMode Mode) : TCommandEventsItemOf({Mode}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

class TSelectAllCommandParameter : public TCommandEventsItemOf<TSelectAllCommandParameter, TGeometryNoValues> {};
class TDeselectCommandParameter : public TCommandEventsItemOf<TDeselectCommandParameter, TGeometryNoValues> {};
class TSelectInverseCommandParameter
    : public TCommandEventsItemOf<TSelectInverseCommandParameter, TGeometryNoValues> {};

// The frame shared by these commands.
class TDocumentWorkerCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress>;
  TDocumentWorkerCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                         std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress)
      : FFrames(std::move(Frames)), FLocalization(std::move(Localization)), FCheck(std::move(Check)),
        FProgress(std::move(Progress)) {}

 protected:
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  bool FSizeChanged = false;
};

#define VELVORIN_WORKER_COMMAND(Name)                                                                      \
  class Name : public TDocumentWorkerCommand {                                                            \
   public:                                                                                                \
    using TDocumentWorkerCommand::TDocumentWorkerCommand;                                                 \
    TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) \
        override;                                                                                         \
    bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;      \
    void Update(std::shared_ptr<IDocument>& Document) override;                                           \
  };
VELVORIN_WORKER_COMMAND(TResizeDocumentCommand)
VELVORIN_WORKER_COMMAND(TScaleDocumentCommand)
VELVORIN_WORKER_COMMAND(TRotateDocumentCommand)
VELVORIN_WORKER_COMMAND(TMirrorDocumentCommand)
VELVORIN_WORKER_COMMAND(TCropDocumentCommand)
VELVORIN_WORKER_COMMAND(TConvertDocumentCommand)
VELVORIN_WORKER_COMMAND(TSelectAllCommand)
VELVORIN_WORKER_COMMAND(TDeselectAllCommand)
VELVORIN_WORKER_COMMAND(TSelectInverseCommand)
#undef VELVORIN_WORKER_COMMAND

}  // namespace velvorin
