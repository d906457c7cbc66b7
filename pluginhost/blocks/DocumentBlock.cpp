/*
 * Serves the document block and the per-document objects that plug-ins receive as function tables.
 * The factory registers itself in a process-wide atomic pointer when it is constructed, and every
 * free function reaches documents, windows, strings and the session through it, throwing when no
 * factory is registered. Initialize fills the block's table, while NewDocumentObject issues a new
 * handle on each call and fills the object's table; Clear releases every document handle. Window
 * work such as updating or closing is sent to the main thread. CreateNew hands the new document to
 * the session, and no window shows it yet.
 */
#include "pluginhost/blocks/DocumentBlock.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "document/DocumentData.h"
#include "platform/Format.h"
#include "platform/Thread.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "pluginhost/core/PluginText.h"
#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "tessel/EngineNames.h"
#include "tools/painting/dropper/Picker.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace {

// The factory every free function here uses; the constructor sets it, and the destructor clears it
// only while it still points at that same factory.
std::atomic<TPluginDocumentBlockFactory*> DocumentBlockFactory{nullptr};

// Throws std::logic_error instead of returning null, so every caller can use the reference without
// a null test.
TPluginDocumentBlockFactory& Factory() {
  TPluginDocumentBlockFactory* factory = DocumentBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No document block");
  return *factory;
}

// Ties PluginBlockCall to the block type for block-level functions; ObjectCall does the same for
// the document object type, and each function passes its own name and failure value.
template <class TResult, class TBody>
TResult BlockCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginDocumentBlock>(Name, Failure, std::forward<TBody>(Body));
}

template <class TResult, class TBody>
TResult ObjectCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginDocumentObject>(Name, Failure, std::forward<TBody>(Body));
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;
constexpr int32_t Unsupported = PLG_RESULT_UNSUPPORTED;
constexpr ::TColorRGB8 White{255, 255, 255};

// Runs Work on the main thread while the caller waits; its result, -4 when it never ran.
template <class TWork>
int32_t OnMainThread(TWork&& Work) {
  // Work is captured by reference and result is written in place, which relies on the caller
  // waiting for Synchronize as the comment above states.
  int32_t result = Unsupported;
  Synchronize([&] { result = Work(); });
  return result;
}

// --- document object functions ---

TPluginSize GetSize(pPluginDocumentObject Document) {
  // A handle that PluginDocument cannot resolve reads as size 0 x 0.
  return ObjectCall("GetSize", TPluginSize{0, 0}, [&] {
    TDocumentData* data = PluginDocument(Document);
    return data ? TPluginSize{data->Width(), data->Height()} : TPluginSize{0, 0};
  });
}

const char16_t* GetFileName(pPluginDocumentObject Document) {
  return ObjectCall("GetFileName", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    TDocumentData* data = PluginDocument(Document);
    // The returned pointer comes from the string buffer's New, not from the document itself.
    return data ? Factory().StringBuffer().New(data->FileName()) : nullptr;
  });
}

int32_t SetFileName(pPluginDocumentObject Document, const char16_t* NewFileName) {
  return ObjectCall("SetFileName", Exception, [&] {
    TDocumentData* data = PluginDocument(Document);
    // A null name is refused instead of clearing the file name.
    if (data == nullptr || NewFileName == nullptr) return Failed;
    data->SetFileName(PluginText(NewFileName));
    return Ok;
  });
}

TPLGBool GetModified(pPluginDocumentObject Document) {
  return ObjectCall("GetModified", TPLGBool{PLG_FALSE}, [&] {
    TDocumentData* data = PluginDocument(Document);
    return data && data->Modified() ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
  });
}

int32_t SetModified(pPluginDocumentObject Document, TPLGBool NewValue) {
  return ObjectCall("SetModified", Exception, [&] {
    TDocumentData* data = PluginDocument(Document);
    if (data == nullptr) return Failed;
    data->SetModified(NewValue != 0);
    return Ok;
  });
}

// Documents have no paper colour of their own: the interface's answer is white.
::TColorRGB8 GetPaperColor(pPluginDocumentObject) { return White; }
// Always refused, since documents have no paper colour to set.
int32_t SetPaperColor(pPluginDocumentObject, ::TColorRGB8) { return Unsupported; }

int32_t GetDPI(pPluginDocumentObject Document) {
  return ObjectCall("GetDPI", int32_t{0}, [&] {
    TDocumentData* data = PluginDocument(Document);
    return data ? data->Dpi() : 0;
  });
}

int32_t SetDPI(pPluginDocumentObject Document, int32_t NewDPI) {
  return ObjectCall("SetDPI", Exception, [&] {
    TDocumentData* data = PluginDocument(Document);
    if (data == nullptr) return Failed;
    // Zero or negative falls back to 72, and the result is capped at 1000: 0 gives 72, 300 stays
    // 300, 1200 gives 1000.
    data->SetDpi(std::min(NewDPI <= 0 ? 72 : NewDPI, 1000));
    return Ok;
  });
}

// Not wrapped in ObjectCall itself; Repaint and RepaintEx call it from inside theirs. The document
// is resolved on the calling thread, while the window is looked up and updated on the main thread.
int32_t UpdateWindow(pPluginDocumentObject Document, const TRect& Area, TDocumentUpdateOption Option) {
  TDocumentData* data = PluginDocument(Document);
  if (data == nullptr) return Failed;
  return OnMainThread([&] {
    auto window = Factory().WindowOf(data);
    // A document that no window shows, such as one CreateNew made, answers Failed.
    if (!window) return Failed;
    window->Update(Area, Option);
    return Ok;
  });
}

int32_t Repaint(pPluginDocumentObject Document) {
  return ObjectCall("Repaint", Exception, [&] {
    TDocumentData* data = PluginDocument(Document);
    if (data == nullptr) return Failed;
    // Repaints the whole document with Rebuild, unlike RepaintEx, which takes an area and can ask
    // for a plain Repaint.
    return UpdateWindow(Document, data->Bounds(), TDocumentUpdateOption::Rebuild);
  });
}

int32_t Close(pPluginDocumentObject Document) {
  return ObjectCall("Close", Exception, [&] {
    TDocumentData* data = PluginDocument(Document);
    if (data == nullptr) return Failed;
    // The plug-in's handle is invalidated before the window is looked up, so it is dead even when
    // no window is found.
    TPluginHandles::Instance().Invalidate(Document);
    return OnMainThread([&] {
      auto window = Factory().WindowOf(data);
      // Once the window is gone every object naming the document (documents, its
      // layers, its data) is dead too.
      if (window && Factory().Documents().Close(window->ID())) TPluginHandles::Instance().InvalidateDocument(data);
      // Ok is returned whether or not a window existed and whether or not Documents().Close
      // agreed.
      return Ok;
    });
  });
}

int32_t GetIdentID(pPluginDocumentObject Document) {
  return ObjectCall("GetIdentID", int32_t{-1}, [&] {
    TDocumentData* data = PluginDocument(Document);
    // -1 answers both a dead handle and a document that no window shows.
    if (data == nullptr) return -1;
    auto window = Factory().WindowOf(data);
    return window ? window->ID() : -1;
  });
}

int32_t RepaintEx(pPluginDocumentObject Document, TPluginRect Area, int32_t Options) {
  return ObjectCall("RepaintEx", Exception, [&] {
    if (PluginDocument(Document) == nullptr) return Failed;
    // Only 0 (Repaint) and 1 (Rebuild) are known; any other option answers Unsupported before any
    // window is touched.
    if (Options != 0 && Options != 1) return Unsupported;
    return UpdateWindow(Document, FromPluginRect(Area),
                        Options == 0 ? TDocumentUpdateOption::Repaint : TDocumentUpdateOption::Rebuild);
  });
}

TPluginRect GetVisibleBounds(pPluginDocumentObject Document, pPluginLayerObject MapToLayer) {
  return ObjectCall("GetVisibleBounds", TPluginRect{0, 0, 0, 0}, [&] {
    TDocumentData* data = PluginDocument(Document);
    if (data == nullptr) return TPluginRect{0, 0, 0, 0};
    // Without a layer, the bounds are the whole document.
    if (MapToLayer == nullptr) return TPluginRect{0, 0, data->Width(), data->Height()};
    TPixelLayer* layer = PluginLayer(MapToLayer);
    // Groups have no pixels of their own, so they give an empty rectangle, as a dead layer handle
    // does.
    if (layer == nullptr || layer->Style() == TLayerStyle::Group) return TPluginRect{0, 0, 0, 0};
    // The rectangle always starts at 0,0 and has the layer bitmap's size; the layer's position in
    // the document is not applied.
    return TPluginRect{0, 0, layer->Pixel()->Width(), layer->Pixel()->Height()};
  });
}

int32_t GetColorAt(pPluginDocumentObject Document, TPluginPoint Pos, TPLGBool Screen, void* Color) {
  return ObjectCall("GetColorAt", Exception, [&] {
    TDocumentData* data = PluginDocument(Document);
    if (data == nullptr || Color == nullptr) return Failed;
    auto window = Factory().WindowOf(data);
    if (!window) return Failed;
    TPoint pos{Pos.X, Pos.Y};
    // With Screen set, the point is converted from screen to document coordinates through the
    // window; a window is required even when Screen is 0.
    if (Screen != 0) pos = window->Convert(pos, TDocumentConvertOption::ScreenToDocument);
    TDocumentColorPickerColor color;
    GetDocumentColorAt(*data, pos.X, pos.Y, color);
    uint8_t out[4];
    // The four bytes are written blue, green, red, alpha. 16-bit channels are reduced with
    // Channel16To8, and other colour modes fail before Color is touched.
    switch (data->Mode()) {
      case TTesselColorMode::RGB8: {
        const TColorRGBA8 c = color.GetRGB8();
        out[0] = c.B, out[1] = c.G, out[2] = c.R, out[3] = c.A;
        break;
      }
      case TTesselColorMode::RGB16: {
        const TColorRGBA16 c = color.GetRGB16();
        out[0] = Channel16To8(c.B), out[1] = Channel16To8(c.G), out[2] = Channel16To8(c.R), out[3] = Channel16To8(c.A);
        break;
      }
      default: return Failed;
    }
    // Color is written only after the mode switch succeeds, so a failed call leaves the caller's
    // bytes as they were.
    std::copy(out, out + 4, static_cast<uint8_t*>(Color));
    return Ok;
  });
}

int32_t GetColorMode(pPluginDocumentObject Document) {
  return ObjectCall("GetColorMode", int32_t{0}, [&] {
    TDocumentData* data = PluginDocument(Document);
    if (data == nullptr) return 0;
    // 1 for RGB8, 2 for RGB16, and 0 for any other mode or a dead handle.
    return data->Mode() == TTesselColorMode::RGB8 ? 1 : data->Mode() == TTesselColorMode::RGB16 ? 2 : 0;
  });
}

// --- block functions ---

pPluginDocumentObject Get(int32_t Index) {
  return BlockCall("Get", pPluginDocumentObject{nullptr}, [&]() -> pPluginDocumentObject {
    const auto all = Factory().Documents().GetAll();
    // An empty list gives null, since clamping into 0..-1 would have no valid index.
    if (all.empty()) return nullptr;
    const int32_t last = static_cast<int32_t>(all.size()) - 1;
    // The index is clamped instead of refused: with three documents, 7 gives the third and -1
    // gives the first. Each call issues a new handle.
    return NewDocumentObject(all[std::clamp(Index, 0, last)]->Data());
  });
}

pPluginDocumentObject GetActive() {
  return BlockCall("GetActive", pPluginDocumentObject{nullptr}, []() -> pPluginDocumentObject {
    auto active = Factory().Documents().GetActive();
    return active ? NewDocumentObject(active->Data()) : nullptr;
  });
}

pPluginDocumentObject CreateNew(const char16_t* Name, int32_t Width, int32_t Height, uint32_t ColorFormat) {
  // Forwards to the factory member, which does all the checking.
  return BlockCall("CreateNew", pPluginDocumentObject{nullptr},
                   [&] { return Factory().CreateNew(Name, Width, Height, ColorFormat); });
}

int32_t GetCount() {
  // -1 is the failure value, so it cannot be mistaken for an empty list.
  return BlockCall("GetCount", int32_t{-1},
                   [] { return static_cast<int32_t>(Factory().Documents().GetAll().size()); });
}

}  // namespace

pPluginDocumentObject NewDocumentObject(TDocumentData* Document) {
  if (Document == nullptr) return nullptr;
  // The document goes in as both the target and the owning document, the same two roles that
  // NewLayerObject fills with a layer and its document.
  auto* object = static_cast<pPluginDocumentObject>(TPluginHandles::Instance().Issue(
      TPluginHandleKind::Document, sizeof(TPluginDocumentObject), Document, Document));
  object->GetSize = GetSize;
  object->GetFileName = GetFileName;
  object->SetFileName = SetFileName;
  object->GetModified = GetModified;
  object->SetModified = SetModified;
  object->GetPaperColor = GetPaperColor;
  object->SetPaperColor = SetPaperColor;
  object->GetDPI = GetDPI;
  object->SetDPI = SetDPI;
  object->Repaint = Repaint;
  object->Close = Close;
  object->GetIdentID = GetIdentID;
  object->RepaintEx = RepaintEx;
  object->GetVisibleBounds = GetVisibleBounds;
  object->GetColorAt = GetColorAt;
  object->GetColorMode = GetColorMode;
  return object;
}

TPluginDocumentBlockFactory::TPluginDocumentBlockFactory(std::shared_ptr<IDocuments> Documents,
                                                         std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                         std::shared_ptr<ILocalization> Localization,
                                                         std::shared_ptr<IPreferences> Preferences,
                                                         std::shared_ptr<ICheck> Check,
                                                         std::shared_ptr<IPluginHostSession> Session)
    : FDocuments(std::move(Documents)),
      FStringBuffer(std::move(StringBuffer)),
      FLocalization(std::move(Localization)),
      FPreferences(std::move(Preferences)),
      FCheck(std::move(Check)),
      FSession(std::move(Session)) {
  // The last factory constructed is the one the free functions use.
  DocumentBlockFactory.store(this);
}

TPluginDocumentBlockFactory::~TPluginDocumentBlockFactory() {
  TPluginDocumentBlockFactory* self = this;
  // Clears the pointer only if it still names this factory, so destroying an older factory after a
  // newer one registered keeps the newer one.
  DocumentBlockFactory.compare_exchange_strong(self, nullptr);
}

// Null when no factory is registered; the layer block finds windows through this.
TPluginDocumentBlockFactory* TPluginDocumentBlockFactory::Instance() { return DocumentBlockFactory.load(); }

void TPluginDocumentBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 4;
  FBlock.Get = Get;
  FBlock.GetActive = GetActive;
  // Qualified because, inside a member, a plain CreateNew would name the member function, whose
  // type does not fit the block's function pointer.
  FBlock.CreateNew = velvorin::CreateNew;
  FBlock.GetCount = GetCount;
}

void TPluginDocumentBlockFactory::Clear() { TPluginHandles::Instance().Release(TPluginHandleKind::Document); }

std::shared_ptr<IDocument> TPluginDocumentBlockFactory::WindowOf(const TDocumentData* Document) {
  if (Document == nullptr) return nullptr;
  // Linear search that compares data pointers and skips null windows.
  for (const auto& window : FDocuments->GetAll())
    if (window && window->Data() == Document) return window;
  return nullptr;
}

std::string TPluginDocumentBlockFactory::ValidateFileName(const char16_t* FileName) {
  std::string name = PluginText(FileName);
  if (!name.empty()) return name;
  // An empty name becomes "Untitled N", with N one past TDocumentData::NewCount(): after two new
  // documents it is "Untitled 3". The translated pattern is passed together with the English one.
  return FormatTranslated(FLocalization->TranslateText("Untitled %d"), "Untitled %d", TDocumentData::NewCount() + 1);
}

bool TPluginDocumentBlockFactory::CheckSizeAndFreeMemory(int32_t Width, int32_t Height, TTesselColorMode ColorMode) {
  // Three bytes a pixel for RGB8 and six for RGB16; other modes count zero, so they only get the
  // size check.
  const int64_t bpp = ColorMode == TTesselColorMode::RGB8 ? 3 : ColorMode == TTesselColorMode::RGB16 ? 6 : 0;
  // The product is taken in 64 bits: 40000 x 40000 x 6 is 9,600,000,000 bytes, far past the range
  // of int32_t.
  return FCheck->IsSizeOk(Width, Height) &&
         FCheck->IsMemoryOk(TCheckMemory::Virtual, int64_t(Width) * int64_t(Height) * bpp);
}

bool TPluginDocumentBlockFactory::GetCreateInfo(uint32_t ColorFormat, TPluginDocumentCreateInfo& Info) {
  using M = TTesselColorMode;
  // Row n serves ColorFormat n. Rows 0 to 2 are RGB8 with a white background, with a transparent
  // layer, and with no layer; rows 3 to 5 are the same for RGB16.
  static constexpr TPluginDocumentCreateInfo Table[] = {{M::RGB8, true, false},  {M::RGB8, true, true},
                                                        {M::RGB8, false, false}, {M::RGB16, true, false},
                                                        {M::RGB16, true, true},  {M::RGB16, false, false}};
  // Formats past the table are refused rather than read from beyond it.
  if (ColorFormat >= std::size(Table)) return false;
  Info = Table[ColorFormat];
  return true;
}

pPluginDocumentObject TPluginDocumentBlockFactory::CreateNew(const char16_t* Name, int32_t Width, int32_t Height,
                                                             uint32_t ColorFormat) {
  TPluginDocumentCreateInfo info;
  // Format, size and memory are all checked before anything is built, so a refusal creates nothing
  // and returns null.
  if (!GetCreateInfo(ColorFormat, info) || !CheckSizeAndFreeMemory(Width, Height, info.ColorMode)) return nullptr;
  const std::string fileName = ValidateFileName(Name);
  // The undo history length comes from preferences, with 10 as the default.
  const int32_t historyCount = FPreferences->GetValueAs<int32_t>(TPreferencesEntry::HistoryCount, 10);
  const std::string appName = Format("%s %d.%d", ProductName, GetMajorVersion(), GetMinorVersion());
  auto document = std::make_unique<TDocumentData>(fileName, Width, Height, 72, info.ColorMode,
                                                  FSession->GetNewUndoEntry(), historyCount, true, appName);
  // Transparent rows get a clear RGBA8 pixel layer named "Layer N", N being one past the current
  // pixel layer count; opaque rows get a white background; rows without a layer leave the document
  // with no layer.
  if (info.AddLayer && info.Transparent) {
    const int32_t number = document->Layer()->Count(TLayerCountType::PixelLayer) + 1;
    document->Layer()->NewPixel(FormatTranslated(FLocalization->TranslateText("Layer %d"), "Layer %d", number), Width,
                                Height, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                                TTesselBlendMode::Blend, true, 0);
  } else if (info.AddLayer) {
    document->Layer()->NewBackground(FLocalization->TranslateText("Background"), TColorRGB8{255, 255, 255},
                                     TLayerColor::Default());
  }
  // The session is told that layer order, document size and selections changed.
  FSession->AddDetail(TPluginHostApplyDetail::LayerOrderChanged);
  FSession->AddDetail(TPluginHostApplyDetail::DocumentResized);
  FSession->AddDetail(TPluginHostApplyDetail::SelectionsChanged);
  // The raw pointer is taken before the move, because the unique_ptr is empty afterwards; from
  // here on the session owns the document.
  TDocumentData* data = document.get();
  FSession->AddDocumentData(std::move(document));
  return NewDocumentObject(data);
}

}  // namespace velvorin
