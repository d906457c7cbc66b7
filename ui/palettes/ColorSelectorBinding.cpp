/*
 * Binds a colour selector widget to the colours service in both directions. The constructor sets
 * the swap and reset hints and routes the widget's callbacks: a side change goes straight to the
 * service, while swap, reset and the double clicks go to Swap, Reset and Edit. Show copies the
 * service's colours and active side into the widget with FShowing raised, so callbacks fired by
 * those setters change nothing. Swap, Reset and Edit also need FIdle to return true, and Swap and
 * Edit add the resulting colour to the recent colours.
 */
#include "ui/palettes/ColorSelectorBinding.h"

#include <QGraphicsOpacityEffect>

#include "presets/interfaces/ColorsHistory.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/FormHelper.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/palettes/colors/ColorsPaletteView.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

TColorSelectorBinding::TColorSelectorBinding(TQDLColorSelector* Selector, std::shared_ptr<IColors> Colors,
                                             std::shared_ptr<IColorsHistory> ColorsHistory,
                                             std::shared_ptr<IColorDialog> ColorDialog, std::function<bool()> Idle)
    : FSelector(Selector),
      FColors(std::move(Colors)),
      FColorsHistory(std::move(ColorsHistory)),
      FColorDialog(std::move(ColorDialog)),
      FIdle(std::move(Idle)) {
  FSelector->SetSwapHint(QString::fromStdString(TFormHelper::Translate(FSelector, "Switch colors")));
  FSelector->SetResetHint(QString::fromStdString(TFormHelper::Translate(FSelector, "Default colors")));
  FSelector->OnSelectedChanged = [this](TQDLColorSelector* Sender) {
    // Also while showing: the service ignores an unchanged value.
    if (FColors)
      FColors->SetActive(Sender->Selected() == TQDLColorSelectorSelected::Foreground ? TActiveColor::Foreground
                                                                                   : TActiveColor::Background);
  };
  FSelector->OnSwapClick = [this](TQDLColorSelector*) { Swap(); };
  FSelector->OnResetClick = [this](TQDLColorSelector*) { Reset(); };
  FSelector->OnForegroundDblClick = [this](TQDLColorSelector*) { Edit(true); };
  FSelector->OnBackgroundDblClick = [this](TQDLColorSelector*) { Edit(false); };
}

// While FShowing is non-zero, Swap, Reset and Edit return at once, so a widget callback raised by
// the setters below cannot write back into the service.
void TColorSelectorBinding::Show() {
  if (!FColors) return;
  ++FShowing;
  FSelector->SetForegroundColor(ToAlphaColor(FColors->GetForegroundColor()));
  FSelector->SetBackgroundColor(ToAlphaColor(FColors->GetBackgroundColor()));
  FSelector->SetSelected(FColors->GetActive() == TActiveColor::Foreground ? TQDLColorSelectorSelected::Foreground
                                                                           : TQDLColorSelectorSelected::Background);
  --FShowing;
}

// Qt deletes any effect already on the widget before installing a new one, so repeated calls
// replace the fade and never stack it. Passing null outside clone mode removes the fade.
void TColorSelectorBinding::ShowCloneMode() {
  if (!FColors) return;
  QGraphicsOpacityEffect* effect = nullptr;
  if (FColors->GetCloneMode()) {
    effect = new QGraphicsOpacityEffect(FSelector);
    effect->setOpacity(0.5);
  }
  FSelector->setGraphicsEffect(effect);
}

// The history entry is read after the swap, so it records the colour that has just become active.
void TColorSelectorBinding::Swap() {
  if (!FColors || FShowing || !FIdle()) return;
  FColors->SwapColors();
  if (FColorsHistory) FColorsHistory->AddItem(FColors->GetActiveColor());
}

// Gated like Swap, but the default colours are not added to the recent colours.
void TColorSelectorBinding::Reset() {
  if (FColors && !FShowing && FIdle()) FColors->DefaultColors();
}

// value starts as the current colour of that side and the dialog edits it in place. A false return
// means the dialog was dismissed and nothing is written.
void TColorSelectorBinding::Edit(bool Foreground) {
  if (!FColors || !FColorDialog || FShowing || !FIdle()) return;
  TColorRGB8 value = Foreground ? FColors->GetForegroundColor() : FColors->GetBackgroundColor();
  const std::string title = Foreground ? "Select foreground color:" : "Select background color:";
  // The title is translated with the selector as the translation context.
  if (!FColorDialog->Show(TFormHelper::Translate(FSelector, title), value)) return;
  if (Foreground)
    FColors->SetForegroundColor(value);
  else
    FColors->SetBackgroundColor(value);
  if (FColorsHistory) FColorsHistory->AddItem(value);
}

}  // namespace velvorin
