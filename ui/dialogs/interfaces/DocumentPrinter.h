#pragma once
// Printing a document: the print dialog and the printer, reached from any thread
// (the dialog runs on the main thread).
#include <memory>

namespace velvorin {

class IDocument;

class IDocumentPrinter {
 public:
  virtual ~IDocumentPrinter() = default;
  // Whether a printer is there to print on.
  virtual bool CanPrint() = 0;
  // Asks for the print settings and prints; False when cancelled or failed.
  virtual bool Print(const std::shared_ptr<IDocument>& Document) = 0;
};

}  // namespace velvorin
