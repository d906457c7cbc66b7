/*
 * Fills the selection block's function table, whose entries read a document's current selection
 * and let a plug-in replace it with a filled rectangle. The entries reach the live factory through
 * an atomic pointer the constructor publishes, and use its check, session and undo services. Each
 * entry runs under PluginBlockCall together with its failure value. CreateNew records the change
 * in the current call's history item around making the mask, then reports SelectionChanged to the
 * session.
 */
#include "pluginhost/blocks/SelectionBlock.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "document/DocumentData.h"
#include "document/history/Item.h"
#include "document/history/SelectionCreation.h"
#include "document/history/SelectionData.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "services/interfaces/Check.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

namespace {

// Set by the constructor and cleared by the destructor only while it still holds that same
// factory.
std::atomic<TPluginSelectionBlockFactory*> SelectionBlockFactory{nullptr};

TPluginSelectionBlockFactory& Factory() {
  TPluginSelectionBlockFactory* factory = SelectionBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No selection block");
  return *factory;
}

// Tags every entry with the selection block type for PluginBlockCall.
template <class TResult, class TBody>
TResult BlockCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginSelectionBlock>(Name, Failure, std::forward<TBody>(Body));
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;
constexpr int32_t Unsupported = PLG_RESULT_UNSUPPORTED;

// nearbyint follows the current rounding mode; under the default round-to-nearest-even, 2.5 gives
// 2 and 3.5 gives 4.
int32_t Round(float V) { return static_cast<int32_t>(std::nearbyint(V)); }

TPLGBool IsPresent(pPluginDocumentObject Document) {
  return BlockCall("IsPresent", TPLGBool{PLG_FALSE}, [&] {
    TDocumentData* document = PluginDocument(Document);
    return document && document->Selection()->IsPresent() ? TPLGBool{PLG_TRUE} : TPLGBool{PLG_FALSE};
  });
}

TPluginSize GetSize(pPluginDocumentObject Document) {
  return BlockCall("GetSize", TPluginSize{0, 0}, [&] {
    TDocumentData* document = PluginDocument(Document);
    if (document == nullptr || !document->Selection()->IsPresent()) return TPluginSize{0, 0};
    // The size comes from the mask bitmap, not from the location rectangle.
    const TTesselBitmap* mask = document->Selection()->Mask();
    return TPluginSize{mask->Width(), mask->Height()};
  });
}

TPluginRect GetBounds(pPluginLayerObject Layer) {
  return BlockCall("GetBounds", TPluginRect{0, 0, 0, 0}, [&] {
    TPixelLayer* layer = PluginLayer(Layer);
    TDocumentData* document = PluginLayerDocument(Layer);
    // Group layers, unknown layers and layers without a document give an empty rectangle.
    if (layer == nullptr || document == nullptr || layer->Style() == TLayerStyle::Group) return TPluginRect{0, 0, 0, 0};
    // Each edge of the selection's location, expressed in the layer's coordinates, is rounded on
    // its own.
    const TFloatRect r = document->Selection()->LocationToLayer(layer);
    return TPluginRect{Round(r.Left), Round(r.Top), Round(r.Right), Round(r.Bottom)};
  });
}

TPluginPoint GetPosition(pPluginDocumentObject Document) {
  return BlockCall("GetPosition", TPluginPoint{0, 0}, [&] {
    TDocumentData* document = PluginDocument(Document);
    if (document == nullptr || !document->Selection()->IsPresent()) return TPluginPoint{0, 0};
    const TFloatRect& location = document->Selection()->Location();
    return TPluginPoint{Round(location.Left), Round(location.Top)};
  });
}

int32_t SetPosition(pPluginDocumentObject, TPluginPoint) {
  TLog<TPluginSelectionBlock>::Error("SetPosition");
  return Unsupported;
}

int32_t CreateNew(pPluginDocumentObject Document, TPluginRect R, uint8_t Value) {
  return BlockCall("CreateNew", Exception, [&] {
    // Widths are taken in 64 bits so X2 minus X1 cannot overflow: X1 = -2147483648 and X2 =
    // 2147483647 give 4294967295, which is over INT32_MAX and fails.
    const int64_t width = int64_t(R.X2) - R.X1, height = int64_t(R.Y2) - R.Y1;
    TDocumentData* document = PluginDocument(Document);
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX || document == nullptr) return Failed;
    // The change goes into the call's undo step; a call without one is refused
    // before anything changes, so no selection is ever replaced beyond undo.
    THistoryItem* item = Factory().Undo().GetItem();
    if (item == nullptr) return Failed;
    // Bytes per pixel for the memory check: a 1000 by 500 rectangle in RGB16 asks for 1000000
    // bytes.
    const int64_t bpp = document->Mode() == TTesselColorMode::RGB8 ? 1 : document->Mode() == TTesselColorMode::RGB16 ? 2 : 0;
    if (!Factory().Check().IsSizeOk(int32_t(width), int32_t(height)) ||
        !Factory().Check().IsMemoryOk(TCheckMemory::Virtual, width * height * bpp))
      return Failed;
    TSelectionAccess& selection = *document->Selection();
    const bool wasPresent = selection.IsPresent();
    auto& data = item->Data<THistoryItemSelectionDataData>(THistoryItemData::SelectionData);
    // An existing selection is pushed before the mask changes, so the history item holds the state
    // to go back to.
    if (wasPresent) {
      data.Push(document);
      Factory().Undo().Changed();
    }
    // The 8-bit fill value is widened through Channel8To16Table before it fills the rectangle's
    // mask.
    selection.CreateMask(TRect{R.X1, R.Y1, R.X2, R.Y2}, Channel8To16Table[Value]);
    // A new selection is recorded only after it exists. The creation data is pushed first, then
    // the new selection data with Forward as its only pop direction.
    if (!wasPresent) {
      item->Data<THistoryItemSelectionCreationData>(THistoryItemData::SelectionCreation).Push(document);
      data.SetPopDirections({TRestoreDirection::Forward});
      data.Push(document);
      Factory().Undo().Changed();
    }
    // Tells the session that this call changed the selection.
    Factory().Session().AddDetail(TPluginHostApplyDetail::SelectionChanged);
    return Ok;
  });
}

int32_t Remove() {
  TLog<TPluginSelectionBlock>::Error("Remove");
  return Unsupported;
}

}  // namespace

TPluginSelectionBlockFactory::TPluginSelectionBlockFactory(std::shared_ptr<ICheck> Check,
                                                           std::shared_ptr<IPluginHostSession> Session,
                                                           std::shared_ptr<IPluginHostUndo> Undo)
    : FCheck(std::move(Check)), FSession(std::move(Session)), FUndo(std::move(Undo)) {
  // Publishes this factory for the entry points; a later instance replaces it.
  SelectionBlockFactory.store(this);
}

TPluginSelectionBlockFactory::~TPluginSelectionBlockFactory() {
  TPluginSelectionBlockFactory* self = this;
  SelectionBlockFactory.compare_exchange_strong(self, nullptr);
}

// Null when no factory is alive.
TPluginSelectionBlockFactory* TPluginSelectionBlockFactory::Instance() { return SelectionBlockFactory.load(); }

void TPluginSelectionBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.IsPresent = IsPresent;
  FBlock.GetSize = GetSize;
  FBlock.GetBounds = GetBounds;
  FBlock.GetPosition = GetPosition;
  FBlock.SetPosition = SetPosition;
  FBlock.CreateNew = velvorin::CreateNew;
  FBlock.Remove = Remove;
}

}  // namespace velvorin
