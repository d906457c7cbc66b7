/*
 * Declares the eraser's option record, the adapter that turns those options into paint engine
 * settings, the events item and executor for recorded strokes, and the tool that connects them to
 * the painting tool base. The tool owns one TEraserToolSettings and one TEraserToolPaintSettings
 * that points into it. The StrokeSettings and CursorSource overrides are both answered by that
 * adapter. The interface getters and setters read and write the record directly.
 */
#pragma once
// The eraser: removes paint (and impasto depth where the document has some) along the
// pointer's path with a dab built from six options rather than a brush variant.
// Shift-drag resizes it. Each stroke is one undo entry and one recorded events item
// (2015).
#include <memory>

#include "platform/Container.h"
#include "tools/interfaces/EraserTool.h"
#include "tools/painting/EventsExecutor.h"
#include "tools/painting/SimpleTool.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

// The defaults match what TEraserTool::Reset sets. Size is 16-bit and Opacity a byte, the same
// bounds LoadFromSession reads them with.
class TEraserToolSettings {
 public:
  TEraserToolProfile Profile = TEraserToolProfile::Soft;
  uint16_t Size = 20;
  bool SizePressure = true;
  uint8_t Opacity = 100;
  bool OpacityPressure = true;
  bool Impasto = true;

  // Index 0: SizePressure, 1: OpacityPressure; False and nothing for others.
  bool GetByIndex(int Index) const;
  void SetByIndex(int Index, bool Value);
  // Loading does not clamp: a stored size above 999 is taken as it stands.
  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
};

// The eraser's stroke and outline settings from its options.
class TEraserToolPaintSettings : public IPaintingToolCursorSource {
 public:
  // The settings object must outlive this adapter, which reads it on every call and never writes
  // it.
  TEraserToolPaintSettings(const TEraserToolSettings* Settings, std::shared_ptr<ILocalization> Localization,
                           std::shared_ptr<IColors> Colors)
      : FSettings(Settings), FLocalization(std::move(Localization)), FColors(std::move(Colors)) {}

  TPaintCorePaintSettings GetPaintSettings(TDocumentData* Document);
  TPaintCorePaintSettings GetCursorSettings() override;
  TPaintCoreBrushSettings BuildBrushSettings(bool ImpastoDocument) const;

 private:
  // Non-owning; in TEraserTool it is the tool's own FSettings.
  const TEraserToolSettings* FSettings;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IColors> FColors;
};

// Adds no fields to the painting events item; its distinct type is what registration and
// CreateEventsItem use to mark a stroke as an eraser stroke.
class TEraserToolEventsItem : public TEventsItemOf<TEraserToolEventsItem, TPaintingToolEventsItem> {};

// Replays recorded eraser strokes through the shared painting executor, changing only the undo
// caption and kind.
class TEraserToolEventsExecutor : public TPaintingToolEventsExecutor<TEraserToolEventsItem> {
 public:
  using TInject = velvorin::TInject<IDocuments, IPaintCore, IPresets, ILocalization, IUserInteraction, IFrames,
                                    IPreferences>;
  using TPaintingToolEventsExecutor::TPaintingToolEventsExecutor;

 protected:
  void SetUndo(TPaintCorePaintSettings& Settings) override;
};

class TEraserTool : public TSimplePaintingTool, public IEraserTool {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPaintCore, IQuickInfo, ILocalization, IColors,
                                    IUserInteraction, IFrames, IPenTablet, IPreferences>;
  // Parameters follow the order of TInject above. The test passes null for QuickInfo, Localization
  // and PenTablet.
  TEraserTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
              std::shared_ptr<IPaintCore> PaintCore, std::shared_ptr<IQuickInfo> QuickInfo,
              std::shared_ptr<ILocalization> Localization, std::shared_ptr<IColors> Colors,
              std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IFrames> Frames,
              std::shared_ptr<IPenTablet> PenTablet, std::shared_ptr<IPreferences> Preferences);

  TToolName Name() override { return TToolName::Eraser; }
  void Reset() override;

  TEraserToolProfile GetProfile() override { return FSettings.Profile; }
  void SetProfile(TEraserToolProfile Value) override;
  uint16_t GetSize() override { return FSettings.Size; }
  void SetSize(uint16_t Value) override;
  bool GetSizePressure() override { return FSettings.GetByIndex(0); }
  void SetSizePressure(bool Value) override { FSettings.SetByIndex(0, Value); }
  uint8_t GetOpacity() override { return FSettings.Opacity; }
  // The opacity, pressure and impasto setters leave the outline as it is, unlike profile and size.
  void SetOpacity(uint8_t Value) override { FSettings.Opacity = Value; }
  bool GetOpacityPressure() override { return FSettings.GetByIndex(1); }
  void SetOpacityPressure(bool Value) override { FSettings.SetByIndex(1, Value); }
  bool GetImpasto() override { return FSettings.Impasto; }
  void SetImpasto(bool Value) override { FSettings.Impasto = Value; }
  TEraserToolPaintSettings& PaintSettings() { return FPaintSettings; }

 protected:
  // Builds fresh settings from the current options on each call.
  TPaintCorePaintSettings StrokeSettings(TDocumentData* Document) override {
    return FPaintSettings.GetPaintSettings(Document);
  }
  std::unique_ptr<TPaintingToolEventsItem> CreateEventsItem() override { return TEraserToolEventsItem::Create(); }
  IPaintingToolCursorSource* CursorSource() override { return &FPaintSettings; }
  void LogFailure(const std::exception& E) override;
  TCustomCursor PaintCursor() override;
  int32_t GetBrushSize() override { return FSettings.Size; }
  void ResizeTo(int32_t DocumentID, int32_t Size) override;
  void LoadSettings(const TSessionValues& Values) override { FSettings.LoadFromSession(Values); }
  void SaveSettings(TSessionValues& Values) override { FSettings.SaveToSession(Values); }
  // Nothing to create: the options are a plain member set at construction.
  void CreateSettings() override {}

 private:
  // Declared before FPaintSettings, which holds its address.
  TEraserToolSettings FSettings;
  TEraserToolPaintSettings FPaintSettings;
};

void RegisterEraserToolTypes();

}  // namespace velvorin
