/*
 * Holds the ten read-out values as plain data and turns document queries, pointer reports and
 * colours into them. A setter stores either a plain number (Dpi 0, pixels) or a length stamped
 * with the current document dpi and unit, so formatting later needs nothing else from the model.
 * Each Show method either fills its group or clears it. The display-unit option is resolved into
 * FUnit by UpdateUnit, which runs in the constructor and in SetOptions.
 */
#include "ui/palettes/info/InfoPaletteModel.h"

#include "document/DocumentData.h"
#include "document/SelectionAccess.h"
#include "services/interfaces/Preferences.h"
#include "tessel/ChannelConversation.h"
#include "tools/painting/dropper/Picker.h"

namespace velvorin {

// Built once, on the first call. The order fixes the layout, since the frame puts the first two
// groups on the top row. Each read-out must appear in exactly one row, which the model test
// checks.
const std::vector<TInfoGroup>& InfoGroups() {
  using R = TInfoReadout;
  static const std::vector<TInfoGroup> groups{
      {"Size", 5, {{"W:", "SizeW", R::SizeW}, {"H:", "SizeH", R::SizeH}, {"Dpi:", "SizeDpi", R::SizeDpi}}},
      {"Color", 12, {{"R:", "ColorR", R::ColorR}, {"G:", "ColorG", R::ColorG}, {"B:", "ColorB", R::ColorB}}},
      {"Position", 1, {{"X:", "PositionX", R::PositionX}, {"Y:", "PositionY", R::PositionY}}},
      {"Selection", 2, {{"W:", "SelectionW", R::SelectionW}, {"H:", "SelectionH", R::SelectionH}}}};
  return groups;
}

TInfoPaletteModel::TInfoPaletteModel(std::shared_ptr<IPreferences> Preferences) : FPreferences(std::move(Preferences)) {
  // Resolves FUnit at once, so a Default display unit uses the preferences' unit from the start.
  UpdateUnit();
}

void TInfoPaletteModel::SetNumber(TInfoReadout Readout, int32_t Number) {
  // Plain numbers carry Dpi 0 and the pixel unit, so they are printed unconverted; a dpi of 300
  // shows as 300.
  FValues[size_t(Readout)] = TInfoValue{true, Number, 0, TMeasurementUnit::Pixel};
}

void TInfoPaletteModel::SetLength(TInfoReadout Readout, int32_t Pixels) {
  // Stamps the current dpi and unit on the value; a later change of unit doesn't reach it until it
  // is set again.
  FValues[size_t(Readout)] = TInfoValue{true, Pixels, FDocumentDpi, FUnit};
}

void TInfoPaletteModel::Clear(std::initializer_list<TInfoReadout> Readouts) {
  for (const TInfoReadout readout : Readouts) FValues[size_t(readout)] = TInfoValue{};
}

void TInfoPaletteModel::SetDocument(int32_t DocumentID, TDocumentData* Data) {
  // The id is set first because ShowSelection clears whenever the id is below 0. The dpi is set
  // before ShowSize so lengths use the new document's resolution.
  FDocumentID = DocumentID;
  FDocumentDpi = Data ? Data->Dpi() : 0;
  ShowSize(Data);
  // A present selection shows its mask's width and height. Without data, a selection object, or a
  // present selection, the selection read-outs clear. Position and colour are left untouched.
  if (Data && Data->Selection() && Data->Selection()->IsPresent())
    ShowSelection(true, Data->Selection()->Mask()->Width(), Data->Selection()->Mask()->Height());
  else
    ShowSelection(false, 0, 0);
}

void TInfoPaletteModel::ShowSize(TDocumentData* Data) {
  using R = TInfoReadout;
  // A missing document empties all three size read-outs.
  if (!Data) return Clear({R::SizeW, R::SizeH, R::SizeDpi});
  SetLength(R::SizeW, Data->Width());
  SetLength(R::SizeH, Data->Height());
  SetNumber(R::SizeDpi, Data->Dpi());
}

void TInfoPaletteModel::ShowPosition(bool Show, int32_t X, int32_t Y) {
  // Clears when hidden, and also when no document is active, even if Show is true.
  if (!Show || FDocumentID < 0) return Clear({TInfoReadout::PositionX, TInfoReadout::PositionY});
  SetLength(TInfoReadout::PositionX, X);
  SetLength(TInfoReadout::PositionY, Y);
}

void TInfoPaletteModel::ShowSelection(bool Show, int32_t Width, int32_t Height) {
  if (!Show || FDocumentID < 0) return Clear({TInfoReadout::SelectionW, TInfoReadout::SelectionH});
  SetLength(TInfoReadout::SelectionW, Width);
  SetLength(TInfoReadout::SelectionH, Height);
}

void TInfoPaletteModel::SetColor(uint32_t R, uint32_t G, uint32_t B) {
  SetNumber(TInfoReadout::ColorR, int32_t(R));
  SetNumber(TInfoReadout::ColorG, int32_t(G));
  SetNumber(TInfoReadout::ColorB, int32_t(B));
}

void TInfoPaletteModel::ShowColor(bool Show, const TColorRGB8& Color) {
  if (!Show) return Clear({TInfoReadout::ColorR, TInfoReadout::ColorG, TInfoReadout::ColorB});
  // Only Always16Bit widens 8-bit input through the table (the tests expect 255 to read 32768).
  // Auto and Always8Bit show 0..255 as given.
  if (FColorMode == TInfoFrameColorMode::Always16Bit)
    SetColor(Channel8To16Table[Color.R], Channel8To16Table[Color.G], Channel8To16Table[Color.B]);
  else
    SetColor(Color.R, Color.G, Color.B);
}

void TInfoPaletteModel::ShowColorAt(bool Show, TDocumentData* Data, int32_t X, int32_t Y) {
  TDocumentColorPickerColor color;
  // Hidden, no data, a failed lookup such as a point outside the document, or an invisible colour:
  // each of these clears the colour read-outs.
  if (!Show || !Data || !GetDocumentColorAt(*Data, X, Y, color) || !color.IsVisible()) return ShowColor(false, {});
  // 16-bit documents show raw 16-bit channels unless Always8Bit narrows them through the table.
  if (color.Mode() == TTesselColorMode::RGB16) {
    const TColorRGBA16 c = color.GetRGB16();
    if (FColorMode == TInfoFrameColorMode::Always8Bit)
      SetColor(Channel16To8Table[c.R], Channel16To8Table[c.G], Channel16To8Table[c.B]);
    else
      SetColor(c.R, c.G, c.B);
  } else {
    const TColorRGBA8 c = color.GetRGB8();
    // 8-bit colours go through ShowColor so Always16Bit still widens them. The braces fill
    // TColorRGB8 in B, G, R order, as the tests' {10, 20, 30} reading R 30 bears out.
    ShowColor(true, TColorRGB8{c.B, c.G, c.R});
  }
}

void TInfoPaletteModel::UpdateUnit() {
  switch (FDisplayUnit) {
    case TInfoFrameDisplayUnit::Default:
      // Default follows the preferences' DefaultUnit and falls back to pixels when there are no
      // preferences.
      FUnit = FPreferences
                  ? FPreferences->GetValueAs<TMeasurementUnit>(TPreferencesEntry::DefaultUnit, TMeasurementUnit::Pixel)
                  : TMeasurementUnit::Pixel;
      break;
    case TInfoFrameDisplayUnit::Pixel:
      FUnit = TMeasurementUnit::Pixel;
      break;
    case TInfoFrameDisplayUnit::Inch:
      FUnit = TMeasurementUnit::Inch;
      break;
    case TInfoFrameDisplayUnit::Centimeter:
      FUnit = TMeasurementUnit::Centimeter;
      break;
    case TInfoFrameDisplayUnit::Millimeter:
      FUnit = TMeasurementUnit::Millimeter;
      break;
  }
}

void TInfoPaletteModel::SetOptions(TInfoFrameDisplayUnit Unit, TInfoFrameColorMode Mode, TDocumentData* Data) {
  FDisplayUnit = Unit;
  FColorMode = Mode;
  UpdateUnit();
  // Only the size redraws in the new unit. Position and selection keep their old unit until their
  // next update, and the colour mode applies from the next colour.
  ShowSize(Data);
}

void TInfoPaletteModel::LoadSession(const TSessionValues& Values, TDocumentData* Data) {
  // Starting from the current options means that a missing key, or a name EnumFromNameDef can't
  // match, keeps that option as it is.
  TInfoFrameDisplayUnit unit = FDisplayUnit;
  TInfoFrameColorMode mode = FColorMode;
  if (const auto it = Values.find("Info.DisplayUnit"); it != Values.end()) unit = EnumFromNameDef(it->second, unit);
  if (const auto it = Values.find("Info.ColorMode"); it != Values.end()) mode = EnumFromNameDef(it->second, mode);
  SetOptions(unit, mode, Data);
}

void TInfoPaletteModel::SaveSession(TSessionValues& Values) const {
  // Writes the declared enum names, such as Inch and Always16Bit.
  Values["Info.DisplayUnit"] = EnumName(FDisplayUnit);
  Values["Info.ColorMode"] = EnumName(FColorMode);
}

}  // namespace velvorin
