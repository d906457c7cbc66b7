/* A plug-in that builds its dialog through the dialog manager (block 9999): every
 * control kind the block offers, every property set and read back, every handler
 * installed. Built by each C compiler present; the tests drive it through
 * DialogPluginRun and read what it saw from the report. */
#include <string.h>

#include "pluginhost/dialogs/tests/plugins/DialogPluginReport.h"

#define EXPORT __attribute__((visibility("default")))

static TDialogReport* Report;
static const TDMMainBlock* Block;

static void Fail(char* Where, const char* What) {
  if (Where[0] == 0) {
    strncpy(Where, What, 95);
    Where[95] = 0;
  }
}

#define CHECK(expr)                                  \
  do {                                               \
    ++Report->Checks;                                \
    if (!(expr)) {                                   \
      ++Report->Failures;                            \
      Fail(Report->FirstFailure, #expr);             \
    }                                                \
  } while (0)

#define HOSTILE(expr)                                \
  do {                                               \
    if (!(expr)) {                                   \
      ++Report->HostileFailures;                     \
      Fail(Report->FirstHostileFailure, #expr);      \
    }                                                \
  } while (0)

static int SameText(const char16_t* A, const char16_t* B) {
  if (!A || !B) return 0;
  while (*A && *A == *B) ++A, ++B;
  return *A == *B;
}

/* Handlers: each counts what it receives. */
static void OnClick(void) { ++Report->Clicks; }
static void OnOkClick(void) { ++Report->OkClicks; }
static void OnChange(void) { ++Report->Changes; }
static void OnMenuClick(void) { ++Report->MenuClicks; }
static void OnPopup(void) { ++Report->Popups; }
static void OnKey(int32_t Key, int32_t Shift) {
  ++Report->KeyEvents;
  Report->LastKey = Key;
  Report->LastShift = Shift;
}
static void OnMouse(int32_t X, int32_t Y, int32_t Button, int32_t* Counter) {
  ++*Counter;
  Report->LastMouseX = X;
  Report->LastMouseY = Y;
  Report->LastMouseButton = Button;
}
static void OnMouseDown(int32_t X, int32_t Y, int32_t Button) { OnMouse(X, Y, Button, &Report->MouseDowns); }
static void OnMouseMove(int32_t X, int32_t Y, int32_t Button) { OnMouse(X, Y, Button, &Report->MouseMoves); }
static void OnMouseUp(int32_t X, int32_t Y, int32_t Button) { OnMouse(X, Y, Button, &Report->MouseUps); }

/* The handles of the dialog being built. */
static TDMHandle Form, OkButton, CancelButton, ActionButton, Menu;

static void BuildForm(void) {
  const TDMFormBlock* f = Block->FormBlock;
  CHECK(f->New(&Form, u"Plug-in Settings") == PLG_TRUE);
  Report->Form = Form;
  CHECK(f->SetWidth(Form, 420) == PLG_TRUE);
  CHECK(f->SetHeight(Form, 300) == PLG_TRUE);
  CHECK(f->GetWidth(Form) == 420);
  CHECK(f->GetHeight(Form) == 300);
  CHECK(f->SetLeft(Form, 40) == PLG_TRUE);
  CHECK(f->SetTop(Form, 30) == PLG_TRUE);
  CHECK(f->GetLeft(Form) == 40);
  CHECK(f->GetTop(Form) == 30);
  Report->Bounds = f->GetBounds(Form);
  CHECK(Report->Bounds.X1 == 40 && Report->Bounds.Y1 == 30 && Report->Bounds.X2 == 460 && Report->Bounds.Y2 == 330);
  CHECK(f->SetCaption(Form, u"Plug-in Dialog") == PLG_TRUE);
  CHECK(f->GetEnabled(Form) == PLG_TRUE);
  CHECK(f->SetEnabled(Form, 0) == PLG_TRUE);
  CHECK(f->GetEnabled(Form) == PLG_FALSE);
  CHECK(f->SetEnabled(Form, 7) == PLG_TRUE);
  CHECK(f->GetEnabled(Form) == PLG_TRUE);
  CHECK(f->SetKeyHandler(Form, OnKey) == PLG_TRUE);
  CHECK(f->SetMouseDownHandler(Form, OnMouseDown) == PLG_TRUE);
  CHECK(f->SetMouseMoveHandler(Form, OnMouseMove) == PLG_TRUE);
  CHECK(f->SetMouseUpHandler(Form, OnMouseUp) == PLG_TRUE);
  CHECK(f->SetFullMouseCapture(Form, PLG_TRUE) == PLG_TRUE);
  CHECK(f->SetCursor(Form, 6) == PLG_TRUE);
  CHECK(f->SetOutsideCursor(Form, 1) == PLG_TRUE);
  CHECK(f->SetCentered(Form) == PLG_TRUE);
  CHECK(f->ShowEx(Form, 1) == -1);
  CHECK(f->GetHandle(Form) == -1);
  CHECK(f->GetKeyInquiry(Form) == 0);
  CHECK(f->SetKeyInquiry(Form, PLG_TRUE) == 0);
  CHECK(f->Update(Form) == 0);
  CHECK(f->SetLeft(Form, 40) == PLG_TRUE);
  CHECK(f->SetTop(Form, 30) == PLG_TRUE);
}

static void BuildButtons(void) {
  const TDMButtonBlock* b = Block->ButtonBlock;
  CHECK(b->New(&OkButton, Form, u"OK") == PLG_TRUE);
  CHECK(b->New(&CancelButton, Form, u"Cancel") == PLG_TRUE);
  CHECK(b->New(&ActionButton, Form, u"Action") == PLG_TRUE);
  CHECK(b->GetWidth(OkButton) == 88);
  CHECK(SameText(b->GetCaption(OkButton), u"OK"));
  CHECK(b->SetModalResult(OkButton, 0) == PLG_TRUE);
  CHECK(b->SetModalResult(CancelButton, 1) == PLG_TRUE);
  CHECK(b->SetModalResult(ActionButton, 7) == PLG_TRUE);
  CHECK(b->SetLeft(OkButton, 226) == PLG_TRUE);
  CHECK(b->SetTop(OkButton, 264) == PLG_TRUE);
  CHECK(b->SetLeft(CancelButton, 320) == PLG_TRUE);
  CHECK(b->SetTop(CancelButton, 264) == PLG_TRUE);
  CHECK(b->SetLeft(ActionButton, 12) == PLG_TRUE);
  CHECK(b->SetTop(ActionButton, 264) == PLG_TRUE);
  CHECK(b->SetWidth(ActionButton, 100) == PLG_TRUE);
  CHECK(b->GetWidth(ActionButton) == 100);
  CHECK(b->SetCaption(ActionButton, u"Preview \u00e9") == PLG_TRUE);
  CHECK(SameText(b->GetCaption(ActionButton), u"Preview \u00e9"));
  CHECK(b->GetEnabled(ActionButton) == PLG_TRUE);
  CHECK(b->SetEnabled(ActionButton, 0) == PLG_TRUE);
  CHECK(b->GetEnabled(ActionButton) == PLG_FALSE);
  CHECK(b->SetEnabled(ActionButton, PLG_TRUE) == PLG_TRUE);
  CHECK(b->GetVisible(ActionButton) == PLG_TRUE);
  CHECK(b->SetVisible(ActionButton, 0) == PLG_TRUE);
  CHECK(b->GetVisible(ActionButton) == PLG_FALSE);
  CHECK(b->SetVisible(ActionButton, PLG_TRUE) == PLG_TRUE);
  CHECK(b->SetClickHandler(ActionButton, OnClick) == PLG_TRUE);
  CHECK(b->SetClickHandler(OkButton, OnOkClick) == PLG_TRUE);
  CHECK(b->SetKeyHandler(ActionButton, OnKey) == PLG_TRUE);
}

static void BuildMenu(void) {
  const TDMPopupMenuBlock* m = Block->PopupMenuBlock;
  CHECK(m->New(&Menu, Form) == PLG_TRUE);
  CHECK(m->AddMenuItem(&Menu, u"Reset", OnMenuClick) == 0);
  CHECK(m->AddMenuSeparator(&Menu) == 1);
  CHECK(m->AddMenuItem(&Menu, u"Nothing", 0) == 2);
  CHECK(m->AddMenuItem(&Menu, u"Defaults", OnMenuClick) == 3);
  CHECK(m->GetMenuItemCount(&Menu) == 4);
  CHECK(m->SetMenuItemEnabled(&Menu, 2, 0) == PLG_TRUE);
  CHECK(m->GetMenuItemEnabled(&Menu, 2) == PLG_FALSE);
  CHECK(m->GetMenuItemEnabled(&Menu, 0) == PLG_TRUE);
  CHECK(m->SetMenuItemVisible(&Menu, 2, 0) == PLG_TRUE);
  CHECK(m->GetMenuItemVisible(&Menu, 2) == PLG_FALSE);
  CHECK(m->SetPopupHandler(Menu, OnPopup) == PLG_TRUE);
  CHECK(Block->FormBlock->SetPopupMenu(Form, Menu) == PLG_TRUE);
}

static void CheckMisc(void) {
  const TDMMiscBlock* m = Block->MiscBlock;
  CHECK(m->InitCheckObjectStatus() == PLG_TRUE);
  CHECK(m->GetDebugMode() == PLG_FALSE);
  CHECK(m->SetDebugMode(5) == PLG_TRUE);
  CHECK(m->GetDebugMode() == PLG_TRUE);
  CHECK(m->DpiScaleValue(150) == 150);
  CHECK(m->ProcessMessages() == 0);
  CHECK(m->GetActiveStyle() == 0 || m->GetActiveStyle() == 1);
  CHECK(m->GetActiveIconStyle() == 0 || m->GetActiveIconStyle() == 1);
}

static void Build(void) {
  BuildForm();
  BuildButtons();
  BuildMenu();
  CheckMisc();
  {
    TDMColor color = {0x30, 0x60, 0x90};
    CHECK(Block->FormBlock->SetColor(Form, &color) == PLG_TRUE);
    Report->FormColor = Block->FormBlock->GetColor(Form);
    CHECK(Report->FormColor.R == 0x30 && Report->FormColor.G == 0x60 && Report->FormColor.B == 0x90);
  }
}

static void FreeAll(void) {
  CHECK(Block->ButtonBlock->Free(&OkButton) == PLG_TRUE && OkButton == 0);
  CHECK(Block->ButtonBlock->Free(&CancelButton) == PLG_TRUE);
  CHECK(Block->ButtonBlock->Free(&ActionButton) == PLG_TRUE);
  CHECK(Block->PopupMenuBlock->Free(&Menu) == PLG_TRUE);
  CHECK(Block->FormBlock->Free(&Form) == PLG_TRUE && Form == 0);
}

/* Calls that must answer their failure values without harm. */
static void Hostile(void) {
  const TDMFormBlock* f = Block->FormBlock;
  const TDMButtonBlock* b = Block->ButtonBlock;
  TDMHandle unknown = (TDMHandle)(intptr_t)0x7ffffff0;
  TDMHandle keep = unknown;
  TDMHandle button = 0;
  TDMHandle none = 0;
  TDMColor black;
  TDMRect empty;
  HOSTILE(f->GetWidth(unknown) == -1);
  HOSTILE(f->GetLeft(0) == -1);
  HOSTILE(f->SetCaption(unknown, u"x") == PLG_FALSE);
  black = f->GetColor(unknown);
  HOSTILE(black.R == 0 && black.G == 0 && black.B == 0);
  empty = f->GetBounds(unknown);
  HOSTILE(empty.X1 == 0 && empty.Y1 == 0 && empty.X2 == 0 && empty.Y2 == 0);
  HOSTILE(f->Show(unknown) == PLG_FALSE);
  HOSTILE(f->Hide(&keep) == PLG_FALSE && keep == unknown);
  HOSTILE(f->Hide(0) == PLG_FALSE);
  HOSTILE(f->New(0, u"x") == PLG_FALSE);
  HOSTILE(f->Free(&keep) == PLG_TRUE && keep == 0);
  HOSTILE(f->Free(&none) == PLG_TRUE);
  HOSTILE(b->GetWidth(unknown) == 0);
  HOSTILE(b->GetCaption(unknown) == 0);
  /* A parent that names no form: False and a nil handle. */
  button = (TDMHandle)1;
  HOSTILE(b->New(&button, unknown, u"x") == PLG_FALSE && button == 0);
  /* A released control. */
  HOSTILE(f->New(&Form, u"Hostile") == PLG_TRUE);
  HOSTILE(b->New(&button, Form, u"B") == PLG_TRUE);
  keep = button;
  HOSTILE(b->Free(&button) == PLG_TRUE && button == 0);
  HOSTILE(b->SetCaption(keep, u"gone") == PLG_FALSE);
  HOSTILE(b->GetVisible(keep) == PLG_FALSE);
  /* A control of another kind: the form's slots refuse a button, a button's a form. */
  HOSTILE(b->New(&button, Form, u"B") == PLG_TRUE);
  HOSTILE(f->GetWidth(button) == -1);
  HOSTILE(f->Show(button) == PLG_FALSE);
  HOSTILE(b->SetCaption(Form, u"x") == PLG_FALSE);
  HOSTILE(f->SetPopupMenu(Form, unknown) == PLG_FALSE);
  HOSTILE(f->SetPopupMenu(Form, button) == PLG_FALSE);
  HOSTILE(Block->PopupMenuBlock->AddMenuItem(&button, u"x", 0) == -1);
  HOSTILE(Block->PopupMenuBlock->GetMenuItemCount(&keep) == 0);
  HOSTILE(Block->PopupMenuBlock->AddMenuItem(0, u"x", 0) == -1);
  /* A second form while one exists. */
  keep = 0;
  HOSTILE(f->New(&keep, u"Second") == PLG_FALSE && keep == 0);
  /* Slots of kinds without their own record answer 0. */
  HOSTILE(((TPLGBool(*)(TDMHandle*, TDMHandle))((void**)((char*)Block->ImageBlock + 4))[0])(&keep, Form) == 0);
  /* The form is left alive with its button: the end of the call releases them. */
}

/* Frees the form before the controls on it. */
static void FreeFormFirst(void) {
  TDMHandle button = 0, keep;
  CHECK(Block->FormBlock->New(&Form, u"Order") == PLG_TRUE);
  CHECK(Block->ButtonBlock->New(&button, Form, u"B") == PLG_TRUE);
  keep = button;
  CHECK(Block->FormBlock->Free(&Form) == PLG_TRUE);
  /* The button's widget goes with its form: whatever the answer, nothing breaks. */
  Block->ButtonBlock->SetCaption(keep, u"x");
  CHECK(Block->ButtonBlock->Free(&button) == PLG_TRUE);
}

EXPORT int32_t DialogPluginRun(const TDMMainBlock* MainBlock, TDialogReport* Out, int32_t Scenario) {
  Block = MainBlock;
  Report = Out;
  switch (Scenario) {
    case DIALOG_SCENARIO_BUILD:
      Build();
      return 0;
    case DIALOG_SCENARIO_SHOW:
      Build();
      Report->ShowResult = Block->FormBlock->Show(Form);
      /* Handlers were dropped when the dialog closed; values stay readable. */
      CHECK(Block->FormBlock->GetWidth(Form) == 420);
      CHECK(SameText(Block->ButtonBlock->GetCaption(ActionButton), u"Preview \u00e9"));
      FreeAll();
      return 0;
    case DIALOG_SCENARIO_HOSTILE:
      Hostile();
      return 0;
    case DIALOG_SCENARIO_FREE_FORM_FIRST:
      FreeFormFirst();
      return 0;
    default:
      return -1;
  }
}
