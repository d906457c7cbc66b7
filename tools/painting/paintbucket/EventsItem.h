#pragma once
// The recorded form of one paint-bucket fill: the layer, the clicked point and the
// fill settings with the colours and the gradient it used, so it replays exactly.
#include <cstdint>

#include "files/events/Item.h"
#include "files/events/Properties.h"
#include "files/events/Types.h"
#include "tools/painting/paintbucket/Iterator.h"

namespace velvorin {

class TPaintBucketToolEventsItem : public TEventsItemOf<TPaintBucketToolEventsItem> {
 public:
  int32_t FLayerIndex = -1;
  TEventsPoint FPos;
  uint8_t FOpacity = 100;
  uint8_t FTolerance = 0;
  bool FContiguous = true;
  TPaintBucketToolSource FSource = TPaintBucketToolSource::StartColor;
  TEventsColorRGB8 FStartColor;
  TEventsColorRGB8 FStopColor;
  TEventsGUID FGradient;

  TPaintBucketToolEventsItem() = default;
  TPaintBucketToolEventsItem(int32_t LayerIndex, const TPoint& Pos, uint8_t Opacity, uint8_t Tolerance,
                             bool Contiguous, TPaintBucketToolSource Source, const TColorRGB8& StartColor,
                             const TColorRGB8& StopColor, const TGUID& Gradient);

  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

}  // namespace velvorin
