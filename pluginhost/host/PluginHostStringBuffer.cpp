/*
 * Converts each string to null-terminated UTF-16 and stores it in the next ring slot, freeing that
 * slot's previous text.
 */
#include "pluginhost/host/PluginHostStringBuffer.h"

#include <algorithm>

#include "platform/TextEncoding.h"

namespace velvorin {

const char16_t* TPluginHostStringBuffer::New(const std::string& Value) {
  const std::u16string text = Utf8ToUtf16(Value);
  auto copy = std::make_unique<char16_t[]>(text.size() + 1);
  std::copy(text.begin(), text.end(), copy.get());
  copy[text.size()] = 0;
  // fetch_add returns the old count, so the first New after construction or Clear takes slot 1,
  // and the 500th wraps to slot 0, matching NextSlot.
  TSlot& slot = FSlots[(FIndex.fetch_add(1) + 1) % PluginStringBufferSlots];
  std::lock_guard lock(slot.Lock);
  slot.Text = std::move(copy);
  return slot.Text.get();
}

void TPluginHostStringBuffer::Clear() {
  FIndex.store(0);
  for (TSlot& slot : FSlots) {
    std::lock_guard lock(slot.Lock);
    slot.Text.reset();
  }
}

}  // namespace velvorin
