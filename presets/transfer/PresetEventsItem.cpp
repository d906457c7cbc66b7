/*
 * Embeds paper, captured-tip, image stamp and gradient presets into events items and installs them
 * again on replay. Each item class holds a library and a preset GUID. SaveTo copies the preset's
 * name and data from the library into published fields just before the base class writes the item,
 * then empties the data field again. TPresetEventsSource picks the item class by looking the GUID
 * up in each library in turn. TPresetEventsExecutor adds an embedded preset to its library only
 * when that GUID is missing there, and only after the stored sides, format, segment layout or
 * gradient bytes are checked against the data.
 */
#include "presets/transfer/PresetEventsItem.h"

#include <typeinfo>

#include "paintcore/Buffer.h"
#include "paintcore/Imagestamp.h"
#include "presets/libraries/GRDReader.h"
#include "services/Log.h"
#include "services/StreamHelper.h"

namespace velvorin {

namespace {

using K = TEventsPropertyKind;
using Log = TLog<TPresetEventsExecutor>;

// The raw data property is filled for the write only and emptied again however the
// write ends.
struct TEmptiedAfter {
  // A reference, so the destructor resets the item's own member, not a copy.
  TEventsRawData& Data;
  ~TEmptiedAfter() { Data = TEventsRawData(); }
};

// The bytes an image of these sides and format holds; 0 when the sides or the format
// are not what a preset of the kind can be.
uint64_t ImageBytes(int32_t Width, int32_t Height, TTesselColorFormat Format, TTesselColorFormat Wanted) {
  // Returning 0 lets callers use one test for a wrong format, sides out of range and, by comparing
  // with the data length, a size mismatch.
  if (Format != Wanted || Width < 1 || Height < 1 || Width > MaxEmbeddedPresetSide || Height > MaxEmbeddedPresetSide)
    return 0;
  // Example: 100 by 50 pixels at 4 bytes per pixel gives 20000.
  return uint64_t(Width) * uint64_t(Height) * uint64_t(ColorFormatBpp(Format));
}

// Four singles in R, G, B, A order; ReadColor reads them back in the same order.
void WriteColor(TStreamHelper& Helper, const TGradientColor& C) {
  Helper.WriteSingle(C.R);
  Helper.WriteSingle(C.G);
  Helper.WriteSingle(C.B);
  Helper.WriteSingle(C.A);
}

TGradientColor ReadColor(TStreamHelper& Helper) {
  TGradientColor c;
  c.R = Helper.ReadSingle();
  c.G = Helper.ReadSingle();
  c.B = Helper.ReadSingle();
  c.A = Helper.ReadSingle();
  return c;
}

template <class TLibrary>
std::shared_ptr<typename TLibrary::TItem> Lookup(const std::shared_ptr<TLibrary>& Library, const TEventsGUID& ID) {
  // A missing library yields no item, so SaveTo writes the fields as they already stand.
  return Library ? Library->GetItem(TEventsGUIDHelper::ToGUID(ID)) : nullptr;
}

// The item's raw image for embedding: papers without their adjustments.
std::shared_ptr<TPaintCoreBuffer> RawImage(IPaperItem& Item) { return Item.GetRawData(); }
std::shared_ptr<TPaintCoreBuffer> RawImage(ICapturedItem& Item) { return Item.GetData(); }

}  // namespace

// The item ID is the preset ID offset by EventsPresetItemIDs, and EventsItemIDToPresetEventsID
// undoes it: base plus 3 maps back to 3.
TEventsItemID PresetEventsIDToEventsItemID(TPresetEventsID ID) { return EventsPresetItemIDs + int32_t(ID); }

TPresetEventsID EventsItemIDToPresetEventsID(TEventsItemID Id) {
  // Only the low eight bits of the difference are kept, so base plus 259 also maps to 3.
  return TPresetEventsID(uint8_t((Id - EventsPresetItemIDs) & 0xFF));
}

bool IsPresetEventsItemID(TEventsItemID Id) { return Id >= 3000 && Id <= 3999; }

// Record layout: type byte, angle as a 16-bit word, blend byte, segment count and a default TGUID.
// Then, for each segment, a style byte, three positions and two colors. DecodeEmbeddedGradient
// reads exactly this order.
std::vector<uint8_t> EncodeEmbeddedGradient(const TGradientData& Data) {
  TMemoryStream stream;
  TStreamHelper helper(stream);
  helper.WriteByte(TGradientCodes::CodeOf(Data.Typ));
  // A negative angle is stored as its 16-bit two's complement, and the int16_t cast on decoding
  // restores it.
  helper.WriteWord(uint16_t(Data.Angle));
  helper.WriteByte(TGradientCodes::CodeOf(Data.BlendMode));
  helper.WriteInteger(Data.SegmentCount());
  helper.WriteGUID(TGUID{});
  // A null segment list writes the header alone.
  if (Data.Segments)
    for (const TGradientDataSegment& s : *Data.Segments) {
      helper.WriteByte(TGradientCodes::CodeOf(s.Style));
      helper.WriteSingle(s.Left);
      helper.WriteSingle(s.Middle);
      helper.WriteSingle(s.Right);
      WriteColor(helper, s.LeftColor);
      WriteColor(helper, s.RightColor);
    }
  return stream.Bytes();
}

bool DecodeEmbeddedGradient(const std::vector<uint8_t>& Bytes, TGradientData& Data) {
  // The header fields are read before the count check, so this guard keeps those reads inside the
  // bytes.
  if (Bytes.size() < size_t(GradientRecordHeaderBytes)) return false;
  TMemoryStream stream(Bytes);
  TStreamHelper helper(stream);
  const uint8_t type = helper.ReadByte();
  const int16_t angle = int16_t(helper.ReadWord());
  const uint8_t blend = helper.ReadByte();
  const int32_t count = helper.ReadInteger();
  helper.ReadGUID();
  // The count must account for every byte: a count not tied to the data is refused.
  if (count < 1 || count > MaxEmbeddedGradientSegments ||
      Bytes.size() != size_t(GradientRecordHeaderBytes) + size_t(count) * GradientRecordSegmentBytes)
    return false;
  // Data is replaced only after every check has passed, so a refused record leaves the caller's
  // gradient untouched.
  Data = TGradientData::Create(TGradientCodes::TypeOf(type), angle, TGradientCodes::BlendModeOf(blend));
  // The exact length check above guarantees that all count segments are present for these reads.
  for (int32_t i = 0; i < count; ++i) {
    const TGradientSegmentStyle style = TGradientCodes::StyleOf(helper.ReadByte());
    const float left = helper.ReadSingle(), middle = helper.ReadSingle(), right = helper.ReadSingle();
    const TGradientColor leftColor = ReadColor(helper);
    const TGradientColor rightColor = ReadColor(helper);
    Data.AddSegment(left, middle, right, leftColor, rightColor, style);
  }
  return true;
}

// --- paper and captured tip ---

template <class TSelf, class TLibrary>
TPresetsBufferEventsItem<TSelf, TLibrary>::TPresetsBufferEventsItem(std::shared_ptr<TLibrary> Library, const TGUID& AID)
    : FLibrary(std::move(Library)), FID(TEventsGUIDHelper::Create(AID)) {}

template <class TSelf, class TLibrary>
void TPresetsBufferEventsItem<TSelf, TLibrary>::Reset() {
  // Returns the item to a blank state: no library, a blank ID, and empty name and image fields.
  FLibrary.reset();
  FID = TEventsGUIDHelper::Create(TGUID{});
  FName.clear();
  FWidth = FHeight = 0;
  FBpp = 0;
  FFormat = TTesselColorFormat::None;
  FData = TEventsRawData();
}

template <class TSelf, class TLibrary>
bool TPresetsBufferEventsItem<TSelf, TLibrary>::SaveTo(TStream* S) {
  // Without a stream nothing is filled or written.
  if (!S) return false;
  // Declared before Data is filled, so the image copy is dropped on every exit from SaveTo, an
  // exception included.
  TEmptiedAfter emptied{FData};
  if (const auto item = Lookup(FLibrary, FID)) {
    FName = item->GetName();
    // Without an image, the size and format fields keep their earlier values and Data stays empty.
    if (const auto image = RawImage(*item)) {
      FWidth = image->Width;
      FHeight = image->Height;
      FBpp = uint8_t(image->Bpp);
      FFormat = image->Format;
      // On replay, Data's length must equal width times height times the format's bytes per pixel,
      // or the item is refused.
      FData = TEventsRawDataHelper::Create(image->Data, size_t(PaintCoreBufferSize(*image)));
    }
  }
  return TEventsItem::SaveTo(S);
}

template <class TSelf, class TLibrary>
const TEventsPropertyTable& TPresetsBufferEventsItem<TSelf, TLibrary>::PublishedProperties() {
  using T = TPresetsBufferEventsItem;
  // A function-local static built on the first call and shared by all instances. It extends the
  // base item's table with this class's fields.
  static const TEventsPropertyTable table(TPresetEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("ID", &T::FID),
                                           Published<K::UnicodeString>("Name", &T::FName),
                                           Published<K::Integer>("Width", &T::FWidth),
                                           Published<K::Integer>("Height", &T::FHeight),
                                           Published<K::Integer>("Bpp", &T::FBpp),
                                           Published<K::Enumeration>("Format", &T::FFormat),
                                           Published<K::DynArray>("Data", &T::FData)});
  return table;
}

// The template's members are defined only in this file, so the two forms in use are instantiated
// here explicitly for other files to link against.
template class TPresetsBufferEventsItem<TPresetsPaperEventsItem, IPaperLibrary>;
template class TPresetsBufferEventsItem<TPresetsCapturedEventsItem, ICapturedLibrary>;

// --- image stamp ---

TPresetsImagestampEventsItem::TPresetsImagestampEventsItem(std::shared_ptr<IImagestampLibrary> Library,
                                                           const TGUID& AID)
    : FLibrary(std::move(Library)), FID(TEventsGUIDHelper::Create(AID)) {}

void TPresetsImagestampEventsItem::Reset() {
  FLibrary.reset();
  FID = TEventsGUIDHelper::Create(TGUID{});
  FName.clear();
  FSegmentSize = TEventsSizeHelper::Create(TSize{0, 0});
  FSegmentCount = FStampWidth = FStampHeight = 0;
  FStampBpp = 0;
  FStampFormat = TTesselColorFormat::None;
  FStampData = TEventsRawData();
}

bool TPresetsImagestampEventsItem::SaveTo(TStream* S) {
  if (!S) return false;
  // Only the stamp pixels are emptied after the write; the segment fields stay filled.
  TEmptiedAfter emptied{FStampData};
  if (const auto item = Lookup(FLibrary, FID)) {
    FName = item->GetName();
    if (const auto stamp = item->GetData()) {
      FSegmentSize = TEventsSizeHelper::Create(stamp->SegmentSize);
      FSegmentCount = stamp->SegmentCount;
      FStampWidth = stamp->Stamp.Width;
      FStampHeight = stamp->Stamp.Height;
      FStampBpp = uint8_t(stamp->Stamp.Bpp);
      FStampFormat = stamp->Stamp.Format;
      FStampData = TEventsRawDataHelper::Create(stamp->Stamp.Data, size_t(PaintCoreBufferSize(stamp->Stamp)));
    }
  }
  return TEventsItem::SaveTo(S);
}

const TEventsPropertyTable& TPresetsImagestampEventsItem::PublishedProperties() {
  using T = TPresetsImagestampEventsItem;
  static const TEventsPropertyTable table(TPresetEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("ID", &T::FID),
                                           Published<K::UnicodeString>("Name", &T::FName),
                                           Published<K::DynArray>("SegmentSize", &T::FSegmentSize),
                                           Published<K::Integer>("SegmentCount", &T::FSegmentCount),
                                           Published<K::Integer>("StampWidth", &T::FStampWidth),
                                           Published<K::Integer>("StampHeight", &T::FStampHeight),
                                           Published<K::Integer>("StampBpp", &T::FStampBpp),
                                           Published<K::Enumeration>("StampFormat", &T::FStampFormat),
                                           Published<K::DynArray>("StampData", &T::FStampData)});
  return table;
}

// --- gradient ---

TPresetsGradientEventsItem::TPresetsGradientEventsItem(std::shared_ptr<IGradientLibrary> Library, const TGUID& AID)
    : FLibrary(std::move(Library)), FID(TEventsGUIDHelper::Create(AID)) {}

void TPresetsGradientEventsItem::Reset() {
  FLibrary.reset();
  FID = TEventsGUIDHelper::Create(TGUID{});
  FName.clear();
  FData = TEventsRawData();
}

bool TPresetsGradientEventsItem::SaveTo(TStream* S) {
  if (!S) return false;
  TEmptiedAfter emptied{FData};
  if (const auto item = Lookup(FLibrary, FID)) {
    FName = item->GetName();
    // Only the encoded record goes into Data. An item without gradient data leaves Data empty, and
    // Execute then installs the default gradient.
    if (const auto gradient = item->GetData()) FData = TEventsRawData(EncodeEmbeddedGradient(*gradient));
  }
  return TEventsItem::SaveTo(S);
}

const TEventsPropertyTable& TPresetsGradientEventsItem::PublishedProperties() {
  using T = TPresetsGradientEventsItem;
  static const TEventsPropertyTable table(TPresetEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("ID", &T::FID),
                                           Published<K::UnicodeString>("Name", &T::FName),
                                           Published<K::DynArray>("Data", &T::FData)});
  return table;
}

// Each class is registered under its preset ID mapped into the events item range by
// PresetEventsIDToEventsItemID.
void RegisterPresetEventsItems() {
  RegisterEventsItem<TPresetsPaperEventsItem>(PresetEventsIDToEventsItemID(TPresetEventsID::Paper));
  RegisterEventsItem<TPresetsCapturedEventsItem>(PresetEventsIDToEventsItemID(TPresetEventsID::Captured));
  RegisterEventsItem<TPresetsImagestampEventsItem>(PresetEventsIDToEventsItemID(TPresetEventsID::Imagestamp));
  RegisterEventsItem<TPresetsGradientEventsItem>(PresetEventsIDToEventsItemID(TPresetEventsID::Gradient));
}

// --- executor ---

bool TPresetEventsExecutor::CanExecute(TEventsItem* Item) { return dynamic_cast<TPresetEventsItem*>(Item) != nullptr; }

namespace {

// A paper or captured tip whose sides, format and data agree; the buffer refers to
// the item's bytes.
bool EmbeddedImage(int32_t Width, int32_t Height, TTesselColorFormat Format, TTesselColorFormat Wanted,
                   const TEventsRawData& Data, TPaintCoreBuffer& Buffer) {
  // Any difference between Data's length and width times height times bytes per pixel refuses the
  // image, so a short Data is never read past its end.
  const uint64_t bytes = ImageBytes(Width, Height, Format, Wanted);
  if (bytes == 0 || Data.Length() != bytes) return false;
  // No copy is made: the buffer points into the item's raw data and is valid only while that Data
  // lives, so AddItem is called before the item goes away.
  AttachPaintCoreBufferData(Buffer, const_cast<uint8_t*>(TEventsRawDataHelper::Data(Data)), Width, Height, Format);
  return true;
}

template <class TItem, class TLibrary>
bool Installed(const std::shared_ptr<TLibrary>& Library, const TItem& Item) {
  // With no library there is nowhere to install, so the item counts as installed and is skipped. A
  // GUID already present is never replaced.
  return !Library || Library->GetItem(TEventsGUIDHelper::ToGUID(Item.FID)) != nullptr;
}

}  // namespace

bool TPresetEventsExecutor::Execute(TEventsItem* Item) {
  if (!Item) return false;
  Log::Info("Executing events item %s", Item->ClassType().Name());
  // A refusal is logged and still returns true, the same as a successful install; only a null item
  // or an unknown item kind returns false.
  const auto refuse = [Item](const char* Why) {
    Log::Warning("Embedded preset of %s refused: %s", Item->ClassType().Name(), Why);
    return true;
  };
  if (auto* paper = dynamic_cast<TPresetsPaperEventsItem*>(Item)) {
    const auto library = FPresets->Paper();
    if (Installed(library, *paper)) return true;
    TPaintCoreBuffer buffer;
    // Paper must be Gray8; EmbeddedImage does both the check and the attach.
    if (!EmbeddedImage(paper->FWidth, paper->FHeight, paper->FFormat, TTesselColorFormat::Gray8, paper->FData, buffer))
      return refuse("its size and data do not agree");
    library->AddItem(TEventsGUIDHelper::ToGUID(paper->FID), paper->FName, buffer);
    return true;
  }
  if (auto* captured = dynamic_cast<TPresetsCapturedEventsItem*>(Item)) {
    const auto library = FPresets->Captured();
    if (Installed(library, *captured)) return true;
    TPaintCoreBuffer buffer;
    if (!EmbeddedImage(captured->FWidth, captured->FHeight, captured->FFormat, TTesselColorFormat::Gray8,
                       captured->FData, buffer))
      return refuse("its size and data do not agree");
    library->AddItem(TEventsGUIDHelper::ToGUID(captured->FID), captured->FName, buffer);
    return true;
  }
  if (auto* stamp = dynamic_cast<TPresetsImagestampEventsItem*>(Item)) {
    const auto library = FPresets->Imagestamp();
    if (Installed(library, *stamp)) return true;
    TPaintCoreImagestamp data;
    data.SegmentSize = TEventsSizeHelper::ToSize(stamp->FSegmentSize);
    data.SegmentCount = stamp->FSegmentCount;
    // Stamps must be RGBA8, and the segment layout is checked only after the pixels pass.
    if (!EmbeddedImage(stamp->FStampWidth, stamp->FStampHeight, stamp->FStampFormat, TTesselColorFormat::RGBA8,
                       stamp->FStampData, data.Stamp))
      return refuse("its size and data do not agree");
    const TSize segment = data.SegmentSize;
    // Segments must tile inside the stamp. A 100 by 40 stamp with 30 by 20 segments has room for 3
    // times 2, so a SegmentCount from 1 to 6 passes and 7 is refused. Sides below 1 are refused
    // before the division, and the product is taken in 64 bits.
    if (segment.Width < 1 || segment.Height < 1 || segment.Width > stamp->FStampWidth || segment.Height > stamp->FStampHeight ||
        data.SegmentCount < 1 ||
        int64_t(data.SegmentCount) > int64_t(stamp->FStampWidth / segment.Width) * (stamp->FStampHeight / segment.Height))
      return refuse("its segments do not fit the stamp");
    library->AddItem(TEventsGUIDHelper::ToGUID(stamp->FID), stamp->FName, data);
    return true;
  }
  if (auto* gradient = dynamic_cast<TPresetsGradientEventsItem*>(Item)) {
    const auto library = FPresets->Gradient();
    if (Installed(library, *gradient)) return true;
    TGradientData data = TGradientData::Default();
    // Empty Data installs the default gradient under the item's ID and name. Non-empty Data must
    // decode exactly, or the item is refused.
    if (!gradient->FData.Empty() && !DecodeEmbeddedGradient(gradient->FData.Bytes(), data))
      return refuse("its segment count does not match its data");
    library->AddItem(TEventsGUIDHelper::ToGUID(gradient->FID), gradient->FName, data);
    data.Release();
    return true;
  }
  // Reached only for an item class none of the casts above match.
  Log::Warning("Unknown events item %s", Item->ClassType().Name());
  return false;
}

std::unique_ptr<TEventsItem> TPresetEventsSource::CreatePresetItem(const TGUID& ID) {
  // Libraries are tried in a fixed order, so a GUID held by more than one becomes the first kind
  // found. The result is null when no library holds it.
  if (const auto library = FPresets->Paper(); library && library->GetItem(ID))
    return std::make_unique<TPresetsPaperEventsItem>(library, ID);
  if (const auto library = FPresets->Captured(); library && library->GetItem(ID))
    return std::make_unique<TPresetsCapturedEventsItem>(library, ID);
  if (const auto library = FPresets->Imagestamp(); library && library->GetItem(ID))
    return std::make_unique<TPresetsImagestampEventsItem>(library, ID);
  if (const auto library = FPresets->Gradient(); library && library->GetItem(ID))
    return std::make_unique<TPresetsGradientEventsItem>(library, ID);
  return nullptr;
}

}  // namespace velvorin
