#pragma once
// The main window's open and save dialogs for documents and event recordings.
#include <string>
#include <vector>

namespace velvorin {

struct TFileDialogRequest {
  std::string Title;
  // Pairs of a description and a pattern list, all separated by "|"; patterns in a
  // list separated by "; ".
  std::string Filter;
  int FilterIndex = 1;  // 1-based; the chosen filter on return
  std::string FileName;
  std::string InitialDir;
  std::string DefaultExt;
  bool Save = false;
  bool Multiple = false;
};

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  // Shows the dialog modally on the main thread; false when cancelled. Files holds
  // the chosen files in the dialog's order (for a save dialog the one name, with the
  // chosen filter's extension when the user typed none).
  virtual bool Execute(TFileDialogRequest& Request, std::vector<std::string>& Files) = 0;
};

}  // namespace velvorin
