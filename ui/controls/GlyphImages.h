#pragma once
// Loads the user's icon set into image lists and recolours monochrome lists with the
// style's foreground colour.
#include <memory>

#include "platform/Container.h"
#include "ui/base/Styles.h"
#include "ui/controls/interfaces/SharedResources.h"

namespace velvorin {

class IStandardResources;
class IStartupPreferences;
class TSvgImageList;

// Bit 0 of an image list's tag: the loaded icon set is coloured and never recoloured.
constexpr uint8_t IconSetColoredTag = 1;

class IGlyphImages {
 public:
  virtual ~IGlyphImages() = default;
  // Loads the icon set into the list and, for a monochrome set, recolours it.
  virtual void Prepare(TSvgImageList& ImageList, TAlphaColor FillColor) = 0;
  // Recolours a monochrome list; a coloured one stays as it is.
  virtual void Update(TSvgImageList& ImageList, TAlphaColor FillColor) = 0;
};

class TGlyphImages : public IGlyphImages {
 public:
  using TInject = velvorin::TInject<IStandardResources, IStartupPreferences>;
  TGlyphImages(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IStartupPreferences> Preferences);

  void Prepare(TSvgImageList& ImageList, TAlphaColor FillColor) override;
  void Update(TSvgImageList& ImageList, TAlphaColor FillColor) override;

  TIconSet IconSet() const { return FIconSet; }

 private:
  void LoadIconSet(TSvgImageList& ImageList);

  std::shared_ptr<IStandardResources> FResources;
  TIconSet FIconSet = TIconSet::Filled;
};

// The item text with every fill of plain black taken out, so it inherits the colour
// of the wrapping group.
QString RemoveBlackFills(const QString& SvgText);

}  // namespace velvorin
