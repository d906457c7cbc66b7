/*
 * Puts Qt file dialogs behind the plug-in open and save interfaces. AddExt collects entries in a
 * "Caption|*.ext" filter string, which is parsed again into Qt name filters on every call. Show
 * preselects the stored file name, runs the dialog modally and keeps the first selected file.
 */
#include "pluginhost/dialogs/FileDialogs.h"

#include "platform/ui/ModalPolicy.h"
#include "pluginhost/dialogs/PluginControl.h"

namespace velvorin {

// Example: "Images|*.png;*.jpg|All|*.*" becomes "Images (*.png *.jpg)" and "All (*.*)". A final
// caption without patterns is dropped because the loop needs i + 1.
QStringList FileDialogNameFilters(const std::string& Filter) {
  const QStringList parts = QString::fromStdString(Filter).split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return filters;
}

template <class TInterface>
TPluginFileDialog<TInterface>::TPluginFileDialog(bool Save) : FDialog(new QFileDialog()) {
  FDialog->setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  FDialog->setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  FDialog->setOption(QFileDialog::DontUseNativeDialog, true);
  FDialog->setModal(true);
}

template <class TInterface>
void TPluginFileDialog<TInterface>::Release() {
  DisposeWidget(FDialog.data());
  FDialog.clear();
}

template <class TInterface>
void TPluginFileDialog<TInterface>::AddExt(const std::string& Caption, const std::string& Ext) {
  // Calling D() first makes a released dialog throw before FFilter changes.
  D();
  const std::string entry = Caption + "|*." + Ext;
  // AddExt("Text","txt") and then AddExt("Data","dat") give "Text|*.txt|Data|*.dat".
  FFilter = FFilter.empty() ? entry : FFilter + "|" + entry;
  D()->setNameFilters(FileDialogNameFilters(FFilter));
}

template <class TInterface>
bool TPluginFileDialog<TInterface>::Show() {
  QFileDialog* dialog = D();
  if (!FFileName.empty()) dialog->selectFile(QString::fromStdString(FFileName));
  if (ExecModal(*dialog) != QDialog::Accepted) return false;
  const QStringList files = dialog->selectedFiles();
  // FFileName is replaced only when the dialog is accepted with a file, so cancelling keeps the
  // previous name.
  if (files.isEmpty()) return false;
  FFileName = files.front().toStdString();
  return true;
}

template class TPluginFileDialog<IPluginOpenDialog>;
template class TPluginFileDialog<IPluginSaveDialog>;

}  // namespace velvorin
