/*
 * Turns each version-5 block into changes on the reader's document. Every block class derives from
 * TV5Block, which gives it the size check, layer lookup by file id, fixed-text and colour reading,
 * and error reporting. Process then reads its fields in file order from Data. GeneralLayer creates
 * layers and fills the reader's id map, so the bitmap, text, colour, data and style blocks of a
 * layer only find it after that block. Child layers wait in the reader's group queue until the
 * next group layer takes them. Failures reach the reader as InvalidBlock, WrongBlockData or Abort.
 */
#include "files/vld/ReaderVersion5Blocks.h"

#include <zlib.h>

#include <algorithm>

#include "document/DocumentData.h"
#include "files/events/Reader.h"
#include "files/vld/ReaderRows.h"
#include "platform/TypeName.h"

namespace velvorin {

namespace {

// Decompressed events beyond this are refused, whatever the block's size.
constexpr int64_t MaxEventsPayload = int64_t(256) << 20;

// Size rules of the blocks.
enum class TSizeRule { Exactly, AtLeast, MoreThan };

// Base of every block processor. TSelf is the processor class itself, so Name and Log name the
// concrete block in errors and log lines.
template <class TSelf>
class TV5Block : public TReaderBaseBlockProcessor {
 public:
  explicit TV5Block(TReaderVersion5& Reader) : TReaderBaseBlockProcessor(&Reader), FReader(Reader) {}

 protected:
  using Log = TLog<TSelf>;
  static std::string Name() { return TypeNameOf<TSelf>(); }
  // Valid only once ReadDocument has created the document, which it does before the blocks are
  // parsed.
  TDocumentData& Doc() { return *FReader.Document(); }
  bool HasOption(TReaderBaseOption Option) const { return FReader.HasOption(Option); }
  // False, with InvalidBlock (and the log line when Logged), for a size off its rule.
  bool CheckSize(const TVLDBlockDescription5& Block, TSizeRule Rule, uint32_t Size, bool Logged) {
    // For example, a 526-byte block fails under Exactly 527, and a 10-byte block fails under
    // MoreThan 10.
    const bool ok = Rule == TSizeRule::Exactly   ? Block.Size == Size
                    : Rule == TSizeRule::AtLeast ? Block.Size >= Size
                                                 : Block.Size > Size;
    if (ok) return true;
    if (Logged) Log::Warning("Block %d invalid size", Block.ID);
    // InvalidBlock is set whether or not the line is logged; the callers then return without
    // reading anything.
    FReader.SetError(TReaderBlocksError::InvalidBlock, Name());
    return false;
  }
  // Accepts a layer of any style, unlike FindStyled.
  TPixelLayer* Find(int32_t ID) { return FReader.FindLayer(ID, Name()); }
  // Also rejects a layer whose style is not in Styles, with the same warning and WrongBlockData as
  // a missing id. When Styles holds only Text, the callers' static_cast to TTextLayer rests on
  // this check.
  TPixelLayer* FindStyled(int32_t ID, std::initializer_list<TLayerStyle> Styles) {
    const auto it = FReader.LayerIDMapping().find(uint32_t(ID));
    TPixelLayer* layer = it == FReader.LayerIDMapping().end() ? nullptr : it->second;
    if (layer && std::find(Styles.begin(), Styles.end(), layer->Style()) != Styles.end()) return layer;
    Log::Warning("Layer %d not found", ID);
    Wrong();
    return nullptr;
  }
  void Wrong() { FReader.SetError(TReaderBlocksError::WrongBlockData, Name()); }
  // Always consumes vld::FixedTextBytes bytes, however short the text inside them.
  static std::string Fixed(TStream& Data) {
    uint8_t field[vld::FixedTextBytes];
    Data.ReadBuffer(field, sizeof field);
    return vld::GetFixedText(field);
  }
  // Three bytes, in R, G, B order.
  static TColorRGB8 Color(TStreamHelper& In) {
    TColorRGB8 c;
    c.R = In.ReadByte();
    c.G = In.ReadByte();
    c.B = In.ReadByte();
    return c;
  }

  TReaderVersion5& FReader;
};

// Each processor only overrides Process and inherits the TV5Block constructor.
#define READER_BLOCK(Name) \
  class Name : public TV5Block<Name> { \
   public: \
    using TV5Block::TV5Block; \
    void Process(const TVLDBlockDescription5& Block, TStream& Data) override; \
  };

READER_BLOCK(TReaderVersion5DocLayerInfoBlock)
READER_BLOCK(TReaderVersion5GeneralLayerBlock)
READER_BLOCK(TReaderVersion5BitmapLayerBlock)
READER_BLOCK(TReaderVersion5TextLayerBlock)
READER_BLOCK(TReaderVersion5GroupLayerBlock)
READER_BLOCK(TReaderVersion5LayerColorBlock)
READER_BLOCK(TReaderVersion5LayerDataBlock)
READER_BLOCK(TReaderVersion5GuidesBlock)
READER_BLOCK(TReaderVersion5ImpastoPropsBlock)
READER_BLOCK(TReaderVersion5SelectionPropsBlock)
READER_BLOCK(TReaderVersion5SelectionDataBlock)
READER_BLOCK(TReaderVersion5PrintPropsBlock)
READER_BLOCK(TReaderVersion5TextLayerExBlock)
READER_BLOCK(TReaderVersion5ImpastoLayerBlock)
READER_BLOCK(TReaderVersion5EventDataExBlock)
READER_BLOCK(TReaderVersion5ExifPropsBlock)
READER_BLOCK(TReaderVersion5PerspectiveGridPropsBlock)
READER_BLOCK(TReaderVersion5EventVersionExBlock)
READER_BLOCK(TReaderVersion5MirrorPaintingBlock)
READER_BLOCK(TReaderVersion5EventDataBlock)
READER_BLOCK(TReaderVersion5FontEngineBlock)
READER_BLOCK(TReaderVersion5TextDataBlock)

#undef READER_BLOCK

// Layer id, top, left, width and height of blocks 1004, 1005 and 1015.
struct TLayerPlace {
  // Read in file order: id, then top before left.
  int32_t ID, Top, Left, Width, Height;

  // Top and Left pass through BoundedPosition; Width and Height are taken as read.
  static TLayerPlace Read(TStreamHelper& In) {
    TLayerPlace p;
    p.ID = In.ReadInteger();
    p.Top = TReaderBase::BoundedPosition(In.ReadInteger());
    p.Left = TReaderBase::BoundedPosition(In.ReadInteger());
    p.Width = In.ReadInteger();
    p.Height = In.ReadInteger();
    return p;
  }
  // Right and bottom are summed in 64 bits so a large position plus size cannot overflow int32.
  // For example, Left 10 and Width 100 give a span from 10 to 110.
  TFloatRect Location() const {
    return TFloatRect{float(Left), float(Top), float(int64_t(Left) + Width), float(int64_t(Top) + Height)};
  }
};

// The 11-byte header of the pixel-data blocks.
struct TPixelDataHeader {
  int32_t Owner;
  uint8_t Format;
  uint8_t Encoding;
  uint32_t DataSize;
  uint8_t RowsPerPacket;

  // 4 + 1 + 1 + 4 + 1 = 11 bytes, read in this order. The MoreThan 10 size rule of the data blocks
  // guarantees that all of them are present.
  static TPixelDataHeader Read(TStream& Data) {
    TStreamHelper in(Data);
    TPixelDataHeader h;
    h.Owner = in.ReadInteger();
    h.Format = in.ReadByte();
    h.Encoding = in.ReadByte();
    h.DataSize = in.ReadCardinal();
    h.RowsPerPacket = in.ReadByte();
    return h;
  }
};

// Must be exactly 8 bytes: the layer count and the active index. A wrong size sets Abort as well
// as InvalidBlock.
void TReaderVersion5DocLayerInfoBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (Block.Size != 8) {
    FReader.SetError(TReaderBlocksError::InvalidBlock, Name());
    FReader.SetError(TReaderBlocksError::Abort, Name());
    return;
  }
  TStreamHelper in(Data);
  const int32_t count = in.ReadInteger();
  FReader.SetActiveLayer(in.ReadInteger());
  // Twenty progress steps per layer. The product is formed in 64 bits and clamped, so a negative
  // count gives 0 and a huge one gives INT32_MAX.
  FReader.InitProgress(int32_t(std::clamp<int64_t>(int64_t(count) * 20, 0, INT32_MAX)));
  // Ids from the file start afresh here, so layers mapped before this block are forgotten.
  FReader.LayerIDMapping().clear();
}

void TReaderVersion5GeneralLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // 527 bytes: kind, id, group, fixed-size name, flags, opacity and blend code.
  if (!CheckSize(Block, TSizeRule::Exactly, 527, true)) return;
  TStreamHelper in(Data);
  const uint8_t kind = in.ReadByte();
  const int32_t id = in.ReadInteger();
  const int32_t group = in.ReadInteger();
  const std::string name = Fixed(Data);
  const uint32_t flags = in.ReadCardinal();
  const uint8_t opacity = vld::OpacityFromByte(in.ReadByte());
  const TTesselBlendMode blend = vld::BlendModeFromCode(in.ReadByte());
  TLayerAccess& layers = *Doc().Layer();
  // The count before creation tells whether a layer was made; an unsupported kind adds none.
  const int32_t before = layers.Count();
  const TTesselColorFormat rgba = Doc().ToColorFormat(TTesselColorFormat::RGBA8);
  switch (kind) {
    case vld::KindBackground:
      // A background takes neither the opacity nor the blend mode and always starts white.
      layers.NewBackground(name, TColorRGB8{255, 255, 255}, TLayerColor::Default());
      break;
    case vld::KindPixel:
      // A pixel layer starts with zero size; its BitmapLayer block sizes it later.
      layers.NewPixel(name, 0, 0, rgba, TColorRGBA8{0, 0, 0, 0}, opacity, TLayerColor::Default(), blend, false, -1);
      break;
    case vld::KindText:
      layers.NewText(name, opacity, TLayerColor::Default(), blend, false, -1);
      break;
    case vld::KindGroup:
      layers.NewGroup(name, TLayerColor::Default(), false, -1);
      break;
    default:
      Log::Warning("Unsupported layer style %d", kind);
  }
  // Once the count has grown, the active layer is taken as the one just created.
  TPixelLayer* layer = layers.Count() > before ? layers.Active() : nullptr;
  // The id is mapped even when no layer was made. The null entry makes every later block with this
  // id fail in FindLayer.
  FReader.LayerIDMapping()[uint32_t(id)] = layer;
  if (!layer) {
    // Called only to log the missing layer and set WrongBlockData.
    FReader.FindLayer(id, Name());
    return;
  }
  // A group takes every layer queued since the last group, linked from the last queued to the
  // first, and then the queue is emptied. The group's own group field and lock flags are not used.
  if (auto* groupLayer = dynamic_cast<TGroupLayer*>(layer)) {
    auto& waiting = FReader.LayersToGroup();
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) groupLayer->LinkLayer(*it, false);
    waiting.clear();
    groupLayer->SetVisible((flags & vld::FlagVisible) != 0);
    return;
  }
  layer->SetVisible((flags & vld::FlagVisible) != 0);
  // Locks apply only to pixel and text layers; a background keeps none.
  if (kind == vld::KindPixel || kind == vld::KindText) {
    TLayerLocking locks;
    if (flags & vld::FlagLockPosition) locks.Include(TLayerLock::Position);
    if (flags & vld::FlagLockTransparency) locks.Include(TLayerLock::Transparency);
    if (flags & vld::FlagLockAll) locks.Include(TLayerLock::All);
    layer->SetLocking(locks);
  }
  // -1 means top level; any other value queues the layer for the next group layer.
  if (group != -1) FReader.LayersToGroup().push_back(layer);
}

void TReaderVersion5BitmapLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // 22 bytes: the 20-byte place, a format code and an impasto flag.
  if (!CheckSize(Block, TSizeRule::Exactly, 22, true)) return;
  TStreamHelper in(Data);
  const TLayerPlace place = TLayerPlace::Read(in);
  const int32_t id = place.ID, width = place.Width, height = place.Height;
  const TTesselColorFormat format = vld::LayerFormatFromCode(in.ReadByte());
  const bool impasto = in.ReadByte() != 0;
  TPixelLayer* layer = FindStyled(id, {TLayerStyle::Pixel});
  if (!layer) return;
  TTesselBitmap& pixel = *layer->Pixel();
  // Only a nonzero size is checked against ReserveBitmap, for the pixels and, when flagged, the
  // relief. A failed reservation aborts the whole read.
  if (width != 0 && height != 0) {
    const TTesselColorFormat impastoFormat = Doc().ToColorFormat(TTesselColorFormat::Impasto8);
    if (!FReader.ReserveBitmap(width, height, format) ||
        (impasto && !FReader.ReserveBitmap(width, height, impastoFormat))) {
      FReader.SetError(TReaderBlocksError::Abort, Name());
      return;
    }
    pixel.BeginUpdate();
    pixel.SetSize(width, height, format);
    if (impasto) layer->AddImpasto();
    layer->SetLocation(place.Location());
    pixel.EndUpdate();
    return;
  }
  // A zero width or height falls back to the document size, keeping any format already set, and
  // marks the layer Warning.
  pixel.BeginUpdate();
  pixel.SetSize(Doc().Width(), Doc().Height(), pixel.ColorFormat() == TTesselColorFormat::None ? format : pixel.ColorFormat());
  layer->SetLocation(TFloatRect{0, 0, float(Doc().Width()), float(Doc().Height())});
  TLayerOptions options = layer->Options();
  options.Include(TLayerOption::Warning);
  layer->SetOptions(options);
  pixel.EndUpdate();
}

void TReaderVersion5TextLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!CheckSize(Block, TSizeRule::MoreThan, 540, true)) return;
  TStreamHelper in(Data);
  const TLayerPlace place = TLayerPlace::Read(in);
  const int32_t id = place.ID, width = place.Width, height = place.Height;
  std::string font = Fixed(Data);
  const uint16_t size = in.ReadWord();
  uint8_t styleCode = in.ReadByte();
  // Style codes above 3 fall back to Regular.
  TLayerFontStyle style = styleCode <= 3 ? TLayerFontStyle(styleCode) : TLayerFontStyle::Regular;
  const bool antiAlias = in.ReadByte() != 0;
  const TColorRGB8 color = Color(in);
  const uint16_t lines = in.ReadWord();
  auto* layer = static_cast<TTextLayer*>(FindStyled(id, {TLayerStyle::Text}));
  if (!layer) return;
  // The lines are fixed-size fields, so their total is checked against the bytes left before any
  // line is read or the bitmap is reserved.
  if (int64_t(lines) * vld::FixedTextBytes > Data.Remaining()) {
    Log::Warning("Block %d invalid size", Block.ID);
    Wrong();
    return;
  }
  const TTesselColorFormat format = Doc().ToColorFormat(TTesselColorFormat::RGBA8);
  if (!FReader.ReserveBitmap(width, height, format)) {
    FReader.SetError(TReaderBlocksError::Abort, Name());
    return;
  }
  TTesselBitmap& pixel = *layer->Pixel();
  pixel.BeginUpdate();
  pixel.SetSize(width, height, format);
  layer->SetLocation(place.Location());
  layer->SetFontSize(size);
  layer->SetFontColor(color);
  layer->SetFontOptions(antiAlias ? TLayerFontOptions{TLayerFontOption::AntiAlias} : TLayerFontOptions{});
  // The font is checked before its name is stored. A failed check still keeps the name but marks
  // the layer Warning.
  const bool fontOk = FReader.ValidateFont(font, style);
  layer->SetFontName(font);
  layer->SetFontStyle(style);
  // Lines from the block replace any text the layer already held.
  layer->TextData().clear();
  for (uint16_t i = 0; i < lines; ++i) layer->TextData().push_back(Fixed(Data));
  if (!fontOk) {
    TLayerOptions options = layer->Options();
    options.Include(TLayerOption::Warning);
    layer->SetOptions(options);
  }
  pixel.EndUpdate();
}

void TReaderVersion5GroupLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // 6 bytes: the id and a flag word whose bit 0 is the expanded state.
  if (!CheckSize(Block, TSizeRule::Exactly, 6, true)) return;
  TStreamHelper in(Data);
  const int32_t id = in.ReadInteger();
  const uint16_t flags = in.ReadWord();
  if (auto* group = dynamic_cast<TGroupLayer*>(FindStyled(id, {TLayerStyle::Group}))) group->SetExpanded(flags & 1);
  // The progress slice advances even when the group is not found.
  FReader.StepProgressToNextSlice();
}

void TReaderVersion5LayerColorBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // 7 bytes: the id and three colour bytes.
  if (!CheckSize(Block, TSizeRule::Exactly, 7, true)) return;
  TStreamHelper in(Data);
  const int32_t id = in.ReadInteger();
  const TColorRGB8 c = Color(in);
  if (TPixelLayer* layer = Find(id)) layer->SetColor(TLayerColor::Create(c.R, c.G, c.B));
}

void TReaderVersion5LayerDataBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!CheckSize(Block, TSizeRule::MoreThan, 10, true)) return;
  const TPixelDataHeader header = TPixelDataHeader::Read(Data);
  // A DataSize of 0 means no pixels were stored, so the layer keeps what the earlier blocks gave
  // it.
  if (header.DataSize == 0) return;
  TPixelLayer* layer = Find(header.Owner);
  if (!layer) return;
  const TTesselColorFormat format = vld::DataFormatFromCode(header.Format);
  // An impasto format sends the rows to the layer's relief bitmap instead of its pixels.
  const bool impasto = format == TTesselColorFormat::Impasto8 || format == TTesselColorFormat::Impasto16;
  if (format == TTesselColorFormat::None || layer->Style() == TLayerStyle::Group) {
    Log::Warning("Layer %d no data", header.Owner);
    Wrong();
    return;
  }
  TTesselBitmap& target = impasto ? *layer->Impasto() : *layer->Pixel();
  // The target must already have the block's format and a size, which the BitmapLayer or
  // ImpastoLayer block sets.
  if (target.ColorFormat() != format || target.Empty()) {
    Log::Info("Layer %d color format missmatch", header.Owner);
    Wrong();
    return;
  }
  TReaderRowProgress progress;
  if (!impasto) {
    // Progress steps about 20 times per layer: a height of 1000 gives a limit of 50, so one step
    // every 50 rows. Under 20 rows the limit is 0 and every row steps. Relief rows add no
    // progress.
    const int32_t limit = target.Height() / 20;
    progress = [this, limit, counter = int32_t(0)]() mutable {
      if (++counter >= limit) {
        counter = 0;
        FReader.StepProgress();
      }
    };
  }
  // After a failed read the target is reset, and only when the reset also fails is the read
  // aborted. Either way the layer is reported damaged.
  if (ReadPixelRows(Data, target, header.Encoding, header.RowsPerPacket, progress)) return;
  if (!ResetToDefault(target)) {
    Log::Warning("Layer %d read error", header.Owner);
    FReader.SetError(TReaderBlocksError::Abort, Name());
  }
  FReader.ReportDamagedLayer(*layer);
}

void TReaderVersion5GuidesBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // At least 3 bytes: a guide count and a shown flag. Each guide then takes 5 bytes, an
  // orientation and a position.
  if (!CheckSize(Block, TSizeRule::AtLeast, 3, false)) return;
  TStreamHelper in(Data);
  const uint16_t count = in.ReadWord();
  const bool shown = in.ReadByte() != 0;
  if (int64_t(count) * 5 > Data.Remaining()) {
    Log::Warning("Block %d invalid size", Block.ID);
    Wrong();
    return;
  }
  TGridAccess& grid = *Doc().Grid();
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t orientation = in.ReadByte();
    const int32_t position = in.ReadInteger();
    // Orientations above 1 are skipped, but their bytes are still consumed.
    if (orientation <= 1) grid.AddGuide(position, TTesselGuideOrientation(orientation));
  }
  // Visibility is only touched when the block holds at least one guide.
  if (count != 0) grid.SetGuidesVisible(shown);
}

void TReaderVersion5ImpastoPropsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // 21 bytes: five floats and a flag byte, all applied inside one engine update and one impasto
  // update.
  if (!CheckSize(Block, TSizeRule::Exactly, 21, false)) return;
  TStreamHelper in(Data);
  TTesselDocument& engine = *Doc().Data();
  TTesselImpasto& impasto = *engine.Impasto();
  engine.BeginUpdate();
  impasto.BeginUpdate();
  float values[5];
  for (float& value : values) value = in.ReadSingle();
  SetImpastoLighting(impasto, values, in.ReadByte() != 0);
  impasto.EndUpdate();
  engine.EndUpdate();
}

void TReaderVersion5SelectionPropsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // At least 4 bytes: a count and the active index. Each entry then takes 530 bytes.
  if (!CheckSize(Block, TSizeRule::AtLeast, 4, false)) return;
  TStreamHelper in(Data);
  const uint16_t count = in.ReadWord();
  const uint16_t active = in.ReadWord();
  if (int64_t(count) * 530 > Data.Remaining()) {
    Log::Warning("Block %d invalid size", Block.ID);
    Wrong();
    return;
  }
  TSelections& selections = *Doc().Selections();
  const TTesselColorFormat format = Doc().ToColorFormat(TTesselColorFormat::Gray8);
  for (uint16_t i = 0; i < count; ++i) {
    // The leading word of each entry is read and not used.
    in.ReadWord();
    const std::string name = Fixed(Data);
    const int32_t top = TReaderBase::BoundedPosition(in.ReadInteger());
    const int32_t left = TReaderBase::BoundedPosition(in.ReadInteger());
    const int32_t width = in.ReadInteger();
    const int32_t height = in.ReadInteger();
    // A mask that cannot be reserved aborts the read; entries already added stay.
    if (!FReader.ReserveBitmap(width, height, format)) {
      FReader.SetError(TReaderBlocksError::Abort, Name());
      return;
    }
    TSelectionItem* item = selections.Add();
    item->SetName(name);
    // Right and bottom are summed in 64 bits before they are narrowed to int32.
    item->SetLocation(TRect{left, top, int32_t(int64_t(left) + width), int32_t(int64_t(top) + height)});
    item->Mask()->SetSize(width, height, format);
  }
  // Set after all entries exist, so the index can refer to any of them.
  selections.SetActiveIndex(active);
}

void TReaderVersion5SelectionDataBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!CheckSize(Block, TSizeRule::MoreThan, 10, true)) return;
  const TPixelDataHeader header = TPixelDataHeader::Read(Data);
  if (header.DataSize == 0) return;
  // Owner is an index into the selections that SelectionProps added.
  TSelectionItem* item = Doc().Selections()->Get(header.Owner);
  if (!item) {
    Log::Warning("Selection %d not found", header.Owner);
    Wrong();
    return;
  }
  TTesselBitmap& mask = *item->Mask();
  if (mask.ColorFormat() != vld::DataFormatFromCode(header.Format) || mask.Empty()) {
    Log::Info("Selection %d color format missmatch", header.Owner);
    Wrong();
    return;
  }
  // Masks get no progress callback. A failed read resets the mask, and the read is aborted only
  // when the reset fails too.
  if (ReadPixelRows(Data, mask, header.Encoding, header.RowsPerPacket, {})) return;
  if (!ResetToDefault(mask)) {
    Log::Warning("Selection %d read error", header.Owner);
    FReader.SetError(TReaderBlocksError::Abort, Name());
  }
}

void TReaderVersion5PrintPropsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // 19 bytes: y, x, scale, option bits, then three background colour bytes.
  if (!CheckSize(Block, TSizeRule::Exactly, 19, false)) return;
  TStreamHelper in(Data);
  TDocumentDataPrintSettings& print = *Doc().PrintSettings();
  // Defaults come first, so settings the block does not carry do not keep earlier values.
  print.SetDefaults();
  // The file stores y before x.
  const int32_t y = in.ReadInteger();
  const int32_t x = in.ReadInteger();
  print.SetPosition(TPoint{x, y});
  print.SetScale(in.ReadInteger());
  print.SetOptions(vld::PrintOptionsFromBits(in.ReadCardinal()));
  print.SetBackground(Color(in));
}

void TReaderVersion5TextLayerExBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // Skipped unless the TextEx option is set.
  if (!HasOption(TReaderBaseOption::TextEx)) return;
  if (!CheckSize(Block, TSizeRule::AtLeast, 6, true)) return;
  uint8_t bytes[21] = {};
  // Up to 21 bytes are copied into a zeroed buffer: id 4, strike-out 1, underline 1, kerning 1,
  // all-caps 1, tracking 4, leading 4, alignment 1 and displacement 4. Bytes past 21 are not read.
  const uint32_t size = std::min<uint32_t>(Block.Size, 21);
  Data.ReadBuffer(bytes, size);
  TMemoryStream record(std::vector<uint8_t>(bytes, bytes + size));
  TStreamHelper in(record);
  const int32_t id = in.ReadInteger();
  auto* layer = static_cast<TTextLayer*>(FindStyled(id, {TLayerStyle::Text}));
  if (!layer) return;
  TLayerFontOptions options = layer->FontOptions();
  auto set = [&options](TLayerFontOption Option, uint8_t Included) {
    if (Included)
      options.Include(Option);
    else
      options.Exclude(Option);
  };
  layer->Pixel()->BeginUpdate();
  set(TLayerFontOption::StrikeOut, in.ReadByte());
  set(TLayerFontOption::Underline, in.ReadByte());
  // With exactly 6 bytes only strike-out and underline change. With 8 bytes, kerning and all-caps
  // come from the block, tracking, leading and displacement become 0, and alignment becomes Left.
  if (size > 6) {
    // A block shorter than the full record reads its missing fields as 0.
    set(TLayerFontOption::Kerning, bytes[6]);
    set(TLayerFontOption::AllCaps, bytes[7]);
    TMemoryStream rest(std::vector<uint8_t>(bytes + 8, bytes + 21));
    TStreamHelper tail(rest);
    layer->SetFontTracking(tail.ReadInteger());
    layer->SetFontLeading(tail.ReadInteger());
    const uint8_t alignment = tail.ReadByte();
    // Alignment codes above 2 fall back to Left.
    layer->SetTextAlignment(alignment <= 2 ? TLayerTextAlignment(alignment) : TLayerTextAlignment::Left);
    layer->SetDisplacement(tail.ReadInteger());
  }
  // The option set is written once, after all the flags are folded in.
  layer->SetFontOptions(options);
  layer->Pixel()->EndUpdate();
}

void TReaderVersion5ImpastoLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // 20 bytes: the place record only.
  if (!CheckSize(Block, TSizeRule::Exactly, 20, true)) return;
  TStreamHelper in(Data);
  const TLayerPlace place = TLayerPlace::Read(in);
  const int32_t id = place.ID, width = place.Width, height = place.Height;
  // Text layers keep their relief too.
  TPixelLayer* layer = FindStyled(id, {TLayerStyle::Pixel, TLayerStyle::Text});
  // An unknown layer or a zero size leaves the layer's relief untouched.
  if (!layer || width == 0 || height == 0) return;
  const TTesselColorFormat format = Doc().ToColorFormat(TTesselColorFormat::Impasto8);
  if (!FReader.ReserveBitmap(width, height, format)) {
    FReader.SetError(TReaderBlocksError::Abort, Name());
    return;
  }
  layer->BeginUpdate();
  // Relief is added if the layer has none. An existing relief is resized only when its size
  // differs, and it keeps its format.
  if (!layer->HasImpasto()) layer->AddImpasto();
  TTesselBitmap& impasto = *layer->Impasto();
  impasto.BeginUpdate();
  if (impasto.Width() != width || impasto.Height() != height) {
    impasto.SetSize(width, height, impasto.ColorFormat() == TTesselColorFormat::None ? format : impasto.ColorFormat());
    Log::Warning("Invalid impasto layer size");
  }
  impasto.EndUpdate();
  layer->EndUpdate();
}

void TReaderVersion5EventDataExBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // Skipped when events are off, or once an earlier block has reported events this reader cannot
  // use.
  if (!HasOption(TReaderBaseOption::Events) || FReader.HasMessage(TReaderBaseMessage::UnsupportedEvents)) return;
  // At least 5 bytes: a compression flag and an item count.
  if (!CheckSize(Block, TSizeRule::AtLeast, 5, true)) return;
  TStreamHelper in(Data);
  const uint8_t compression = in.ReadByte();
  const int32_t count = in.ReadInteger();
  // A count of 0 leaves the document's events as they are.
  if (count == 0) return;
  try {
    TMemoryStream items;
    const int64_t packedSize = Data.Remaining();
    // The whole rest of the block is read, and its size must pass ReserveMemory first.
    if (!FReader.ReserveMemory(packedSize)) throw EReadError("Events block too large");
    std::vector<uint8_t> packed(static_cast<size_t>(packedSize));
    Data.ReadBuffer(packed.data(), packed.size());
    // Compression 0 stores the items raw; any other value means zlib data.
    if (compression == 0) {
      items.Bytes() = std::move(packed);
    } else {
      // Only the block's bytes are fed, and the output is capped: a small block cannot
      // become gigabytes.
      z_stream z{};
      if (inflateInit(&z) != Z_OK) throw EReadError("Cannot start decompression");
      z.next_in = packed.data();
      z.avail_in = uInt(packed.size());
      int result = Z_OK;
      std::vector<uint8_t>& out = items.Bytes();
      // Output is taken 256 KiB at a time. Each chunk is checked against the cap and reserved
      // before it is appended.
      std::vector<uint8_t> chunk(size_t(256) << 10);
      while (result == Z_OK) {
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
        result = inflate(&z, Z_NO_FLUSH);
        const size_t produced = chunk.size() - z.avail_out;
        if (int64_t(out.size() + produced) > MaxEventsPayload || !FReader.ReserveMemory(int64_t(produced))) {
          inflateEnd(&z);
          throw EReadError("Events data larger than allowed");
        }
        out.insert(out.end(), chunk.data(), chunk.data() + produced);
        // Z_BUF_ERROR with no input left means the data ended early. The loop stops, and the check
        // below reports the data as damaged.
        if (result == Z_BUF_ERROR && z.avail_in == 0) break;
      }
      inflateEnd(&z);
      if (result != Z_STREAM_END) throw EReadError("Events data damaged");
    }
    // Each record is at least its 8-byte start.
    if (count < 0 || int64_t(count) * 8 > items.Size()) throw EReadError("Events count beyond the data");
    // The old events are cleared only after the data has passed these checks, so an earlier
    // failure keeps them.
    TEvents& events = *Doc().Events();
    events.Clear();
    items.SetPosition(0);
    // Items that ReadItem returns as null are skipped, so fewer than count may be added.
    for (int32_t i = 0; i < count; ++i)
      if (auto item = TEventsReader::ReadItem(&items)) events.Add(std::move(item));
  } catch (const std::exception&) {
    // Any failure costs only the events: WrongBlockData is set, not Abort.
    Log::Warning("Read error");
    Wrong();
  }
}

void TReaderVersion5ExifPropsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!HasOption(TReaderBaseOption::Exif)) return;
  // At least 6 bytes; everything left in the block goes to the Exif loader.
  if (!CheckSize(Block, TSizeRule::AtLeast, 6, false)) return;
  const int64_t size = Data.Remaining();
  // A negative remaining size gives an empty buffer.
  std::vector<uint8_t> block(size_t(std::max<int64_t>(size, 0)));
  Data.ReadBuffer(block.data(), block.size());
  // Damaged metadata costs the metadata, not the document.
  bool loaded = false;
  try {
    loaded = Doc().Exif()->LoadFromBlock(block.data(), block.size());
  } catch (const std::exception&) {
    loaded = false;
  }
  // A false result and an exception both lead here, giving WrongBlockData and the DamagedExif
  // message.
  if (!loaded) {
    Wrong();
    FReader.AddMessage(TReaderBaseMessage::DamagedExif);
  }
}

void TReaderVersion5PerspectiveGridPropsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!HasOption(TReaderBaseOption::PersGrid)) return;
  // 29 bytes: three flags, two points, the spacing and two colours.
  if (!CheckSize(Block, TSizeRule::Exactly, 29, false)) return;
  TStreamHelper in(Data);
  const uint8_t perspective = in.ReadByte();
  const uint8_t vertical = in.ReadByte();
  const uint8_t horizontal = in.ReadByte();
  TPoint p1, p2;
  p1.X = in.ReadInteger();
  p1.Y = in.ReadInteger();
  p2.X = in.ReadInteger();
  p2.Y = in.ReadInteger();
  const int32_t spacing = in.ReadInteger();
  const TColorRGB8 hColor = Color(in);
  const TColorRGB8 vColor = Color(in);
  // Reading this block marks the perspective grid as customized.
  Doc().ToolSettings()->SetPerspectiveGridCustomized(true);
  TGridAccess& grid = *Doc().Grid();
  grid.SetPerspectivePoint1(p1);
  grid.SetPerspectivePoint2(p2);
  grid.SetPerspectiveSpacing(spacing);
  grid.SetPerspectiveHColor(hColor);
  grid.SetPerspectiveVColor(vColor);
  // Only a flag of exactly 1 shows a part; any other value hides it.
  grid.SetPerspectiveVVisible(vertical == 1);
  grid.SetPerspectiveHVisible(horizontal == 1);
  grid.SetPerspectiveVisible(perspective == 1);
}

void TReaderVersion5EventVersionExBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!HasOption(TReaderBaseOption::Events)) return;
  if (!CheckSize(Block, TSizeRule::AtLeast, 2, false)) return;
  TStreamHelper in(Data);
  const uint8_t creator = in.ReadByte();
  const uint8_t version = in.ReadByte();
  // A newer version marks the events unsupported, which makes EventDataEx skip its data. A foreign
  // creator only adds a notice, and the data is still read.
  if (version > vld::EventsVersion)
    FReader.AddMessage(TReaderBaseMessage::UnsupportedEvents);
  else if (creator != vld::EventsCreator)
    FReader.AddMessage(TReaderBaseMessage::UnsupportedCreator);
}

void TReaderVersion5MirrorPaintingBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!HasOption(TReaderBaseOption::MirrorPainting)) return;
  // At least 10 bytes: an on flag, centre x and y, and an axis. The on flag and the axis combine
  // into one mirror mode.
  if (!CheckSize(Block, TSizeRule::AtLeast, 10, false)) return;
  TStreamHelper in(Data);
  const uint8_t on = in.ReadByte();
  TPoint center;
  center.X = in.ReadInteger();
  center.Y = in.ReadInteger();
  const uint8_t axis = in.ReadByte();
  TDocumentDataToolSettings& tools = *Doc().ToolSettings();
  tools.SetBrushMirrorCenter(center);
  tools.SetBrushMirrorMode(vld::MirrorModeFromCode(on, axis));
}

void TReaderVersion5EventDataBlock::Process(const TVLDBlockDescription5& Block, TStream&) {
  // This events format is not read. A block over 4 bytes only adds UnsupportedEvents, which also
  // makes a later EventDataEx skip.
  if (HasOption(TReaderBaseOption::Events) && Block.Size > 4) FReader.AddMessage(TReaderBaseMessage::UnsupportedEvents);
}

void TReaderVersion5FontEngineBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!CheckSize(Block, TSizeRule::AtLeast, 9, false)) return;
  // Only the first byte is used: the engine version that FinishDocument compares with the current
  // one.
  FReader.SetFontEngineVersion(TStreamHelper(Data).ReadByte());
}

void TReaderVersion5TextDataBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // At least 6 bytes: the id and the line count.
  if (!CheckSize(Block, TSizeRule::AtLeast, 6, true)) return;
  TStreamHelper in(Data);
  const int32_t id = in.ReadInteger();
  const uint16_t count = in.ReadWord();
  auto* layer = static_cast<TTextLayer*>(FindStyled(id, {TLayerStyle::Text}));
  if (!layer) return;
  // Every line takes at least its 2-byte count.
  if (int64_t(count) * 2 > Data.Remaining()) {
    Log::Warning("Block %d invalid size", Block.ID);
    Wrong();
    return;
  }
  // Lines are collected first, so a string that runs past the data leaves the layer's text
  // unchanged.
  std::vector<std::string> lines;
  lines.reserve(count);
  try {
    for (uint16_t i = 0; i < count; ++i) lines.push_back(in.ReadString());
  } catch (const EStreamError&) {
    Log::Warning("Block %d invalid size", Block.ID);
    Wrong();
    return;
  }
  layer->Pixel()->BeginUpdate();
  layer->TextData() = std::move(lines);
  layer->Pixel()->EndUpdate();
}

}  // namespace

// Each block ID gets one processor, and all of them share Reader.
void RegisterVersion5ReaderBlocks(TReaderVersion5& Reader, const TReaderBlockRegistration& Add) {
  Add(vld::DocLayerInfo, std::make_unique<TReaderVersion5DocLayerInfoBlock>(Reader));
  Add(vld::GeneralLayer, std::make_unique<TReaderVersion5GeneralLayerBlock>(Reader));
  Add(vld::BitmapLayer, std::make_unique<TReaderVersion5BitmapLayerBlock>(Reader));
  Add(vld::TextLayer, std::make_unique<TReaderVersion5TextLayerBlock>(Reader));
  Add(vld::GroupLayer, std::make_unique<TReaderVersion5GroupLayerBlock>(Reader));
  Add(vld::LayerColor, std::make_unique<TReaderVersion5LayerColorBlock>(Reader));
  Add(vld::LayerData, std::make_unique<TReaderVersion5LayerDataBlock>(Reader));
  Add(vld::Guides, std::make_unique<TReaderVersion5GuidesBlock>(Reader));
  Add(vld::ImpastoProps, std::make_unique<TReaderVersion5ImpastoPropsBlock>(Reader));
  Add(vld::SelectionProps, std::make_unique<TReaderVersion5SelectionPropsBlock>(Reader));
  Add(vld::SelectionData, std::make_unique<TReaderVersion5SelectionDataBlock>(Reader));
  Add(vld::PrintProps, std::make_unique<TReaderVersion5PrintPropsBlock>(Reader));
  Add(vld::TextLayerEx, std::make_unique<TReaderVersion5TextLayerExBlock>(Reader));
  Add(vld::ImpastoLayer, std::make_unique<TReaderVersion5ImpastoLayerBlock>(Reader));
  Add(vld::EventDataEx, std::make_unique<TReaderVersion5EventDataExBlock>(Reader));
  Add(vld::ExifProps, std::make_unique<TReaderVersion5ExifPropsBlock>(Reader));
  Add(vld::PerspectiveGrid, std::make_unique<TReaderVersion5PerspectiveGridPropsBlock>(Reader));
  Add(vld::EventVersionEx, std::make_unique<TReaderVersion5EventVersionExBlock>(Reader));
  Add(vld::MirrorPainting, std::make_unique<TReaderVersion5MirrorPaintingBlock>(Reader));
  Add(vld::EventData, std::make_unique<TReaderVersion5EventDataBlock>(Reader));
  Add(vld::FontEngine, std::make_unique<TReaderVersion5FontEngineBlock>(Reader));
  Add(vld::TextData, std::make_unique<TReaderVersion5TextDataBlock>(Reader));
}

}  // namespace velvorin
