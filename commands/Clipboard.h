#pragma once
// The program clipboard (IClipboard) and its transfers with the system clipboard.
//
// Threads: the four data calls run on any thread under one lock. Each transfer to or
// from the system clipboard runs as one pool task; at most one runs at a time (the
// busy flag is taken with one compare-exchange), and the task reaches the system
// clipboard only through ISystemClipboard, which hands every call to the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "commands/SystemClipboard.h"
#include "commands/ClipboardData.h"
#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Preferences.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// Tells whether the system clipboard changed since the last transfer.
class TClipboardMonitor {
 public:
  explicit TClipboardMonitor(ISystemClipboard* Clipboard) : FClipboard(Clipboard) {}
  bool HasChanged();
  void Reset();

 private:
  ISystemClipboard* FClipboard;
  std::atomic<uint32_t> FLastChangeCount{0};
};

// One export of held data to the system clipboard. Bitmaps go as 8-bit images with
// their alpha (16-bit pixels reduced), the relief baked in with the active
// document's light.
class TClipboardExporter {
 public:
  // Exports above this many bytes of 8-bit pixels are refused.
  static constexpr int64_t MaxImageBytes = 20971520;

  TClipboardExporter(ISystemClipboard* Clipboard, IDocuments* Documents, ICheck* Check)
      : FClipboard(Clipboard), FDocuments(Documents), FCheck(Check) {}
  void SetDataToOSClipboard(const std::shared_ptr<IClipboardData>& Data);
  // The pixels as they go out (also for the bench): the bitmap's rows in 8 bits with
  // alpha; a null image when the size is refused.
  QImage ExportSurface(TTesselBitmap& Pixel, TTesselBitmap* Impasto);

 private:
  bool CanExportImage(const TTesselBitmap& Pixel);
  void BakeImpasto(TTesselBitmap& Work, TTesselBitmap& Impasto);
  void ExportImage(const TClipboardBitmapData& Data);
  void ExportText(const TClipboardTextData& Data);

  using Log = TLog<TClipboardExporter>;
  ISystemClipboard* FClipboard;
  IDocuments* FDocuments;
  ICheck* FCheck;
};

// One import from the system clipboard: text first, else an image.
class TClipboardImporter {
 public:
  TClipboardImporter(ISystemClipboard* Clipboard, ICheck* Check) : FClipboard(Clipboard), FCheck(Check) {}
  // Null when nothing usable is offered.
  std::shared_ptr<IClipboardData> GetDataFromOSClipboard();
  // An RGBA8 bitmap of Image: an image with an alpha channel keeps it, others are
  // opaque. Null when the size is refused.
  std::shared_ptr<IClipboardData> ImageToData(const QImage& Image);

 private:
  bool IsImageSizeSupported(const QImage& Image);
  std::shared_ptr<IClipboardData> ImportText();
  std::shared_ptr<IClipboardData> ImportImage();

  using Log = TLog<TClipboardImporter>;
  ISystemClipboard* FClipboard;
  ICheck* FCheck;
};

class TClipboard : public IClipboard {
 public:
  using TInject = velvorin::TInject<IDocuments, IPreferences, ICheck, ISystemClipboard>;
  TClipboard(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IPreferences> Preferences,
             std::shared_ptr<ICheck> Check, std::shared_ptr<ISystemClipboard> SystemClipboard);
  ~TClipboard() override;

  TClipboardContent GetContent() override;
  bool SetData(std::shared_ptr<IClipboardData> Data) override;
  std::shared_ptr<IClipboardData> GetData() override;
  bool ClearData() override;
  void ImportData() override;
  std::string GetText() override;
  bool SetText(const std::string& Text) override;
  // Whether a transfer with the system clipboard runs now.
  bool IsBusy() const;

 private:
  // What a transfer task shares with the clipboard; it outlives the clipboard while a
  // task still runs.
  struct TState;
  // FState->Lock held.
  void ExportData();

  std::shared_ptr<TState> FState;
};

}  // namespace velvorin
