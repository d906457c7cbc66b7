#pragma once
// Printing a document on the session's printer, reached from any thread. The one
// printer of the session is what Page Setup, the print dialog, the print preview and
// printing share: the printer, paper, copies and output file chosen in either dialog
// are what the next page is printed with. The dialogs run on the main thread.
#include <cstdint>
#include <memory>

#include "tessel/Types.h"

namespace velvorin {

class IDocument;

// The printable page of the session's printer at the resolution printing asks for.
struct TPrinterPageInfo {
  TSize Size;  // device pixels
  double DpiX = 600, DpiY = 600;
};

class IDocumentPrinter {
 public:
  virtual ~IDocumentPrinter() = default;
  // Whether a printer (or a chosen output file) is there to print on.
  virtual bool CanPrint() = 0;
  // Prints the document as one page (as many as the copies chosen) on the session's
  // printer; False when refused or aborted.
  virtual bool Print(const std::shared_ptr<IDocument>& Document) = 0;
  // The page set-up dialog for the session's printer; True when accepted.
  virtual bool ExecutePrintSetupDialog() = 0;
  // The print dialog (printer, copies, print to file) for the session's printer; True
  // when accepted.
  virtual bool ExecutePrintDialog() = 0;
  virtual TPrinterPageInfo PageInfo() = 0;
};

}  // namespace velvorin
