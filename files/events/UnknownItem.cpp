/*
 * Implements the pass-through item, which stores its bytes verbatim, and cloning of any item by
 * saving it to memory and reading it back.
 */
#include "files/events/UnknownItem.h"

namespace velvorin {

bool TUnknownEventsItem::SaveTo(TStream* Stream) {
  if (!Stream) return false;
  Stream->WriteBuffer(FBytes.data(), FBytes.size());
  return true;
}

bool TUnknownEventsItem::LoadFrom(TStream* Stream) {
  if (!Stream) return false;
  const int64_t rest = Stream->Remaining();
  // A negative Remaining means the size is unknown, so the rest of the stream cannot be taken.
  if (rest < 0) throw EEventsItemDataError("An unknown events item needs a stream of known size");
  FBytes.resize(size_t(rest));
  Stream->ReadBuffer(FBytes.data(), FBytes.size());
  return true;
}

std::unique_ptr<TEventsItem> CloneEventsItem(TEventsItem& Item) {
  TMemoryStream stream;
  try {
    if (!Item.SaveTo(&stream)) return nullptr;
    const TEventsItemID id = GetEventsItemID(Item);
    // An unknown item, or one whose ID is not registered, cannot be rebuilt by kind, so its stored
    // bytes are kept as they are.
    if (dynamic_cast<const TUnknownEventsItem*>(&Item) || !HasEventsItemID(id))
      return std::make_unique<TUnknownEventsItem>(id, std::move(stream.Bytes()));
    std::unique_ptr<TEventsItem> copy = CreateEventsItem(id);
    stream.SetPosition(0);
    if (!copy || !copy->LoadFrom(&stream)) return nullptr;
    return copy;
  } catch (const EEventsItemError&) {
    return nullptr;
  }
}

}  // namespace velvorin
