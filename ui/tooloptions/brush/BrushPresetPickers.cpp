/*
 * Builds the combo boxes a brush variant uses to pick its captured brush, paper texture, gradient
 * or imagestamp, each bound through a TPresetBoxSource to the matching library and preview
 * service. A picker kind is first checked against the services for its library, then turned into a
 * box, a source and a preset-manager selector. The box is refreshed later through the Refresh
 * callback handed back to the caller. The captured picker also keeps the variant's stored brush
 * and the library's active brush in step in both directions. Pickers whose items have a size get a
 * row with a button that sets the brush size from the active item.
 */
#include "ui/tooloptions/brush/BrushPresetPickers.h"

#include <QHBoxLayout>
#include <algorithm>

#include "paintcore/BrushSettingFields.h"
#include "platform/ui/SvgImageList.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "services/Log.h"
#include "ui/base/Common.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TextureComboBox.h"
#include "ui/tooloptions/brush/PaperAdjustment.h"
#include "ui/tooloptions/brush/BrushSettingsHelper.h"

namespace velvorin {

namespace {

using P = TBrushPresetPicker;

// The captured brush the variant paints with: by identifier, else by name, else the
// library's active one.
TGUID VariantCaptured(TBrushSettingsHelper& Settings) {
  TBrushVariantPresets presets;
  Settings.GetPresets(presets);
  return Settings.GetCapturedID(presets);
}

// The variant keeps the name beside the identifier, so it finds its brush again after
// the library was installed anew.
void WriteCaptured(const std::shared_ptr<TBrushSettingsHelper>& Settings, ICapturedLibrary& Library, const TGUID& Id) {
  // Without settings, the library choice stands alone and nothing is written to the variant.
  if (!Settings) return;
  const auto item = Library.GetItem(Id);
  // A brush the library does not hold is stored with an empty name.
  const std::string name = item ? item->GetName() : std::string();
  int updating = 0;
  Settings->UpdatePresets(updating, [&Id, &name](TBrushVariantPresets& Presets) {
    Presets.CapturedId = Id;
    Presets.CapturedName = name;
  });
}

void ChooseCaptured(const std::shared_ptr<TBrushSettingsHelper>& Settings, ICapturedLibrary& Library, const TGUID& Id) {
  // The library is set first, so its active brush already matches when the variant is updated.
  Library.SetActiveItem(Id);
  WriteCaptured(Settings, Library, Id);
}

}  // namespace

TPresetManagerSelector PickerSelector(TBrushPresetPicker Picker) {
  switch (Picker) {
    case P::Captured: return TPresetManagerSelector::Captured;
    case P::Texture: return TPresetManagerSelector::Paper;
    case P::Imagestamp: return TPresetManagerSelector::Imagestamp;
    // None shares the gradient selector, as it shares the gradient source below.
    case P::Gradient:
    case P::None: break;
  }
  return TPresetManagerSelector::Gradient;
}

bool HasPickerLibrary(const TBrushPresetServices& Services, TBrushPresetPicker Picker) {
  switch (Picker) {
    case P::Captured: return Services.Captured != nullptr;
    case P::Texture: return Services.Papers != nullptr;
    case P::Gradient: return Services.Gradients != nullptr;
    case P::Imagestamp: return Services.Imagestamps != nullptr;
    // None has no library, so MakeBrushPicker builds no box for it.
    case P::None: break;
  }
  return false;
}

TPresetBoxSource BrushPickerSource(const TBrushPresetServices& Services, TBrushPresetPicker Picker) {
  const std::shared_ptr<IPresetPreview> preview = Services.Preview;
  TPresetBoxSource source;
  switch (Picker) {
    case P::Captured: {
      source = LibrarySource("captured", Services.Captured);
      const auto settings = Services.Settings;
      const auto library = Services.Captured;
      // Each hook is set only when its service exists; otherwise whatever LibrarySource set is
      // kept.
      if (settings) source.GetActive = [settings] { return VariantCaptured(*settings); };
      // settings may be null here; ChooseCaptured then changes only the library.
      if (library) source.SetActive = [settings, library](const TGUID& Id) { ChooseCaptured(settings, *library, Id); };
      if (preview)
        source.Preview = [preview](const TGUID& Id, const TPreviewSettings& S) { return preview->GetCapturedPreview(Id, S); };
      break;
    }
    case P::Imagestamp:
      source = LibrarySource("imagestamp", Services.Imagestamps);
      if (preview)
        source.Preview = [preview](const TGUID& Id, const TPreviewSettings& S) {
          return preview->GetImagestampPreview(Id, S);
        };
      break;
    case P::Texture:
      source = LibrarySource("texture", Services.Papers);
      if (preview)
        source.Preview = [preview](const TGUID& Id, const TPreviewSettings& S) { return preview->GetPaperPreview(Id, S); };
      break;
    case P::Gradient:
    case P::None:
      // Gradients also take the colours service.
      source = GradientBoxSource(Services.Gradients, preview, Services.Colors);
      break;
  }
  return source;
}

TQDLPresetComboBox* MakeBrushPicker(const TBrushPresetServices& Services, TBrushPresetPicker Picker, QWidget* Parent,
                                    std::function<void()>& Refresh) {
  // Null when the picker's library is missing, and Refresh is then left as it was.
  if (!HasPickerLibrary(Services, Picker)) return nullptr;
  TQDLPresetComboBox* box = NewPickerBox(Services, Picker, Parent);
  box->setFixedSize(60, 22);
  box->SetStyle(TQDLPresetViewStyle::List);
  auto* binding = new TPresetBoxBinding(box, BrushPickerSource(Services, Picker),
                                        PresetBoxSelector(Services.SelectorHelper, PickerSelector(Picker)));
  // The box is filled once now; Refresh repeats this later.
  binding->UpdateBox();
  Refresh = [binding] { binding->UpdateBox(); };
  if (Picker == P::Captured) {
    // A captured brush chosen elsewhere (another palette) becomes the variant's; a
    // variant chosen or changed brings its captured brush into the library.
    const auto library = Services.Captured;
    const auto settings = Services.Settings;
    // Shared, so every copy of Refresh sees the same last seen item.
    auto lastActive = std::make_shared<TGUID>(library->GetActiveItem());
    Refresh = [binding, box, library, settings, lastActive] {
      const TGUID active = library->GetActiveItem();
      // Example: last seen A and library now B means B was picked elsewhere; an empty ID, with
      // nothing active, never counts.
      const bool chosenElsewhere = active != *lastActive && active != TGUID{};
      // Noted first: the variant's change message brings this back here.
      *lastActive = active;
      // The variant is written only when its brush differs, so an unchanged variant is not
      // rewritten.
      if (chosenElsewhere && settings && VariantCaptured(*settings) != active) WriteCaptured(settings, *library, active);
      binding->UpdateBox();
      // When the box shows a brush that differs from the library's active one, the library follows
      // the box; a box with nothing selected leaves the library as it is.
      if (box->Selected() != TGUID{} && library->GetActiveItem() != box->Selected())
        library->SetActiveItem(box->Selected());
      *lastActive = library->GetActiveItem();
    };
  }
  return box;
}

void BindTextureValues(TQDLTextureComboBox& Box, std::shared_ptr<IPaperLibrary> Papers,
                       std::shared_ptr<IPresetPreview> Preview) {
  // The glyphs of the scale, contrast and brightness editors.
  if (TSharedResources* shared = TSharedResources::Instance()) {
    Box.SetImages(shared->ButtonImages);
    Box.SetGlyphIndexes(77, 78, 79);
  }
  // values starts from the box's own values, so a failed read leaves all four as they were.
  Box.OnUpdateValues = [Papers](int& Scale, int& Contrast, int& Brightness, bool& Invert) {
    TPaperAdjustment values{Scale, Contrast, Brightness, Invert};
    if (!Papers || !ReadPaperAdjustment(*Papers, values)) return;
    Scale = values.Scale, Contrast = values.Contrast, Brightness = values.Brightness, Invert = values.Invert;
  };
  Box.OnValuesChanged = [Papers](TQDLTextureComboBox* Sender) {
    // All four values go to the active paper together, whichever one was edited.
    if (Papers) AdjustActivePaper(*Papers, {Sender->Scale(), Sender->Contrast(), Sender->Brightness(), Sender->Invert()});
  };
  Box.OnGetTexturePreview = [Papers, Preview](TQDLTextureComboBox* Sender, QSize Size) -> QImage {
    const TGUID active = Papers ? Papers->GetActiveItem() : TGUID{};
    // Logged with the box's selection; there is no picture unless the library holds an active
    // paper.
    if (!Papers || !Papers->GetItem(active)) {
      TLog<TPaperAdjustment>::Error("Invalid get texture preview %s", PresetViewItemIDToString(Sender->Selected()));
      return {};
    }
    if (!Preview) return {};
    // Drawn afresh: the adjustments just made change the picture.
    TPreviewSettings settings = TPreviewSettings::CreateFrom(TPreviewSettings::Default(),
                                                             {float(Size.width()), float(Size.height())});
    settings.Flags.Bits |= TPreviewFlags::Bit(TPreviewFlag::NoCache);
    return PresetImage(Preview->GetPaperPreview(active, settings));
  };
}

TQDLPresetComboBox* NewPickerBox(const TBrushPresetServices& Services, TBrushPresetPicker Picker, QWidget* Parent) {
  // Only the texture picker gets the box with adjustment editors.
  if (Picker != P::Texture) return new TQDLPresetComboBox(Parent);
  auto* texture = new TQDLTextureComboBox(Parent);
  BindTextureValues(*texture, Services.Papers, Services.Preview);
  return texture;
}

int32_t PickerBrushSize(const TBrushPresetServices& Services, TBrushPresetPicker Picker) {
  if (Picker == P::Captured && Services.Captured)
    if (const auto tip = Services.Captured->GetActiveItemData(false)) return std::max(tip->Width, tip->Height);
  if (Picker == P::Imagestamp && Services.Imagestamps)
    if (const auto stamp = Services.Imagestamps->GetActiveItemData(false))
      return std::max(stamp->SegmentSize.Width, stamp->SegmentSize.Height);
  // 0 for other pickers or missing data; the reset button then does nothing.
  return 0;
}

QWidget* MakeBrushPickerRow(const TBrushPresetServices& Services, TBrushPresetPicker Picker, QWidget* Parent,
                            std::function<void()>& Refresh) {
  const bool sized = Picker == P::Captured || Picker == P::Imagestamp;
  // Only captured and imagestamp items have a size to reset to; other pickers come back as a bare
  // box.
  if (!sized) return MakeBrushPicker(Services, Picker, Parent, Refresh);
  // Checked here, so the MakeBrushPicker call below cannot return null.
  if (!HasPickerLibrary(Services, Picker)) return nullptr;
  auto* place = new QWidget(Parent);
  const QString stem = Picker == P::Captured ? QStringLiteral("BrushCaptured") : QStringLiteral("BrushImagestamp");
  // Names follow the stem, e.g. BrushCapturedLayout, BrushCapturedBox and
  // BrushCapturedResetSizeBtn.
  place->setObjectName(stem + QStringLiteral("Layout"));
  auto* layout = new QHBoxLayout(place);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  TQDLPresetComboBox* box = MakeBrushPicker(Services, Picker, place, Refresh);
  box->setObjectName(stem + QStringLiteral("Box"));
  layout->addWidget(box);
  auto* reset = new TQDLTransparentSpeedButton(place);
  reset->setObjectName(stem + QStringLiteral("ResetSizeBtn"));
  reset->setFixedSize(23, 22);
  reset->setToolTip(QString::fromStdString(TranslateText("Reset brush size")));
  TSharedResources* shared = TSharedResources::Instance();
  // The icon is used only when the list holds that index; otherwise the button shows text.
  if (shared && shared->ButtonImages && 69 < shared->ButtonImages->Count())
    reset->setIcon(shared->ButtonImages->Icon(69));
  else
    reset->setText(QStringLiteral("1:1"));
  // Services is captured by copy, so the button keeps its own references to the services.
  QObject::connect(reset, &QAbstractButton::clicked, place, [Services, Picker] {
    GuardFramework("TBrushPresetPicker", [&] {
      const int32_t size = PickerBrushSize(Services, Picker);
      // Without an active item size or without settings, the click changes nothing.
      if (size <= 0 || !Services.Settings) return;
      // Kept within what the size setting allows, as the size edit would.
      const TBrushSettingField* field = FindBrushSettingField("Size_Size");
      int updating = 0;
      Services.Settings->UpdateSettings(updating, [field, size](TPaintCoreBrushSettings& S) {
        field->Set(S, field->Limited(size));
      });
    });
  });
  layout->addWidget(reset);
  // The stretch keeps the box and the button at their fixed sizes on the left.
  layout->addStretch(1);
  return place;
}

}  // namespace velvorin
