#pragma once
// The current colours service: foreground and background colour, which one is
// active, and the clone-colour mode, announced on every change and kept in the
// session section Colors.
//
// Threads: setters run on the main thread (listeners update controls inside the
// call); the colours may be read from any thread, so reads and writes take a lock,
// which is never held while a message is delivered.
#include <memory>
#include <mutex>

#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

constexpr TColorRGB8 DefaultForegroundColor{0, 0, 0};
constexpr TColorRGB8 DefaultBackgroundColor{255, 255, 255};

class TColors : public IColors {
 public:
  using TInject = velvorin::TInject<IMessenger>;
  explicit TColors(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  TColorRGB8 GetForegroundColor() override;
  void SetForegroundColor(const TColorRGB8& Color) override;
  TColorRGB8 GetBackgroundColor() override;
  void SetBackgroundColor(const TColorRGB8& Color) override;
  TColorRGB8 GetActiveColor() override;
  void SetActiveColor(const TColorRGB8& Color) override;
  TActiveColor GetActive() override;
  void SetActive(TActiveColor Active) override;
  bool GetCloneMode() override;
  void SetCloneMode(bool Enabled) override;
  void SwapColors() override;
  void DefaultColors() override;

 private:
  template <class TMsg>
  void Announce() {
    if (FMessenger) FMessenger->Send<TMsg>(this);
  }
  // Stores Color in Field; true when it changed.
  bool Store(TColorRGB8& Field, const TColorRGB8& Color);

  std::mutex FLock;
  TColorRGB8 FForegroundColor = DefaultForegroundColor;
  TColorRGB8 FBackgroundColor = DefaultBackgroundColor;
  TActiveColor FActive = TActiveColor::Foreground;
  bool FCloneMode = false;
  std::shared_ptr<IMessenger> FMessenger;
};

// Six upper-case hexadecimal digits, red, green, blue ("FF8000").
std::string ColorToHex(const TColorRGB8& Color);
// Exactly six hexadecimal digits in either case; false leaves Color as it was.
bool HexToColor(const std::string& Text, TColorRGB8& Color);

}  // namespace velvorin
