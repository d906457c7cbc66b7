#pragma once
// The open and save dialogs of plug-ins. The plug-in's filter ("Caption|*.ext|...")
// is shown as the dialog's file types; the dialog runs modally under the program's
// unattended-run policy.
#include <QFileDialog>
#include <QPointer>

#include "pluginhost/dialogs/DlgMgrSession.h"
#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

// "Caption|*.a|Other|*.b;*.c" as the dialog's name filters.
QStringList FileDialogNameFilters(const std::string& Filter);

template <class TInterface>
class TPluginFileDialog : public TInterface {
 public:
  explicit TPluginFileDialog(bool Save);
  ~TPluginFileDialog() override { Release(); }

  QWidget* AsObject() override { return FDialog.data(); }
  void Release() override;
  void SetTitle(const std::string& Value) override { D()->setWindowTitle(QString::fromStdString(Value)); }
  void SetFileName(const std::string& Value) override {
    D();
    FFileName = Value;
  }
  std::string GetFileName() override {
    D();
    return FFileName;
  }
  void SetInitialDir(const std::string& Value) override { D()->setDirectory(QString::fromStdString(Value)); }
  void SetDefaultExt(const std::string& Value) override { D()->setDefaultSuffix(QString::fromStdString(Value)); }
  void AddExt(const std::string& Caption, const std::string& Ext) override;
  std::string GetFilter() override { return FFilter; }
  bool Show() override;

 private:
  QFileDialog* D() const {
    if (!FDialog) throw EDlgMgrError("The dialog has been released");
    return FDialog.data();
  }

  QPointer<QFileDialog> FDialog;
  std::string FFilter;
  std::string FFileName;
};

class TPluginOpenDialog : public TPluginFileDialog<IPluginOpenDialog> {
 public:
  TPluginOpenDialog() : TPluginFileDialog(false) {}
};

class TPluginSaveDialog : public TPluginFileDialog<IPluginSaveDialog> {
 public:
  TPluginSaveDialog() : TPluginFileDialog(true) {}
};

}  // namespace velvorin
