#pragma once
// The process-wide synchronous messenger and the message classes of the system.
//
// Message forms:
//   TNotifyMessage            - no value
//   TValueMessage<T>          - one value, `Value()`            (TNotifyMessage<T>)
//   TPairMessage<T1, T2>      - two values, `ValueA()`, `ValueB()` (TNotifyMessage<T1,T2>)
// A concrete message is its own class derived from one of these, e.g.
//   class TPreferencesEntryChangedMessage : public TValueMessage<TPreferencesEntry> {
//     using TValueMessage::TValueMessage; };
// Messages are delivered by their exact class: a listener of a base class does not
// receive derived messages.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace velvorin {

// Base of every message.
class TMessage {
 public:
  virtual ~TMessage() = default;
};

class TNotifyMessage : public TMessage {
 public:
  TNotifyMessage() = default;
};

template <class T>
class TValueMessage : public TNotifyMessage {
 public:
  explicit TValueMessage(T Value) : FValue(std::move(Value)) {}
  const T& Value() const { return FValue; }

 private:
  T FValue;
};

template <class T1, class T2>
class TPairMessage : public TNotifyMessage {
 public:
  TPairMessage(T1 ValueA, T2 ValueB) : FValueA(std::move(ValueA)), FValueB(std::move(ValueB)) {}
  const T1& ValueA() const { return FValueA; }
  const T2& ValueB() const { return FValueB; }

 private:
  T1 FValueA;
  T2 FValueB;
};

// The exact class of a message, as the messenger keys its subscriptions.
using TMessageClass = std::type_index;

template <class TMsg>
TMessageClass MessageClassOf() {
  return TMessageClass(typeid(TMsg));
}
inline TMessageClass MessageClassOf(const TMessage& Message) { return TMessageClass(typeid(Message)); }

// A listener: called with the sending object (may be null) and the message.
using TMessageListenerMethod = std::function<void(const void* sender, const TMessage& message)>;

// A listener is identified by its object and its method together; subscribing the
// same object and method twice to one class is an error. Listeners made from a
// lambda (Object null) have no identity and are never taken for duplicates.
struct TMessageListener {
  const void* Object = nullptr;
  std::string MethodKey;  // the bytes of the member-function pointer
  TMessageListenerMethod Method;

  bool SameAs(const TMessageListener& Other) const {
    return Object != nullptr && Object == Other.Object && MethodKey == Other.MethodKey;
  }
};

// Listener from an object and a member function taking the exact message class:
//   MakeListener(this, &TMyForm::OnPreferencesChanged)
// where OnPreferencesChanged(const void* sender, const TPreferencesChangedMessage& m).
template <class TObj, class TMsg>
TMessageListener MakeListener(TObj* Object, void (TObj::*Method)(const void*, const TMsg&)) {
  TMessageListener listener;
  listener.Object = Object;
  listener.MethodKey.assign(reinterpret_cast<const char*>(&Method), sizeof Method);
  listener.Method = [Object, Method](const void* Sender, const TMessage& Message) {
    (Object->*Method)(Sender, static_cast<const TMsg&>(Message));
  };
  return listener;
}

// Listener from a callable taking (const void* sender, const TMsg& message).
template <class TMsg, class F>
TMessageListener MakeListener(F&& Function) {
  TMessageListener listener;
  listener.Method = [f = std::forward<F>(Function)](const void* Sender, const TMessage& Message) {
    f(Sender, static_cast<const TMsg&>(Message));
  };
  return listener;
}

class IMessenger {
 public:
  virtual ~IMessenger() = default;

  // Returns the subscription id: 1, 2, ... across all classes.
  virtual int32_t SubscribeToMessage(TMessageClass MessageClass, TMessageListener Listener) = 0;
  // Removes at once whatever Immediate says; an unknown class or id is ignored.
  virtual void Unsubscribe(TMessageClass MessageClass, int32_t Id, bool Immediate) = 0;
  // Delivers on the calling thread in subscription order; with dispose the messenger
  // deletes the message afterwards, also when a listener throws.
  virtual void SendMessage(const void* Sender, TMessage* Message, bool Dispose) = 0;

  // Conveniences over the three operations above.
  template <class TMsg>
  int32_t Subscribe(TMessageListener Listener) {
    return SubscribeToMessage(MessageClassOf<TMsg>(), std::move(Listener));
  }
  template <class TObj, class TMsg>
  int32_t Subscribe(TObj* Object, void (TObj::*Method)(const void*, const TMsg&)) {
    return SubscribeToMessage(MessageClassOf<TMsg>(), MakeListener(Object, Method));
  }
  void Send(const void* Sender, std::unique_ptr<TMessage> Message) {
    SendMessage(Sender, Message.release(), true);
  }
  template <class TMsg, class... TArgs>
  void Send(const void* Sender, TArgs&&... Args) {
    SendMessage(Sender, new TMsg(std::forward<TArgs>(Args)...), true);
  }
};

}  // namespace velvorin
