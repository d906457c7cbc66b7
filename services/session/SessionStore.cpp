/*
 * Stores session sections in an XML document kept in memory per store object. CreateEmpty or
 * LoadFrom makes the document and fails when one exists. WriteSection and ReadSection work on it,
 * SaveTo writes it back, and Unload or destruction drops it. Every method takes the one
 * process-wide lock. Failures are logged and returned as false or nullopt rather than thrown.
 */
#include "services/session/SessionStore.h"

#include <mutex>

#include "platform/Format.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

// Guards every store object's document and the session file. Also taken by
// Loaded and Unload, so that one store object may be used from several threads.
std::mutex& SessionLock() {
  // A function-local static is built once on first use and is thread-safe under C++11, so all
  // stores get the same mutex whatever their creation order.
  static std::mutex lock;
  return lock;
}

}  // namespace

TXMLDefinition TSessionXMLParser::GetDefinition() {
  // The comment line holds the major and minor version; the second member names the root element
  // "Velvorin-Session".
  return {Format("<!-- Velvorin %s Session -->", GetMajorMinorVersion()), "Velvorin-Session"};
}

TSessionStore::TSessionStore() = default;

// Unload takes the shared lock, so destruction waits for any work still running on this store's
// document.
TSessionStore::~TSessionStore() { Unload(); }

bool TSessionStore::CreateEmpty(const std::string& FileName) {
  return Open(FileName, false, "Failed to create empty %s");
}

bool TSessionStore::LoadFrom(const std::string& FileName) {
  return Open(FileName, true, "Failed to load from %s");
}

bool TSessionStore::Open(const std::string& FileName, bool ParseFile, const char* Failure) {
  std::lock_guard guard(SessionLock());
  // A second CreateEmpty or LoadFrom on a loaded store returns false and keeps the existing
  // document; Unload must come first.
  if (FData) return false;
  try {
    FData = std::make_unique<TSessionXMLParser>(FileName, ParseFile);
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format(Failure, FileName));
    return false;
  }
}

bool TSessionStore::SaveTo(const std::string& FileName) {
  std::lock_guard guard(SessionLock());
  if (!FData) return false;
  try {
    // FileName is not used to choose the file. The document writes to the name it was opened with.
    FData->UpdateFile();
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to save to %s", FileName));
    return false;
  }
}

bool TSessionStore::WriteSection(TSessionSection Section, const TSessionValues* Values) {
  std::lock_guard guard(SessionLock());
  if (!FData || !Values) return false;
  const std::string name = EnumName(Section);
  try {
    // Keys are written one by one, so when one key throws, those written before it stay in the
    // document.
    for (const auto& [key, value] : *Values) FData->WriteString(name, key, value);
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to write section %s", name));
    return false;
  }
}

std::optional<TSessionValues> TSessionStore::ReadSection(TSessionSection Section) {
  std::lock_guard guard(SessionLock());
  if (!FData) return std::nullopt;
  const std::string name = EnumName(Section);
  try {
    TSessionValues values;
    // A section missing from the document gives an empty dictionary, not nullopt. A key that
    // repeats in the entry throws, so the whole read fails and is logged.
    if (const TXMLEntry* entry = FData->GetEntry(name))
      for (const auto& item : entry->FItems)
        if (!values.emplace(item.FName, item.FValue).second)
          throw EXMLDuplicateName("Duplicate key " + item.FName);
    return values;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to read section %s", name));
    return std::nullopt;
  }
}

void TSessionStore::Unload() {
  std::lock_guard guard(SessionLock());
  FData.reset();
}

bool TSessionStore::Loaded() {
  std::lock_guard guard(SessionLock());
  return FData != nullptr;
}

}  // namespace velvorin
