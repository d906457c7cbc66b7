/*
 * Stands in for the services the commands call, with each fake recording what it is asked either
 * in a TCallLog or in public fields that tests read and set directly. TCallLog is the common sink:
 * one log can be shared by several fakes, as TFakeFrames does with a log it gets by reference, and
 * tests match its lines by exact text. Some fakes guard their state with a mutex or atomics so
 * that calls from another thread are recorded whole; the others keep plain fields. By default the
 * checks pass, message boxes answer mrOk and localization returns its input unchanged.
 */
#pragma once
// The services around the commands, as fakes that record what the commands ask of
// them: palettes, progress window, message boxes, error handler, memory and size
// checks, preferences, localization. The document windows are testing/DocumentWindows.h.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "platform/Format.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "testing/DocumentWindows.h"
#include "testing/SilentDialogs.h"
#include "files/events/Interfaces.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"
#include "presets/interfaces/GradientLibrary.h"

namespace velvorin::command_testing {

// A list of lines that several threads may append to.
class TCallLog {
 public:
  // Appends under the lock, so lines from different threads keep the order in which each thread
  // got the lock.
  void Add(const std::string& Line) {
    std::lock_guard lock(FLock);
    FLines.push_back(Line);
  }
  // Returns a copy taken under the lock, so callers can walk it without holding FLock while other
  // threads keep appending.
  std::vector<std::string> Lines() const {
    std::lock_guard lock(FLock);
    return FLines;
  }
  void Clear() {
    std::lock_guard lock(FLock);
    FLines.clear();
  }
  // Searches a snapshot from Lines(), so FLock is not held while comparing. A match needs the
  // whole line to be equal, so "Layers 3" does not match "Layers 3 5".
  bool Contains(const std::string& Line) const {
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), Line) != lines.end();
  }
  // Counts exact duplicates. The result is 0 for a line that was never added.
  size_t Count(const std::string& Line) const {
    const auto lines = Lines();
    return size_t(std::count(lines.begin(), lines.end(), Line));
  }

 private:
  // Marked mutable so that the const readers Lines, Contains and Count can still lock it.
  mutable std::mutex FLock;
  std::vector<std::string> FLines;
};

// Turns each frame update into one log line that holds the option bits as an int. The overloads
// that take SelectedItem add the word "item" but leave out the item number, so tests can tell
// those overloads apart but cannot see which item was asked for.
class TFakeFrames : public IFrames {
 public:
  explicit TFakeFrames(TCallLog& Log) : FLog(Log) {}
  void Initialize() override {}
  void UpdateLayers(TFrameUpdateOptions Options) override { FLog.Add(Format("Layers %d", int(Options.Bits()))); }
  void UpdateLayers(int32_t SelectedItem, TFrameUpdateOptions Options) override {
    FLog.Add(Format("Layers item %d", int(Options.Bits())));
  }
  void UpdateHistory(TFrameUpdateOptions Options) override { FLog.Add(Format("History %d", int(Options.Bits()))); }
  void UpdateSelections(TFrameUpdateOptions Options) override {
    FLog.Add(Format("Selections %d", int(Options.Bits())));
  }
  void UpdateSelections(int32_t SelectedItem, TFrameUpdateOptions Options) override {
    FLog.Add(Format("Selections item %d", int(Options.Bits())));
  }
  void UpdateNavigator(TFrameNavigatorUpdateOptions Options) override {
    FLog.Add(Format("Navigator %d", int(Options.Bits())));
  }
  void UpdateInfo(TFrameInfoUpdateOptions Options, int32_t X, int32_t Y) override {
    // The bits come first, then X and Y, for example "Info 3 10 20".
    FLog.Add(Format("Info %d %d %d", int(Options.Bits()), X, Y));
  }

 private:
  // A reference, so the log must outlive this fake. The fixture passes its own Calls member.
  TCallLog& FLog;
};

// Show always succeeds, counts the call and keeps the text, and ignores Steps. Hide counts every
// call and reports whether the window was visible before it.
class TFakeProgress : public IProgress {
 public:
  bool Show(const std::string& Text, int32_t Steps) override {
    FVisible = true;
    ++FShown;
    FText = Text;
    return true;
  }
  bool Hide() override {
    // exchange hands back the previous value, so a second Hide in a row returns false while
    // FHidden still counts both calls.
    const bool was = FVisible.exchange(false);
    ++FHidden;
    return was;
  }
  bool Visible() const override { return FVisible; }
  void Update(int32_t Position) override { FLast = Position; }
  std::atomic<bool> FVisible{false};
  // FLast stays -1 until the first Update call stores a position.
  std::atomic<int32_t> FShown{0}, FHidden{0}, FLast{-1};
  std::string FText;
};

// Keeps only the message text from this MessageBox overload and always answers mrOk. The using
// declaration keeps the base class's other MessageBox overloads visible instead of hiding them.
class TFakeDialogs : public testing::TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    FMessages.Add(Message);
    return mrOk;
  }
  TCallLog FMessages;
};

// All three overloads end in the code-only one, so the flag and the arguments are dropped and the
// log gets the enum name once per call.
class TFakeErrorHandler : public IErrorHandler {
 public:
  void ShowError(TErrorCode Code) override { FErrors.Add(EnumName(Code)); }
  void ShowError(TErrorCode Code, bool) override { ShowError(Code); }
  void ShowError(TErrorCode Code, const TErrorArgs&) override { ShowError(Code); }
  TCallLog FErrors;
};

// Translations return their input unchanged, so tests can compare against the untranslated texts.
// LanguageCode reports FLanguage, which tests may change.
class TFakeLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return FLanguage; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
  int32_t FLanguage = 1033;
};

// Accepts everything unless told otherwise; remembers what was asked.
class TFakeCheck : public ICheck {
 public:
  // Logs "<enum name> <bytes>" before deciding, so refused requests are recorded too. A request
  // equal to FMemoryLimit passes: a limit of 2399 accepts 2399 and refuses 2400.
  bool IsMemoryOk(TCheckMemory Memory, int64_t Required) override {
    FAsked.Add(Format("%s %lld", EnumName(Memory), (long long)Required));
    return Required <= FMemoryLimit;
  }
  // Not logged. Both sides must lie within 1..FMaxSide, so a side of 0, or one above 100000 by
  // default, is refused.
  bool IsSizeOk(int32_t Width, int32_t Height) override {
    return Width >= 1 && Height >= 1 && Width <= FMaxSide && Height <= FMaxSide;
  }
  TCallLog FAsked;
  // INT64_MAX lets every memory request pass until a test lowers it.
  int64_t FMemoryLimit = INT64_MAX;
  int32_t FMaxSide = 100000;
};

class TFakePreferences : public IPreferences {
 public:
  // Touches no file and reports success.
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  // A value stored with SetValue wins. Otherwise HistoryCount defaults to 20, the two clipboard
  // entries to true and every other entry to false.
  TValue GetValue(TPreferencesEntry Entry) override {
    std::lock_guard lock(FLock);
    const auto found = FValues.find(Entry);
    if (found != FValues.end()) return found->second;
    if (Entry == TPreferencesEntry::HistoryCount) return TValue(int32_t(20));
    if (Entry == TPreferencesEntry::ExportClipboard || Entry == TPreferencesEntry::ImportClipboard)
      return TValue(true);
    return TValue(false);
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override {
    std::lock_guard lock(FLock);
    FValues[Entry] = Value;
  }

 private:
  std::mutex FLock;
  std::map<TPreferencesEntry, TValue> FValues;
};

// SetActiveColor replaces only the foreground. The background stays white unless a test writes
// FBackground.
class TFakeColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return FForeground; }
  TColorRGB8 GetBackgroundColor() override { return FBackground; }
  void SetActiveColor(const TColorRGB8& Color) override { FForeground = Color; }
  TColorRGB8 FForeground{0, 0, 0};
  TColorRGB8 FBackground{255, 255, 255};
};

// A gradient library holding one two-colour gradient under FGradientId.
class TFakeGradientLibrary : public IGradientLibrary {
 public:
  // A read-only item whose GetData builds its data anew on each call, from the defaults plus one
  // linear segment between two colours. SetName, SetData and SetType change nothing.
  class TItem : public IGradientItem {
   public:
    TGUID Id() override { return FId; }
    std::string GetName() override { return "Two"; }
    void SetName(const std::string&) override {}
    bool IsReadOnly() override { return true; }
    std::shared_ptr<TGradientData> GetData() override {
      TGradientData data = TGradientData::Default();
      data.AddSegment(0, 0.5f, 1, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 0, 1, 1),
                      TGradientSegmentStyle::Linear);
      return MakePresetData(std::move(data));
    }
    void SetData(const TGradientData&) override {}
    void SetType(TGradientType) override {}
    TPaintCoreBuffer GetPreview() override { return {}; }
    TGUID FId{};
  };
  // Gives the item the fixed id, so that GetActiveItem, Items and GetItem all agree on it.
  TFakeGradientLibrary() { FItem->FId = FGradientId; }
  bool LoadPresets(const std::string&) override { return false; }
  bool LoadSession(const TSessionValues*) override { return false; }
  bool SaveSession(TSessionValues*) override { return false; }
  void Clear() override {}
  TGUID GetActiveItem() override { return FGradientId; }
  void SetActiveItem(const TGUID&) override {}
  std::vector<TGUID> AddItems(const std::string&) override { return {}; }
  void ArrangeItem(const TGUID&, TPresetLibraryArrangePosition) override {}
  void RemoveItem(const TGUID&) override {}
  std::vector<std::shared_ptr<IGradientItem>> Items() override { return {FItem}; }
  std::shared_ptr<IGradientItem> GetItem(const TGUID& Value) override {
    // Any other id yields nullptr.
    return Value == FGradientId ? FItem : nullptr;
  }
  // Ignores its flag and returns the one item's data.
  std::shared_ptr<const TGradientData> GetActiveItemData(bool) override { return FItem->GetData(); }
  TGUID AddItem(const TGUID&, const std::string&, const TGradientData&) override { return {}; }

  static constexpr TGUID FGradientId{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  std::shared_ptr<TItem> FItem = std::make_shared<TItem>();
};

// Delivers nothing; counts the messages sent, by class.
class TRecordingMessenger : public IMessenger {
 public:
  // Subscriptions are accepted but listeners are never called, and every subscription gets id 0.
  int32_t SubscribeToMessage(TMessageClass, TMessageListener) override { return 0; }
  void Unsubscribe(TMessageClass, int32_t, bool) override {}
  // Counts by the dynamic type of the message, so Message must not be null. The message is deleted
  // only when Dispose is set, and only after the lock is released.
  void SendMessage(const void*, TMessage* Message, bool Dispose) override {
    {
      std::lock_guard lock(FMutex);
      ++FSent[std::type_index(typeid(*Message))];
    }
    if (Dispose) delete Message;
  }
  // Looks up the static type TMsg, so a message sent as a subclass is counted under that subclass
  // and not under TMsg.
  template <class TMsg>
  int32_t Sent() {
    std::lock_guard lock(FMutex);
    auto found = FSent.find(std::type_index(typeid(TMsg)));
    return found == FSent.end() ? 0 : found->second;
  }
  void Clear() {
    std::lock_guard lock(FMutex);
    FSent.clear();
  }

 private:
  std::mutex FMutex;
  std::map<std::type_index, int32_t> FSent;
};

class TNoPresets : public IEventsPresetSource {
 public:
  // Gives no preset item for any id.
  std::unique_ptr<TEventsItem> CreatePresetItem(const TGUID&) override { return nullptr; }
};

// Tools by name; the active one is remembered.
class TFakeTools : public ITools {
 public:
  // A bare tool that only knows its name and is never in use.
  class TTool : public ITool {
   public:
    explicit TTool(TToolName Name) : FName(Name) {}
    TToolName Name() override { return FName; }
    bool GetInUse() override { return false; }
    TToolName FName;
  };
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  // Always returns an empty list, even after Add.
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {}; }
  // The first request for FActive creates and stores a plain TTool, so later calls return the same
  // object.
  std::shared_ptr<ITool> GetActive() override {
    std::lock_guard lock(FLock);
    return GetToolLocked(FActive);
  }
  std::shared_ptr<ITool> GetTool(TToolName Name) override {
    std::lock_guard lock(FLock);
    return GetToolLocked(Name);
  }
  // Every call is appended, repeats included, so Activations gives the full sequence in call
  // order.
  void SetActive(TToolName Name) override {
    std::lock_guard lock(FLock);
    FActive = Name;
    FActivations.push_back(Name);
  }
  // Replaces any tool already stored under the same name. Tool must not be null, because its Name
  // is read first.
  void Add(std::shared_ptr<ITool> Tool) {
    std::lock_guard lock(FLock);
    FTools[Tool->Name()] = std::move(Tool);
  }
  std::vector<TToolName> Activations() {
    std::lock_guard lock(FLock);
    return FActivations;
  }

 private:
  // The caller must hold FLock. A missing name gets a new TTool, stored so that later lookups
  // return that same pointer.
  std::shared_ptr<ITool> GetToolLocked(TToolName Name) {
    auto found = FTools.find(Name);
    if (found != FTools.end()) return found->second;
    auto tool = std::make_shared<TTool>(Name);
    FTools[Name] = tool;
    return tool;
  }
  std::mutex FLock;
  std::map<TToolName, std::shared_ptr<ITool>> FTools;
  // Brush is active until SetActive is called. It is not in FActivations.
  TToolName FActive = TToolName::Brush;
  std::vector<TToolName> FActivations;
};

}  // namespace velvorin::command_testing
