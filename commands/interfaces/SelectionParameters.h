#pragma once
// What requests of the selection and view commands not built yet carry (select
// all, deselect and inverse keep theirs in commands/DocumentGeometryCommands.h).
#include <cstdint>

#include "commands/interfaces/Command.h"
#include "tessel/Grid.h"

namespace velvorin {

class TGrowSelectionCommandParameter : public TCommandParameter {};

enum class TShowGridAction : uint8_t { Show, Hide, Toggle };

class TShowGridCommandParameter : public TCommandParameter {
 public:
  TShowGridCommandParameter(TTesselGridElements Elements, TShowGridAction Action)
      : FElements(Elements), FAction(Action) {}
  TTesselGridElements FElements;
  TShowGridAction FAction;
};

enum class TShowImpastoAction : uint8_t { Show, Hide, Toggle };

class TShowImpastoCommandParameter : public TCommandParameter {
 public:
  explicit TShowImpastoCommandParameter(TShowImpastoAction Action) : FAction(Action) {}
  TShowImpastoAction FAction;
};

enum class TLockGuidesAction : uint8_t { Lock, Unlock, Toggle };

class TLockGuidesCommandParameter : public TCommandParameter {
 public:
  explicit TLockGuidesCommandParameter(TLockGuidesAction Action) : FAction(Action) {}
  TLockGuidesAction FAction;
};

class TClearGuidesCommandParameter : public TCommandParameter {};

}  // namespace velvorin
