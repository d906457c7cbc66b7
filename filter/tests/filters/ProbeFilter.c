/* A filter module that calls every callback table of the filter record once, at its
 * start selector, and keeps what each answered in ProbeResults (slot numbers below),
 * what it drew through the display callback in ProbePicture, and a few callbacks in
 * ProbeCallbacks so a test can call them after the host is gone. It asks for no
 * image data, so the run ends after the start selector. */
#include <stdint.h>
#include <string.h>

#include "filter/api/PIFilter.h"

#define EXPORT __attribute__((visibility("default")))

enum {
  SlotBufferProcs,        /* version * 100 + count */
  SlotHandleProcs,        /* version * 100 + count */
  SlotEmptyBuffer,        /* allocate 0 bytes: result, lock nil, size 0 -> 1 */
  SlotHugeBuffer64,       /* allocate 64 of 0x60BFFFFF bytes: the result */
  SlotBuffer64,           /* allocate 64 of 16 bytes: 1 when it worked and locks */
  SlotSpace,              /* 1 when 0 < space <= 0x60BFFFFF and space64 >= space */
  SlotHandleResize,       /* new 8, set size 100: 1 when size 100 and *h == lock */
  SlotFreedHandle,        /* after dispose: set size result */
  SlotFreedHandleSize,    /* after dispose: get size */
  SlotFreedHandleLock,    /* after dispose: 1 when lock answers nil */
  SlotHandleSuite2,       /* acquire the handle suite, version 2 */
  SlotHandleSuite1,       /* acquire the handle suite, version 1: 1 when found and set lock works */
  SlotPropertySuite1,     /* acquire the property suite: result */
  SlotUnknownSuite,       /* acquire a suite the host lacks */
  SlotNameProperty,       /* get property '8BIM' 'unnm': result */
  SlotNameSize,           /* its handle's size */
  SlotNameFirst,          /* its first UTF-16 unit */
  SlotSetProperty,        /* set property: result */
  SlotBackground,         /* colour services, special colour 1: result */
  SlotBackgroundColor,    /* components as R << 16 | G << 8 | B */
  SlotInfoSize,           /* InfoSize after the call */
  SlotChooseColor,        /* colour services, choose from (10, 20, 30): result */
  SlotChosenColor,        /* components as R << 16 | G << 8 | B */
  SlotConvertColor,       /* colour services, convert: result */
  SlotImageServices,      /* interpolate 1-D: result */
  SlotChannelPorts,       /* read pixels: result */
  SlotResources,          /* count * 100 + add result; get answers nil -> + 1000 */
  SlotBlocks,             /* allocate, reallocate, free, free wild: 1 when all 0 */
  SlotIsEqual,            /* is equal */
  SlotDisplay,            /* display 16 x 16 RGBA with alpha 0: result */
  SlotDisplayNoContext,   /* display without context: result */
  SlotDocumentInfo,       /* 1 when Red, Green, Blue chained with types 1, 2, 3 */
  SlotTransparency,       /* 1 when an Alpha description is there */
  SlotAbort,              /* abort test */
  SlotAdvance,            /* advance state */
  SlotDescriptorTables,   /* write count * 100 + read count */
  SlotUnitFloat,          /* put unit float, then read it back as unit float: read result */
  SlotPutObject,          /* put object */
  SlotCount
};

EXPORT int64_t ProbeResults[SlotCount];
EXPORT uint8_t ProbePicture[16 * 16 * 3];
EXPORT int32_t ProbeRuns;

/* Callbacks kept past the run. */
typedef struct TProbeCallbacks {
  TPIResult (*Allocate)(int32_t Size, TPIBufferID* Buffer);
  int32_t (*AcquireSuite)(const char* Name, int32_t Version, const void** Suite);
  TPIAdvanceStateProc AdvanceState;
  TPITestAbortProc Abort;
  TPIColorServicesProc ColorServices;
} TProbeCallbacks;
EXPORT TProbeCallbacks ProbeCallbacks;

static int64_t Packed(const TPIColorServicesInfo* Info) {
  return (int64_t)Info->ColorComponents[0] << 16 | (int64_t)Info->ColorComponents[1] << 8 | Info->ColorComponents[2];
}

static void ProbeMemory(TPIFilterRecord* R, int64_t* S) {
  TPIBufferProcs* b = R->BufferProcs;
  TPIHandleProcs* h = R->HandleProcs;
  S[SlotBufferProcs] = b->Version * 100 + b->Count;
  S[SlotHandleProcs] = h->Version * 100 + h->Count;

  TPIBufferID empty = NULL;
  const TPIResult allocated = b->Allocate(0, &empty);
  S[SlotEmptyBuffer] = allocated == 0 && empty != NULL && b->Lock(empty, 0) == NULL &&
                       h->GetSize((TPIHandle)empty) == 0;
  b->Free(empty);

  TPIBufferID huge = (TPIBufferID)1;
  S[SlotHugeBuffer64] = b->Allocate64(0x60BFFFFF, &huge);
  TPIBufferID small = NULL;
  S[SlotBuffer64] = b->Allocate64(16, &small) == 0 && b->Lock(small, 0) != NULL;
  b->Free(small);
  const int32_t space = b->Space();
  S[SlotSpace] = space > 0 && space <= 0x60BFFFFF && b->Space64() >= space;
  b->Reserve(1000);

  TPIHandle handle = h->New(8);
  S[SlotHandleResize] = h->SetSize(handle, 100) == 0 && h->GetSize(handle) == 100 && *handle == h->Lock(handle, 0);
  h->Dispose(handle);
  S[SlotFreedHandle] = h->SetSize(handle, 10);
  S[SlotFreedHandleSize] = h->GetSize(handle);
  S[SlotFreedHandleLock] = h->Lock(handle, 0) == NULL;
  h->Dispose(handle);
  h->DisposeRegular(handle);
  h->RecoverSpace(100);
}

static void ProbeSuites(TPIFilterRecord* R, int64_t* S) {
  TPIBasicSuite* basic = R->SSPBasic;
  const void* suite = (const void*)1;
  S[SlotHandleSuite2] = basic->AcquireSuite(PIF_HANDLE_SUITE_NAME, 2, &suite);
  if (suite != NULL) S[SlotHandleSuite2] = 0;
  S[SlotHandleSuite1] = 0;
  if (basic->AcquireSuite(PIF_HANDLE_SUITE_NAME, 1, &suite) == 0 && suite != NULL) {
    const TPIHandleSuite* handles = (const TPIHandleSuite*)suite;
    TPIHandle h = handles->New(4);
    void* address = NULL;
    uint8_t old = 7;
    handles->SetLock(h, 1, &address, &old);
    S[SlotHandleSuite1] = address == *h && old == 0 && handles->GetSize(h) == 4;
    handles->Dispose(h);
    basic->ReleaseSuite(PIF_HANDLE_SUITE_NAME, 1);
  }
  S[SlotPropertySuite1] = basic->AcquireSuite(PIF_PROPERTY_SUITE_NAME, 1, &suite);
  S[SlotUnknownSuite] = basic->AcquireSuite("ADM Basic Suite", 1, &suite);

  intptr_t simple = 0;
  TPIHandle name = NULL;
  S[SlotNameProperty] = R->PropertyProcs->GetProperty(0x3842494Du, 0x756E6E6Du, 0, &simple, &name);
  S[SlotNameSize] = name ? R->HandleProcs->GetSize(name) : -1;
  S[SlotNameFirst] = name && R->HandleProcs->GetSize(name) >= 2 ? *(const uint16_t*)*name : -1;
  S[SlotSetProperty] = R->PropertyProcs->SetProperty(0x3842494Du, 0x756E6E6Du, 0, 0, NULL);

  void* block = NULL;
  void* bigger = NULL;
  int local = 0;
  S[SlotBlocks] = basic->AllocateBlock(10, &block) == 0 && block != NULL &&
                  basic->ReallocateBlock(block, 1000, &bigger) == 0 && bigger != NULL &&
                  basic->FreeBlock(bigger) == 0 && basic->FreeBlock(&local) == 0 && basic->Undefined() == 0;
  S[SlotIsEqual] = basic->IsEqual("a", "a");
}

static void ProbeColors(TPIFilterRecord* R, int64_t* S) {
  TPIColorServicesInfo info;
  memset(&info, 0, sizeof info);
  info.Selector = PIF_COLOR_GET_SPECIAL;
  info.SelectorParameter.SpecialColorID = 1;
  S[SlotBackground] = R->ColorServices(&info);
  S[SlotBackgroundColor] = Packed(&info);
  S[SlotInfoSize] = info.InfoSize;

  static const uint8_t prompt[] = "\x04Pick";
  memset(&info, 0, sizeof info);
  info.Selector = PIF_COLOR_CHOOSE;
  info.ColorComponents[0] = 10, info.ColorComponents[1] = 20, info.ColorComponents[2] = 30;
  info.SelectorParameter.PickerPrompt = prompt;
  S[SlotChooseColor] = R->ColorServices(&info);
  S[SlotChosenColor] = Packed(&info);
  info.Selector = PIF_COLOR_CONVERT;
  S[SlotConvertColor] = R->ColorServices(&info);
}

static void ProbeOthers(TPIFilterRecord* R, int64_t* S) {
  S[SlotImageServices] = R->ImageServicesProcs->Interpolate1D(NULL, NULL, NULL, NULL, 0);
  S[SlotChannelPorts] = R->ChannelPortProcs->ReadPixels(NULL, NULL, NULL, NULL, NULL);
  S[SlotResources] = R->ResourceProcs->CountResources(0x54455854u) * 100 +
                     R->ResourceProcs->AddResource(0x54455854u, NULL) +
                     (R->ResourceProcs->GetResource(0x54455854u, 0) == NULL ? 1000 : 0);
  R->ResourceProcs->DeleteResource(0x54455854u, 0);

  static uint8_t pixels[16 * 16 * 4];
  memset(pixels, 0x80, sizeof pixels);
  for (int i = 0; i < 16 * 16; ++i) pixels[i * 4 + 3] = 0;
  TPIPixelMap map;
  memset(&map, 0, sizeof map);
  map.Version = 1;
  map.Bounds.Bottom = 16, map.Bounds.Right = 16;
  map.ImageMode = PIF_MODE_RGB;
  map.RowBytes = 16 * 4, map.ColBytes = 4, map.PlaneBytes = 1;
  map.BaseAddr = pixels;
  TPIDrawingContext context = {16, 16, 16 * 3, ProbePicture};
  TPIRect32 all = {0, 0, 16, 16};
  S[SlotDisplay] = R->DisplayPixels(&map, &all, 0, 0, &context);
  S[SlotDisplayNoContext] = R->DisplayPixels(&map, &all, 0, 0, NULL);

  const TPIDocumentInfo* doc = R->DocumentInfo;
  const TPIChannelDesc* c = doc ? doc->TargetCompositeChannels : NULL;
  S[SlotDocumentInfo] = c && strcmp(c->Name, "Red") == 0 && c->ChannelType == 1 && c->Next &&
                        strcmp(c->Next->Name, "Green") == 0 && c->Next->ChannelType == 2 && c->Next->Next &&
                        strcmp(c->Next->Next->Name, "Blue") == 0 && c->Next->Next->ChannelType == 3 &&
                        c->Next->Next->Next == NULL && doc->Bounds.Bottom == R->FilterRect.Bottom;
  S[SlotTransparency] = doc && doc->TargetTransparency && strcmp(doc->TargetTransparency->Name, "Alpha") == 0;

  S[SlotAbort] = R->AbortProc();
  S[SlotAdvance] = R->AdvanceState();
  R->HostProc(0, NULL);
  R->ProcessEvent(NULL);

  TPIDescriptorParameters* d = R->DescriptorParameters;
  S[SlotDescriptorTables] = d->WriteProcs->Count * 100 + d->ReadProcs->Count;
  TPIWriteDescriptor writer = d->WriteProcs->Open();
  const double value = 2.5;
  d->WriteProcs->PutUnitFloat(writer, 0x416D6E74u, 0x23507874u /* '#Pxl' */, &value);
  S[SlotPutObject] = d->WriteProcs->PutObject(writer, 0x4F626A20u, 0x4F626A20u, NULL);
  TPIHandle descriptor = NULL;
  d->WriteProcs->Close(writer, &descriptor);
  TPIReadDescriptor reader = d->ReadProcs->Open(descriptor, NULL);
  uint32_t key = 0, type = 0, unit = 0;
  int32_t flags = 0;
  double back = 0;
  S[SlotUnitFloat] = d->ReadProcs->GetKey(reader, &key, &type, &flags) && type == PIF_TYPE_UNIT_FLOAT
                         ? d->ReadProcs->GetUnitFloat(reader, &unit, &back)
                         : 1;
  d->ReadProcs->Close(reader);
}

EXPORT void PluginMain(int16_t Selector, void* Record, intptr_t* Data, int16_t* Result) {
  TPIFilterRecord* r = (TPIFilterRecord*)Record;
  (void)Data;
  *Result = PIF_NO_ERROR;
  if (Selector != PIF_SELECTOR_START) return;
  ++ProbeRuns;
  memset(ProbeResults, 0, sizeof ProbeResults);
  ProbeMemory(r, ProbeResults);
  ProbeSuites(r, ProbeResults);
  ProbeColors(r, ProbeResults);
  ProbeOthers(r, ProbeResults);
  ProbeCallbacks.Allocate = r->BufferProcs->Allocate;
  ProbeCallbacks.AcquireSuite = r->SSPBasic->AcquireSuite;
  ProbeCallbacks.AdvanceState = r->AdvanceState;
  ProbeCallbacks.Abort = r->AbortProc;
  ProbeCallbacks.ColorServices = r->ColorServices;
  /* Nothing asked for: the run ends here. */
  memset(&r->InRect, 0, sizeof r->InRect);
  memset(&r->OutRect, 0, sizeof r->OutRect);
  memset(&r->MaskRect, 0, sizeof r->MaskRect);
}
