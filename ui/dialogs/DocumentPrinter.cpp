/*
 * Prints the active document's flattened image through one QPrinter kept for the session.
 * PrintPage flattens the document into a QImage and computes the destination rectangle from the
 * print settings, page size and resolutions. It then draws the background, the image, an optional
 * caption and crop marks, once per copy when the printer cannot make copies itself. The setup and
 * print dialogs run on the main thread against the same printer and record the choice that
 * CanPrint later checks. FLock guards the shared fields, and FPrinting allows only one print at a
 * time. Output goes to a PDF file when SetOutputFileName or the VELVORIN_PRINT_FILE environment
 * variable names one.
 */
#include "ui/dialogs/DocumentPrinter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <cmath>
#include <cstdlib>

#include "document/DocumentData.h"
#include "files/vld/Flatten.h"
#include "platform/Folders.h"
#include "platform/ui/ModalPolicy.h"
#include "tessel/BitmapHelper.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace {

using O = TDocumentDataPrintSettingsOption;

constexpr double MillimetresPerInch = 25.4;

// White marks on a negative print, so they show against the inverted, dark page.
QColor MarkColor(bool Negative) { return Negative ? QColor(255, 255, 255) : QColor(0, 0, 0); }

}  // namespace

QImage PrintImage(TDocumentData& Data, bool Negative) {
  const std::unique_ptr<TTesselBitmap> flat = FlattenDocument(Data);
  const int32_t width = flat->Width(), height = flat->Height();
  // The engine's RGB8 rows are B, G, R bytes.
  QImage image(width, height, QImage::Format_BGR888);
  // Copies each row of the flattened bitmap straight into the image's scan line.
  for (int32_t y = 0; y < height; ++y) TTesselBitmapHelper::ReadHorzLine(*flat, 0, y, width, image.scanLine(y));
  if (Negative) image.invertPixels();
  return image;
}

// Returns two short lines per corner, running from D1 to D2 outside the area. Right and bottom use
// r - 1 and b - 1 because those edges are exclusive. For example, with left 100, D1 9 and D2 30,
// the top-left horizontal line runs from x 91 to x 70.
std::array<QLine, 8> CropMarkLines(const TRect& Area, int32_t D1, int32_t D2) {
  const int l = Area.Left, t = Area.Top, r = Area.Right, b = Area.Bottom;
  return {QLine{l - D1, t, l - D2, t},         QLine{l, t - D1, l, t - D2},
          QLine{r + D1, t, r + D2, t},         QLine{r - 1, t - D1, r - 1, t - D2},
          QLine{l - D1, b - 1, l - D2, b - 1}, QLine{l, b + D1, l, b + D2},
          QLine{r + D1, b - 1, r + D2, b - 1}, QLine{r - 1, b + D1, r - 1, b + D2}};
}

// Converts document pixels to device pixels. For example, 1000 px at 300 dpi on a 600 dpi device
// gives 2000, and a scale of 50 gives 1000. Fit to paper starts again from the unscaled size, so
// it ignores Scale. A 2000 x 3000 image on a 4800 x 6000 page gets f = min(2.4, 2.0) = 2 and
// becomes 4000 x 6000, centred at x 400, y 0.
TRect PrintDestinationArea(const TDocumentDataPrintSettings& Settings, int32_t Width, int32_t Height,
                           int32_t SourceDpi, QPointF DeviceDpi, QSize PageSize) {
  const TDocumentDataPrintSettingsOptions options = Settings.Options();
  const double dpi = SourceDpi > 0 ? SourceDpi : 72;
  int32_t w = int32_t(Width * (DeviceDpi.x() / dpi));
  int32_t h = int32_t(Height * (DeviceDpi.y() / dpi));
  if (options.Contains(O::Scale)) {
    // The product is computed in 64 bits so a large device size times the percentage cannot
    // overflow before the division.
    w = int32_t(int64_t(w) * Settings.Scale() / 100);
    h = int32_t(int64_t(h) * Settings.Scale() / 100);
  }
  if (options.Contains(O::FitToPaper) && Width > 0 && Height > 0) {
    const int32_t fw = int32_t(Width * (DeviceDpi.x() / dpi));
    const int32_t fh = int32_t(Height * (DeviceDpi.y() / dpi));
    // The smaller factor keeps both sides on the paper.
    const float f = fw > 0 && fh > 0 ? std::min(float(PageSize.width()) / fw, float(PageSize.height()) / fh) : 1.0f;
    w = int32_t(fw * f);
    h = int32_t(fh * f);
  }
  int32_t x, y;
  // Fit to paper is always centred, whatever the Center option says.
  if (options.Contains(O::Center) || options.Contains(O::FitToPaper)) {
    x = (PageSize.width() - w) / 2;
    y = (PageSize.height() - h) / 2;
  } else {
    // The stored position is in millimetres; for example, 25.4 mm at 600 dpi gives 600 device
    // pixels.
    x = int32_t(std::lround(Settings.Position().X * DeviceDpi.x() / MillimetresPerInch));
    y = int32_t(std::lround(Settings.Position().Y * DeviceDpi.y() / MillimetresPerInch));
  }
  return TRect{x, y, x + w, y + h};
}

// Distances of 3 and 10 source pixels, tripled and scaled to the device. For example, 300 dpi
// source on a 600 dpi device gives scale 2, so 18 and 60.
std::pair<int32_t, int32_t> CropMarkDistances(int32_t SourceDpi, double DeviceDpiY) {
  const double scale = DeviceDpiY / (SourceDpi > 0 ? SourceDpi : 72);
  return {int32_t(3 * scale * 3), int32_t(10 * scale * 3)};
}

TDocumentPrinter::TDocumentPrinter() = default;
TDocumentPrinter::~TDocumentPrinter() = default;

QPrinter& TDocumentPrinter::SessionPrinter() {
  const std::lock_guard lock(FLock);
  // Created on first use under the lock, so every caller shares one high-resolution printer.
  if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *FPrinter;
}

void TDocumentPrinter::SetOutputFileName(const std::string& FileName) {
  const std::lock_guard lock(FLock);
  FOutputFileName = FileName;
  // The flag separates "set to empty" from "never set": once set, even an empty name stops the
  // environment variable from being used.
  FOutputFileSet = true;
}

std::string TDocumentPrinter::OutputFileName() const {
  const std::lock_guard lock(FLock);
  if (FOutputFileSet) return FOutputFileName;
  const char* variable = std::getenv("VELVORIN_PRINT_FILE");
  return variable ? std::string(variable) : std::string();
}

void TDocumentPrinter::NotePrinterChoice() {
  // SessionPrinter takes FLock itself, so it is called before the lock here.
  QPrinter& printer = SessionPrinter();
  const std::lock_guard lock(FLock);
  FChosenPrinter = printer.printerName().toStdString();
  // Counts as printing to file only when the dialog chose PDF output with a file name.
  FPrintsToFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// Checks in order: an output file name, a dialog choice of file output, then whether the chosen
// printer (or the default one) is among the available printer names. Any exception gives false.
bool TDocumentPrinter::CanPrint() {
  if (!OutputFileName().empty()) return true;
  std::string chosen;
  {
    const std::lock_guard lock(FLock);
    if (FPrintsToFile) return true;
    chosen = FChosenPrinter;
  }
  try {
    const QString name =
        chosen.empty() ? QPrinterInfo::defaultPrinter().printerName() : QString::fromStdString(chosen);
    if (name.isEmpty()) return false;
    return QPrinterInfo::availablePrinterNames().contains(name);
  } catch (...) {
    return false;
  }
}

bool TDocumentPrinter::ExecutePrintSetupDialog() {
  bool accepted = false;
  RunOnMainThread([&] {
    QPageSetupDialog dialog(&SessionPrinter(), MainFormWidget());
    dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
    accepted = ExecModal(dialog) == QDialog::Accepted;
  });
  if (accepted) NotePrinterChoice();
  return accepted;
}

bool TDocumentPrinter::ExecutePrintDialog() {
  bool accepted = false;
  RunOnMainThread([&] {
    QPrintDialog dialog(&SessionPrinter(), MainFormWidget());
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // Lets the user pick file output in the system dialog; NotePrinterChoice then records it.
    dialog.setOption(QAbstractPrintDialog::PrintToFile);
    accepted = ExecModal(dialog) == QDialog::Accepted;
  });
  if (accepted) NotePrinterChoice();
  return accepted;
}

void TDocumentPrinter::PrepareOutput(QPrinter& Printer) {
  // The requested resolution is applied on every call; an output file name also switches the
  // printer to PDF output at that file.
  Printer.setResolution(RequestedDpi);
  const std::string file = OutputFileName();
  if (file.empty()) return;
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(QString::fromStdString(file));
}

TPrinterPageInfo TDocumentPrinter::PageInfo() {
  QPrinter& printer = SessionPrinter();
  // PrepareOutput runs first, so the size and resolution reported match what Print will use.
  PrepareOutput(printer);
  TPrinterPageInfo info;
  info.Size = TSize{printer.width(), printer.height()};
  info.DpiX = printer.logicalDpiX();
  info.DpiY = printer.logicalDpiY();
  // 600 is used only when both resolutions are non-positive.
  if (info.DpiX <= 0 && info.DpiY <= 0) info.DpiX = info.DpiY = 600;
  return info;
}

bool TDocumentPrinter::Print(const std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = Document ? Document->Data() : nullptr;
  if (!data) return false;
  QPrinter& printer = SessionPrinter();
  {
    const std::lock_guard lock(FLock);
    // Refuses while another print is running or the printer is still active, so only one job uses
    // the shared printer at a time.
    if (FPrinting || printer.printerState() == QPrinter::Active) return false;
    FPrinting = true;
  }
  // Its destructor clears FPrinting on every return path out of Print.
  struct TDone {
    TDocumentPrinter* Self;
    ~TDone() {
      const std::lock_guard lock(Self->FLock);
      Self->FPrinting = false;
    }
  } done{this};
  // Invalid settings are replaced by defaults in the document itself before printing.
  if (!data->PrintSettings()->Valid()) data->PrintSettings()->SetDefaults();
  PrepareOutput(printer);
  printer.setDocName(QString::fromStdString(ExtractFileName(data->FileName())));
  return PrintPage(*data, printer);
}

bool TDocumentPrinter::PrintPage(TDocumentData& Data, QPrinter& Printer) {
  QPainter painter;
  if (!painter.begin(&Printer)) {
    // The job could not start: nothing is drawn and nothing was printed.
    Log::Error("Failed to lock printer canvas");
    return false;
  }
  const TDocumentDataPrintSettings& settings = *Data.PrintSettings();
  const bool negative = settings.Options().Contains(O::Negative);
  QPointF dpi(Printer.logicalDpiX(), Printer.logicalDpiY());
  // Either resolution being non-positive replaces both with 600.
  if (dpi.x() <= 0 || dpi.y() <= 0) dpi = QPointF(600, 600);
  const QSize page(Printer.width(), Printer.height());
  const int32_t sourceDpi = Data.Dpi();
  // The destination area is kept in FDstArea, and the crop marks are placed around it.
  FDstArea = PrintDestinationArea(settings, Data.Width(), Data.Height(), sourceDpi, dpi, page);
  const QRect area(FDstArea.Left, FDstArea.Top, FDstArea.Right - FDstArea.Left, FDstArea.Bottom - FDstArea.Top);
  // Checked before each drawing step, so a cancelled job stops drawing as soon as it can.
  const auto aborted = [&] { return Printer.printerState() == QPrinter::Aborted; };
  const QImage image = PrintImage(Data, negative);
  const QString title = Printer.docName();
  // Device pixels per source pixel in height; the caption offset scales with it.
  const double sourceScaleY = dpi.y() / (sourceDpi > 0 ? sourceDpi : 72);

  const auto drawPage = [&] {
    // Background: white is the paper's own; a negative turns it black.
    const TColorRGB8 background = settings.Background();
    QColor pageColor(background.R, background.G, background.B);
    // A negative inverts each channel of the background; pure white is not painted because the
    // paper is already white.
    if (negative) pageColor = QColor(255 - background.R, 255 - background.G, 255 - background.B);
    if (pageColor != QColor(255, 255, 255) && !aborted()) painter.fillRect(QRect(QPoint(0, 0), page), pageColor);
    if (!aborted()) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      painter.drawImage(area, image);
    }
    if (settings.Options().Contains(O::Caption) && !aborted()) {
      QFont font(QStringLiteral("Liberation Sans"));
      font.setPointSizeF(8);
      painter.setFont(font);
      painter.setPen(MarkColor(negative));
      // The caption sits 30 source pixels above the image, scaled to the device, centred across
      // the image width.
      const int32_t above = int32_t(30 * sourceScaleY);
      const double textHeight = QFontMetricsF(font, &Printer).height();
      painter.drawText(QRectF(area.left(), area.top() - above, area.width(), textHeight), Qt::AlignCenter, title);
    }
    if (settings.Options().Contains(O::CutMarks) && !aborted()) {
      const auto [d1, d2] = CropMarkDistances(sourceDpi, dpi.y());
      // A pen width of 0 draws one-device-pixel cosmetic lines.
      painter.setPen(QPen(MarkColor(negative), 0));
      const std::array<QLine, 8> lines = CropMarkLines(FDstArea, d1, d2);
      painter.drawLines(lines.data(), int(lines.size()));
    }
  };
  // A printer that cannot make copies itself gets the page once per copy.
  const int copies = Printer.supportsMultipleCopies() ? 1 : std::max(1, Printer.copyCount());
  for (int copy = 0; copy < copies && !aborted(); ++copy) {
    // Each copy after the first starts on a new page.
    if (copy > 0) Printer.newPage();
    drawPage();
  }
  painter.end();
  // An aborted job reports failure even when some pages were already drawn.
  return !aborted();
}

}  // namespace velvorin
