#pragma once
// The hand tool: dragging with the pan button scrolls the view by the pointer's
// movement, so the content follows the pointer; CenterDocument centres the view.
// Main thread.
#include <memory>

#include "platform/Container.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/ViewTools.h"

namespace velvorin {

class THandTool : public TBaseTool, public IHandTool, public IToolMouseEvents {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences>;
  THandTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
            std::shared_ptr<IPreferences> Preferences);

  TToolName Name() override { return TToolName::Hand; }
  void Initialize() override { FLastMousePos = {}; }

  void CenterDocument() override;

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) override {
    Cursor = TCustomCursor::HandTool;
  }

  // The left button pans; the middle one when UseThirdMouseButton is on.
  bool IsPanButton(TMouseButton Button);

 private:
  TPoint FLastMousePos;
};

void RegisterHandToolTypes();

}  // namespace velvorin
