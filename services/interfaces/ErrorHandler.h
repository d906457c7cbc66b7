#pragma once
// The one way failures reach the user: a code naming the failed step.
#include <cstdint>
#include <vector>

#include "platform/EnumNames.h"
#include "services/interfaces/Value.h"

namespace velvorin {

enum class TErrorCode : uint8_t {
  Startup,
  StartupPreInit,
  StartupDefaultInit,
  StartupTesselInit,
  StartupUserInterfaceInit,
  Shutdown,
  ExecuteCommand,
  UnhandledException,
  MainFormInit,
  MainFormRelease,
  ExecuteCommandInternal,
  StartupPluginInit,
  StartupSession,
  ShutdownDefaultRelease,
  ShutdownPluginRelease,
  ShutdownSessionRelease,
  StartupShowMainForm,
  ReadingFile,
  StartupToolsInit,
  StartupPresetsInit,
  ShutdownPresetsRelease,
  StartupShowWelcome,
  StartupPostInit,
  StartupPaintCoreInit,
  ShutdownPostRelease,
  WritingFile,
  StartupFontsInit,
  StartupDevicesInit,
  ShutdownDevicesRelease,
  ShutdownPreRelease,
  StartupEnvironmentInit
};

VELVORIN_ENUM_NAMES(TErrorCode, "Startup", "StartupPreInit", "StartupDefaultInit",
                    "StartupTesselInit", "StartupUserInterfaceInit", "Shutdown", "ExecuteCommand",
                    "UnhandledException", "MainFormInit", "MainFormRelease",
                    "ExecuteCommandInternal", "StartupPluginInit", "StartupSession",
                    "ShutdownDefaultRelease", "ShutdownPluginRelease", "ShutdownSessionRelease",
                    "StartupShowMainForm", "ReadingFile", "StartupToolsInit", "StartupPresetsInit",
                    "ShutdownPresetsRelease", "StartupShowWelcome", "StartupPostInit",
                    "StartupPaintCoreInit", "ShutdownPostRelease", "WritingFile",
                    "StartupFontsInit", "StartupDevicesInit", "ShutdownDevicesRelease",
                    "ShutdownPreRelease", "StartupEnvironmentInit");

static_assert(EnumCount<TErrorCode>() == 31);

// Typed arguments for the code's message template ("%s" takes a string value,
// "%d" an integer).
using TErrorArgs = std::vector<TValue>;

class IErrorHandler {
 public:
  virtual ~IErrorHandler() = default;
  virtual void ShowError(TErrorCode Code) = 0;
  // With closeApplication the process ends (exit code 0) once the user closed the message.
  virtual void ShowError(TErrorCode Code, bool CloseApplication) = 0;
  virtual void ShowError(TErrorCode Code, const TErrorArgs& Args) = 0;
  // As ShowError (Code, CloseApplication), with the failure said under the message:
  // what went wrong and where ("Cannot create the folder ...").
  virtual void ShowError(TErrorCode Code, bool CloseApplication, const std::string& Detail) {
    (void)Detail;
    ShowError(Code, CloseApplication);
  }
};

}  // namespace velvorin
