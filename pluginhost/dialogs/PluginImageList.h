#pragma once
// The image list every plug-in form shares with its glyph and icon controls: pictures
// as they came, drawings in an SVG list of 18 x 18 items that follows the style.
#include <QIcon>
#include <QImage>
#include <memory>
#include <vector>

#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

class TPluginImageList : public IPluginImageList {
 public:
  TPluginImageList();
  ~TPluginImageList() override;

  int32_t Add(const QImage& Bitmap) override;
  int32_t Add(const QString& Svg) override;
  int32_t BitmapCount() override { return int32_t(FBitmap.size()); }
  QIcon BitmapIcon(int32_t Index) override;
  TSvgImageList& SVG() override { return *FSVG; }
  void Clear() override;
  void Prepare() override;

 private:
  std::vector<QImage> FBitmap;
  std::unique_ptr<TSvgImageList> FSVG;
};

}  // namespace velvorin
