/*
 * Keeps one session XML document per store object behind a lock shared by all store objects.
 * CreateEmpty and LoadFrom make the document, with or without parsing the file. WriteSection and
 * ReadSection move key/value sets in and out of a named section, SaveTo writes the document back
 * and Unload drops it. A std::exception from any of these is logged and returned as false or an
 * empty optional.
 */
#include "services/SessionStore.h"

#include <mutex>

#include "platform/Format.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

// Guards every store object's document and the session file. Also taken by
// Loaded and Unload, so that one store object may be used from several threads.
std::mutex& SessionLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

TXMLDefinition TSessionXMLParser::GetDefinition() {
  // The comment line carries the major.minor version; the root name is fixed.
  return {Format("<!-- Velvorin %s Session -->", GetMajorMinorVersion()), "Velvorin-Session"};
}

TSessionStore::TSessionStore() = default;

TSessionStore::~TSessionStore() { Unload(); }

bool TSessionStore::CreateEmpty(const std::string& fileName) {
  return Open(fileName, false, "Failed to create empty %s");
}

bool TSessionStore::LoadFrom(const std::string& fileName) {
  return Open(fileName, true, "Failed to load from %s");
}

bool TSessionStore::Open(const std::string& fileName, bool parseFile, const char* failure) {
  std::lock_guard guard(SessionLock());
  // A second open without Unload is refused, so an open document is never replaced.
  if (FData) return false;
  try {
    FData = std::make_unique<TSessionXMLParser>(fileName, parseFile);
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format(failure, fileName));
    return false;
  }
}

bool TSessionStore::SaveTo(const std::string& fileName) {
  std::lock_guard guard(SessionLock());
  if (!FData) return false;
  try {
    // UpdateFile writes the document to its own file; fileName only names it in the log message.
    FData->UpdateFile();
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to save to %s", fileName));
    return false;
  }
}

bool TSessionStore::WriteSection(TSessionSection section, const TSessionValues* values) {
  std::lock_guard guard(SessionLock());
  if (!FData || !values) return false;
  const std::string name = EnumName(section);
  try {
    // Keys are written one at a time; a throw midway leaves the keys already written in the
    // document.
    for (const auto& [key, value] : *values) FData->WriteString(name, key, value);
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to write section %s", name));
    return false;
  }
}

std::optional<TSessionValues> TSessionStore::ReadSection(TSessionSection section) {
  std::lock_guard guard(SessionLock());
  if (!FData) return std::nullopt;
  const std::string name = EnumName(section);
  try {
    TSessionValues values;
    // A missing section yields an empty set, not nullopt; a repeated key makes the whole read
    // fail.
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
  // The document is dropped without being saved.
  FData.reset();
}

bool TSessionStore::Loaded() {
  std::lock_guard guard(SessionLock());
  return FData != nullptr;
}

}  // namespace velvorin
