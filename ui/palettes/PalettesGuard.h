#pragma once
// Keeps the floating palette windows in their place around other windows. Floating
// palettes are tool windows of the main window (the docking framework makes them so):
// they float above the main window without being top-most, so a modal dialog or a
// popup never hides behind them and nothing has to toggle stay-on-top (which on X11
// re-creates and hides a window). What is left to do: while a modal window or the
// program's popup form is active, it is raised above the palette windows, which are
// remembered; when another window becomes active (or the main window is unblocked),
// the remembered palette windows are raised again without taking the focus.
//
// Threads: main thread only.
#include <QObject>
#include <QPointer>
#include <vector>

#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TPalettesGuard : public QObject, public IPalettesGuard {
  Q_OBJECT
 public:
  TPalettesGuard() = default;
  ~TPalettesGuard() override;

  void Enable(TQDLDockArea* DockArea) override;
  void Disable() override;
  void SendToBack() override;
  void BringToFront() override;

  bool Enabled() const { return FEnabled; }
  // The palette windows sent back and not yet brought to the front, in order.
  std::vector<QWidget*> ChangedWindows() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::vector<QWidget*> FloatingWindows() const;
  bool IsPaletteWindow(const QWidget* Window) const;
  static bool IsModalOrPopup(const QWidget* Window);

  bool FEnabled = false;
  int FUpdateCount = 0;
  QPointer<TQDLDockArea> FDockArea;
  std::vector<QPointer<QWidget>> FWindowChanged;
};

}  // namespace velvorin
