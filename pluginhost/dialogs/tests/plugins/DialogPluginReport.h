/* What the dialog test plug-in saw: counters of the events its handlers received,
 * values it read back through the block, and the first property that did not read
 * back as set. Shared by the plug-in (C) and the tests (C++). */
#ifndef VELVORIN_DIALOG_PLUGIN_REPORT_H
#define VELVORIN_DIALOG_PLUGIN_REPORT_H

#include "pluginhost/api/DialogManagerApi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Scenarios of DialogPluginRun. */
#define DIALOG_SCENARIO_BUILD 0      /* builds the dialog and returns without showing it */
#define DIALOG_SCENARIO_SHOW 1       /* builds, shows modally, reads back, frees */
#define DIALOG_SCENARIO_HOSTILE 2    /* unknown, released and wrong-kind handles */
#define DIALOG_SCENARIO_FREE_FORM_FIRST 3 /* frees the form, then its controls */
#define DIALOG_SCENARIO_PREVIEW 4    /* a zoomable filter preview that inverts the source */
#define DIALOG_SCENARIO_FILES 5      /* asks for a file to open and one to save */

typedef struct TDialogReport {
  int32_t ShowResult;
  int32_t Checks;
  int32_t Failures;
  char FirstFailure[96];
  int32_t Clicks;
  int32_t OkClicks;
  int32_t Changes;
  int32_t KeyEvents;
  int32_t LastKey;
  int32_t LastShift;
  int32_t MouseDowns;
  int32_t MouseMoves;
  int32_t MouseUps;
  int32_t LastMouseX;
  int32_t LastMouseY;
  int32_t LastMouseButton;
  int32_t MenuClicks;
  int32_t Popups;
  int32_t PreviewChanges;
  int32_t PreviewWidth;
  int32_t PreviewHeight;
  int32_t ZoomAfterShow;
  int32_t OpenResult;
  int32_t SaveResult;
  char16_t OpenFileName[260];
  TDMColor FormColor;
  TDMRect Bounds;
  TDMHandle Form;
  int32_t HostileFailures; /* hostile calls that did not answer their failure value */
  char FirstHostileFailure[96];
  uint32_t ModuleKey; /* in: the host's key of this module, 0 when it has none */
} TDialogReport;

typedef int32_t (*TDialogPluginRun)(const TDMMainBlock* Block, TDialogReport* Report, int32_t Scenario);
#define DIALOG_PLUGIN_RUN "DialogPluginRun"

#ifdef __cplusplus
}
#endif

#endif
