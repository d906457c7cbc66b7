#pragma once
// The ring of strings handed to plug-ins: each New takes the next of 500 slots, so a
// returned pointer stays valid until 500 further strings were returned. Plug-in
// threads call it concurrently: the counter is atomic and never reset under a
// caller, and each slot has its own lock, so two threads never share a slot's
// replacement.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

inline constexpr int PluginStringBufferSlots = 500;

class TPluginHostStringBuffer : public IPluginHostStringBuffer {
 public:
  ~TPluginHostStringBuffer() override { Clear(); }
  const char16_t* New(const std::string& Value) override;
  void Clear() override;

  // The slot the next New takes (for tests).
  int NextSlot() const { return static_cast<int>((FIndex.load() + 1) % PluginStringBufferSlots); }

 private:
  struct TSlot {
    std::mutex Lock;
    std::unique_ptr<char16_t[]> Text;
  };
  std::atomic<uint64_t> FIndex{0};
  std::array<TSlot, PluginStringBufferSlots> FSlots;
};

}  // namespace velvorin
