#pragma once
// The events item: one recordable operation of a document (a command's parameters, a
// tool action, an embedded preset). Its whole state is its table of published
// properties; SaveTo and LoadFrom write and read that table, so no item class has a
// format of its own.
//
// Stored form, little-endian: a signed 32-bit count, then per property its index
// (16 bits), its kind (8 bits) and its value in the kind's encoding.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "files/events/Properties.h"
#include "services/StreamHelper.h"

namespace velvorin {

// Failures of saving or loading an item.
class EEventsItemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A property whose kind has no stored form ("Property %s kind %d").
class EEventsPropertyNotSupported : public EEventsItemError {
 public:
  using EEventsItemError::EEventsItemError;
};
// A property without the getter or setter the operation needs.
class EEventsPropertyInvalidOperation : public EEventsItemError {
 public:
  using EEventsItemError::EEventsItemError;
};
// Stored data that cannot be an item: cut short, lengths beyond the data, values its
// properties cannot take, texts too long for their count field.
class EEventsItemDataError : public EEventsItemError {
 public:
  using EEventsItemError::EEventsItemError;
};

class TEventsItem;

// A class reference: identifies an item class exactly (not its bases) and makes new
// items of it.
class TEventsItemClass {
 public:
  using TFactory = std::unique_ptr<TEventsItem> (*)();

  TEventsItemClass(std::type_index Type, TFactory Factory) : FType(Type), FFactory(Factory) {}

  // A new item of the class, Reset to its defaults.
  std::unique_ptr<TEventsItem> Create() const { return FFactory(); }
  std::type_index Type() const { return FType; }
  std::string Name() const;

  template <class T>
  static const TEventsItemClass& Of() {
    static const TEventsItemClass info(typeid(T), [] { return std::unique_ptr<TEventsItem>(T::Create()); });
    return info;
  }

  friend bool operator==(const TEventsItemClass& A, const TEventsItemClass& B) {
    return A.FType == B.FType;
  }

 private:
  std::type_index FType;
  TFactory FFactory;
};

class TEventsItem {
 public:
  virtual ~TEventsItem() = default;
  TEventsItem(const TEventsItem&) = delete;
  TEventsItem& operator=(const TEventsItem&) = delete;

  // Sets every published property to the class's default.
  virtual void Reset() = 0;
  virtual const TEventsItemClass& ClassType() const = 0;
  // All published properties, base classes first.
  virtual const TEventsPropertyTable& Properties() const = 0;

  // Appends the stored form at the stream's position. False only for a null stream;
  // raises EEventsItemError (or a stream write error), leaving what was written so far.
  virtual bool SaveTo(TStream* Stream);
  // Reads the stored form at the stream's position into the properties; properties no
  // record names keep their Reset defaults. False for a null stream or one of fewer
  // than 4 bytes; raises EEventsItemError for data it cannot take, never reading past
  // the stream's end nor allocating beyond what the stream holds.
  virtual bool LoadFrom(TStream* Stream);

  // The table of a class without published properties.
  static const TEventsPropertyTable& PublishedProperties();

 protected:
  TEventsItem() = default;
};

// Base of concrete item classes: TMyItem : public TEventsItemOf<TMyItem, TBase>.
// Supplies the class reference, the table lookup and Create.
template <class TSelf, class TBase = TEventsItem>
class TEventsItemOf : public TBase {
 public:
  using Inherited = TBase;

  // The virtual constructor: a new item with its defaults.
  static std::unique_ptr<TSelf> Create() {
    auto item = std::make_unique<TSelf>();
    item->Reset();
    return item;
  }

  const TEventsItemClass& ClassType() const override { return TEventsItemClass::Of<TSelf>(); }
  const TEventsPropertyTable& Properties() const override { return TSelf::PublishedProperties(); }
};

}  // namespace velvorin
