/*
 * Implements the document service on top of the main window's document area. Initialize chains the
 * service's handlers in front of the area's own selection, add and remove handlers; these rebuild
 * a lock-guarded copy of the open handles (Mirror) and send program-wide messages. Window-changing
 * calls go through OnMain so they run on the main thread. Queries read only the mirrored copy
 * under FLock. Active-change messages for the same document in a row are sent once. Preference
 * messages refresh every open frame.
 */
#include "ui/mainwindow/Documents.h"

#include "document/DocumentData.h"
#include "platform/Thread.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/DocumentArea.h"
#include "ui/mainwindow/DocumentFrame.h"
#include "ui/mainwindow/DocumentHandle.h"

namespace velvorin {

namespace {
// A QPointer, so it reads as null once the area is destroyed.
QPointer<TQDLDocumentArea> GMainDocumentArea;

// A null object gives null quietly; a non-null object that is not a TDocumentFrame also gives null
// but logs a warning.
TDocumentFrame* AsDocumentFrame(QObject* Object) {
  if (!Object) return nullptr;
  auto* frame = qobject_cast<TDocumentFrame*>(Object);
  if (!frame) TLog<TMainFormDocuments>::Warning("Invalid document frame");
  return frame;
}

// Runs Call on the main thread and answers its result.
template <class F>
auto OnMain(F&& Call) -> decltype(Call()) {
  // Runs the call directly on the main thread, or when no main thread is registered; otherwise
  // Synchronize waits for it. The result is default-constructed first, which is why calls with
  // nothing to answer return 0.
  if (IsMainThread() || !HasMainThread()) return Call();
  decltype(Call()) result{};
  Synchronize([&] { result = Call(); });
  return result;
}
}  // namespace

TQDLDocumentArea* MainDocumentArea() { return GMainDocumentArea.data(); }
void SetMainDocumentArea(TQDLDocumentArea* Area) { GMainDocumentArea = Area; }

TMainFormDocuments::TMainFormDocuments(std::shared_ptr<TContainer> Container, std::shared_ptr<IMessenger> Messenger)
    : FContainer(std::move(Container)), FMessenger(std::move(Messenger)) {
  TMessageListener listener;
  listener.Method = [this](const void* Sender, const TMessage& Message) { OnPreferences(Sender, Message); };
  FSubscriptions.Subscribe(*FMessenger, listener,
                           {MessageClassOf<TPreferencesEntryChangedMessage>(), MessageClassOf<TPreferencesChangedMessage>()});
}

TMainFormDocuments::~TMainFormDocuments() {
  FSubscriptions.Unsubscribe(*FMessenger);
  if (FArea) {
    FArea->OnSelectedFrameChange = nullptr;
    FArea->OnAddFrame = nullptr;
    FArea->OnRemoveFrame = nullptr;
  }
}

// Does nothing without an area or when this area is already hooked, so the handlers are never
// chained twice onto the same area.
void TMainFormDocuments::Initialize() {
  TQDLDocumentArea* area = MainDocumentArea();
  if (!area || area == FArea) return;
  FArea = area;
  // Each handler of the service runs before the one the area had.
  auto previousSelected = area->OnSelectedFrameChange;
  area->OnSelectedFrameChange = [this, previousSelected](QObject* Sender, TQDLDocumentFrame* Old, TQDLDocumentFrame* New) {
    SelectedFrameChanged(Old, New);
    if (previousSelected) previousSelected(Sender, Old, New);
  };
  auto previousAdd = area->OnAddFrame;
  area->OnAddFrame = [this, previousAdd](QObject* Sender, TQDLDocumentFrame* Frame) {
    FrameAdded(Frame);
    if (previousAdd) previousAdd(Sender, Frame);
  };
  auto previousRemove = area->OnRemoveFrame;
  area->OnRemoveFrame = [this, previousRemove](QObject* Sender, TQDLDocumentFrame* Frame) {
    FrameRemoved(Frame);
    if (previousRemove) previousRemove(Sender, Frame);
  };
  // Fills the mirrored list with frames that already existed before the hooks were installed.
  Mirror();
}

int32_t TMainFormDocuments::IdOf(TQDLDocumentFrame* Frame) {
  TDocumentFrame* frame = AsDocumentFrame(Frame);
  return frame ? frame->ID() : NoDocumentID;
}

// The lists are built without the lock and swapped in under it, so readers on other threads hold
// FLock only briefly; frames that are not TDocumentFrame are skipped.
void TMainFormDocuments::Mirror() {
  std::vector<std::shared_ptr<TDocumentHandle>> handles;
  std::shared_ptr<TDocumentHandle> active;
  if (FArea) {
    for (int i = 0; i < FArea->FrameCount(); ++i)
      if (TDocumentFrame* frame = AsDocumentFrame(FArea->GetFrame(i))) handles.push_back(frame->Handle());
    if (TDocumentFrame* selected = AsDocumentFrame(FArea->SelectedFrame())) active = selected->Handle();
  }
  std::lock_guard lock(FLock);
  FHandles = std::move(handles);
  FActive = std::move(active);
}

void TMainFormDocuments::SelectedFrameChanged(TQDLDocumentFrame* OldFrame, TQDLDocumentFrame* NewFrame) {
  Log::Info("Selected document changed: %d->%d", IdOf(OldFrame), IdOf(NewFrame));
  Mirror();
  // With no new selection, a "none active" message is sent instead.
  if (NewFrame)
    SetActiveInternal(IdOf(OldFrame), IdOf(NewFrame));
  else
    NotifyActiveChanged(NoDocumentID, NoDocumentID);
}

void TMainFormDocuments::FrameAdded(TQDLDocumentFrame*) {
  Log::Info("Document added");
  Mirror();
  FMessenger->Send<TDocumentsCountChangedMessage>(this);
}

void TMainFormDocuments::FrameRemoved(TQDLDocumentFrame*) {
  Log::Info("Document removed");
  Mirror();
  FMessenger->Send<TDocumentsCountChangedMessage>(this);
}

void TMainFormDocuments::NotifyActiveChanged(int32_t OldID, int32_t NewID) {
  // Only a real document ID is checked for duplicates: activating document 3 twice sends one
  // message. A NoDocumentID message is always sent and leaves FNotifyActiveID unchanged, so a
  // later switch back to 3 is also dropped.
  if (NewID != NoDocumentID) {
    if (NewID == FNotifyActiveID) {
      Log::Info("Ignoring duplicate active changed notification");
      return;
    }
    FNotifyActiveID = NewID;
  }
  FMessenger->Send<TDocumentsActiveChangedMessage>(this, OldID, NewID);
}

// An ID with no frame does nothing. If SelectFrame raises the area's selection event, the second
// notification for the same ID is dropped by NotifyActiveChanged.
void TMainFormDocuments::SetActiveInternal(int32_t OldID, int32_t NewID) {
  TDocumentFrame* frame = Frame(NewID);
  if (!frame) return;
  Log::Info("Setting document %d active", NewID);
  if (FArea->SelectedFrame() != frame) FArea->SelectFrame(frame);
  Mirror();
  NotifyActiveChanged(OldID, NewID);
}

TDocumentFrame* TMainFormDocuments::Frame(int32_t ID) const {
  // The search is linear over the area's frames; NoDocumentID or no area gives null at once.
  if (ID == NoDocumentID || !FArea) return nullptr;
  for (int i = 0; i < FArea->FrameCount(); ++i)
    if (auto* frame = qobject_cast<TDocumentFrame*>(FArea->GetFrame(i)); frame && frame->ID() == ID) return frame;
  return nullptr;
}

std::shared_ptr<IDocument> TMainFormDocuments::New(std::unique_ptr<TDocumentData>& Data) {
  return OnMain([&]() -> std::shared_ptr<IDocument> {
    // The area is hooked lazily, so a document can be created before Initialize has been called
    // directly.
    if (!FArea) Initialize();
    if (!FArea || !Data) return nullptr;
    auto* frame = new TDocumentFrame(FContainer, FArea);
    frame->InitData(std::move(Data));
    if (!FArea->AddFrame(frame)) {
      // Nothing took the window: the document goes back to the caller.
      delete frame;
      return nullptr;
    }
    // The viewer is set up only after the area has accepted the frame, and the tab is refreshed
    // after that.
    frame->InitDocumentViewer();
    FArea->UpdateTab(frame);
    return frame->Handle();
  });
}

bool TMainFormDocuments::Close(int32_t ID) {
  return OnMain([&] {
    TDocumentFrame* frame = Frame(ID);
    if (!frame) return false;
    // The frame is selected before it is removed, so whatever the removal shows the user concerns
    // that document.
    if (FArea->SelectedFrame() != frame) FArea->SelectFrame(frame);
    return FArea->RemoveFrame(frame);
  });
}

bool TMainFormDocuments::CloseAll() {
  return OnMain([&] {
    if (!FArea) return true;
    bool result = true;
    // Closes the selected frame again and again until none is left or one close fails. A selected
    // frame that is not a document frame stops the loop with false; the inner Close runs directly
    // because this code is already on the main thread.
    while (result && FArea && FArea->FrameCount() > 0) {
      TDocumentFrame* frame = AsDocumentFrame(FArea->SelectedFrame());
      if (!frame) return false;
      result = Close(frame->ID());
    }
    return result;
  });
}

std::shared_ptr<IDocument> TMainFormDocuments::GetActive() {
  // Reads only the mirrored handle, so it is usable from any thread.
  std::lock_guard lock(FLock);
  return FActive;
}

std::shared_ptr<IDocument> TMainFormDocuments::Get(int32_t ID) {
  if (ID == NoDocumentID) return nullptr;
  std::lock_guard lock(FLock);
  for (const auto& handle : FHandles)
    if (handle->ID() == ID) return handle;
  return nullptr;
}

std::vector<std::shared_ptr<IDocument>> TMainFormDocuments::GetAll() {
  std::lock_guard lock(FLock);
  // Copies the handles as IDocument pointers under the lock.
  return {FHandles.begin(), FHandles.end()};
}

void TMainFormDocuments::SetActive(int32_t ID) {
  OnMain([&] {
    const auto active = GetActive();
    // If the active document already has this ID, the old ID is sent as NoDocumentID.
    const int32_t oldID = active && active->ID() != ID ? active->ID() : NoDocumentID;
    SetActiveInternal(oldID, ID);
    return 0;
  });
}

void TMainFormDocuments::Update(int32_t ID) {
  OnMain([&] {
    TDocumentFrame* frame = Frame(ID);
    if (!frame) return 0;
    FArea->UpdateTab(frame);
    // The update message goes out only for a document that has a frame.
    FMessenger->Send<TDocumentsUpdatedMessage>(this, ID);
    return 0;
  });
}

TQDLDocumentAreaArrangement TDocumentAreaAccess::GetArrangement() {
  return OnMain([&] {
    TQDLDocumentArea* area = MainDocumentArea();
    // Without an area the answer is OneTile.
    return area ? area->Arrangement() : TQDLDocumentAreaArrangement::OneTile;
  });
}

void TDocumentAreaAccess::SetArrangement(TQDLDocumentAreaArrangement Arrangement) {
  OnMain([&] {
    if (TQDLDocumentArea* area = MainDocumentArea()) area->SetArrangement(Arrangement);
    return 0;
  });
}

bool TDocumentAreaAccess::SupportsArrangement(TQDLDocumentAreaArrangement Arrangement) {
  return OnMain([&] {
    TQDLDocumentArea* area = MainDocumentArea();
    return area && area->SupportsArrangement(Arrangement);
  });
}

void TMainFormDocuments::OnPreferences(const void*, const TMessage& Message) {
  // Preferences may be applied from any thread; the windows change on the main one.
  const bool style = MessageClassOf(Message) == MessageClassOf<TPreferencesEntryChangedMessage>() &&
                     static_cast<const TPreferencesEntryChangedMessage&>(Message).Value() == TPreferencesEntry::Style;
  const bool applied = MessageClassOf(Message) == MessageClassOf<TPreferencesChangedMessage>();
  // Only a change to the Style entry or a full apply of preferences does anything here.
  if (!style && !applied) return;
  OnMain([&] {
    if (!FArea) return 0;
    for (int i = 0; i < FArea->FrameCount(); ++i)
      if (auto* frame = qobject_cast<TDocumentFrame*>(FArea->GetFrame(i))) {
        // A style change refreshes each viewer; a full apply refreshes its grid and repaints the
        // whole document.
        if (style) frame->UpdateDocumentViewer();
        if (applied) {
          frame->Grid(TDocumentGridOption::Update);
          frame->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
        }
      }
    return 0;
  });
}

}  // namespace velvorin
