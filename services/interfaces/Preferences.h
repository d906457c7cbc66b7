#pragma once
// The user's application-wide settings ("Preferences.xml") and the two read before
// the preferences are loaded.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Value.h"

namespace velvorin {

enum class TPreferencesEntry {
  TempDir,
  MaxMemoryPercent,
  Style,
  MemoryAllocator,
  ExtendedErrorReporting,
  ScaleNewDocuments,
  HistoryCount,
  LowerCaseFileExtension,
  BackupBeforeSaving,
  MRUCount,
  DefaultUnit,
  UseThirdMouseButton,
  AutomaticUpdate,
  UpdateChannel,
  UpdateVerbose,
  TransparencyGridSize,
  TransparencyGridColor,
  Logging,
  MouseWheelZoom,
  MouseWheelInvert,
  BrushOutlineStyle,
  BrushOutlinePainting,
  MirrorColor,
  SnapToBounds,
  GridColor,
  GridSize,
  GuidesColor,
  BrushCursor,
  QuickInfo,
  PerspectiveGridHColor,
  PerspectiveGridVColor,
  TransformationFrame,
  ResampleQuality,
  BrushSmoothing,
  BrushCloneSource,
  VLDCompatability,
  LanguageFile,
  Overscroll,
  ViewportLevels,
  DefaultOpenDir,
  DefaultSaveDir,
  ExportClipboard,
  ImportClipboard,
  RecoveryInfo,
  RecoveryInterval,
  SavePalettesLayout,
  BrushFps,
  MigratePresets,
  FilterHidePreview,
  Deprecated1,
  FilterFullPreview,
  BrushIgnoreFirst,
  BrushLegacyResize,
  WindowClick,
  FontPreview,
  WarningLayerLocked,
  WarningEmptyContent,
  WarningPurgeAll,
  WarningRecovery,
  WarningNoneSelected,
  WarningHiddenSelected,
  WarningSaveUnsupported,
  WarningOpenUnsupported,
  PaintCoreErrorReporting,
  MoveFps,
  TransformationFps,
  ToolCursor,
  BrushSmoothingFor,
  PenPressurePower,
  PenPressureMin,
  PenPressureMax,
  PenTablet,
  UIFrameworkErrorReporting,
  IconStyle
};

VELVORIN_ENUM_NAMES(TPreferencesEntry,
                    "TempDir",
                    "MaxMemoryPercent",
                    "Style",
                    "MemoryAllocator",
                    "ExtendedErrorReporting",
                    "ScaleNewDocuments",
                    "HistoryCount",
                    "LowerCaseFileExtension",
                    "BackupBeforeSaving",
                    "MRUCount",
                    "DefaultUnit",
                    "UseThirdMouseButton",
                    "AutomaticUpdate",
                    "UpdateChannel",
                    "UpdateVerbose",
                    "TransparencyGridSize",
                    "TransparencyGridColor",
                    "Logging",
                    "MouseWheelZoom",
                    "MouseWheelInvert",
                    "BrushOutlineStyle",
                    "BrushOutlinePainting",
                    "MirrorColor",
                    "SnapToBounds",
                    "GridColor",
                    "GridSize",
                    "GuidesColor",
                    "BrushCursor",
                    "QuickInfo",
                    "PerspectiveGridHColor",
                    "PerspectiveGridVColor",
                    "TransformationFrame",
                    "ResampleQuality",
                    "BrushSmoothing",
                    "BrushCloneSource",
                    "VLDCompatability",
                    "LanguageFile",
                    "Overscroll",
                    "ViewportLevels",
                    "DefaultOpenDir",
                    "DefaultSaveDir",
                    "ExportClipboard",
                    "ImportClipboard",
                    "RecoveryInfo",
                    "RecoveryInterval",
                    "SavePalettesLayout",
                    "BrushFps",
                    "MigratePresets",
                    "FilterHidePreview",
                    "Deprecated1",
                    "FilterFullPreview",
                    "BrushIgnoreFirst",
                    "BrushLegacyResize",
                    "WindowClick",
                    "FontPreview",
                    "WarningLayerLocked",
                    "WarningEmptyContent",
                    "WarningPurgeAll",
                    "WarningRecovery",
                    "WarningNoneSelected",
                    "WarningHiddenSelected",
                    "WarningSaveUnsupported",
                    "WarningOpenUnsupported",
                    "PaintCoreErrorReporting",
                    "MoveFps",
                    "TransformationFps",
                    "ToolCursor",
                    "BrushSmoothingFor",
                    "PenPressurePower",
                    "PenPressureMin",
                    "PenPressureMax",
                    "PenTablet",
                    "UIFrameworkErrorReporting",
                    "IconStyle");

static_assert(EnumCount<TPreferencesEntry>() == 74);

// The values a numeric preference may hold: what its dialog lets the user choose
// (GridSize: 250 of the largest unit at 72 pixels per inch). Values read from a file
// are held within it, so a damaged or hand-edited file cannot size anything beyond it.
struct TPreferenceRange {
  int32_t Min;
  int32_t Max;
};

constexpr std::optional<TPreferenceRange> PreferenceRange(TPreferencesEntry Entry) {
  using E = TPreferencesEntry;
  switch (Entry) {
    case E::MaxMemoryPercent:
      return TPreferenceRange{10, 100};
    case E::HistoryCount:
      return TPreferenceRange{1, 100};
    case E::MRUCount:
      return TPreferenceRange{4, 40};
    case E::GridSize:
      return TPreferenceRange{1, 18000};
    case E::BrushFps:
    case E::MoveFps:
    case E::TransformationFps:
      return TPreferenceRange{10, 120};
    case E::PenPressurePower:
      return TPreferenceRange{10, 500};
    case E::PenPressureMin:
      return TPreferenceRange{0, 40};
    case E::PenPressureMax:
      return TPreferenceRange{60, 100};
    default:
      return std::nullopt;
  }
}

// The preferences as a whole were changed and applied.
class TPreferencesChangedMessage : public TNotifyMessage {};

// One entry, carried in Value(), was changed.
class TPreferencesEntryChangedMessage : public TValueMessage<TPreferencesEntry> {
 public:
  using TValueMessage::TValueMessage;
};

class IPreferences {
 public:
  virtual ~IPreferences() = default;
  virtual bool LoadFrom(const std::string& FileName) = 0;
  virtual bool SaveTo(const std::string& FileName) = 0;
  // A copy of the entry's current value; throws for a deprecated entry.
  virtual TValue GetValue(TPreferencesEntry Entry) = 0;
  virtual void SetValue(TPreferencesEntry Entry, const TValue& Value) = 0;

  // The entry's value read as T (ValueAs), else Def.
  template <class T>
  T GetValueAs(TPreferencesEntry Entry, const std::type_identity_t<T>& Def) {
    return ValueAs<T>(GetValue(Entry), Def);
  }
  // The entry's integer held within [Min, Max] (ValueInRange), else Def.
  int32_t GetValueInRange(TPreferencesEntry Entry, int32_t Min, int32_t Max, int32_t Def) {
    return ValueInRange(GetValue(Entry), Min, Max, Def);
  }
};

// LanguageFile and IconStyle as read from the file at creation; an empty value
// for any other entry.
class IStartupPreferences {
 public:
  virtual ~IStartupPreferences() = default;
  virtual TValue GetValue(TPreferencesEntry Entry) = 0;

  // The entry's value read as T (ValueAs), else Def.
  template <class T>
  T GetValueAs(TPreferencesEntry Entry, const std::type_identity_t<T>& Def) {
    return ValueAs<T>(GetValue(Entry), Def);
  }
};

}  // namespace velvorin
