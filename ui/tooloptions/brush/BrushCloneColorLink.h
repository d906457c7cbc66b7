#pragma once
// Keeps the active brush variant's colour-clone switch ("Clone Color") and the clone
// mode of the current colours in step, both ways: choosing a variant, or changing its
// settings, carries its switch to the colours; switching the clone mode elsewhere (the
// clone buttons of the Colors and Tools palettes, File > Clone) writes it into the
// active variant, so the next stroke takes its colours from the clone source.
//
// Threads: the colours and the variant are touched on the main thread; messages from
// other threads are handed over and waited for.
#include <memory>

#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"

namespace velvorin {

class IColors;
class TBrushSettingsHelper;

class TBrushCloneColorLink {
 public:
  TBrushCloneColorLink(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<TBrushSettingsHelper> Settings,
                       std::shared_ptr<IColors> Colors);
  ~TBrushCloneColorLink();
  TBrushCloneColorLink(const TBrushCloneColorLink&) = delete;
  TBrushCloneColorLink& operator=(const TBrushCloneColorLink&) = delete;

  // The colours take the active variant's switch; nothing without a variant.
  void Refresh();
  // The active variant takes the colours' clone mode (written directly, not recorded);
  // nothing without a variant.
  void ApplyColorsCloneMode();

 private:
  void Listen(const TMessage& Message);

  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<TBrushSettingsHelper> FSettings;
  std::shared_ptr<IColors> FColors;
  TMessengerSubscriptions FSubscriptions;
  // Raised while the link writes either side, so its own change is not written back.
  int FUpdateCount = 0;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace velvorin
