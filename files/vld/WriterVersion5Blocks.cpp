/*
 * Implements every version-5 block processor. Most gather their fields in a TBlockData memory
 * stream and emit them through EMIT, which writes the descriptor with the exact size and then the
 * bytes. The thumbnail and event blocks instead declare extra bytes that they stream right after
 * the descriptor, and the text data and pixel data blocks reserve room for the descriptor and fill
 * it with FinishBlock once the size is known. Optional blocks return true without writing when
 * their option is off, memory is low or there is nothing to store. Layers are named by the
 * writer's stack-index id throughout.
 */
#include "files/vld/WriterVersion5Blocks.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "document/DocumentData.h"
#include "document/operations/Renderer.h"
#include "files/events/Writer.h"
#include "files/vld/Flatten.h"
#include "files/vld/TypesVersion5.h"
#include "platform/TypeName.h"
#include "tessel/BackBuffer.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

// A block's data collected in memory before its descriptor is written.
class TBlockData {
 public:
  // Both operators hand out the helper, so data->WriteInteger writes into the memory stream.
  TStreamHelper& operator*() { return FOut; }
  TStreamHelper* operator->() { return &FOut; }
  // Always writes vld::FixedTextBytes bytes whatever the text's length, so every fixed text field
  // has the same width.
  void Fixed(std::string_view Text) {
    uint8_t field[vld::FixedTextBytes];
    vld::PutFixedText(field, Text);
    FData.WriteBuffer(field, sizeof field);
  }
  void Color(const TColorRGB8& C) {
    FOut.WriteByte(C.R);
    FOut.WriteByte(C.G);
    FOut.WriteByte(C.B);
  }
  const uint8_t* Bytes() const { return FData.Bytes().data(); }
  uint32_t Size() const { return uint32_t(FData.Bytes().size()); }

 private:
  TMemoryStream FData;
  // Declared after FData so that FData is already constructed when FOut binds to it.
  TStreamHelper FOut{FData};
};

int32_t RoundedTop(const TPixelLayer& Layer) { return vld::RoundToEven(Layer.Location().Top); }
int32_t RoundedLeft(const TPixelLayer& Layer) { return vld::RoundToEven(Layer.Location().Left); }

// Layer id, top and left of the rounded location, and the bitmap's size.
void WritePlace(TBlockData& Data, int32_t Id, const TPixelLayer& Layer, const TTesselBitmap& Bitmap) {
  Data->WriteInteger(Id);
  Data->WriteInteger(RoundedTop(Layer));
  Data->WriteInteger(RoundedLeft(Layer));
  Data->WriteInteger(Bitmap.Width());
  Data->WriteInteger(Bitmap.Height());
}

// Example: 70000 becomes 65535 and -3 becomes 0.
uint16_t Clamp16(int64_t Value) { return uint16_t(std::clamp<int64_t>(Value, 0, 65535)); }

}  // namespace

// Emits a block from a TBlockData with the descriptor size taken from the bytes collected.
#define EMIT(ID, DATA) WriteBlock(ID, (DATA).Bytes(), (DATA).Size())

// Scales the longer side to 128 and the other in proportion, each at least 1. Example: 1000 × 500
// gives a scale of 0.128 and 128 × 64; 4000 × 10 gives 128 × 0.32, which rounds to 0 and is raised
// to 1.
TSize ThumbnailSize(int32_t Width, int32_t Height) {
  const float scale = static_cast<float>(128.0 / double(Width > Height ? Width : Height));
  return TSize{std::max(1, vld::RoundToEven(double(Width) * scale)),
               std::max(1, vld::RoundToEven(double(Height) * scale))};
}

bool TWriterVersion5CreatorIDBlock::Process() {
  const std::string ansi = Utf8ToAnsi(FWriter->GetCreatorID());
  WriteBlock(vld::CreatorID, ansi.data(), uint32_t(ansi.size()));
  return true;
}

bool TWriterVersion5ThumbnailBlock::Process() {
  if (!FWriter->HasOption(TWriterBaseOption::Thumbnail) || FWriter->HasLowMemory()) return true;
  TDocumentData& doc = *FWriter->Document();
  const TSize size = ThumbnailSize(doc.Width(), doc.Height());
  // Rendered straight at the thumbnail's size over white: no full-size flattened copy.
  TTesselBackBuffer buffer;
  buffer.SetSize(size.Width, size.Height, TTesselColorFormat::RGBA8);
  std::memset(buffer.Bits(), 0xFF, size_t(buffer.Size()));
  TDocumentDataRenderer(&doc).RenderTo(buffer, TRenderOptions::AutoImpasto, 255);
  // Width and height fit in 16 bits since neither exceeds 128; each is stored low byte first.
  uint8_t header[6] = {0, 1, uint8_t(size.Width & 0xFF), uint8_t(size.Width >> 8), uint8_t(size.Height & 0xFF),
                       uint8_t(size.Height >> 8)};
  // The extra size counts the RGB bytes the loop writes next, 3 per pixel, so both must match
  // exactly. Example: 128 × 64 declares 24576 bytes.
  WriteBlock(vld::Thumbnail, header, 6, uint32_t(size.Width) * uint32_t(size.Height) * 3);
  std::vector<uint8_t> row(size_t(size.Width) * 3);
  for (int32_t y = 0; y < size.Height; ++y) {
    const uint8_t* source = buffer.GetScanLine(y);
    // Copies the first three bytes of each 4-byte pixel, dropping alpha.
    for (int32_t x = 0; x < size.Width; ++x) std::copy_n(source + size_t(x) * 4, 3, &row[size_t(x) * 3]);
    Out().WriteBuffer(row.data(), row.size());
  }
  return true;
}

bool TWriterVersion5DocLayerInfoBlock::Process() {
  TBlockData data;
  data->WriteInteger(FWriter->Document()->Layer()->Count());
  data->WriteInteger(FWriter->Document()->Layer()->ActiveIndex());
  EMIT(vld::DocLayerInfo, data);
  return true;
}

// For each layer, writes the general record, then for a valid id its colour, its kind-specific
// record and any impasto record. A layer without an id still gets its general record but nothing
// else, and makes the block report failure. Groups store opacity 255 and blend code 0 in place of
// their own values.
bool TWriterVersion5LayerPropsBlock::Process() {
  TLayerAccess& layers = *FWriter->Document()->Layer();
  const bool textEx = FWriter->HasOption(TWriterBaseOption::TextEx);
  bool result = true;
  for (int32_t i = 0; i < layers.Count(); ++i) {
    TPixelLayer& layer = *layers.GetLayer(i);
    const int32_t id = FWriter->LayerID(&layer);
    const bool group = layer.Style() == TLayerStyle::Group;
    TBlockData general;
    general->WriteByte(vld::LayerKindCode(layer));
    general->WriteInteger(id);
    // A layer without a master, or whose master is not in the document, gets -1.
    general->WriteInteger(FWriter->LayerID(layer.Master()));
    general.Fixed(layer.Name());
    general->WriteCardinal(vld::LayerFlags(layer));
    general->WriteByte(group ? 255 : vld::OpacityToByte(layer.Opacity()));
    general->WriteByte(group ? 0 : vld::BlendModeCode(layer.BlendMode()));
    EMIT(vld::GeneralLayer, general);
    if (id < 0) {
      result = false;
      continue;
    }
    if (layer.Color().Valid) {
      TBlockData color;
      color->WriteInteger(id);
      color->WriteByte(layer.Color().R);
      color->WriteByte(layer.Color().G);
      color->WriteByte(layer.Color().B);
      EMIT(vld::LayerColor, color);
    }
    // Emitted after the layer's own record; its progress item matches the impasto pixel data that
    // the layer data block writes later.
    auto impasto = [&] {
      if (!layer.HasImpasto()) return;
      TBlockData data;
      WritePlace(data, id, layer, *layer.Impasto());
      EMIT(vld::ImpastoLayer, data);
      FWriter->AddProgressItem();
    };
    if (layer.Style() == TLayerStyle::Pixel) {
      TBlockData data;
      WritePlace(data, id, layer, *layer.Pixel());
      data->WriteByte(vld::LayerFormatCode(layer.Pixel()->ColorFormat()));
      data->WriteByte(layer.HasImpasto() ? 1 : 0);
      EMIT(vld::BitmapLayer, data);
      // One progress item per pixel or text layer, matching the pixel data block each gets in the
      // data phase.
      FWriter->AddProgressItem();
      impasto();
    } else if (layer.Style() == TLayerStyle::Text) {
      auto& text = static_cast<TTextLayer&>(layer);
      TBlockData data;
      WritePlace(data, id, layer, *layer.Pixel());
      data.Fixed(text.FontName());
      data->WriteWord(uint16_t(text.FontSize()));
      data->WriteByte(uint8_t(text.FontStyle()));
      data->WriteByte(text.FontOptions().Contains(TLayerFontOption::AntiAlias) ? 1 : 0);
      data.Color(text.FontColor());
      // The count is clamped so that the word and the lines written agree; lines past 65535 are
      // not stored here.
      const uint16_t lines = Clamp16(int64_t(text.TextData().size()));
      data->WriteWord(lines);
      for (uint16_t line = 0; line < lines; ++line) data.Fixed(text.TextData()[line]);
      EMIT(vld::TextLayer, data);
      FWriter->AddProgressItem();
      if (textEx) {
        const TLayerFontOptions options = text.FontOptions();
        TBlockData ex;
        ex->WriteInteger(id);
        ex->WriteByte(options.Contains(TLayerFontOption::StrikeOut) ? 1 : 0);
        ex->WriteByte(options.Contains(TLayerFontOption::Underline) ? 1 : 0);
        ex->WriteByte(options.Contains(TLayerFontOption::Kerning) ? 1 : 0);
        ex->WriteByte(options.Contains(TLayerFontOption::AllCaps) ? 1 : 0);
        ex->WriteInteger(text.FontTracking());
        ex->WriteInteger(text.FontLeading());
        ex->WriteByte(uint8_t(text.TextAlignment()));
        ex->WriteInteger(text.Displacement());
        EMIT(vld::TextLayerEx, ex);
      }
      impasto();
    } else {
      TBlockData data;
      data->WriteInteger(id);
      data->WriteWord(static_cast<TGroupLayer&>(layer).Expanded() ? 1 : 0);
      EMIT(vld::GroupLayer, data);
    }
  }
  return result;
}

bool TWriterVersion5GuidesBlock::Process() {
  TGridAccess& grid = *FWriter->Document()->Grid();
  const uint16_t count = Clamp16(grid.GuidesCount());
  // No block without guides.
  if (count == 0) return true;
  TBlockData data;
  data->WriteWord(count);
  data->WriteByte(grid.GuidesVisible() ? 1 : 0);
  for (uint16_t i = 0; i < count; ++i) {
    const TTesselGuideItem guide = grid.GetGuide(i);
    data->WriteByte(uint8_t(guide.Orientation));
    data->WriteInteger(guide.Position);
  }
  EMIT(vld::Guides, data);
  return true;
}

bool TWriterVersion5ImpastoPropsBlock::Process() {
  TDocumentData& doc = *FWriter->Document();
  // Only when some layer has impasto.
  if (!doc.Layer()->HasImpasto()) return true;
  const TTesselImpasto& impasto = *doc.Data()->Impasto();
  TBlockData data;
  data->WriteSingle(impasto.LightPositionX());
  data->WriteSingle(impasto.LightPositionY());
  data->WriteSingle(impasto.Highlight());
  data->WriteSingle(impasto.Diffuse());
  data->WriteSingle(impasto.Specular());
  data->WriteByte(impasto.Visible() ? 1 : 0);
  EMIT(vld::ImpastoProps, data);
  return true;
}

bool TWriterVersion5SelectionPropsBlock::Process() {
  TSelections& selections = *FWriter->Document()->Selections();
  const uint16_t count = Clamp16(selections.Count());
  if (count == 0) return true;
  TBlockData data;
  data->WriteWord(count);
  // No active saved selection (-1) is stored as 65535, the index's 16 bits.
  data->WriteWord(uint16_t(selections.ActiveIndex()));
  for (uint16_t i = 0; i < count; ++i) {
    TSelectionItem& item = *selections.Get(i);
    data->WriteWord(i);
    data.Fixed(item.Name());
    data->WriteInteger(item.Location().Top);
    data->WriteInteger(item.Location().Left);
    // A selection without a mask reports 0 × 0, matching the empty bitmap the selection data block
    // writes for it.
    data->WriteInteger(item.Mask() ? item.Mask()->Width() : 0);
    data->WriteInteger(item.Mask() ? item.Mask()->Height() : 0);
    // One item per selection, matching the one pixel data block each gets; both blocks stop at
    // 65535.
    FWriter->AddProgressItem();
  }
  EMIT(vld::SelectionProps, data);
  return true;
}

bool TWriterVersion5PrintPropsBlock::Process() {
  const TDocumentDataPrintSettings& print = *FWriter->Document()->PrintSettings();
  // Nothing is written for invalid print settings.
  if (!print.Valid()) return true;
  TBlockData data;
  data->WriteInteger(print.Position().Y);
  data->WriteInteger(print.Position().X);
  data->WriteInteger(print.Scale());
  data->WriteCardinal(vld::PrintOptionsToBits(print.Options()));
  data.Color(print.Background());
  EMIT(vld::PrintProps, data);
  return true;
}

bool TWriterVersion5ImagePropsBlock::Process() {
  if (!FWriter->HasOption(TWriterBaseOption::Image) || FWriter->HasLowMemory()) return true;
  TDocumentData& doc = *FWriter->Document();
  TBlockData data;
  data->WriteInteger(vld::ImageOwner);
  data->WriteInteger(doc.Width());
  data->WriteInteger(doc.Height());
  data->WriteInteger(doc.Dpi());
  data->WriteByte(1);
  EMIT(vld::ImageProps, data);
  FWriter->AddProgressItem();
  return true;
}

bool TWriterVersion5EventVersionExBlock::Process() {
  if (!FWriter->HasOption(TWriterBaseOption::Events) || FWriter->Document()->Events()->Count() == 0) return true;
  const uint8_t data[2] = {vld::EventsCreator, vld::EventsVersion};
  WriteBlock(vld::EventVersionEx, data, 2);
  FWriter->AddProgressItem();
  return true;
}

// A failure is recorded on the writer but Process still returns true, so the save goes on without
// the Exif block.
bool TWriterVersion5ExifPropsBlock::Process() {
  TDocumentData& doc = *FWriter->Document();
  if (!FWriter->HasOption(TWriterBaseOption::Exif) || doc.Exif()->Data().empty()) return true;
  try {
    // Updates the document's own Exif data with the creator id before saving it.
    doc.Exif()->Update(FWriter->GetCreatorID());
    const std::vector<uint8_t> block = doc.Exif()->SaveToBlock();
    if (block.size() > std::numeric_limits<uint32_t>::max()) throw std::length_error("Exif data too large");
    WriteBlock(vld::ExifProps, block.data(), uint32_t(block.size()));
  } catch (const std::exception&) {
    FWriter->SetError(TWriterBaseError::Exception, TypeNameOf<TWriterVersion5ExifPropsBlock>());
  }
  return true;
}

bool TWriterVersion5PerspectiveGridPropsBlock::Process() {
  TDocumentData& doc = *FWriter->Document();
  if (!FWriter->HasOption(TWriterBaseOption::PersGrid) || !doc.ToolSettings()->PerspectiveGridCustomized())
    return true;
  TGridAccess& grid = *doc.Grid();
  TBlockData data;
  data->WriteByte(grid.PerspectiveVisible() ? 1 : 0);
  data->WriteByte(grid.PerspectiveVVisible() ? 1 : 0);
  data->WriteByte(grid.PerspectiveHVisible() ? 1 : 0);
  data->WriteInteger(grid.PerspectivePoint1().X);
  data->WriteInteger(grid.PerspectivePoint1().Y);
  data->WriteInteger(grid.PerspectivePoint2().X);
  data->WriteInteger(grid.PerspectivePoint2().Y);
  data->WriteInteger(grid.PerspectiveSpacing());
  data.Color(grid.PerspectiveHColor());
  data.Color(grid.PerspectiveVColor());
  EMIT(vld::PerspectiveGrid, data);
  return true;
}

bool TWriterVersion5MirrorPaintingPropsBlock::Process() {
  const TDocumentDataToolSettings& tools = *FWriter->Document()->ToolSettings();
  if (!FWriter->HasOption(TWriterBaseOption::MirrorPainting) ||
      !tools.Contents().Contains(TDocumentDataToolSettingsContent::BrushMirror))
    return true;
  TBlockData data;
  // 1 when any mirror mode other than None is set.
  data->WriteByte(tools.BrushMirrorMode() != TPaintCoreMirrorMode::None ? 1 : 0);
  data->WriteInteger(tools.BrushMirrorCenter().X);
  data->WriteInteger(tools.BrushMirrorCenter().Y);
  data->WriteByte(vld::MirrorAxisCode(tools.BrushMirrorMode()));
  EMIT(vld::MirrorPainting, data);
  return true;
}

bool TWriterVersion5FontEngineBlock::Process() {
  // Only written when the document has text layers.
  if (FWriter->Document()->Layer()->Count(TLayerCountType::TextLayer) == 0) return true;
  TBlockData data;
  data->WriteByte(vld::FontEngineVersion);
  data->WriteCardinal(0);
  data->WriteCardinal(0);
  EMIT(vld::FontEngine, data);
  return true;
}

// Writes one block per text layer in place: the descriptor's room is reserved, the layer id, the
// clamped line count and each line are written, then FinishBlock fills in the size. A failing
// layer has only its own block rewound; the others are still written and the result becomes false.
bool TWriterVersion5TextDataBlock::Process() {
  TLayerAccess& layers = *FWriter->Document()->Layer();
  bool result = true;
  for (int32_t i = 0; i < layers.Count(); ++i) {
    TPixelLayer& layer = *layers.GetLayer(i);
    if (layer.Style() != TLayerStyle::Text) continue;
    const auto& lines = static_cast<TTextLayer&>(layer).TextData();
    const int64_t start = Out().Position();
    try {
      Out().SetPosition(start + int64_t(sizeof(TVLDBlockDescription5)));
      TStreamHelper out(Out());
      out.WriteInteger(FWriter->LayerID(&layer));
      const uint16_t count = Clamp16(int64_t(lines.size()));
      out.WriteWord(count);
      for (uint16_t line = 0; line < count; ++line) out.WriteString(lines[line]);
      FinishBlock(Out(), start, vld::TextData);
    } catch (const std::exception&) {
      RewindStream(Out(), start);
      result = false;
    }
  }
  return result;
}

// Groups have no pixels and are skipped. Each other layer writes its pixel data and then any
// impasto, both under the layer data ID and the same layer id, so only their order tells them
// apart. WritePixelData has already removed a failed block, so the loop goes on with the next
// layer.
bool TWriterVersion5LayerDataBlock::Process() {
  TLayerAccess& layers = *FWriter->Document()->Layer();
  const bool compression = FWriter->HasOption(TWriterBaseOption::Compression);
  bool result = true;
  for (int32_t i = 0; i < layers.Count(); ++i) {
    TPixelLayer& layer = *layers.GetLayer(i);
    if (layer.Style() == TLayerStyle::Group) continue;
    const uint32_t id = uint32_t(FWriter->LayerID(&layer));
    if (!TVersion5WriterData::WritePixelData(Out(), vld::LayerData, id, *layer.Pixel(), compression,
                                             GetDataProgressEvent(*layer.Pixel())))
      result = false;
    if (layer.HasImpasto() &&
        !TVersion5WriterData::WritePixelData(Out(), vld::LayerData, id, *layer.Impasto(), compression,
                                             GetDataProgressEvent(*layer.Impasto())))
      result = false;
  }
  return result;
}

bool TWriterVersion5SelectionDataBlock::Process() {
  TSelections& selections = *FWriter->Document()->Selections();
  const bool compression = FWriter->HasOption(TWriterBaseOption::Compression);
  bool result = true;
  // The same 65535 cap as the selection property block, so each listed selection gets one data
  // block.
  const int32_t count = std::min(selections.Count(), 65535);
  for (int32_t i = 0; i < count; ++i) {
    // Declared in the loop so it outlives the WritePixelData call; a zero-size bitmap writes only
    // the block header, with no rows.
    TTesselBitmap none;
    TTesselBitmap* mask = selections.Get(i)->Mask() ? selections.Get(i)->Mask() : &none;
    if (!TVersion5WriterData::WritePixelData(Out(), vld::SelectionData, uint32_t(i), *mask, compression,
                                             GetDataProgressEvent(*mask)))
      result = false;
  }
  return result;
}

// Serialises every event into memory, counting only those WriteItem accepts, and calls progress
// once per event. With compression, the whole buffer is packed in one deflate call at the fastest
// level.
bool TWriterVersion5EventDataExBlock::Process() {
  TEvents& events = *FWriter->Document()->Events();
  if (events.Count() == 0) return true;
  TMemoryStream items;
  const TVersion5WriterProgressEvent progress = GetDataProgressEvent(events.Count());
  int32_t written = 0;
  for (int32_t i = 0; i < events.Count(); ++i) {
    if (TEventsWriter::WriteItem(events.GetItem(i), &items)) ++written;
    progress();
  }
  const bool compress = FWriter->HasOption(TWriterBaseOption::Compression);
  std::vector<uint8_t> packed;
  if (compress) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw EWriteError("Cannot start compression");
    // deflateBound gives room for the whole output, so one Z_FINISH call is expected to reach
    // Z_STREAM_END.
    packed.resize(deflateBound(&z, uLong(items.Size())));
    z.next_in = items.Bytes().data();
    z.avail_in = uInt(items.Size());
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    const int result = deflate(&z, Z_FINISH);
    // Shrunk to the bytes produced before the state is freed.
    packed.resize(packed.size() - z.avail_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw EWriteError("Events compression failed");
  }
  const std::vector<uint8_t>& body = compress ? packed : items.Bytes();
  // The 5 leaves room for the head's flag byte and count, so that head and body sizes added in
  // WriteBlock stay within uint32.
  if (body.size() > std::numeric_limits<uint32_t>::max() - 5) throw EWriteError("Events block too large");
  TBlockData head;
  head->WriteByte(compress ? 2 : 0);
  head->WriteInteger(written);
  // The body's size goes in as extra size; the body follows right after the descriptor and head.
  WriteBlock(vld::EventDataEx, head.Bytes(), head.Size(), uint32_t(body.size()));
  Out().WriteBuffer(body.data(), body.size());
  return true;
}

bool TWriterVersion5ImageDataBlock::Process() {
  // The same checks as the image property block, so either both blocks are written or neither is.
  if (!FWriter->HasOption(TWriterBaseOption::Image) || FWriter->HasLowMemory()) return true;
  // A full-size flattened copy, which is why low memory skips this block.
  const std::unique_ptr<TTesselBitmap> flat = FlattenDocument(*FWriter->Document());
  return TVersion5WriterData::WritePixelData(Out(), vld::ImageData, uint32_t(vld::ImageOwner), *flat,
                                             FWriter->HasOption(TWriterBaseOption::Compression),
                                             GetDataProgressEvent(*flat));
}

}  // namespace velvorin
