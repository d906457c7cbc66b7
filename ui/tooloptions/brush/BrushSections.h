#pragma once
// The sixteen sections of the Brush palette as one table: each row names the control
// (its name stem, which also decides when it is enabled), its caption and unit, and the
// field of the brush record it edits. Ranges and kinds come from the brush-setting field
// table, the values and captions of each enumeration from the enumeration tables, never
// from here; the few settings of the variant's input record have their own small table.
// Free of widgets: the section model below carries the rules, the section frame only
// binds controls to it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "paintcore/BrushSettingFields.h"
#include "paintcore/Types.h"
#include "presets/interfaces/BrushLibrary.h"

namespace velvorin {

class TBrushSettingsHelper;
class TBrushTypeHelper;
class TBrushMethodHelper;
class TBrushCategoryHistory;

enum class TBrushRowKind : uint8_t {
  Slider,      // a whole number on a track bar with its edit
  Check,       // a flag
  Choice,      // an enumeration of the field table
  Expression,  // a pen-input controller with its invert flag
  Type,        // the brush type, listed by the engine
  Method,      // the brush method, listed by the engine
  Category,    // the category of the current method
  Preset,      // a preset box choosing the active item of a preset library
  Separator
};

// The preset libraries a section row chooses from.
enum class TBrushPresetPicker : uint8_t { None, Captured, Texture, Gradient, Imagestamp };

// When a row's controls are enabled, besides the brush type's feature set.
enum class TBrushRowRule : uint8_t {
  Feature,            // the set holds Feature
  Depth,              // depth painting (draw-to not Color) and Impasto and Feature
  CloneMethod,        // the method is Clone and the set holds Method
  ColorClone,         // the settings' Color_Clone is on
  GradientVariation,  // ColorVariation, with the variation From Gradient
  Continous,          // the brush type paints on while the pen rests
  Smoothing,          // the brush type takes the freehand smoothing
  Always
};

// The settings of the variant's input record (not part of the brush record).
enum class TBrushInputField : uint8_t { None, Continous, ContinousRate, ContinousDrift, Smoothing };

struct TBrushSectionRow {
  std::string_view Name;     // control name stem, "BrushSize"
  std::string_view Caption;  // label or check box text
  TBrushRowKind Kind;
  std::string_view Field;        // the record field ("Size_Size"); the controller of an expression
  std::string_view InvertField;  // the invert flag of an expression row
  std::string_view Unit;         // "%", "°" or empty
  TBrushRowRule Rule = TBrushRowRule::Always;
  TPaintCoreFeature Feature = TPaintCoreFeature::Size;
  TBrushInputField Input = TBrushInputField::None;
  TBrushPresetPicker Picker = TBrushPresetPicker::None;
};

struct TBrushSection {
  std::string_view Name;   // "Size": the session and control name of the section
  std::string_view Title;  // the header text
  std::vector<TBrushSectionRow> Rows;
};

const std::vector<TBrushSection>& BrushSections();

// Range of an input record setting.
struct TBrushInputRange {
  int32_t Min, Max, Default;
};
TBrushInputRange BrushInputRange(TBrushInputField Field);

// The rules of one section, without widgets: what each row shows, when it is enabled,
// and a change written to the active variant through the settings helper with the
// section's own update counter raised (so its own change message is known as such).
class TBrushSectionModel {
 public:
  // History: the last category chosen per method, shared by the palette's sections;
  // a method change goes back to the new method's last category. May be null.
  TBrushSectionModel(const TBrushSection& Section, std::shared_ptr<TBrushSettingsHelper> Settings,
                     std::shared_ptr<TBrushTypeHelper> Types, std::shared_ptr<TBrushMethodHelper> Methods,
                     std::shared_ptr<TBrushCategoryHistory> History = nullptr);

  const TBrushSection& Section() const { return FSection; }
  size_t RowCount() const { return FSection.Rows.size(); }
  const TBrushSectionRow& Row(size_t Index) const { return FSection.Rows.at(Index); }
  // The record field of a row (null for separators and input rows).
  const TBrushSettingField* Field(size_t Index) const { return FFields.at(Index); }
  const TBrushSettingField* InvertField(size_t Index) const { return FInvertFields.at(Index); }
  int32_t Min(size_t Index) const;
  int32_t Max(size_t Index) const;
  // The item texts of a choice-like row (types and methods as the engine lists them,
  // the categories of the current method).
  std::vector<std::string> Items(size_t Index);

  // Reads the active variant (or the defaults): false without one.
  bool Refresh();
  bool HasVariant() const { return FHasVariant; }
  // What the row's control shows: a number, a flag, an item index.
  int32_t Value(size_t Index) const;
  // The invert flag of an expression row.
  bool Inverted(size_t Index) const;
  bool Enabled(size_t Index) const;

  // A control changed: nothing while the counter is raised; otherwise the value is
  // brought into the field's range and written. True when the variant was asked.
  bool Change(size_t Index, int32_t Value);
  bool ChangeInvert(size_t Index, bool Value);

  int UpdateCount = 0;
  const TPaintCoreBrushSettings& Settings() const { return FSettings; }

 private:
  const TBrushSection& FSection;
  std::shared_ptr<TBrushSettingsHelper> FHelper;
  std::shared_ptr<TBrushTypeHelper> FTypes;
  std::shared_ptr<TBrushMethodHelper> FMethods;
  std::shared_ptr<TBrushCategoryHistory> FHistory;
  std::vector<const TBrushSettingField*> FFields, FInvertFields;
  TPaintCoreBrushSettings FSettings;
  TBrushVariantInput FInput;
  TPaintCoreFeatures FFeatures;
  bool FHasVariant = false;
};

}  // namespace velvorin
