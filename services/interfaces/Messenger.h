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
  explicit TValueMessage(T value) : FValue(std::move(value)) {}
  const T& Value() const { return FValue; }

 private:
  T FValue;
};

template <class T1, class T2>
class TPairMessage : public TNotifyMessage {
 public:
  TPairMessage(T1 valueA, T2 valueB) : FValueA(std::move(valueA)), FValueB(std::move(valueB)) {}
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
inline TMessageClass MessageClassOf(const TMessage& message) { return TMessageClass(typeid(message)); }

// A listener: called with the sending object (may be null) and the message.
using TMessageListenerMethod = std::function<void(const void* sender, const TMessage& message)>;

// A listener is identified by its object and its method together; subscribing the
// same object and method twice to one class is an error. Listeners made from a
// lambda (Object null) have no identity and are never taken for duplicates.
struct TMessageListener {
  const void* Object = nullptr;
  std::string MethodKey;  // the bytes of the member-function pointer
  TMessageListenerMethod Method;

  bool SameAs(const TMessageListener& other) const {
    return Object != nullptr && Object == other.Object && MethodKey == other.MethodKey;
  }
};

// Listener from an object and a member function taking the exact message class:
//   MakeListener(this, &TMyForm::OnPreferencesChanged)
// where OnPreferencesChanged(const void* sender, const TPreferencesChangedMessage& m).
template <class TObj, class TMsg>
TMessageListener MakeListener(TObj* object, void (TObj::*method)(const void*, const TMsg&)) {
  TMessageListener listener;
  listener.Object = object;
  listener.MethodKey.assign(reinterpret_cast<const char*>(&method), sizeof method);
  listener.Method = [object, method](const void* sender, const TMessage& message) {
    (object->*method)(sender, static_cast<const TMsg&>(message));
  };
  return listener;
}

// Listener from a callable taking (const void* sender, const TMsg& message).
template <class TMsg, class F>
TMessageListener MakeListener(F&& f) {
  TMessageListener listener;
  listener.Method = [f = std::forward<F>(f)](const void* sender, const TMessage& message) {
    f(sender, static_cast<const TMsg&>(message));
  };
  return listener;
}

class IMessenger {
 public:
  virtual ~IMessenger() = default;

  // Returns the subscription id: 1, 2, ... across all classes.
  virtual int32_t SubscribeToMessage(TMessageClass messageClass, TMessageListener listener) = 0;
  // Removes at once whatever Immediate says; an unknown class or id is ignored.
  virtual void Unsubscribe(TMessageClass messageClass, int32_t id, bool immediate) = 0;
  // Delivers on the calling thread in subscription order; with dispose the messenger
  // deletes the message afterwards, also when a listener throws.
  virtual void SendMessage(const void* sender, TMessage* message, bool dispose) = 0;

  // Conveniences over the three operations above.
  template <class TMsg>
  int32_t Subscribe(TMessageListener listener) {
    return SubscribeToMessage(MessageClassOf<TMsg>(), std::move(listener));
  }
  template <class TObj, class TMsg>
  int32_t Subscribe(TObj* object, void (TObj::*method)(const void*, const TMsg&)) {
    return SubscribeToMessage(MessageClassOf<TMsg>(), MakeListener(object, method));
  }
  void Send(const void* sender, std::unique_ptr<TMessage> message) {
    SendMessage(sender, message.release(), true);
  }
  template <class TMsg, class... TArgs>
  void Send(const void* sender, TArgs&&... args) {
    SendMessage(sender, new TMsg(std::forward<TArgs>(args)...), true);
  }
};

}  // namespace velvorin
