#pragma once
// The paper textures: shipped ones from the standard "Papers" folder, the user's from
// the user "Papers" folder; new papers go to "Custom Paper.pap". Each paper's
// adjustments start as its file says and change in memory only.
#include "presets/interfaces/PaperLibrary.h"
#include "presets/libraries/FilePresetItem.h"
#include "presets/libraries/FilePresetLibrary.h"
#include "presets/libraries/PAPUpdater.h"

namespace velvorin {

class TPaperItem;

struct TPaperLibraryKind {
  using TLibraryInterface = IPaperLibrary;
  using TItemInterface = IPaperItem;
  using TData = TPaintCoreBuffer;
  using TRecord = TPaperPAPItem;
  using TReader = TPaperPAPReader;
  using TUpdater = TPaperPAPUpdater;
  using TItemMessage = TPaperItemChangedMessage;
  using TActiveMessage = TPaperLibraryActiveChangedMessage;
  static constexpr const char* FileMask = "*.pap";
  static constexpr const char* SessionKey = "Paper";
  static constexpr TGUID DefaultId = DefaultPaperId;

  static std::string UserFileName();
  static TPaintCoreBuffer ReadItemData(const TPaperPAPItem& Record, TStream& Stream) {
    return TPaperPAPReader::ReadItemData(Record, Stream);
  }
  static void ClearRecord(TPaperPAPItem& Record);
  static bool Accepts(const TPaintCoreBuffer& Data);
  static TPaperPAPItem Insert(TPaperPAPUpdater& Updater, const TGUID& Id, const std::string& Name,
                              const TPaintCoreBuffer& Data) {
    return Updater.Insert(Id, Name, Data, 1.0f, false, 0, 0);
  }
};

// What only the paper library changes: the adjustments, in memory. Each returns
// whether the value changed.
class IPaperItemAccess {
 public:
  virtual ~IPaperItemAccess() = default;
  virtual bool SetScale(float Value) = 0;
  virtual bool SetContrast(int16_t Value) = 0;
  virtual bool SetBrightness(int16_t Value) = 0;
  virtual bool SetInvert(bool Value) = 0;
};

class TPaperItem : public TFilePresetItem<TPaperLibraryKind>, public IPaperItemAccess {
 public:
  using TFilePresetItem::TFilePresetItem;

  // The stored texture with the adjustments of the moment.
  std::shared_ptr<TPaintCoreBuffer> GetData() override;
  std::shared_ptr<TPaintCoreBuffer> GetRawData() override;
  float GetScale() override;
  int16_t GetContrast() override;
  int16_t GetBrightness() override;
  bool GetInvert() override;
  bool SetScale(float Value) override;
  bool SetContrast(int16_t Value) override;
  bool SetBrightness(int16_t Value) override;
  bool SetInvert(bool Value) override;

 private:
  template <class T>
  bool Change(T TPaperPAPItem::*Field, T Value);
};

class TPaperLibrary : public TFilePresetLibrary<TPaperLibraryKind, TPaperItem> {
 public:
  using TFilePresetLibrary::TFilePresetLibrary;
  using TFilePresetLibrary::AddItem;

  TGUID AddItem(const TGUID& Value, const std::string& Name, const TPaintCoreBuffer& Data, float Scale,
                int16_t Contrast, int16_t Brightness, bool Invert) override;
  void AdjustActiveItem(float Scale, int16_t Contrast, int16_t Brightness, bool Invert) override;
};

}  // namespace velvorin
