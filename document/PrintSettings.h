#pragma once
// Where and how a document is placed on the printed page. Not Valid until the
// readers, the print preview or the printer set the defaults.
#include <cstdint>

#include "platform/EnumSet.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TDocumentDataPrintSettingsOption : uint8_t {
  Center,
  Scale,
  SelectionOnly,
  CutMarks,
  Caption,
  Negative,
  FitToPaper
};
using TDocumentDataPrintSettingsOptions = TEnumSet<TDocumentDataPrintSettingsOption>;

class TDocumentDataPrintSettings {
 public:
  bool Valid() const { return FValid; }
  void SetValid(bool Value) { FValid = Value; }
  const TPoint& Position() const { return FPosition; }
  void SetPosition(const TPoint& Value) { FPosition = Value; }
  // Percent.
  int32_t Scale() const { return FScale; }
  void SetScale(int32_t Value) { FScale = Value; }
  TDocumentDataPrintSettingsOptions Options() const { return FOptions; }
  void SetOptions(TDocumentDataPrintSettingsOptions Value) { FOptions = Value; }
  const TColorRGB8& Background() const { return FBackground; }
  void SetBackground(const TColorRGB8& Value) { FBackground = Value; }

  void SetDefaults();
  // Copies all five values; a null source changes nothing.
  void Assign(const TDocumentDataPrintSettings* Src);

 private:
  bool FValid = false;
  TPoint FPosition{0, 0};
  int32_t FScale = 100;
  TDocumentDataPrintSettingsOptions FOptions;
  TColorRGB8 FBackground{255, 255, 255};
};

}  // namespace velvorin
