/*
 * Builds the plug-in's C function table for labels. Each entry resolves the label handle inside
 * DlgMgrCall, forwards to IPluginLabel and reports PLG_TRUE on success or the given fallback on
 * failure. SetColor is the exception: it only logs and always reports failure. The constructor
 * fills the table, then makes the factory current.
 */
#include "pluginhost/dialogs/LabelSubBlock.h"

namespace velvorin {

namespace {

using F = TPluginDlgMgrLabelBlockFactory;
using S = TControlSlots<F, IPluginLabel>;

// The caption is set after the label is added to its form.
int32_t New(TDMHandle* Label, TDMHandle Form, const char16_t* Caption) noexcept {
  return S::New(Label, Form, [&](F& Factory, IPluginForm& Parent) {
    auto label = Factory.PluginFormFactory().CreateLabel();
    Parent.AddControl(label);
    label->SetCaption(PluginText(Caption));
    return label;
  });
}

// The plug-in's alignment number is mapped by DMAlignmentToTextAlign before it is applied.
int32_t SetAlignment(TDMHandle Label, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetAlignment", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Label)->SetAlignment(DMAlignmentToTextAlign(Value));
    return PLG_TRUE;
  });
}

int32_t SetTransparent(TDMHandle Label, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetTransparent", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Label)->SetTransparent(Value != 0);
    return PLG_TRUE;
  });
}

// The label's background cannot be coloured.
int32_t SetColor(TDMHandle, uint32_t) noexcept {
  // The warning is wrapped in try/catch so that a failure while logging cannot escape this
  // noexcept function; the call reports PLG_FALSE either way.
  try {
    TLog<F>::Warning("SetColor");
  } catch (...) {
  }
  return PLG_FALSE;
}

int32_t SetFontColor(TDMHandle Label, uint32_t Value) noexcept {
  return DlgMgrCall<F>("SetFontColor", PLG_FALSE, [&](F& Factory) {
    // The value is passed through unchanged; how 0 is treated is left to the label.
    S::Get(Factory, Label)->SetFontColor(Value);
    return PLG_TRUE;
  });
}

int32_t SetAutoSize(TDMHandle Label, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetAutoSize", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Label)->SetAutoSize(Value != 0);
    return PLG_TRUE;
  });
}

int32_t SetFontSize(TDMHandle Label, int32_t Value) noexcept {
  return DlgMgrCall<F>("SetFontSize", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Label)->SetFontSize(Value);
    return PLG_TRUE;
  });
}

// Reads the current styles, changes only the one asked for and writes them all back, so the other
// styles survive. For example, turning bold on for an italic label leaves it bold and italic.
int32_t SetFontStyle(const char* Name, TDMHandle Label, TPluginFontStyle Style, TPLGBool On) noexcept {
  return DlgMgrCall<F>(Name, PLG_FALSE, [&](F& Factory) {
    auto label = S::Get(Factory, Label);
    TPluginFontStyles styles = label->GetFontStyles();
    if (On)
      styles.Include(Style);
    else
      styles.Exclude(Style);
    label->SetFontStyles(styles);
    return PLG_TRUE;
  });
}

int32_t SetFontBold(TDMHandle Label, TPLGBool On) noexcept {
  return SetFontStyle("SetFontBold", Label, TPluginFontStyle::Bold, On);
}

int32_t SetFontItalic(TDMHandle Label, TPLGBool On) noexcept {
  return SetFontStyle("SetFontItalic", Label, TPluginFontStyle::Italic, On);
}

int32_t SetWordWrap(TDMHandle Label, TPLGBool Value) noexcept {
  return DlgMgrCall<F>("SetWordWrap", PLG_FALSE, [&](F& Factory) {
    S::Get(Factory, Label)->SetWordWrap(Value != 0);
    return PLG_TRUE;
  });
}

// Measures the caption as it stands; a failed call reports 0.
int32_t GetCaptionWidth(TDMHandle Label) noexcept {
  return DlgMgrCall<F>("GetCaptionWidth", 0, [&](F& Factory) { return S::Get(Factory, Label)->GetCaptionSize().Width; });
}

int32_t GetCaptionHeight(TDMHandle Label) noexcept {
  return DlgMgrCall<F>("GetCaptionHeight", 0,
                       [&](F& Factory) { return S::Get(Factory, Label)->GetCaptionSize().Height; });
}

}  // namespace

// Sets the table version to 1; the common entries come from TControlSlots, the label-specific ones
// from the functions above.
TPluginDlgMgrLabelBlockFactory::TPluginDlgMgrLabelBlockFactory(const TDlgMgrServices& Services)
    : TPluginDlgMgrSubBlockOf(Services) {
  FBlock.BlockVersion = 1;
  FBlock.New = &New;
  FBlock.Free = &S::Free;
  FBlock.GetTop = &S::GetTop<0>;
  FBlock.SetTop = &S::SetTop;
  FBlock.GetLeft = &S::GetLeft<0>;
  FBlock.SetLeft = &S::SetLeft;
  FBlock.GetWidth = &S::GetWidth<0>;
  FBlock.SetWidth = &S::SetWidth;
  FBlock.GetHeight = &S::GetHeight<0>;
  FBlock.SetHeight = &S::SetHeight;
  FBlock.GetEnabled = &S::GetEnabled;
  FBlock.SetEnabled = &S::SetEnabled;
  FBlock.GetVisible = &S::GetVisible;
  FBlock.SetVisible = &S::SetVisible;
  FBlock.SetCaption = &S::SetCaption;
  FBlock.SetAlignment = &SetAlignment;
  FBlock.SetTransparent = &SetTransparent;
  FBlock.SetColor = &SetColor;
  FBlock.SetFontColor = &SetFontColor;
  FBlock.SetAutoSize = &SetAutoSize;
  FBlock.SetFontSize = &SetFontSize;
  FBlock.SetFontBold = &SetFontBold;
  FBlock.SetFontItalic = &SetFontItalic;
  FBlock.SetWordWrap = &SetWordWrap;
  FBlock.GetCaptionWidth = &GetCaptionWidth;
  FBlock.GetCaptionHeight = &GetCaptionHeight;
  // Called after every entry is assigned.
  MakeCurrent(this);
}

}  // namespace velvorin
