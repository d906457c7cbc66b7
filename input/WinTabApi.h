#pragma once
// The WinTab interface of a tablet driver, bound at run time from "WinTab32.so" (the
// Windows "WinTab32.dll"): the four entry points and the published records they take.
// On this platform no driver ships one, so the back end is absent unless a library
// is provided.
//
// The window handle given to WTOpenA is a TWinTabMessageTarget: a provider posts its
// messages (WT_PACKET, WT_PROXIMITY, WT_CSRCHANGE) through its Post function, from any
// thread; they are handled on the main thread.
#include <cstddef>
#include <cstdint>
#include <string>

namespace velvorin {

using THCtx = uint32_t;

#pragma pack(push, 1)
struct TLogContext {
  char lcName[40];
  uint32_t lcOptions, lcStatus, lcLocks, lcMsgBase, lcDevice, lcPktRate;
  uint32_t lcPktData, lcPktMode, lcMoveMask;
  uint32_t lcBtnDnMask, lcBtnUpMask;
  int32_t lcInOrgX, lcInOrgY, lcInOrgZ, lcInExtX, lcInExtY, lcInExtZ;
  int32_t lcOutOrgX, lcOutOrgY, lcOutOrgZ, lcOutExtX, lcOutExtY, lcOutExtZ;
  int32_t lcSensX, lcSensY, lcSensZ;
  int32_t lcSysMode;
  int32_t lcSysOrgX, lcSysOrgY, lcSysExtX, lcSysExtY;
  int32_t lcSysSensX, lcSysSensY;
};
struct TAxis {
  int32_t Min, Max;
  uint32_t Units;
  int32_t Resolution;
};
// The packet of the context's data mask: cursor, buttons, X, Y, normal pressure,
// orientation.
struct TWinTabPacket {
  uint32_t Cursor;
  uint32_t Buttons;
  int32_t X, Y;
  uint32_t NormalPressure;
  int32_t Azimuth, Altitude, Twist;
};
#pragma pack(pop)
static_assert(sizeof(TLogContext) == 172);
static_assert(sizeof(TAxis) == 16);
static_assert(sizeof(TWinTabPacket) == 32);

struct TWinTabMessageTarget {
  uint32_t Size = sizeof(TWinTabMessageTarget);
  void* Self = nullptr;
  void (*Post)(void* Self, uint32_t Msg, uintptr_t WParam, intptr_t LParam) = nullptr;
};

// Categories, indexes and messages of the published interface.
namespace WinTab {
inline constexpr uint32_t WTI_INTERFACE = 1, IFC_WINTABID = 1, WTI_DEFCONTEXT = 3, WTI_DEVICES = 100, DVC_NAME = 1,
                          DVC_NPRESSURE = 15, WTI_CURSORS = 200, CSR_PHYSID = 15;
inline constexpr uint32_t CXO_SYSTEM = 0x1, CXO_MESSAGES = 0x4, CXO_CSRMESSAGES = 0x8;
inline constexpr uint32_t PK_CURSOR = 0x20, PK_BUTTONS = 0x40, PK_X = 0x80, PK_Y = 0x100, PK_NORMAL_PRESSURE = 0x400,
                          PK_ORIENTATION = 0x1000;
inline constexpr uint32_t WT_DEFBASE = 0x7FF0, WT_PACKET = WT_DEFBASE, WT_PROXIMITY = WT_DEFBASE + 5,
                          WT_CSRCHANGE = WT_DEFBASE + 7;
}  // namespace WinTab

struct TWinTabApi {
  using TWTInfo = uint32_t (*)(uint32_t Category, uint32_t Index, void* Output);
  using TWTOpen = THCtx (*)(void* Window, TLogContext* Context, int32_t Enable);
  using TWTClose = int32_t (*)(THCtx Context);
  using TWTPacket = int32_t (*)(THCtx Context, uint32_t Serial, void* Packet);

  void* FHandle = nullptr;
  bool FPresent = false;
  TWTInfo WTInfo = nullptr;
  TWTOpen WTOpen = nullptr;
  TWTClose WTClose = nullptr;
  TWTPacket WTPacket = nullptr;

  // Loads and binds the library once; a missing library or entry point leaves the
  // binding absent.
  void Initialize(const std::string& LibraryName = "WinTab32.so");
  void Release();
  bool IsAvailable() const { return FHandle && FPresent; }
};

}  // namespace velvorin
