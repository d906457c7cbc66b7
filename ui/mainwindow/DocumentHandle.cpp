/*
 * Implements the handle a document window hands out. The document pointer is guarded by FDataLock,
 * so Data and SetData may run on any thread. Each view operation except Projection passes through
 * OnWindow, which does nothing once Detach set the closed flag and otherwise runs the call on the
 * main thread. The getters start from a fallback value that is returned unchanged when the window
 * is gone.
 */
#include "ui/mainwindow/DocumentHandle.h"

#include "platform/Thread.h"
#include "ui/mainwindow/DocumentFrame.h"

namespace velvorin {

TDocumentHandle::TDocumentHandle(int32_t ID, TDocumentFrame* Frame) : FID(ID), FFrame(Frame) {}

TDocumentData* TDocumentHandle::Data() {
  std::lock_guard lock(FDataLock);
  return FData.get();
}

void TDocumentHandle::SetData(std::shared_ptr<TDocumentData> Data) {
  std::lock_guard lock(FDataLock);
  FData = std::move(Data);
}

// FClosed is set first, so Frame() and OnWindow answer as closed from here on; the QPointer would
// also turn null by itself when the window object is destroyed.
void TDocumentHandle::Detach() {
  FClosed = true;
  FFrame = nullptr;
}

TDocumentFrame* TDocumentHandle::Frame() const { return FClosed.load() ? nullptr : FFrame.data(); }

void TDocumentHandle::OnWindow(const std::function<void(TDocumentFrame&)>& Call) {
  if (FClosed.load()) return;
  // The window is looked at only on the main thread, where it is freed.
  Synchronize([&] {
    // Frame() is checked again here because the window may have closed between the flag test above
    // and the call running on the main thread.
    if (TDocumentFrame* frame = Frame()) Call(*frame);
  });
}

float TDocumentHandle::GetScale() {
  float result = 1.0f;
  OnWindow([&](TDocumentFrame& F) { result = F.GetScale(); });
  return result;
}

void TDocumentHandle::SetScale(float Value) {
  OnWindow([&](TDocumentFrame& F) { F.SetScale(Value); });
}

int32_t TDocumentHandle::GetAngle() {
  int32_t result = 0;
  OnWindow([&](TDocumentFrame& F) { result = F.GetAngle(); });
  return result;
}

void TDocumentHandle::SetAngle(int32_t Value) {
  OnWindow([&](TDocumentFrame& F) { F.SetAngle(Value); });
}

void TDocumentHandle::Fit(bool ZoomIn) {
  OnWindow([&](TDocumentFrame& F) { F.Fit(ZoomIn); });
}

void TDocumentHandle::Update(const TRect& Area, TDocumentUpdateOption Option) {
  OnWindow([&](TDocumentFrame& F) { F.Update(Area, Option); });
}

void TDocumentHandle::Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option) {
  OnWindow([&](TDocumentFrame& F) { F.Scroll(Dx, Dy, Option); });
}

void TDocumentHandle::Select(TDocumentSelectOption Option) {
  OnWindow([&](TDocumentFrame& F) { F.Select(Option); });
}

void TDocumentHandle::Grid(TDocumentGridOption Option) {
  OnWindow([&](TDocumentFrame& F) { F.Grid(Option); });
}

void TDocumentHandle::Center() {
  OnWindow([&](TDocumentFrame& F) { F.Center(); });
}

TTesselCustomOverlay* TDocumentHandle::Overlay(TDocumentOverlayOption Option, TDocumentOverlayClass OverlayClass) {
  TTesselCustomOverlay* result = nullptr;
  OnWindow([&](TDocumentFrame& F) { result = F.Overlay(Option, OverlayClass); });
  return result;
}

TPoint TDocumentHandle::Convert(const TPoint& P, TDocumentConvertOption Option) {
  // Starting from P means a closed window hands back the point unchanged: (10, 20) comes back as
  // (10, 20).
  TPoint result = P;
  OnWindow([&](TDocumentFrame& F) { result = F.Convert(P, Option); });
  return result;
}

TRect TDocumentHandle::Viewport() {
  TRect result{};
  OnWindow([&](TDocumentFrame& F) { result = F.Viewport(); });
  return result;
}

// Projection does not go through OnWindow, so it holds Frame()'s main-thread rule; it gives null
// both when the window is gone and before the viewer exists.
TTesselImageProjection* TDocumentHandle::Projection() {
  TDocumentFrame* frame = Frame();
  return frame && frame->Viewer() ? frame->Viewer()->Projection() : nullptr;
}

}  // namespace velvorin
