#pragma once
// Preset data that is expensive to make (paper, captured tips, stamps, colour sets),
// created on first use by a shared creator. Copies of a holder made before the first
// use create their own data.
#include <functional>

namespace velvorin {

template <class T>
using TPaintCorePresetCreateFunc = std::function<T()>;
template <class T>
using TPaintCorePresetChangeProc = std::function<void(T&)>;

template <class T>
class TPaintCorePreset {
 public:
  TPaintCorePreset() = default;
  explicit TPaintCorePreset(TPaintCorePresetCreateFunc<T> CreateFunc) : FCreateFunc(std::move(CreateFunc)) {}

  T& Data() {
    if (!FCreated && FCreateFunc) {
      FData = FCreateFunc();
      FCreated = true;
    }
    return FData;
  }
  void Change(const TPaintCorePresetChangeProc<T>& ChangeProc) {
    if (FCreateFunc && ChangeProc) ChangeProc(FData);
  }
  bool IsDataCreated() const { return FCreated; }
  bool IsDataAvailable() const { return static_cast<bool>(FCreateFunc); }

 private:
  T FData{};
  bool FCreated = false;
  TPaintCorePresetCreateFunc<T> FCreateFunc;
};

}  // namespace velvorin
