#pragma once
// Printing a document as one page on the current printer, laid out by the document's
// print settings: a position or centred, a scale or fitted to the paper, a page
// colour, a negative, the file name above the image and corner crop marks.
#include <QImage>
#include <QLine>
#include <QPrinter>
#include <array>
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
  bool CanPrint() override;
  bool Print(const std::shared_ptr<IDocument>& Document) override;

  // Prints into this PDF file instead of the current printer (tests, unattended
  // runs); empty for the printer. VELVORIN_PRINT_FILE sets it at start.
  void SetOutputFileName(const std::string& FileName);
  std::string OutputFileName() const;
  // The layout of the last page printed.
  TRect LastDestinationArea() const { return FDstArea; }

  static constexpr int RequestedDpi = 1200;

 private:
  using Log = TLog<TDocumentPrinter>;
  bool PrintPage(TDocumentData& Data, QPrinter& Printer);

  mutable std::mutex FLock;
  std::string FOutputFileName;
  bool FOutputFileSet = false;
  bool FPrinting = false;
  TRect FDstArea{};
};

}  // namespace velvorin
