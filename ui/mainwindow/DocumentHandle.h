#pragma once
// What IDocuments hands out for a document window. Commands keep it across pool
// threads and tools across gestures, while the window itself is freed when its tab
// closes: the handle keeps the document alive, reaches the window only on the main
// thread (calls from other threads are handed over and wait) and, once the window is
// gone, answers as a window without viewer: scale 1.0, angle 0, the point unchanged,
// an empty viewport, no overlay, nothing done.
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TDocumentFrame;

class TDocumentHandle : public IDocument {
 public:
  // Main thread.
  TDocumentHandle(int32_t ID, TDocumentFrame* Frame);

  int32_t ID() override { return FID; }
  // Any thread; stays valid while the handle lives, also after the window closed.
  TDocumentData* Data() override;
  // Whether the window is still open.
  bool IsOpen() const { return !FClosed.load(); }
  // The window, or null once it is gone. Main thread only.
  TDocumentFrame* Frame() const;

  float GetScale() override;
  void SetScale(float Value) override;
  int32_t GetAngle() override;
  void SetAngle(int32_t Value) override;
  void Fit(bool ZoomIn) override;
  void Update(const TRect& Area, TDocumentUpdateOption Option) override;
  void Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option) override;
  void Select(TDocumentSelectOption Option) override;
  void Grid(TDocumentGridOption Option) override;
  void Center() override;
  TTesselCustomOverlay* Overlay(TDocumentOverlayOption Option, TDocumentOverlayClass OverlayClass) override;
  TPoint Convert(const TPoint& P, TDocumentConvertOption Option) override;
  TRect Viewport() override;
  TTesselImageProjection* Projection() override;

  // The window's side (main thread): the document it owns, and its end.
  void SetData(std::shared_ptr<TDocumentData> Data);
  void Detach();

 private:
  // Runs Call with the window on the main thread; nothing when the window is gone.
  void OnWindow(const std::function<void(TDocumentFrame&)>& Call);

  const int32_t FID;
  QPointer<TDocumentFrame> FFrame;
  std::atomic<bool> FClosed{false};
  mutable std::mutex FDataLock;
  std::shared_ptr<TDocumentData> FData;
};

}  // namespace velvorin
