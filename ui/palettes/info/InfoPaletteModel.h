#pragma once
// What the Info palette shows: ten read-outs in four groups (document size and
// resolution, colour, pointer position, selection size) and the options that say in
// which unit lengths and in how many bits colours show. Each read-out keeps the unit
// and resolution it was set in, so a change of unit reaches the size at once and the
// position at the next pointer move. No Qt here.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EnumNames.h"
#include "services/MeasurementUnit.h"
#include "services/interfaces/SessionStore.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class IPreferences;
class TDocumentData;

enum class TInfoFrameDisplayUnit : uint8_t { Default, Pixel, Inch, Centimeter, Millimeter };
VELVORIN_ENUM_NAMES(TInfoFrameDisplayUnit, "Default", "Pixel", "Inch", "Centimeter", "Millimeter");
enum class TInfoFrameColorMode : uint8_t { Auto, Always8Bit, Always16Bit };
VELVORIN_ENUM_NAMES(TInfoFrameColorMode, "Auto", "Always8Bit", "Always16Bit");

enum class TInfoReadout : uint8_t {
  SizeW,
  SizeH,
  SizeDpi,
  ColorR,
  ColorG,
  ColorB,
  PositionX,
  PositionY,
  SelectionW,
  SelectionH
};
constexpr size_t InfoReadoutCount = 10;
static_assert(size_t(TInfoReadout::SelectionH) + 1 == InfoReadoutCount);

// A read-out: a number shown in Unit at Dpi (plain numbers are in pixels), or empty.
struct TInfoValue {
  bool Shown = false;
  int32_t Number = 0;
  int32_t Dpi = 0;
  TMeasurementUnit Unit = TMeasurementUnit::Pixel;
};

// The palette's groups as laid out: title, picture of the shared tool images, and
// the rows (caption and the read-out's name, which is also its label's name).
struct TInfoRow {
  const char* Caption;
  const char* Name;
  TInfoReadout Readout;
};
struct TInfoGroup {
  const char* Title;
  int Image;
  std::vector<TInfoRow> Rows;
};
const std::vector<TInfoGroup>& InfoGroups();

class TInfoPaletteModel {
 public:
  // Preferences name the unit of the Default display unit; without them it is pixels.
  explicit TInfoPaletteModel(std::shared_ptr<IPreferences> Preferences);

  // The active document changed: size and selection are read from Data (null: none).
  void SetDocument(int32_t DocumentID, TDocumentData* Data);
  int32_t DocumentID() const { return FDocumentID; }
  void ShowSize(TDocumentData* Data);
  void ShowPosition(bool Show, int32_t X, int32_t Y);
  void ShowSelection(bool Show, int32_t Width, int32_t Height);
  void ShowColor(bool Show, const TColorRGB8& Color);
  // The colour of the document under X, Y (nothing where it is transparent or outside).
  void ShowColorAt(bool Show, TDocumentData* Data, int32_t X, int32_t Y);
  const TInfoValue& Value(TInfoReadout Readout) const { return FValues[size_t(Readout)]; }

  // New options; the size follows at once with Data's size.
  void SetOptions(TInfoFrameDisplayUnit Unit, TInfoFrameColorMode Mode, TDocumentData* Data);
  TInfoFrameDisplayUnit DisplayUnit() const { return FDisplayUnit; }
  TInfoFrameColorMode ColorMode() const { return FColorMode; }
  // The unit lengths show in now.
  TMeasurementUnit Unit() const { return FUnit; }
  void LoadSession(const TSessionValues& Values, TDocumentData* Data);
  void SaveSession(TSessionValues& Values) const;

 private:
  void UpdateUnit();
  void SetNumber(TInfoReadout Readout, int32_t Number);
  void SetLength(TInfoReadout Readout, int32_t Pixels);
  void SetColor(uint32_t R, uint32_t G, uint32_t B);
  void Clear(std::initializer_list<TInfoReadout> Readouts);

  std::shared_ptr<IPreferences> FPreferences;
  std::array<TInfoValue, InfoReadoutCount> FValues{};
  int32_t FDocumentID = -1;
  int32_t FDocumentDpi = 0;
  TInfoFrameDisplayUnit FDisplayUnit = TInfoFrameDisplayUnit::Default;
  TInfoFrameColorMode FColorMode = TInfoFrameColorMode::Auto;
  TMeasurementUnit FUnit = TMeasurementUnit::Pixel;
};

}  // namespace velvorin
