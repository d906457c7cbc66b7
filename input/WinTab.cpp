/*
 * Drives a WinTab provider that is loaded at run time. Initialize binds the library and fixes
 * presence. The context opens when the main form reports it is initialized and closes when the
 * form is releasing, in both cases only while the tablet service has made this device active. The
 * provider calls Post on any thread; Post queues the message, and WndProc later turns it into a
 * pressure, proximity or cursor report for the callback. FAlive is a shared cell pointing at this
 * object, checked by each queued message before it touches the device.
 */
#include "input/WinTab.h"

#include <algorithm>

#include "platform/Format.h"
#include "platform/Thread.h"
#include "services/Log.h"
#include "ui/mainwindow/interfaces/MainForm.h"

namespace velvorin {

namespace {
using Log = TLog<TPenTabletWinTabDevice>;
}

TPenTabletWinTabDevice::TPenTabletWinTabDevice(std::shared_ptr<IMessenger> Messenger)
    : FAlive(std::make_shared<TPenTabletWinTabDevice*>(this)), FMessenger(std::move(Messenger)) {
  if (!FMessenger) return;
  FSubscriptions.emplace_back(MessageClassOf<TMainFormInitializedMessage>(),
                              FMessenger->Subscribe<TMainFormInitializedMessage>(MakeListener<TMainFormInitializedMessage>(
                                  [this](const void*, const TMainFormInitializedMessage&) {
                                    // SetActive opens no context itself; only this message, or a
                                    // direct OpenContext call, does.
                                    if (FActive) OpenContext();
                                  })));
  FSubscriptions.emplace_back(MessageClassOf<TMainFormReleasingMessage>(),
                              FMessenger->Subscribe<TMainFormReleasingMessage>(MakeListener<TMainFormReleasingMessage>(
                                  [this](const void*, const TMainFormReleasingMessage&) {
                                    if (FActive) CloseContext();
                                  })));
}

// FAlive is cleared first, so a message that Post has already queued finds no device when it runs.
TPenTabletWinTabDevice::~TPenTabletWinTabDevice() {
  *FAlive = nullptr;
  CloseContext();
  FWinTabApi.Release();
  if (FMessenger)
    for (const auto& [messageClass, id] : FSubscriptions) FMessenger->Unsubscribe(messageClass, id, true);
}

void TPenTabletWinTabDevice::Initialize(IPenTabletCallback* Callback) {
  FWinTabApi.Initialize(FLibraryName);
  FCallback = Callback;
  // Presence is decided here; IsPresent only reports it.
  FPresent = DetectPresence();
  FActive = false;
}

void TPenTabletWinTabDevice::Release() {
  CloseContext();
  FPresent = false;
  FActive = false;
  FCallback = nullptr;
  FContextHandle = 0;
  FPressure = TAxis{};
  FWinTabApi.Release();
}

bool TPenTabletWinTabDevice::DetectPresence() {
  // A zero from the general query counts as no tablet.
  return FWinTabApi.IsAvailable() && FWinTabApi.WTInfo(0, 0, nullptr) != 0;
}

bool TPenTabletWinTabDevice::IsPresent() {
  Log::Info("IsPresent: %s", FPresent ? "True" : "False");
  return FPresent;
}

void TPenTabletWinTabDevice::SetActive(bool Value) {
  Log::Info("SetActive: %s", Value ? "True" : "False");
  FActive = Value;
}

void TPenTabletWinTabDevice::Post(void* Self, uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  // Self is the address of FAlive. Copying the shared pointer keeps the cell alive inside the
  // queued call even after the device is destroyed.
  auto alive = *static_cast<std::shared_ptr<TPenTabletWinTabDevice*>*>(Self);
  Queue([alive, Msg, WParam, LParam] {
    if (TPenTabletWinTabDevice* device = *alive) device->WndProc(Msg, WParam, LParam);
  });
}

void TPenTabletWinTabDevice::OpenContext() {
  // A second call while a context is open does nothing.
  if (FTarget || !FWinTabApi.IsAvailable()) return;
  FTarget = std::make_unique<TWinTabMessageTarget>();
  FTarget->Self = &FAlive;
  FTarget->Post = &TPenTabletWinTabDevice::Post;
  FWinTabApi.WTInfo(WinTab::WTI_DEFCONTEXT, 0, &FContext);
  // These options are added to the default context's own, so the provider's settings are kept.
  FContext.lcOptions |= WinTab::CXO_SYSTEM | WinTab::CXO_MESSAGES | WinTab::CXO_CSRMESSAGES;
  FContext.lcPktData = WinTab::PK_CURSOR | WinTab::PK_BUTTONS | WinTab::PK_X | WinTab::PK_Y |
                       WinTab::PK_NORMAL_PRESSURE | WinTab::PK_ORIENTATION;
  FContext.lcBtnDnMask = 7;
  FContext.lcBtnUpMask = 7;
  FContext.lcMsgBase = WinTab::WT_DEFBASE;
  FContextHandle = FWinTabApi.WTOpen(FTarget.get(), &FContext, -1);
  FWinTabApi.WTInfo(WinTab::WTI_DEVICES, WinTab::DVC_NPRESSURE, &FPressure);
  // A provider that reports a zero maximum gets 1024, so the pressure range is not empty.
  if (FPressure.Max == 0) FPressure.Max = 1024;
}

void TPenTabletWinTabDevice::CloseContext() {
  if (!FTarget) return;
  // Without the library only the local state is dropped.
  if (FWinTabApi.IsAvailable()) FWinTabApi.WTClose(FContextHandle);
  FContextHandle = 0;
  FTarget.reset();
}

void TPenTabletWinTabDevice::WndProc(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  if (!FCallback || !FWinTabApi.IsAvailable()) return;
  try {
    TWinTabPacket packet{};
    switch (Msg) {
      case WinTab::WT_PACKET: {
        if (!FWinTabApi.WTPacket(static_cast<THCtx>(LParam), static_cast<uint32_t>(WParam), &packet)) return;
        // Pressure over the axis' own range: a tablet whose range does not start at 0
        // still reaches 0 and 1.
        const double range = double(FPressure.Max) - FPressure.Min;
        const double value = double(int32_t(packet.NormalPressure)) - FPressure.Min;
        // Example: an axis of 100..1124 and a raw value of 612 give 512 / 1024 = 0.5. An empty or
        // inverted axis reports full pressure, and TPenTablet clamps values outside [0, 1].
        FCallback->ReportData(range > 0 ? static_cast<float>(value / range) : 1.0f);
        return;
      }
      case WinTab::WT_PROXIMITY:
        // A nonzero low word of LParam means the pen entered the context.
        FCallback->ReportProximity((LParam & 0xFFFF) != 0);
        return;
      case WinTab::WT_CSRCHANGE: {
        if (!FWinTabApi.WTPacket(static_cast<THCtx>(LParam), static_cast<uint32_t>(WParam), &packet)) return;
        // Stays all ones if the provider writes nothing, which is reported as the id -1.
        uint32_t ident = 0xFFFFFFFFu;
        FWinTabApi.WTInfo(WinTab::WTI_CURSORS + packet.Cursor, WinTab::CSR_PHYSID, &ident);
        const bool eraser = packet.Cursor == 2 || packet.Cursor == 5;
        FCallback->ReportCursor(eraser ? TPenTabletCursor::Eraser : TPenTabletCursor::Pen, static_cast<int32_t>(ident));
        return;
      }
      default:
        return;
    }
  } catch (const std::exception& e) {
    // Errors in the provider calls are logged and never passed on to the message loop.
    Log::Error(e, Format("Error processing window message %d", int(Msg)));
  }
}

std::string TPenTabletWinTabDevice::GetInfoString(uint32_t Category, uint32_t Index) {
  if (!FWinTabApi.IsAvailable()) return {};
  const uint32_t size = FWinTabApi.WTInfo(Category, Index, nullptr);
  // A size of 0 or over 64 KiB gives an empty string instead of an allocation.
  if (size == 0 || size > 65536) return {};
  std::string text(size, '\0');
  FWinTabApi.WTInfo(Category, Index, text.data());
  // The text is cut at the first NUL, then spaces and control characters are trimmed from both
  // ends.
  text.resize(std::find(text.begin(), text.end(), '\0') - text.begin());
  const auto blank = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  return text;
}

std::string TPenTabletWinTabDevice::GetDescription() {
  // Example result: "Wintab (Name: Pad, ID: Prov, Pressure: 0-1023)".
  return Format("Wintab (Name: %s, ID: %s, Pressure: %d-%d)", GetInfoString(WinTab::WTI_DEVICES, WinTab::DVC_NAME).c_str(),
                GetInfoString(WinTab::WTI_INTERFACE, WinTab::IFC_WINTABID).c_str(), FPressure.Min, FPressure.Max);
}

}  // namespace velvorin
