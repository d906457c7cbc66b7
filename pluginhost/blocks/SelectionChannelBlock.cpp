/*
 * Fills the selection channel block, whose entries count, take, activate and add a document's
 * saved selections. It also builds the channel objects plug-ins use to read or change one
 * channel's name and position. A channel object is a handle issued by TPluginHandles that records
 * the channel and its document and carries the object's function pointers. Every use of a handle
 * goes through PluginSelectionChannel, which resolves it again and checks that the channel is
 * still in its document's list. Clear releases the channel handles.
 */
#include "pluginhost/blocks/SelectionChannelBlock.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "document/DocumentData.h"
#include "platform/Format.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "pluginhost/core/PluginText.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

namespace {

// Set by the constructor and cleared by the destructor only while it still holds that same
// factory.
std::atomic<TPluginHostSelectionChannelBlockFactory*> ChannelBlockFactory{nullptr};

TPluginHostSelectionChannelBlockFactory& Factory() {
  TPluginHostSelectionChannelBlockFactory* factory = ChannelBlockFactory.load();
  if (factory == nullptr) throw std::logic_error("No selection channel block");
  return *factory;
}

template <class TResult, class TBody>
TResult BlockCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginSelectionChannelBlock>(Name, Failure, std::forward<TBody>(Body));
}

// Object entries are logged under the object type, and block entries under the block type.
template <class TResult, class TBody>
TResult ObjectCall(const char* Name, TResult Failure, TBody&& Body) {
  return PluginBlockCall<TPluginSelectionChannelObject>(Name, Failure, std::forward<TBody>(Body));
}

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;
// The failure point for GetPosition. SetPosition refuses any far edge past INT32_MAX, so it can
// never put a channel with a nonempty mask here.
constexpr TPluginPoint NoPosition{2147483647, 2147483647};

// Declared ahead because the block entries above its definition return channel objects.
pPluginSelectionChannelObject NewChannelObject(TSelectionItem* Channel, TDocumentData* Document);

const char16_t* GetName(pPluginSelectionChannelObject Channel) {
  return ObjectCall("GetName", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    TSelectionItem* channel = PluginSelectionChannel(Channel);
    // The name is handed back through the host's string buffer; a stale handle gives null.
    return channel ? Factory().StringBuffer().New(channel->Name()) : nullptr;
  });
}

int32_t SetName(pPluginSelectionChannelObject Channel, const char16_t* NewName) {
  return ObjectCall("SetName", Exception, [&] {
    TSelectionItem* channel = PluginSelectionChannel(Channel);
    // A null name is refused; any other text, empty included, is set.
    if (channel == nullptr || NewName == nullptr) return Failed;
    channel->SetName(PluginText(NewName));
    return Ok;
  });
}

TPluginPoint GetPosition(pPluginSelectionChannelObject Channel) {
  return ObjectCall("GetPosition", NoPosition, [&] {
    TSelectionItem* channel = PluginSelectionChannel(Channel);
    return channel ? TPluginPoint{channel->Location().Left, channel->Location().Top} : NoPosition;
  });
}

int32_t SetPosition(pPluginSelectionChannelObject Channel, TPluginPoint NewPosition) {
  return ObjectCall("SetPosition", Exception, [&] {
    TSelectionItem* channel = PluginSelectionChannel(Channel);
    if (channel == nullptr) return Failed;
    // Far edges are summed in 64 bits: X = 2147483000 with a mask width of 1000 gives 2147484000,
    // which is over INT32_MAX, so the call fails and the location stays.
    const int64_t right = int64_t(NewPosition.X) + channel->Mask()->Width();
    const int64_t bottom = int64_t(NewPosition.Y) + channel->Mask()->Height();
    // A location whose far edge does not fit the coordinates is refused.
    if (right > INT32_MAX || bottom > INT32_MAX) return Failed;
    // The new rectangle keeps the mask's width and height.
    channel->SetLocation(TRect{NewPosition.X, NewPosition.Y, int32_t(right), int32_t(bottom)});
    return Ok;
  });
}

pPluginSelectionChannelObject Get(pPluginDocumentObject Document, int32_t Index) {
  return BlockCall("Get", pPluginSelectionChannelObject{nullptr}, [&]() -> pPluginSelectionChannelObject {
    TDocumentData* document = PluginDocument(Document);
    if (document == nullptr || document->Selections()->Count() == 0) return nullptr;
    // Out-of-range indexes are clamped instead of refused: with three channels, -5 gives channel 0
    // and 10 gives channel 2.
    const int32_t index = std::clamp(Index, 0, document->Selections()->Count() - 1);
    return NewChannelObject(document->Selections()->Get(index), document);
  });
}

pPluginSelectionChannelObject GetActive(pPluginDocumentObject Document) {
  return BlockCall("GetActive", pPluginSelectionChannelObject{nullptr}, [&]() -> pPluginSelectionChannelObject {
    TDocumentData* document = PluginDocument(Document);
    // With no active channel, NewChannelObject returns null.
    return document ? NewChannelObject(document->Selections()->Active(), document) : nullptr;
  });
}

int32_t SetActive(pPluginDocumentObject Document, pPluginSelectionChannelObject Channel) {
  return BlockCall("SetActive", Exception, [&] {
    TDocumentData* document = PluginDocument(Document);
    TSelectionItem* channel = PluginSelectionChannel(Channel);
    if (document == nullptr || channel == nullptr) return Failed;
    // A channel of another document is not in this list and is left inactive, yet the call still
    // reports Ok.
    if (document->Selections()->IndexOf(channel) >= 0) document->Selections()->SetActive(channel);
    return Ok;
  });
}

pPluginSelectionChannelObject CreateNew(pPluginDocumentObject Document, const char16_t* Name, int32_t Width,
                                        int32_t Height) {
  return BlockCall("CreateNew", pPluginSelectionChannelObject{nullptr}, [&]() -> pPluginSelectionChannelObject {
    TDocumentData* document = PluginDocument(Document);
    if (document == nullptr) return nullptr;
    // RGB8 counts 1 byte per pixel and RGB16 counts 2 for the memory check.
    const int64_t bpp = document->Mode() == TTesselColorMode::RGB8 ? 1 : document->Mode() == TTesselColorMode::RGB16 ? 2 : 0;
    if (!Factory().Check().IsSizeOk(Width, Height) ||
        !Factory().Check().IsMemoryOk(TCheckMemory::Virtual, int64_t(Width) * int64_t(Height) * bpp))
      return nullptr;
    std::string name = PluginText(Name);
    // Without a name, the channel takes the translated "Selection %d" filled with one more than
    // the document's selection count, so after three selections it reads Selection 4.
    if (name.empty())
      name = FormatTranslated(Factory().Localization().TranslateText("Selection %d"), "Selection %d",
                              document->Statistics()->SelectionCount() + 1);
    // The channel starts at the origin with the requested size. A null result from Add gives a
    // null object, and no change is reported.
    TSelectionItem* channel = document->Selections()->Add(name, TRect{0, 0, Width, Height});
    if (channel == nullptr) return nullptr;
    Factory().Session().AddDetail(TPluginHostApplyDetail::SelectionsChanged);
    return NewChannelObject(channel, document);
  });
}

int32_t GetCount(pPluginDocumentObject Document) {
  return BlockCall("GetCount", Exception, [&] {
    TDocumentData* document = PluginDocument(Document);
    // A stale document handle gives Failed instead of a count.
    return document ? document->Selections()->Count() : Failed;
  });
}

pPluginSelectionChannelObject NewChannelObject(TSelectionItem* Channel, TDocumentData* Document) {
  // Each call issues its own handle, sized for the object struct, and fills its four function
  // pointers.
  if (Channel == nullptr) return nullptr;
  auto* object = static_cast<pPluginSelectionChannelObject>(TPluginHandles::Instance().Issue(
      TPluginHandleKind::SelectionChannel, sizeof(TPluginSelectionChannelObject), Channel, Document));
  object->GetName = GetName;
  object->SetName = SetName;
  object->GetPosition = GetPosition;
  object->SetPosition = SetPosition;
  return object;
}

}  // namespace

TSelectionItem* PluginSelectionChannel(const void* Channel) {
  auto& handles = TPluginHandles::Instance();
  // Both the channel and its recorded document must resolve under the selection channel handle
  // kind.
  auto* channel = static_cast<TSelectionItem*>(handles.Resolve(Channel, TPluginHandleKind::SelectionChannel));
  TDocumentData* document = handles.DocumentOf(Channel, TPluginHandleKind::SelectionChannel);
  // A channel deleted since the object was made is no longer in its document's list.
  if (channel == nullptr || document == nullptr || document->Selections()->IndexOf(channel) < 0) return nullptr;
  return channel;
}

TDocumentData* PluginSelectionChannelDocument(const void* Channel) {
  // The document is returned only for a channel that still passes PluginSelectionChannel.
  return PluginSelectionChannel(Channel)
             ? TPluginHandles::Instance().DocumentOf(Channel, TPluginHandleKind::SelectionChannel)
             : nullptr;
}

TPluginHostSelectionChannelBlockFactory::TPluginHostSelectionChannelBlockFactory(
    std::shared_ptr<IPluginHostStringBuffer> StringBuffer, std::shared_ptr<ILocalization> Localization,
    std::shared_ptr<ICheck> Check, std::shared_ptr<IPluginHostSession> Session)
    : FStringBuffer(std::move(StringBuffer)),
      FLocalization(std::move(Localization)),
      FCheck(std::move(Check)),
      FSession(std::move(Session)) {
  // Publishes this factory for the entry points; a later instance replaces it.
  ChannelBlockFactory.store(this);
}

TPluginHostSelectionChannelBlockFactory::~TPluginHostSelectionChannelBlockFactory() {
  TPluginHostSelectionChannelBlockFactory* self = this;
  ChannelBlockFactory.compare_exchange_strong(self, nullptr);
}

TPluginHostSelectionChannelBlockFactory* TPluginHostSelectionChannelBlockFactory::Instance() {
  return ChannelBlockFactory.load();
}

void TPluginHostSelectionChannelBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.Get = Get;
  FBlock.GetActive = GetActive;
  FBlock.SetActive = SetActive;
  FBlock.CreateNew = velvorin::CreateNew;
  FBlock.GetCount = GetCount;
}

void TPluginHostSelectionChannelBlockFactory::Clear() {
  // Releases every handle of the selection channel kind, the kind NewChannelObject issues.
  TPluginHandles::Instance().Release(TPluginHandleKind::SelectionChannel);
}

}  // namespace velvorin
