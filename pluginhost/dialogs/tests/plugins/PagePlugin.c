/* A plug-in that adds a page to the preferences dialog: it registers the page entry
 * (block 4010), builds its controls on the page when the dialog is made (selector 17),
 * stores its setting on apply (19) and lets go of its controls (18). Built by each C
 * compiler present; what it saw is kept in PagePluginReport. */
#include <string.h>

#include "pluginhost/api/DialogManagerApi.h"
#include "pluginhost/api/PluginApi.h"

/* EXPORT gives a symbol default visibility, so the tests can find PagePluginReport and PLGMain
   through dlsym even when the build hides symbols by default. */
#define EXPORT __attribute__((visibility("default")))
#define PAGE_NAME "TEST_PAGE"

/* Read by the tests through dlsym. */
EXPORT struct {
  /* There is one counter for each preferences selector handled: create, apply and free. */
  int32_t Creates, Applies, Frees;
  /* Failures counts every CHECK that did not hold, while FirstFailure keeps only the expression
     text of the first one. */
  int32_t Failures;
  char FirstFailure[96];
  /* Area is the page area as read at the most recent create. */
  TPluginRect Area;
  int32_t StoredChecked; /* the check box's state at apply */
  /* OtherPageRefused is nonzero only when an unregistered page name is refused both by the page
     pointer lookup and by the restart hint. */
  int32_t OtherPageRefused;
} PagePluginReport;

/* These handles live at file scope so that the apply selector, which arrives as a separate call,
   can read the check box that create made. */
static TDMHandle Caption, Option, Choice, Name, Line, Reset;

/* Every failure is counted but only the first is copied. strncpy writes at most 95 bytes, so the
   zero-initialised last byte of the 96-byte buffer stays its terminator. */
static void Fail(const char* What) {
  if (PagePluginReport.Failures++ == 0) strncpy(PagePluginReport.FirstFailure, What, 95);
}
/* CHECK records the stringised expression itself as the failure text. The do/while(0) makes it a
   single statement, so it is safe before an else. */
#define CHECK(expr)        \
  do {                     \
    if (!(expr)) Fail(#expr); \
  } while (0)

/* Both the register block and the preferences page block must exist. The module is marked
   permanent before the page is registered, and any result from RegisterPage other than OK is
   reported as FAILED. */
static int32_t Register(TPluginMainBlock* main) {
  TPluginRegisterBlock* reg = (TPluginRegisterBlock*)main->RegisterBlock;
  TPluginPreferencesPageBlock* page = (TPluginPreferencesPageBlock*)main->GetBlock(PLG_BLOCK_PREFERENCES_PAGE);
  if (reg == NULL || page == NULL) return PLG_RESULT_FAILED;
  reg->SetProperties(PLG_PROPERTY_PERMANENT);
  return page->RegisterPage(PAGE_NAME, u"Test Page") == PLG_RESULT_OK ? PLG_RESULT_OK : PLG_RESULT_FAILED;
}

/* A missing block fails the call before Creates is counted. Past that point the call returns OK
   even when checks fail, so failures show up only in the report. */
static int32_t Create(TPluginMainBlock* main) {
  TPluginPreferencesPageBlock* page = (TPluginPreferencesPageBlock*)main->GetBlock(PLG_BLOCK_PREFERENCES_PAGE);
  const TDMMainBlock* dm = (const TDMMainBlock*)main->GetBlock(PLG_BLOCK_DIALOG_MANAGER);
  if (page == NULL || dm == NULL) return PLG_RESULT_FAILED;
  ++PagePluginReport.Creates;
  PagePluginReport.Area = page->GetPageArea(PAGE_NAME);
  /* Controls the page makes, of each kind it offers. */
  CHECK(page->NewPageControl(PAGE_NAME, &Caption, 0) == PLG_TRUE && Caption != NULL);
  CHECK(page->NewPageControl(PAGE_NAME, &Option, 1) == PLG_TRUE && Option != NULL);
  CHECK(page->NewPageControl(PAGE_NAME, &Choice, 2) == PLG_TRUE && Choice != NULL);
  CHECK(page->NewPageControl(PAGE_NAME, &Name, 3) == PLG_TRUE && Name != NULL);
  CHECK(page->NewPageControl(PAGE_NAME, &Line, 4) == PLG_TRUE && Line != NULL);
  {
    /* The sentinel value 1 lets the check prove that a refused kind leaves the out handle
       untouched rather than setting it to NULL. */
    void* unchanged = (void*)1;
    CHECK(page->NewPageControl(PAGE_NAME, &unchanged, 6) == PLG_FALSE && unchanged == (void*)1);
  }
  CHECK(dm->LabelBlock->SetCaption(Caption, u"Texture folder") == PLG_TRUE);
  CHECK(dm->LabelBlock->SetLeft(Caption, 16) == PLG_TRUE && dm->LabelBlock->SetTop(Caption, 20) == PLG_TRUE);
  CHECK(dm->EditBlock->SetLeft(Name, 130) == PLG_TRUE && dm->EditBlock->SetTop(Name, 16) == PLG_TRUE);
  CHECK(dm->EditBlock->SetWidth(Name, 300) == PLG_TRUE && dm->EditBlock->SetCaption(Name, u"/home/painter/Textures") == PLG_TRUE);
  CHECK(dm->CheckBoxBlock->SetCaption(Option, u"Load textures at start") == PLG_TRUE);
  CHECK(dm->CheckBoxBlock->SetLeft(Option, 130) == PLG_TRUE && dm->CheckBoxBlock->SetTop(Option, 52) == PLG_TRUE);
  CHECK(dm->CheckBoxBlock->SetWidth(Option, 300) == PLG_TRUE);
  CHECK(dm->ComboBoxBlock->SetItem(Choice, u"Small previews") == PLG_TRUE);
  CHECK(dm->ComboBoxBlock->SetItem(Choice, u"Large previews") == PLG_TRUE);
  CHECK(dm->ComboBoxBlock->SetItemIndex(Choice, 1) == PLG_TRUE);
  CHECK(dm->ComboBoxBlock->SetLeft(Choice, 130) == PLG_TRUE && dm->ComboBoxBlock->SetTop(Choice, 84) == PLG_TRUE);
  CHECK(dm->ComboBoxBlock->SetWidth(Choice, 200) == PLG_TRUE);
  CHECK(dm->BevelBlock->SetLeft(Line, 16) == PLG_TRUE && dm->BevelBlock->SetTop(Line, 124) == PLG_TRUE);
  CHECK(dm->BevelBlock->SetWidth(Line, 450) == PLG_TRUE && dm->BevelBlock->SetHeight(Line, 2) == PLG_TRUE);
  /* The page's form takes controls made with the sub-blocks' own New functions. */
  CHECK(dm->ButtonBlock->New(&Reset, page->GetPagePtr(PAGE_NAME), u"Reset") == PLG_TRUE);
  CHECK(dm->ButtonBlock->SetLeft(Reset, 130) == PLG_TRUE && dm->ButtonBlock->SetTop(Reset, 140) == PLG_TRUE);
  CHECK(page->SetRestartHint(PAGE_NAME) == PLG_RESULT_OK);
  /* NO_SUCH_PAGE is never registered, so both calls are expected to refuse it. */
  PagePluginReport.OtherPageRefused = page->GetPagePtr("NO_SUCH_PAGE") == NULL &&
                                      page->SetRestartHint("NO_SUCH_PAGE") == PLG_RESULT_FAILED;
  return PLG_RESULT_OK;
}

/* A null Data fails every selector, and any selector not listed answers UNSUPPORTED. */
EXPORT int32_t PLGMain(const char* Name, uint32_t Selector, void* Data) {
  TPluginMainBlock* main = (TPluginMainBlock*)Data;
  if (main == NULL) return PLG_RESULT_FAILED;
  switch (Selector) {
    case PLG_SELECTOR_REGISTER:
      return Register(main);
    case PLG_SELECTOR_PREFERENCES_CREATE:
      return Create(main);
    case PLG_SELECTOR_PREFERENCES_APPLY: {
      const TDMMainBlock* dm = (const TDMMainBlock*)main->GetBlock(PLG_BLOCK_DIALOG_MANAGER);
      ++PagePluginReport.Applies;
      PagePluginReport.StoredChecked = dm->CheckBoxBlock->GetChecked(Option);
      return PLG_RESULT_OK;
    }
    case PLG_SELECTOR_PREFERENCES_FREE:
      ++PagePluginReport.Frees;
      /* This only forgets the handles so that a later create starts from NULL; no dialog-manager
         call is made to free the controls here. */
      Caption = Option = Choice = Name = Line = Reset = NULL;
      return PLG_RESULT_OK;
    default:
      return PLG_RESULT_UNSUPPORTED;
  }
}
