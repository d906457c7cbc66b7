#pragma once
// Printing a document on the platform's printer.
#include <memory>

namespace velvorin {

class IDocument;

class IDocumentPrinter {
 public:
  virtual ~IDocumentPrinter() = default;
  // True when a printer is installed and the default one is known.
  virtual bool CanPrint() = 0;
  // Prints the document unless a print job already runs.
  virtual void Print(const std::shared_ptr<IDocument>& Document) = 0;
};

}  // namespace velvorin
