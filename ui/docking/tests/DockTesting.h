#pragma once
// A main window with a dock manager on it, panels with contents, and pointer events
// delivered the way the window system delivers them (to the native window, which
// picks the widget under the pointer and keeps pressed widgets grabbed).
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <memory>
#include <string>

#include "platform/ui/tests/TestApplication.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/DocumentPanels.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/TabbedLayoutPanel.h"

namespace velvorin::testing {

// Lets deferred deletions and posted events run.
inline void ProcessEvents() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Pointer event at a screen point, sent to the native window of Window (any widget
// of that window).
inline void SendPointer(QWidget* Window, QEvent::Type Type, QPoint Global, Qt::MouseButton Button,
                        Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  QWidget* top = Window->window();
  QWindow* native = top->windowHandle();
  const QPointF local = top->mapFromGlobal(QPointF(Global));
  QMouseEvent event(Type, local, local, QPointF(Global), Button, Buttons, Modifiers);
  QApplication::sendEvent(native, &event);
}

inline void Press(QWidget* Window, QPoint Global) {
  SendPointer(Window, QEvent::MouseButtonPress, Global, Qt::LeftButton, Qt::LeftButton);
}
inline void Move(QWidget* Window, QPoint Global, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
  SendPointer(Window, QEvent::MouseMove, Global, Qt::NoButton, Qt::LeftButton, Modifiers);
}
inline void Release(QWidget* Window, QPoint Global) {
  SendPointer(Window, QEvent::MouseButtonRelease, Global, Qt::LeftButton, Qt::NoButton);
}
// Press at From, move there in steps, release there.
inline void DragPointer(QWidget* Window, QPoint From, QPoint To, int Steps = 6) {
  Press(Window, From);
  for (int i = 1; i <= Steps; ++i) Move(Window, From + (To - From) * i / Steps);
  Release(Window, To);
  ProcessEvents();
}

inline QPoint Global(const QWidget* Widget, QPoint Local) { return Widget->mapToGlobal(Local); }
inline QPoint CentreOf(const QWidget* Widget) { return Widget->mapToGlobal(Widget->rect().center()); }

// A main window 900 x 640 at (40, 30) holding a manager and a document area stand-in.
template <class TManager = TFireDockPanelManager>
class TDockScene {
 public:
  TDockScene() {
    TestApplication();
    Window = std::make_unique<QWidget>();
    Window->setObjectName(QStringLiteral("MainForm"));
    Window->setGeometry(40, 30, 900, 640);
    Manager = new TManager(Window.get());
    Documents = new QLabel(QStringLiteral("Documents"));
    Documents->setAlignment(Qt::AlignCenter);
    Manager->SetCentralControl(Documents);
    Window->show();
    ProcessEvents();
    Manager->RecalcLayout();
  }
  ~TDockScene() {
    Window.reset();
    ProcessEvents();
  }

  TFireDockControlPanel* AddPanel(const QString& Title, TFireDockPanelArea Area, TFireDockPanelBase* Target = nullptr,
                                  QSizeF Size = QSizeF(160, 160)) {
    TFireDockControlPanel* panel = Manager->AddDockPanel(Title, Size, Area, Target);
    panel->SetID(Title);
    auto* content = new QLabel(Title);
    content->setAlignment(Qt::AlignCenter);
    panel->SetContent(content);
    ProcessEvents();
    return panel;
  }

  TFireDockLayoutEngine* Engine() const { return Manager->LayoutEngine(); }
  TFireDockSplitLayoutPanel* Root() const { return Manager->GetLayoutPanel(); }
  TFireDockPanelBase* Central() const { return Engine()->GetCentralPanel(); }

  std::unique_ptr<QWidget> Window;
  TManager* Manager = nullptr;
  QLabel* Documents = nullptr;
};

// The tree below Panel as text: "Split(H: Tabs[A,B] Central)".
std::string TreeText(TFireDockPanelBase* Panel);

}  // namespace velvorin::testing
