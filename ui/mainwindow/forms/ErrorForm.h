#pragma once
// The error window: an apology, the error message, a box for the user's comments,
// the error report and, when a report service is configured, the choice to send
// it. Sending runs on a worker with a progress bar and a time-out; it is never the
// default answer, and nothing is sent without a configured service.
#include <QDialog>
#include <atomic>
#include <chrono>
#include <memory>

#include "platform/Container.h"
#include "services/errors/ErrorReportData.h"
#include "services/Log.h"
#include "ui/mainwindow/interfaces/FatalErrorForm.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace velvorin {

class ILocalization;
class TQDLMemo;
class TQDLProgressBar;

class TErrorForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 530;
  // How long the window waits for a report to go out.
  static constexpr std::chrono::seconds SendTimeout{45};

  TErrorForm(std::shared_ptr<ILocalization> Localization, std::string ServiceAddress, QWidget* Parent = nullptr);

  void SetErrorMsg(const std::string& Value);
  // Shows the report's message and, when it holds anything to send, its text.
  void SetErrorReport(const TErrorReportData& Value);
  // Places the visible blocks one under the other, then runs the window.
  // Runs the window modally (closing itself in unattended runs).
  int Run();

  bool CanSend() const;
  QPushButton* SendButton() const { return FSendButton; }
  QPushButton* CancelButton() const { return FCancelButton; }
  TQDLMemo* CommentsEdit() const { return FCommentsEdit; }
  TQDLMemo* DataEdit() const { return FDataEdit; }
  QWidget* Block(const char* Name) const;
  // Whether the last send reached the service (for the log and the tests).
  bool Sent() const { return FSent; }

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  using Log = TLog<TErrorForm>;
  void Arrange();
  void SendClick();
  void SendingFinished();
  std::string Tr(const std::string& Text) const;

  std::shared_ptr<ILocalization> FLocalization;
  std::string FServiceAddress;
  TErrorReportData FErrorReport;
  TErrorReportDataContents FErrorReportContents;
  QLabel* FTitleLabel = nullptr;
  QLabel* FReportLabel = nullptr;
  QLabel* FMessageLabel = nullptr;
  TQDLMemo* FCommentsEdit = nullptr;
  TQDLMemo* FDataEdit = nullptr;
  QPushButton* FSendButton = nullptr;
  QPushButton* FCancelButton = nullptr;
  TQDLProgressBar* FProgress = nullptr;
  QLabel* FProgressLabel = nullptr;
  QTimer* FWaitTimer = nullptr;
  std::chrono::steady_clock::time_point FSendStart;
  std::shared_ptr<std::atomic<int>> FSendState;  // 0 sending, 1 sent, 2 failed
  bool FSent = false;
};

class TFatalErrorFormAccess : public IFatalErrorForm {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TFatalErrorFormAccess(std::shared_ptr<TContainer> Container) : FContainer(Container) {}
  // On the main thread, whatever thread calls; a failure is logged, never raised.
  void Show(const std::string& Message, TErrorReportData& Report) override;

 private:
  using Log = TLog<TFatalErrorFormAccess>;
  std::weak_ptr<TContainer> FContainer;
};

}  // namespace velvorin
