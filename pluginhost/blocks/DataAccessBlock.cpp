/*
 * Gives plug-ins data objects over pixel bitmaps and copies packed rows, columns and rectangles
 * between those bitmaps and plug-in buffers. The block functions wrap a layer's pixels or impasto,
 * the undo copy of either, the selection mask, a saved selection, a rendered image of the document
 * or a new scratch bitmap. Each one goes through NewDataObject, which keeps the host record in the
 * factory and issues a handle whose function table points back at this file's object functions.
 * Writes go through Transfer, which calls PushUndoData before the first change. The functions
 * reach the factory through a global pointer that its constructor sets and its destructor clears.
 */
#include "pluginhost/blocks/DataAccessBlock.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "document/DocumentData.h"
#include "document/history/Item.h"
#include "document/history/SelectionData.h"
#include "document/history/SelectionsData.h"
#include "document/operations/Renderer.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginLayerUndo.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "pluginhost/blocks/SelectionChannelBlock.h"
#include "services/interfaces/Check.h"
#include "tessel/BitmapHelper.h"
#include "tessel/EngineNames.h"

namespace velvorin {

namespace {

// Set by the factory's constructor and cleared by its destructor, so the free functions handed to
// plug-ins can reach the live factory.
std::atomic<TPluginHostDataAccessBlockFactory*> DataAccessBlockFactory{nullptr};

// Throws when no factory exists; the PluginBlockCall wrappers around each entry point are what
// turn that into the failure value.
TPluginHostDataAccessBlockFactory& Factory() {
  TPluginHostDataAccessBlockFactory* factory = DataAccessBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No data access block");
  return *factory;
}

template <class TResult, class TBody>
TResult BlockCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginDataAccessBlock>(Name, Failure, std::forward<TBody>(Body));
}

template <class TResult, class TBody>
TResult ObjectCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginDataObject>(Name, Failure, std::forward<TBody>(Body));
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;
using O = TDataAccessOption;

// One entry per colour format, indexed by the enum's value, so the table must follow the enum's
// order.
int32_t BytesPerPixel(TTesselColorFormat Format) {
  static constexpr int32_t Bytes[TesselColorFormatCount] = {0, 1, 3, 4, 3, 2, 6, 8, 6};
  return Bytes[static_cast<int>(Format)];
}

// The request's buffer size in bytes, or -1 when it is empty, inverted or larger than
// any buffer a plug-in may hand over.
int64_t RequestBytes(int64_t Width, int64_t Height, int32_t Bpp) {
  // Both divisions keep the product at or below MaxPluginDataRequestBytes before it is formed. For
  // example, Width 70000 and Bpp 8 give 560000 bytes a row, so Height may be at most 7669.
  if (Width <= 0 || Height <= 0 || Bpp <= 0) return -1;
  if (Width > MaxPluginDataRequestBytes / Bpp || Height > MaxPluginDataRequestBytes / (Width * Bpp)) return -1;
  return Width * Height * Bpp;
}

// A read or write of the pixels (X1..X2 - 1, Y1..Y2 - 1) through a packed buffer;
// the parts outside the bitmap are skipped.
template <class TTransfer>
int32_t Transfer(pPluginDataObject Data, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, const void* Buffer,
                 bool Write, TTransfer&& Copy) {
  // Checks run in order: a dead handle or null buffer, then an empty or oversized request, then a
  // write to a read-only object, so each of these fails before any undo is recorded.
  TDataAccessData* data = PluginData(Data);
  if (data == nullptr || Buffer == nullptr) return Failed;
  TTesselBitmap& bitmap = *data->Bitmap();
  if (RequestBytes(X2 - X1, Y2 - Y1, bitmap.Bpp()) < 0) return Failed;
  if (Write && data->Options().Contains(O::Readonly)) return Failed;
  // Nothing of the request lies on the bitmap: no tile to touch, nothing to record.
  if (X2 <= 0 || Y2 <= 0 || X1 >= bitmap.Width() || Y1 >= bitmap.Height()) return Ok;
  // Undo is recorded before the copy so that the step holds the state from before the write.
  if (Write) Factory().PushUndoData(*data);
  // The coordinates are passed unclipped; the buffer stride is the full request width, so a partly
  // clipped request still uses a packed buffer of (X2 - X1) by (Y2 - Y1) pixels.
  Copy(bitmap, static_cast<int32_t>(X1), static_cast<int32_t>(Y1), static_cast<int32_t>(X2),
       static_cast<int32_t>(Y2));
  if (Write) bitmap.Changed();
  return Ok;
}

int32_t Read(pPluginDataObject Data, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, void* Buffer) {
  return Transfer(Data, X1, Y1, X2, Y2, Buffer, false, [&](TTesselBitmap& B, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    B.TileManager()->ReadTileData(x1, y1, x2 - 1, y2 - 1, Buffer, (int64_t(x2) - x1) * B.Bpp());
  });
}

int32_t Write(pPluginDataObject Data, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, const void* Buffer) {
  return Transfer(Data, X1, Y1, X2, Y2, Buffer, true, [&](TTesselBitmap& B, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    B.TileManager()->WriteTileData(x1, y1, x2 - 1, y2 - 1, Buffer, (int64_t(x2) - x1) * B.Bpp());
  });
}

// Zero for a dead handle, which makes the row and column requests below fail in RequestBytes
// instead of touching a bitmap.
int32_t WidthOf(pPluginDataObject Data) {
  TDataAccessData* data = PluginData(Data);
  return data ? data->Bitmap()->Width() : 0;
}
int32_t HeightOf(pPluginDataObject Data) {
  TDataAccessData* data = PluginData(Data);
  return data ? data->Bitmap()->Height() : 0;
}

// --- data object functions ---

TPluginSize GetSize(pPluginDataObject Data) {
  return ObjectCall("GetSize", TPluginSize{0, 0}, [&] {
    TDataAccessData* data = PluginData(Data);
    return data ? TPluginSize{data->Bitmap()->Width(), data->Bitmap()->Height()} : TPluginSize{0, 0};
  });
}

int32_t GetColorFormat(pPluginDataObject Data) {
  return ObjectCall("GetColorFormat", Exception, [&] {
    TDataAccessData* data = PluginData(Data);
    if (data == nullptr) return Failed;
    const TTesselColorFormat format = data->Bitmap()->ColorFormat();
    // Plug-in format codes are the engine enum less one, since None has no code; CreateNewData
    // adds the one back.
    return format == TTesselColorFormat::None ? int32_t{PLG_RESULT_UNSUPPORTED} : static_cast<int32_t>(format) - 1;
  });
}

int32_t GetBpp(pPluginDataObject Data) {
  return ObjectCall("GetBpp", Exception, [&] {
    TDataAccessData* data = PluginData(Data);
    return data ? int32_t{data->Bitmap()->Bpp()} : Failed;
  });
}

// Reads the whole row Y, so OutBuffer must hold Width times Bpp bytes.
int32_t GetRow(pPluginDataObject Data, int32_t Y, void* OutBuffer) {
  return ObjectCall("GetRow", Exception, [&] { return Read(Data, 0, Y, WidthOf(Data), int64_t(Y) + 1, OutBuffer); });
}

int32_t SetRow(pPluginDataObject Data, int32_t Y, const void* InBuffer) {
  return ObjectCall("SetRow", Exception, [&] { return Write(Data, 0, Y, WidthOf(Data), int64_t(Y) + 1, InBuffer); });
}

// Reads the whole column X top to bottom, Height times Bpp bytes, one pixel per row.
int32_t GetCol(pPluginDataObject Data, int32_t X, void* OutBuffer) {
  return ObjectCall("GetCol", Exception, [&] { return Read(Data, X, 0, int64_t(X) + 1, HeightOf(Data), OutBuffer); });
}

int32_t SetCol(pPluginDataObject Data, int32_t X, const void* InBuffer) {
  return ObjectCall("SetCol", Exception, [&] { return Write(Data, X, 0, int64_t(X) + 1, HeightOf(Data), InBuffer); });
}

int32_t GetArea(pPluginDataObject Data, TPluginRect R, void* OutBuffer) {
  return ObjectCall("GetArea", Exception, [&] { return Read(Data, R.X1, R.Y1, R.X2, R.Y2, OutBuffer); });
}

int32_t SetArea(pPluginDataObject Data, TPluginRect R, const void* InBuffer) {
  return ObjectCall("SetArea", Exception, [&] { return Write(Data, R.X1, R.Y1, R.X2, R.Y2, InBuffer); });
}

int32_t Reset(pPluginDataObject Data, pPluginDocumentObject Document) {
  return ObjectCall("Reset", Exception, [&] {
    TDataAccessData* data = PluginData(Data);
    TDocumentData* document = PluginDocument(Document);
    // Restores the layer content from the copy in the call's undo step, so it only works after a
    // write to this layer or impasto has recorded that copy.
    THistoryItem* item = Factory().Undo().GetItem();
    if (data == nullptr || document == nullptr || data->Layer() == nullptr || item == nullptr ||
        data->Document() != document)
      return Failed;
    // Temporary objects are not a layer's own data, and read-only ones may not be changed, so
    // neither can be reset.
    if (data->Options().Contains(O::Readonly) || data->Options().Contains(O::Temporary)) return Failed;
    const TPixelDataItemContent content = data->IsImpasto() ? TPixelDataItemContent::Impasto : TPixelDataItemContent::Pixel;
    auto& pixels = item->Data<THistoryItemPixelLayerDataData>(THistoryItemData::PixelLayerData);
    if (!pixels.Contains(data->Layer()->ID(), content)) return Failed;
    pixels.Restore(document, data->Layer(), content);
    return Ok;
  });
}

// --- block functions ---

pPluginDataObject MakeObject(TTesselBitmap* Bitmap, TDataAccessOptions Options, TDataAccessTarget Target,
                             TDocumentData* Document, TPixelLayer* Layer = nullptr, TSelectionItem* Channel = nullptr) {
  // The bitmap belongs to the layer, selection or channel, so an empty owner is passed and the
  // record never deletes it.
  std::unique_ptr<TTesselBitmap> none;
  return Factory().NewDataObject(none, Bitmap, Options, Target, Document, Layer, Channel);
}

pPluginDataObject MakeTemporary(std::unique_ptr<TTesselBitmap> Bitmap, TDataAccessOptions Options) {
  // The raw pointer is taken first because NewDataObject releases Owned once the record holds the
  // bitmap; if it refuses the bitmap, Owned still frees it on return.
  TTesselBitmap* bitmap = Bitmap.get();
  return Factory().NewDataObject(Bitmap, bitmap, Options, TDataAccessTarget::None, nullptr, nullptr, nullptr);
}

pPluginDataObject GetLayerData(pPluginLayerObject Layer, int32_t Source) {
  return BlockCall("GetLayerData", pPluginDataObject{nullptr}, [&]() -> pPluginDataObject {
    TPixelLayer* layer = PluginLayer(Layer);
    TDocumentData* document = PluginLayerDocument(Layer);
    // Group layers have no pixels or impasto of their own.
    if (layer == nullptr || layer->Style() == TLayerStyle::Group) return nullptr;
    switch (Source) {
      case PLG_DATA_SOURCE_PIXELS:
        return MakeObject(layer->Pixel(), {O::NeedUndo}, TDataAccessTarget::Layer, document, layer);
      case PLG_DATA_SOURCE_IMPASTO:
        return MakeObject(layer->Impasto(), {O::NeedUndo}, TDataAccessTarget::Layer, document, layer);
      case PLG_DATA_SOURCE_UNDO_PIXELS:
      case PLG_DATA_SOURCE_UNDO_IMPASTO: {
        const auto content = Source == PLG_DATA_SOURCE_UNDO_PIXELS ? TPixelDataItemContent::Pixel
                                                                   : TPixelDataItemContent::Impasto;
        TTesselTileManager* tiles = LayerUndoData(Factory().Undo(), Factory().Session(), layer, content, true);
        if (tiles == nullptr) return nullptr;
        // The undo copy is handed out read-only and temporary, so writes to it are refused and
        // never recorded for undo.
        return MakeTemporary(std::make_unique<TTesselBitmap>(tiles), {O::Readonly, O::Temporary});
      }
      default: return nullptr;
    }
  });
}

pPluginDataObject GetSelectionData(pPluginDocumentObject Document) {
  return BlockCall("GetSelectionData", pPluginDataObject{nullptr}, [&]() -> pPluginDataObject {
    TDocumentData* document = PluginDocument(Document);
    // Without a present selection there is no mask to hand out.
    if (document == nullptr || !document->Selection()->IsPresent()) return nullptr;
    return MakeObject(document->Selection()->Mask(), {O::NeedUndo}, TDataAccessTarget::Selection, document);
  });
}

pPluginDataObject GetImageData(pPluginDocumentObject Document, int32_t Options) {
  return BlockCall("GetImageData", pPluginDataObject{nullptr}, [&]() -> pPluginDataObject {
    TDocumentData* document = PluginDocument(Document);
    if (document == nullptr) return nullptr;
    const bool alpha = Options & PLG_IMAGE_ALPHA, deep = Options & PLG_IMAGE_16BIT;
    using F = TTesselColorFormat;
    const F format = deep ? (alpha ? F::RGBA16 : F::RGB16) : (alpha ? F::RGBA8 : F::RGB8);
    const int32_t width = document->Width(), height = document->Height();
    // The check uses the full document size even when a reduced image is asked for.
    if (!Factory().CheckSizeAndMemory(width, height, BytesPerPixel(format))) return nullptr;
    double scale = 1;
    // The first reduce flag set, checked in the order 64, 128, 256, decides the longest side;
    // scale never enlarges. For example, a 4000 by 3000 document with the 256 flag gives scale
    // 0.064 and a 256 by 192 bitmap.
    for (auto [bit, side] : {std::pair{PLG_IMAGE_REDUCE_64, 64}, {PLG_IMAGE_REDUCE_128, 128}, {PLG_IMAGE_REDUCE_256, 256}})
      if (Options & bit) {
        scale = std::min(1.0, double(side) / std::max(width, height));
        break;
      }
    auto bitmap = std::make_unique<TTesselBitmap>();
    // At least one pixel each way, so a 4000 by 10 document reduced to 256 still gets a height of
    // 1.
    bitmap->SetSize(std::max(1, int32_t(width * scale)), std::max(1, int32_t(height * scale)), format);
    // Opaque formats start from a fixed background; alpha formats start at zero, so areas the
    // render leaves uncovered stay transparent.
    switch (format) {
      case F::RGB8: TTesselBitmapHelper::Clear(*bitmap, TColorRGB8{255, 255, 255}); break;
      case F::RGB16: TTesselBitmapHelper::Clear(*bitmap, TColorRGB16{32768, 32768, 32768}); break;
      case F::RGBA8: TTesselBitmapHelper::Clear(*bitmap, uint32_t{0}); break;
      default: TTesselBitmapHelper::Clear(*bitmap, TColorRGBA16{0, 0, 0, 0}); break;
    }
    TDocumentDataRenderer(document).RenderTo(
        *bitmap, (Options & PLG_IMAGE_IMPASTO) ? TRenderOptions::AutoImpasto : TRenderOptions::NoImpasto, 255);
    // Read-only and temporary: the plug-in gets a snapshot, and the object deletes the bitmap when
    // it goes.
    return MakeTemporary(std::move(bitmap), {O::Readonly, O::Temporary});
  });
}

pPluginDataObject GetSelectionChannelData(pPluginSelectionChannelObject Channel) {
  return BlockCall("GetSelectionChannelData", pPluginDataObject{nullptr}, [&]() -> pPluginDataObject {
    TSelectionItem* channel = PluginSelectionChannel(Channel);
    if (channel == nullptr) return nullptr;
    return MakeObject(channel->Mask(), {O::NeedUndo}, TDataAccessTarget::Channel, PluginSelectionChannelDocument(Channel),
                      nullptr, channel);
  });
}

pPluginDataObject CreateNewData(int32_t Width, int32_t Height, int32_t ColorFormat) {
  return BlockCall("CreateNewData", pPluginDataObject{nullptr}, [&]() -> pPluginDataObject {
    // Codes past the table are refused rather than read as formats.
    if (ColorFormat < 0 || ColorFormat > 7) return nullptr;
    // Codes 0 to 7 become enum values 1 to 8, the entries after None in the byte table.
    const auto format = static_cast<TTesselColorFormat>(ColorFormat + 1);
    if (!Factory().CheckSizeAndMemory(Width, Height, BytesPerPixel(format))) return nullptr;
    auto bitmap = std::make_unique<TTesselBitmap>();
    bitmap->SetSize(Width, Height, format);
    // Sparse: a tile gets its memory, filled with the start value, when it is first
    // used, so a large block the plug-in only partly touches costs only those tiles.
    // Colours start at zero, impasto flat (x and y at the middle, no height).
    using F = TTesselColorFormat;
    if (format == F::Impasto8)
      bitmap->SetFillColor(TColorRGBA16{0, Color8To16Table[128], Color8To16Table[128], 0});
    else if (format == F::Impasto16)
      bitmap->SetFillColor(TColorRGBA16{0, 16448, 16448, 0});
    // Temporary but writable: the plug-in may fill it, and since NewDataObject drops NeedUndo for
    // temporary objects, nothing is recorded for undo.
    return MakeTemporary(std::move(bitmap), {O::Temporary});
  });
}

}  // namespace

TDataAccessData::TDataAccessData(TTesselBitmap* Bitmap, TDataAccessOptions Options, TDataAccessTarget Target,
                                 TDocumentData* Document, TPixelLayer* Layer, TSelectionItem* Channel)
    : FBitmap(Bitmap), FOptions(Options), FTarget(Target), FDocument(Document), FLayer(Layer), FChannel(Channel) {}

TDataAccessData::~TDataAccessData() {
  // A temporary bitmap was released from its unique_ptr in NewDataObject, so this record is its
  // only owner.
  if (FOptions.Contains(O::Temporary)) delete FBitmap;
}

bool TDataAccessData::IsImpasto() const {
  return FBitmap->ColorFormat() == TTesselColorFormat::Impasto8 ||
         FBitmap->ColorFormat() == TTesselColorFormat::Impasto16;
}

// Resolves the handle, then checks that a layer object's layer is still in its document before
// handing the record out.
TDataAccessData* PluginData(const void* Data) {
  auto* data = ResolvePluginHandle<TDataAccessData>(Data, TPluginHandleKind::Data);
  // Data of a layer deleted since, or of a closed document, is gone with it.
  if (data && data->Layer() && (data->Document() == nullptr || LayerIndexIn(*data->Document(), data->Layer()) < 0))
    return nullptr;
  return data;
}

TPluginHostDataAccessBlockFactory::TPluginHostDataAccessBlockFactory(std::shared_ptr<ICheck> Check,
                                                                     std::shared_ptr<IPluginHostSession> Session,
                                                                     std::shared_ptr<IPluginHostUndo> Undo)
    : FCheck(std::move(Check)), FSession(std::move(Session)), FUndo(std::move(Undo)) {
  // The newest factory is the one the free functions use.
  DataAccessBlockFactory.store(this);
}

TPluginHostDataAccessBlockFactory::~TPluginHostDataAccessBlockFactory() {
  Clear();
  TPluginHostDataAccessBlockFactory* self = this;
  // Clears the global only if it still points here, so a factory made later stays registered.
  DataAccessBlockFactory.compare_exchange_strong(self, nullptr);
}

TPluginHostDataAccessBlockFactory* TPluginHostDataAccessBlockFactory::Instance() { return DataAccessBlockFactory.load(); }

void TPluginHostDataAccessBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 4;
  FBlock.GetLayerData = GetLayerData;
  FBlock.GetSelectionData = GetSelectionData;
  FBlock.GetImageData = GetImageData;
  FBlock.GetSelectionChannelData = GetSelectionChannelData;
  FBlock.CreateNewData = CreateNewData;
}

void TPluginHostDataAccessBlockFactory::Clear() {
  // The handles are released before the records they point at are freed, so no issued handle is
  // left resolving to freed data.
  TPluginHandles::Instance().Release(TPluginHandleKind::Data);
  std::lock_guard lock(FLock);
  FData.clear();
}

pPluginDataObject TPluginHostDataAccessBlockFactory::NewDataObject(std::unique_ptr<TTesselBitmap>& Owned,
                                                                   TTesselBitmap* Bitmap, TDataAccessOptions Options,
                                                                   TDataAccessTarget Target, TDocumentData* Document,
                                                                   TPixelLayer* Layer, TSelectionItem* Channel) {
  // Null or empty bitmaps give a null object, and a temporary bitmap then stays with the caller's
  // Owned.
  if (Bitmap == nullptr || Bitmap->Empty() || Bitmap->Width() == 0 || Bitmap->Height() == 0) return nullptr;
  // Read-only and temporary objects never record undo, so PushUndoData returns at once for them.
  if (Options.Contains(O::Readonly) || Options.Contains(O::Temporary)) Options.Exclude(O::NeedUndo);
  auto data = std::make_unique<TDataAccessData>(Bitmap, Options, Target, Document, Layer, Channel);
  // Ownership moves only after the record exists; if make_unique throws, Owned still frees the
  // bitmap.
  if (Options.Contains(O::Temporary)) Owned.release();
  TDataAccessData* host = data.get();
  {
    // Plug-in threads may create objects at the same time.
    std::lock_guard lock(FLock);
    FData.push_back(std::move(data));
  }
  // The handle memory is issued with the size of the plug-in object and filled with this file's
  // object functions; it is tied to Document.
  auto* object = static_cast<pPluginDataObject>(
      TPluginHandles::Instance().Issue(TPluginHandleKind::Data, sizeof(TPluginDataObject), host, Document));
  object->GetSize = GetSize;
  object->GetColorFormat = GetColorFormat;
  object->GetBpp = GetBpp;
  object->GetRow = GetRow;
  object->SetRow = SetRow;
  object->GetCol = GetCol;
  object->SetCol = SetCol;
  object->GetArea = GetArea;
  object->SetArea = SetArea;
  object->Reset = Reset;
  return object;
}

void TPluginHostDataAccessBlockFactory::PushUndoData(TDataAccessData& Data) {
  TDataAccessOptions& options = Data.Options();
  // Clearing NeedUndo first makes only the first write of each object record anything.
  if (!options.Contains(O::NeedUndo) || options.Contains(O::Temporary) || Data.Document() == nullptr) return;
  options.Exclude(O::NeedUndo);
  THistoryItem* item = FUndo->GetItem();
  switch (Data.Target()) {
    // The layer case returns here without calling FUndo->Changed, unlike the other targets.
    case TDataAccessTarget::Layer:
      PushLayerContentUndo(*FUndo, *FSession, Data.Layer(),
                           Data.IsImpasto() ? TPixelDataItemContent::Impasto : TPixelDataItemContent::Pixel);
      return;
    // Writes to the selection and to saved selections are part of the step too, so
    // undoing the call puts them back.
    // The step keeps the first state it was given (the selection block may have
    // stored the one before its own change already).
    case TDataAccessTarget::Selection:
      if (item && !item->HasData(THistoryItemData::SelectionData))
        item->Data<THistoryItemSelectionDataData>(THistoryItemData::SelectionData).Push(Data.Document());
      FSession->AddDetail(TPluginHostApplyDetail::SelectionChanged);
      break;
    // Each saved selection is pushed once per step, keyed by its ID, so writes through several
    // objects over one channel keep the first state.
    case TDataAccessTarget::Channel:
      if (auto* channels = item ? &item->Data<THistoryItemSelectionsDataData>(THistoryItemData::SelectionsData) : nullptr;
          channels && !channels->Contains(Data.Channel()->ID()))
        channels->Push(Data.Channel());
      FSession->AddDetail(TPluginHostApplyDetail::SelectionsChanged);
      break;
    case TDataAccessTarget::None: break;
  }
  FUndo->Changed();
}

// The 64-bit product keeps large requests from wrapping: 40000 by 40000 at 8 bytes is 12.8 billion
// bytes.
bool TPluginHostDataAccessBlockFactory::CheckSizeAndMemory(int32_t Width, int32_t Height, int32_t BytesPerPixel) {
  return BytesPerPixel > 0 && FCheck->IsSizeOk(Width, Height) &&
         FCheck->IsMemoryOk(TCheckMemory::Virtual, int64_t(Width) * int64_t(Height) * BytesPerPixel);
}

}  // namespace velvorin
