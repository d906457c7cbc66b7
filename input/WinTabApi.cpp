/*
 * Binds the WinTab entry points from a shared library with dlopen. Each symbol is looked up only
 * if the one before it was found, and the API counts as present only when all four are bound.
 */
#include "input/WinTabApi.h"

#include <dlfcn.h>

namespace velvorin {

void TWinTabApi::Initialize(const std::string& LibraryName) {
  if (FHandle) return;
  FHandle = dlopen(LibraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    dlerror();
    return;
  }
  const auto bind = [this](const char* Name) { return dlsym(FHandle, Name); };
  WTInfo = reinterpret_cast<TWTInfo>(bind("WTInfoA"));
  if (WTInfo) WTOpen = reinterpret_cast<TWTOpen>(bind("WTOpenA"));
  if (WTOpen) WTClose = reinterpret_cast<TWTClose>(bind("WTClose"));
  if (WTClose) WTPacket = reinterpret_cast<TWTPacket>(bind("WTPacket"));
  FPresent = WTInfo && WTOpen && WTClose && WTPacket;
}

// Resetting every field lets a later Initialize load the library again.
void TWinTabApi::Release() {
  if (FHandle) dlclose(FHandle);
  *this = TWinTabApi{};
}

}  // namespace velvorin
