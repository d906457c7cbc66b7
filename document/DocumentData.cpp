/*
 * Builds and tears down a document's parts around one tessel document, and keeps two pieces of
 * process-wide state: a count of new documents and an optional history factory. The factory sits
 * in a mutex-guarded static slot. Each document takes a shared copy of the factory and stores it
 * in its history's deleter. Most parts receive raw pointers to the tessel document and the
 * statistics, so the destructor resets those two after the parts that use them. Width, height and
 * DPI are read and changed by index 0 to 2.
 */
#include "document/DocumentData.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/Scope.h"

namespace velvorin {

namespace {

// Atomic, so documents built on different threads all count; NewCount reads it.
std::atomic<int32_t> NewDocumentCount{0};

struct THistoryFactorySlot {
  std::mutex Lock;
  std::shared_ptr<IDocumentHistoryFactory> Factory;
};
THistoryFactorySlot& HistoryFactorySlot() {
  // A function-local static is created on first use, and C++ makes that initialization
  // thread-safe.
  static THistoryFactorySlot slot;
  return slot;
}

}  // namespace

void SetDocumentHistoryFactory(std::shared_ptr<IDocumentHistoryFactory> Factory) {
  THistoryFactorySlot& slot = HistoryFactorySlot();
  std::lock_guard<std::mutex> guard(slot.Lock);
  // A null Factory means documents built afterwards get no history.
  slot.Factory = std::move(Factory);
}

std::shared_ptr<IDocumentHistoryFactory> GetDocumentHistoryFactory() {
  THistoryFactorySlot& slot = HistoryFactorySlot();
  std::lock_guard<std::mutex> guard(slot.Lock);
  // Returns a copy, so the caller keeps the factory alive even if the slot is replaced meanwhile.
  return slot.Factory;
}

int32_t TDocumentData::NewCount() { return NewDocumentCount.load(); }

TDocumentData::TDocumentData(const std::string& FileName, int32_t Width, int32_t Height, int32_t Dpi,
                             TTesselColorMode Mode, const std::string& UndoCaption, int32_t HistoryCount,
                             bool UpdateNewCount, const std::string& AppName) {
  FStatistics = std::make_unique<TDocumentDataStatistics>();
  FToolSettings = std::make_unique<TDocumentDataToolSettings>();
  FPrintSettings = std::make_unique<TDocumentDataPrintSettings>();
  FData = std::make_unique<TTesselDocument>(this, Width, Height, Dpi, Mode);
  // Opened once FData exists; the scope lasts until the end of the constructor.
  TUpdateScope update(*FData);
  FFileName = FileName;
  FModified = false;
  FEvents = std::make_unique<TEvents>();
  FSelections = std::make_unique<TSelections>(FData.get(), FStatistics.get());
  FExif = std::make_unique<TExif>(FData.get(), AppName);
  // Without a factory FHistory stays empty.
  if (auto factory = GetDocumentHistoryFactory())
    FHistory = std::unique_ptr<THistory, THistoryDeleter>(factory->NewHistory(this, HistoryCount, UndoCaption),
                                                          THistoryDeleter{factory});
  FLayer = std::make_unique<TLayerAccess>(FData.get(), FStatistics.get());
  FGrid = std::make_unique<TGridAccess>(FData.get());
  FSelection = std::make_unique<TSelectionAccess>(FData.get());
  if (UpdateNewCount) {
    std::error_code error;
    // exists() follows links; an unreadable path counts as not there.
    if (FFileName.empty() || !std::filesystem::exists(FFileName, error)) NewDocumentCount.fetch_add(1);
  }
}

// Parts holding raw pointers to FData or FStatistics are reset first, FData next, and FStatistics
// last.
TDocumentData::~TDocumentData() {
  FExif.reset();
  FSelections.reset();
  FEvents.reset();
  FHistory.reset();
  FSelection.reset();
  FGrid.reset();
  FLayer.reset();
  FData.reset();
  FPrintSettings.reset();
  FToolSettings.reset();
  FStatistics.reset();
}

int32_t TDocumentData::GetValue(int Index) const {
  switch (Index) {
    case 0: return FData->Width();
    case 1: return FData->Height();
    case 2: return FData->DPI();
    default: return -1;
  }
}

void TDocumentData::SetValue(int Index, int32_t Value) {
  // An out-of-range index or an unchanged value returns without adjusting. For example,
  // SetValue(1, 80) on an 80-pixel-high document does nothing.
  if (Index < 0 || Index > 2 || GetValue(Index) == Value) return;
  int32_t w = FData->Width(), h = FData->Height(), dpi = FData->DPI();
  (Index == 0 ? w : Index == 1 ? h : dpi) = Value;
  TUpdateScope update(*FData);
  // All three values and the current color mode are passed, so the two that were not chosen keep
  // their values.
  FData->Adjust(w, h, dpi, FData->ColorMode());
}

}  // namespace velvorin
