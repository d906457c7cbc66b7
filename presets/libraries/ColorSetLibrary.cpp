/*
 * Holds the current colour set as one vector of swatches that every method edits in place. Each
 * successful change calls Changed, which sends a TColorSetChangedMessage when a messenger was
 * given. Files are read and written through the ACO reader and writer. Sorting and bitmap capture
 * go to helper classes that work on the same vector by reference, and the built-in set comes from
 * a packed table decoded once on first use. Failed checks return false or throw without sending a
 * message.
 */
#include "presets/libraries/ColorSetLibrary.h"

#include <stdexcept>

#include "presets/libraries/ColorSetACOReader.h"
#include "presets/libraries/ColorSetACOWriter.h"
#include "presets/libraries/ColorSetCapture.h"
#include "presets/libraries/ColorSetSorter.h"
#include "services/SafeFileStream.h"
#include "tessel/Bitmap.h"

namespace velvorin {

namespace {

// Packed colours, one 24-bit value each; DefaultColors splits each value into three channel bytes.
constexpr uint32_t DefaultColorValues[] = {
    0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF, 0xE6E6E6, 0xD9D9D9, 0xCCCCCC,
    0xBFBFBF, 0xB3B3B3, 0xA6A6A6, 0x999999, 0x8C8C8C, 0x808080, 0xDF0029, 0xF9F400, 0x009F62, 0x00B2EB,
    0x3D117B, 0xE2007F, 0x737373, 0x666666, 0x595959, 0x4D4D4D, 0x404040, 0x333333, 0x262626, 0x1A1A1A,
    0x0D0D0D, 0x000000, 0xF39E77, 0xF6B580, 0xF9CD8A, 0xFFF99D, 0xC7E19E, 0xA8D59D, 0x89CA9D, 0x8CCCCA,
    0x8DCFF4, 0x94AAD6, 0x9595C6, 0x9681B7, 0xAE88B8, 0xC790BA, 0xF4A0BD, 0xF49F9B, 0xEA6B48, 0xF09450,
    0xF5B757, 0xFDF666, 0xA9D46D, 0x78C470, 0x2FB472, 0x3CB8B5, 0x3FBBEF, 0x5F8AC5, 0x666EB0, 0x6A4F9A,
    0x8E569B, 0xAF5D9C, 0xED6B9E, 0xEC6B76, 0xDF0029, 0xE7651A, 0xEE9C00, 0xF9F400, 0x7DC622, 0x00B03B,
    0x009F62, 0x00A49E, 0x00B2EB, 0x0069B3, 0x324395, 0x3D117B, 0x66097B, 0x92007B, 0xE2007F, 0xE10057,
    0x960018, 0x9B410E, 0xA06800, 0xA8A400, 0x528413, 0x007524, 0x00693F, 0x006D69, 0x00779E, 0x004477,
    0x1E2A63, 0x260751, 0x420451, 0x610051, 0x980053, 0x970038, 0x6C000E, 0x702D07, 0x744A00, 0x7A7700,
    0x3A5F0B, 0x005418, 0x004B2C, 0x004E4B, 0x005572, 0x002F55, 0x131C46, 0x190439, 0x2E0239, 0x440039,
    0x6E003B, 0x6D0026, 0xCBB99C, 0xB98B75, 0x766455, 0x52443C, 0x332A29, 0xC8A46E, 0xA9834F, 0x8C6636,
    0x734D22, 0x5B3714};
// Keeps the table at the count the header promises for DefaultColors.
static_assert(std::size(DefaultColorValues) == 122);

}  // namespace

TColorSetLibrary::TColorSetLibrary(std::shared_ptr<IStandardResources> Resources,
                                   std::shared_ptr<IMessenger> Messenger)
    : FResources(std::move(Resources)), FMessenger(std::move(Messenger)) {}

const std::vector<TColorRGB8>& TColorSetLibrary::DefaultColors() {
  // Built on the first call only, as a function-local static initialised once, and then returned
  // by reference for the rest of the program.
  static const std::vector<TColorRGB8> colors = [] {
    std::vector<TColorRGB8> result;
    for (uint32_t v : DefaultColorValues)
      result.push_back(TColorRGB8{uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t(v >> 16)});
    return result;
  }();
  return colors;
}

void TColorSetLibrary::Changed() {
  // Without a messenger the edit still happens, but no message is sent.
  if (FMessenger) FMessenger->Send<TColorSetChangedMessage>(this);
}

bool TColorSetLibrary::ValidIndex(int32_t Index) const {
  // The sign test comes before the cast, so -1 is rejected instead of wrapping to a huge size_t.
  return Index >= 0 && static_cast<size_t>(Index) < FSwatches.size();
}

void TColorSetLibrary::LoadDefault(bool Append) {
  // Replace mode empties the list first; Append keeps it and adds the 122 colours after it,
  // duplicates included.
  if (!Append) FSwatches.clear();
  const auto& colors = DefaultColors();
  FSwatches.insert(FSwatches.end(), colors.begin(), colors.end());
  Changed();
}

bool TColorSetLibrary::LoadFromFile(const std::string& FileName, bool Append) {
  // A missing file fails before the list is touched.
  if (!FResources->Exists(FileName)) return false;
  if (!Append) FSwatches.clear();
  std::unique_ptr<std::istream> stream = FResources->Load(FileName);
  if (!stream) return false;
  TColorSetACOReader reader(*stream);
  if (!reader.ReadFile()) return false;
  // Read colours go after whatever the list holds, and only a complete successful read sends a
  // message.
  FSwatches.insert(FSwatches.end(), reader.Colors().begin(), reader.Colors().end());
  Changed();
  return true;
}

bool TColorSetLibrary::SaveToFile(const std::string& FileName) {
  TSafeFileStream stream(FileName);
  const bool written = TColorSetACOWriter(&stream).WriteFile(&FSwatches);
  stream.Commit();
  return written;
}

int32_t TColorSetLibrary::AddSwatch(const TColorRGB8& Color) {
  FSwatches.push_back(Color);
  Changed();
  // The new swatch is always last, so its index is the old count: adding to 5 swatches returns 5.
  return static_cast<int32_t>(FSwatches.size() - 1);
}

TColorRGB8 TColorSetLibrary::GetSwatch(int32_t Index) {
  // A bad index throws here, whereas SetSwatch and DeleteSwatch report it by returning false.
  if (!ValidIndex(Index)) throw std::out_of_range("Swatch index out of range");
  return FSwatches[static_cast<size_t>(Index)];
}

bool TColorSetLibrary::SetSwatch(int32_t Index, const TColorRGB8& Color) {
  if (!ValidIndex(Index)) return false;
  FSwatches[static_cast<size_t>(Index)] = Color;
  Changed();
  return true;
}

bool TColorSetLibrary::DeleteSwatch(int32_t Index) {
  if (!ValidIndex(Index)) return false;
  // Later swatches shift down by one, so an index a caller held for a later swatch now names the
  // one after it.
  FSwatches.erase(FSwatches.begin() + Index);
  Changed();
  return true;
}

int32_t TColorSetLibrary::SwatchCount() { return static_cast<int32_t>(FSwatches.size()); }

// Returns a copy, so editing the result leaves the library's list unchanged.
std::vector<TColorRGB8> TColorSetLibrary::Swatches() { return FSwatches; }

bool TColorSetLibrary::SortSwatches(TColorSetSortOrder Order, bool Dsc) {
  // An empty list is left alone and sends no message.
  if (FSwatches.empty()) return false;
  TColorSetSorter(FSwatches).Sort(Order, Dsc);
  Changed();
  return true;
}

bool TColorSetLibrary::CaptureSwatches(TTesselBitmap* Bitmap, const TRect& Area, uint8_t Tolerance,
                                       bool Append) {
  if (!Bitmap || Bitmap->Empty() || Area.IsEmpty()) return false;
  TColorSetCapture(FSwatches).Capture(*Bitmap, Area, Tolerance, Append);
  Changed();
  return true;
}

}  // namespace velvorin
