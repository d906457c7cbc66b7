/*
 * Implements the pixel fetcher block. CreateNew checks a plug-in's data object and has the
 * registered factory make a fetcher, whose handle record carries the four per-object functions.
 * Each of those functions resolves the record back to its fetcher through the handle registry. It
 * refuses the record when the data's layer has left its document; otherwise it reads or writes one
 * pixel of the data's bitmap. Fetchers belong to the factory until Clear, which retires their
 * handles first. Edge mode and background color are kept on the fetcher and affect only reads
 * outside the bitmap.
 */
#include "pluginhost/blocks/PixelFetcherBlock.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "pluginhost/blocks/DataAccessBlock.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "tessel/BitmapHelper.h"
#include "tessel/EngineNames.h"

namespace velvorin {

namespace {

// Lets the plain C entry points reach the factory; set by its constructor and cleared by its
// destructor only while it still names that factory.
std::atomic<TPluginHostPixelFetcherBlockFactory*> FetcherBlockFactory{nullptr};

TPluginHostPixelFetcherBlockFactory& Factory() {
  TPluginHostPixelFetcherBlockFactory* factory = FetcherBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No pixel fetcher block");
  return *factory;
}

// Failures of the per-object functions are logged under the object record's name and return
// PLG_RESULT_EXCEPTION.
template <class TBody>
int32_t ObjectCall(const char* Name, TBody&& Body) {
  return PluginBlockCall<TPluginPixelFetcherObject>(Name, int32_t{PLG_RESULT_EXCEPTION}, std::forward<TBody>(Body));
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;

// The fetcher of a live object whose data still belongs to a live layer (or to none).
TPixelFetcherFetcher* Fetcher(const void* Object) {
  auto* fetcher = ResolvePluginHandle<TPixelFetcherFetcher>(Object, TPluginHandleKind::PixelFetcher);
  if (fetcher == nullptr) return nullptr;
  // Data without a layer is accepted as it is; data of a layer also needs that layer to still be
  // in its document's stack.
  const TDataAccessData& data = *fetcher->Data();
  if (data.Layer() && (data.Document() == nullptr || LayerIndexIn(*data.Document(), data.Layer()) < 0)) return nullptr;
  return fetcher;
}

// A modulo that is never negative: V = -3 with Size = 100 gives -3 % 100 = -3, plus 100 = 97; V =
// 205 gives 5.
int32_t Remainder(int64_t V, int32_t Size) {
  const int64_t r = V % Size;
  return static_cast<int32_t>(r < 0 ? r + Size : r);
}

int32_t GetPixel(pPluginPixelFetcherObject Object, int32_t X, int32_t Y, void* Pixel) {
  return ObjectCall("GetPixel", [&] {
    TPixelFetcherFetcher* fetcher = Fetcher(Object);
    if (fetcher == nullptr || Pixel == nullptr) return Failed;
    TTesselBitmap& bitmap = *fetcher->Data()->Bitmap();
    const int32_t w = bitmap.Width(), h = bitmap.Height(), bpp = bitmap.Bpp();
    // Only coordinates outside the bitmap consult the edge mode; coordinates inside go straight to
    // the read below.
    if (X < 0 || Y < 0 || X >= w || Y >= h) {
      switch (fetcher->Mode) {
        case PLG_EDGE_WRAP:
          // Wrap and smear move the point inside the bitmap and then reach the normal read. With w
          // = 100, X = -3 reads column 97 when wrapping and column 0 when smearing.
          X = Remainder(X, w), Y = Remainder(Y, h);
          break;
        case PLG_EDGE_SMEAR:
          X = std::clamp(X, 0, w - 1), Y = std::clamp(Y, 0, h - 1);
          break;
        // Black fills all bpp bytes with zero.
        case PLG_EDGE_BLACK: std::memset(Pixel, 0, size_t(bpp)); return Ok;
        case PLG_EDGE_BACKGROUND: {
          // Bitmaps in RGB16 mode or with 2 bytes per pixel take the 16-bit color, others the
          // 8-bit one. At most bpp bytes are copied, so a 2-byte pixel gets only the first two
          // bytes of Color16.
          const bool deep = bitmap.ColorMode() == TTesselColorMode::RGB16 || bpp == 2;
          const void* color = deep ? static_cast<const void*>(&fetcher->Color16) : &fetcher->Color8;
          std::memcpy(Pixel, color, size_t(std::min(bpp, deep ? 8 : 4)));
          return Ok;
        }
        default: return Ok;
      }
    }
    TTesselBitmapHelper::GetPixel(bitmap, X, Y, Pixel);
    return Ok;
  });
}

int32_t SetPixel(pPluginPixelFetcherObject Object, int32_t X, int32_t Y, const void* Pixel) {
  return ObjectCall("SetPixel", [&] {
    TPixelFetcherFetcher* fetcher = Fetcher(Object);
    if (fetcher == nullptr || Pixel == nullptr) return Failed;
    TTesselBitmap& bitmap = *fetcher->Data()->Bitmap();
    // Writes to a read-only fetcher or outside the bitmap are dropped but still report Ok.
    if (fetcher->Readonly() || X < 0 || Y < 0 || X >= bitmap.Width() || Y >= bitmap.Height()) return Ok;
    // The undo data is pushed before each write; with no data access factory the write happens
    // without it.
    if (auto* data = TPluginHostDataAccessBlockFactory::Instance()) data->PushUndoData(*fetcher->Data());
    // A one-pixel rectangle whose right and bottom edges are X + 1 and Y + 1.
    TTesselBitmapHelper::WriteRect(bitmap, X, Y, X + 1, Y + 1, Pixel);
    return Ok;
  });
}

int32_t SetEdgeMode(pPluginPixelFetcherObject Object, int32_t Mode) {
  return ObjectCall("SetEdgeMode", [&] {
    TPixelFetcherFetcher* fetcher = Fetcher(Object);
    // Only the five modes exist; anything else is refused rather than kept.
    if (fetcher == nullptr || Mode < PLG_EDGE_DEFAULT || Mode > PLG_EDGE_BACKGROUND) return Failed;
    fetcher->Mode = Mode;
    return Ok;
  });
}

int32_t SetBGColor(pPluginPixelFetcherObject Object, TPluginColorRGBA8 Color) {
  return ObjectCall("SetBGColor", [&] {
    TPixelFetcherFetcher* fetcher = Fetcher(Object);
    if (fetcher == nullptr) return Failed;
    // The 8-bit color is built with its channels given in the order B, G, R, A; the 16-bit one
    // passes each of the same channels through Channel8To16Table.
    fetcher->Color8 = TColorRGBA8{Color.B, Color.G, Color.R, Color.A};
    fetcher->Color16 = TColorRGBA16{Channel8To16Table[Color.B], Channel8To16Table[Color.G], Channel8To16Table[Color.R],
                                    Channel8To16Table[Color.A]};
    return Ok;
  });
}

pPluginPixelFetcherObject CreateNew(pPluginDataObject Data, TPLGBool ReadOnly) {
  return PluginBlockCall<TPluginPixelFetcherBlock>("CreateNew", pPluginPixelFetcherObject{nullptr},
                                                   [&]() -> pPluginPixelFetcherObject {
                                                     TDataAccessData* data = PluginData(Data);
                                                     // Unknown data, and data with an empty bitmap, give
                                                     // no fetcher.
                                                     if (data == nullptr || data->Bitmap()->Empty()) return nullptr;
                                                     // Read-only when the plug-in asks for it or when the
                                                     // data object itself is read-only.
                                                     const bool readonly =
                                                         ReadOnly != 0 || data->Options().Contains(TDataAccessOption::Readonly);
                                                     return Factory().NewFetcher(data, readonly);
                                                   });
}

}  // namespace

TPluginHostPixelFetcherBlockFactory::TPluginHostPixelFetcherBlockFactory() { FetcherBlockFactory.store(this); }

TPluginHostPixelFetcherBlockFactory::~TPluginHostPixelFetcherBlockFactory() {
  Clear();
  TPluginHostPixelFetcherBlockFactory* self = this;
  FetcherBlockFactory.compare_exchange_strong(self, nullptr);
}

void TPluginHostPixelFetcherBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.CreateNew = CreateNew;
}

// Handles go first, so no record resolves to a fetcher that is about to be freed.
void TPluginHostPixelFetcherBlockFactory::Clear() {
  TPluginHandles::Instance().Release(TPluginHandleKind::PixelFetcher);
  std::lock_guard lock(FLock);
  FFetchers.clear();
}

pPluginPixelFetcherObject TPluginHostPixelFetcherBlockFactory::NewFetcher(TDataAccessData* Data, bool Readonly) {
  auto fetcher = std::make_unique<TPixelFetcherFetcher>(Data, Readonly);
  TPixelFetcherFetcher* host = fetcher.get();
  {
    std::lock_guard lock(FLock);
    FFetchers.push_back(std::move(fetcher));
  }
  // The record is sized for the interface's object struct and tied to the data's document, so
  // InvalidateDocument on that document disables it.
  auto* object = static_cast<pPluginPixelFetcherObject>(TPluginHandles::Instance().Issue(
      TPluginHandleKind::PixelFetcher, sizeof(TPluginPixelFetcherObject), host, Data->Document()));
  // The plug-in calls through these pointers in its record; they are set after Issue, whose memory
  // starts zeroed.
  object->GetPixel = GetPixel;
  object->SetPixel = SetPixel;
  object->SetEdgeMode = SetEdgeMode;
  object->SetBGColor = SetBGColor;
  return object;
}

}  // namespace velvorin
