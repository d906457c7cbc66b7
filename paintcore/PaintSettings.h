#pragma once
// Everything a caller hands to the engine for one stroke. Copies are by value; the
// caption and the preset creators are shared.
#include <functional>
#include <string>
#include <vector>

#include "document/history/History.h"
#include "paintcore/BrushSettings.h"
#include "paintcore/Buffer.h"
#include "paintcore/Imagestamp.h"
#include "paintcore/Preset.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;

using TPaintCorePaintSettingsRepaintDocument =
    std::function<void(TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area)>;

struct TPaintCorePaintSettings {
  TPaintCorePaintSettingsOptions Options{TPaintCorePaintSettingsOption::Undo, TPaintCorePaintSettingsOption::ExpandLayer,
                                         TPaintCorePaintSettingsOption::ReleaseBrushData};
  TDocumentData* Document = nullptr;
  TPaintCoreBrushSettings BrushSettings = DefaultBrushSettings();
  TColorRGB8 ForegroundColor{0, 0, 0};
  TColorRGB8 BackgroundColor{255, 255, 255};
  TPaintCorePreset<TPaintCoreBuffer> CapturedData;
  TPaintCorePreset<std::vector<TColorRGB16>> ColorSetData;
  TPaintCorePreset<std::vector<TColorRGB16>> GradientData;
  TPaintCorePreset<TPaintCoreBuffer> PaperData;
  TPaintCorePreset<TPaintCoreImagestamp> ImagestampData;
  std::string UndoCaption;
  THistoryEntryKind UndoKind = THistoryEntryKind::Default;
  // Owned only with ReleaseCloneDocument.
  TDocumentData* CloneDocument = nullptr;
  TPoint CloneSource;
  TPoint CloneDestination;
  TPaintCoreMirrorMode MirrorMode = TPaintCoreMirrorMode::None;
  TPoint MirrorCenter;
  TPaintCorePaintSettingsRepaintDocument RepaintDocument;
};

TPaintCorePaintSettings DefaultPaintSettings();

struct TPaintCorePaintSettingsHelper {
  // Frees what the Release options hand over to the engine.
  static void Release(TPaintCorePaintSettings& Settings);
};

// A document with an active pixel layer (and, for the Clone method, a clone document
// with one too).
bool IsPaintable(const TPaintCorePaintSettings& Settings);

}  // namespace velvorin
