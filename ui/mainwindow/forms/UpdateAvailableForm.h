#pragma once
// The window that offers an available update with its release notes: "Install
// Update" or "Later"; and the start-up item that shows it when the last check found
// an update, closing the program once the update is installed.
#include <QDialog>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/ProductUpdater.h"
#include "services/interfaces/StartupWelcome.h"
#include "services/interfaces/UpdateAvailableForm.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"

class QLabel;
class QPushButton;

namespace velvorin {

class ILocalization;
class TQDLHtmlPanel;

class TUpdateAvailableForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 600, ClientHeight = 340;

  explicit TUpdateAvailableForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);
  // The notes of the user's language, else the English ones; none hides them.
  void SetChangelog(const std::string& Value);
  // Without notes the buttons move up and the window shrinks.
  // Runs the window modally (closing itself in unattended runs).
  int Run();
  bool NotesShown() const;
  TQDLHtmlPanel* ReleaseNotesViewer() const { return FReleaseNotesViewer; }
  QPushButton* InstallButton() const { return FInstallButton; }

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  using Log = TLog<TUpdateAvailableForm>;
  void HideNotes();
  void Arrange();

  std::shared_ptr<ILocalization> FLocalization;
  QLabel* FNotesLabel = nullptr;
  TQDLHtmlPanel* FReleaseNotesViewer = nullptr;
  QPushButton* FInstallButton = nullptr;
  QPushButton* FLaterButton = nullptr;
};

class TUpdateAvailableFormAccess : public IUpdateAvailableForm {
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TUpdateAvailableFormAccess(std::shared_ptr<ILocalization> Localization)
      : FLocalization(std::move(Localization)) {}
  // True when the user chose to install now; Escape and closing mean later.
  bool Show(const std::string& Changelog) override;

 private:
  using Log = TLog<TUpdateAvailableFormAccess>;
  std::shared_ptr<ILocalization> FLocalization;
};

// The start-up item of priority 300: installs an update found by the last check
// (the updater asks the user first) and closes the program when that succeeded.
class TUpdateAvailableMessage : public IStartupWelcomeMessage {
 public:
  using TInject = velvorin::TInject<IProductUpdater, IErrorHandler, IMenuCommandFactory>;
  static constexpr int32_t ItemPriority = 300;
  TUpdateAvailableMessage(std::shared_ptr<IProductUpdater> ProductUpdater, std::shared_ptr<IErrorHandler> ErrorHandler,
                          std::shared_ptr<IMenuCommandFactory> MenuCommandFactory)
      : FProductUpdater(std::move(ProductUpdater)),
        FErrorHandler(std::move(ErrorHandler)),
        FMenuCommandFactory(std::move(MenuCommandFactory)) {}
  int32_t Priority() override { return ItemPriority; }
  // Never raises; a failure is reported and the result is false.
  bool Show() override;

 private:
  using Log = TLog<TUpdateAvailableMessage>;
  std::shared_ptr<IProductUpdater> FProductUpdater;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IMenuCommandFactory> FMenuCommandFactory;
};

}  // namespace velvorin
