#pragma once
// The services of recording and playback: saving and loading recordings, the
// executors that carry out recorded items, and the player that hands a list of items
// to them; with the player's status, statistics and messages.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "files/events/Events.h"
#include "files/events/PlayerStatus.h"
#include "files/events/Protection.h"
#include "platform/EnumSet.h"
#include "services/StreamHelper.h"
#include "services/interfaces/Messenger.h"

namespace velvorin {

class IEventsSaver {
 public:
  virtual ~IEventsSaver() = default;
  virtual bool SaveToFile(TEvents* Events, int32_t HistoryCount, const std::string& FileName,
                          TEventsProtectionKind Protection, bool EmbedPresets) = 0;
};

class IEventsLoader {
 public:
  virtual ~IEventsLoader() = default;
  // Events: an empty list the caller keeps owning.
  virtual bool LoadFromFile(const std::string& FileName, TEvents* Events, int32_t& HistoryCount) = 0;
};

enum class TEventsExecutorOption : uint8_t { ReleaseItemAfterExecute };
using TEventsExecutorOptions = TEnumSet<TEventsExecutorOption>;

class IEventsExecutor {
 public:
  virtual ~IEventsExecutor() = default;
  virtual TEventsExecutorOptions GetOptions() = 0;
  virtual bool CanExecute(TEventsItem* Item) = 0;
  // On the player's thread; True when it succeeded.
  virtual bool Execute(TEventsItem* Item) = 0;
};

class IEventsPlayer {
 public:
  virtual ~IEventsPlayer() = default;
  // Blocks until the playback ends; True when it played to its end.
  virtual bool Play(TEvents* Events, int32_t HistoryCount) = 0;
  virtual bool Pause() = 0;
  virtual bool Resume() = 0;
  virtual bool Cancel() = 0;
  virtual TEventsPlayerStatus GetStatus() = 0;
  virtual TEventsPlayerStatistics GetStatistics() = 0;
};

class TEventsPlayerStatusChangedMessage : public TValueMessage<TEventsPlayerStatus> {
 public:
  using TValueMessage::TValueMessage;
};

// Total items, and the 1-based number of the item just handled.
class TEventsPlayerProgressMessage : public TPairMessage<int32_t, int32_t> {
 public:
  using TPairMessage::TPairMessage;
};

// The preset libraries' part in saving a recording with its presets: the embedded
// preset item for the preset with that ID, from the first library (paper, captured,
// image stamp, gradient) that holds it; null when none does.
class IEventsPresetSource {
 public:
  virtual ~IEventsPresetSource() = default;
  virtual std::unique_ptr<TEventsItem> CreatePresetItem(const TGUID& ID) = 0;
};

// The common base of the embedded preset items; it publishes no properties.
class TPresetEventsItem : public TEventsItem {
 public:
  void Reset() override {}
};

}  // namespace velvorin
