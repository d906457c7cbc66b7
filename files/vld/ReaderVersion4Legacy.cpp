/*
 * Reads a version-4 legacy file into a new RGB8 document. ReadDocument checks the header, builds
 * the document and calls ParseBlocks, which works through block processors that RegisterBlocks
 * files under their block IDs. Each processor derives from TLegacyBlock, reads a fixed record and
 * mostly acts on the document's active layer, so order matters: a layer-data block (2) creates the
 * layer and makes it active, and the blocks that follow fill it in. Layers flagged for grouping
 * wait in LayersToGroup until a group block links them. Text layers wait in LayersToRender and are
 * rendered only after all blocks are read.
 */
#include "files/vld/ReaderVersion4Legacy.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/DocumentData.h"
#include "files/vld/RLE.h"
#include "files/vld/ReaderRows.h"
#include "platform/TypeName.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace vld4 {

// The code is an index into the table, so code 2 gives Multiply; any code at or past the table's
// 17 entries falls back to Blend.
TTesselBlendMode BlendModeFromCode(uint8_t Code) {
  using B = TTesselBlendMode;
  static constexpr B Codes[] = {B::Blend,      B::Darken,    B::Multiply,     B::Lighten,    B::Screen,
                                B::Difference, B::Exclusion, B::Average,      B::ColorBurn,  B::Substractive,
                                B::ColorDodge, B::HardLight, B::SoftLight,    B::Color,      B::Hue,
                                B::Saturation, B::Luminance};
  return Code < std::size(Codes) ? Codes[Code] : B::Blend;
}

uint8_t OpacityFromByte(uint8_t Value) {
  // Turns a 0..255 byte into a percentage: 128 / 2.55 = 50.196 rounds to 50, and 255 gives 100.
  // The clamp keeps the result in 0..100.
  return uint8_t(std::clamp(std::nearbyint(double(Value) / 2.55), 0.0, 100.0));
}

// Scales the code by 1.35 and rounds, so code 20 gives a size of 27.
int32_t FontSizeFromCode(uint8_t Code) { return int32_t(std::nearbyint(double(Code) * 1.35)); }

}  // namespace vld4

namespace {

// A short string field: a length byte and that many Windows-1252 characters.
std::string ShortString(const uint8_t* Field, size_t FieldSize) {
  // The length byte is capped at FieldSize - 1, so it never reads past the field. In a 51-byte
  // field a length byte of 200 reads 50 characters. FieldSize must be at least 1.
  const size_t length = std::min<size_t>(Field[0], FieldSize - 1);
  return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(Field + 1), length));
}

// A wide fixed field without its trailing code units below 33.
std::string WideFixed(const uint8_t* Field, size_t Units) {
  std::u16string text;
  // Each code unit is a little-endian byte pair. The loop below then drops trailing units below
  // 33, which covers zero padding and spaces.
  for (size_t i = 0; i < Units; ++i) text.push_back(char16_t(Field[2 * i] | (Field[2 * i + 1] << 8)));
  while (!text.empty() && text.back() < 33) text.pop_back();
  return Utf16ToUtf8(text);
}

std::vector<uint8_t> ReadBytes(TStream& Data, size_t Count) {
  // The vector is sized first, so ReadBuffer fills exactly Count bytes of it.
  std::vector<uint8_t> bytes(Count);
  Data.ReadBuffer(bytes.data(), Count);
  return bytes;
}

int32_t Int(const std::vector<uint8_t>& B, size_t Offset) {
  int32_t v;
  // memcpy reads the four bytes at Offset in native byte order with no alignment needed. The
  // caller must keep Offset + 4 within the vector.
  std::memcpy(&v, B.data() + Offset, 4);
  return v;
}

float Single(const std::vector<uint8_t>& B, size_t Offset) {
  float v;
  // Same as Int, but reinterprets the four bytes as a float.
  std::memcpy(&v, B.data() + Offset, 4);
  return v;
}

// Rows of a layer or impasto bitmap: planar colour rows, interleaved relief rows.
// False when the read fails; a run-length row that does not fit ends the bitmap
// early, which still counts as read.
bool ReadLegacyPixels(TStream& Data, TTesselBitmap& Bitmap, uint8_t Compression, const TReaderRowProgress& Progress) {
  const int32_t width = Bitmap.Width();
  const TTesselColorFormat format = Bitmap.ColorFormat();
  const bool impasto = format == TTesselColorFormat::Impasto8;
  // Colour rows are planar with four planes of Width bytes each, even for grey and RGB. Relief
  // rows are three interleaved bytes a pixel.
  const int32_t n = impasto ? 3 : 4;
  if (format != TTesselColorFormat::Gray8 && format != TTesselColorFormat::RGB8 &&
      format != TTesselColorFormat::RGBA8 && !impasto)
    return false;
  // Only 0 (raw) and 2 (run-length) are accepted.
  if (Compression != 0 && Compression != 2) return false;
  const int64_t rowBytes = int64_t(n) * width;
  if (rowBytes > MaxRowPacketBytes) return false;
  // The decoder may write up to four planes of Width bytes even for three-byte relief
  // rows (a last run can overshoot the row), so the buffer holds what it is told it may.
  const int64_t capacity = 4 * int64_t(width);
  // Sized to the larger of the row and the decoder's capacity. For impasto, 3 * width is less than
  // 4 * width.
  std::vector<uint8_t> planes(size_t(std::max(rowBytes, capacity)));
  std::vector<uint8_t> pixels(size_t(width) * Bitmap.Bpp());
  std::vector<uint8_t> packed;
  const TRLEDecoder decoder(8);
  TStreamHelper in(Data);
  // Paired with EndUpdate below. The catch turns a throwing read into false, so EndUpdate still
  // runs.
  Bitmap.BeginUpdate();
  bool ok = true;
  try {
    for (int32_t y = 0; y < Bitmap.Height(); ++y) {
      if (Compression == 0) {
        Data.ReadBuffer(planes.data(), size_t(rowBytes));
      } else {
        const uint32_t length = in.ReadCardinal();
        // A packed row must be shorter than 8 * width and fit in what remains. Otherwise the loop
        // stops, later rows keep their contents and ok stays true.
        if (int64_t(length) >= 8 * int64_t(width) || int64_t(length) > Data.Remaining()) break;
        packed.resize(length);
        Data.ReadBuffer(packed.data(), length);
        const uint8_t* source = packed.data();
        if (!decoder.Decode(source, planes.data(), int32_t(length), int32_t(rowBytes), int32_t(capacity))) break;
      }
      if (impasto || format == TTesselColorFormat::Gray8) {
        // Gray8 takes the first plane as it is; impasto rows are already interleaved.
        std::copy_n(planes.data(), pixels.size(), pixels.data());
      } else {
        const int32_t bpp = Bitmap.Bpp();
        for (int32_t x = 0; x < width; ++x)
          for (int32_t k = 0; k < bpp; ++k) pixels[size_t(x) * bpp + k] = planes[size_t(k) * width + x];
      }
      TTesselBitmapHelper::WriteHorzLine(Bitmap, 0, y, width, pixels.data());
      // One progress call for each row written.
      if (Progress) Progress();
    }
  } catch (const std::exception&) {
    ok = false;
  }
  Bitmap.EndUpdate();
  return ok;
}

// Mask rows: raw, or run-length packets without length fields.
bool ReadLegacyMask(TStream& Data, TTesselBitmap& Mask, uint8_t Compression) {
  const int32_t width = Mask.Width();
  if (Compression != 0 && Compression != 2) return false;
  std::vector<uint8_t> row(static_cast<size_t>(width));
  std::vector<uint8_t> ahead;
  const TRLEDecoder decoder(8);
  Mask.BeginUpdate();
  bool ok = true;
  try {
    for (int32_t y = 0; y < Mask.Height(); ++y) {
      if (Compression == 0) {
        Data.ReadBuffer(row.data(), row.size());
      } else {
        const int64_t start = Data.Position();
        // Mask packets carry no length, so the code reads ahead up to 2 * width bytes, or what is
        // left. With width 100 it reads 200 bytes.
        ahead.resize(size_t(std::min<int64_t>(2 * int64_t(width), std::max<int64_t>(Data.Remaining(), 0))));
        Data.ReadBuffer(ahead.data(), ahead.size());
        const uint8_t* source = ahead.data();
        if (!decoder.Decode(source, row.data(), int32_t(ahead.size()), width, width)) break;
        // Decode moves source past the bytes it used. The stream is set back to just after them:
        // if 37 of the 200 bytes were used, it goes to start + 37.
        Data.SetPosition(start + (source - ahead.data()));
      }
      TTesselBitmapHelper::WriteHorzLine(Mask, 0, y, width, row.data());
    }
  } catch (const std::exception&) {
    ok = false;
  }
  Mask.EndUpdate();
  return ok;
}

// TSelf gives each block its own log category and the type name used in error reports.
template <class TSelf>
class TLegacyBlock : public TReaderBaseBlockProcessor {
 public:
  explicit TLegacyBlock(TReaderVersion4Legacy& Reader) : TReaderBaseBlockProcessor(&Reader), FReader(Reader) {}

 protected:
  using Log = TLog<TSelf>;
  static std::string Name() { return TypeNameOf<TSelf>(); }
  TDocumentData& Doc() { return *FReader.Document(); }
  bool SizeOk(bool Ok, const TVLDBlockDescription5& Block, bool Logged) {
    // On a wrong size this records InvalidBlock and returns false, so the caller reads nothing.
    // Logged only controls the warning.
    if (Ok) return true;
    if (Logged) Log::Warning("Block %d invalid size", Block.ID);
    FReader.SetError(TReaderBlocksError::InvalidBlock, Name());
    return false;
  }
  TPixelLayer* Active(std::initializer_list<TLayerStyle> Styles) {
    // Returns the active layer only when its style is one of Styles; otherwise it records
    // WrongBlockData and returns null.
    TPixelLayer* layer = Doc().Layer()->Active();
    if (layer && std::find(Styles.begin(), Styles.end(), layer->Style()) != Styles.end()) return layer;
    Log::Warning("Layer not found");
    FReader.SetError(TReaderBlocksError::WrongBlockData, Name());
    return nullptr;
  }
  void CheckFont(TTextLayer& Layer) {
    std::string font = Layer.FontName();
    TLayerFontStyle style = Layer.FontStyle();
    // ValidateFont may change the name and style, which are written back either way. A failed
    // check also marks the layer with Warning.
    const bool ok = FReader.ValidateFont(font, style);
    Layer.SetFontName(font);
    Layer.SetFontStyle(style);
    if (!ok) MarkWarning(Layer);
  }
  static void MarkWarning(TPixelLayer& Layer) {
    TLayerOptions options = Layer.Options();
    options.Include(TLayerOption::Warning);
    Layer.SetOptions(options);
  }
  // A failed read leaves the bitmap's default and marks the layer.
  void ReadOrReset(TStream& Data, TPixelLayer& Layer, TTesselBitmap& Bitmap, const TReaderRowProgress& Progress) {
    // If the pixels cannot be read, the bitmap is refilled with its format's default and the layer
    // is marked damaged. A format without a default aborts the read.
    if (ReadLegacyPixels(Data, Bitmap, FReader.Compression(), Progress)) return;
    if (ResetToDefault(Bitmap)) {
      MarkWarning(Layer);
      FReader.AddMessage(TReaderBaseMessage::DamagedLayers, Layer.Name());
    } else {
      Log::Warning("Read error");
      FReader.SetError(TReaderBlocksError::Abort, Name());
    }
  }

  TReaderVersion4Legacy& FReader;
};

// Declares one block class that only overrides Process; the definitions follow below.
#define LEGACY_BLOCK(Name)                                                   \
  class Name : public TLegacyBlock<Name> {                                   \
   public:                                                                   \
    using TLegacyBlock::TLegacyBlock;                                        \
    void Process(const TVLDBlockDescription5& Block, TStream& Data) override; \
  };

LEGACY_BLOCK(TReaderVersion4LegacyImageDataBlock)
LEGACY_BLOCK(TReaderVersion4LegacyLayerDataBlock)
LEGACY_BLOCK(TReaderVersion4LegacyLayerGroupBlock)
LEGACY_BLOCK(TReaderVersion4LegacyNormalLayerBlock)
LEGACY_BLOCK(TReaderVersion4LegacyTextLayerBlock)
LEGACY_BLOCK(TReaderVersion4LegacyGuidesBlock)
LEGACY_BLOCK(TReaderVersion4LegacyPrintSettingsBlock)
LEGACY_BLOCK(TReaderVersion4LegacyOldSelectionBlock)
LEGACY_BLOCK(TReaderVersion4LegacyImpastoSettingsBlock)
LEGACY_BLOCK(TReaderVersion4LegacyImpastoLayerBlock)
LEGACY_BLOCK(TReaderVersion4LegacyLayerWideNameBlock)
LEGACY_BLOCK(TReaderVersion4LegacySelectionsBlock)
LEGACY_BLOCK(TReaderVersion4LegacyLayerColorBlock)
LEGACY_BLOCK(TReaderVersion4LegacyWideTextLinesBlock)
LEGACY_BLOCK(TReaderVersion4LegacyWideFontNameBlock)

#undef LEGACY_BLOCK

void TReaderVersion4LegacyImageDataBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The record holds the layer count at 0, the active layer at 4 and the compression byte at 8. A
  // wrong size aborts the whole read.
  if (Block.Size != 12) {
    FReader.SetError(TReaderBlocksError::InvalidBlock, Name());
    FReader.SetError(TReaderBlocksError::Abort, Name());
    return;
  }
  const auto b = ReadBytes(Data, 12);
  FReader.SetActiveLayer(Int(b, 4));
  FReader.SetCompression(b[8]);
  // Twenty progress steps are planned for each layer, so 3 layers give 60 steps. The total is
  // clamped to int32 range.
  FReader.InitProgress(int32_t(std::clamp<int64_t>(int64_t(Int(b, 0)) * 20, 0, INT32_MAX)));
}

void TReaderVersion4LegacyLayerDataBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The record holds the style at 0, the name at 1 (51 bytes), the group flag at 52, visibility at
  // 54, opacity at 55, the blend code at 56 and locks at 57..59.
  if (!SizeOk(Block.Size == 61, Block, true)) return;
  const auto b = ReadBytes(Data, 61);
  const std::string name = ShortString(&b[1], 51);
  TLayerAccess& layers = *Doc().Layer();
  const int32_t before = layers.Count();
  const uint8_t opacity = vld4::OpacityFromByte(b[55]);
  const TTesselBlendMode blend = vld4::BlendModeFromCode(b[56]);
  // The first layer always becomes a white background, whatever its style byte says, and the
  // opacity and blend read above are not applied to it.
  if (before == 0) {
    layers.NewBackground(name, TColorRGB8{255, 255, 255}, TLayerColor::Default());
  } else if (b[0] == 0) {
    layers.NewPixel(name, 0, 0, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, opacity, TLayerColor::Default(),
                    blend, false, -1);
  } else if (b[0] == 1) {
    layers.NewText(name, opacity, TLayerColor::Default(), blend, false, -1);
  } else {
    Log::Warning("Unsupported layer style %d", b[0]);
  }
  // A layer counts as made only when Count grew; the new layer is then taken to be the active one.
  TPixelLayer* layer = layers.Count() > before ? layers.Active() : nullptr;
  if (!layer || layer->Style() == TLayerStyle::Group) {
    Log::Warning("Layer not found");
    FReader.SetError(TReaderBlocksError::WrongBlockData, Name());
    return;
  }
  layer->SetVisible(b[54] == 255);
  // Locks are applied only to layers whose bitmap is not RGB8.
  if (layer->Pixel()->ColorFormat() != TTesselColorFormat::RGB8) {
    TLayerLocking locks;
    if (b[57] == 255) locks.Include(TLayerLock::Position);
    if (b[58] == 255) locks.Include(TLayerLock::Transparency);
    if (b[59] == 255) locks.Include(TLayerLock::All);
    layer->SetLocking(locks);
  }
  // Flagged layers wait here until the next group block links them.
  if (b[52] != 0) FReader.LayersToGroup().push_back(layer);
}

// The name field starts at offset 4. Byte 55 set to 0 means the group is expanded, and byte 56 set
// to 255 means it is visible.
void TReaderVersion4LegacyLayerGroupBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!SizeOk(Block.Size == 58, Block, true)) return;
  const auto b = ReadBytes(Data, 58);
  Doc().Layer()->NewGroup(ShortString(&b[4], 51), TLayerColor::Default(), false, -1);
  auto* group = dynamic_cast<TGroupLayer*>(Doc().Layer()->Active());
  auto& waiting = FReader.LayersToGroup();
  if (group)
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) group->LinkLayer(*it, false);
  // The list is cleared even when no group was made, so those layers never go into a later group.
  waiting.clear();
  if (group) {
    group->SetVisible(b[56] == 255);
    group->SetExpanded(b[55] == 0);
  } else {
    Log::Warning("Layer not found");
    FReader.SetError(TReaderBlocksError::WrongBlockData, Name());
  }
  // A group uses up one layer's 20-step progress slice.
  FReader.StepProgressToNextSlice();
}

void TReaderVersion4LegacyNormalLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The record holds top, left, height and width, in that order.
  if (!SizeOk(Block.Size >= 16, Block, true)) return;
  const auto b = ReadBytes(Data, 16);
  TPixelLayer* layer = Active({TLayerStyle::Pixel});
  if (!layer) return;
  const int32_t top = TReaderBase::BoundedPosition(Int(b, 0)), left = TReaderBase::BoundedPosition(Int(b, 4));
  const int32_t height = Int(b, 8), width = Int(b, 12);
  TTesselBitmap& pixel = *layer->Pixel();
  // A bitmap with no format yet gets RGBA8.
  const TTesselColorFormat format = pixel.ColorFormat() == TTesselColorFormat::None ? TTesselColorFormat::RGBA8
                                                                                    : pixel.ColorFormat();
  if (width != 0 && height != 0) {
    if (!FReader.ReserveBitmap(width, height, format)) {
      FReader.SetError(TReaderBlocksError::Abort, Name());
      return;
    }
    pixel.SetSize(width, height, format);
    // Right and bottom are summed in int64, so a large left plus width cannot overflow int32
    // before the float conversion.
    layer->SetLocation(TFloatRect{float(left), float(top), float(int64_t(left) + width), float(int64_t(top) + height)});
    // Steps progress every height / 20 rows: height 1000 steps every 50 rows, 20 steps in all.
    // Below 20 rows the limit is 0 and every row steps.
    const int32_t limit = height / 20;
    ReadOrReset(Data, *layer, pixel, [this, limit, counter = int32_t(0)]() mutable {
      if (++counter >= limit) {
        counter = 0;
        FReader.StepProgress();
      }
    });
    return;
  }
  // A zero size reads no pixels: the layer covers the document and is marked with Warning.
  pixel.SetSize(Doc().Width(), Doc().Height(), format);
  layer->SetLocation(TFloatRect{0, 0, float(Doc().Width()), float(Doc().Height())});
  MarkWarning(*layer);
}

void TReaderVersion4LegacyTextLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The record holds the rectangle, the font name at 16, the size code at 67, the style at 68,
  // anti-aliasing at 69, the colour as B, G, R at 70..72 and the line count at 100.
  if (!SizeOk(Block.Size > 100, Block, true)) return;
  const auto b = ReadBytes(Data, 101);
  auto* layer = static_cast<TTextLayer*>(Active({TLayerStyle::Text}));
  if (!layer) return;
  const int32_t top = TReaderBase::BoundedPosition(Int(b, 0)), left = TReaderBase::BoundedPosition(Int(b, 4));
  const int32_t height = Int(b, 8), width = Int(b, 12);
  layer->SetLocation(TFloatRect{float(left), float(top), float(int64_t(left) + width), float(int64_t(top) + height)});
  layer->SetFontName(ShortString(&b[16], 51));
  layer->SetFontSize(vld4::FontSizeFromCode(b[67]));
  const TLayerFontStyle styles[] = {TLayerFontStyle::Regular, TLayerFontStyle::Italic, TLayerFontStyle::Bold,
                                    TLayerFontStyle::BoldItalic};
  // Style bytes above 3 fall back to Regular.
  layer->SetFontStyle(b[68] <= 3 ? styles[b[68]] : TLayerFontStyle::Regular);
  layer->SetFontOptions(b[69] == 255 ? TLayerFontOptions{TLayerFontOption::AntiAlias} : TLayerFontOptions{});
  layer->SetFontColor(TColorRGB8{b[72], b[71], b[70]});
  CheckFont(*layer);
  const uint8_t lines = b[100];
  layer->TextData().clear();
  uint8_t field[256];
  // Each line is a 256-byte short-string field. Reading stops early when fewer than 256 bytes
  // remain.
  for (uint8_t i = 0; i < lines && Data.Remaining() >= 256; ++i) {
    Data.ReadBuffer(field, sizeof field);
    layer->TextData().push_back(ShortString(field, sizeof field));
  }
  // Rendered in ReadDocument once all blocks are read.
  FReader.LayersToRender().push_back(layer);
  FReader.StepProgressToNextSlice();
}

void TReaderVersion4LegacyGuidesBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The record holds a guide count and a visibility byte. Each guide then takes 5 bytes: an
  // orientation byte and an int32 position.
  if (!SizeOk(Block.Size >= 5, Block, false)) return;
  const auto b = ReadBytes(Data, 5);
  const int32_t count = Int(b, 0);
  if (count <= 0) return;
  // The count is checked against what remains, so 10 guides need 50 bytes.
  if (int64_t(count) * 5 > Data.Remaining()) {
    FReader.SetError(TReaderBlocksError::WrongBlockData, Name());
    return;
  }
  TStreamHelper in(Data);
  TGridAccess& grid = *Doc().Grid();
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t orientation = in.ReadByte();
    const int32_t position = in.ReadInteger();
    // An orientation above 1 is consumed but adds no guide.
    if (orientation <= 1) grid.AddGuide(position, TTesselGuideOrientation(orientation));
  }
  grid.SetGuidesVisible(b[4] != 0);
}

void TReaderVersion4LegacyPrintSettingsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!SizeOk(Block.Size == 44, Block, false)) return;
  const auto b = ReadBytes(Data, 44);
  using P = TDocumentDataPrintSettingsOption;
  TDocumentDataPrintSettings& print = *Doc().PrintSettings();
  // Defaults come first, so fields the record lacks keep their default values.
  print.SetDefaults();
  TDocumentDataPrintSettingsOptions options;
  const std::pair<size_t, P> marks[] = {{24, P::FitToPaper}, {25, P::Center},  {26, P::SelectionOnly},
                                        {41, P::CutMarks},   {42, P::Caption}, {43, P::Negative}};
  for (const auto& [offset, option] : marks)
    if (b[offset] == 255) options.Include(option);
  print.SetOptions(options);
  print.SetBackground(TColorRGB8{b[37], b[38], b[39]});
}

// Blocks 8 and 12: records and masks of saved selections.
template <class TBlock>
void ReadSelections(TBlock& Block, TReaderVersion4Legacy& Reader, TStream& Data, bool Wide) {
  // Reads the count and active index, then for each selection: a name field (100 bytes of 50
  // UTF-16 units in the wide form, otherwise a 256-byte short string), left, top, width, height,
  // 256 further bytes in the wide form, then the mask rows.
  TStreamHelper in(Data);
  const int32_t count = in.ReadInteger();
  const int32_t active = in.ReadInteger();
  TSelections& selections = *Reader.Document()->Selections();
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    if (Wide) {
      const auto field = ReadBytes(Data, 100);
      name = WideFixed(field.data(), 50);
    } else {
      const auto field = ReadBytes(Data, 256);
      name = ShortString(field.data(), 256);
    }
    const int32_t left = TReaderBase::BoundedPosition(in.ReadInteger());
    const int32_t top = TReaderBase::BoundedPosition(in.ReadInteger());
    const int32_t width = in.ReadInteger(), height = in.ReadInteger();
    if (Wide) ReadBytes(Data, 256);
    // A bitmap that cannot be reserved aborts the read and leaves the remaining selections unread.
    if (!Reader.ReserveBitmap(width, height, TTesselColorFormat::Gray8)) {
      Reader.SetError(TReaderBlocksError::Abort, TypeNameOf<TBlock>());
      return;
    }
    TSelectionItem* item = selections.Add();
    item->SetName(name);
    item->SetLocation(TRect{left, top, int32_t(int64_t(left) + width), int32_t(int64_t(top) + height)});
    item->Mask()->SetSize(width, height, TTesselColorFormat::Gray8);
    // An empty mask reads no rows. A failed mask read does not stop the loop.
    if (!item->Mask()->Empty()) ReadLegacyMask(Data, *item->Mask(), Reader.Compression());
  }
  selections.SetActiveIndex(active);
}

void TReaderVersion4LegacyOldSelectionBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!SizeOk(Block.Size >= 8, Block, false)) return;
  ReadSelections(*this, FReader, Data, false);
}

void TReaderVersion4LegacySelectionsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!SizeOk(Block.Size >= 8, Block, false)) return;
  ReadSelections(*this, FReader, Data, true);
}

void TReaderVersion4LegacyImpastoSettingsBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The record holds five floats followed by a flag byte, all passed to SetImpastoLighting.
  if (!SizeOk(Block.Size == 21, Block, false)) return;
  const auto b = ReadBytes(Data, 21);
  TTesselImpasto& impasto = *Doc().Data()->Impasto();
  float values[5];
  for (int i = 0; i < 5; ++i) values[i] = Single(b, size_t(4 * i));
  SetImpastoLighting(impasto, values, b[20] != 0);
}

void TReaderVersion4LegacyImpastoLayerBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!SizeOk(Block.Size >= 8, Block, true)) return;
  const auto b = ReadBytes(Data, 8);
  TPixelLayer* layer = Active({TLayerStyle::Pixel, TLayerStyle::Text, TLayerStyle::Group});
  if (!layer) return;
  // Width comes before height here, unlike the layer block.
  const int32_t width = Int(b, 0), height = Int(b, 4);
  // Returns without reading the rows when the size is not positive or the layer already has
  // impasto.
  if (width <= 0 || height <= 0 || layer->HasImpasto()) return;
  if (!FReader.ReserveBitmap(width, height, TTesselColorFormat::Impasto8)) {
    FReader.SetError(TReaderBlocksError::Abort, Name());
    return;
  }
  layer->AddImpasto();
  TTesselBitmap& impasto = *layer->Impasto();
  // A bitmap with no format yet gets Impasto8.
  impasto.SetSize(width, height, impasto.ColorFormat() == TTesselColorFormat::None ? TTesselColorFormat::Impasto8
                                                                                   : impasto.ColorFormat());
  ReadOrReset(Data, *layer, impasto, {});
}

void TReaderVersion4LegacyLayerWideNameBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The name is 50 UTF-16 units.
  if (!SizeOk(Block.Size == 100, Block, true)) return;
  const auto b = ReadBytes(Data, 100);
  if (TPixelLayer* layer = Active({TLayerStyle::Pixel, TLayerStyle::Text, TLayerStyle::Group}))
    layer->SetName(WideFixed(b.data(), 50));
}

void TReaderVersion4LegacyLayerColorBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  if (!SizeOk(Block.Size == 3, Block, true)) return;
  const auto b = ReadBytes(Data, 3);
  // The bytes are passed in reverse order, b[2] first.
  if (TPixelLayer* layer = Active({TLayerStyle::Pixel, TLayerStyle::Text, TLayerStyle::Group}))
    layer->SetColor(TLayerColor::Create(b[2], b[1], b[0]));
}

void TReaderVersion4LegacyWideTextLinesBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // Holds a count byte, then 512-byte fields of 256 UTF-16 units each. The lines replace the
  // layer's text; reading stops when fewer than 512 bytes remain.
  if (!SizeOk(Block.Size != 0, Block, true)) return;
  const uint8_t count = TStreamHelper(Data).ReadByte();
  auto* layer = static_cast<TTextLayer*>(Active({TLayerStyle::Text}));
  if (!layer) return;
  layer->TextData().clear();
  for (uint8_t i = 0; i < count && Data.Remaining() >= 512; ++i) {
    const auto field = ReadBytes(Data, 512);
    layer->TextData().push_back(WideFixed(field.data(), 256));
  }
}

void TReaderVersion4LegacyWideFontNameBlock::Process(const TVLDBlockDescription5& Block, TStream& Data) {
  // The font name is 100 UTF-16 units, checked like the short form.
  if (!SizeOk(Block.Size == 200, Block, true)) return;
  const auto b = ReadBytes(Data, 200);
  auto* layer = static_cast<TTextLayer*>(Active({TLayerStyle::Text}));
  if (!layer) return;
  layer->SetFontName(WideFixed(b.data(), 100));
  CheckFont(*layer);
}

}  // namespace

void TReaderVersion4Legacy::StepProgressToNextSlice() {
  // Twenty steps make one layer's slice, matching the count * 20 set by the image data block.
  for (int i = 0; i < 20; ++i) StepProgress();
}

void TReaderVersion4Legacy::RegisterBlocks() {
  // Each processor is filed under the block ID it reads.
  Register(0, std::make_unique<TReaderVersion4LegacyImageDataBlock>(*this));
  Register(2, std::make_unique<TReaderVersion4LegacyLayerDataBlock>(*this));
  Register(3, std::make_unique<TReaderVersion4LegacyLayerGroupBlock>(*this));
  Register(4, std::make_unique<TReaderVersion4LegacyNormalLayerBlock>(*this));
  Register(5, std::make_unique<TReaderVersion4LegacyTextLayerBlock>(*this));
  Register(6, std::make_unique<TReaderVersion4LegacyGuidesBlock>(*this));
  Register(7, std::make_unique<TReaderVersion4LegacyPrintSettingsBlock>(*this));
  Register(8, std::make_unique<TReaderVersion4LegacyOldSelectionBlock>(*this));
  Register(9, std::make_unique<TReaderVersion4LegacyImpastoSettingsBlock>(*this));
  Register(10, std::make_unique<TReaderVersion4LegacyImpastoLayerBlock>(*this));
  Register(11, std::make_unique<TReaderVersion4LegacyLayerWideNameBlock>(*this));
  Register(12, std::make_unique<TReaderVersion4LegacySelectionsBlock>(*this));
  Register(13, std::make_unique<TReaderVersion4LegacyLayerColorBlock>(*this));
  Register(14, std::make_unique<TReaderVersion4LegacyWideTextLinesBlock>(*this));
  Register(15, std::make_unique<TReaderVersion4LegacyWideFontNameBlock>(*this));
}

std::unique_ptr<TDocumentData> TReaderVersion4Legacy::ReadDocument(const std::string& FileName,
                                                                   const std::string& UndoCaption,
                                                                   int32_t HistoryCount, const std::string& AppName,
                                                                   bool& ReadResult) {
  // ReadResult stays false unless ParseBlocks succeeds.
  ReadResult = false;
  TStream* stream = Stream();
  if (!stream || stream->Size() < int64_t(sizeof FHeader)) return nullptr;
  stream->SetPosition(0);
  stream->ReadBuffer(&FHeader, sizeof FHeader);
  // Needs the magic, version 4 and a size IsSizeOk accepts; otherwise no document is made.
  if (!HasVLDMagic(FHeader.ID) || FHeader.Version != 4 || !IsSizeOk(FHeader.Width, FHeader.Height)) return nullptr;
  FDocument = std::make_unique<TDocumentData>(FileName, int32_t(FHeader.Width), int32_t(FHeader.Height),
                                              int32_t(FHeader.Dpi), TTesselColorMode::RGB8, UndoCaption,
                                              HistoryCount, true, AppName);
  TTesselDocument* engine = FDocument->Data();
  // Paired with EndUpdate on both the normal and the throwing path.
  engine->BeginUpdate();
  try {
    ReadResult = ParseBlocks();
    // Set only after all layers exist, from the index the image data block recorded.
    FDocument->Layer()->SetActiveIndex(FActiveLayer);
    if (!FLayersToRender.empty()) {
      for (TTextLayer* layer : FLayersToRender) {
        try {
          // A text layer that fails to render is logged and kept, and the read still counts. A
          // layer without a name gets one from UpdateName.
          if (MayRenderTextLayer(*layer, FDocument->Width(), FDocument->Height())) layer->UpdateText();
        } catch (const std::exception& e) {
          TLog<TReaderVersion4Legacy>::Warning("Text layer %s not rendered: %s", layer->Name(), e.what());
        }
        if (layer->Name().empty()) layer->UpdateName();
      }
      // Added once whenever any text layer was queued.
      AddMessage(TReaderBaseMessage::TextLayerConvert);
    }
  } catch (...) {
    engine->EndUpdate();
    throw;
  }
  engine->EndUpdate();
  // Both lists are cleared, so no pointers into this document stay in the reader.
  FLayersToGroup.clear();
  FLayersToRender.clear();
  // On failure the document is dropped and null is returned. Otherwise it is moved out, which
  // leaves FDocument empty.
  if (!ReadResult) FDocument.reset();
  return std::move(FDocument);
}

}  // namespace velvorin
