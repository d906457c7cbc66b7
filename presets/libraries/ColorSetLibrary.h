/*
 * Declares the colour-set library: one swatch vector behind IColorSetLibrary, built from the
 * injected resources and messenger. Private helpers check indexes and send the change message.
 */
#pragma once
// The current colour set: the swatch list, its ACO files and the built-in default.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TColorSetLibrary : public IColorSetLibrary {
 public:
  using TInject = velvorin::TInject<IStandardResources, IMessenger>;
  // The messenger may be null; the resources are used for every load from a file.
  TColorSetLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger);

  void LoadDefault(bool Append) override;
  bool LoadFromFile(const std::string& FileName, bool Append) override;
  bool SaveToFile(const std::string& FileName) override;
  int32_t AddSwatch(const TColorRGB8& Color) override;
  TColorRGB8 GetSwatch(int32_t Index) override;
  bool SetSwatch(int32_t Index, const TColorRGB8& Color) override;
  bool DeleteSwatch(int32_t Index) override;
  int32_t SwatchCount() override;
  std::vector<TColorRGB8> Swatches() override;
  bool SortSwatches(TColorSetSortOrder Order, bool Dsc) override;
  bool CaptureSwatches(TTesselBitmap* Bitmap, const TRect& Area, uint8_t Tolerance, bool Append) override;

  // The 122 colours of the built-in set, in order.
  static const std::vector<TColorRGB8>& DefaultColors();

 private:
  // True only for 0 up to SwatchCount() - 1.
  bool ValidIndex(int32_t Index) const;
  void Changed();

  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IMessenger> FMessenger;
  // The swatches in display order; loads, sorting and capture rewrite this vector in place.
  std::vector<TColorRGB8> FSwatches;
};

}  // namespace velvorin
