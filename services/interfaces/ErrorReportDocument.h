#pragma once
// What an error report says about the active document; implemented where documents
// are known, so the report itself stays below them.
#include <string>
#include <vector>

namespace velvorin {

class IDocument;

class IErrorReportDocument {
 public:
  virtual ~IErrorReportDocument() = default;
  // "Active Document: ..." and, when it has an active layer, "Active Layer: ...".
  virtual std::vector<std::string> DocumentLines(IDocument& Document) = 0;
  // The document's newest four events, newest first, then its first one.
  virtual std::vector<std::string> HistoryLines(IDocument& Document) = 0;
  // The document's file path, masked wherever the report goes; empty when unsaved.
  virtual std::string FilePath(IDocument& /*Document*/) { return std::string(); }
};

}  // namespace velvorin
