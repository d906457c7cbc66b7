#pragma once
// The current colour set: one ordered list of 8-bit swatches that the colour set
// palette shows and edits, kept between runs in "Color Set.aco".
#include <cstdint>
#include <string>
#include <vector>

#include "services/interfaces/Messenger.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselBitmap;

// Sent after every change of the list.
class TColorSetChangedMessage : public TNotifyMessage {};

enum class TColorSetSortOrder { Hue, Saturation, Luminance };

class IColorSetLibrary {
 public:
  virtual ~IColorSetLibrary() = default;
  // The built-in set of 122 colours, after emptying the list unless append.
  virtual void LoadDefault(bool Append) = 0;
  // Reads a swatch file (ACO), emptying the list first unless append. False when the
  // file is missing or unreadable; a failed read after emptying leaves the list empty.
  virtual bool LoadFromFile(const std::string& FileName, bool Append) = 0;
  // Writes the whole list (at most the 65,535 colours a file can announce); errors of
  // the file system propagate and leave an existing file as it was.
  virtual bool SaveToFile(const std::string& FileName) = 0;
  // Appends and returns the new swatch's index.
  virtual int32_t AddSwatch(const TColorRGB8& Color) = 0;
  // std::out_of_range for an index outside the list.
  virtual TColorRGB8 GetSwatch(int32_t Index) = 0;
  // False for an index outside the list.
  virtual bool SetSwatch(int32_t Index, const TColorRGB8& Color) = 0;
  virtual bool DeleteSwatch(int32_t Index) = 0;
  virtual int32_t SwatchCount() = 0;
  virtual std::vector<TColorRGB8> Swatches() = 0;
  // False for an empty list.
  virtual bool SortSwatches(TColorSetSortOrder Order, bool Dsc) = 0;
  // Collects the distinct colours of an area; False when there is nothing to read.
  virtual bool CaptureSwatches(TTesselBitmap* Bitmap, const TRect& Area, uint8_t Tolerance,
                               bool Append) = 0;
};

}  // namespace velvorin
