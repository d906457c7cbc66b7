#pragma once
// The playback tool as the open-recording command uses it.
#include <cstdint>

namespace velvorin {

class TEvents;

class IPlaybackTool {
 public:
  virtual ~IPlaybackTool() = default;
  // Plays the list with the events player and returns when the playback has ended;
  // never on the main thread.
  virtual void Play(TEvents* Events, int32_t HistoryCount) = 0;
};

}  // namespace velvorin
