#pragma once
// The gradients: shipped ones from the standard "Gradients" folder, the user's from
// the user "Gradients" folder; new gradients go to "Custom Gradient.grd" with a
// 24 x 24 preview rendered when they are added. An edited gradient of the user is
// stored again in its file under its own identifier, so buttons and recordings that
// name it still find it; a shipped one keeps the edit for the run.
#include "presets/interfaces/GradientLibrary.h"
#include "presets/libraries/FilePresetItem.h"
#include "presets/libraries/FilePresetLibrary.h"
#include "presets/libraries/GRDUpdater.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

struct TGradientLibraryKind {
  using TLibraryInterface = IGradientLibrary;
  using TItemInterface = IGradientItem;
  using TData = TGradientData;
  using TRecord = TGradientGRDItem;
  using TReader = TGradientGRDReader;
  using TUpdater = TGradientGRDUpdater;
  using TItemMessage = TGradientItemChangedMessage;
  using TActiveMessage = TGradientLibraryActiveChangedMessage;
  static constexpr const char* FileMask = "*.grd";
  static constexpr const char* SessionKey = "Gradient";
  static constexpr TGUID DefaultId = DefaultGradientId;
  static constexpr int32_t PreviewSide = 24;

  static std::string UserFileName();
  // The index record already holds the gradient.
  static TGradientData ReadItemData(const TGradientGRDItem& Record, TStream&) { return TGradientData::Clone(Record.Data); }
  static void ClearRecord(TGradientGRDItem& Record);
  static bool Accepts(const TGradientData& Data) { return Data.SegmentCount() > 0; }
  // Appends the gradient with its icon rendered over the transparency grid of
  // Preferences (the default grid without them).
  static TGradientGRDItem Insert(TGradientGRDUpdater& Updater, const TGUID& Id, const std::string& Name,
                                 const TGradientData& Data, std::shared_ptr<IPreferences> Preferences = nullptr);
};

class TGradientItem : public TFilePresetItem<TGradientLibraryKind> {
 public:
  using TFilePresetItem::TFilePresetItem;

  std::shared_ptr<TGradientData> GetData() override;
  void SetData(const TGradientData& Value) override;
  void SetType(TGradientType Value) override;
  TPaintCoreBuffer GetPreview() override;

 private:
  using Log = TLog<TGradientItem>;
  // Appends Value to the item's file under its id, then marks the old record removed;
  // false (the file untouched) when the item is shipped or the file refuses it.
  bool Store(const TGradientData& Value);
};

class TGradientLibrary : public TFilePresetLibrary<TGradientLibraryKind, TGradientItem> {
 public:
  using TInject = velvorin::TInject<IStandardResources, IMessenger, IPreferences, ILocalization>;
  TGradientLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger,
                   std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization);

  TGUID AddItem(const TGUID& Value, const std::string& Name, const TGradientData& ItemData) override;
  // Leaves the default gradient (no segments) as the active data.
  void Clear() override;
  ~TGradientLibrary() override;
  TGradientLibrary(const TGradientLibrary&) = delete;
  TGradientLibrary& operator=(const TGradientLibrary&) = delete;

 private:
  void ItemChanged(const TGUID& Id, TPresetItemChangedContent Content);

  std::shared_ptr<IPreferences> FPreferences;
  int32_t FSubscription = 0;
};

}  // namespace velvorin
