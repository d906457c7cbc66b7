#pragma once
// The paint engine object as the start-up step uses it; the engine registers its one
// object (a singleton) under this interface.
namespace velvorin {

class IPaintCore {
 public:
  virtual ~IPaintCore() = default;
  // Colour tables, renderer, brush operators, expression controllers and jitter;
  // failures propagate as exceptions.
  virtual void Initialize() = 0;
};

}  // namespace velvorin
