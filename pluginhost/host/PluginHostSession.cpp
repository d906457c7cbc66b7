/*
 * Holds the state of one plug-in call behind a single mutex. Setup records the entry name,
 * caption, file name, undo entry text and options, and the call adds details, a target document
 * pointer and a queue of handed-over documents. Setup clears everything first, so details and
 * queued documents from one call never carry into the next. Clear also runs at Release and in the
 * destructor. The string, option and detail getters return copies taken under the lock, so plug-in
 * threads can read while the host writes.
 */
#include "pluginhost/host/PluginHostSession.h"

#include "document/DocumentData.h"

namespace velvorin {

TPluginHostSession::~TPluginHostSession() { Clear(); }

void TPluginHostSession::Initialize(TPluginInterface* PluginInterface) { FInterface = PluginInterface; }

void TPluginHostSession::Release() {
  Clear();
  FInterface = nullptr;
}

void TPluginHostSession::Setup(const std::string& Name, const std::string& Caption, const std::string& FileName,
                               const std::string& NewUndoEntry, TPluginHostApplyOptions Options) {
  // Clear takes FLock itself, so it must run before this lock is taken; std::mutex is not
  // recursive.
  Clear();
  std::lock_guard lock(FLock);
  FName = Name;
  FCaption = Caption;
  FFileName = FileName;
  FNewUndoEntry = NewUndoEntry;
  FOptions = Options;
}

void TPluginHostSession::Clear() {
  // The queued documents are swapped into this local vector under the lock and destroyed when the
  // function returns, after the lock is released, so no TDocumentData destructor runs while FLock
  // is held.
  std::vector<std::unique_ptr<TDocumentData>> documents;
  {
    std::lock_guard lock(FLock);
    FDetails = {};
    FName.clear();
    FCaption.clear();
    FFileName.clear();
    FNewUndoEntry.clear();
    FOptions = {};
    // The target document is only forgotten here, not deleted.
    FTargetDocument = nullptr;
    documents.swap(FDocumentData);
  }
}

TDocumentData* TPluginHostSession::GetTargetDocument() {
  std::lock_guard lock(FLock);
  return FTargetDocument;
}

void TPluginHostSession::SetTargetDocument(TDocumentData* Document) {
  std::lock_guard lock(FLock);
  FTargetDocument = Document;
}

TPluginHostApplyDetails TPluginHostSession::GetDetails() {
  std::lock_guard lock(FLock);
  return FDetails;
}

void TPluginHostSession::AddDetail(uint32_t Detail) {
  // Plug-ins pass raw numbers, so any value past LayerChanged is dropped before the cast. The
  // tests show 8 being ignored, and adding the same detail twice leaving a single bit set.
  if (Detail > static_cast<uint32_t>(TPluginHostApplyDetail::LayerChanged)) return;
  std::lock_guard lock(FLock);
  FDetails.Include(static_cast<TPluginHostApplyDetail>(Detail));
}

std::string TPluginHostSession::GetName() {
  std::lock_guard lock(FLock);
  return FName;
}

std::string TPluginHostSession::GetCaption() {
  std::lock_guard lock(FLock);
  return FCaption;
}

void TPluginHostSession::SetCaption(const std::string& Value) {
  std::lock_guard lock(FLock);
  FCaption = Value;
}

std::string TPluginHostSession::GetFileName() {
  std::lock_guard lock(FLock);
  return FFileName;
}

std::string TPluginHostSession::GetNewUndoEntry() {
  std::lock_guard lock(FLock);
  return FNewUndoEntry;
}

std::unique_ptr<TDocumentData> TPluginHostSession::GetDocumentData() {
  std::lock_guard lock(FLock);
  // Returns null when nothing is queued; otherwise it removes and returns the oldest document, so
  // repeated calls drain the queue in the order AddDocumentData filled it.
  if (FDocumentData.empty()) return nullptr;
  std::unique_ptr<TDocumentData> first = std::move(FDocumentData.front());
  FDocumentData.erase(FDocumentData.begin());
  return first;
}

void TPluginHostSession::AddDocumentData(std::unique_ptr<TDocumentData> Value) {
  // A null document is never queued, so a null result from GetDocumentData always means the queue
  // is empty.
  if (!Value) return;
  std::lock_guard lock(FLock);
  FDocumentData.push_back(std::move(Value));
}

TPluginHostApplyOptions TPluginHostSession::GetOptions() {
  std::lock_guard lock(FLock);
  return FOptions;
}

}  // namespace velvorin
