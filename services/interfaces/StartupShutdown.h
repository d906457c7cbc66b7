#pragma once
// The start-up and shut-down driver and the contract of its steps.
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "services/interfaces/Messenger.h"

namespace velvorin {

// Step identifiers. The ordinal order is not the execution order.
enum class TStartupShutdownTask : uint8_t {
  PreInit,
  EnvironmentInit,
  DefaultInit,
  PresetsInit,
  TesselInit,
  PluginInit,
  UserInterfaceInit,
  SessionInit,
  ToolsInit,
  PaintCoreInit,
  FontsInit,
  DevicesInit,
  PostInit,
  PluginRelease,
  DefaultRelease,
  PresetsRelease,
  SessionRelease,
  UserInterfaceRelease,
  DevicesRelease,
  PostRelease,
  PreRelease
};

VELVORIN_ENUM_NAMES(TStartupShutdownTask, "PreInit", "EnvironmentInit", "DefaultInit",
                    "PresetsInit", "TesselInit", "PluginInit", "UserInterfaceInit",
                    "SessionInit", "ToolsInit", "PaintCoreInit", "FontsInit", "DevicesInit",
                    "PostInit", "PluginRelease", "DefaultRelease", "PresetsRelease",
                    "SessionRelease", "UserInterfaceRelease", "DevicesRelease", "PostRelease",
                    "PreRelease");

// ValueA: status text in English; ValueB: true adds one more progress dot.
class TStartupShutdownStatusChangedMessage : public TPairMessage<std::string, bool> {
 public:
  using TPairMessage::TPairMessage;
};

// Sent by the driver after each step with the step's identifier.
class TStartupShutdownTaskExecutedMessage : public TValueMessage<TStartupShutdownTask> {
 public:
  using TValueMessage::TValueMessage;
};

class IStartupShutdown {
 public:
  virtual ~IStartupShutdown() = default;
  virtual void Startup() = 0;
  virtual void Shutdown() = 0;
};

class IStartupShutdownTask {
 public:
  virtual ~IStartupShutdownTask() = default;
  virtual TStartupShutdownTask Task() = 0;
  // Reports its own failures through the error handler; never throws.
  virtual void Execute() = 0;
};

}  // namespace velvorin
