/*
 * Declares the dialog and the access object the container creates for ISystemInformationForm. The
 * access holds the three services named in TInject and passes them to a new dialog on each Show.
 * The dialog keeps only the error handler, because it uses the other two once, in its constructor.
 */
#pragma once
// The system information window: the report of the computer, the installation and
// the program, read-only, with OK and Copy.
#include <QDialog>
#include <memory>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/SystemInformation.h"
#include "ui/mainwindow/interfaces/SystemInformationForm.h"

class QPushButton;

namespace velvorin {

class IErrorHandler;
class ILocalization;
class ISystemInformation;
class TQDLMemo;

class TSystemInformationForm : public QDialog {
  Q_OBJECT
 public:
  // Start and minimum sizes in pixels; the dialog can be resized between the minimum and anything
  // larger.
  static constexpr int ClientWidth = 672, ClientHeight = 400, MinWidth = 560, MinHeight = 300;

  TSystemInformationForm(std::shared_ptr<ISystemInformation> SystemInformation,
                         std::shared_ptr<IErrorHandler> ErrorHandler, std::shared_ptr<ILocalization> Localization,
                         QWidget* Parent = nullptr);
  // Puts the whole text on the clipboard.
  void CopyClick();
  // Gives outside code the memo; the dialog still owns it as a child widget.
  TQDLMemo* InformationEdit() const { return FInformationEdit; }

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  std::shared_ptr<IErrorHandler> FErrorHandler;
  TQDLMemo* FInformationEdit = nullptr;
};

class TSystemInformationFormAccess : public ISystemInformationForm {
 public:
  using TInject = velvorin::TInject<ISystemInformation, IErrorHandler, ILocalization>;
  // The parameters follow the TInject order, so the container resolves them in the same order as
  // this constructor.
  TSystemInformationFormAccess(std::shared_ptr<ISystemInformation> Information,
                               std::shared_ptr<IErrorHandler> ErrorHandler, std::shared_ptr<ILocalization> Localization)
      : FInformation(std::move(Information)),
        FErrorHandler(std::move(ErrorHandler)),
        FLocalization(std::move(Localization)) {}
  void Show() override;

 private:
  using Log = TLog<TSystemInformationFormAccess>;
  std::shared_ptr<ISystemInformation> FInformation;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
