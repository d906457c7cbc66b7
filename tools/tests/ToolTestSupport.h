#pragma once
// What the tool tests share: the application object, a documents window with real
// image controls (or none), the services a tool is built with, and counting fakes
// of the error handler and the cursor service.
#include <gtest/gtest.h>

#include <QPoint>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/tests/DocumentTestSupport.h"
#include "platform/ui/QtApplication.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "services/interfaces/ErrorHandler.h"
#include "tessel/display/Image.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tessel/display/MarchingAnts.h"
#include "testing/DocumentWindows.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin::tool_testing {

inline TQtApplication& ToolApplication() {
  static int argc = 1;
  static char name[] = "tool_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

class TCountingErrorHandler : public IErrorHandler {
 public:
  void ShowError(TErrorCode Code) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, bool) override { Codes.push_back(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { Codes.push_back(Code); }
  std::vector<TErrorCode> Codes;
};

// The cursor of a value is its ordinal.
class TOrdinalCursors : public ICustomCursor {
 public:
  void Initialize() override {}
  TCursor Get(TCustomCursor Cursor) override { return static_cast<TCursor>(Cursor); }
};

// Counts the palette refreshes.
class TCountingFrames : public IFrames {
 public:
  void Initialize() override {}
  void UpdateLayers(TFrameUpdateOptions) override { ++Layers; }
  void UpdateHistory(TFrameUpdateOptions) override { ++History; }
  void UpdateNavigator(TFrameNavigatorUpdateOptions) override { ++Navigator; }
  std::atomic<int> Layers{0}, History{0}, Navigator{0};
};

// A document window over a document it does not own, with a real rotating viewer when
// asked for, which the test may show or leave hidden. Without a viewer it answers as
// the plain test window does.
class TViewerWindow : public testing::TDocumentWindow {
 public:
  TViewerWindow(int32_t ID, TDocumentData* Data, bool WithViewer) : TDocumentWindow(ID, Data) {
    if (!WithViewer) return;
    Viewer = std::make_unique<TTesselImageRotatingViewer>();
    Viewer->resize(320, 240);
    Viewer->SetDocument(Data->Data());
  }
  ~TViewerWindow() override {
    if (Viewer) Viewer->SetDocument(nullptr);
  }
  float GetScale() override { return Viewer ? Viewer->Scale() : TDocumentWindow::GetScale(); }
  void SetScale(float Value) override {
    if (!Viewer) return TDocumentWindow::SetScale(Value);
    Viewer->SetScale(Value);
  }
  int32_t GetAngle() override { return Viewer ? Viewer->Angle() : TDocumentWindow::GetAngle(); }
  void SetAngle(int32_t Value) override {
    if (!Viewer) return TDocumentWindow::SetAngle(Value);
    if (Value != Viewer->Angle()) Viewer->SetAngle(Value < 0 ? Value + 360 : Value);
  }
  TTesselCustomOverlay* Overlay(TDocumentOverlayOption, TDocumentOverlayClass OverlayClass) override {
    if (!OverlayClass || !Viewer) return nullptr;
    return Viewer->Overlays()->Add(OverlayClass);
  }
  TPoint Convert(const TPoint& P, TDocumentConvertOption Option) override {
    if (!Viewer) return P;
    switch (Option) {
      case TDocumentConvertOption::DocumentToViewport:
        return Viewer->BitmapToControl(P, TRectRounding::Inside);
      case TDocumentConvertOption::ViewportToDocument:
        return Viewer->ControlToBitmap(P, TRectRounding::Inside);
      case TDocumentConvertOption::RotateViewport:
        return Viewer->RotateViewportPoint(P);
      case TDocumentConvertOption::ViewportToScreen: {
        const TRect v = Viewport();
        const QPoint q = Viewer->mapToGlobal(QPoint(std::clamp(P.X, v.Left, std::max(v.Left, v.Right - 1)),
                                                    std::clamp(P.Y, v.Top, std::max(v.Top, v.Bottom - 1))));
        return TPoint{q.x(), q.y()};
      }
      case TDocumentConvertOption::ScreenToDocument: {
        const QPoint q = Viewer->mapFromGlobal(QPoint(P.X, P.Y));
        return Viewer->ControlToBitmap(TPoint{q.x(), q.y()}, TRectRounding::Inside);
      }
    }
    return P;
  }
  TRect Viewport() override { return Viewer ? Viewer->GetViewportRect() : TDocumentWindow::Viewport(); }

  std::unique_ptr<TTesselImageRotatingViewer> Viewer;
};

// The services every tool is built with, over engine memory and the application object.
class ToolTest : public DocumentTest {
 protected:
  void SetUp() override {
    ToolApplication();
    DocumentTest::SetUp();
    Messenger = std::make_shared<TMessenger>();
    Preferences = std::make_shared<TPreferences>();
    Documents = std::make_shared<testing::TDocumentWindows>();
  }
  void TearDown() override {
    ReleaseWindows();
    Documents.reset();
    DocumentTest::TearDown();
  }
  // Counts the messages of one class.
  template <class TMsg>
  std::shared_ptr<std::vector<TMsg>> Watch() {
    auto seen = std::make_shared<std::vector<TMsg>>();
    Messenger->Subscribe<TMsg>(MakeListener<TMsg>([seen](const void*, const TMsg& M) { seen->push_back(M); }));
    return seen;
  }

  // A window over Data (which the test keeps alive), made active.
  std::shared_ptr<TViewerWindow> OpenWindow(TDocumentData* Data, bool WithViewer = true) {
    auto window = Documents->AddWindow(std::make_shared<TViewerWindow>(Documents->NextID(), Data, WithViewer));
    FEverOpened.push_back(window);
    return window;
  }
  // Closes every window and frees every viewer opened here, also of windows a test
  // still holds, before the documents and the engine memory go.
  void ReleaseWindows() {
    for (const auto& window : FEverOpened)
      if (auto w = window.lock()) w->Viewer.reset();
    Documents->CloseAll();
  }

  std::shared_ptr<TMessenger> Messenger;
  std::shared_ptr<TPreferences> Preferences;
  std::shared_ptr<testing::TDocumentWindows> Documents;

 private:
  std::vector<std::weak_ptr<TViewerWindow>> FEverOpened;
};

}  // namespace velvorin::tool_testing
