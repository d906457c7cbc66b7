/*
 * Turns plug-in filter text of the form "Description|patterns|..." into Qt name filters, then runs
 * one non-native QFileDialog per request inside Synchronize. Execute sets up the dialog from the
 * request: its title and folder, its mode, its filters and preselected filter, its file and its
 * default suffix. It widens the dialog with SizeFileDialog and runs it through ExecModal. On OK it
 * writes the chosen paths to Files and the chosen filter's 1-based index back into Request. On
 * cancel neither changes.
 */
#include "ui/mainwindow/menucommands/FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>
#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"

namespace velvorin {

// Parts are read two at a time, so a trailing description without patterns is dropped:
// "A|*.a;*.b|B" gives only "A (*.a *.b)", and an empty text gives no filter at all.
QStringList NameFiltersOf(const std::string& Filter) {
  QStringList filters;
  const QStringList parts = QString::fromStdString(Filter).split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    filters.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' ')));
  }
  return filters;
}

QString DefaultSuffixOf(const QString& NameFilter) {
  // Captures what follows the "(*." that opens the list, up to a space, ")" or "*": "PNG (*.png
  // *.PNG)" gives "png", while "All (*)" and "Any (*.*)" give an empty suffix.
  static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )*]+)"));
  const QRegularExpressionMatch match = pattern.match(NameFilter);
  return match.hasMatch() ? match.captured(1) : QString();
}

void SizeFileDialog(QFileDialog& Dialog) {
  // Qt sizes the date column for "10/29/81 02:02PM"; the file model writes dates in the
  // system locale's longer form, which would end in "...".
  const QFontMetrics metrics = Dialog.fontMetrics();
  const QString widest =
      QLocale::system().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
  // The tree view exists only in Qt's widget dialog, which Execute forces; std::max keeps any
  // column Qt already made wider.
  if (auto* view = Dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // Types are the desktop's descriptions ("PNG image", "empty document").
    view->header()->resizeSection(2, std::max(view->header()->sectionSize(2), 20 * metrics.averageCharWidth()));
    view->header()->resizeSection(3, std::max(view->header()->sectionSize(3), metrics.horizontalAdvance(widest) + 24));
  }
  Dialog.resize(Dialog.sizeHint().expandedTo(QSize(120 * metrics.averageCharWidth(), 30 * metrics.height())));
}

bool TFileDialogs::Execute(TFileDialogRequest& Request, std::vector<std::string>& Files) {
  bool accepted = false;
  Synchronize([&] {
    QFileDialog dialog(nullptr, QString::fromStdString(Request.Title), QString::fromStdString(Request.InitialDir));
    dialog.setObjectName(Request.Save ? QStringLiteral("DocumentSaveDialog") : QStringLiteral("DocumentOpenDialog"));
    // SizeFileDialog finds its tree view only in Qt's own dialog, so this option must stay set.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Request.Save       ? QFileDialog::AnyFile
                       : Request.Multiple ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    const QStringList filters = NameFiltersOf(Request.Filter);
    dialog.setNameFilters(filters);
    // FilterIndex is 1-based; 0 or a value past the list leaves Qt's first filter selected.
    if (Request.FilterIndex >= 1 && Request.FilterIndex <= filters.size())
      dialog.selectNameFilter(filters[Request.FilterIndex - 1]);
    // A name typed without extension takes the chosen format's.
    dialog.setDefaultSuffix(Request.DefaultExt.empty() ? DefaultSuffixOf(dialog.selectedNameFilter())
                                                       : QString::fromStdString(Request.DefaultExt));
    // Once the user picks another filter, that filter's suffix replaces Request.DefaultExt, which
    // applies only to the filter shown first.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& Filter) { dialog.setDefaultSuffix(DefaultSuffixOf(Filter)); });
    if (!Request.FileName.empty()) dialog.selectFile(QString::fromStdString(Request.FileName));
    SizeFileDialog(dialog);
    if (ExecModal(dialog) != QDialog::Accepted) return;
    Files.clear();
    for (const QString& file : dialog.selectedFiles()) Files.push_back(file.toStdString());
    // indexOf gives -1 for a filter not in the list, so the index written back is then 0.
    Request.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    // A dialog accepted with no selected path still reports false.
    accepted = !Files.empty();
  });
  return accepted;
}

}  // namespace velvorin
