#pragma once
// The status and statistics of the recording player, as plain values the tools'
// interfaces pass on without the player's services.
#include <cstdint>

namespace velvorin {

enum class TEventsPlayerStatus : uint8_t { Idle, Playing, Paused, Canceled, Finished, Error };

struct TEventsPlayerStatistics {
  // In 100-nanosecond ticks.
  int64_t Duration = 0;
  int32_t Total = 0;
  int32_t Played = 0;
};

}  // namespace velvorin
