#pragma once
// The playback tool: replays a recording while the rest of the interface is held still.
#include <cstdint>

#include "files/events/Interfaces.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// The player's final status and statistics of a replay.
class TPlaybackToolFinishedMessage : public TPairMessage<TEventsPlayerStatus, TEventsPlayerStatistics> {
 public:
  using TPairMessage::TPairMessage;
};

class IPlaybackTool {
 public:
  virtual ~IPlaybackTool() = default;
  // Returns when the replay has ended; never on the main thread.
  virtual void Play(TEvents* Events, int32_t HistoryCount) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Cancel() = 0;
  // Percent of the replayed items, 0 .. 100.
  virtual uint8_t GetProgress() = 0;
};

template <>
struct TToolInterface<IPlaybackTool> {
  static constexpr TToolName Name = TToolName::Playback;
};

}  // namespace velvorin
