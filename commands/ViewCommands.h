/*
 * Declares the parameter and command classes of those view commands, with one parameter type per
 * command. The two guide commands share TGuideCommandBase, which holds the injected documents,
 * localization, progress and frames services and the common Update. The lock, grid and impasto
 * commands need no services and are built without arguments. The three action enums feed one
 * ordinal switch in ViewCommands.cpp, so the order of their values carries meaning.
 */
#pragma once
// The guide, grid and impasto view commands. AddGuide and ClearGuides change the
// document (an undo step, the Modified flag, a recorded parameter); ShowGrid,
// ShowImpasto and LockGuides change only how it is shown, so their parameters are
// plain objects that are not recorded.
#include <memory>

#include "commands/EventsItem.h"
#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "tessel/Grid.h"
#include "tessel/Guides.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// Execute clamps FPosition to the document's width for a vertical guide and to its height for a
// horizontal one.
struct TAddGuideValues {
  TTesselGuideOrientation FOrientation = TTesselGuideOrientation::Vertical;
  int32_t FPosition = 0;
};
// Execute reads FOrientation and FPosition directly off this parameter, and PublishedProperties
// lists them for recording.
class TAddGuideCommandParameter : public TCommandEventsItemOf<TAddGuideCommandParameter, TAddGuideValues> {
 public:
  TAddGuideCommandParameter() = default;
  TAddGuideCommandParameter(TTesselGuideOrientation Orientation, int32_t Position)
      : TCommandEventsItemOf({Orientation, Position}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TClearGuidesValues {};
// Has no values: the parameter's type alone identifies the request, and CanExecute refuses any
// other type.
class TClearGuidesCommandParameter : public TCommandEventsItemOf<TClearGuidesCommandParameter, TClearGuidesValues> {};

// Lock, Unlock and Toggle must stay at ordinals 0, 1 and 2, which the Applied switch maps to true,
// false and flip.
enum class TLockGuidesAction : uint8_t { Lock, Unlock, Toggle };
class TLockGuidesCommandParameter : public TCommandParameter {
 public:
  explicit TLockGuidesCommandParameter(TLockGuidesAction Action) : FAction(Action) {}
  TLockGuidesAction FAction;
};

// Same order rule as the lock actions: Show is 0, Hide is 1 and Toggle is 2.
enum class TShowGridAction : uint8_t { Show, Hide, Toggle };
class TShowGridCommandParameter : public TCommandParameter {
 public:
  TShowGridCommandParameter(TTesselGridElements Elements, TShowGridAction Action)
      : FElements(Elements), FAction(Action) {}
  // Single-element form: the element becomes its one bit through GridElementBit.
  TShowGridCommandParameter(TTesselGridElement Element, TShowGridAction Action)
      : FElements(GridElementBit(Element)), FAction(Action) {}
  // Only bits of elements up to EPerspective are acted on, and an empty set is refused with
  // NotSupported.
  TTesselGridElements FElements;
  TShowGridAction FAction;
};

// Same ordinal order as the other two action enums.
enum class TShowImpastoAction : uint8_t { Show, Hide, Toggle };
class TShowImpastoCommandParameter : public TCommandParameter {
 public:
  explicit TShowImpastoCommandParameter(TShowImpastoAction Action) : FAction(Action) {}
  TShowImpastoAction FAction;
};

// AddGuide and ClearGuides.
class TGuideCommandBase : public ICommand {
 public:
  using TInject = velvorin::TInject<IDocuments, ILocalization, IProgress, IFrames>;
  // Execute dereferences Progress and Localization and Update uses Frames, so those must not be
  // null; the TInject list follows this parameter order.
  TGuideCommandBase(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                    std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames)
      : FDocuments(std::move(Documents)), FLocalization(std::move(Localization)), FProgress(std::move(Progress)),
        FFrames(std::move(Frames)) {}
  void Update(std::shared_ptr<IDocument>& Document) override;

 protected:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
};

class TAddGuideCommand : public TGuideCommandBase {
 public:
  using TGuideCommandBase::TGuideCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

class TClearGuidesCommand : public TGuideCommandBase {
 public:
  using TGuideCommandBase::TGuideCommandBase;
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
};

class TLockGuidesCommand : public ICommand {
 public:
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  // Nothing is refreshed after the lock state changes.
  void Update(std::shared_ptr<IDocument>&) override {}
};

class TShowGridCommand : public ICommand {
 public:
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
};

class TShowImpastoCommand : public ICommand {
 public:
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;
};

}  // namespace velvorin
