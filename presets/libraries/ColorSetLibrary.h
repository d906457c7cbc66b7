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
  TColorSetLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger);

  void LoadDefault(bool append) override;
  bool LoadFromFile(const std::string& fileName, bool append) override;
  bool SaveToFile(const std::string& fileName) override;
  int32_t AddSwatch(const TColorRGB8& color) override;
  TColorRGB8 GetSwatch(int32_t index) override;
  bool SetSwatch(int32_t index, const TColorRGB8& color) override;
  bool DeleteSwatch(int32_t index) override;
  int32_t SwatchCount() override;
  std::vector<TColorRGB8> Swatches() override;
  bool SortSwatches(TColorSetSortOrder order, bool dsc) override;
  bool CaptureSwatches(TTesselBitmap* bitmap, const TRect& area, uint8_t tolerance, bool append) override;

  // The 122 colours of the built-in set, in order.
  static const std::vector<TColorRGB8>& DefaultColors();

 private:
  bool ValidIndex(int32_t index) const;
  void Changed();

  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IMessenger> FMessenger;
  std::vector<TColorRGB8> FSwatches;
};

}  // namespace velvorin
