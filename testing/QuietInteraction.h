#pragma once
// What the user-interaction service works with beside the blockable parts, for tests
// that run without windows of their own: a modal monitor that sees no windows and a
// palettes guard with no floating palettes to move.
#include <memory>

#include "platform/Container.h"
#include "platform/ModalMonitor.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin::testing {

class TQuietModalMonitor : public IModalMonitor {
 public:
  void SetOnModalShown(TModalEvent) override {}
  void SetOnModalHidden(TModalEvent) override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
};

class TQuietPalettesGuard : public IPalettesGuard {
 public:
  void SendToBack() override {}
  void BringToFront() override {}
};

inline void RegisterQuietInteraction(TContainer& Container) {
  Container.RegisterInstance<IModalMonitor>(std::make_shared<TQuietModalMonitor>());
  Container.RegisterInstance<IPalettesGuard>(std::make_shared<TQuietPalettesGuard>());
}

// A container with only these two, for a user-interaction service of a test's own.
inline std::shared_ptr<TContainer> QuietInteractionContainer() {
  auto container = std::make_shared<TContainer>();
  RegisterQuietInteraction(*container);
  return container;
}

}  // namespace velvorin::testing
