/*
 * Declares the recorded parameters and the command classes for canvas geometry and colour-mode
 * changes. Each parameter class stores one plain values struct through TCommandEventsItemOf and
 * publishes its fields through a static property table. Every command derives from
 * TDocumentWorkerCommand, which holds the injected services and one flag; a macro stamps out the
 * six classes that override CanExecute, Execute and Update. Free rotate and deskew also need
 * colours, so they sit under TDocumentColorWorkerCommand, which adds IColors and supplies their
 * shared Update.
 */
#pragma once
// The commands that change the whole canvas or its colour mode: ResizeDocument,
// ScaleDocument, RotateDocument, FreeRotateDocument, MirrorDocument, CropDocument,
// ConvertDocument, DeskewDocument. Each
// wraps one document worker in a memory estimate, a progress window, one undo step
// and a refresh.
#include <memory>

#include "commands/EventsItem.h"
#include "commands/LayerPropertyCommands.h"
#include "document/bitmap/MappingTable.h"
#include "document/bitmap/Mirror.h"
#include "document/bitmap/Rotate.h"
#include "document/operations/Resizer.h"
#include "document/bitmap/Transformation.h"
#include "services/interfaces/Check.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

// Width and height start at zero, so a default-built parameter names an empty canvas until it is
// filled in by the constructor or by loading a recording.
struct TResizeDocumentValues {
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TResizeAnchor FAnchor = TResizeAnchor::Center;
  // The fill colour is kept in the recordable events form, built from a colour value through the
  // helper; the default is black.
  TEventsColorRGB8 FFillColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
};
class TResizeDocumentCommandParameter
    : public TCommandEventsItemOf<TResizeDocumentCommandParameter, TResizeDocumentValues> {
 public:
  TResizeDocumentCommandParameter() = default;
  // The fill colour is converted to its events form here, so callers pass a plain colour value.
  TResizeDocumentCommandParameter(int32_t Width, int32_t Height, TResizeAnchor Anchor, const TColorRGB8& FillColor)
      : TCommandEventsItemOf({Width, Height, Anchor, TEventsColorRGB8Helper::Create(FillColor)}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The values are recorded (older recordings without them still load, with the
// reset values).
struct TScaleDocumentValues {
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  // Dpi sits beside the pixel size, so one parameter can change the resolution as well as the
  // dimensions.
  int32_t FDpi = 0;
  bool FResample = false;
  // The quality starts as Linear and sits beside FResample in the same recorded parameter.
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

struct TFreeRotateDocumentValues {
  // The angle is a 16-bit signed integer, so the recorded value is limited to the range of
  // int16_t.
  int16_t FAngle = 0;
  TBitmapTransformQuality FQuality = TBitmapTransformQuality::Nearest;
};
class TFreeRotateDocumentCommandParameter
    : public TCommandEventsItemOf<TFreeRotateDocumentCommandParameter, TFreeRotateDocumentValues> {
 public:
  TFreeRotateDocumentCommandParameter() = default;
  TFreeRotateDocumentCommandParameter(int16_t Angle, TBitmapTransformQuality Quality)
      : TCommandEventsItemOf({Angle, Quality}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TDeskewDocumentValues {
  TBitmapTransformQuality FQuality = TBitmapTransformQuality::Nearest;
  bool FAutoThreshold = false;
  // FMaxAngle starts at 1, while FThreshold starts at 0 and FAutoThreshold at false.
  int32_t FMaxAngle = 1;
  int32_t FThreshold = 0;
};
class TDeskewDocumentCommandParameter
    : public TCommandEventsItemOf<TDeskewDocumentCommandParameter, TDeskewDocumentValues> {
 public:
  TDeskewDocumentCommandParameter() = default;
  TDeskewDocumentCommandParameter(TBitmapTransformQuality Quality, bool AutoThreshold, int32_t MaxAngle,
                                  int32_t Threshold)
      : TCommandEventsItemOf({Quality, AutoThreshold, MaxAngle, Threshold}) {}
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

// An empty values struct lets crop reuse the same TCommandEventsItemOf base even though it records
// no values.
struct TGeometryNoValues {};
// Unlike the other parameters, this one declares no PublishedProperties of its own and no value
// constructor.
class TCropDocumentCommandParameter : public TCommandEventsItemOf<TCropDocumentCommandParameter, TGeometryNoValues> {};

struct TConvertDocumentValues {
  // The mode defaults to None, so a default-built parameter names no target mode until one is set.
  TTesselColorMode FMode = TTesselColorMode::None;
};
class TConvertDocumentCommandParameter
    : public TCommandEventsItemOf<TConvertDocumentCommandParameter, TConvertDocumentValues> {
 public:
  TConvertDocumentCommandParameter() = default;
  explicit TConvertDocumentCommandParameter(TTesselColorMode Mode) : TCommandEventsItemOf({Mode}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The frame shared by these commands.
class TDocumentWorkerCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress>;
  // The constructor takes the services in the same order as the TInject list above it and moves
  // each shared pointer into its member.
  TDocumentWorkerCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                         std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress)
      : FFrames(std::move(Frames)), FLocalization(std::move(Localization)), FCheck(std::move(Check)),
        FProgress(std::move(Progress)) {}

 protected:
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  // Apart from the four services, this flag is the only state in the shared frame; it starts false
  // in each command instance.
  bool FSizeChanged = false;
};

// Each expansion defines one command that inherits the frame's constructor and declares the
// CanExecute, Execute and Update trio; the macro is undefined right after its last use so that the
// name stays out of the rest of the program.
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
#undef VELVORIN_WORKER_COMMAND

// The commands that turn the canvas by any angle; the uncovered corners take the
// background colour.
class TDocumentColorWorkerCommand : public TDocumentWorkerCommand {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress, IColors>;
  // The first four services are forwarded unchanged to the base frame, and the colour service is
  // kept here.
  TDocumentColorWorkerCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                              std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
                              std::shared_ptr<IColors> Colors)
      : TDocumentWorkerCommand(std::move(Frames), std::move(Localization), std::move(Check), std::move(Progress)),
        FColors(std::move(Colors)) {}
  // Update is overridden at this level, so free rotate and deskew share one Update and each
  // declares only CanExecute and Execute.
  void Update(std::shared_ptr<IDocument>& Document) override;

 protected:
  // Only the colour-worker branch receives IColors; the commands made by the macro have no colour
  // service.
  std::shared_ptr<IColors> FColors;
};

// Inherits Update from TDocumentColorWorkerCommand rather than declaring its own.
class TFreeRotateDocumentCommand : public TDocumentColorWorkerCommand {
 public:
  using TDocumentColorWorkerCommand::TDocumentColorWorkerCommand;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

// Like free rotate, it inherits Update and overrides only the check and the work.
class TDeskewDocumentCommand : public TDocumentColorWorkerCommand {
 public:
  using TDocumentColorWorkerCommand::TDocumentColorWorkerCommand;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

}  // namespace velvorin
