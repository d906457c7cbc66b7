#pragma once
// An input-swallowing layer that a window or palette lays over itself while it is
// blocked: it covers the parent's whole area, takes every mouse and key action and
// shows the hourglass. Main thread only.
#include <QPointer>
#include <QWidget>

namespace velvorin {

class TBlockOverlay {
 public:
  // Milliseconds a hidden overlay lives on before it is freed.
  static constexpr int FreeDelay = 500;

  explicit TBlockOverlay(QWidget* Parent) : FParent(Parent) {}
  ~TBlockOverlay();
  TBlockOverlay(const TBlockOverlay&) = delete;
  TBlockOverlay& operator=(const TBlockOverlay&) = delete;

  // Nothing when already shown.
  void Show();
  // Invisible at once; the control itself is freed FreeDelay later.
  void Hide();
  bool Visible() const { return !FOverlay.isNull(); }
  // 0 selects the hourglass; other values are cursor shapes.
  void SetCursor(int Cursor);
  // The covering control while shown (for tests and painting).
  QWidget* Overlay() const { return FOverlay; }

 private:
  QPointer<QWidget> FParent;
  QPointer<QWidget> FOverlay;
};

}  // namespace velvorin
