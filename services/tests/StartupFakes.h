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
  int32_t SubscribeToMessage(TMessageClass MessageClass, TMessageListener Listener) override {
    FListeners.push_back({MessageClass, ++FNextId, std::move(Listener)});
    return FNextId;
  }
  void Unsubscribe(TMessageClass MessageClass, int32_t Id, bool) override {
    std::erase_if(FListeners, [&](const auto& L) { return L.Class == MessageClass && L.Id == Id; });
  }
  void SendMessage(const void* Sender, TMessage* Message, bool Dispose) override {
    std::unique_ptr<TMessage> owned(Dispose ? Message : nullptr);
    Sent.push_back(MessageClassOf(*Message));
    Record(*Message);
    for (const auto& listener : std::vector(FListeners))
      if (listener.Class == MessageClassOf(*Message)) listener.Listener.Method(Sender, *Message);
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
  void ShowError(TErrorCode Code) override { Calls.push_back({Code, false, {}}); }
  void ShowError(TErrorCode Code, bool Close) override { Calls.push_back({Code, Close, {}}); }
  // The failure said under the message is kept apart, in the order of the calls; the
  // call itself goes through the two-argument form, which fakes may override.
  void ShowError(TErrorCode Code, bool Close, const std::string& Detail) override {
    Details.push_back(Detail);
    ShowError(Code, Close);
  }
  void ShowError(TErrorCode Code, const TErrorArgs& Args) override {
    Calls.push_back({Code, false, Args});
  }
  std::vector<TErrorCall> Calls;
  std::vector<std::string> Details;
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
  bool Contains(const std::string& Text) const {
    const auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& L) { return L.find(Text) != std::string::npos; });
  }

 private:
  class TSink : public TTesselLogger {
   public:
    explicit TSink(TLogCapture* Owner) : FOwner(Owner) {}
    void Log(TTesselLoggerSeverity Severity, const std::string& Msg) override {
      static const char* const names[] = {"ERR", "WAR", "INF", "VER"};
      std::lock_guard lock(FOwner->FLock);
      FOwner->FLines.push_back(std::string(names[static_cast<int>(Severity)]) + " " + Msg);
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
  explicit TDictionaryLocalization(std::map<std::string, std::string> Texts) : FTexts(std::move(Texts)) {}
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return TranslateText(Input); }
  std::string TranslateText(const std::string& Input) override {
    const auto found = FTexts.find(Input);
    return found == FTexts.end() ? Input : found->second;
  }
  std::string TranslatePreset(const std::string& Input) override { return Input; }

 private:
  std::map<std::string, std::string> FTexts;
};

}  // namespace velvorin::testing
