/*
 * Loads the shared update library at runtime and forwards every client call to the client object
 * that the library creates. The process keeps one handle behind a mutex, and the library stays
 * loaded once it has been opened. Each TKVRLibrary creates its client lazily on the first call and
 * caches it. When the library or its export cannot be found, each call returns a Fatal error, and
 * the next call tries again.
 */
#include "services/update/KVRLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

// One handle for the whole process: wrappers come and go, the library stays loaded
// until the process ends.
struct TLibraryHandle {
  std::mutex Lock;
  void* Handle = nullptr;
  std::string FileName;
};

TLibraryHandle& Library() {
  // A function-local static is constructed once even when several threads call this first.
  static TLibraryHandle library;
  return library;
}

// Loads the library when it is not loaded yet; tried again on every call while it fails.
update::TCreateClientFunc FindCreateClient() {
  TLibraryHandle& library = Library();
  std::lock_guard lock(library.Lock);
  if (!library.Handle) {
    // A name set through SetLibraryFileName wins only until the first successful load; after that
    // the open handle is reused.
    const std::string fileName = library.FileName.empty() ? GetUpdateLibraryFileName() : library.FileName;
    // RTLD_NOW resolves all symbols while loading, so a library with missing symbols fails here
    // rather than during a later call. RTLD_LOCAL keeps its symbols out of the global namespace.
    library.Handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The handle stays null after a failure, so the next call tries dlopen again.
    if (!library.Handle) return nullptr;
  }
  return reinterpret_cast<update::TCreateClientFunc>(dlsym(library.Handle, update::CreateClientExportName));
}

}  // namespace

void TKVRLibrary::SetLibraryFileName(const std::string& FileName) {
  std::lock_guard lock(Library().Lock);
  Library().FileName = FileName;
}

IKVRClient4D* TKVRLibrary::Client() {
  if (!FClient) {
    // The export fills the client pointer. If the export is missing or leaves the pointer empty,
    // Client returns null and the next call tries again.
    if (auto create = FindCreateClient()) create(&FClient);
  }
  return FClient.get();
}

std::string TKVRLibrary::GetVersion() { return Client() ? FClient->GetVersion() : std::string(); }

TKVRResultOrError<bool> TKVRLibrary::Initialize(const update::TKVRClient4DConfiguration& Configuration) {
  return Client() ? FClient->Initialize(Configuration) : TKVRResultOrError<bool>{false, TKVRError::Fatal};
}
TKVRResultOrError<bool> TKVRLibrary::HasUpdate(const std::string& Name) {
  return Client() ? FClient->HasUpdate(Name) : TKVRResultOrError<bool>{false, TKVRError::Fatal};
}
TKVRResultOrError<std::string> TKVRLibrary::GetChangelog(const std::string& Name) {
  return Client() ? FClient->GetChangelog(Name) : TKVRResultOrError<std::string>{std::string(), TKVRError::Fatal};
}
TKVRResultOrError<bool> TKVRLibrary::GetUpdate(const std::string& Name) {
  return Client() ? FClient->GetUpdate(Name) : TKVRResultOrError<bool>{false, TKVRError::Fatal};
}
TKVRResultOrError<TKVRUpdateResult> TKVRLibrary::InstallUpdate(const std::string& Name) {
  // With no client, FromError gives NothingToDo together with Fatal.
  return Client() ? FClient->InstallUpdate(Name) : FromError(TKVRError::Fatal);
}
TKVRResultOrError<bool> TKVRLibrary::Finalize() {
  return Client() ? FClient->Finalize() : TKVRResultOrError<bool>{false, TKVRError::Fatal};
}
TKVRResultOrError<bool> TKVRLibrary::SetCallback(std::shared_ptr<update::IKVRCallback> Handler) {
  return Client() ? FClient->SetCallback(std::move(Handler)) : TKVRResultOrError<bool>{false, TKVRError::Fatal};
}

const char* ErrorName(TKVRError Error) {
  // Names are looked up by the enumeration's value, so their order must follow the declaration
  // order of TKVRError.
  static const char* const names[] = {"NoError", "Fatal", "DownloadFailed", "NoRights",
                                      "ExtractFailed", "Unsupported", "DiskFull", "ExecuteFailed"};
  return names[static_cast<int>(Error)];
}

const char* UpdateResultName(TKVRUpdateResult Result) {
  static const char* const names[] = {"Success", "NothingToDo", "SuccessFinalizePending", "Cancelled"};
  return names[static_cast<int>(Result)];
}

}  // namespace velvorin
