#pragma once
// A plain-text report of the computer, the installation, the settings, the current
// error and the versions of the program's files: one line per fact, a label padded to
// 24 characters and the value, with the user's name masked as "***".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/interfaces/PenTablet.h"
#include "platform/Container.h"
#include "platform/DisplayInformation.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/SystemInformation.h"
#include "ui/controls/interfaces/ControlSet.h"
#include "ui/mainwindow/interfaces/MainForm.h"

namespace velvorin {

class TSystemInformation : public ISystemInformation {
 public:
  // Without a main window the scale line is left out; without a tablet the pen line
  // reads "Not Available".
  using TInject =
      velvorin::TInject<ILocalization, IPreferences, IMainForm, IPenTablet, IDisplayInformation, IControlSet>;
  TSystemInformation(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPreferences> Preferences,
                     std::shared_ptr<IMainForm> MainForm, std::shared_ptr<IPenTablet> PenTablet,
                     std::shared_ptr<IDisplayInformation> DisplayInformation, std::shared_ptr<IControlSet> ControlSet);

  std::vector<std::string> Get(TSystemInformationContents Contents,
                               const std::string& ErrorMsg) override;

  // "label" padded with spaces to 24 characters, then value with userName masked
  // (case ignored); nothing for an empty value.
  static void AddLine(std::vector<std::string>& Lines, const std::string& Label,
                      const std::string& Value, const std::string& UserName);
  static std::string MaskUserName(const std::string& Value, const std::string& UserName);
  // "%s (ErrorCode: %d)" of the system's text for code: trimmed, "." removed, tabs and
  // carriage returns as spaces, line feeds removed; "Not Available" for code <= 0.
  static std::string OsErrorText(int Code);
  // The user name read once per process; "Unknown" when it cannot be read.
  static const std::string& UserName();

 private:
  void AddDefaults(std::vector<std::string>& Lines);
  void AddErrors(std::vector<std::string>& Lines, const std::string& ErrorMsg, int OsError);
  void AddFileVersions(std::vector<std::string>& Lines);
  std::string SizeText(int64_t Bytes);

  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IMainForm> FMainForm;
  std::shared_ptr<IPenTablet> FPenTablet;
  std::shared_ptr<IDisplayInformation> FDisplayInformation;
  std::shared_ptr<IControlSet> FControlSet;
};

}  // namespace velvorin
