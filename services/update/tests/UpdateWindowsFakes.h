#pragma once
// The windows the update service uses only while it installs, for tests: an offer
// window that answers as the test says, no open documents and a progress window that
// shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/UpdateAvailableForm.h"
#include "ui/dialogs/interfaces/Progress.h"
#include "ui/mainwindow/interfaces/Documents.h"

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

class TNoDocuments : public IDocuments {
 public:
  bool CloseAll() override { return true; }
  std::shared_ptr<IDocument> GetActive() override { return nullptr; }
  std::vector<std::shared_ptr<IDocument>> GetAll() override { return {}; }
  std::shared_ptr<IDocument> Get(int32_t) override { return nullptr; }
  void Update(int32_t) override {}
};

class TQuietProgress : public IProgress {
 public:
  bool Show(const std::string&, int32_t) override { return true; }
  bool Hide() override { return true; }
};

inline void RegisterUpdateWindowsFakes(TContainer& Container) {
  Container.RegisterInstance<IUpdateAvailableForm>(std::make_shared<TOfferWindow>());
  Container.RegisterInstance<IDocuments>(std::make_shared<TNoDocuments>());
  Container.RegisterInstance<IProgress>(std::make_shared<TQuietProgress>());
}

}  // namespace velvorin::testing
