#pragma once
// The program's container, built once per test program: the types registry hands its
// registrations over once, as at the program's entry.
#include <mutex>

#include "app/ProgramMain.h"
#include "services/Application.h"

namespace velvorin::testing {

inline TContainer& ProgramContainer() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterProgramTypes();
    TApplicationHelper::BuildContainer();
  });
  return TApplicationHelper::Container();
}

}  // namespace velvorin::testing
