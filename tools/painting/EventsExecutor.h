/*
 * An executor for events items of type T. CanExecute accepts items of that dynamic type, and
 * Execute checks that the item class is registered before ExecuteItem runs the stroke. ExecuteItem
 * blocks the interface through Synchronize and rebuilds the paint settings from the item in
 * GetPaintSettings. It then feeds the samples to the paint engine, while a scope guard stops the
 * repainter and undoes the block however the method exits. Preset data is wrapped in callables, so
 * a lookup by recorded id happens when the engine reads the preset. Subclasses supply only
 * SetUndo.
 */
#pragma once
// Replays a recorded painting-tool stroke on the events player's thread: the active
// document's marching ants pause and the interface is blocked through a hand-over, the
// samples go to the paint engine with the recorded settings (the presets looked up by
// their recorded ids), and afterwards, on every path, the interface is given back and
// the palettes refreshed. The replayed item joins the active document's event list
// only once its stroke has been painted, so an item that fails stays with the
// recording alone and is never owned twice.
#include <memory>
#include <string>

#include "document/DocumentData.h"
#include "files/events/Factory.h"
#include "files/events/Interfaces.h"
#include "input/GUIDText.h"
#include "paintcore/PaintCore.h"
#include "platform/Thread.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/painting/EventsItem.h"
#include "tools/painting/Preset.h"
#include "tools/painting/Repainter.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// What a painting stroke blocks while it runs.
inline const TInteractions PaintingToolBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                           TInteraction::DocumentSwitching};
// The palettes refreshed after a stroke.
void RefreshPaintingToolFrames(IFrames* Frames);

// The preset data of a replayed stroke by its recorded id; a missing item is reported
// once with its id and the library's current item is used.
template <class TLibrary>
TPaintCorePreset<typename TLibrary::TData> RecordedPresetData(std::shared_ptr<TLibrary> Library, const TGUID& ID,
                                                              const char* Kind, bool AsCopy) {
  using TData = typename TLibrary::TData;
  // The lookup is captured in a callable, so it runs when the preset is read rather than here.
  // Capturing the shared_ptr keeps the library alive until then.
  return KeptPreset<TData>([Library, ID, Kind, AsCopy]() -> std::shared_ptr<const TData> {
    // Without a library the preset has no data.
    if (!Library) return nullptr;
    if (auto item = Library->GetItem(ID)) return item->GetData();
    TLog<TPaintingToolPreset>::Warning("%s %s not found, using default instead", Kind, GUIDToString(ID).c_str());
    // AsCopy is passed through to the library unchanged.
    return Library->GetActiveItemData(AsCopy);
  });
}

template <class T>
class TPaintingToolEventsExecutor : public IEventsExecutor {
 public:
  TPaintingToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPaintCore> PaintCore,
                              std::shared_ptr<IPresets> Presets, std::shared_ptr<ILocalization> Localization,
                              std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IFrames> Frames,
                              std::shared_ptr<IPreferences> Preferences)
      : FRepainter(std::make_unique<TPaintingToolRepainter>(Preferences)),
        FDocuments(std::move(Documents)),
        FPaintCore(std::move(PaintCore)),
        FPresets(std::move(Presets)),
        FLocalization(std::move(Localization)),
        FUserInteraction(std::move(UserInteraction)),
        FFrames(std::move(Frames)) {}

  TEventsExecutorOptions GetOptions() override { return {}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<T*>(Item) != nullptr; }
  bool Execute(TEventsItem* Item) override {
    using Log = TLog<TPaintingToolEventsExecutor<T>>;
    // The static_cast below assumes the item is a T, as CanExecute checks; Execute does not test
    // the dynamic type again.
    if (!IsEventsItemRegistered(Item->ClassType())) {
      Log::Warning("Unknown events item %s", Item->ClassType().Name().c_str());
      return false;
    }
    Log::Info("Executing events item %s", Item->ClassType().Name().c_str());
    return ExecuteItem(static_cast<T&>(*Item));
  }

  TPaintingToolRepainter& Repainter() { return *FRepainter; }

 protected:
  virtual void SetUndo(TPaintCorePaintSettings& Settings) = 0;
  // Without a localization service the text is returned untranslated.
  std::string Translate(const std::string& Text) const {
    return FLocalization ? FLocalization->TranslateText(Text) : Text;
  }

  TPaintCorePaintSettings GetPaintSettings(T& Item, TDocumentData* Document) {
    // Fields not set from the item keep their default values.
    TPaintCorePaintSettings settings = DefaultPaintSettings();
    settings.Document = Document;
    settings.ForegroundColor = TEventsColorRGB8Helper::ToColor(Item.FForegroundColor);
    settings.BackgroundColor = TEventsColorRGB8Helper::ToColor(Item.FBackgroundColor);
    const auto id = [](const TEventsGUID& Value) { return TEventsGUIDHelper::ToGUID(Value); };
    // Without presets, every preset data field keeps its default.
    if (FPresets) {
      settings.CapturedData = RecordedPresetData(FPresets->Captured(), id(Item.FCapturedPreset), "Captured", true);
      settings.PaperData = RecordedPresetData(FPresets->Paper(), id(Item.FPaperPreset), "Paper", true);
      settings.ImagestampData =
          RecordedPresetData(FPresets->Imagestamp(), id(Item.FImagestampPreset), "Imagestamp", true);
      // The colour set is taken from TPaintingToolPreset over the current presets; the recorded
      // FColorSetPreset id is not looked up here.
      TPaintingToolPreset preset(FPresets);
      settings.ColorSetData = preset.GetColorSetData();
      std::shared_ptr<IGradientLibrary> gradients = FPresets->Gradient();
      const TGUID gradientID = id(Item.FGradientPreset);
      // The colours are captured by value, so the gradient is built from the recorded foreground
      // and background colours.
      const TColorRGB8 start = settings.ForegroundColor, stop = settings.BackgroundColor;
      settings.GradientData = TPaintCorePreset<std::vector<TColorRGB16>>([gradients, gradientID, start, stop] {
        std::shared_ptr<const TGradientData> gradient;
        if (gradients) {
          if (auto item = gradients->GetItem(gradientID)) gradient = item->GetData();
          if (!gradient) {
            TLog<TPaintingToolPreset>::Warning("Gradient %s not found, using default instead",
                                               GUIDToString(gradientID).c_str());
            // This fallback requests the active gradient with AsCopy false, unlike the other
            // presets, which pass true.
            gradient = gradients->GetActiveItemData(false);
          }
        }
        // With no library, or no gradient found, the gradient data is an empty vector.
        return gradient ? ConvertGradientData(start, stop, *gradient) : std::vector<TColorRGB16>{};
      });
    }
    // The subclass hook runs before CloneDocument, mirror and brush settings are assigned, so
    // those assignments override anything it writes to the same fields.
    SetUndo(settings);
    // The replayed stroke clones from the document it paints on.
    settings.CloneDocument = Document;
    settings.MirrorMode = Item.FMirrorMode;
    settings.MirrorCenter = TEventsPointHelper::ToPoint(Item.FMirrorCenter);
    settings.BrushSettings = TEventsBrushSettingsHelper::ToBrushSettings(Item.FBrushSettings);
    // The callback holds a raw pointer to the repainter, which the executor owns for its whole
    // life.
    settings.RepaintDocument = [Repainter = FRepainter.get()](TPaintCorePaintSettingsRepaintAxis Axis,
                                                              const TRect& Area) {
      Repainter->RepaintDocument(Axis, Area);
    };
    return settings;
  }

 private:
  bool ExecuteItem(T& Item) {
    const std::vector<TPaintCorePaintInput> points = TEventsPaintPointArrayHelper::ToPaintInputs(Item.FPoints);
    // A stroke needs a Start and a Stop sample. With fewer than two samples it fails before
    // anything is blocked.
    if (points.size() < 2) return false;
    std::shared_ptr<IDocument> window;
    // The code reads window right after this block, so it relies on Synchronize having run the
    // block before returning.
    Synchronize([&] {
      window = FDocuments ? FDocuments->GetActive() : nullptr;
      TBaseTool::SetMarchingAntsEnabled(window.get(), false);
      if (FUserInteraction) FUserInteraction->Block(PaintingToolBlockedInteractions);
    });
    TDocumentData* document = window ? window->Data() : nullptr;
    // The guard's destructor runs on every exit, including an exception from the engine. It stops
    // the repainter, then unblocks, resumes the ants and refreshes the palettes on the main
    // thread.
    struct TStopStroke {
      TPaintingToolEventsExecutor& Executor;
      IDocument* Window;
      ~TStopStroke() {
        Executor.FRepainter->Stop();
        Synchronize([this] {
          if (Executor.FUserInteraction) Executor.FUserInteraction->Unblock(PaintingToolBlockedInteractions);
          TBaseTool::SetMarchingAntsEnabled(Window, true);
          RefreshPaintingToolFrames(Executor.FFrames.get());
        });
      }
    } stop{*this, window.get()};
    FRepainter->Start(document);
    const TPaintCorePaintSettings settings = GetPaintSettings(Item, document);
    // The first sample starts the stroke, the middle ones are painted to, and the last one stops
    // it. For example, 5 samples give Start p0, PaintTo p1 to p3, and Stop p4; with exactly 2
    // samples no PaintTo is called.
    if (FPaintCore->StartPainting(settings, points.front())) {
      for (size_t i = 1; i + 1 < points.size(); ++i) FPaintCore->PaintTo(points[i]);
      FPaintCore->StopPainting(points.back());
    }
    // A played recording is recorded again in the document it painted on.
    if (document && document->Events()) document->Events()->Add(std::unique_ptr<TEventsItem>(&Item));
    // True is returned even when StartPainting refused the stroke.
    return true;
  }

  std::unique_ptr<TPaintingToolRepainter> FRepainter;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPaintCore> FPaintCore;
  std::shared_ptr<IPresets> FPresets;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
