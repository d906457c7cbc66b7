/* A plug-in module for the host's tests, built with more than one C compiler from
 * this one source. Compile-time switches:
 *   PLUGIN_NAME        prefix of every entry name it registers (an identifier)
 *   PLUGIN_PROPERTIES  value given to SetProperties during registration
 *   PLUGIN_NO_ENTRY    build a module without the PLGMain export
 * It writes one line per event to the file named by VELVORIN_TEST_PLUGIN_LOG:
 * "load <prefix>" from its constructor and "<prefix> <name> <selector>" per call. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xmmintrin.h>

#include "pluginhost/api/PluginApi.h"
#include "pluginhost/core/tests/plugins/TestPluginReport.h"

#ifndef PLUGIN_NAME
#define PLUGIN_NAME TEST
#endif
#define PLUGIN_STRING2(x) #x
#define PLUGIN_STRING(x) PLUGIN_STRING2(x)
#define PLUGIN_PREFIX PLUGIN_STRING(PLUGIN_NAME)
#ifndef PLUGIN_PROPERTIES
#define PLUGIN_PROPERTIES 0
#endif

#define EXPORT __attribute__((visibility("default")))

static void WriteLog(const char* line) {
  const char* path = getenv("VELVORIN_TEST_PLUGIN_LOG");
  if (path == NULL) return;
  FILE* f = fopen(path, "a");
  if (f == NULL) return;
  fprintf(f, "%s\n", line);
  fclose(f);
}

__attribute__((constructor)) static void ModuleLoaded(void) { WriteLog("load " PLUGIN_PREFIX); }

#ifdef PLUGIN_CRASH_ON_LOAD
/* A damaged module: its constructor takes the loading process down. */
__attribute__((constructor)) static void CrashOnLoad(void) { raise(SIGSEGV); }
#endif

/* Damaged after loading: at registration (PLUGIN_CRASH_ON_REGISTER), at the host's
 * start selector (PLUGIN_CRASH_ON_START), or on a thread its constructor starts, a
 * little later, outside any call (PLUGIN_CRASH_ON_THREAD). Each writes through a null
 * pointer, as a real fault does. */
static void Fault(void) { *(volatile int*)(uintptr_t)(getpid() < 0) = 1; }
#ifdef PLUGIN_CRASH_ON_THREAD
#include <pthread.h>
static void* CrashLater(void* unused) {
  (void)unused;
  usleep(200000);
  Fault();
  return NULL;
}
__attribute__((constructor)) static void StartCrashingThread(void) {
  pthread_t thread;
  if (pthread_create(&thread, NULL, CrashLater, NULL) == 0) pthread_detach(thread);
}
#endif

/* Values passed and returned by value, to compare both sides of the boundary. */
EXPORT TColorRGB8 TestEchoColor(TColorRGB8 c) {
  TColorRGB8 r = {(uint8_t)(c.B + 1), (uint8_t)(c.G + 1), (uint8_t)(c.R + 1)};
  return r;
}
EXPORT TPluginRect TestEchoRect(TPluginRect v) {
  TPluginRect r = {v.X1 + 1, v.Y1 + 1, v.X2 + 1, v.Y2 + 1};
  return r;
}
EXPORT TPluginPoint TestEchoPoint(TPluginPoint v) {
  TPluginPoint r = {v.X + 1, v.Y + 1};
  return r;
}
EXPORT TPluginSize TestEchoSize(TPluginSize v) {
  TPluginSize r = {v.Width + 1, v.Height + 1};
  return r;
}
EXPORT TPluginHostTileSize TestEchoTileSize(TPluginHostTileSize v) {
  TPluginHostTileSize r = {(uint16_t)(v.Width + 1), (uint16_t)(v.Height + 1)};
  return r;
}

#ifndef PLUGIN_NO_ENTRY

static int32_t Register(TPluginMainBlock* main) {
  TPluginRegisterBlock* reg = (TPluginRegisterBlock*)main->RegisterBlock;
  if (reg == NULL || reg->BlockVersion != 3) return PLG_RESULT_FAILED;
  reg->SetProperties(PLUGIN_PROPERTIES);
  reg->RegisterFilter(PLUGIN_PREFIX "_FILTER", u"Test", u"Test Filter", 0x1FF);
  reg->RegisterAbout(PLUGIN_PREFIX "_FILTER", u"About Test Filter");
  reg->RegisterDummy(PLUGIN_PREFIX "_DUMMY");
  reg->RegisterToSelector(PLUGIN_PREFIX "_DUMMY", PLG_SELECTOR_HOST_START);
  reg->RegisterToSelector(PLUGIN_PREFIX "_DUMMY", PLG_SELECTOR_HOST_QUIT);
  reg->RegisterToSelector(PLUGIN_PREFIX "_DUMMY", PLG_SELECTOR_HOST_SHOWN);
  reg->RegisterFileLoader(PLUGIN_PREFIX "_LOADER", u"Test Image", u"tst,tst2");
  reg->RegisterFileSaver(PLUGIN_PREFIX "_SAVER", u"Test Image", u"tst", 0xFF);
  return PLG_RESULT_OK;
}

/* Hands every record the host block returns to the report block, unchanged. */
static int32_t ReportHostValues(TPluginMainBlock* main) {
  TPluginHostBlock* host = (TPluginHostBlock*)main->GetBlock(PLG_BLOCK_HOST);
  TTestReportBlock* report = (TTestReportBlock*)main->GetBlock(TEST_REPORT_BLOCK);
  if (host == NULL || report == NULL) return PLG_RESULT_FAILED;
  report->Color(host->GetFGColor());
  report->Rect(host->GetWindowRect());
  report->Point(host->GetDpiScaling());
  report->Size(host->GetMaxDocumentSize());
  report->TileSize(host->GetTileSize);
  report->ModuleKey(main->ModuleKey);
  return PLG_RESULT_OK;
}

/* Leaves the floating-point control state changed, as careless foreign code does. */
static void ChangeControlState(void) {
  unsigned short cw = 0x0C7F; /* round toward zero, 24-bit precision, exceptions masked */
  __asm__ __volatile__("fldcw %0" : : "m"(cw));
  _mm_setcsr((_mm_getcsr() & ~0x7F80u) | 0x6000u | 0x8000u | 0x0200u); /* toward zero, FTZ, unmask some */
}

EXPORT int32_t PLGMain(const char* Name, uint32_t Selector, void* Data) {
  char line[256];
  snprintf(line, sizeof line, "%s %s %u", PLUGIN_PREFIX, Name ? Name : "-", Selector);
  WriteLog(line);
  TPluginMainBlock* main = (TPluginMainBlock*)Data;
  if (main == NULL || main->BlockVersion != 1) return PLG_RESULT_FAILED;
  switch (Selector) {
    case PLG_SELECTOR_REGISTER:
#ifdef PLUGIN_CRASH_ON_REGISTER
      Fault();
#endif
      return Register(main);
    case PLG_SELECTOR_EXECUTE:
    case PLG_SELECTOR_EXECUTE_SILENT:
      if (Name != NULL && strstr(Name, "_FILTER") != NULL) {
        ChangeControlState();
        return PLG_RESULT_OK;
      }
      if (Name != NULL && strstr(Name, "_VALUES") != NULL) return ReportHostValues(main);
      if (Name != NULL && strstr(Name, "_THREAD") != NULL) {
        snprintf(line, sizeof line, "thread %ld", (long)syscall(SYS_gettid));
        WriteLog(line);
        return PLG_RESULT_OK;
      }
      return PLG_RESULT_UNSUPPORTED;
    case PLG_SELECTOR_ABOUT:
      return Name != NULL && strstr(Name, "_FAIL") != NULL ? PLG_RESULT_FAILED : PLG_RESULT_OK;
    default:
#ifdef PLUGIN_CRASH_ON_START
      if (Selector == PLG_SELECTOR_HOST_START) Fault();
#endif
      ChangeControlState();
      return PLG_RESULT_OK;
  }
}

#endif
