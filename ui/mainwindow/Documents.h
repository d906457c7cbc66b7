#pragma once
// The open documents: the one service through which the program finds, opens,
// activates, refreshes and closes document windows. The windows are the frames of the
// main window's document area; the service turns the area's own events (tab selected,
// frame added, frame removed) into the program-wide document messages.
//
// Threads: New, Close, CloseAll, SetActive and Update touch windows and run on the main
// thread (a call from another thread is handed over and waits). GetActive, Get and
// GetAll read a list the main thread keeps, so commands on pool threads may call them;
// the handles they answer reach their window only on the main thread.
#include <QPointer>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "ui/mainwindow/interfaces/DocumentArea.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TDocumentFrame;
class TDocumentHandle;
class TQDLDocumentArea;
class TQDLDocumentFrame;

// The main window's document area while a main window exists (main thread).
TQDLDocumentArea* MainDocumentArea();
void SetMainDocumentArea(TQDLDocumentArea* Area);

class TMainFormDocuments : public IDocuments {
 public:
  using TInject = velvorin::TInject<TContainer, IMessenger>;
  TMainFormDocuments(std::shared_ptr<TContainer> Container, std::shared_ptr<IMessenger> Messenger);
  ~TMainFormDocuments() override;

  // Takes over the document area's events (once per area).
  void Initialize();

  std::shared_ptr<IDocument> New(std::unique_ptr<TDocumentData>& Data) override;
  bool Close(int32_t ID) override;
  bool CloseAll() override;
  std::shared_ptr<IDocument> GetActive() override;
  std::shared_ptr<IDocument> Get(int32_t ID) override;
  std::vector<std::shared_ptr<IDocument>> GetAll() override;
  void SetActive(int32_t ID) override;
  void Update(int32_t ID) override;

  // The window of an open document (main thread); null for none.
  TDocumentFrame* Frame(int32_t ID) const;

 private:
  using Log = TLog<TMainFormDocuments>;
  void SelectedFrameChanged(TQDLDocumentFrame* OldFrame, TQDLDocumentFrame* NewFrame);
  void FrameAdded(TQDLDocumentFrame* Frame);
  void FrameRemoved(TQDLDocumentFrame* Frame);
  void NotifyActiveChanged(int32_t OldID, int32_t NewID);
  void SetActiveInternal(int32_t OldID, int32_t NewID);
  // Copies the area's frames and its selection into the list other threads read.
  void Mirror();
  void OnPreferences(const void* Sender, const TMessage& Message);
  static int32_t IdOf(TQDLDocumentFrame* Frame);

  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IMessenger> FMessenger;
  TMessengerSubscriptions FSubscriptions;
  QPointer<TQDLDocumentArea> FArea;
  int32_t FNotifyActiveID = NoDocumentID;
  mutable std::mutex FLock;
  std::vector<std::shared_ptr<TDocumentHandle>> FHandles;
  std::shared_ptr<TDocumentHandle> FActive;
};

// The arrangement of the main window's document area, as the Window menu sets it.
class TDocumentAreaAccess : public IDocumentArea {
 public:
  TQDLDocumentAreaArrangement GetArrangement() override;
  void SetArrangement(TQDLDocumentAreaArrangement Arrangement) override;
  bool SupportsArrangement(TQDLDocumentAreaArrangement Arrangement) override;
};

}  // namespace velvorin
