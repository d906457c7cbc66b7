#pragma once
// The windows the update service uses only while it installs, for tests: an offer
// window that answers as the test says, no open documents and a progress window that
// shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/UpdateAvailableForm.h"
#include "testing/DocumentWindows.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin::testing {

// The offer window: answers as the test says and counts its showings.
class TOfferWindow : public IUpdateAvailableForm {
 public:
  bool Show(const std::string&) override {
    ++Shown;
    return Install;
  }
  bool Install = false;
  int Shown = 0;
};

class TQuietProgress : public IProgress {
 public:
  bool Show(const std::string&, int32_t) override { return true; }
  bool Hide() override { return true; }
};

inline void RegisterUpdateWindowsFakes(TContainer& Container) {
  Container.RegisterInstance<IUpdateAvailableForm>(std::make_shared<TOfferWindow>());
  Container.RegisterInstance<IDocuments>(std::make_shared<TDocumentWindows>());
  Container.RegisterInstance<IProgress>(std::make_shared<TQuietProgress>());
}

}  // namespace velvorin::testing
