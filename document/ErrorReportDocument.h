#pragma once
// The error report's lines about a document: its size, mode and layers, its active
// layer, and its latest recorded events.
#include "services/interfaces/ErrorReportDocument.h"

namespace velvorin {

class TErrorReportDocument : public IErrorReportDocument {
 public:
  std::vector<std::string> DocumentLines(IDocument& Document) override;
  std::vector<std::string> HistoryLines(IDocument& Document) override;
  std::string FilePath(IDocument& Document) override;
};

}  // namespace velvorin
