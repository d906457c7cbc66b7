/*
 * Implements the palette's rules over four optional services. Swatch checks its index against
 * SwatchCount, which reads zero for a missing history or library, so the later dereference happens
 * only for a service that exists. Hover and Use both look colours up through Swatch.
 * AddActiveColor and DeleteLast go through CanAdd and CanDelete. The session helpers map
 * TColorSetSwatchSize to and from fixed names.
 */
#include "ui/palettes/colorset/ColorSetPaletteModel.h"

#include "platform/AsciiText.h"
#include "presets/interfaces/ColorsHistory.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

TColorSetPaletteModel::TColorSetPaletteModel(std::shared_ptr<IColorSetLibrary> Library, std::shared_ptr<IColors> Colors,
                                             std::shared_ptr<IColorsHistory> History, std::shared_ptr<IFrames> Frames)
    : FLibrary(std::move(Library)),
      FColors(std::move(Colors)),
      FHistory(std::move(History)),
      FFrames(std::move(Frames)) {}

int TColorSetPaletteModel::SwatchCount(TColorSetStrip Strip) const {
  if (Strip == TColorSetStrip::Recent) return FHistory ? FHistory->ItemCount() : 0;
  return FLibrary ? FLibrary->SwatchCount() : 0;
}

std::optional<TColorRGB8> TColorSetPaletteModel::Swatch(TColorSetStrip Strip, int Index) const {
  if (Index < 0 || Index >= SwatchCount(Strip)) return std::nullopt;
  // A count above zero means the chosen service exists. An empty strip rejects every index,
  // including 0.
  return Strip == TColorSetStrip::Recent ? FHistory->GetItem(Index) : FLibrary->GetSwatch(Index);
}

void TColorSetPaletteModel::Hover(TColorSetStrip Strip, int Index) const {
  if (!FFrames) return;
  if (const std::optional<TColorRGB8> color = Swatch(Strip, Index))
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Color}, *color);
  else
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Color}, TColorRGB8{});
}

bool TColorSetPaletteModel::Use(TColorSetStrip Strip, int Index) const {
  const std::optional<TColorRGB8> color = Swatch(Strip, Index);
  // Nothing is changed, and the history stays untouched, when the colours service is missing.
  if (!color || !FColors) return false;
  FColors->SetActiveColor(*color);
  if (FHistory) FHistory->AddItem(*color);
  return true;
}

bool TColorSetPaletteModel::AddActiveColor() const {
  if (!CanAdd()) return false;
  // CanAdd guarantees that both pointers are non-null here.
  FLibrary->AddSwatch(FColors->GetActiveColor());
  return true;
}

bool TColorSetPaletteModel::DeleteLast() const {
  // Removes index count-1; with 3 swatches it removes index 2. Returns false when the set has one
  // swatch or fewer, or when the library reports failure.
  return CanDelete() && FLibrary->DeleteSwatch(FLibrary->SwatchCount() - 1);
}

namespace {
// The array position equals the enum value: Tiny 0, Small 1, Large 2.
constexpr const char* SwatchSizeNames[] = {"Tiny", "Small", "Large"};
}  // namespace

std::optional<TColorSetSwatchSize> LoadColorSetSwatchSize(const TSessionValues& Values) {
  const auto it = Values.find("ColorSet.SwatchSize");
  if (it == Values.end()) return std::nullopt;
  // Three is the number of names. The first name that matches ignoring letter case wins, so
  // "large" gives Large.
  for (int i = 0; i < 3; ++i)
    if (SameAsciiText(it->second, SwatchSizeNames[i])) return TColorSetSwatchSize(i);
  return std::nullopt;
}

void SaveColorSetSwatchSize(TSessionValues& Values, TColorSetSwatchSize Size) {
  // The enum's numeric value indexes the name table, so the saved text is always in its canonical
  // case.
  Values["ColorSet.SwatchSize"] = SwatchSizeNames[int(Size)];
}

}  // namespace velvorin
