#pragma once
// The process-wide application state and the container bootstrap of the program's
// entry routine.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "platform/EnumNames.h"

namespace velvorin {

enum class TApplicationState : uint8_t { Initializing, Starting, Running, Stopping, Finalizing };
VELVORIN_ENUM_NAMES(TApplicationState, "Initializing", "Starting", "Running", "Stopping",
                    "Finalizing");

// The product name: application title, splash caption, error window caption.
inline constexpr const char* ProductName = "Velvorin";

// Exit code of a run that a failed start-up step (or another error shown with the
// close-application flag) ended.
inline constexpr int ExitCodeClosedOnError = 1;

class TApplicationHelper {
 public:
  // The process-wide container, created on first use; every call returns the same one.
  static TContainer& Container();
  // Registers the container as an instance of itself, then RegisterTypes.
  static void BuildContainer();
  // Releases the container's singletons, newest first, and forgets its registrations:
  // the program's normal end, while the application object still exists.
  static void ReleaseContainer();
  // Copies the types registry into the container and builds it; nothing at all
  // when the registry is empty.
  static void RegisterTypes();

  static TApplicationState GetState();
  static void SetState(TApplicationState State);

  // The command-line arguments after the program name, as the entry routine got them.
  static const std::vector<std::string>& Arguments();
  // A command-line switch: the name after "/" or "-", letter case ignored.
  static bool HasSwitch(const std::string& Name);
  static void SetArguments(std::vector<std::string> Arguments);
};

}  // namespace velvorin
