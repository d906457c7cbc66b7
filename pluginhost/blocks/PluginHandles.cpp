/*
 * Implements the handle registry. Issue allocates a zeroed record whose first word holds the host
 * object's address, and files it under the record's own address; every lookup goes through that
 * map under the one mutex. Invalidate and InvalidateDocument mark entries dead but keep their
 * memory. Release removes every entry of a kind and parks its memory in a bounded queue before
 * freeing it.
 */
#include "pluginhost/blocks/PluginHandles.h"

#include <algorithm>
#include <cstring>

namespace velvorin {

TPluginHandles& TPluginHandles::Instance() {
  // A function-local static, created on first use.
  static TPluginHandles instance;
  return instance;
}

void* TPluginHandles::Issue(TPluginHandleKind Kind, size_t Size, void* Object, TDocumentData* Document) {
  if (Object == nullptr) return nullptr;
  // Rounded up to whole 8-byte words, at least one: Size 12 gives 2 words, Size 0 gives 1.
  const size_t words = (std::max<size_t>(Size, 8) + 7) / 8;
  auto memory = std::make_unique<uint64_t[]>(words);
  std::memset(memory.get(), 0, words * 8);
  memory[0] = reinterpret_cast<uintptr_t>(Object);
  void* record = memory.get();
  std::lock_guard lock(FLock);
  // The record address is the key; moving the buffer into the entry does not change that address.
  FEntries.emplace(record, TEntry{Kind, true, Object, Document, std::move(memory)});
  return record;
}

// Takes no lock; its callers hold FLock.
const TPluginHandles::TEntry* TPluginHandles::Find(const void* Record, TPluginHandleKind Kind) const {
  if (Record == nullptr) return nullptr;
  auto it = FEntries.find(Record);
  if (it == FEntries.end() || !it->second.Live || it->second.Kind != Kind) return nullptr;
  return &it->second;
}

void* TPluginHandles::Resolve(const void* Record, TPluginHandleKind Kind) const {
  std::lock_guard lock(FLock);
  const TEntry* entry = Find(Record, Kind);
  return entry ? entry->Object : nullptr;
}

TDocumentData* TPluginHandles::DocumentOf(const void* Record, TPluginHandleKind Kind) const {
  std::lock_guard lock(FLock);
  const TEntry* entry = Find(Record, Kind);
  return entry ? entry->Document : nullptr;
}

void TPluginHandles::Invalidate(const void* Record) {
  std::lock_guard lock(FLock);
  auto it = FEntries.find(Record);
  if (it == FEntries.end()) return;
  it->second.Live = false;
  // The ID field is zeroed too, so a plug-in reading it sees no object.
  it->second.Memory[0] = 0;
}

void TPluginHandles::InvalidateDocument(const TDocumentData* Document) {
  if (Document == nullptr) return;
  std::lock_guard lock(FLock);
  for (auto& [record, entry] : FEntries)
    if (entry.Document == Document || entry.Object == Document) {
      entry.Live = false;
      entry.Memory[0] = 0;
    }
}

namespace {

// Released records held back before their memory is freed (at most a few hundred
// kilobytes).
constexpr size_t RetiredRecords = 4096;

}  // namespace

void TPluginHandles::Release(TPluginHandleKind Kind) {
  std::lock_guard lock(FLock);
  for (auto it = FEntries.begin(); it != FEntries.end();) {
    if (it->second.Kind != Kind) {
      ++it;
      continue;
    }
    it->second.Memory[0] = 0;
    // The memory is retired rather than freed, so the address is not handed out again soon; once
    // more than RetiredRecords are held, the oldest are freed first.
    FRetired.push_back(std::move(it->second.Memory));
    it = FEntries.erase(it);
  }
  while (FRetired.size() > RetiredRecords) FRetired.pop_front();
}

size_t TPluginHandles::Count(TPluginHandleKind Kind) const {
  std::lock_guard lock(FLock);
  size_t n = 0;
  // Counts dead entries too, until Release removes them.
  for (const auto& [record, entry] : FEntries) n += entry.Kind == Kind;
  return n;
}

}  // namespace velvorin
