#pragma once
// The WinTab back end: opens one system context whose messages come to a message
// target of its own once the main window exists, and turns packets, proximity and
// cursor changes into reports. The pointer position keeps coming from the ordinary
// pointer events.
#include <memory>
#include <string>
#include <vector>

#include "input/WinTabApi.h"
#include "input/interfaces/PenTablet.h"
#include "platform/Container.h"
#include "services/interfaces/Messenger.h"

namespace velvorin {

class TPenTabletWinTabDevice : public IPenTabletDevice {
 public:
  using TInject = velvorin::TInject<IMessenger>;
  explicit TPenTabletWinTabDevice(std::shared_ptr<IMessenger> Messenger);
  ~TPenTabletWinTabDevice() override;

  // Tests name the provider library they built.
  void SetLibraryName(std::string Value) { FLibraryName = std::move(Value); }

  void Initialize(IPenTabletCallback* Callback) override;
  void Release() override;
  bool IsPresent() override;
  void SetActive(bool Value) override;
  TPenTabletInterface GetInterface() override { return TPenTabletInterface::Wintab; }
  int32_t GetPriority() override { return 100; }
  std::string GetDescription() override;

  void OpenContext();
  void CloseContext();
  // One message of the context (main thread).
  void WndProc(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
  bool ContextOpen() const { return FTarget != nullptr; }
  const TAxis& PressureAxis() const { return FPressure; }
  const TLogContext& Context() const { return FContext; }

 private:
  bool DetectPresence();
  std::string GetInfoString(uint32_t Category, uint32_t Index);
  static void Post(void* Self, uint32_t Msg, uintptr_t WParam, intptr_t LParam);

  IPenTabletCallback* FCallback = nullptr;
  TWinTabApi FWinTabApi;
  std::string FLibraryName = "WinTab32.so";
  bool FPresent = false;
  bool FActive = false;
  std::unique_ptr<TWinTabMessageTarget> FTarget;
  // Messages posted for the target still to run on the main thread check this first.
  std::shared_ptr<TPenTabletWinTabDevice*> FAlive;
  TLogContext FContext{};
  THCtx FContextHandle = 0;
  TAxis FPressure{};
  std::vector<std::pair<TMessageClass, int32_t>> FSubscriptions;
  std::shared_ptr<IMessenger> FMessenger;
};

}  // namespace velvorin
