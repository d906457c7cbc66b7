/*
 * Fills the speed-button record that plug-ins call with handles. New builds the button through the
 * form factory, adds it to the form and sets its caption. The three glyph loaders share LoadGlyph,
 * which reads a resource from a loaded module by ID or by name. LoadGlyph then checks and passes
 * on SVG text, or decodes any other format as a picture, before it looks up the button. The
 * flat-state slots never reach the session. Every other slot runs through DlgMgrCall, so any
 * exception becomes the slot's failure value.
 */
#include "pluginhost/dialogs/SpeedButtonSubBlock.h"

#include "pluginhost/dialogs/ModulePictures.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrSpeedButtonBlockFactory;
using S = TControlSlots<F, IPluginSpeedButton>;

int32_t New(TDMHandle* Button, TDMHandle Form, const char16_t* Caption) noexcept {
  return S::New(Button, Form, [&](F& Factory, IPluginForm& Parent) {
    auto button = Factory.PluginFormFactory().CreateSpeedButton();
    Parent.AddControl(button);
    button->SetCaption(PluginText(Caption));
    return button;
  });
}

int32_t GetGroupIndex(TDMHandle Button) noexcept {
  // Failure answers 0, the same as a button outside any group.
  return DlgMgrCall<F>("GetGroupIndex", 0, [&](F& Factory) { return S::Get(Factory, Button)->GetGroupIndex(); });
}
int32_t SetGroupIndex(TDMHandle Button, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetGroupIndex", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Button)->SetGroupIndex(Value);
    return PLG_TRUE;
  });
}
int32_t GetDownState(TDMHandle Button) noexcept {
  // Failure answers False, the same as a released button.
  return DlgMgrCall<F>("GetDownState", PLG_FALSE, [&](F& Factory) { return Bool(S::Get(Factory, Button)->GetPressed()); });
}
int32_t SetDownState(TDMHandle Button, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetDownState", PLG_FALSE, [&](F& Factory) {
    // Any nonzero value presses the button, and pressing it releases the rest of its group.
    S::Get(Factory, Button)->SetPressed(Value != 0);
    return PLG_TRUE;
  });
}
// Speed buttons are always flat.
int32_t GetFlatState(TDMHandle) noexcept { return PLG_TRUE; }
// Only logs a warning and answers False; nothing changes. The catch keeps an exception from
// logging out of this noexcept function, which would otherwise end the program.
int32_t SetFlatState(TDMHandle, TPLGBool) noexcept {
  try {
    TLog<F>::Warning("SetFlatState");
  } catch (...) {
  }
  return PLG_FALSE;
}

// Glyph formats: 2 is an SVG drawing, every other value a picture.
constexpr uint32_t SvgGlyphFormat = 2;
// The drawing is rendered at 18 by 18 only to check it; the button receives the SVG text, not that
// rendering.
constexpr QSize SvgGlyphSize{18, 18};

// Instance is a key into the host's table of loaded modules, never an address. The
// resource is read before the button is looked up.
int32_t LoadGlyph(const char* Name, TDMHandle Button, uint32_t Format, uint32_t Instance, uint32_t ResourceID,
                  const char* ResourceName) noexcept {
  return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) -> int32_t {
    // The name is converted only when one is given; otherwise name stays empty and the ID selects
    // the resource.
    const std::string name = ResourceName ? PluginName(ResourceName) : std::string();
    const std::string data = ResourceName ? ModuleResourceData(Instance, name) : ModuleResourceData(Instance, ResourceID);
    // Names the resource in error messages, for example "Resource 101" for ID 101.
    const std::string what = "Resource " + (ResourceName ? name : std::to_string(ResourceID));
    if (Format == SvgGlyphFormat) {
      const QString drawing = DecodeModuleText(data);
      RenderModuleSvg(drawing, SvgGlyphSize, what);  // refuses what does not parse
      S::Get(Factory, Button)->SetGlyph(drawing);
    } else {
      // Any format other than 2, including the 0 that LoadGlyphFromRes passes, is decoded as a
      // picture.
      S::Get(Factory, Button)->SetGlyph(DecodeModulePicture(data, what));
    }
    return PLG_TRUE;
  });
}
int32_t LoadGlyphFromRes(TDMHandle Button, uint32_t Instance, uint32_t ResourceID) noexcept {
  // Format 0 makes this loader always read a picture.
  return LoadGlyph("LoadGlyphFromRes", Button, 0, Instance, ResourceID, nullptr);
}
int32_t LoadGlyphFromResEx(TDMHandle Button, uint32_t Format, uint32_t Instance, uint32_t ResourceID) noexcept {
  return LoadGlyph("LoadGlyphFromResEx", Button, Format, Instance, ResourceID, nullptr);
}
// Passes ID 0 because, once a name is given, even an empty one, LoadGlyph reads by name and never
// uses the ID.
int32_t LoadGlyphFromResName(TDMHandle Button, uint32_t Format, uint32_t Instance, const char* ResourceName) noexcept {
  // A null name names no resource.
  return LoadGlyph("LoadGlyphFromResName", Button, Format, Instance, 0, ResourceName ? ResourceName : "");
}

}  // namespace

TPluginDlgMgrSpeedButtonBlockFactory::TPluginDlgMgrSpeedButtonBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.SetTop = &S::SetTop;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.GetCaption = &S::GetCaption;
  FBlock.SetCaption = &S::SetCaption;
  FBlock.GetGroupIndex = &GetGroupIndex;
  FBlock.SetGroupIndex = &SetGroupIndex;
  FBlock.GetDownState = &GetDownState;
  FBlock.SetDownState = &SetDownState;
  FBlock.GetFlatState = &GetFlatState;
  FBlock.SetFlatState = &SetFlatState;
  FBlock.LoadGlyphFromRes = &LoadGlyphFromRes;
  FBlock.SetClickHandler = &S::SetClickHandler;
  FBlock.LoadGlyphFromResEx = &LoadGlyphFromResEx;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.LoadGlyphFromResName = &LoadGlyphFromResName;
  MakeCurrent(this);
}

}  // namespace velvorin
