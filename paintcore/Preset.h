#pragma once
// Preset data that is expensive to make (paper, captured tips, stamps, colour sets),
// created on first use by a shared creator. Copies of a holder made before the first
// use create their own data. Each creation or change of the data takes a new
// generation number, so caches of derived data (scaled stamps) can tell one data set
// from another even when its memory is reused at the same address.
#include <atomic>
#include <cstdint>
#include <functional>

namespace velvorin {

template <class T>
using TPaintCorePresetCreateFunc = std::function<T()>;
template <class T>
using TPaintCorePresetChangeProc = std::function<void(T&)>;

// A process-wide counter; 0 is never handed out.
inline uint64_t NextPaintCorePresetGeneration() {
  static std::atomic<uint64_t> generation{0};
  return generation.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class T>
class TPaintCorePreset {
 public:
  TPaintCorePreset() = default;
  explicit TPaintCorePreset(TPaintCorePresetCreateFunc<T> CreateFunc) : FCreateFunc(std::move(CreateFunc)) {}

  T& Data() {
    if (!FCreated && FCreateFunc) {
      FData = FCreateFunc();
      FCreated = true;
      FGeneration = NextPaintCorePresetGeneration();
    }
    return FData;
  }
  void Change(const TPaintCorePresetChangeProc<T>& ChangeProc) {
    if (FCreateFunc && ChangeProc) {
      ChangeProc(FData);
      FGeneration = NextPaintCorePresetGeneration();
    }
  }
  // The generation of the data Data() returns now; 0 before it was created.
  uint64_t Generation() const { return FGeneration; }
  bool IsDataCreated() const { return FCreated; }
  bool IsDataAvailable() const { return static_cast<bool>(FCreateFunc); }

 private:
  T FData{};
  bool FCreated = false;
  uint64_t FGeneration = 0;
  TPaintCorePresetCreateFunc<T> FCreateFunc;
};

}  // namespace velvorin
