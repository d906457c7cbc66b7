// A WinTab provider for the tests: the four entry points over a tablet whose pressure
// axis, packets and cursor identifiers the test sets, and a way to post messages to
// the context's target as a driver would.
#include <cstdint>
#include <cstring>

#include "input/WinTabApi.h"

using namespace velvorin;

namespace {
// Pressure axis returned for WTI_DEVICES / DVC_NPRESSURE; it starts all zero until
// FakeWinTabSetAxis is called.
TAxis Axis{0, 0, 0, 0};
// The single packet WTPacket hands out, whatever context handle or serial number is asked for.
TWinTabPacket Packet{};
// While false, WTPacket reports no packet and leaves its output untouched.
bool HavePacket = false;
uint32_t PhysicalId = 77;
// Set by WTOpenA from its window argument and cleared by WTClose; FakeWinTabPost delivers only
// while it is set.
TWinTabMessageTarget* Target = nullptr;
// Counts WTOpenA calls; WTClose does not lower it, so a test can see how many times a context was
// opened.
int32_t Opened = 0;

// Returns the length including the terminator, so a call with a null Output learns the size to
// allocate and a second call fills it.
uint32_t CopyText(const char* Text, void* Output) {
  const uint32_t size = static_cast<uint32_t>(std::strlen(Text) + 1);
  if (Output) std::memcpy(Output, Text, size);
  return size;
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) uint32_t WTInfoA(uint32_t Category, uint32_t Index, void* Output) {
  // The category-0 query gets a non-zero answer, so a caller probing for a provider finds one.
  if (Category == 0 && Index == 0) return 1;
  if (Category == WinTab::WTI_DEFCONTEXT) {
    TLogContext context{};
    std::strcpy(context.lcName, "Fake");
    // The option bits are passed through as they stand; the rest of the context stays zero.
    context.lcOptions = 0x10;
    if (Output) std::memcpy(Output, &context, sizeof context);
    return sizeof context;
  }
  if (Category == WinTab::WTI_DEVICES && Index == WinTab::DVC_NPRESSURE) {
    if (Output) std::memcpy(Output, &Axis, sizeof Axis);
    return sizeof Axis;
  }
  // The spaces around the device name are part of the returned text.
  if (Category == WinTab::WTI_DEVICES && Index == WinTab::DVC_NAME) return CopyText("  Fake Tablet ", Output);
  if (Category == WinTab::WTI_INTERFACE && Index == WinTab::IFC_WINTABID) return CopyText("FakeTab 1.0", Output);
  // Any category from WTI_CURSORS upward matches, so every cursor reports the same physical
  // identifier.
  if (Category >= WinTab::WTI_CURSORS && Index == WinTab::CSR_PHYSID) {
    if (Output) std::memcpy(Output, &PhysicalId, sizeof PhysicalId);
    return sizeof PhysicalId;
  }
  return 0;
}

// The window argument is taken to be a TWinTabMessageTarget; the context and enable flag are
// ignored, and the handle is always 7.
__attribute__((visibility("default"))) THCtx WTOpenA(void* Window, TLogContext*, int32_t) {
  Target = static_cast<TWinTabMessageTarget*>(Window);
  ++Opened;
  return 7;
}

// After this call FakeWinTabPost returns false until the next open.
__attribute__((visibility("default"))) int32_t WTClose(THCtx) {
  Target = nullptr;
  return 1;
}

__attribute__((visibility("default"))) int32_t WTPacket(THCtx, uint32_t, void* Output) {
  // With a packet set, Output must point at room for a whole packet.
  if (!HavePacket) return 0;
  std::memcpy(Output, &Packet, sizeof Packet);
  return 1;
}

// For the test.
__attribute__((visibility("default"))) void FakeWinTabSetAxis(int32_t Min, int32_t Max) { Axis = TAxis{Min, Max, 0, 0}; }
__attribute__((visibility("default"))) void FakeWinTabSetPacket(uint32_t Cursor, uint32_t Pressure, bool Valid) {
  // Every field other than cursor and pressure is reset to zero.
  Packet = TWinTabPacket{};
  Packet.Cursor = Cursor;
  Packet.NormalPressure = Pressure;
  // Passing false keeps the stored values but makes WTPacket fail.
  HavePacket = Valid;
}
__attribute__((visibility("default"))) void FakeWinTabSetPhysicalId(uint32_t Id) { PhysicalId = Id; }
__attribute__((visibility("default"))) bool FakeWinTabPost(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  // False when no context is open or the target has no Post callback; otherwise the callback runs
  // with the target's own Self pointer.
  if (!Target || !Target->Post) return false;
  Target->Post(Target->Self, Msg, WParam, LParam);
  return true;
}
__attribute__((visibility("default"))) int32_t FakeWinTabOpened() { return Opened; }
}
