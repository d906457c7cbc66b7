#pragma once
// The objects handed to plug-ins during one call (documents, layers, pixel data,
// selection channels), kept in one registry. A plug-in's pointer is foreign: it is
// looked up here before anything is read through it, so an unknown, freed, closed or
// forged pointer resolves to nothing and the function refuses it. The host object is
// taken from the registry, never from the record, which the plug-in can overwrite.
// Plug-in threads may call block functions concurrently: the registry is locked.
// The memory of released records is reused only after many further records, so an
// object kept past its call is not mistaken for a new one.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace velvorin {

class TDocumentData;

enum class TPluginHandleKind : uint8_t { Document, Layer, Data, SelectionChannel, PixelFetcher, Notification };

class TPluginHandles {
 public:
  static TPluginHandles& Instance();

  // A zeroed record of Size bytes (at least 8: the ID field, set to Object) for
  // Object, which belongs to Document; valid until Release of its kind.
  void* Issue(TPluginHandleKind Kind, size_t Size, void* Object, TDocumentData* Document);
  // The host object of a live record of that kind; null for anything else. Never
  // reads through Record.
  void* Resolve(const void* Record, TPluginHandleKind Kind) const;
  // The document the live record belongs to; null for anything else.
  TDocumentData* DocumentOf(const void* Record, TPluginHandleKind Kind) const;
  // The record stays allocated but resolves to nothing (a closed document).
  void Invalidate(const void* Record);
  // Every record of that document resolves to nothing from now on.
  void InvalidateDocument(const TDocumentData* Document);
  // Frees every record of that kind: the end of a plug-in call.
  void Release(TPluginHandleKind Kind);
  size_t Count(TPluginHandleKind Kind) const;

 private:
  struct TEntry {
    TPluginHandleKind Kind;
    bool Live = true;
    void* Object = nullptr;
    TDocumentData* Document = nullptr;
    std::unique_ptr<uint64_t[]> Memory;
  };
  const TEntry* Find(const void* Record, TPluginHandleKind Kind) const;

  mutable std::mutex FLock;
  std::unordered_map<const void*, TEntry> FEntries;
  // Freed records are kept a while before their memory goes back, so a plug-in that
  // keeps an object past its call does not find a new object at the same address.
  std::deque<std::unique_ptr<uint64_t[]>> FRetired;
};

// The host object of a plug-in record, typed.
template <class T>
T* ResolvePluginHandle(const void* Record, TPluginHandleKind Kind) {
  return static_cast<T*>(TPluginHandles::Instance().Resolve(Record, Kind));
}

}  // namespace velvorin
