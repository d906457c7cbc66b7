#pragma once
// The preset boxes of the brush panels (the property bar's brush panel and the Brush
// palette's sections): captured brush, paper texture, gradient and image stamp, each
// bound to its library and to the kind's shared drop-down, menu and hint. The captured
// box shows the captured brush of the active variant and writes a choice into the
// variant as well as into the library.
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/tooloptions/PresetBoxBinding.h"
#include "ui/tooloptions/brush/BrushSections.h"

namespace velvorin {

class ICapturedLibrary;
class IColors;
class IGradientLibrary;
class IImagestampLibrary;
class IPaperLibrary;
class TBrushSettingsHelper;
class TQDLTextureComboBox;

struct TBrushPresetServices {
  std::shared_ptr<TBrushSettingsHelper> Settings;
  std::shared_ptr<IPresetPreview> Preview;
  std::shared_ptr<ICapturedLibrary> Captured;
  std::shared_ptr<IImagestampLibrary> Imagestamps;
  std::shared_ptr<IPaperLibrary> Papers;
  std::shared_ptr<IGradientLibrary> Gradients;
  std::shared_ptr<IColors> Colors;
  std::shared_ptr<IPresetManagerSelectorHelper> SelectorHelper;
};

TPresetManagerSelector PickerSelector(TBrushPresetPicker Picker);

// Whether the services hold the picker's library.
bool HasPickerLibrary(const TBrushPresetServices& Services, TBrushPresetPicker Picker);

// The library, names, pictures and active item of the picker's kind.
TPresetBoxSource BrushPickerSource(const TBrushPresetServices& Services, TBrushPresetPicker Picker);

// The size of the active captured tip or image stamp segment (its larger side), as a
// brush size; 0 without an active item.
int32_t PickerBrushSize(const TBrushPresetServices& Services, TBrushPresetPicker Picker);

// The picker of a Brush palette row: its box, and for captured tips and image stamps a
// button beside it that makes the brush as large as the tip. Refresh is set as below.
QWidget* MakeBrushPickerRow(const TBrushPresetServices& Services, TBrushPresetPicker Picker, QWidget* Parent,
                            std::function<void()>& Refresh);

// The texture box's drop-down shows and edits the active paper's scale, contrast,
// brightness and invert, with the paper's picture as adjusted.
void BindTextureValues(TQDLTextureComboBox& Box, std::shared_ptr<IPaperLibrary> Papers,
                       std::shared_ptr<IPresetPreview> Preview);

// A new box for the picker's kind: a texture box for papers, bound to its values.
TQDLPresetComboBox* NewPickerBox(const TBrushPresetServices& Services, TBrushPresetPicker Picker, QWidget* Parent);

// A bound box of the option bars' look, Parent's child; Refresh is set to what shows the
// library's active item again. Null without the picker's library.
TQDLPresetComboBox* MakeBrushPicker(const TBrushPresetServices& Services, TBrushPresetPicker Picker, QWidget* Parent,
                                    std::function<void()>& Refresh);

}  // namespace velvorin
