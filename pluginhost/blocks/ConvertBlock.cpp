/*
 * Fills two plug-in function tables. The convert table widens 8-bit channels to 16 bits and
 * narrows them back, per pixel or over raw buffers, and renders impasto lines to RGB or RGBA. That
 * rendering uses the lighting of the active document, found through the convert factory, which
 * registers itself globally. The guides table reads and edits the guides of a plug-in document's
 * grid. Every conversion returns Failed on null pointers, and every guide call returns Failed when
 * the document object does not resolve.
 */
#include "pluginhost/blocks/ConvertBlock.h"

#include <atomic>
#include <cstring>

#include "document/DocumentData.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/blocks/PluginObjects.h"
#include "tessel/Composite.h"
#include "tessel/EngineNames.h"
#include "tessel/Impasto.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace {

std::atomic<TPluginConvertBlockFactory*> ConvertBlockFactory{nullptr};

constexpr int32_t Ok = PLG_RESULT_OK;
constexpr int32_t Failed = PLG_RESULT_FAILED;
constexpr int32_t Exception = PLG_RESULT_EXCEPTION;
constexpr int32_t Unsupported = PLG_RESULT_UNSUPPORTED;

// Channels of the plug-in's unaligned records are copied through memcpy.
template <int Channels>
int32_t Widen(const void* Input, void* Output) {
  // Converts one pixel. Each 8-bit channel maps through Channel8To16Table and is written as two
  // bytes at offset 2 * c. Gray uses one channel, RGB and impasto three, RGBA four.
  if (Input == nullptr || Output == nullptr) return Failed;
  const auto* in = static_cast<const uint8_t*>(Input);
  for (int c = 0; c < Channels; ++c) {
    const uint16_t v = Channel8To16Table[in[c]];
    std::memcpy(static_cast<uint8_t*>(Output) + 2 * c, &v, 2);
  }
  return Ok;
}

template <int Channels>
int32_t Narrow(const void* Input, void* Output) {
  // Reads two bytes per channel from offset 2 * c and writes one byte per channel through
  // Channel16To8.
  if (Input == nullptr || Output == nullptr) return Failed;
  for (int c = 0; c < Channels; ++c) {
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(Input) + 2 * c, 2);
    static_cast<uint8_t*>(Output)[c] = Channel16To8(v);
  }
  return Ok;
}

int32_t Buffer8To16(const void* In, void* Out, int32_t Count) {
  return PluginBlockCall<TPluginConvertBlock>("Buffer8To16", Exception, [&] {
    // Count is in channels, not pixels. With Count 3, three input bytes become six output bytes. A
    // Count of zero or less yields Failed.
    if (In == nullptr || Out == nullptr || Count <= 0) return Failed;
    const auto* in = static_cast<const uint8_t*>(In);
    auto* out = static_cast<uint8_t*>(Out);
    for (int32_t i = 0; i < Count; ++i) {
      const uint16_t v = Channel8To16Table[in[i]];
      std::memcpy(out + 2 * size_t(i), &v, 2);
    }
    return Ok;
  });
}

int32_t Buffer16To8(const void* In, void* Out, int32_t Count) {
  return PluginBlockCall<TPluginConvertBlock>("Buffer16To8", Exception, [&] {
    // Reads 2 * Count bytes and writes Count; a Count of zero or less yields Failed.
    if (In == nullptr || Out == nullptr || Count <= 0) return Failed;
    const auto* in = static_cast<const uint8_t*>(In);
    auto* out = static_cast<uint8_t*>(Out);
    for (int32_t i = 0; i < Count; ++i) {
      uint16_t v;
      std::memcpy(&v, in + 2 * size_t(i), 2);
      out[i] = Channel16To8(v);
    }
    return Ok;
  });
}

// The impasto lighting of the active document; null without one.
TTesselPersistent* ActiveLighting() {
  // Each link may be absent: no registered factory, no documents service, no active document or no
  // data. Any of these gives a null lighting, which is passed on as is.
  TPluginConvertBlockFactory* factory = ConvertBlockFactory.load();
  IDocuments* documents = factory ? factory->Documents() : nullptr;
  auto active = documents ? documents->GetActive() : nullptr;
  TDocumentData* data = active ? active->Data() : nullptr;
  return data ? static_cast<TTesselPersistent*>(data->Data()->Impasto()) : nullptr;
}

// Selects the Merge line compositor from Source to Target and runs it over Count pixels. The level
// argument is 32768 for a 16-bit source and 255 for an 8-bit source. A Count below 1 yields
// Failed.
template <TTesselColorFormat Source, TTesselColorFormat Target>
int32_t RenderImpasto(const char* Name, const void* Input, void* Destination, int32_t Count) {
  return PluginBlockCall<TPluginConvertBlock>(Name, Exception, [&] {
    if (Input == nullptr || Destination == nullptr || Count < 1) return Failed;
    const bool deep = Source == TTesselColorFormat::Impasto16;
    CompositeLineProcs(Source, Target, TTesselBlendMode::Merge)(Input, Destination, uint32_t(Count),
                                                                deep ? 32768 : 255, ActiveLighting());
    return Ok;
  });
}

int32_t Impasto8ToRGB8(const void* I, void* D, int32_t N) {
  return RenderImpasto<TTesselColorFormat::Impasto8, TTesselColorFormat::RGB8>("Impasto8ToRGB8", I, D, N);
}
int32_t Impasto8ToRGBA8(const void* I, void* D, int32_t N) {
  return RenderImpasto<TTesselColorFormat::Impasto8, TTesselColorFormat::RGBA8>("Impasto8ToRGBA8", I, D, N);
}
int32_t Impasto16ToRGB16(const void* I, void* D, int32_t N) {
  return RenderImpasto<TTesselColorFormat::Impasto16, TTesselColorFormat::RGB16>("Impasto16ToRGB16", I, D, N);
}
int32_t Impasto16ToRGBA16(const void* I, void* D, int32_t N) {
  return RenderImpasto<TTesselColorFormat::Impasto16, TTesselColorFormat::RGBA16>("Impasto16ToRGBA16", I, D, N);
}

// --- guides ---

template <class TBody>
int32_t GuidesCall(const char* Name, pPluginDocumentObject Document, TBody&& Body) {
  // Body's result is returned unchanged, so the getters return the value itself and the setters
  // return a status code.
  return PluginBlockCall<TPluginGuidesBlock>(Name, Exception, [&] {
    TDocumentData* document = PluginDocument(Document);
    return document ? Body(*document->Grid()) : Failed;
  });
}

// Only 0 and 1 are accepted; any other value yields Unsupported in the callers.
bool IsOrientation(int32_t Orientation) { return Orientation == 0 || Orientation == 1; }

int32_t GetCount(pPluginDocumentObject Document) {
  return GuidesCall("GetCount", Document, [](TGridAccess& Grid) { return Grid.GuidesCount(); });
}

int32_t GetPosition(pPluginDocumentObject Document, int32_t Index) {
  return GuidesCall("GetPosition", Document, [&](TGridAccess& Grid) { return Grid.GetGuide(Index).Position; });
}

int32_t SetPosition(pPluginDocumentObject Document, int32_t Index, int32_t Position) {
  return GuidesCall("SetPosition", Document, [&](TGridAccess& Grid) {
    // Read-modify-write keeps the guide's orientation while moving it.
    TTesselGuideItem guide = Grid.GetGuide(Index);
    guide.Position = Position;
    Grid.SetGuide(Index, guide);
    return Ok;
  });
}

int32_t GetOrientation(pPluginDocumentObject Document, int32_t Index) {
  return GuidesCall("GetOrientation", Document,
                    [&](TGridAccess& Grid) { return static_cast<int32_t>(Grid.GetGuide(Index).Orientation); });
}

int32_t SetOrientation(pPluginDocumentObject Document, int32_t Index, int32_t Orientation) {
  return GuidesCall("SetOrientation", Document, [&](TGridAccess& Grid) {
    // The guide is read before the check, and an invalid orientation returns Unsupported with the
    // guide unchanged.
    TTesselGuideItem guide = Grid.GetGuide(Index);
    if (!IsOrientation(Orientation)) return Unsupported;
    guide.Orientation = static_cast<TTesselGuideOrientation>(Orientation);
    Grid.SetGuide(Index, guide);
    return Ok;
  });
}

int32_t CreateNew(pPluginDocumentObject Document, int32_t Orientation, int32_t Position) {
  return GuidesCall("CreateNew", Document, [&](TGridAccess& Grid) {
    // The orientation is checked before a guide is added, so an invalid value adds nothing.
    if (!IsOrientation(Orientation)) return Unsupported;
    Grid.AddGuide(Position, static_cast<TTesselGuideOrientation>(Orientation));
    return Ok;
  });
}

int32_t RemoveAll(pPluginDocumentObject Document) {
  return GuidesCall("RemoveAll", Document, [](TGridAccess& Grid) {
    Grid.ClearGuides();
    return Ok;
  });
}

}  // namespace

TPluginConvertBlockFactory::TPluginConvertBlockFactory(std::shared_ptr<IDocuments> Documents)
    : FDocuments(std::move(Documents)) {
  // Registers this factory for ActiveLighting, replacing any earlier one.
  ConvertBlockFactory.store(this);
}

TPluginConvertBlockFactory::~TPluginConvertBlockFactory() {
  TPluginConvertBlockFactory* self = this;
  // Clears the pointer only if it still names this object.
  ConvertBlockFactory.compare_exchange_strong(self, nullptr);
}

void TPluginConvertBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.Gray8To16 = Widen<1>;
  FBlock.Gray16To8 = Narrow<1>;
  FBlock.RGB8To16 = Widen<3>;
  FBlock.RGB16To8 = Narrow<3>;
  FBlock.RGBA8To16 = Widen<4>;
  FBlock.RGBA16To8 = Narrow<4>;
  // Impasto records are converted with the three-channel routines, the same as RGB.
  FBlock.Impasto8To16 = Widen<3>;
  FBlock.Impasto16To8 = Narrow<3>;
  FBlock.Buffer8To16 = Buffer8To16;
  FBlock.Buffer16To8 = Buffer16To8;
  FBlock.Impasto8ToRGB8 = Impasto8ToRGB8;
  FBlock.Impasto8ToRGBA8 = Impasto8ToRGBA8;
  FBlock.Impasto16ToRGB16 = Impasto16ToRGB16;
  FBlock.Impasto16ToRGBA16 = Impasto16ToRGBA16;
}

void TPluginGuidesBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  FBlock.BlockVersion = 1;
  FBlock.GetCount = GetCount;
  FBlock.GetPosition = GetPosition;
  FBlock.SetPosition = SetPosition;
  FBlock.GetOrientation = GetOrientation;
  FBlock.SetOrientation = SetOrientation;
  FBlock.CreateNew = velvorin::CreateNew;
  FBlock.RemoveAll = RemoveAll;
}

}  // namespace velvorin
