/*
 * Drives TMessenger through its public calls. It checks delivery to listeners subscribed for
 * exactly a message's class, in subscription order, with the sender passed through. It also checks
 * who owns a sent message when the dispose flag is set, and how the listener list behaves when
 * changed during a delivery, by nested sends or from other threads. Subscription ids come from one
 * counter per messenger that all message classes share. TMessengerSubscriptions is checked as a
 * holder of several ids that are unsubscribed together.
 */
#include "services/Messenger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "services/Logging.h"
#include "services/Subscriptions.h"

namespace velvorin {
namespace {

// Counts live messages so tests see when the messenger deleted one.
std::atomic<int> GLiveMessages{0};

// The constructor and destructor keep GLiveMessages equal to the number of live instances.
class TCountedMessage : public TNotifyMessage {
 public:
  TCountedMessage() { ++GLiveMessages; }
  ~TCountedMessage() override { --GLiveMessages; }
};
// Inheriting the value constructors lets Send<TTextMessage>(sender, "hello") build the message
// from its text.
class TTextMessage : public TValueMessage<std::string> {
 public:
  using TValueMessage::TValueMessage;
};
class TOtherMessage : public TNotifyMessage {};

// A listener object with an identity (object + method).
class TListener {
 public:
  // The log is held by reference, so the vector must outlive the listener.
  explicit TListener(std::vector<std::string>& Log, std::string Name) : FLog(Log), FName(std::move(Name)) {}
  void OnText(const void*, const TTextMessage& M) { FLog.push_back(FName + ":" + M.Value()); }
  void OnAny(const void*, const TMessage&) { FLog.push_back(FName + ":any"); }

 private:
  std::vector<std::string>& FLog;
  std::string FName;
};

// The ids 1, 2 and 3 run across two classes, which shows that the counter is shared. Listeners for
// the base classes hear neither message, and b is called before a because b subscribed first.
TEST(Messenger, DeliversInSubscriptionOrderToTheExactClassOnly) {
  TMessenger messenger;
  std::vector<std::string> log;
  TListener a(log, "a"), b(log, "b"), c(log, "c");
  EXPECT_EQ(messenger.Subscribe(&b, &TListener::OnText), 1);
  EXPECT_EQ(messenger.SubscribeToMessage(MessageClassOf<TOtherMessage>(),
                                         MakeListener(&c, &TListener::OnAny)),
            2);
  EXPECT_EQ(messenger.Subscribe(&a, &TListener::OnText), 3);
  // A listener of a base class receives none of the derived messages.
  messenger.SubscribeToMessage(MessageClassOf<TValueMessage<std::string>>(),
                               MakeListener(&c, &TListener::OnAny));
  messenger.SubscribeToMessage(MessageClassOf<TNotifyMessage>(), MakeListener(&c, &TListener::OnAny));
  messenger.Send<TTextMessage>(nullptr, "hello");
  EXPECT_EQ(log, (std::vector<std::string>{"b:hello", "a:hello"}));
  log.clear();
  messenger.Send<TOtherMessage>(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"c:any"}));
}

TEST(Messenger, SenderReachesListeners) {
  TMessenger messenger;
  const void* seen = nullptr;
  messenger.Subscribe<TOtherMessage>(
      MakeListener<TOtherMessage>([&](const void* Sender, const TOtherMessage&) { seen = Sender; }));
  int me = 0;
  messenger.Send<TOtherMessage>(&me);
  EXPECT_EQ(seen, &me);
}

// With dispose true, the messenger deletes the message even when nobody listens; with false, the
// caller keeps it. A throwing listener ends the delivery and the exception reaches the caller, yet
// the message is still deleted.
TEST(Messenger, DisposeDeletesTheMessageEvenWithoutListenersOrWhenAListenerThrows) {
  TMessenger messenger;
  messenger.SendMessage(nullptr, new TCountedMessage(), true);
  EXPECT_EQ(GLiveMessages.load(), 0);

  TCountedMessage kept;
  messenger.SendMessage(nullptr, &kept, false);
  EXPECT_EQ(GLiveMessages.load(), 1);

  int later = 0;
  messenger.Subscribe<TCountedMessage>(MakeListener<TCountedMessage>(
      [](const void*, const TCountedMessage&) { throw std::runtime_error("listener failed"); }));
  messenger.Subscribe<TCountedMessage>(
      MakeListener<TCountedMessage>([&](const void*, const TCountedMessage&) { ++later; }));
  EXPECT_THROW(messenger.SendMessage(nullptr, new TCountedMessage(), true), std::runtime_error);
  EXPECT_EQ(GLiveMessages.load(), 1);  // only `kept`
  EXPECT_EQ(later, 0);                 // delivery stopped at the failing listener
}

// A null message with dispose set returns without throwing.
TEST(Messenger, NullMessageIsRefusedWithoutCrash) {
  TMessenger messenger;
  EXPECT_NO_THROW(messenger.SendMessage(nullptr, nullptr, true));
}

// The same object and method for one class is refused with EMessengerError. Another object, or the
// same object with another method, is accepted. A lambda has no such identity, so the same one may
// subscribe twice.
TEST(Messenger, SameObjectAndMethodTwiceIsAnErrorLambdasAreNot) {
  TMessenger messenger;
  std::vector<std::string> log;
  TListener a(log, "a"), b(log, "b");
  messenger.Subscribe(&a, &TListener::OnText);
  EXPECT_THROW(messenger.Subscribe(&a, &TListener::OnText), EMessengerError);
  EXPECT_NO_THROW(messenger.Subscribe(&b, &TListener::OnText));
  EXPECT_NO_THROW(messenger.SubscribeToMessage(MessageClassOf<TTextMessage>(),
                                               MakeListener(&a, &TListener::OnAny)));
  auto f = [](const void*, const TTextMessage&) {};
  messenger.Subscribe<TTextMessage>(MakeListener<TTextMessage>(f));
  EXPECT_NO_THROW(messenger.Subscribe<TTextMessage>(MakeListener<TTextMessage>(f)));
}

// The first listener removes itself and the listener after it, then subscribes a new one. The
// removed listener is skipped in the delivery under way, and the new one is first called on the
// next send, which no longer reaches the first listener.
TEST(Messenger, UnsubscribeDuringDeliveryAndSubscribeDuringDelivery) {
  TMessenger messenger;
  std::vector<std::string> log;
  int32_t selfId = 0, victimId = 0;
  bool addedLate = false;
  selfId = messenger.Subscribe<TOtherMessage>(MakeListener<TOtherMessage>([&](const void*, const TOtherMessage&) {
    log.push_back("self");
    messenger.Unsubscribe(MessageClassOf<TOtherMessage>(), selfId, true);
    messenger.Unsubscribe(MessageClassOf<TOtherMessage>(), victimId, false);
    if (!addedLate) {
      addedLate = true;
      messenger.Subscribe<TOtherMessage>(
          MakeListener<TOtherMessage>([&](const void*, const TOtherMessage&) { log.push_back("late"); }));
    }
  }));
  victimId = messenger.Subscribe<TOtherMessage>(
      MakeListener<TOtherMessage>([&](const void*, const TOtherMessage&) { log.push_back("victim"); }));
  messenger.Send<TOtherMessage>(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"self"}));
  messenger.Send<TOtherMessage>(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"self", "late"}));
}

// Unsubscribing with a class the id was not made for, or with an unknown id, changes nothing.
// Removing the middle listener keeps the other two in their order.
TEST(Messenger, UnknownUnsubscribeIsIgnoredAndOrderSurvivesRemoval) {
  TMessenger messenger;
  std::vector<std::string> log;
  auto add = [&](const char* Name) {
    return messenger.Subscribe<TTextMessage>(MakeListener<TTextMessage>(
        [&log, Name](const void*, const TTextMessage&) { log.push_back(Name); }));
  };
  add("1");
  const int32_t two = add("2");
  add("3");
  messenger.Unsubscribe(MessageClassOf<TOtherMessage>(), two, false);  // wrong class
  messenger.Unsubscribe(MessageClassOf<TTextMessage>(), 999, false);   // unknown id
  messenger.Send<TTextMessage>(nullptr, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
  log.clear();
  messenger.Unsubscribe(MessageClassOf<TTextMessage>(), two, false);
  messenger.Send<TTextMessage>(nullptr, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"1", "3"}));
}

// The nested send is fully delivered inside the outer listener's call, so "nested" follows
// "other".
TEST(Messenger, ListenerMaySendFurtherMessages) {
  TMessenger messenger;
  std::vector<std::string> log;
  messenger.Subscribe<TOtherMessage>(MakeListener<TOtherMessage>([&](const void*, const TOtherMessage&) {
    log.push_back("other");
    messenger.Send<TTextMessage>(nullptr, "nested");
  }));
  messenger.Subscribe<TTextMessage>(MakeListener<TTextMessage>(
      [&](const void*, const TTextMessage& M) { log.push_back(M.Value()); }));
  messenger.Send<TOtherMessage>(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"other", "nested"}));
}

// Each send logs one Info line naming the message class, with the dispose flag shown as True or
// False. The engine default is restored before the check, so later tests do not see this logger.
TEST(Messenger, EverySendIsLoggedAtInfo) {
  InstallApplicationLogger();
  std::vector<std::string> lines;
  logging::TLog::Installed()->SetOnNewMsg([&](const TLogMsg& M) {
    if (M.Severity == TTesselLoggerSeverity::Info) lines.push_back(M.Msg);
  });
  TMessenger messenger;
  messenger.Send<TOtherMessage>(nullptr);
  TOtherMessage kept;
  messenger.SendMessage(nullptr, &kept, false);
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  EXPECT_EQ(lines, (std::vector<std::string>{"{TMessenger} Sending TOtherMessage (True)",
                                             "{TMessenger} Sending TOtherMessage (False)"}));
}

// Six threads each subscribe, send and unsubscribe 500 times alongside a steady listener, which
// must be reached once per send, 3000 times in all. Ids are never reused, so after the steady
// listener's id 1 and the 3000 worker ids, the next id is 3002.
TEST(Messenger, ThreadsSubscribeUnsubscribeAndSendAtOnce) {
  TMessenger messenger;
  std::atomic<int> steady{0};
  messenger.Subscribe<TOtherMessage>(
      MakeListener<TOtherMessage>([&](const void*, const TOtherMessage&) { ++steady; }));
  constexpr int threads = 6, rounds = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < rounds; ++i) {
        const int32_t id = messenger.Subscribe<TOtherMessage>(
            MakeListener<TOtherMessage>([](const void*, const TOtherMessage&) {}));
        messenger.Send<TOtherMessage>(nullptr);
        messenger.Unsubscribe(MessageClassOf<TOtherMessage>(), id, true);
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(steady.load(), threads * rounds);
  EXPECT_EQ(messenger.Subscribe<TOtherMessage>(
                MakeListener<TOtherMessage>([](const void*, const TOtherMessage&) {})),
            threads * rounds + 2);
}

// Subscribe gives the one listener an id per class, in list order. Unsubscribe removes them from
// the messenger but keeps the pairs in Items, so the later sends reach no listener even though
// listener is gone.
TEST(MessengerSubscriptions, SubscribeAllThenUnsubscribeLeavesNothing) {
  TMessenger messenger;
  std::vector<std::string> log;
  {
    TListener listener(log, "l");
    TMessengerSubscriptions subscriptions;
    subscriptions.Subscribe(messenger, MakeListener(&listener, &TListener::OnAny),
                            {MessageClassOf<TTextMessage>(), MessageClassOf<TOtherMessage>()});
    ASSERT_EQ(subscriptions.Items().size(), 2u);
    EXPECT_EQ(subscriptions.Items()[0].Id, 1);
    EXPECT_EQ(subscriptions.Items()[1].Id, 2);
    messenger.Send<TTextMessage>(nullptr, "x");
    messenger.Send<TOtherMessage>(nullptr);
    EXPECT_EQ(log.size(), 2u);
    subscriptions.Unsubscribe(messenger);
    EXPECT_EQ(subscriptions.Items().size(), 2u);  // the pairs stay
  }
  messenger.Send<TTextMessage>(nullptr, "x");
  messenger.Send<TOtherMessage>(nullptr);
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace velvorin
