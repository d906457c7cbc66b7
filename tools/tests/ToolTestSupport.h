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
#include "ui/controls/interfaces/CustomCursor.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/Frames.h"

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
// asked for, which the test may show or leave hidden.
class TFakeDocument : public IDocument {
 public:
  TFakeDocument(int32_t ID, TDocumentData* Data, bool WithViewer) : FID(ID), FData(Data) {
    if (!WithViewer) return;
    Viewer = std::make_unique<TTesselImageRotatingViewer>();
    Viewer->resize(320, 240);
    Viewer->SetDocument(Data->Data());
  }
  ~TFakeDocument() override {
    if (Viewer) Viewer->SetDocument(nullptr);
  }
  int32_t ID() override { return FID; }
  TDocumentData* Data() override { return FData; }
  float GetScale() override { return Viewer ? Viewer->Scale() : 1.0f; }
  void SetScale(float Value) override {
    if (Viewer) Viewer->SetScale(Value);
  }
  int32_t GetAngle() override { return Viewer ? Viewer->Angle() : 0; }
  void SetAngle(int32_t Value) override {
    if (Viewer && Value != Viewer->Angle()) Viewer->SetAngle(Value < 0 ? Value + 360 : Value);
  }
  void Update(const TRect& Area, TDocumentUpdateOption Option) override { Updates.push_back({Area, Option}); }
  void Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option) override { Scrolls.push_back({Dx, Dy, Option}); }
  void Center() override { ++Centers; }
  void Fit(bool ZoomIn) override { Fits.push_back(ZoomIn); }
  void Select(TDocumentSelectOption Option) override {
    Selects.push_back(Option);
    if (Option == TDocumentSelectOption::Disable) ++AntsPaused;
    if (Option == TDocumentSelectOption::Enable) --AntsPaused;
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
  TRect Viewport() override { return Viewer ? Viewer->GetViewportRect() : TRect{}; }

  struct TUpdate {
    TRect Area;
    TDocumentUpdateOption Option;
  };
  std::vector<TUpdate> Updates;
  struct TScroll {
    int32_t X, Y;
    TDocumentScrollOption Option;
    friend bool operator==(const TScroll&, const TScroll&) = default;
  };
  std::vector<TScroll> Scrolls;
  int Centers = 0;
  std::vector<bool> Fits;
  std::vector<TDocumentSelectOption> Selects;
  int AntsPaused = 0;
  std::unique_ptr<TTesselImageRotatingViewer> Viewer;

 private:
  int32_t FID;
  TDocumentData* FData;
};

class TFakeDocuments : public IDocuments {
 public:
  std::shared_ptr<TFakeDocument> Open(TDocumentData* Data, bool WithViewer = true) {
    auto document = std::make_shared<TFakeDocument>(++FLastID, Data, WithViewer);
    FDocuments.push_back(document);
    FEverOpened.push_back(document);
    Active = document;
    return document;
  }
  bool Close(int32_t ID) override {
    std::erase_if(FDocuments, [ID](const auto& D) { return D->ID() == ID; });
    if (Active && Active->ID() == ID) Active = FDocuments.empty() ? nullptr : FDocuments.back();
    return true;
  }
  bool CloseAll() override {
    FDocuments.clear();
    Active.reset();
    return true;
  }
  std::shared_ptr<IDocument> GetActive() override { return Active; }
  std::vector<std::shared_ptr<IDocument>> GetAll() override { return {FDocuments.begin(), FDocuments.end()}; }
  std::shared_ptr<IDocument> Get(int32_t ID) override {
    for (const auto& d : FDocuments)
      if (d->ID() == ID) return d;
    return nullptr;
  }
  void Update(int32_t ID) override { Updated.push_back(ID); }
  // Closes every window and frees every viewer opened here, also of windows a test
  // still holds, before the documents and the engine memory go.
  void ReleaseAll() {
    for (const auto& window : FEverOpened)
      if (auto w = window.lock()) w->Viewer.reset();
    CloseAll();
  }

  std::shared_ptr<TFakeDocument> Active;
  std::vector<int32_t> Updated;

 private:
  std::vector<std::shared_ptr<TFakeDocument>> FDocuments;
  std::vector<std::weak_ptr<TFakeDocument>> FEverOpened;
  int32_t FLastID = 0;
};

// The services every tool is built with, over engine memory and the application object.
class ToolTest : public DocumentTest {
 protected:
  void SetUp() override {
    ToolApplication();
    DocumentTest::SetUp();
    Messenger = std::make_shared<TMessenger>();
    Preferences = std::make_shared<TPreferences>();
    Documents = std::make_shared<TFakeDocuments>();
  }
  void TearDown() override {
    Documents->ReleaseAll();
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

  std::shared_ptr<TMessenger> Messenger;
  std::shared_ptr<TPreferences> Preferences;
  std::shared_ptr<TFakeDocuments> Documents;
};

}  // namespace velvorin::tool_testing
