#pragma once
// What requests of the selection and view commands carry.
#include <cstdint>

#include "commands/interfaces/Command.h"
#include "tessel/Grid.h"

namespace velvorin {

class TSelectAllCommandParameter : public TCommandParameter {};
class TDeselectCommandParameter : public TCommandParameter {};
class TSelectInverseCommandParameter : public TCommandParameter {};
class TGrowSelectionCommandParameter : public TCommandParameter {};

enum class TShowGridAction : uint8_t { Show, Hide, Toggle };

class TShowGridCommandParameter : public TCommandParameter {
 public:
  TShowGridCommandParameter(TTesselGridElements Elements, TShowGridAction Action)
      : Elements(Elements), Action(Action) {}
  TTesselGridElements Elements;
  TShowGridAction Action;
};

enum class TShowImpastoAction : uint8_t { Show, Hide, Toggle };

class TShowImpastoCommandParameter : public TCommandParameter {
 public:
  explicit TShowImpastoCommandParameter(TShowImpastoAction Action) : Action(Action) {}
  TShowImpastoAction Action;
};

enum class TLockGuidesAction : uint8_t { Lock, Unlock, Toggle };

class TLockGuidesCommandParameter : public TCommandParameter {
 public:
  explicit TLockGuidesCommandParameter(TLockGuidesAction Action) : Action(Action) {}
  TLockGuidesAction Action;
};

class TClearGuidesCommandParameter : public TCommandParameter {};

}  // namespace velvorin
