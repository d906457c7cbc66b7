#pragma once
// Tool state that travels with a document: the brush mirror axis and whether the
// perspective grid was customised. Contents says which groups hold values worth
// saving.
#include <cstdint>

#include "document/MirrorMode.h"
#include "platform/EnumSet.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TDocumentDataToolSettingsContent : uint8_t { BrushMirror, PerspectiveGrid };
using TDocumentDataToolSettingsContents = TEnumSet<TDocumentDataToolSettingsContent>;

class TDocumentDataToolSettings {
 public:
  TDocumentDataToolSettingsContents Contents() const { return FContents; }

  TPaintCoreMirrorMode BrushMirrorMode() const { return FBrushMirrorMode; }
  // Marks BrushMirror as worth saving, whatever the value.
  void SetBrushMirrorMode(TPaintCoreMirrorMode Value);
  const TPoint& BrushMirrorCenter() const { return FBrushMirrorCenter; }
  void SetBrushMirrorCenter(const TPoint& Value);
  bool PerspectiveGridCustomized() const { return FPerspectiveGridCustomized; }
  // PerspectiveGrid is worth saving only while customised.
  void SetPerspectiveGridCustomized(bool Value);

 private:
  TDocumentDataToolSettingsContents FContents;
  TPaintCoreMirrorMode FBrushMirrorMode = TPaintCoreMirrorMode::None;
  TPoint FBrushMirrorCenter{0, 0};
  bool FPerspectiveGridCustomized = false;
};

}  // namespace velvorin
