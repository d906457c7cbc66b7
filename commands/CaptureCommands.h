#pragma once
// The captures: what is selected in a document becomes painting material (a captured
// brush tip, a paper, an image stamp, a gradient) or the colours of the colour set.
// None changes the document, none is recorded and none has an undo step.
#include <cstdint>
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "document/operations/Gradient.h"
#include "paintcore/Buffer.h"
#include "paintcore/Imagestamp.h"
#include "platform/Container.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

class TCaptureCapturedCommandParameter : public TCommandParameter {
 public:
  TCaptureCapturedCommandParameter(std::string Name, bool UpdateVariant, bool CreateVariant, const TGUID& VariantId,
                                   std::string VariantName, const TGUID& CategoryId)
      : FName(std::move(Name)), FUpdateVariant(UpdateVariant), FCreateVariant(CreateVariant), FVariantId(VariantId),
        FVariantName(std::move(VariantName)), FCategoryId(CategoryId) {}
  std::string FName;
  bool FUpdateVariant;
  bool FCreateVariant;
  TGUID FVariantId;
  std::string FVariantName;
  TGUID FCategoryId;
};

class TCapturePaperCommandParameter : public TCommandParameter {
 public:
  explicit TCapturePaperCommandParameter(std::string Name) : FName(std::move(Name)) {}
  std::string FName;
};

class TCaptureImagestampCommandParameter : public TCommandParameter {
 public:
  TCaptureImagestampCommandParameter(std::string Name, const TSize& SegmentSize, int32_t SegmentCount)
      : FName(std::move(Name)), FSegmentSize(SegmentSize), FSegmentCount(SegmentCount) {}
  std::string FName;
  TSize FSegmentSize;
  int32_t FSegmentCount;
};

class TCaptureGradientCommandParameter : public TCommandParameter {
 public:
  explicit TCaptureGradientCommandParameter(std::string Name) : FName(std::move(Name)) {}
  std::string FName;
};

class TCaptureColorSetCommandParameter : public TCommandParameter {
 public:
  TCaptureColorSetCommandParameter(uint8_t Tolerance, bool AllLayers, bool ReplaceColorSet)
      : FTolerance(Tolerance), FAllLayers(AllLayers), FReplaceColorSet(ReplaceColorSet) {}
  uint8_t FTolerance;
  bool FAllLayers;
  bool FReplaceColorSet;
};

// The preset data the captures make from the selected pixels (Source: the layer's
// format, the selection rectangle's size). Exposed for their tests.
// 8-bit grey of the pixels.
TPaintCoreBuffer CaptureGrayData(const TTesselBuffer& Source);
// RGBA8 in R, G, B, A order, grown with transparency to whole segments; empty for
// a layer without alpha.
TPaintCoreImagestamp CaptureImagestampData(const TTesselBuffer& Source, const TSize& SegmentSize,
                                           int32_t SegmentCount);
// A linear gradient with one segment per colour change along the first row.
TGradientData CaptureGradientData(const TTesselBuffer& Source);

// What the four preset captures share: the checks, the progress window and the
// selected pixels; each makes its data and adds it to its library.
class TCapturePresetCommand : public ICommand {
 public:
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
  const TGUID& PresetID() const { return FPresetID; }

 protected:
  TCapturePresetCommand(std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                        std::shared_ptr<ICheck> Check)
      : FProgress(std::move(Progress)), FLocalization(std::move(Localization)), FCheck(std::move(Check)) {}
  // The name of a parameter of the command's class, null for another class or a
  // parameter the command's own checks refuse.
  virtual const std::string* NameOf(TCommandParameter* Parameter) = 0;
  virtual int32_t MaxSide() const { return 1000; }
  // Bytes beside the selected pixels: Pixels is w x h.
  virtual int64_t ExtraBytes(int64_t Pixels) const { return Pixels; }
  // Adds the preset made of Source; the id added or the empty GUID.
  virtual TGUID AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source, const TGUID& Id) = 0;
  virtual void Activate() = 0;

  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  TGUID FPresetID{};
};

class TCaptureCapturedCommand : public TCapturePresetCommand {
 public:
  using TInject = velvorin::TInject<ICapturedLibrary, IBrushLibrary, IProgress, ILocalization, ICheck>;
  TCaptureCapturedCommand(std::shared_ptr<ICapturedLibrary> Captured, std::shared_ptr<IBrushLibrary> Brushes,
                          std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                          std::shared_ptr<ICheck> Check)
      : TCapturePresetCommand(std::move(Progress), std::move(Localization), std::move(Check)),
        FCaptured(std::move(Captured)), FBrushes(std::move(Brushes)) {}
  const TGUID& BrushID() const { return FBrushID; }

 protected:
  const std::string* NameOf(TCommandParameter* Parameter) override;
  TGUID AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source, const TGUID& Id) override;
  void Activate() override;

 private:
  void PointVariantAtPreset(const TGUID& VariantId);

  std::shared_ptr<ICapturedLibrary> FCaptured;
  std::shared_ptr<IBrushLibrary> FBrushes;
  TGUID FBrushID{};
};

class TCapturePaperCommand : public TCapturePresetCommand {
 public:
  using TInject = velvorin::TInject<IPaperLibrary, IProgress, ILocalization, ICheck>;
  TCapturePaperCommand(std::shared_ptr<IPaperLibrary> Papers, std::shared_ptr<IProgress> Progress,
                       std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICheck> Check)
      : TCapturePresetCommand(std::move(Progress), std::move(Localization), std::move(Check)),
        FPapers(std::move(Papers)) {}

 protected:
  const std::string* NameOf(TCommandParameter* Parameter) override;
  TGUID AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source, const TGUID& Id) override;
  void Activate() override { FPapers->SetActiveItem(FPresetID); }

 private:
  std::shared_ptr<IPaperLibrary> FPapers;
};

class TCaptureImagestampCommand : public TCapturePresetCommand {
 public:
  using TInject = velvorin::TInject<IImagestampLibrary, IProgress, ILocalization, ICheck>;
  TCaptureImagestampCommand(std::shared_ptr<IImagestampLibrary> Stamps, std::shared_ptr<IProgress> Progress,
                            std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICheck> Check)
      : TCapturePresetCommand(std::move(Progress), std::move(Localization), std::move(Check)),
        FStamps(std::move(Stamps)) {}

 protected:
  const std::string* NameOf(TCommandParameter* Parameter) override;
  int32_t MaxSide() const override { return 4000; }
  int64_t ExtraBytes(int64_t Pixels) const override { return Pixels * 4; }
  TGUID AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source, const TGUID& Id) override;
  void Activate() override { FStamps->SetActiveItem(FPresetID); }

 private:
  std::shared_ptr<IImagestampLibrary> FStamps;
};

class TCaptureGradientCommand : public TCapturePresetCommand {
 public:
  using TInject = velvorin::TInject<IGradientLibrary, IProgress, ILocalization, ICheck>;
  TCaptureGradientCommand(std::shared_ptr<IGradientLibrary> Gradients, std::shared_ptr<IProgress> Progress,
                          std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICheck> Check)
      : TCapturePresetCommand(std::move(Progress), std::move(Localization), std::move(Check)),
        FGradients(std::move(Gradients)) {}

 protected:
  const std::string* NameOf(TCommandParameter* Parameter) override;
  int64_t ExtraBytes(int64_t) const override { return 1048576; }
  TGUID AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source, const TGUID& Id) override;
  void Activate() override { FGradients->SetActiveItem(FPresetID); }

 private:
  std::shared_ptr<IGradientLibrary> FGradients;
};

class TCaptureColorSetCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IProgress, IColorSetLibrary, ILocalization, ICheck>;
  TCaptureColorSetCommand(std::shared_ptr<IProgress> Progress, std::shared_ptr<IColorSetLibrary> ColorSet,
                          std::shared_ptr<ILocalization> Localization, std::shared_ptr<ICheck> Check)
      : FProgress(std::move(Progress)), FColorSet(std::move(ColorSet)), FLocalization(std::move(Localization)),
        FCheck(std::move(Check)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>&) override {}

 private:
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IColorSetLibrary> FColorSet;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
};

}  // namespace velvorin
