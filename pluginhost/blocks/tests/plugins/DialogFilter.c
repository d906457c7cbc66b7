/* A filter plug-in with its own dialog built through the dialog manager: "Dialog
 * Brighten..." adds an amount (0..100, 16-bit samples scaled by 128) to the colour
 * channels of the active layer. Moving its slider shows the result on the layer at
 * once (the module registers for full preview, so the host puts the layer back when
 * the dialog is cancelled); OK keeps it. The silent run repeats the last amount.
 * The exported DialogFilterState tells the tests what the module saw. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "pluginhost/api/DialogManagerApi.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/api/PluginObjectsApi.h"

#define EXPORT __attribute__((visibility("default")))
#define FILTER_NAME "VELVORIN_TEST_DIALOG_BRIGHTEN"

typedef struct TDialogFilterState {
  int32_t Amount;        /* the amount of the last run that was kept */
  int32_t Previews;      /* preview applications, the first one included */
  int32_t ShowResult;    /* what the dialog's Show answered */
  int32_t Failures;      /* block calls that answered an error */
} TDialogFilterState;

EXPORT TDialogFilterState DialogFilterState = {20, 0, 0, 0};

static const TDMMainBlock* Dialogs;
static pPluginDocumentObject Document;
static pPluginDataObject Pixels, Before;
static TDMHandle Form, Slider, OkButton, CancelButton, Caption;
static int32_t Amount;

/* The undo copy plus the amount, written to the layer. */
static void Apply(int32_t Value) {
  const TPluginSize size = Pixels->GetSize(Pixels);
  const int32_t bpp = Pixels->GetBpp(Pixels);
  const int deep = bpp == 8 || bpp == 6;
  const size_t bytes = (size_t)size.Width * (size_t)size.Height * (size_t)bpp;
  uint8_t* area = (uint8_t*)malloc(bytes ? bytes : 1);
  if (area == NULL) {
    ++DialogFilterState.Failures;
    return;
  }
  const TPluginRect all = {0, 0, size.Width, size.Height};
  if (Before->GetArea(Before, all, area) != 0) ++DialogFilterState.Failures;
  for (size_t i = 0; i < (size_t)size.Width * (size_t)size.Height; ++i) {
    uint8_t* p = area + i * (size_t)bpp;
    for (int c = 0; c < 3; ++c) {
      if (deep) {
        uint16_t v;
        memcpy(&v, p + 2 * c, 2);
        int32_t w = v + Value * 128;
        v = (uint16_t)(w > 32768 ? 32768 : w);
        memcpy(p + 2 * c, &v, 2);
      } else {
        const int32_t w = p[c] + Value;
        p[c] = (uint8_t)(w > 255 ? 255 : w);
      }
    }
  }
  if (Pixels->SetArea(Pixels, all, area) != 0) ++DialogFilterState.Failures;
  free(area);
  ++DialogFilterState.Previews;
}

/* Runs on the program's main thread while the module's own thread waits in Show. */
static void OnSliderChanged(void) {
  Amount = Dialogs->TrackBarBlock->GetPosition(Slider);
  Apply(Amount);
  Document->Repaint(Document);
}

static int BuildDialog(void) {
  const TDMFormBlock* f = Dialogs->FormBlock;
  const TDMButtonBlock* b = Dialogs->ButtonBlock;
  const TDMTrackBarBlock* t = Dialogs->TrackBarBlock;
  if (f->New(&Form, u"Brighten") != PLG_TRUE) return 0;
  f->SetWidth(Form, 320);
  f->SetHeight(Form, 110);
  Dialogs->LabelBlock->New(&Caption, Form, u"Amount:");
  Dialogs->LabelBlock->SetLeft(Caption, 12);
  Dialogs->LabelBlock->SetTop(Caption, 16);
  if (t->New(&Slider, Form, 0, 100) != PLG_TRUE) return 0;
  t->SetLeft(Slider, 80);
  t->SetTop(Slider, 12);
  t->SetWidth(Slider, 228);
  t->SetPosition(Slider, Amount);
  t->SetChangedHandler(Slider, OnSliderChanged);
  b->New(&OkButton, Form, u"OK");
  b->New(&CancelButton, Form, u"Cancel");
  b->SetModalResult(OkButton, 0);
  b->SetModalResult(CancelButton, 1);
  b->SetLeft(OkButton, 124);
  b->SetTop(OkButton, 76);
  b->SetLeft(CancelButton, 220);
  b->SetTop(CancelButton, 76);
  f->SetCentered(Form);
  return 1;
}

static void FreeDialog(void) {
  Dialogs->ButtonBlock->Free(&CancelButton);
  Dialogs->ButtonBlock->Free(&OkButton);
  Dialogs->TrackBarBlock->Free(&Slider);
  Dialogs->LabelBlock->Free(&Caption);
  Dialogs->FormBlock->Free(&Form);
}

static int32_t Execute(TPluginMainBlock* Main, int Silent) {
  TPluginDocumentBlock* documents = (TPluginDocumentBlock*)Main->GetBlock(PLG_BLOCK_DOCUMENT);
  TPluginLayerBlock* layers = (TPluginLayerBlock*)Main->GetBlock(PLG_BLOCK_LAYER);
  TPluginDataAccessBlock* data = (TPluginDataAccessBlock*)Main->GetBlock(PLG_BLOCK_DATA_ACCESS);
  Dialogs = (const TDMMainBlock*)Main->GetBlock(PLG_BLOCK_DIALOG_MANAGER);
  if (!documents || !layers || !data) return PLG_RESULT_FAILED;
  Document = documents->GetActive();
  pPluginLayerObject layer = Document ? layers->GetActive(Document) : NULL;
  Pixels = layer ? data->GetLayerData(layer, PLG_DATA_SOURCE_PIXELS) : NULL;
  Before = layer ? data->GetLayerData(layer, PLG_DATA_SOURCE_UNDO_PIXELS) : NULL;
  if (!Pixels || !Before) return PLG_RESULT_FAILED;
  Amount = DialogFilterState.Amount;
  if (Silent) {
    Apply(Amount);
    return PLG_RESULT_OK;
  }
  if (Dialogs == NULL || !BuildDialog()) return PLG_RESULT_FAILED;
  Apply(Amount);
  DialogFilterState.ShowResult = Dialogs->FormBlock->Show(Form);
  FreeDialog();
  if (DialogFilterState.ShowResult != PLG_TRUE) return PLG_RESULT_CANCELLED;
  Apply(Amount);
  DialogFilterState.Amount = Amount;
  return PLG_RESULT_OK;
}

EXPORT int32_t PLGMain(const char* Name, uint32_t Selector, void* Data) {
  TPluginMainBlock* main = (TPluginMainBlock*)Data;
  if (main == NULL) return PLG_RESULT_FAILED;
  if (Selector == PLG_SELECTOR_REGISTER) {
    TPluginRegisterBlock* reg = (TPluginRegisterBlock*)main->RegisterBlock;
    if (reg == NULL) return PLG_RESULT_FAILED;
    reg->SetProperties(PLG_PROPERTY_FULL_PREVIEW);
    reg->RegisterFilter(FILTER_NAME, u"Test", u"Dialog Brighten...", 0xFF);
    return PLG_RESULT_OK;
  }
  if (Name == NULL || strcmp(Name, FILTER_NAME) != 0) return PLG_RESULT_UNSUPPORTED;
  if (Selector == PLG_SELECTOR_EXECUTE) return Execute(main, 0);
  if (Selector == PLG_SELECTOR_EXECUTE_SILENT) return Execute(main, 1);
  return PLG_RESULT_UNSUPPORTED;
}
