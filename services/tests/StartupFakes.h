#pragma once
// Fakes for the start-up skeleton's tests: a messenger that records and delivers,
// an error handler that records instead of ending the process, a log capture.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "tessel/Logger.h"

namespace velvorin::testing {

class TRecordingMessenger : public IMessenger {
 public:
  int32_t SubscribeToMessage(TMessageClass messageClass, TMessageListener listener) override {
    FListeners.push_back({messageClass, ++FNextId, std::move(listener)});
    return FNextId;
  }
  void Unsubscribe(TMessageClass messageClass, int32_t id, bool) override {
    std::erase_if(FListeners, [&](const auto& l) { return l.Class == messageClass && l.Id == id; });
  }
  void SendMessage(const void* sender, TMessage* message, bool dispose) override {
    std::unique_ptr<TMessage> owned(dispose ? message : nullptr);
    Sent.push_back(MessageClassOf(*message));
    Record(*message);
    for (const auto& listener : std::vector(FListeners))
      if (listener.Class == MessageClassOf(*message)) listener.Listener.Method(sender, *message);
  }

  // Every message sent, by class, in order.
  std::vector<TMessageClass> Sent;
  // A hook that sees each message before the listeners do.
  std::function<void(const TMessage&)> Record = [](const TMessage&) {};

 private:
  struct TEntry {
    TMessageClass Class;
    int32_t Id;
    TMessageListener Listener;
  };
  std::vector<TEntry> FListeners;
  int32_t FNextId = 0;
};

struct TErrorCall {
  TErrorCode Code;
  bool Close;
  TErrorArgs Args;
  bool operator==(const TErrorCall&) const = default;
};

class TRecordingErrorHandler : public IErrorHandler {
 public:
  void ShowError(TErrorCode code) override { Calls.push_back({code, false, {}}); }
  void ShowError(TErrorCode code, bool close) override { Calls.push_back({code, close, {}}); }
  void ShowError(TErrorCode code, const TErrorArgs& args) override {
    Calls.push_back({code, false, args});
  }
  std::vector<TErrorCall> Calls;
};

// Installs itself as the engine logger for the life of the object and keeps every line.
class TLogCapture {
 public:
  TLogCapture() { TTesselLogger::SetDefault(new TSink(this)); }
  ~TLogCapture() { TTesselLogger::SetDefault(new TTesselDefaultLogger()); }

  std::vector<std::string> Lines() const {
    std::lock_guard lock(FLock);
    return FLines;
  }
  bool Contains(const std::string& text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

 private:
  class TSink : public TTesselLogger {
   public:
    explicit TSink(TLogCapture* owner) : FOwner(owner) {}
    void Log(TTesselLoggerSeverity severity, const std::string& msg) override {
      static const char* const names[] = {"ERR", "WAR", "INF", "VER"};
      std::lock_guard lock(FOwner->FLock);
      FOwner->FLines.push_back(std::string(names[static_cast<int>(severity)]) + " " + msg);
    }

   private:
    TLogCapture* FOwner;
  };
  mutable std::mutex FLock;
  std::vector<std::string> FLines;
};

// Translates the texts of its dictionary and leaves every other text as it is.
class TDictionaryLocalization : public ILocalization {
 public:
  explicit TDictionaryLocalization(std::map<std::string, std::string> texts) : FTexts(std::move(texts)) {}
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& input, uint32_t) override { return TranslateText(input); }
  std::string TranslateText(const std::string& input) override {
    const auto found = FTexts.find(input);
    return found == FTexts.end() ? input : found->second;
  }
  std::string TranslatePreset(const std::string& input) override { return input; }

 private:
  std::map<std::string, std::string> FTexts;
};

}  // namespace velvorin::testing
