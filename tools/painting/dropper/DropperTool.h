#pragma once
// The dropper tool: a left press picks the colour under the pointer and makes it the
// active colour (and a recent colour); hovering reports the colour under the pointer
// for the option panel's preview. Nothing it does is recorded. Main thread.
#include <memory>

#include "platform/Container.h"
#include "presets/interfaces/ColorsHistory.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/DropperTool.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TDropperTool : public TBaseTool,
                     public IDropperTool,
                     public IToolReset,
                     public IToolMouseEvents,
                     public IToolEvents,
                     public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, IColors, IColorsHistory>;
  TDropperTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
               std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IColors> Colors,
               std::shared_ptr<IColorsHistory> ColorsHistory);

  TToolName Name() override { return TToolName::Dropper; }
  void Initialize() override;

  TDropperToolMode GetMode() override { return FMode; }
  void SetMode(TDropperToolMode Value) override { FMode = Value; }
  bool GetAllLayer() override { return FAllLayer; }
  void SetAllLayer(bool Value) override { FAllLayer = Value; }

  void Reset() override;
  void Activated() override { SendNoColor(); }
  void Deactivated() override { SendNoColor(); }

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override { SendNoColor(); }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // The colour at the event's document position by the mode; False: none.
  bool PickColor(int32_t DocumentID, const TToolMouseEventData& Data, TColorRGBA16& Color);

 private:
  void ApplyColor(const TColorRGBA16& Color);
  void SendNoColor();

  TDropperToolMode FMode = TDropperToolMode::One;
  bool FAllLayer = false;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IColorsHistory> FColorsHistory;
};

void RegisterDropperToolTypes();

}  // namespace velvorin
