#pragma once
// Presets embedded in event recordings (ids 3000 to 3003): a recording saved with its
// presets carries the paper, captured tip, image stamp and gradient its events name,
// so it plays back where they are not installed. The values are filled only while
// the item is written; in memory they hold just the id.
#include <cstdint>
#include <memory>
#include <string>

#include "files/events/Factory.h"
#include "files/events/Interfaces.h"
#include "files/events/Properties.h"
#include "platform/Container.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/PresetEvents.h"
#include "presets/interfaces/Presets.h"

namespace velvorin {

TEventsItemID PresetEventsIDToEventsItemID(TPresetEventsID ID);
TPresetEventsID EventsItemIDToPresetEventsID(TEventsItemID Id);
bool IsPresetEventsItemID(TEventsItemID Id);

// What a replayed preset may be: sides up to 8192 and data exactly as long as its
// sides and format say.
inline constexpr int32_t MaxEmbeddedPresetSide = 8192;
inline constexpr int32_t MaxEmbeddedGradientSegments = 4096;
inline constexpr int32_t GradientRecordHeaderBytes = 24;
inline constexpr int32_t GradientRecordSegmentBytes = 45;

// The gradient as the embedded form keeps it: the library file's header with an empty
// id, then one record per segment.
std::vector<uint8_t> EncodeEmbeddedGradient(const TGradientData& Data);
// False for bytes that are not exactly a header and its segments (or too many).
bool DecodeEmbeddedGradient(const std::vector<uint8_t>& Bytes, TGradientData& Data);

// Paper and captured tip: one grey image.
template <class TSelf, class TLibrary>
class TPresetsBufferEventsItem : public TEventsItemOf<TSelf, TPresetEventsItem> {
 public:
  TPresetsBufferEventsItem() = default;
  TPresetsBufferEventsItem(std::shared_ptr<TLibrary> Library, const TGUID& AID);
  void Reset() override;
  bool SaveTo(TStream* S) override;
  static const TEventsPropertyTable& PublishedProperties();

  std::shared_ptr<TLibrary> FLibrary;
  TEventsGUID FID;
  std::string FName;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  uint8_t FBpp = 0;
  TTesselColorFormat FFormat = TTesselColorFormat::None;
  TEventsRawData FData;
};

class TPresetsPaperEventsItem : public TPresetsBufferEventsItem<TPresetsPaperEventsItem, IPaperLibrary> {
 public:
  using TPresetsBufferEventsItem::TPresetsBufferEventsItem;
};

class TPresetsCapturedEventsItem : public TPresetsBufferEventsItem<TPresetsCapturedEventsItem, ICapturedLibrary> {
 public:
  using TPresetsBufferEventsItem::TPresetsBufferEventsItem;
};

class TPresetsImagestampEventsItem : public TEventsItemOf<TPresetsImagestampEventsItem, TPresetEventsItem> {
 public:
  TPresetsImagestampEventsItem() = default;
  TPresetsImagestampEventsItem(std::shared_ptr<IImagestampLibrary> Library, const TGUID& AID);
  void Reset() override;
  bool SaveTo(TStream* S) override;
  static const TEventsPropertyTable& PublishedProperties();

  std::shared_ptr<IImagestampLibrary> FLibrary;
  TEventsGUID FID;
  std::string FName;
  TEventsSize FSegmentSize;
  int32_t FSegmentCount = 0;
  int32_t FStampWidth = 0;
  int32_t FStampHeight = 0;
  uint8_t FStampBpp = 0;
  TTesselColorFormat FStampFormat = TTesselColorFormat::None;
  TEventsRawData FStampData;
};

class TPresetsGradientEventsItem : public TEventsItemOf<TPresetsGradientEventsItem, TPresetEventsItem> {
 public:
  TPresetsGradientEventsItem() = default;
  TPresetsGradientEventsItem(std::shared_ptr<IGradientLibrary> Library, const TGUID& AID);
  void Reset() override;
  bool SaveTo(TStream* S) override;
  static const TEventsPropertyTable& PublishedProperties();

  std::shared_ptr<IGradientLibrary> FLibrary;
  TEventsGUID FID;
  std::string FName;
  TEventsRawData FData;
};

// Enters the four classes in the events item registry.
void RegisterPresetEventsItems();

// Installs embedded presets that are missing; an installed preset of the same id wins.
class TPresetEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IPresets>;
  explicit TPresetEventsExecutor(std::shared_ptr<IPresets> Presets) : FPresets(std::move(Presets)) {}

  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override;
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IPresets> FPresets;
};

// The saver's source of embedded presets: the first of the paper, captured, image
// stamp and gradient libraries that holds the id.
class TPresetEventsSource : public IEventsPresetSource {
 public:
  using TInject = velvorin::TInject<IPresets>;
  explicit TPresetEventsSource(std::shared_ptr<IPresets> Presets) : FPresets(std::move(Presets)) {}
  std::unique_ptr<TEventsItem> CreatePresetItem(const TGUID& ID) override;

 private:
  std::shared_ptr<IPresets> FPresets;
};

}  // namespace velvorin
