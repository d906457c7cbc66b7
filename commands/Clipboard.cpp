/*
 * Keeps the program's clipboard data and moves it to and from the system clipboard. TClipboard
 * holds the data in a shared TState under one mutex. SetData stores the data and starts an export,
 * and ImportData starts an import once the monitor sees a newer system change count. Each transfer
 * runs as one RunTask job that takes the busy flag first and releases it last, so a transfer asked
 * for while another runs is dropped, not queued. The exporter sends text as text and a bitmap,
 * relief baked in, as an 8-bit QImage; the importer prefers text, else turns a QImage into an
 * RGBA8 bitmap.
 */
#include "commands/Clipboard.h"

#include <cstring>
#include <vector>

#include "commands/ClipboardData.h"
#include "commands/CommandHelpers.h"
#include "document/bitmap/Apply.h"
#include "platform/Thread.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

// --- TClipboardMonitor ---

bool TClipboardMonitor::HasChanged() { return FClipboard && FClipboard->ChangeCount() > FLastChangeCount.load(); }

// Records the current change count, so HasChanged stays false until the system clipboard changes
// again; with no clipboard the recorded count is left as it was.
void TClipboardMonitor::Reset() {
  if (FClipboard) FLastChangeCount = FClipboard->ChangeCount();
}

// --- TClipboardExporter ---

void TClipboardExporter::SetDataToOSClipboard(const std::shared_ptr<IClipboardData>& Data) {
  // Null data or no system clipboard exports nothing. The casts below rely on Content() naming the
  // concrete type: Bitmap data must be a TClipboardBitmapData and Text data a TClipboardTextData.
  if (!Data || !FClipboard) return;
  switch (Data->Content()) {
    case TClipboardContent::Bitmap: ExportImage(static_cast<const TClipboardBitmapData&>(*Data)); break;
    case TClipboardContent::Text: ExportText(static_cast<const TClipboardTextData&>(*Data)); break;
    case TClipboardContent::None: break;
  }
}

void TClipboardExporter::ExportText(const TClipboardTextData& Data) {
  Log::Info("Exporting text to OS clipboard");
  FClipboard->SetText(Data.Text());
}

bool TClipboardExporter::CanExportImage(const TTesselBitmap& Pixel) {
  // Widened to 64 bits before multiplying, so large sizes cannot overflow: 1000 × 500 pixels at 4
  // bytes gives 2,000,000 bytes. With no check object, the size limit decides alone.
  const int64_t bytes = int64_t(Pixel.Width()) * Pixel.Height() * 4;
  if (bytes <= MaxImageBytes && (!FCheck || FCheck->IsMemoryOk(TCheckMemory::Physical, bytes))) return true;
  Log::Warning("Max clipboard image size exceeded");
  return false;
}

void TClipboardExporter::BakeImpasto(TTesselBitmap& Work, TTesselBitmap& Impasto) {
  // The relief is lit from the active document's settings; with no document service, no active
  // document or no data for it, nothing is baked and the image goes out without relief.
  const std::shared_ptr<IDocument> active = FDocuments ? FDocuments->GetActive() : nullptr;
  TDocumentData* data = DataOf(active);
  if (!data) return;
  TBitmapApply::ApplyImpastoNoProgress(Work, Impasto, data->Data()->Impasto());
}

QImage TClipboardExporter::ExportSurface(TTesselBitmap& Pixel, TTesselBitmap* Impasto) {
  if (!CanExportImage(Pixel)) return QImage();
  // The held bitmap is never changed: the relief is baked into a copy sharing its tiles.
  TTesselBitmap work;
  work.Assign(&Pixel);
  // A null or empty relief bitmap is skipped, so only the pixels are exported.
  if (Impasto && !Impasto->Empty()) {
    TTesselBitmap relief;
    relief.Assign(Impasto);
    BakeImpasto(work, relief);
  }
  const int32_t width = work.Width(), height = work.Height();
  // Format_ARGB32 holds B, G, R, A bytes on this little-endian machine: the engine's
  // RGBA8 rows as they are.
  QImage image(width, height, QImage::Format_ARGB32);
  // RGBA8 rows are read straight into the image's scan lines with no conversion.
  if (work.ColorFormat() == TTesselColorFormat::RGBA8) {
    for (int32_t y = 0; y < height; ++y) TTesselBitmapHelper::ReadHorzLine(work, 0, y, width, image.scanLine(y));
    return image;
  }
  // Any other format is read as 16-bit channels, four per pixel, into one reused row: a width of 3
  // gives 12 values, each narrowed to a byte through Channel16To8Table.
  std::vector<uint16_t> row(size_t(width) * 4);
  for (int32_t y = 0; y < height; ++y) {
    TTesselBitmapHelper::ReadHorzLine(work, 0, y, width, row.data());
    uint8_t* out = image.scanLine(y);
    for (size_t i = 0; i < row.size(); ++i) out[i] = Channel16To8Table[row[i]];
  }
  return image;
}

void TClipboardExporter::ExportImage(const TClipboardBitmapData& Data) {
  Log::Info("Exporting image to OS clipboard");
  const QImage image = ExportSurface(*Data.Pixel(), Data.Impasto().get());
  // A refused size yields a null image, and the system clipboard then keeps what it had.
  if (!image.isNull()) FClipboard->SetImage(image);
}

// --- TClipboardImporter ---

std::shared_ptr<IClipboardData> TClipboardImporter::GetDataFromOSClipboard() {
  if (!FClipboard) return nullptr;
  // When both text and an image are offered, text wins.
  if (FClipboard->HasText()) return ImportText();
  if (FClipboard->HasImage()) return ImportImage();
  return nullptr;
}

std::shared_ptr<IClipboardData> TClipboardImporter::ImportText() {
  Log::Info("Importing text from OS clipboard");
  std::string text = FClipboard->GetText();
  // Empty text gives null, so an empty system string never replaces the held data.
  if (text.empty()) return nullptr;
  return std::make_shared<TClipboardTextData>(TClipboardLocation::Empty(), std::move(text));
}

std::shared_ptr<IClipboardData> TClipboardImporter::ImportImage() {
  Log::Info("Importing image from OS clipboard");
  return ImageToData(FClipboard->GetImage());
}

bool TClipboardImporter::IsImageSizeSupported(const QImage& Image) {
  // Both the dimension check and a virtual-memory check for 4 bytes per pixel must pass, or the
  // import is refused.
  const int64_t bytes = int64_t(Image.width()) * Image.height() * 4;
  if (FCheck->IsSizeOk(Image.width(), Image.height()) && FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes))
    return true;
  Log::Warning("Max clipboard image size exceeded");
  return false;
}

std::shared_ptr<IClipboardData> TClipboardImporter::ImageToData(const QImage& Image) {
  if (Image.isNull()) return nullptr;
  if (!IsImageSizeSupported(Image)) return nullptr;
  // Straight (not premultiplied) B, G, R, A rows; images without alpha read opaque.
  const QImage rows = Image.hasAlphaChannel() ? Image.convertToFormat(QImage::Format_ARGB32)
                                              : Image.convertToFormat(QImage::Format_RGB32);
  TTesselBitmap bitmap;
  // A failed SetSize gives null rather than a partly written bitmap.
  if (!bitmap.SetSize(rows.width(), rows.height(), TTesselColorFormat::RGBA8)) return nullptr;
  for (int32_t y = 0; y < rows.height(); ++y)
    TTesselBitmapHelper::WriteHorzLine(bitmap, 0, y, rows.width(), rows.constScanLine(y));
  // The location starts at the origin and spans the whole image; no relief bitmap is attached.
  return std::make_shared<TClipboardBitmapData>(TClipboardLocation::Create(0, 0, rows.width(), rows.height()),
                                                &bitmap, nullptr);
}

// --- TClipboard ---

struct TClipboard::TState {
  // Monitor is built from the member SystemClipboard, not the parameter, which has already been
  // moved from and is null; this works because SystemClipboard is declared before Monitor and so
  // is initialised first.
  TState(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences,
         std::shared_ptr<ICheck> Check, std::shared_ptr<ISystemClipboard> SystemClipboard)
      : Documents(std::move(Documents)), Preferences(std::move(Preferences)), Check(std::move(Check)),
        SystemClipboard(std::move(SystemClipboard)), Monitor(this->SystemClipboard.get()) {}

  // One transfer at a time: taken and given back whole, never tested apart from the take.
  bool TryBeginTransfer() {
    int32_t idle = 0;
    // Swaps 0 for 1 in one step; when Busy is already 1 the exchange fails, and the caller must
    // not start a transfer.
    return Busy.compare_exchange_strong(idle, 1);
  }
  void EndTransfer() {
    // Cleared before notifying, so a woken waiter sees no transfer running.
    Busy.store(0);
    NotifyWaiters();
  }

  std::shared_ptr<IDocuments> Documents;
  std::shared_ptr<IPreferences> Preferences;
  std::shared_ptr<ICheck> Check;
  std::shared_ptr<ISystemClipboard> SystemClipboard;
  // Guards Data only; Busy and the monitor's count are atomics read without it.
  std::mutex Lock;
  std::shared_ptr<IClipboardData> Data;
  std::atomic<int32_t> Busy{0};
  TClipboardMonitor Monitor;
};

namespace {
using Log = TLog<TClipboard>;
}

TClipboard::TClipboard(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences,
                       std::shared_ptr<ICheck> Check, std::shared_ptr<ISystemClipboard> SystemClipboard)
    : FState(std::make_shared<TState>(std::move(Documents), std::move(Preferences), std::move(Check),
                                      std::move(SystemClipboard))) {}

TClipboard::~TClipboard() {
  // Taken so that a running task's read of Data finishes before Data is cleared; the task keeps
  // TState alive through its own shared_ptr.
  std::lock_guard lock(FState->Lock);
  FState->Data.reset();
}

TClipboardContent TClipboard::GetContent() {
  std::lock_guard lock(FState->Lock);
  // None when nothing is held.
  return FState->Data ? FState->Data->Content() : TClipboardContent::None;
}

bool TClipboard::SetData(std::shared_ptr<IClipboardData> Data) {
  // Null data is refused and leaves the held data in place.
  if (!Data) return false;
  std::lock_guard lock(FState->Lock);
  // Stored before the export starts; the lock is still held while ExportData runs, as it requires.
  FState->Data = std::move(Data);
  ExportData();
  return true;
}

std::shared_ptr<IClipboardData> TClipboard::GetData() {
  std::lock_guard lock(FState->Lock);
  return FState->Data;
}

bool TClipboard::ClearData() {
  std::lock_guard lock(FState->Lock);
  // Returns whether anything was held, so clearing an empty clipboard gives false. No export
  // follows, so the system clipboard keeps its content.
  const bool had = FState->Data != nullptr;
  FState->Data.reset();
  return had;
}

std::string TClipboard::GetText() {
  // Empty when nothing is held or the held data is not text.
  const auto text = std::dynamic_pointer_cast<TClipboardTextData>(GetData());
  return text ? text->Text() : std::string();
}

bool TClipboard::SetText(const std::string& Text) {
  // Empty text is refused, like null data in SetData.
  if (Text.empty()) return false;
  return SetData(std::make_shared<TClipboardTextData>(TClipboardLocation{}, Text));
}

bool TClipboard::IsBusy() const { return FState->Busy.load() != 0; }

void TClipboard::ExportData() {
  TState& state = *FState;
  if (!state.Data || !state.SystemClipboard) return;
  // The preference is read with true as its default, so exports run unless turned off.
  if (state.Preferences && !PreferenceBool(*state.Preferences, TPreferencesEntry::ExportClipboard, true)) return;
  // While a transfer runs, this export is skipped and not retried.
  if (!state.TryBeginTransfer()) return;
  // The task captures the shared state, not this, so it may finish after the clipboard is
  // destroyed.
  RunTask([shared = FState] {
    try {
      std::shared_ptr<IClipboardData> data;
      {
        std::lock_guard lock(shared->Lock);
        // Copied under the lock and exported outside it, so SetData on another thread is not held
        // up by the system clipboard; what goes out is whatever is held when the task runs.
        data = shared->Data;
      }
      TClipboardExporter(shared->SystemClipboard.get(), shared->Documents.get(), shared->Check.get())
          .SetDataToOSClipboard(data);
    } catch (const std::exception& E) {
      // A failure is logged, and the task still goes on to the reset and the release below.
      Log::Error(E, "Clipboard export failed");
    }
    // The program's own change is not taken back in by the next import.
    shared->Monitor.Reset();
    // Released last, after the reset, so no import can start in between and read this export back
    // in.
    shared->EndTransfer();
  });
}

void TClipboard::ImportData() {
  TState& state = *FState;
  if (!state.SystemClipboard) return;
  if (state.Preferences && !PreferenceBool(*state.Preferences, TPreferencesEntry::ImportClipboard, true)) return;
  // Nothing happens unless the system change count has passed the one recorded at the last
  // transfer.
  if (!state.Monitor.HasChanged()) return;
  if (!state.TryBeginTransfer()) return;
  RunTask([shared = FState] {
    try {
      // Recorded before reading, so a change made during the read counts as a new change next
      // time.
      shared->Monitor.Reset();
      std::shared_ptr<IClipboardData> data =
          TClipboardImporter(shared->SystemClipboard.get(), shared->Check.get()).GetDataFromOSClipboard();
      // Held without an export: this transfer still holds the busy flag.
      if (data) {
        std::lock_guard lock(shared->Lock);
        shared->Data = std::move(data);
      }
    } catch (const std::exception& E) {
      Log::Error(E, "Clipboard import failed");
    }
    // Released whether or not the import produced data.
    shared->EndTransfer();
  });
}

}  // namespace velvorin
