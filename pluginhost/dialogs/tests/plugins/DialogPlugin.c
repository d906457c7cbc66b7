/* A plug-in that builds its dialog through the dialog manager (block 9999): every
 * control kind the block offers, every property set and read back, every handler
 * installed. Built by each C compiler present; the tests drive it through
 * DialogPluginRun and read what it saw from the report. */
#include <string.h>

#include "pluginhost/dialogs/tests/plugins/DialogPluginReport.h"

/* Gives DialogPluginRun default visibility so the host can look it up by name even when the module
   is built with hidden symbols. */
#define EXPORT __attribute__((visibility("default")))

/* Set at the start of every DialogPluginRun call; the helpers and the handlers the host calls
   while a dialog is open all read them, so handlers see the current call's report and block. */
static TDialogReport* Report;
static const TDMMainBlock* Block;

/* Keeps only the first failure: it writes only while Where is empty, copies at most 95 characters
   and sets index 95 to 0, so Where needs room for 96. */
static void Fail(char* Where, const char* What) {
  if (Where[0] == 0) {
    strncpy(Where, What, 95);
    Where[95] = 0;
  }
}

/* Counts every check and, when expr is false, counts a failure and records the expression's source
   text as the first failure if none is stored yet; the do-while makes the macro a single
   statement, so it works after an unbraced if. */
#define CHECK(expr)                                  \
  do {                                               \
    ++Report->Checks;                                \
    if (!(expr)) {                                   \
      ++Report->Failures;                            \
      Fail(Report->FirstFailure, #expr);             \
    }                                                \
  } while (0)

/* Like CHECK, but with its own failure counter and text and without touching Checks, so the misuse
   calls in Hostile are reported apart from the ordinary checks. */
#define HOSTILE(expr)                                \
  do {                                               \
    if (!(expr)) {                                   \
      ++Report->HostileFailures;                     \
      Fail(Report->FirstHostileFailure, #expr);      \
    }                                                \
  } while (0)

/* Compares two NUL-terminated UTF-16 strings: the loop stops at the first difference or at A's
   end, and they match only if both end there; "OK" against "OKx" stops at 0 versus 'x' and answers
   0. A null on either side answers 0, even when both are null. */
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
/* Keeps the last key and shift state along with the count. */
static void OnKey(int32_t Key, int32_t Shift) {
  ++Report->KeyEvents;
  Report->LastKey = Key;
  Report->LastShift = Shift;
}
/* Shared by the three mouse handlers: Counter points at the report field to bump, while the last
   position and button are overwritten by every event. */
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

/* Creates the single form that every other control takes as parent, then sets each property and
   reads it back. */
static void BuildForm(void) {
  const TDMFormBlock* f = Block->FormBlock;
  CHECK(f->New(&Form, u"Plug-in Settings") == PLG_TRUE);
  Report->Form = Form;
  CHECK(f->SetWidth(Form, 610) == PLG_TRUE);
  CHECK(f->SetHeight(Form, 360) == PLG_TRUE);
  CHECK(f->GetWidth(Form) == 610);
  CHECK(f->GetHeight(Form) == 360);
  CHECK(f->SetLeft(Form, 40) == PLG_TRUE);
  CHECK(f->SetTop(Form, 30) == PLG_TRUE);
  CHECK(f->GetLeft(Form) == 40);
  CHECK(f->GetTop(Form) == 30);
  Report->Bounds = f->GetBounds(Form);
  /* Bounds are left, top, left + width and top + height: 40 + 610 = 650 and 30 + 360 = 390. */
  CHECK(Report->Bounds.X1 == 40 && Report->Bounds.Y1 == 30 && Report->Bounds.X2 == 650 && Report->Bounds.Y2 == 390);
  CHECK(f->SetCaption(Form, u"Plug-in Dialog") == PLG_TRUE);
  CHECK(f->GetEnabled(Form) == PLG_TRUE);
  CHECK(f->SetEnabled(Form, 0) == PLG_TRUE);
  CHECK(f->GetEnabled(Form) == PLG_FALSE);
  /* Any nonzero value enables: 7 reads back as PLG_TRUE. */
  CHECK(f->SetEnabled(Form, 7) == PLG_TRUE);
  CHECK(f->GetEnabled(Form) == PLG_TRUE);
  CHECK(f->SetKeyHandler(Form, OnKey) == PLG_TRUE);
  CHECK(f->SetMouseDownHandler(Form, OnMouseDown) == PLG_TRUE);
  CHECK(f->SetMouseMoveHandler(Form, OnMouseMove) == PLG_TRUE);
  CHECK(f->SetMouseUpHandler(Form, OnMouseUp) == PLG_TRUE);
  /* Every mouse handler of the form is installed before full mouse capture is asked for. */
  CHECK(f->SetFullMouseCapture(Form, PLG_TRUE) == PLG_TRUE);
  CHECK(f->SetCursor(Form, 6) == PLG_TRUE);
  CHECK(f->SetOutsideCursor(Form, 1) == PLG_TRUE);
  CHECK(f->SetCentered(Form) == PLG_TRUE);
  /* ShowEx and GetHandle answer -1, and the key inquiry calls and Update answer 0; the checks hold
     these fixed answers. */
  CHECK(f->ShowEx(Form, 1) == -1);
  CHECK(f->GetHandle(Form) == -1);
  CHECK(f->GetKeyInquiry(Form) == 0);
  CHECK(f->SetKeyInquiry(Form, PLG_TRUE) == 0);
  CHECK(f->Update(Form) == 0);
  /* Centering moved the form, so left and top are set again and the form ends at 40, 30. */
  CHECK(f->SetLeft(Form, 40) == PLG_TRUE);
  CHECK(f->SetTop(Form, 30) == PLG_TRUE);
}

/* Makes three buttons on the form, sets places and modal results, and checks each setter against
   its getter; the Action button is disabled and hidden, then restored, so it ends enabled and
   visible. */
static void BuildButtons(void) {
  const TDMButtonBlock* b = Block->ButtonBlock;
  CHECK(b->New(&OkButton, Form, u"OK") == PLG_TRUE);
  CHECK(b->New(&CancelButton, Form, u"Cancel") == PLG_TRUE);
  CHECK(b->New(&ActionButton, Form, u"Action") == PLG_TRUE);
  /* The checks expect a new button to be 88 wide. */
  CHECK(b->GetWidth(OkButton) == 88);
  CHECK(SameText(b->GetCaption(OkButton), u"OK"));
  /* In the preview test, clicking the button with modal result 0 makes Show answer PLG_TRUE. */
  CHECK(b->SetModalResult(OkButton, 0) == PLG_TRUE);
  CHECK(b->SetModalResult(CancelButton, 1) == PLG_TRUE);
  CHECK(b->SetModalResult(ActionButton, 7) == PLG_TRUE);
  CHECK(b->SetLeft(OkButton, 416) == PLG_TRUE);
  CHECK(b->SetTop(OkButton, 326) == PLG_TRUE);
  CHECK(b->SetLeft(CancelButton, 510) == PLG_TRUE);
  CHECK(b->SetTop(CancelButton, 326) == PLG_TRUE);
  CHECK(b->SetLeft(ActionButton, 12) == PLG_TRUE);
  CHECK(b->SetTop(ActionButton, 326) == PLG_TRUE);
  CHECK(b->SetWidth(ActionButton, 100) == PLG_TRUE);
  CHECK(b->GetWidth(ActionButton) == 100);
  /* A non-ASCII caption checks that UTF-16 text comes back unchanged. */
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

/* AddMenuItem answers the new item's index, and a separator takes an index too, so the four items
   are 0 to 3; item 2 has no handler, which is accepted. The menu goes by address to the item calls
   but by value to SetPopupHandler and SetPopupMenu. */
static void BuildMenu(void) {
  const TDMPopupMenuBlock* m = Block->PopupMenuBlock;
  CHECK(m->New(&Menu, Form) == PLG_TRUE);
  CHECK(m->AddMenuItem(&Menu, u"Reset", OnMenuClick) == 0);
  CHECK(m->AddMenuSeparator(&Menu) == 1);
  CHECK(m->AddMenuItem(&Menu, u"Nothing", 0) == 2);
  CHECK(m->AddMenuItem(&Menu, u"Defaults", OnMenuClick) == 3);
  CHECK(m->GetMenuItemCount(&Menu) == 4);
  /* Item 2 ends disabled and hidden; item 0 keeps its default enabled state. */
  CHECK(m->SetMenuItemEnabled(&Menu, 2, 0) == PLG_TRUE);
  CHECK(m->GetMenuItemEnabled(&Menu, 2) == PLG_FALSE);
  CHECK(m->GetMenuItemEnabled(&Menu, 0) == PLG_TRUE);
  CHECK(m->SetMenuItemVisible(&Menu, 2, 0) == PLG_TRUE);
  CHECK(m->GetMenuItemVisible(&Menu, 2) == PLG_FALSE);
  CHECK(m->SetPopupHandler(Menu, OnPopup) == PLG_TRUE);
  /* The form takes the menu as its popup menu; later builders give it to more controls, so
     BuildMenu must run before them. */
  CHECK(Block->FormBlock->SetPopupMenu(Form, Menu) == PLG_TRUE);
}

static TDMHandle RadiusLabel, AmountLabel, NameLabel, ModeLabel, Radius, Amount, Name, Mode, Preserve, Soft, Hard,
    Edges, Swatch, Angle, Note, Line, Log;

/* Creates a label on the form at X, Y and reads the position back; the handle starts at 0, so 0 is
   returned if New writes nothing. */
static TDMHandle Label(const char16_t* Caption, int32_t X, int32_t Y) {
  const TDMLabelBlock* l = Block->LabelBlock;
  TDMHandle label = 0;
  CHECK(l->New(&label, Form, Caption) == PLG_TRUE);
  CHECK(l->SetLeft(label, X) == PLG_TRUE);
  CHECK(l->SetTop(label, Y) == PLG_TRUE);
  CHECK(l->GetLeft(label) == X && l->GetTop(label) == Y);
  return label;
}

static void BuildLabels(void) {
  const TDMLabelBlock* l = Block->LabelBlock;
  RadiusLabel = Label(u"Radius", 12, 13);
  AmountLabel = Label(u"Amount", 12, 43);
  NameLabel = Label(u"Name", 12, 73);
  ModeLabel = Label(u"Mode", 12, 103);
  /* The caption's size is checked only loosely, wider than 10 and taller than 5. */
  CHECK(l->GetCaptionWidth(RadiusLabel) > 10);
  CHECK(l->GetCaptionHeight(RadiusLabel) > 5);
  CHECK(l->SetFontBold(RadiusLabel, PLG_TRUE) == PLG_TRUE);
  CHECK(l->SetFontItalic(RadiusLabel, PLG_TRUE) == PLG_TRUE);
  /* Italic is set and cleared again, so the label ends bold only. */
  CHECK(l->SetFontItalic(RadiusLabel, 0) == PLG_TRUE);
  CHECK(l->SetFontSize(AmountLabel, 12) == PLG_TRUE);
  CHECK(l->SetFontColor(ModeLabel, 0xFF2080C0u) == PLG_TRUE);
  CHECK(l->SetAlignment(NameLabel, 1) == PLG_TRUE);
  CHECK(l->SetWordWrap(NameLabel, 0) == PLG_TRUE);
  CHECK(l->SetTransparent(NameLabel, PLG_TRUE) == PLG_TRUE);
  /* Auto-size is turned off before the size is set, and the height of 18 then reads back. */
  CHECK(l->SetAutoSize(NameLabel, 0) == PLG_TRUE);
  CHECK(l->SetWidth(NameLabel, 60) == PLG_TRUE);
  CHECK(l->SetHeight(NameLabel, 18) == PLG_TRUE);
  CHECK(l->GetHeight(NameLabel) == 18);
  CHECK(l->SetColor(NameLabel, 0xFF000000u) == PLG_FALSE); /* retired */
  CHECK(l->SetCaption(ModeLabel, u"Mode") == PLG_TRUE);
  CHECK(l->GetEnabled(ModeLabel) == PLG_TRUE);
  CHECK(l->SetEnabled(ModeLabel, PLG_TRUE) == PLG_TRUE);
  CHECK(l->SetVisible(ModeLabel, 0) == PLG_TRUE);
  CHECK(l->GetVisible(ModeLabel) == PLG_FALSE);
  CHECK(l->SetVisible(ModeLabel, PLG_TRUE) == PLG_TRUE);
}

/* Creates the value controls, each with a range, a changed handler and a place, and checks that
   values outside a range are clamped. */
static void BuildValueControls(void) {
  const TDMTrackBarEditBlock* te = Block->TrackBarEditBlock;
  const TDMTrackBarBlock* tb = Block->TrackBarBlock;
  const TDMEditBlock* e = Block->EditBlock;
  const TDMComboBoxBlock* c = Block->ComboBoxBlock;
  const TDMAngleEditBlock* a = Block->AngleEditBlock;
  const TDMColorPanelBlock* cp = Block->ColorPanelBlock;
  TDMColor red = {200, 40, 30};
  TDMColor got;

  /* The two numbers are the range; the position starts at its low end, 150. */
  CHECK(te->New(&Radius, Form, 150, 300) == PLG_TRUE);
  CHECK(te->GetPosition(Radius) == 150);
  CHECK(te->SetChangedHandler(Radius, OnChange) == PLG_TRUE);
  CHECK(te->SetPosition(Radius, 180) == PLG_TRUE);
  CHECK(te->GetPosition(Radius) == 180);
  CHECK(te->SetLeft(Radius, 80) == PLG_TRUE && te->SetTop(Radius, 10) == PLG_TRUE);
  CHECK(te->SetWidth(Radius, 210) == PLG_TRUE && te->GetWidth(Radius) == 210);
  CHECK(te->GetLeft(Radius) == 80 && te->GetTop(Radius) == 10 && te->GetHeight(Radius) > 0);

  CHECK(tb->New(&Amount, Form, 0, 100) == PLG_TRUE);
  CHECK(tb->SetChangedHandler(Amount, OnChange) == PLG_TRUE);
  CHECK(tb->SetPosition(Amount, 40) == PLG_TRUE && tb->GetPosition(Amount) == 40);
  /* 400 is past the maximum of 100: the set still answers PLG_TRUE and the position is clamped to
     100. */
  CHECK(tb->SetPosition(Amount, 400) == PLG_TRUE && tb->GetPosition(Amount) == 100);
  CHECK(tb->SetPosition(Amount, 65) == PLG_TRUE);
  CHECK(tb->SetLeft(Amount, 80) == PLG_TRUE && tb->SetTop(Amount, 40) == PLG_TRUE);
  CHECK(tb->SetWidth(Amount, 210) == PLG_TRUE);
  CHECK(tb->GetEnabled(Amount) == PLG_TRUE && tb->GetVisible(Amount) == PLG_TRUE);
  CHECK(tb->SetVislble(Amount, PLG_TRUE) == PLG_TRUE && tb->SetEnabled(Amount, PLG_TRUE) == PLG_TRUE);

  CHECK(e->New(&Name, Form, u"Untitled") == PLG_TRUE);
  CHECK(SameText(e->GetCaption(Name), u"Untitled"));
  CHECK(e->SetChangedHandler(Name, OnChange) == PLG_TRUE);
  /* With a limit of 12 the longer caption is cut to its first 12 UTF-16 units: "Layer über 1" is
     L-a-y-e-r, space, ü-b-e-r, space, 1. */
  CHECK(e->SetMaxLength(Name, 12) == PLG_TRUE);
  CHECK(e->SetCaption(Name, u"Layer über 123456789") == PLG_TRUE);
  CHECK(SameText(e->GetCaption(Name), u"Layer über 1"));
  CHECK(e->SetInputMode(Name, 0) == PLG_TRUE);
  CHECK(e->SetPasswordChar(Name, u"") == PLG_TRUE);
  CHECK(e->SetReadOnly(Name, 0) == PLG_TRUE);
  /* The edit takes the menu built by BuildMenu as its popup menu. */
  CHECK(e->SetPopupMenu(Name, Menu) == PLG_TRUE);
  CHECK(e->SetLeft(Name, 80) == PLG_TRUE && e->SetTop(Name, 70) == PLG_TRUE && e->SetWidth(Name, 210) == PLG_TRUE);
  CHECK(e->GetEnabled(Name) == PLG_TRUE && e->SetEnabled(Name, PLG_TRUE) == PLG_TRUE);
  CHECK(e->GetVisible(Name) == PLG_TRUE && e->SetVisible(Name, PLG_TRUE) == PLG_TRUE);

  CHECK(c->New(&Mode, Form) == PLG_TRUE);
  /* A new combo box has no items and index -1. */
  CHECK(c->GetItemCount(Mode) == 0 && c->GetItemIndex(Mode) == -1);
  /* SetItem appends: after three calls the count is 3, and item 2 is the third added, "Screen". */
  CHECK(c->SetItem(Mode, u"Normal") == PLG_TRUE);
  CHECK(c->SetItem(Mode, u"Multiply") == PLG_TRUE);
  CHECK(c->SetItem(Mode, u"Screen") == PLG_TRUE);
  CHECK(c->GetItemCount(Mode) == 3);
  CHECK(c->SetChangedHandler(Mode, OnChange) == PLG_TRUE);
  CHECK(c->SetItemIndex(Mode, 1) == PLG_TRUE && c->GetItemIndex(Mode) == 1);
  CHECK(SameText(c->GetItem(Mode, 2), u"Screen"));
  CHECK(c->SetLeft(Mode, 80) == PLG_TRUE && c->SetTop(Mode, 100) == PLG_TRUE && c->SetWidth(Mode, 210) == PLG_TRUE);
  CHECK(c->GetLeft(Mode) == 80 && c->GetTop(Mode) == 100 && c->GetWidth(Mode) == 210 && c->GetHeight(Mode) > 0);
  CHECK(c->GetEnabled(Mode) == PLG_TRUE && c->SetEnabled(Mode, PLG_TRUE) == PLG_TRUE);
  CHECK(c->GetVisible(Mode) == PLG_TRUE && c->SetVisible(Mode, PLG_TRUE) == PLG_TRUE);

  /* TDMColor is filled in R, G, B order, as the read-back checks show; changing B and setting
     again reads back 90. */
  CHECK(cp->New(&Swatch, Form, &red) == PLG_TRUE);
  got = cp->GetColor(Swatch);
  CHECK(got.R == 200 && got.G == 40 && got.B == 30);
  red.B = 90;
  CHECK(cp->SetColor(Swatch, &red) == PLG_TRUE);
  got = cp->GetColor(Swatch);
  CHECK(got.B == 90);
  CHECK(cp->SetChangedHandler(Swatch, OnChange) == PLG_TRUE);
  CHECK(cp->SetLeft(Swatch, 310) == PLG_TRUE && cp->SetTop(Swatch, 10) == PLG_TRUE);
  CHECK(cp->SetWidth(Swatch, 60) == PLG_TRUE && cp->SetHeight(Swatch, 24) == PLG_TRUE);
  CHECK(cp->GetEnabled(Swatch) == PLG_TRUE && cp->SetEnabled(Swatch, PLG_TRUE) == PLG_TRUE);

  CHECK(a->New(&Angle, Form, 0, 180) == PLG_TRUE);
  CHECK(a->SetChangedHandler(Angle, OnChange) == PLG_TRUE);
  CHECK(a->SetValue(Angle, 45) == PLG_TRUE && a->GetValue(Angle) == 45);
  /* 270 lies above the range 0 to 180 and is clamped to 180. */
  CHECK(a->SetValue(Angle, 270) == PLG_TRUE && a->GetValue(Angle) == 180);
  CHECK(a->SetValue(Angle, 60) == PLG_TRUE);
  CHECK(a->SetLeft(Angle, 384) == PLG_TRUE && a->SetTop(Angle, 8) == PLG_TRUE);
  CHECK(a->GetEnabled(Angle) == PLG_TRUE && a->SetEnabled(Angle, PLG_TRUE) == PLG_TRUE);
  CHECK(a->GetVisible(Angle) == PLG_TRUE && a->SetVisible(Angle, PLG_TRUE) == PLG_TRUE);
}

/* Creates a check box, two radio buttons and a radio group on the form. */
static void BuildChoices(void) {
  const TDMCheckBoxBlock* cb = Block->CheckBoxBlock;
  const TDMRadioButtonBlock* rb = Block->RadioButtonBlock;
  const TDMRadioGroupBlock* rg = Block->RadioGroupBlock;

  CHECK(cb->New(&Preserve, Form, u"Preserve transparency") == PLG_TRUE);
  CHECK(SameText(cb->GetCaption(Preserve), u"Preserve transparency"));
  /* The check box ends checked; its caption is set again to the same text and must still answer
     PLG_TRUE. */
  CHECK(cb->SetChecked(Preserve, PLG_TRUE) == PLG_TRUE && cb->GetChecked(Preserve) == PLG_TRUE);
  CHECK(cb->SetClickHandler(Preserve, OnClick) == PLG_TRUE);
  CHECK(cb->SetLeft(Preserve, 12) == PLG_TRUE && cb->SetTop(Preserve, 134) == PLG_TRUE);
  CHECK(cb->SetWidth(Preserve, 200) == PLG_TRUE && cb->GetWidth(Preserve) == 200);
  CHECK(cb->SetHeight(Preserve, 20) == PLG_TRUE && cb->GetHeight(Preserve) == 20);
  CHECK(cb->SetCaption(Preserve, u"Preserve transparency") == PLG_TRUE);
  CHECK(cb->GetEnabled(Preserve) == PLG_TRUE && cb->SetEnabled(Preserve, PLG_TRUE) == PLG_TRUE);
  CHECK(cb->GetVisible(Preserve) == PLG_TRUE && cb->SetVisible(Preserve, PLG_TRUE) == PLG_TRUE);

  CHECK(rb->New(&Soft, Form, u"Soft") == PLG_TRUE);
  CHECK(rb->New(&Hard, Form, u"Hard") == PLG_TRUE);
  CHECK(rb->SetLeft(Soft, 12) == PLG_TRUE && rb->SetTop(Soft, 160) == PLG_TRUE);
  CHECK(rb->SetLeft(Hard, 110) == PLG_TRUE && rb->SetTop(Hard, 160) == PLG_TRUE);
  CHECK(rb->GetLeft(Hard) == 110 && rb->GetTop(Hard) == 160 && rb->GetWidth(Hard) > 0 && rb->GetHeight(Hard) > 0);
  CHECK(rb->SetChecked(Soft, PLG_TRUE) == PLG_TRUE);
  /* Radio buttons on the same form exclude each other: checking Hard unchecks Soft. */
  CHECK(rb->SetChecked(Hard, PLG_TRUE) == PLG_TRUE);
  CHECK(rb->GetChecked(Soft) == PLG_FALSE && rb->GetChecked(Hard) == PLG_TRUE);
  CHECK(rb->SetClickHandler(Soft, OnClick) == PLG_TRUE);
  CHECK(rb->GetEnabled(Soft) == PLG_TRUE && rb->SetEnabled(Soft, PLG_TRUE) == PLG_TRUE);
  CHECK(rb->GetVisible(Soft) == PLG_TRUE && rb->SetVisible(Soft, PLG_TRUE) == PLG_TRUE);

  CHECK(rg->New(&Edges, Form, u"Edges") == PLG_TRUE);
  CHECK(rg->AddItem(Edges, u"Wrap around") == PLG_TRUE);
  CHECK(rg->AddItem(Edges, u"Repeat edge pixels") == PLG_TRUE);
  CHECK(rg->AddItem(Edges, u"Transparent") == PLG_TRUE);
  /* A group starts with no choice, -1; with three items only indices 0 to 2 are taken, so 3 is
     refused and 1 stays. */
  CHECK(rg->GetItemIndex(Edges) == -1);
  CHECK(rg->SetItemIndex(Edges, 1) == PLG_TRUE && rg->GetItemIndex(Edges) == 1);
  CHECK(rg->SetItemIndex(Edges, 3) == PLG_FALSE && rg->GetItemIndex(Edges) == 1);
  CHECK(rg->SetClickHandler(Edges, OnClick) == PLG_TRUE);
  CHECK(rg->SetPopupMenu(Edges, Menu) == PLG_TRUE);
  CHECK(rg->SetCaption(Edges, u"Edges") == PLG_TRUE);
  CHECK(rg->SetLeft(Edges, 12) == PLG_TRUE && rg->SetTop(Edges, 190) == PLG_TRUE);
  CHECK(rg->SetWidth(Edges, 200) == PLG_TRUE && rg->SetHeight(Edges, 88) == PLG_TRUE);
  CHECK(rg->GetEnabled(Edges) == PLG_TRUE && rg->SetEnabled(Edges, PLG_TRUE) == PLG_TRUE);
  CHECK(rg->GetVisible(Edges) == PLG_TRUE && rg->SetVisible(Edges, PLG_TRUE) == PLG_TRUE);
}

/* Creates a panel, a bevel and a memo, each placed and given the shared popup menu where the block
   offers one. */
static void BuildPanels(void) {
  const TDMPanelBlock* p = Block->PanelBlock;
  const TDMBevelBlock* b = Block->BevelBlock;
  const TDMMemoBlock* m = Block->MemoBlock;

  CHECK(p->New(&Note, Form) == PLG_TRUE);
  CHECK(p->SetCaption(Note, u"Preview follows the settings") == PLG_TRUE);
  CHECK(p->SetBorderStyle(Note, 1) == PLG_TRUE);
  CHECK(p->SetPopupMenu(Note, Menu) == PLG_TRUE);
  CHECK(p->SetLeft(Note, 230) == PLG_TRUE && p->SetTop(Note, 190) == PLG_TRUE);
  CHECK(p->SetWidth(Note, 228) == PLG_TRUE && p->SetHeight(Note, 30) == PLG_TRUE);
  CHECK(p->GetEnabled(Note) == PLG_TRUE && p->SetEnabled(Note, PLG_TRUE) == PLG_TRUE);
  CHECK(p->GetVisible(Note) == PLG_TRUE && p->SetVisible(Note, PLG_TRUE) == PLG_TRUE);

  CHECK(b->New(&Line, Form) == PLG_TRUE);
  CHECK(b->SetStyle(Line, 2) == PLG_TRUE);
  CHECK(b->SetLeft(Line, 12) == PLG_TRUE && b->SetTop(Line, 314) == PLG_TRUE);
  CHECK(b->SetWidth(Line, 586) == PLG_TRUE && b->SetHeight(Line, 2) == PLG_TRUE);
  CHECK(b->GetEnabled(Line) == PLG_TRUE && b->SetEnabled(Line, PLG_TRUE) == PLG_TRUE);

  CHECK(m->New(&Log, Form) == PLG_TRUE);
  CHECK(m->AddLine(Log, u"First line") == PLG_TRUE);
  CHECK(m->AddLine(Log, u"Second line") == PLG_TRUE);
  /* GetText joins the lines with a newline and adds none after the last. */
  CHECK(SameText(m->GetText(Log), u"First line\nSecond line"));
  /* Clearing leaves only the line added after it. */
  CHECK(m->ClearLines(Log) == PLG_TRUE);
  CHECK(m->AddLine(Log, u"Filter ready.") == PLG_TRUE);
  CHECK(m->SetReadOnly(Log, PLG_TRUE) == PLG_TRUE && m->SetWordWrap(Log, PLG_TRUE) == PLG_TRUE);
  CHECK(m->SelectAllLines(Log) == PLG_TRUE && m->CopyLines(Log) == PLG_TRUE);
  CHECK(m->SetColor(Log, 0) == PLG_FALSE); /* retired */
  CHECK(m->SetPopupMenu(Log, Menu) == PLG_TRUE);
  CHECK(m->SetLeft(Log, 230) == PLG_TRUE && m->SetTop(Log, 228) == PLG_TRUE);
  CHECK(m->SetWidth(Log, 228) == PLG_TRUE && m->SetHeight(Log, 76) == PLG_TRUE);
  CHECK(m->GetEnabled(Log) == PLG_TRUE && m->SetEnabled(Log, PLG_TRUE) == PLG_TRUE);
  CHECK(m->GetVisible(Log) == PLG_TRUE && m->SetVisible(Log, PLG_TRUE) == PLG_TRUE);
}

/* Shared by BuildImage and LoadPictureResources, so both act on the one image control. */
static TDMHandle Picture;

/* Pictures from this module's resources, named by the key the host gave the module:
 * by number, by name (any case); text that is no picture, a missing resource, a forged
 * key and the null key are refused, and the picture already shown stays. */
static void LoadPictureResources(const TDMImageBlock* i) {
  /* A zero ModuleKey means the host gave no key: every load then fails, so the expected answer
     follows the key. */
  const TPLGBool found = Report->ModuleKey ? PLG_TRUE : PLG_FALSE;
  TDMColor got;
  CHECK(i->LoadFromRes(Picture, Report->ModuleKey, 7) == found);
  if (found) {
    /* Resource 7 is expected as a 12 by 10 picture, red at its top-left pixel and blue at its
       bottom-right one, (11, 9). */
    CHECK(i->GetBitmapWidth(Picture) == 12 && i->GetBitmapHeight(Picture) == 10);
    got = i->GetPixel(Picture, 0, 0);
    CHECK(got.R == 255 && got.G == 0 && got.B == 0);
    got = i->GetPixel(Picture, 11, 9);
    CHECK(got.R == 0 && got.G == 0 && got.B == 255);
  }
  CHECK(i->LoadFromResName(Picture, Report->ModuleKey, "pIcTuRe") == found);
  CHECK(i->LoadFromRes(Picture, Report->ModuleKey, 9) == PLG_FALSE);
  CHECK(i->LoadFromRes(Picture, Report->ModuleKey, 99) == PLG_FALSE);
  CHECK(i->LoadFromRes(Picture, Report->ModuleKey, 0xFFFFFFFFu) == PLG_FALSE);
  CHECK(i->LoadFromResName(Picture, Report->ModuleKey, NULL) == PLG_FALSE);
  CHECK(i->LoadFromRes(Picture, Report->ModuleKey + 1000, 7) == PLG_FALSE);
  CHECK(i->LoadFromRes(Picture, 0, 7) == PLG_FALSE);
  if (found) CHECK(i->GetBitmapWidth(Picture) == 12);
}

/* Creates an image control, paints a small scene into its bitmap, writes a row directly while the
   bitmap is locked, then loads pictures from resources and a file. */
static void BuildImage(void) {
  const TDMImageBlock* i = Block->ImageBlock;
  TDMColor sky = {90, 140, 200}, sun = {250, 210, 60}, ground = {60, 120, 50}, got;
  TDMPoint hill[3] = {{0, 40}, {38, 28}, {76, 40}};
  uint8_t* row;
  int32_t x;
  CHECK(i->New(&Picture, Form) == PLG_TRUE);
  CHECK(i->SetMouseDownHandler(Picture, OnMouseDown) == PLG_TRUE);
  CHECK(i->SetMouseMoveHandler(Picture, OnMouseMove) == PLG_TRUE);
  CHECK(i->SetMouseUpHandler(Picture, OnMouseUp) == PLG_TRUE);
  CHECK(i->SetSizeChangedHandler(Picture, OnChange) == PLG_TRUE);
  /* CreateBitmap gives the control its 76 by 52 size, but the bitmap itself reads as 0 wide until
     the first drawing below. */
  CHECK(i->CreateBitmap(Picture, 76, 52, 24) == PLG_TRUE);
  CHECK(i->GetWidth(Picture) == 76 && i->GetHeight(Picture) == 52);
  CHECK(i->SetLeft(Picture, 300) == PLG_TRUE && i->SetTop(Picture, 40) == PLG_TRUE);
  CHECK(i->GetBitmapWidth(Picture) == 0);
  CHECK(i->DrawRect(Picture, 0, 0, 76, 52, &sky) == PLG_TRUE);
  /* The first drawing gives the bitmap its 76 by 52 size; GetBitmapBpp answers 4 even though 24
     was asked, matching the four bytes per pixel the row writes below use. */
  CHECK(i->GetBitmapWidth(Picture) == 76 && i->GetBitmapHeight(Picture) == 52);
  CHECK(i->GetBitmapBpp(Picture) == 4);
  CHECK(i->DrawRoundRect(Picture, 50, 6, 64, 20, 7, 7, &sun) == PLG_TRUE);
  CHECK(i->DrawLines(Picture, hill, 3, &ground) == PLG_TRUE);
  /* The line runs from x = -1 to 77, past both edges of the 76-pixel bitmap, and the call still
     answers PLG_TRUE. */
  CHECK(i->DrawLine(Picture, -1, 44, 77, 44, &ground) == PLG_TRUE);
  /* Filling from (2, 50), below the line at y = 44, paints that region with ground, which the
     pixel read then checks. */
  CHECK(i->FloodFill(Picture, 2, 50, &ground) == PLG_TRUE);
  got = i->GetPixel(Picture, 2, 50);
  CHECK(got.R == 60 && got.G == 120 && got.B == 50);
  CHECK(i->SetPixel(Picture, 1, 1, &sun) == PLG_TRUE);
  got = i->GetPixel(Picture, 1, 1);
  CHECK(got.R == 250 && got.G == 210 && got.B == 60);
  /* Without a lock no row pointer is handed out. */
  CHECK(i->BitmapScanline(Picture, 0) == 0);
  CHECK(i->SetBitmapLocked(Picture, PLG_TRUE) == PLG_TRUE);
  /* Row 2 of the locked bitmap; pixel x starts at byte 4 * x, so pixel 3 starts at byte 12. */
  row = (uint8_t*)i->BitmapScanline(Picture, 2);
  CHECK(row != 0);
  if (row)
    for (x = 0; x < 76; ++x) {
      row[4 * x + 0] = 255; /* blue */
      row[4 * x + 1] = 255;
      row[4 * x + 2] = 255;
      row[4 * x + 3] = 255;
    }
  /* Valid rows are 0 to 51; row 52 and row -1 answer null. */
  CHECK(i->BitmapScanline(Picture, 52) == 0);
  CHECK(i->BitmapScanline(Picture, -1) == 0);
  /* The rows the plug-in holds must not move: size changes wait for the unlock. */
  CHECK(i->SetBitmapWidth(Picture, 10) == PLG_FALSE);
  CHECK(i->GetBitmapWidth(Picture) == 76);
  /* While locked, GetPixel reads black at (0, 2), not the value written; after the unlock it reads
     the white written through the row. */
  got = i->GetPixel(Picture, 0, 2);
  CHECK(got.R == 0 && got.G == 0 && got.B == 0);
  CHECK(i->SetBitmapLocked(Picture, 0) == PLG_TRUE);
  got = i->GetPixel(Picture, 0, 2);
  CHECK(got.R == 255 && got.G == 255 && got.B == 255);
  CHECK(i->SetCursor(Picture, 2) == PLG_TRUE);
  CHECK(i->DrawLine(Picture, 0, 0, 0, 0, &ground) == PLG_TRUE); /* publishes the rows written while locked */
  CHECK(i->SetPopupMenu(Picture, Menu) == PLG_TRUE);
  /* Stretch is turned on and off again, ending off. */
  CHECK(i->SetStretch(Picture, PLG_TRUE) == PLG_TRUE && i->GetStretch(Picture) == PLG_TRUE);
  CHECK(i->SetStretch(Picture, 0) == PLG_TRUE && i->GetStretch(Picture) == PLG_FALSE);
  CHECK(i->SetCenterBitmap(Picture, 0) == PLG_TRUE);
  CHECK(i->Repaint(Picture) == PLG_TRUE);
  LoadPictureResources(i);
  CHECK(i->LoadFromFile(Picture, u"/nonexistent/picture.png") == PLG_FALSE);
  /* These four calls answer 0, fixed answers the checks hold. */
  CHECK(i->SetAutoSize(Picture, PLG_TRUE) == 0 && i->SetTransparent(Picture, PLG_TRUE) == 0);
  CHECK(i->GetHandle(Picture) == 0 && i->SetBitmapBpp(Picture, 3) == 0);
}

static TDMHandle Styles;

/* Creates a list view, fills it with four items and checks selection bounds, icon loading from
   resources and the calls that answer PLG_FALSE. */
static void BuildListView(void) {
  const TDMListViewBlock* l = Block->ListViewBlock;
  CHECK(l->New(&Styles, Form) == PLG_TRUE);
  CHECK(l->SetLeft(Styles, 470) == PLG_TRUE && l->SetTop(Styles, 10) == PLG_TRUE);
  CHECK(l->SetWidth(Styles, 128) == PLG_TRUE && l->SetHeight(Styles, 294) == PLG_TRUE);
  CHECK(l->GetLeft(Styles) == 470 && l->GetTop(Styles) == 10 && l->GetWidth(Styles) == 128 && l->GetHeight(Styles) == 294);
  /* Style 4 is accepted but reads back as 2, while 1 reads back as itself. */
  CHECK(l->SetStyle(Styles, 4) == PLG_TRUE && l->GetStyle(Styles) == 2);
  CHECK(l->SetStyle(Styles, 1) == PLG_TRUE && l->GetStyle(Styles) == 1);
  CHECK(l->AddItem(Styles, u"Watercolour") == PLG_TRUE);
  CHECK(l->AddItem(Styles, u"Oil") == PLG_TRUE);
  CHECK(l->AddItem(Styles, u"Pastel") == PLG_TRUE);
  CHECK(l->AddItem(Styles, u"Charcoal") == PLG_TRUE);
  CHECK(l->GetItemCount(Styles) == 4);
  CHECK(l->GetItemIndex(Styles) == -1);
  CHECK(l->SetSelectItemHandler(Styles, OnChange) == PLG_TRUE);
  CHECK(l->SetItemIndex(Styles, 2) == PLG_TRUE && l->GetItemIndex(Styles) == 2);
  /* With four items only indices 0 to 3 exist; 4 is refused and 2 stays selected. */
  CHECK(l->SetItemIndex(Styles, 4) == PLG_FALSE && l->GetItemIndex(Styles) == 2);
  CHECK(l->SetIconSize(Styles, 120, 22) == PLG_TRUE);
  CHECK(l->SetColumns(Styles, 0) == PLG_TRUE);
  CHECK(l->SetCursor(Styles, 5) == PLG_TRUE);
  CHECK(l->LoadIconFromFile(Styles, u"/nonexistent/icon.png") == PLG_FALSE);
  /* Icon loads follow the same rule as pictures: with no module key even the real resources fail. */
  CHECK(l->LoadIconFromRes(Styles, Report->ModuleKey, 7) == (Report->ModuleKey ? PLG_TRUE : PLG_FALSE));
  CHECK(l->LoadIconFromResName(Styles, Report->ModuleKey, u"picture") == (Report->ModuleKey ? PLG_TRUE : PLG_FALSE));
  CHECK(l->LoadIconFromRes(Styles, Report->ModuleKey, 9) == PLG_FALSE);           /* text, no picture */
  CHECK(l->LoadIconFromRes(Styles, Report->ModuleKey + 1000, 7) == PLG_FALSE);    /* a forged key */
  CHECK(l->LoadIconFromResName(Styles, Report->ModuleKey, u"Missing") == PLG_FALSE);
  /* Colour, columns, sub-items and arranging all answer PLG_FALSE. */
  CHECK(l->SetColor(Styles, 0) == PLG_FALSE && l->AddColumn(Styles, u"x", 10) == PLG_FALSE);
  CHECK(l->AddSubItem(Styles, 0, u"x") == PLG_FALSE && l->ArrangeItems(Styles) == PLG_FALSE);
  CHECK(l->GetEnabled(Styles) == PLG_TRUE && l->SetEnabled(Styles, PLG_TRUE) == PLG_TRUE);
  CHECK(l->GetVisible(Styles) == PLG_TRUE && l->SetVisible(Styles, PLG_TRUE) == PLG_TRUE);
}

static TDMHandle Count, Gamma;

/* Creates an integer and a float spin edit; values beyond a range are clamped. */
static void BuildSpinEdits(void) {
  const TDMSpinEditBlock* i = Block->SpinEditBlock;
  const TDMFloatSpinEditBlock* f = Block->FloatSpinEditBlock;
  CHECK(i->New(&Count, Form, 1, 64) == PLG_TRUE);
  CHECK(i->SetValue(Count, 12) == PLG_TRUE && i->GetValue(Count) == 12);
  /* 99 lies above 64 and reads back as 64. */
  CHECK(i->SetValue(Count, 99) == PLG_TRUE && i->GetValue(Count) == 64);
  CHECK(i->SetValue(Count, 8) == PLG_TRUE);
  CHECK(i->SetChangedHandler(Count, OnChange) == PLG_TRUE);
  CHECK(i->SetLeft(Count, 300) == PLG_TRUE && i->SetTop(Count, 100) == PLG_TRUE && i->SetWidth(Count, 76) == PLG_TRUE);
  CHECK(i->GetEnabled(Count) == PLG_TRUE && i->SetEnabled(Count, PLG_TRUE) == PLG_TRUE);
  CHECK(i->GetVisible(Count) == PLG_TRUE && i->SetVisible(Count, PLG_TRUE) == PLG_TRUE);
  CHECK(f->New(&Gamma, Form, 0.1f, 5.0f) == PLG_TRUE);
  CHECK(f->SetValue(Gamma, 2.25f) == PLG_TRUE);
  /* The float is checked within a band around 2.25, not for equality. */
  CHECK(f->GetValue(Gamma) > 2.24f && f->GetValue(Gamma) < 2.26f);
  CHECK(f->SetChangedHandler(Gamma, OnChange) == PLG_TRUE);
  CHECK(f->SetLeft(Gamma, 300) == PLG_TRUE && f->SetTop(Gamma, 130) == PLG_TRUE && f->SetWidth(Gamma, 76) == PLG_TRUE);
  CHECK(f->GetEnabled(Gamma) == PLG_TRUE && f->GetVisible(Gamma) == PLG_TRUE);
  CHECK(f->SetEnabled(Gamma, PLG_TRUE) == PLG_TRUE && f->SetVisible(Gamma, PLG_TRUE) == PLG_TRUE);
}

static TDMHandle Brush, Pencil;

/* Creates two speed buttons in one group and loads glyphs for them from resources. */
static void BuildSpeedButtons(void) {
  const TDMSpeedButtonBlock* sb = Block->SpeedButtonBlock;
  CHECK(sb->New(&Brush, Form, u"Brush") == PLG_TRUE);
  CHECK(sb->New(&Pencil, Form, u"Pencil") == PLG_TRUE);
  CHECK(sb->SetLeft(Brush, 300) == PLG_TRUE && sb->SetTop(Brush, 160) == PLG_TRUE);
  CHECK(sb->SetTop(Pencil, 160) == PLG_TRUE && sb->SetLeft(Pencil, 376) == PLG_TRUE);
  CHECK(sb->SetWidth(Brush, 72) == PLG_TRUE && sb->GetWidth(Brush) == 72);
  CHECK(sb->SetWidth(Pencil, 72) == PLG_TRUE && sb->SetHeight(Pencil, 22) == PLG_TRUE);
  /* Sharing group index 3 makes the buttons exclusive: putting Pencil down raises Brush. */
  CHECK(sb->SetGroupIndex(Brush, 3) == PLG_TRUE && sb->SetGroupIndex(Pencil, 3) == PLG_TRUE);
  CHECK(sb->GetGroupIndex(Brush) == 3);
  CHECK(sb->SetDownState(Brush, PLG_TRUE) == PLG_TRUE);
  CHECK(sb->SetDownState(Pencil, PLG_TRUE) == PLG_TRUE);
  CHECK(sb->GetDownState(Brush) == PLG_FALSE && sb->GetDownState(Pencil) == PLG_TRUE);
  CHECK(sb->SetClickHandler(Brush, OnClick) == PLG_TRUE);
  CHECK(SameText(sb->GetCaption(Pencil), u"Pencil"));
  CHECK(sb->SetCaption(Pencil, u"Pencil") == PLG_TRUE);
  /* New speed buttons are flat, and clearing that answers PLG_FALSE. */
  CHECK(sb->GetFlatState(Brush) == PLG_TRUE && sb->SetFlatState(Brush, 0) == PLG_FALSE);
  {
    const TPLGBool found = Report->ModuleKey ? PLG_TRUE : PLG_FALSE;
    /* Picture 7, drawing 8 and the name "GLYPH" load only with a module key; a picture asked for
       as a drawing, text resource 9, a forged key and a null name are refused. */
    CHECK(sb->LoadGlyphFromRes(Brush, Report->ModuleKey, 7) == found);
    CHECK(sb->LoadGlyphFromResEx(Pencil, 2, Report->ModuleKey, 8) == found);     /* an SVG drawing */
    CHECK(sb->LoadGlyphFromResName(Brush, 2, Report->ModuleKey, "GLYPH") == found);
    CHECK(sb->LoadGlyphFromResEx(Brush, 2, Report->ModuleKey, 7) == PLG_FALSE);  /* a picture is no drawing */
    CHECK(sb->LoadGlyphFromResEx(Brush, 1, Report->ModuleKey, 9) == PLG_FALSE);
    CHECK(sb->LoadGlyphFromRes(Brush, Report->ModuleKey + 1000, 7) == PLG_FALSE);
    CHECK(sb->LoadGlyphFromResName(Brush, 1, Report->ModuleKey, NULL) == PLG_FALSE);
  }
  CHECK(sb->GetEnabled(Brush) == PLG_TRUE && sb->SetEnabled(Brush, PLG_TRUE) == PLG_TRUE);
  CHECK(sb->GetVisible(Brush) == PLG_TRUE && sb->SetVisible(Brush, PLG_TRUE) == PLG_TRUE);
}

/* Any nonzero SetDebugMode value turns debug mode on, DpiScaleValue returns 150 unchanged here,
   and the active style and icon style are each 0 or 1. */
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

/* The form must come first, since every control takes it as parent, and the menu before the
   controls that take it as their popup menu. */
static void Build(void) {
  BuildForm();
  BuildButtons();
  BuildMenu();
  BuildLabels();
  BuildValueControls();
  BuildChoices();
  BuildPanels();
  BuildImage();
  BuildListView();
  BuildSpinEdits();
  BuildSpeedButtons();
  CheckMisc();
}

/* Run only in the build scenario: sets the form and panel colours and stores the form's read-back
   colour in the report. */
static void CheckFormColor(void) {
  TDMColor color = {0x30, 0x60, 0x90};
  CHECK(Block->FormBlock->SetColor(Form, &color) == PLG_TRUE);
  Report->FormColor = Block->FormBlock->GetColor(Form);
  CHECK(Report->FormColor.R == 0x30 && Report->FormColor.G == 0x60 && Report->FormColor.B == 0x90);
  {
    TDMColor fill = {70, 80, 90};
    TDMColor got;
    CHECK(Block->PanelBlock->SetColor(Note, &fill) == PLG_TRUE);
    got = Block->PanelBlock->GetColor(Note);
    CHECK(got.R == 70 && got.G == 80 && got.B == 90);
  }
}

/* Frees every control of the built dialog and the form last; Free takes the handle's address and
   sets it to 0, as checked for the first button, Radius and the form. */
static void FreeAll(void) {
  CHECK(Block->ButtonBlock->Free(&OkButton) == PLG_TRUE && OkButton == 0);
  CHECK(Block->ButtonBlock->Free(&CancelButton) == PLG_TRUE);
  CHECK(Block->ButtonBlock->Free(&ActionButton) == PLG_TRUE);
  CHECK(Block->TrackBarEditBlock->Free(&Radius) == PLG_TRUE && Radius == 0);
  CHECK(Block->TrackBarBlock->Free(&Amount) == PLG_TRUE);
  CHECK(Block->EditBlock->Free(&Name) == PLG_TRUE);
  CHECK(Block->ComboBoxBlock->Free(&Mode) == PLG_TRUE);
  CHECK(Block->CheckBoxBlock->Free(&Preserve) == PLG_TRUE);
  CHECK(Block->RadioButtonBlock->Free(&Soft) == PLG_TRUE);
  CHECK(Block->RadioButtonBlock->Free(&Hard) == PLG_TRUE);
  CHECK(Block->RadioGroupBlock->Free(&Edges) == PLG_TRUE);
  CHECK(Block->ColorPanelBlock->Free(&Swatch) == PLG_TRUE);
  CHECK(Block->AngleEditBlock->Free(&Angle) == PLG_TRUE);
  CHECK(Block->PanelBlock->Free(&Note) == PLG_TRUE);
  CHECK(Block->BevelBlock->Free(&Line) == PLG_TRUE);
  CHECK(Block->MemoBlock->Free(&Log) == PLG_TRUE);
  CHECK(Block->LabelBlock->Free(&RadiusLabel) == PLG_TRUE);
  CHECK(Block->LabelBlock->Free(&AmountLabel) == PLG_TRUE);
  CHECK(Block->LabelBlock->Free(&NameLabel) == PLG_TRUE);
  CHECK(Block->LabelBlock->Free(&ModeLabel) == PLG_TRUE);
  CHECK(Block->ImageBlock->Free(&Picture) == PLG_TRUE);
  CHECK(Block->ListViewBlock->Free(&Styles) == PLG_TRUE);
  CHECK(Block->SpinEditBlock->Free(&Count) == PLG_TRUE);
  CHECK(Block->FloatSpinEditBlock->Free(&Gamma) == PLG_TRUE);
  CHECK(Block->SpeedButtonBlock->Free(&Brush) == PLG_TRUE);
  CHECK(Block->SpeedButtonBlock->Free(&Pencil) == PLG_TRUE);
  CHECK(Block->PopupMenuBlock->Free(&Menu) == PLG_TRUE);
  CHECK(Block->FormBlock->Free(&Form) == PLG_TRUE && Form == 0);
}

/* Calls that must answer their failure values without harm. */
static void Hostile(void) {
  const TDMFormBlock* f = Block->FormBlock;
  const TDMButtonBlock* b = Block->ButtonBlock;
  /* A handle value no call here returned, used to check that unknown handles are refused. */
  TDMHandle unknown = (TDMHandle)(intptr_t)0x7ffffff0;
  TDMHandle keep = unknown;
  TDMHandle button = 0;
  TDMHandle none = 0;
  TDMColor black;
  TDMRect empty;
  /* Form getters answer -1 for an unknown or a zero handle. */
  HOSTILE(f->GetWidth(unknown) == -1);
  HOSTILE(f->GetLeft(0) == -1);
  HOSTILE(f->SetCaption(unknown, u"x") == PLG_FALSE);
  /* Colour and rectangle getters answer all-zero values on failure. */
  black = f->GetColor(unknown);
  HOSTILE(black.R == 0 && black.G == 0 && black.B == 0);
  empty = f->GetBounds(unknown);
  HOSTILE(empty.X1 == 0 && empty.Y1 == 0 && empty.X2 == 0 && empty.Y2 == 0);
  HOSTILE(f->Show(unknown) == PLG_FALSE);
  /* Hide fails and leaves the handle it was given unchanged. */
  HOSTILE(f->Hide(&keep) == PLG_FALSE && keep == unknown);
  HOSTILE(f->Hide(0) == PLG_FALSE);
  HOSTILE(f->New(0, u"x") == PLG_FALSE);
  /* Free answers PLG_TRUE and zeroes the handle even for an unknown or a zero handle. */
  HOSTILE(f->Free(&keep) == PLG_TRUE && keep == 0);
  HOSTILE(f->Free(&none) == PLG_TRUE);
  /* Button getters fail with 0, not the form's -1. */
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
  /* The freed button's old value is refused by setters and getters alike. */
  HOSTILE(b->SetCaption(keep, u"gone") == PLG_FALSE);
  HOSTILE(b->GetVisible(keep) == PLG_FALSE);
  /* A control of another kind: the form's slots refuse a button, a button's a form. */
  HOSTILE(b->New(&button, Form, u"B") == PLG_TRUE);
  HOSTILE(f->GetWidth(button) == -1);
  HOSTILE(f->Show(button) == PLG_FALSE);
  HOSTILE(b->SetCaption(Form, u"x") == PLG_FALSE);
  HOSTILE(f->SetPopupMenu(Form, unknown) == PLG_FALSE);
  HOSTILE(f->SetPopupMenu(Form, button) == PLG_FALSE);
  /* Menu calls given a button's address, a freed handle or no address at all answer -1 or a count
     of 0. */
  HOSTILE(Block->PopupMenuBlock->AddMenuItem(&button, u"x", 0) == -1);
  HOSTILE(Block->PopupMenuBlock->GetMenuItemCount(&keep) == 0);
  HOSTILE(Block->PopupMenuBlock->AddMenuItem(0, u"x", 0) == -1);
  HOSTILE(Block->LabelBlock->SetCaption(button, u"x") == PLG_FALSE);
  HOSTILE(Block->TrackBarBlock->GetPosition(button) == -2147483647);
  HOSTILE(Block->RadioGroupBlock->GetItemIndex(button) == -2147483647);
  HOSTILE(Block->ComboBoxBlock->GetItemCount(unknown) == -1);
  HOSTILE(Block->ComboBoxBlock->GetItemIndex(unknown) == -1);
  {
    /* Fresh empty controls: an empty combo has no item at any index and takes no index, an empty
       group takes no index, and an empty menu has no item 3 or -1; a label call and a colour-panel
       call on the combo are refused. */
    TDMHandle combo = 0, group = 0, menu = 0;
    HOSTILE(Block->ComboBoxBlock->New(&combo, Form) == PLG_TRUE);
    HOSTILE(Block->ComboBoxBlock->GetItem(combo, 0) == 0);
    HOSTILE(Block->ComboBoxBlock->GetItem(combo, -5) == 0);
    HOSTILE(Block->ComboBoxBlock->SetItemIndex(combo, 4) == PLG_FALSE);
    HOSTILE(Block->RadioGroupBlock->New(&group, Form, u"G") == PLG_TRUE);
    HOSTILE(Block->RadioGroupBlock->SetItemIndex(group, 0) == PLG_FALSE);
    HOSTILE(Block->PopupMenuBlock->New(&menu, Form) == PLG_TRUE);
    HOSTILE(Block->PopupMenuBlock->GetMenuItemEnabled(&menu, 3) == PLG_FALSE);
    HOSTILE(Block->PopupMenuBlock->SetMenuItemVisible(&menu, -1, 0) == PLG_FALSE);
    HOSTILE(Block->LabelBlock->SetFontSize(combo, 10) == PLG_FALSE);
    HOSTILE(Block->ColorPanelBlock->SetColor(combo, 0) == PLG_FALSE);
  }
  /* A second form while one exists. */
  keep = 0;
  HOSTILE(f->New(&keep, u"Second") == PLG_FALSE && keep == 0);
  HOSTILE(Block->SpeedButtonBlock->GetGroupIndex(unknown) == 0);
  HOSTILE(Block->SpeedButtonBlock->SetDownState(button, PLG_TRUE) == PLG_FALSE);
  HOSTILE(Block->SpinEditBlock->GetValue(unknown) == -2147483647);
  HOSTILE(Block->FloatSpinEditBlock->GetValue(button) == -2147483648.0f);
  HOSTILE(Block->ListViewBlock->GetItemCount(button) == 0);
  HOSTILE(Block->ListViewBlock->SetItemIndex(unknown, 0) == PLG_FALSE);
  /* An image call on a button handle yields no row, and DrawLines with no points on an unknown
     handle fails. */
  HOSTILE(Block->ImageBlock->BitmapScanline(button, 0) == 0);
  HOSTILE(Block->ImageBlock->DrawLines(unknown, 0, 5, 0) == PLG_FALSE);
  /* The form is left alive with its button: the end of the call releases them. */
}

/* Frees the form before the controls on it. */
static void FreeFormFirst(void) {
  /* keep holds the button's handle so it can still be used after its form is freed. */
  TDMHandle button = 0, keep;
  CHECK(Block->FormBlock->New(&Form, u"Order") == PLG_TRUE);
  CHECK(Block->ButtonBlock->New(&button, Form, u"B") == PLG_TRUE);
  keep = button;
  /* The form is freed while the button on it still holds a handle. */
  CHECK(Block->FormBlock->Free(&Form) == PLG_TRUE);
  /* The button's widget goes with its form: whatever the answer, nothing breaks. */
  Block->ButtonBlock->SetCaption(keep, u"x");
  /* Freeing the orphaned button still answers PLG_TRUE. */
  CHECK(Block->ButtonBlock->Free(&button) == PLG_TRUE);
}

/* A filter preview: the changed handler inverts every buffer row into the preview. */
static TDMHandle Preview;

/* Counts the call, then for each preview row writes 255 minus each of a pixel's first three buffer
   bytes and copies the fourth; a buffer B of 45 becomes 210, as the test reads. Rows where either
   scanline is null are skipped. */
static void OnPreviewChanged(void) {
  const TDMZoomablePreviewPanelBlock* z = Block->ZoomablePreviewPanelBlock;
  int32_t w = z->GetPreviewWidth(Preview), h = z->GetPreviewHeight(Preview), x, y;
  ++Report->PreviewChanges;
  for (y = 0; y < h; ++y) {
    const uint8_t* in = (const uint8_t*)z->GetBufferScanLine(Preview, y);
    uint8_t* out = (uint8_t*)z->GetPreviewScanLine(Preview, y);
    if (!in || !out) continue;
    for (x = 0; x < w; ++x) {
      out[4 * x + 0] = (uint8_t)(255 - in[4 * x + 0]);
      out[4 * x + 1] = (uint8_t)(255 - in[4 * x + 1]);
      out[4 * x + 2] = (uint8_t)(255 - in[4 * x + 2]);
      out[4 * x + 3] = in[4 * x + 3];
    }
  }
}

/* Builds a small form with OK and a zoomable preview of the selection, installs the inverting
   handler, checks a plain preview beside it, shows the form modally and then checks zoom clamping. */
static void RunPreview(void) {
  const TDMZoomablePreviewPanelBlock* z = Block->ZoomablePreviewPanelBlock;
  const TDMPreviewPanelBlock* p = Block->PreviewPanelBlock;
  TDMHandle plain = 0;
  TDMColor back = {40, 40, 40};
  CHECK(Block->FormBlock->New(&Form, u"Invert") == PLG_TRUE);
  CHECK(Block->FormBlock->SetWidth(Form, 340) == PLG_TRUE && Block->FormBlock->SetHeight(Form, 300) == PLG_TRUE);
  CHECK(Block->ButtonBlock->New(&OkButton, Form, u"OK") == PLG_TRUE);
  CHECK(Block->ButtonBlock->SetModalResult(OkButton, 0) == PLG_TRUE);
  CHECK(Block->ButtonBlock->SetLeft(OkButton, 240) == PLG_TRUE && Block->ButtonBlock->SetTop(OkButton, 268) == PLG_TRUE);
  CHECK(z->New(&Preview, Form) == PLG_TRUE);
  CHECK(z->SetLeft(Preview, 10) == PLG_TRUE && z->SetTop(Preview, 10) == PLG_TRUE);
  CHECK(z->SetWidth(Preview, 320) == PLG_TRUE && z->SetHeight(Preview, 250) == PLG_TRUE);
  CHECK(z->SetColor(Preview, &back) == PLG_TRUE);
  CHECK(z->SetFlattenMode(Preview, 2) == PLG_TRUE);
  CHECK(z->SetDragMouseBtn(Preview, 0) == PLG_TRUE);
  CHECK(z->SetCursor(Preview, 2) == PLG_TRUE);
  CHECK(z->SetMouseDownHandler(Preview, OnMouseDown) == PLG_TRUE);
  CHECK(z->SetMouseMoveHandler(Preview, OnMouseMove) == PLG_TRUE);
  CHECK(z->SetMouseUpHandler(Preview, OnMouseUp) == PLG_TRUE);
  /* A popup menu handle that names no menu is refused. */
  CHECK(z->SetPopupMenu(Preview, (TDMHandle)(intptr_t)0x7ffffff0) == PLG_FALSE);
  CHECK(z->GetPreviewWidth(Preview) == 0);
  CHECK(z->GetPreviewScanLine(Preview, 0) == 0); /* nothing built yet */
  /* Building the preview from the selection sets its size; the test sees 100 by 80. */
  CHECK(z->PreviewInitEx(Preview, DM_PREVIEW_SELECTION, 0, 0) == PLG_TRUE);
  Report->PreviewWidth = z->GetPreviewWidth(Preview);
  Report->PreviewHeight = z->GetPreviewHeight(Preview);
  CHECK(Report->PreviewWidth > 0 && Report->PreviewHeight > 0);
  /* Valid rows run from 0 to height - 1: the row at height and row -1 answer null, the last row
     does not. */
  CHECK(z->GetPreviewScanLine(Preview, Report->PreviewHeight) == 0);
  CHECK(z->GetBufferScanLine(Preview, -1) == 0);
  CHECK(z->GetPreviewScanLine(Preview, Report->PreviewHeight - 1) != 0);
  /* The handler is installed only after the preview is built, and PreviewUpdate calls it exactly
     once; the test's zoom click makes the next call. */
  CHECK(z->SetChangedHandler(Preview, OnPreviewChanged) == PLG_TRUE);
  CHECK(z->PreviewUpdate(Preview) == PLG_TRUE);
  CHECK(Report->PreviewChanges == 1);
  CHECK(z->GetHandle(Preview) == 0 && z->GetPreviewHandle(Preview) == 0);
  /* The plain preview: no zoom bar, zoom requests ignored. */
  CHECK(p->New(&plain, Form) == PLG_TRUE);
  CHECK(p->SetWidth(plain, 10) == PLG_TRUE && p->SetHeight(plain, 10) == PLG_TRUE);
  CHECK(p->PreviewInit(plain, PLG_TRUE, 0, 0) == PLG_TRUE);
  CHECK(p->PreviewReset(plain) == PLG_TRUE);
  CHECK(p->GetZoom(plain) > 0);
  CHECK(p->Free(&plain) == PLG_TRUE);
  /* Show blocks until the test clicks OK; the zoom is read afterwards, so the report holds the
     zoom left when the dialog closed. */
  Report->ShowResult = Block->FormBlock->Show(Form);
  Report->ZoomAfterShow = z->GetZoom(Preview);
  /* Zooms outside the steps are clamped: 5 rises to the lowest, 13, and 1000 falls to the highest,
     500. */
  CHECK(z->SetZoom(Preview, 5) == PLG_TRUE && z->GetZoom(Preview) == 13);
  CHECK(z->SetZoom(Preview, 1000) == PLG_TRUE && z->GetZoom(Preview) == 500);
  CHECK(z->Free(&Preview) == PLG_TRUE);
}

/* Copies at most Capacity - 1 units and always writes the terminator, so with 260 the longest name
   kept is 259 units; a null From gives an empty string. Capacity must be at least 1. */
static void CopyText(char16_t* To, const char16_t* From, int Capacity) {
  int i = 0;
  if (From)
    for (; i < Capacity - 1 && From[i]; ++i) To[i] = From[i];
  To[i] = 0;
}

/* Shows an open dialog and then a save dialog, storing each answer and the chosen open file name
   in the report. */
static void RunFiles(void) {
  const TDMOpenDialogBlock* o = Block->OpenDialogBlock;
  const TDMSaveDialogBlock* sv = Block->SaveDialogBlock;
  TDMHandle open = 0, save = 0;
  CHECK(o->New(&open, 0, u"Load Settings") == PLG_TRUE);
  CHECK(o->AddExt(open, u"Settings", u"cfg") == PLG_TRUE);
  /* The extension pairs reach the dialog as its name filters, which the test checks. */
  CHECK(o->AddExt(open, u"All files", u"*") == PLG_TRUE);
  CHECK(o->SetDefaultExt(open, u"cfg") == PLG_TRUE);
  CHECK(o->SetFileName(open, u"") == PLG_TRUE);
  Report->OpenResult = o->Show(open);
  /* The name is read before Free, which zeroes the handle. */
  CopyText(Report->OpenFileName, o->GetFileName(open), 260);
  CHECK(o->Free(&open) == PLG_TRUE && open == 0);
  /* The save dialog accepts a parent handle that names no form. */
  CHECK(sv->New(&save, (TDMHandle)(intptr_t)0x7ffffff0, u"Save Settings") == PLG_TRUE);
  CHECK(sv->SetInitialDir(save, u"/tmp") == PLG_TRUE);
  CHECK(sv->SetFileName(save, u"preset.cfg") == PLG_TRUE);
  CHECK(SameText(sv->GetFileName(save), u"preset.cfg"));
  Report->SaveResult = sv->Show(save);
  CHECK(sv->Free(&save) == PLG_TRUE);
}

/* Stores the block and report for the helpers and handlers, then runs the asked scenario; it
   answers 0 for every known scenario and -1 for any other. The build scenario leaves its controls
   alive, while the show scenario frees them after the dialog closes. */
EXPORT int32_t DialogPluginRun(const TDMMainBlock* MainBlock, TDialogReport* Out, int32_t Scenario) {
  Block = MainBlock;
  Report = Out;
  switch (Scenario) {
    case DIALOG_SCENARIO_BUILD:
      Build();
      CheckFormColor();
      return 0;
    case DIALOG_SCENARIO_SHOW:
      Build();
      /* Show runs modally and returns only when the dialog closes. */
      Report->ShowResult = Block->FormBlock->Show(Form);
      /* Handlers were dropped when the dialog closed; values stay readable. */
      CHECK(Block->FormBlock->GetWidth(Form) == 610);
      CHECK(SameText(Block->ButtonBlock->GetCaption(ActionButton), u"Preview \u00e9"));
      FreeAll();
      return 0;
    case DIALOG_SCENARIO_HOSTILE:
      Hostile();
      return 0;
    case DIALOG_SCENARIO_FREE_FORM_FIRST:
      FreeFormFirst();
      return 0;
    case DIALOG_SCENARIO_PREVIEW:
      RunPreview();
      return 0;
    case DIALOG_SCENARIO_FILES:
      RunFiles();
      return 0;
    default:
      return -1;
  }
}
