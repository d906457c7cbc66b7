#pragma once
// The welcome message service: reads the enciphered message file, picks the first
// message that may be shown now and remembers per message when and how often it was
// shown and whether the user hid it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"
#include "services/interfaces/WelcomeMessage.h"
#include "services/welcome/WelcomeMessageContent.h"
#include "ui/mainwindow/interfaces/WelcomeMessageForm.h"

namespace velvorin {

// The decision rules; the environment is asked through virtual operations. Times are
// seconds since 1970 in UTC.
class TVLWelcomeMessageDispatcher {
 public:
  virtual ~TVLWelcomeMessageDispatcher() = default;
  bool ShowMessage(const TVLWelcomeMessage* Message);

  virtual int64_t GetNow();
  virtual bool GetFileExists(const std::string& FileName);
  virtual int32_t GetFileRevision(const std::string& FileName) { return -1; }
  virtual int32_t GetOsVersion();
  virtual int32_t GetApiLevel() { return 4; }
  virtual std::string GetOsType() { return "Linux"; }
  virtual std::string GetArchitecture() { return "x86"; }
  virtual std::string GetColorScheme() = 0;
  virtual int32_t GetVersionNumber();
  virtual std::string GetVersion() = 0;
  virtual std::string GetOsPlatform() { return "64bit"; }
  virtual bool GetUpdated() = 0;
  virtual std::string GetOrigin() = 0;
  virtual int64_t GetShown(const TVLWelcomeMessage& Message) = 0;
  virtual int32_t GetShownCount(const TVLWelcomeMessage& Message) = 0;
  virtual bool GetHidden(const TVLWelcomeMessage& Message) = 0;

 private:
  bool PassesShowMode(const TVLWelcomeMessage& Message);
  bool PassesInterval(const TVLWelcomeMessage& Message);
  bool PassesDates(const TVLWelcomeMessage& Message);
  bool PassesFilter(const TVLWelcomeMessageFilter& Filter);
};

// True when Text equals Mask ignoring case, or matches it as a file-name mask.
bool MatchesMask(const std::string& Text, const std::string& Mask);

class TWelcomeMessage;

class TWelcomeMessageDispatcher : public TVLWelcomeMessageDispatcher {
 public:
  explicit TWelcomeMessageDispatcher(TWelcomeMessage& Message) : FMessage(Message) {}
  bool GetFileExists(const std::string& FileName) override;
  int32_t GetFileRevision(const std::string& FileName) override;
  std::string GetColorScheme() override;
  std::string GetVersion() override;
  bool GetUpdated() override;
  std::string GetOrigin() override;
  int64_t GetShown(const TVLWelcomeMessage& Message) override;
  int32_t GetShownCount(const TVLWelcomeMessage& Message) override;
  bool GetHidden(const TVLWelcomeMessage& Message) override;
  void SetShown(const TVLWelcomeMessage& Message, int64_t Time);
  void SetHidden(const TVLWelcomeMessage& Message, bool Value);
  void IncShownCount(const TVLWelcomeMessage& Message);

 private:
  TWelcomeMessage& FMessage;
};

class TWelcomeMessage : public IWelcomeMessage {
 public:
  using TInject = velvorin::TInject<IStandardResources, IWelcomeMessageForm, IPreferences>;
  TWelcomeMessage(std::shared_ptr<IStandardResources> Resources,
                  std::shared_ptr<IWelcomeMessageForm> WelcomeMessageForm, std::shared_ptr<IPreferences> Preferences);
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  TWelcomeMessageShowResult ShowMessages(TWelcomeMessageOrigin Origin) override;
  bool HasMessages(TWelcomeMessageOrigin Origin) override;

  // The collection of the message file, or none.
  std::unique_ptr<TVLWelcomeMessageCollection> LoadCollection();
  TWelcomeMessageDispatcher& Dispatcher() { return *FDispatcher; }

 private:
  friend class TWelcomeMessageDispatcher;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IWelcomeMessageForm> FWelcomeMessageForm;
  std::shared_ptr<IPreferences> FPreferences;
  std::unique_ptr<TWelcomeMessageDispatcher> FDispatcher;
  TSessionValues FSession;
  TWelcomeMessageOrigin FOrigin = TWelcomeMessageOrigin::Startup;
  const TVLWelcomeMessage* FindMessage(const TVLWelcomeMessageCollection& Collection);
};

class TWelcomeMessageSession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IWelcomeMessage>;
  explicit TWelcomeMessageSession(std::shared_ptr<IWelcomeMessage> Message) : FMessage(std::move(Message)) {}
  TSessionSection GetSection() override { return TSessionSection::Messages; }
  bool LoadValues(const TSessionValues* Values) override { return FMessage->LoadSession(Values); }
  bool SaveValues(TSessionValues* Values) override { return FMessage->SaveSession(Values); }

 private:
  std::shared_ptr<IWelcomeMessage> FMessage;
};

// Deciphers the message file's bytes, or enciphers them for tools and tests.
std::string CipherMessagesFile(std::string Bytes, bool Encipher = false);
// The message file for a collection's JSON text: UTF-16LE code units, enciphered.
std::string EncodeMessagesFile(const std::string& Json);

}  // namespace velvorin
