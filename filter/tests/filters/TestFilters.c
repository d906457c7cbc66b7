/* Filter modules of our own for the filter host's tests, one source built once per
 * kind (FILTER_KIND):
 *   1 invert       the colour planes become their complement, band by band
 *   2 blur         a 3 x 3 binomial blur (1 2 1 by 1 2 1, / 16, rounded), reading the
 *                  whole image once and writing bands
 *   3 amount       adds an amount to the colour planes; the amount is the filter's
 *                  parameter, chosen when the parameters are asked for (its dialog
 *                  stands in for VELVORIN_TEST_FILTER_AMOUNT) and kept in the
 *                  parameters handle
 *   4 fail         prepare answers "colour mode not supported"
 *   5 cancel       inverts the first band, then reports the user cancelled
 * Bands are 16 rows high; only planes 0..2 are asked for, so transparency stays. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "filter/api/PIFilter.h"

#ifndef FILTER_KIND
#define FILTER_KIND 1
#endif
#define EXPORT __attribute__((visibility("default")))
#define BAND 16

static int Deep(const TPIFilterRecord* R) { return R->Depth == 16; }
static int32_t Max(const TPIFilterRecord* R) { return Deep(R) ? 32768 : 255; }

static int32_t Sample(const TPIFilterRecord* R, const uint8_t* Row, int32_t Column, int32_t Plane, int32_t ColumnBytes) {
  const uint8_t* p = Row + (size_t)Column * ColumnBytes;
  if (Deep(R)) {
    uint16_t v;
    memcpy(&v, p + 2 * Plane, 2);
    return v;
  }
  return p[Plane];
}

static void Store(const TPIFilterRecord* R, uint8_t* Row, int32_t Column, int32_t Plane, int32_t ColumnBytes, int32_t V) {
  uint8_t* p = Row + (size_t)Column * ColumnBytes;
  if (V < 0) V = 0;
  if (V > Max(R)) V = Max(R);
  if (Deep(R)) {
    uint16_t w = (uint16_t)V;
    memcpy(p + 2 * Plane, &w, 2);
  } else {
    p[Plane] = (uint8_t)V;
  }
}

static void SetBand(TPIFilterRecord* R, int32_t Top) {
  const int32_t bottom = Top + BAND < R->FilterRect.Bottom ? Top + BAND : R->FilterRect.Bottom;
  TPIRect band = {(int16_t)Top, R->FilterRect.Left, (int16_t)bottom, R->FilterRect.Right};
  TPIRect none = {0, 0, 0, 0};
  if (Top >= R->FilterRect.Bottom) band = none;
  R->OutRect = band;
  R->OutLoPlane = 0;
  R->OutHiPlane = 2;
#if FILTER_KIND == 2
  /* The whole image as input, asked for each band: served from the host's cache. */
  R->InRect = Top >= R->FilterRect.Bottom ? none : R->FilterRect;
#else
  R->InRect = band;
#endif
  R->InLoPlane = 0;
  R->InHiPlane = 2;
}

static int32_t Amount(TPIFilterRecord* R) {
  if (R->Parameters == NULL) return 0;
  int32_t v;
  memcpy(&v, R->HandleProcs->Lock(R->Parameters, 0), 4);
  R->HandleProcs->Unlock(R->Parameters);
  return v;
}

static void ProcessBand(TPIFilterRecord* R) {
  const int32_t rows = R->OutRect.Bottom - R->OutRect.Top, columns = R->OutRect.Right - R->OutRect.Left;
  const int32_t amount = FILTER_KIND == 3 ? Amount(R) : 0;
  (void)amount;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* out = (uint8_t*)R->OutData + (size_t)y * R->OutRowBytes;
#if FILTER_KIND == 2
    const int32_t iy = R->OutRect.Top - R->InRect.Top + y;
    const int32_t height = R->InRect.Bottom - R->InRect.Top, width = R->InRect.Right - R->InRect.Left;
    for (int32_t x = 0; x < columns; ++x)
      for (int32_t p = 0; p < 3; ++p) {
        static const int32_t w[3] = {1, 2, 1};
        int32_t sum = 0;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) {
            int32_t sy = iy + dy, sx = x + dx;
            sy = sy < 0 ? 0 : sy >= height ? height - 1 : sy;
            sx = sx < 0 ? 0 : sx >= width ? width - 1 : sx;
            const uint8_t* row = (const uint8_t*)R->InData + (size_t)sy * R->InRowBytes;
            sum += w[dy + 1] * w[dx + 1] * Sample(R, row, sx, p, R->InColumnBytes);
          }
        Store(R, out, x, p, R->OutColumnBytes, (sum + 8) / 16);
      }
#else
    const uint8_t* in = (const uint8_t*)R->InData + (size_t)y * R->InRowBytes;
    for (int32_t x = 0; x < columns; ++x)
      for (int32_t p = 0; p < 3; ++p) {
        const int32_t v = Sample(R, in, x, p, R->InColumnBytes);
        Store(R, out, x, p, R->OutColumnBytes, FILTER_KIND == 3 ? v + amount * (Deep(R) ? 128 : 1) : Max(R) - v);
      }
#endif
  }
}

EXPORT void PluginMain(int16_t Selector, void* Record, intptr_t* Data, int16_t* Result) {
  TPIFilterRecord* r = (TPIFilterRecord*)Record;
  *Result = PIF_NO_ERROR;
  switch (Selector) {
    case PIF_SELECTOR_ABOUT: return;
    case PIF_SELECTOR_PARAMETERS:
#if FILTER_KIND == 3
      if (r->Parameters == NULL) r->Parameters = r->HandleProcs->New(4);
      {
        const char* text = getenv("VELVORIN_TEST_FILTER_AMOUNT");
        const int32_t amount = text ? atoi(text) : 50;
        memcpy(r->HandleProcs->Lock(r->Parameters, 0), &amount, 4);
        r->HandleProcs->Unlock(r->Parameters);
      }
#endif
      return;
    case PIF_SELECTOR_PREPARE:
#if FILTER_KIND == 4
      *Result = PIF_BAD_MODE;
#endif
      return;
    case PIF_SELECTOR_START:
      *Data = 0;
      SetBand(r, r->FilterRect.Top);
      return;
    case PIF_SELECTOR_CONTINUE:
#if FILTER_KIND == 5
      if (*Data >= 1) {
        *Result = PIF_USER_CANCELED;
        return;
      }
#endif
      ProcessBand(r);
      r->ProgressProc(r->OutRect.Bottom, r->FilterRect.Bottom);
      *Data += 1;
      SetBand(r, r->OutRect.Bottom);
      return;
    case PIF_SELECTOR_FINISH:
#if FILTER_KIND == 3
      /* Records its amount as a descriptor and reads it back; writers opened after
       * one was closed must not share a token with one still open. */
      {
        TPIDescriptorParameters* d = (TPIDescriptorParameters*)r->DescriptorParameters;
        if (d == NULL) {
          *Result = PIF_CANNOT_SERVE;
          return;
        }
        TPIWriteDescriptor first = d->WriteProcs->Open(), second = d->WriteProcs->Open();
        TPIHandle scrap = NULL;
        d->WriteProcs->Close(first, &scrap);
        TPIWriteDescriptor third = d->WriteProcs->Open();
        if (third == second) *Result = PIF_BAD_PARAMETERS;
        d->WriteProcs->PutInteger(third, 0x416D6E74u /* 'Amnt' */, Amount(r));
        d->WriteProcs->PutInteger(third, 0x416D6E74u, Amount(r));
        d->WriteProcs->Close(third, &d->Descriptor);
        const uint32_t keys[] = {0x416D6E74u, 0};
        TPIReadDescriptor reader = d->ReadProcs->Open(d->Descriptor, keys);
        uint32_t key = 0, type = 0;
        int32_t flags = 0, value = -1;
        if (!d->ReadProcs->GetKey(reader, &key, &type, &flags) || type != PIF_TYPE_INTEGER ||
            d->ReadProcs->GetInteger(reader, &value) != 0 || value != Amount(r) ||
            d->ReadProcs->GetKey(reader, &key, &type, &flags))
          *Result = PIF_BAD_PARAMETERS;
        d->ReadProcs->Close(reader);
        if (d->ReadProcs->Close(reader) == 0) *Result = PIF_BAD_PARAMETERS;
        (void)second;
      }
#endif
      return;
    default: *Result = PIF_BAD_PARAMETERS; return;
  }
}
