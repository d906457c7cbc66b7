#pragma once
// The open and save dialogs of documents and recordings: Qt's own file dialog (the
// same on every desktop, and one tests can drive), run modally on the main thread.
#include <QStringList>

class QFileDialog;

#include "ui/mainwindow/interfaces/FileDialogs.h"

namespace velvorin {

// "PNG Image|*.png; *.PNG" as Qt's name filters ("PNG Image (*.png *.PNG)").
QStringList NameFiltersOf(const std::string& Filter);
// The extension a filter's first pattern gives ("png" for "*.png"); empty for "*".
QString DefaultSuffixOf(const QString& NameFilter);

// Gives a file dialog room for its columns: at Qt's own size the dates are cut.
void SizeFileDialog(QFileDialog& Dialog);

class TFileDialogs : public IFileDialogs {
 public:
  bool Execute(TFileDialogRequest& Request, std::vector<std::string>& Files) override;
};

}  // namespace velvorin
