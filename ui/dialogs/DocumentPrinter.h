#pragma once
// Printing a document as one page on the session's printer, laid out by the
// document's print settings: a position or centred, a scale or fitted to the paper, a
// page colour, a negative, the file name above the image and corner crop marks. The
// printer lives as long as the service, so what Page Setup and the print dialog set
// on it (printer, paper, copies, print to file) is what printing uses.
#include <QImage>
#include <QLine>
#include <QPrinter>
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "document/PrintSettings.h"
#include "services/Log.h"
#include "tessel/Types.h"
#include "ui/dialogs/interfaces/DocumentPrinter.h"

namespace velvorin {

class TDocumentData;

// Where the image lands on the page, in device pixels. Fitting to the paper scales by
// the smaller of the two factors, so the whole image stays on the page.
TRect PrintDestinationArea(const TDocumentDataPrintSettings& Settings, int32_t Width, int32_t Height,
                           int32_t SourceDpi, QPointF DeviceDpi, QSize PageSize);

// The document's composite over white as the printer gets it (transparent parts print
// white), inverted for a negative.
QImage PrintImage(TDocumentData& Data, bool Negative);

// The eight short lines of the corner crop marks around Area, D1 and D2 from its
// edges.
std::array<QLine, 8> CropMarkLines(const TRect& Area, int32_t D1, int32_t D2);

// Distances of the crop marks from the image's edges in device pixels: inner, outer.
std::pair<int32_t, int32_t> CropMarkDistances(int32_t SourceDpi, double DeviceDpiY);

class TDocumentPrinter : public IDocumentPrinter {
 public:
  TDocumentPrinter();
  ~TDocumentPrinter() override;
  TDocumentPrinter(const TDocumentPrinter&) = delete;
  TDocumentPrinter& operator=(const TDocumentPrinter&) = delete;

  bool CanPrint() override;
  bool Print(const std::shared_ptr<IDocument>& Document) override;
  bool ExecutePrintSetupDialog() override;
  bool ExecutePrintDialog() override;
  TPrinterPageInfo PageInfo() override;

  // Prints into this PDF file instead of the printer (tests, unattended runs); empty
  // for the printer. VELVORIN_PRINT_FILE sets it at start.
  void SetOutputFileName(const std::string& FileName);
  std::string OutputFileName() const;
  // The layout of the last page printed.
  TRect LastDestinationArea() const { return FDstArea; }
  // The session's printer, made on first use; the dialogs change it on the main
  // thread.
  QPrinter& SessionPrinter();

  static constexpr int RequestedDpi = 1200;

 private:
  using Log = TLog<TDocumentPrinter>;
  bool PrintPage(TDocumentData& Data, QPrinter& Printer);
  // The resolution printing asks for, and the test output file when one is set.
  void PrepareOutput(QPrinter& Printer);
  // Remembers what CanPrint reads from other threads after a dialog changed it.
  void NotePrinterChoice();

  mutable std::mutex FLock;
  std::unique_ptr<QPrinter> FPrinter;
  std::string FOutputFileName;
  bool FOutputFileSet = false;
  // The printer chosen in the print dialog; empty for the system's default one.
  std::string FChosenPrinter;
  bool FPrintsToFile = false;
  bool FPrinting = false;
  TRect FDstArea{};
};

}  // namespace velvorin
