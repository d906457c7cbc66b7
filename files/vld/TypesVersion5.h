#pragma once
// The records and codes of the VLD document file, version 5: the 24-byte header, the
// 8-byte block descriptor, the block IDs and the conversions between the engine's
// values and the codes stored in the blocks. Little-endian throughout.
#include <cstdint>
#include <string>
#include <string_view>

#include "document/Layer.h"
#include "document/PrintSettings.h"
#include "document/ToolSettings.h"
#include "tessel/Bitmap.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

// Naturally aligned: no field needs packing, and references to fields stay aligned.
struct TVLDFileHeader5 {
  char ID[3] = {'V', 'L', 'D'};
  uint8_t Version = 5;
  uint32_t DocumentWidth = 0;
  uint32_t DocumentHeight = 0;
  uint32_t Resolution = 0;
  // 0 for 8-bit channels, 3 for 16-bit channels.
  uint32_t ColorMode = 0;
  uint32_t Reserved = 0;
};
struct TVLDBlockDescription5 {
  uint32_t ID = 0;
  uint32_t Size = 0;
};
static_assert(sizeof(TVLDFileHeader5) == 24);
static_assert(sizeof(TVLDBlockDescription5) == 8);

inline constexpr uint32_t VLDColorMode8 = 0;
inline constexpr uint32_t VLDColorMode16 = 3;

bool HasVLDMagic(const char* ID);

namespace vld {

enum TBlockID : uint32_t {
  Thumbnail = 1000,
  DocLayerInfo = 1001,
  GeneralLayer = 1003,
  BitmapLayer = 1004,
  TextLayer = 1005,
  GroupLayer = 1006,
  LayerColor = 1007,
  LayerData = 1008,
  Guides = 1009,
  ImpastoProps = 1010,
  SelectionProps = 1011,
  SelectionData = 1012,
  PrintProps = 1013,
  TextLayerEx = 1014,
  ImpastoLayer = 1015,
  ImageProps = 1100,
  ImageData = 1101,
  CreatorID = 1102,
  EventData = 1103,
  ExifProps = 1104,
  PerspectiveGrid = 1105,
  MirrorPainting = 1107,
  EventVersionEx = 1108,
  EventDataEx = 1109,
  FontEngine = 1110,
  TextData = 1111
};

// Layer kinds of block 1003.
enum TLayerKind : uint8_t { KindBackground = 0, KindPixel = 1, KindText = 2, KindGroup = 3, KindOther = 255 };

// Layer flags of block 1003.
inline constexpr uint32_t FlagVisible = 1u << 0;
inline constexpr uint32_t FlagLockPosition = 1u << 1;
inline constexpr uint32_t FlagLockTransparency = 1u << 2;
inline constexpr uint32_t FlagLockAll = 1u << 3;
inline constexpr uint32_t FlagGroup = 1u << 4;

// Row encodings of the pixel-data blocks.
enum TRowEncoding : uint8_t { EncodingRaw = 0, EncodingRLE = 1, EncodingZlib = 2 };

// Fixed text fields: 256 UTF-16 code units.
inline constexpr int32_t FixedTextUnits = 256;
inline constexpr int32_t FixedTextBytes = 512;

inline constexpr int32_t EventsCreator = 8;
inline constexpr int32_t EventsVersion = 2;
inline constexpr uint8_t FontEngineVersion = 2;
// Owner of the flattened image.
inline constexpr int32_t ImageOwner = -2;

uint8_t LayerKindCode(const TPixelLayer& Layer);
uint32_t LayerFlags(const TPixelLayer& Layer);
// Percent 0..100 to 0..255 and back, so every percentage reads back unchanged.
uint8_t OpacityToByte(int32_t Percent);
uint8_t OpacityFromByte(uint8_t Value);
uint8_t BlendModeCode(TTesselBlendMode Mode);
TTesselBlendMode BlendModeFromCode(uint8_t Code);
// Block 1004.
uint8_t LayerFormatCode(TTesselColorFormat Format);
TTesselColorFormat LayerFormatFromCode(uint8_t Code);
// Blocks 1008, 1012, 1101.
uint8_t DataFormatCode(TTesselColorFormat Format);
TTesselColorFormat DataFormatFromCode(uint8_t Code);
uint32_t PrintOptionsToBits(TDocumentDataPrintSettingsOptions Options);
TDocumentDataPrintSettingsOptions PrintOptionsFromBits(uint32_t Bits);
uint8_t MirrorAxisCode(TPaintCoreMirrorMode Mode);
TPaintCoreMirrorMode MirrorModeFromCode(uint8_t On, uint8_t Code);
// The run-length depth of a format's rows: 24 for RGB8 and Impasto8, 32 for RGBA8,
// else 8.
uint32_t RLEDepth(TTesselColorFormat Format);
int32_t RoundToEven(double Value);

// 512 bytes: at most 255 code units, zero padded.
void PutFixedText(uint8_t* Field, std::string_view Text);
// At most 256 code units up to the first zero unit.
std::string GetFixedText(const uint8_t* Field);

}  // namespace vld
}  // namespace velvorin
