#pragma once
// The rotate-view tool: dragging around the document's centre turns the view by the
// angle the pointer turned; RotateTo and Reset set the angle; every change of the
// active view's angle is announced to the option panel. The document's pixels never
// change. Main thread.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/ViewTools.h"
#include "workspace/interfaces/QuickInfo.h"

namespace velvorin {

class TRotateViewTool : public TBaseTool,
                        public IQuickInfoContent,
                        public IRotateViewTool,
                        public IToolDocumentEvents,
                        public IToolViewerEvents,
                        public IToolMouseEvents,
                        public IToolEvents {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, IQuickInfo, ILocalization>;
  TRotateViewTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                  std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IQuickInfo> QuickInfo,
                  std::shared_ptr<ILocalization> Localization);

  TToolName Name() override { return TToolName::RotateView; }
  void Initialize() override;

  std::string GetText() override;

  void RotateTo(int32_t Value) override;
  // Back to 0 degrees; the option panel hears the angle, no reset message.
  void Reset() override { RotateTo(0); }

  void Activated() override;
  void Deactivated() override {}

  void ViewerResized(int32_t) override {}
  void ViewerScrolled(int32_t) override {}
  void ViewerScaled(int32_t) override {}
  void ViewerRotated(int32_t DocumentID) override { SendAngle(DocumentID); }

  void DocumentClose(int32_t, bool&) override {}
  void DocumentChanged(int32_t, int32_t NewDocumentID) override { SendAngle(NewDocumentID); }
  void DocumentUpdated(int32_t) override {}

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) override {
    Cursor = TCustomCursor::RotateViewTool;
  }

 private:
  void SendAngle(int32_t DocumentID);
  void SetDocumentAngle(int32_t DocumentID, int32_t Angle);
  void RotateBy(int32_t DocumentID, int32_t Delta);
  TPoint GetDocumentCenter(int32_t DocumentID);
  // The pointer's angle about the centre; the last one on an axis through it.
  int32_t GetPointerAngle(const TToolMouseEventData& Data);
  // This tool as popup content, without owning itself.
  std::shared_ptr<IQuickInfoContent> Content();

  TPoint FCenter;
  int32_t FLastAngle = 0;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
};

void RegisterRotateViewToolTypes();

}  // namespace velvorin
