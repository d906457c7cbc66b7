#pragma once
// The program's one main window: the main menu, the dock area for the palettes with the
// document area in its centre. It wires its services together when it is created,
// starts the program's interactive life once it is shown, routes keys, menu openings,
// double clicks and dropped files to the services that handle them, and on closing
// asks every document to close and then runs the program's shut-down.
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "input/interfaces/PenTablet.h"
#include "platform/Container.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

class QMenuBar;

namespace velvorin {

class IDocuments;
class TQDLDockArea;
class TQDLPropertyBarArea;
class TQDLDocumentArea;
class TMainFormDocuments;

// Sent from the start task once the window has been on screen for a moment.
class TMainFormShownMessage : public TNotifyMessage {};

enum class TMainFormClick : uint8_t { None, NewDocument, OpenDocument };

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // The window is closable only once its start task has run (a moment after showing).
  static constexpr int StartDelayMilliseconds = 250;

  explicit TMainForm(std::shared_ptr<TContainer> Container, QWidget* Parent = nullptr);
  ~TMainForm() override;

  // Closes the program's window as the user would (the save questions included), once
  // it is ready and no modal window waits for an answer; before a window exists, the
  // one to come closes when it is ready. For termination requests from outside.
  static void RequestClose();

  TQDLDocumentArea* DocumentArea() const { return FDocumentArea; }
  TQDLDockArea* DockArea() const { return FDockArea; }
  TQDLPropertyBarArea* PropertyBarArea() const { return FPropertyBarArea; }
  bool IsReady() const { return FIsReady.load(); }
  // Blocking operations of the access objects.
  void BlockMainWindow();
  void UnblockMainWindow();
  bool MainWindowBlocked() const { return FBlockOverlay != nullptr && FBlockOverlay->isVisible(); }
  void BlockDocumentSwitching();
  void UnblockDocumentSwitching();
  void BlockPalette();
  void UnblockPalette();

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Initialize();
  void Release();
  void StartTask();
  bool CloseQuery();
  void FormClose();
  bool FormKeyDown(QKeyEvent* Event);
  void FormKeyUp(QKeyEvent* Event);
  void MessageListener(const void* Sender, const TMessage& Message);
  void DocumentAreaDblClick();
  // The pen's tip or eraser end came into use: when that switched the brush variant, a
  // popup says which end it is.
  void ActiveCursorChanged(TPenTabletCursor Cursor);
  // Closing a palette is refused while the palettes or the program are blocked.
  void DockAreaClosePanel(bool& Handled);
  std::string Translate(const std::string& Text) const;
  void CloseIfRequested();
  template <class T>
  std::shared_ptr<T> Service() const;

  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IMessenger> FMessenger;
  TMessengerSubscriptions FMessageSubscriptions;
  QWidget* FSite = nullptr;
  TQDLDockArea* FDockArea = nullptr;
  TQDLPropertyBarArea* FPropertyBarArea = nullptr;
  TQDLDocumentArea* FDocumentArea = nullptr;
  QWidget* FBlockOverlay = nullptr;
  std::atomic<bool> FIsReady{false};
  bool FClosing = false;
  bool FClosed = false;
  // A retry of a close asked for from outside is waiting on its timer.
  bool FCloseRetryPending = false;
  bool FStarted = false;
  const QEvent* FLastKeyEvent = nullptr;
  quint64 FLastKeyTime = 0;
  QEvent::Type FLastKeyType = QEvent::None;
  int FLastKey = 0;
  // Hand-overs from the start task run only while the window is there.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

// The process-wide main window; null before it is created and after it is gone.
TMainForm* MainForm();

// The window's placement between runs (session section Windows). The values are
// class-wide, so the session store can read them before the window exists and write
// them after it is gone.
class TMainFormSession : public ISessionEntry {
 public:
  static constexpr int32_t Unset = 2147483647;
  struct TPlacement {
    bool Maximized = true;
    int32_t Top = Unset, Left = Unset, Width = Unset, Height = Unset;
    uint64_t Display = ~uint64_t(0);
  };
  static TPlacement& Placement();

  TSessionSection GetSection() override { return TSessionSection::Windows; }
  bool LoadValues(const TSessionValues* Values) override;
  bool SaveValues(TSessionValues* Values) override;
  static void ApplyTo(QMainWindow& Form);
  static void UpdateFrom(QMainWindow& Form);
};

// The documents open when the program ended (session section Windows, keys
// "Documents.Count" and "Documents.N"), opened again at the next start when the command
// line names none. The active document comes last, so it is the active one again.
class TOpenDocumentsSession : public ISessionEntry {
 public:
  static std::vector<std::string>& Files();

  TSessionSection GetSection() override { return TSessionSection::Windows; }
  bool LoadValues(const TSessionValues* Values) override;
  bool SaveValues(TSessionValues* Values) override;
  // The saved documents of the open windows (main thread).
  static void UpdateFrom(IDocuments& Documents);
  // The remembered files that still exist.
  static std::vector<std::string> FilesToOpen();
};

}  // namespace velvorin
