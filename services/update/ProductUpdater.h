#pragma once
// The program's update service: scheduled background checks, the "update available"
// flag kept in the session, and the installation dialogue. One check or installation
// runs at a time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/interfaces/SessionStore.h"
#include "services/interfaces/UpdateAvailableForm.h"
#include "services/update/ProductUpdaterClient.h"
#include "services/update/ProductUpdaterConfiguration.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TProductUpdater : public IProductUpdater {
 public:
  // The windows it shows (update offer, documents, progress) are used only by an
  // installation, so checks work before the main window exists.
  using TInject = velvorin::TInject<IPreferences, IUpdateAvailableForm, IDocuments, IProductUpdaterConfiguration,
                                    IProgress, ILocalization>;
  TProductUpdater(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IUpdateAvailableForm> UpdateAvailableForm,
                  std::shared_ptr<IDocuments> Documents, std::shared_ptr<IProductUpdaterConfiguration> Configuration,
                  std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization);

  void Initialize() override;
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  void CheckScheduled() override;
  TProductUpdaterInstallResult Install() override;
  bool IsBusy() override { return FBusy.load() != 0; }
  bool HasUpdate() override { return FAvailable.load(); }

  // Seconds since 1970 in UTC; tests set the clock.
  std::function<int64_t()> FNow;
  // Makes a client for one run; tests hand in a library of their own.
  std::function<std::unique_ptr<TProductUpdaterClient>(const update::TKVRClient4DConfiguration&)> FClientFactory;
  int64_t LastCheck() const { return FLastCheck.load(); }

 private:
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IUpdateAvailableForm> FUpdateAvailableForm;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IProductUpdaterConfiguration> FConfiguration;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::atomic<int64_t> FLastCheck;
  std::atomic<bool> FAvailable{false};
  std::atomic<int32_t> FBusy{0};

  // The busy test and the increment in one step, so two runs can never overlap.
  bool TryEnter();
  void CheckNow();
  bool ConfirmationHandler(const std::string& Changelog);
  void ProgressHandler(TProgressStep Step, bool Starting);
  // An installation by the system's package manager cannot be updated in place.
  bool IsProgramFolderWritable() const;
};

class TProductUpdaterSession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IProductUpdater>;
  explicit TProductUpdaterSession(std::shared_ptr<IProductUpdater> ProductUpdater)
      : FProductUpdater(std::move(ProductUpdater)) {}
  TSessionSection GetSection() override { return TSessionSection::ProductUpdate; }
  bool LoadValues(const TSessionValues* Values) override { return FProductUpdater->LoadSession(Values); }
  bool SaveValues(TSessionValues* Values) override { return FProductUpdater->SaveSession(Values); }

 private:
  std::shared_ptr<IProductUpdater> FProductUpdater;
};

}  // namespace velvorin
