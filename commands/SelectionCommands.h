/*
 * Each command pairs a parameter class, which carries a plain values struct through
 * TCommandEventsItemOf, with a command class built on TSelectionCommandBase. The base's CanExecute
 * and Execute deal with the document and the parameter, then hand over to the derived Check and
 * Run. TSelectionCommandOf turns these into overloads typed on its own parameter. Its casts are
 * only valid for a parameter that IsOwnParameter accepts. The macro stamps out commands whose only
 * differences are the base template, the ProgressSteps override and, for one, a cached item
 * pointer. The three commands that reach another document are written out by hand, with their
 * extra services.
 */
#pragma once
// The commands of the active selection (SelectAll, Deselect, SelectInverse,
// SelectLayerContent, GrowSelection, FeatherSelection, ModifySelection), of the
// stored selections (NewSelection, SaveSelection, LoadSelection, DeleteSelection,
// SetSelectionProperties) and DuplicateSelection. Those that compute a new active
// selection have it checked by the selection validator in their Update step.
#include <memory>
#include <string>

#include "commands/EventsItem.h"
#include "document/DocumentData.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "tessel/Selection.h"
#include "tools/interfaces/SelectionValidator.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// Empty values for the commands that take no input; the four parameter classes below share it.
struct TSelectionNoValues {};
// These classes differ only in the CRTP first argument. That keeps them distinct types, so the
// dynamic_cast in IsOwnParameter tells SelectAll from Deselect.
class TSelectAllCommandParameter : public TCommandEventsItemOf<TSelectAllCommandParameter, TSelectionNoValues> {};
class TDeselectCommandParameter : public TCommandEventsItemOf<TDeselectCommandParameter, TSelectionNoValues> {};
class TSelectInverseCommandParameter
    : public TCommandEventsItemOf<TSelectInverseCommandParameter, TSelectionNoValues> {};
class TGrowSelectionCommandParameter
    : public TCommandEventsItemOf<TGrowSelectionCommandParameter, TSelectionNoValues> {};

struct TSelectLayerContentValues {
  // -1 stands for no layer. Both the default constructor and a null layer pointer give this value.
  int32_t FLayerIndex = -1;
};
class TSelectLayerContentCommandParameter
    : public TCommandEventsItemOf<TSelectLayerContentCommandParameter, TSelectLayerContentValues> {
 public:
  TSelectLayerContentCommandParameter() = default;
  explicit TSelectLayerContentCommandParameter(int32_t LayerIndex) : TCommandEventsItemOf({LayerIndex}) {}
  // A null Layer yields -1 rather than dereferencing, the same value a default-constructed
  // parameter holds.
  explicit TSelectLayerContentCommandParameter(const TPixelLayer* Layer)
      : TCommandEventsItemOf({Layer ? Layer->Index() : -1}) {}
  // Only the parameter classes that carry values declare a property table; the four no-value
  // classes above declare none.
  static const TEventsPropertyTable& PublishedProperties();
};

struct TFeatherSelectionValues {
  int32_t FRadius = 0;
};
class TFeatherSelectionCommandParameter
    : public TCommandEventsItemOf<TFeatherSelectionCommandParameter, TFeatherSelectionValues> {
 public:
  TFeatherSelectionCommandParameter() = default;
  explicit TFeatherSelectionCommandParameter(int32_t Radius) : TCommandEventsItemOf({Radius}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// Contract is listed first, so a zero-initialised or default kind is Contract.
enum class TModifySelectionKind : uint8_t { Contract, Expand };
struct TModifySelectionValues {
  TModifySelectionKind FKind = TModifySelectionKind::Contract;
  int32_t FValue = 0;
};
class TModifySelectionCommandParameter
    : public TCommandEventsItemOf<TModifySelectionCommandParameter, TModifySelectionValues> {
 public:
  TModifySelectionCommandParameter() = default;
  // Not explicit, unlike the one-argument constructors, since a two-argument constructor cannot
  // act as an implicit conversion from a single value.
  TModifySelectionCommandParameter(TModifySelectionKind Kind, int32_t Value) : TCommandEventsItemOf({Kind, Value}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TNewSelectionValues {
  std::string FName;
};
class TNewSelectionCommandParameter
    : public TCommandEventsItemOf<TNewSelectionCommandParameter, TNewSelectionValues> {
 public:
  TNewSelectionCommandParameter() = default;
  explicit TNewSelectionCommandParameter(std::string Name) : TCommandEventsItemOf({std::move(Name)}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// SelectionsIndex -1 stores a new item named Name; an index merges into that item.
struct TSaveSelectionValues {
  int32_t FDstDocument = -1;
  // The default -2 is neither -1 nor a valid index, so a default-constructed parameter matches
  // neither case of the rule above.
  int32_t FSelectionsIndex = -2;
  std::string FName;
  // The add mode used when merging into an existing stored item; Normal unless the caller sets it.
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
};
class TSaveSelectionCommandParameter
    : public TCommandEventsItemOf<TSaveSelectionCommandParameter, TSaveSelectionValues> {
 public:
  TSaveSelectionCommandParameter() = default;
  TSaveSelectionCommandParameter(int32_t DstDocument, int32_t SelectionsIndex, std::string Name,
                                 TTesselSelectionAddMode Mode)
      : TCommandEventsItemOf({DstDocument, SelectionsIndex, std::move(Name), Mode}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TLoadSelectionValues {
  int32_t FSrcDocument = -1;
  int32_t FSelectionsIndex = -1;
  TTesselSelectionAddMode FMode = TTesselSelectionAddMode::Normal;
  // Whether the loaded mask is inverted; false by default.
  bool FInvert = false;
};
class TLoadSelectionCommandParameter
    : public TCommandEventsItemOf<TLoadSelectionCommandParameter, TLoadSelectionValues> {
 public:
  TLoadSelectionCommandParameter() = default;
  TLoadSelectionCommandParameter(int32_t SrcDocument, int32_t SelectionsIndex, TTesselSelectionAddMode Mode,
                                 bool Invert)
      : TCommandEventsItemOf({SrcDocument, SelectionsIndex, Mode, Invert}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TDeleteSelectionValues {
  int32_t FSelectionIndex = -1;
};
class TDeleteSelectionCommandParameter
    : public TCommandEventsItemOf<TDeleteSelectionCommandParameter, TDeleteSelectionValues> {
 public:
  TDeleteSelectionCommandParameter() = default;
  // Takes the stored-selection index directly, with no check against the document's list.
  explicit TDeleteSelectionCommandParameter(int32_t SelectionIndex) : TCommandEventsItemOf({SelectionIndex}) {}
  // The document's active stored selection (-1 without document).
  explicit TDeleteSelectionCommandParameter(IDocument* Document)
      : TCommandEventsItemOf({Document && Document->Data() ? Document->Data()->Selections()->ActiveIndex() : -1}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

struct TSetSelectionPropertiesValues {
  int32_t FSelectionIndex = -1;
  std::string FName;
};
class TSetSelectionPropertiesCommandParameter
    : public TCommandEventsItemOf<TSetSelectionPropertiesCommandParameter, TSetSelectionPropertiesValues> {
 public:
  TSetSelectionPropertiesCommandParameter() = default;
  // Both the stored-selection index and the new name travel together; a default parameter has
  // index -1 and an empty name.
  TSetSelectionPropertiesCommandParameter(int32_t SelectionIndex, std::string Name)
      : TCommandEventsItemOf({SelectionIndex, std::move(Name)}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// DstDocument -1 copies into a new document, where the mask becomes a grey image.
struct TDuplicateSelectionValues {
  int32_t FSelectionIndex = -1;
  std::string FNewName;
  // Whether the duplicated mask is inverted; false by default.
  bool FInvert = false;
  int32_t FDstDocument = -1;
};
class TDuplicateSelectionCommandParameter
    : public TCommandEventsItemOf<TDuplicateSelectionCommandParameter, TDuplicateSelectionValues> {
 public:
  TDuplicateSelectionCommandParameter() = default;
  TDuplicateSelectionCommandParameter(int32_t SelectionIndex, std::string NewName, bool Invert, int32_t DstDocument)
      : TCommandEventsItemOf({SelectionIndex, std::move(NewName), Invert, DstDocument}) {}
  static const TEventsPropertyTable& PublishedProperties();
};

// The services every selection command holds; the selection size is what Update
// shows in the info palette.
class TSelectionCommandBase : public ICommand {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress>;
  // Each service is taken by value and moved into its field. MemoryOk dereferences FCheck without
  // a null test, so Check must not be null.
  TSelectionCommandBase(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                        std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress)
      : FFrames(std::move(Frames)), FLocalization(std::move(Localization)), FCheck(std::move(Check)),
        FProgress(std::move(Progress)) {}
  // Check receives TDocumentData& and TCommandParameter& references, so this method must turn away
  // a missing document, missing data or a foreign parameter before Check is reached.
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  // Brackets Run with the progress window and, after a successful Run, the Modified flag, as the
  // comments on Run and ProgressSteps describe.
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;

 protected:
  // Document and parameter already checked: the command's own refusals.
  virtual TCanExecuteResult Check(TDocumentData& Data, TCommandParameter& Parameter) = 0;
  // Inside the progress window; the Modified flag is set on success.
  virtual bool Run(TDocumentData& Data, TCommandParameter& Parameter) = 0;
  // The typed Check and Run in TSelectionCommandOf cast without testing, so this must return true
  // only for that command's own parameter class.
  virtual bool IsOwnParameter(TCommandParameter* Parameter) const = 0;
  // 100 for the commands that report a percentage, -1 for no progress window.
  virtual int32_t ProgressSteps() const { return 0; }
  // Lets a command skip the Modified flag after a successful Run. SaveSelection, LoadSelection and
  // DuplicateSelection return false.
  virtual bool SetsModified() const { return true; }
  // Asks ICheck whether Bytes of virtual memory are available; true when it accepts the amount.
  bool MemoryOk(int64_t Bytes) const { return FCheck->IsMemoryOk(TCheckMemory::Virtual, Bytes); }
  // The active mask's size into FSelectionSize.
  void KeepSelectionSize(TDocumentData& Data);
  // Rebuilds the ants, repaints, shows the size (or no selection) and refreshes.
  void ShowNewSelection(IDocument& Document, bool Repaint, bool ZeroMeansNone);

  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  // State carried between steps: KeepSelectionSize fills it during a run, and Update reads it to
  // show the size. It holds -1 by -1 before any run.
  TSize FSelectionSize{-1, -1};
};

template <class TParameter>
class TSelectionCommandOf : public TSelectionCommandBase {
 public:
  using TSelectionCommandBase::TSelectionCommandBase;

 protected:
  // A parameter class derived from TParameter also matches. A null Parameter gives false.
  bool IsOwnParameter(TCommandParameter* Parameter) const override {
    return dynamic_cast<TParameter*>(Parameter) != nullptr;
  }
  TCanExecuteResult Check(TDocumentData& Data, TCommandParameter& Parameter) override {
    // The static_cast is valid only for a parameter that IsOwnParameter has accepted; anything
    // else is undefined behaviour.
    return Check(Data, static_cast<TParameter&>(Parameter));
  }
  bool Run(TDocumentData& Data, TCommandParameter& Parameter) override {
    return Run(Data, static_cast<TParameter&>(Parameter));
  }
  // The typed overloads each concrete command implements; they share names with the untyped ones
  // above, which route to them.
  virtual TCanExecuteResult Check(TDocumentData& Data, TParameter& Parameter) = 0;
  virtual bool Run(TDocumentData& Data, TParameter& Parameter) = 0;
};

// A selection command whose Update step runs the validator.
template <class TParameter>
class TValidatedSelectionCommandOf : public TSelectionCommandOf<TParameter> {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress, ISelectionValidator>;
  // Adds the validator to the four base services. The TInject list names it fifth, matching this
  // parameter order.
  TValidatedSelectionCommandOf(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                               std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
                               std::shared_ptr<ISelectionValidator> Validator)
      : TSelectionCommandOf<TParameter>(std::move(Frames), std::move(Localization), std::move(Check),
                                        std::move(Progress)),
        FValidator(std::move(Validator)) {}

 protected:
  // Only the Validated commands and TLoadSelectionCommand hold a validator.
  std::shared_ptr<ISelectionValidator> FValidator;
};

// The using-declarations keep the inherited untyped Check and Run visible beside the typed ones,
// which the new declarations would otherwise hide. VELVORIN_SELECTION_COMMAND_EXTRA is expanded
// inside the class body at each use, so redefining it between uses adds members only to the
// commands that follow.
#define VELVORIN_SELECTION_COMMAND(Name, Base, Parameter)                                   \
  class Name : public Base<Parameter> {                                                     \
   public:                                                                                  \
    using Base<Parameter>::Base;                                                            \
    void Update(std::shared_ptr<IDocument>& Document) override;                             \
                                                                                            \
   protected:                                                                               \
    using TSelectionCommandOf<Parameter>::Check;                                            \
    using TSelectionCommandOf<Parameter>::Run;                                              \
    TCanExecuteResult Check(TDocumentData& Data, Parameter& P) override;                    \
    bool Run(TDocumentData& Data, Parameter& P) override;                                   \
    VELVORIN_SELECTION_COMMAND_EXTRA                                                        \
  };

#define VELVORIN_SELECTION_COMMAND_EXTRA
// The first six commands keep ProgressSteps at 0. DeleteSelection and SetSelectionProperties
// return -1, and Feather and Modify return 100. SetSelectionProperties also gains FSelection, a
// TSelectionItem pointer that starts null. Each #undef must come before the next #define, because
// redefining a macro with a different body is ill-formed. The final #undefs keep both macros out
// of the files that include this header.
VELVORIN_SELECTION_COMMAND(TSelectAllCommand, TSelectionCommandOf, TSelectAllCommandParameter)
VELVORIN_SELECTION_COMMAND(TDeselectAllCommand, TSelectionCommandOf, TDeselectCommandParameter)
VELVORIN_SELECTION_COMMAND(TSelectInverseCommand, TValidatedSelectionCommandOf, TSelectInverseCommandParameter)
VELVORIN_SELECTION_COMMAND(TSelectLayerContentCommand, TValidatedSelectionCommandOf,
                           TSelectLayerContentCommandParameter)
VELVORIN_SELECTION_COMMAND(TGrowSelectionCommand, TSelectionCommandOf, TGrowSelectionCommandParameter)
VELVORIN_SELECTION_COMMAND(TNewSelectionCommand, TSelectionCommandOf, TNewSelectionCommandParameter)
#undef VELVORIN_SELECTION_COMMAND_EXTRA
#define VELVORIN_SELECTION_COMMAND_EXTRA int32_t ProgressSteps() const override { return -1; }
VELVORIN_SELECTION_COMMAND(TDeleteSelectionCommand, TSelectionCommandOf, TDeleteSelectionCommandParameter)
#undef VELVORIN_SELECTION_COMMAND_EXTRA
#define VELVORIN_SELECTION_COMMAND_EXTRA int32_t ProgressSteps() const override { return 100; }
VELVORIN_SELECTION_COMMAND(TFeatherSelectionCommand, TValidatedSelectionCommandOf,
                           TFeatherSelectionCommandParameter)
VELVORIN_SELECTION_COMMAND(TModifySelectionCommand, TValidatedSelectionCommandOf, TModifySelectionCommandParameter)
#undef VELVORIN_SELECTION_COMMAND_EXTRA
#define VELVORIN_SELECTION_COMMAND_EXTRA \
  int32_t ProgressSteps() const override { return -1; } \
  TSelectionItem* FSelection = nullptr;
VELVORIN_SELECTION_COMMAND(TSetSelectionPropertiesCommand, TSelectionCommandOf,
                           TSetSelectionPropertiesCommandParameter)
#undef VELVORIN_SELECTION_COMMAND_EXTRA
#undef VELVORIN_SELECTION_COMMAND

// The commands that reach a second open document.
class TSaveSelectionCommand : public TSelectionCommandOf<TSaveSelectionCommandParameter> {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress, IDocuments>;
  // IDocuments is the extra service here, used to reach the document named by FDstDocument.
  TSaveSelectionCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                        std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
                        std::shared_ptr<IDocuments> Documents)
      : TSelectionCommandOf(std::move(Frames), std::move(Localization), std::move(Check), std::move(Progress)),
        FDocuments(std::move(Documents)) {}
  void Update(std::shared_ptr<IDocument>& Document) override;

 protected:
  using TSelectionCommandOf::Check;
  using TSelectionCommandOf::Run;
  TCanExecuteResult Check(TDocumentData& Data, TSaveSelectionCommandParameter& P) override;
  bool Run(TDocumentData& Data, TSaveSelectionCommandParameter& P) override;
  // Opts out of the Modified flag the base sets after a successful Run.
  bool SetsModified() const override { return false; }
  std::shared_ptr<IDocuments> FDocuments;
};

class TLoadSelectionCommand : public TSelectionCommandOf<TLoadSelectionCommandParameter> {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IProgress, IDocuments, ISelectionValidator>;
  // Takes both extra services, IDocuments for the source document and the validator, in the order
  // the TInject list gives them.
  TLoadSelectionCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                        std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
                        std::shared_ptr<IDocuments> Documents, std::shared_ptr<ISelectionValidator> Validator)
      : TSelectionCommandOf(std::move(Frames), std::move(Localization), std::move(Check), std::move(Progress)),
        FDocuments(std::move(Documents)), FValidator(std::move(Validator)) {}
  void Update(std::shared_ptr<IDocument>& Document) override;

 protected:
  using TSelectionCommandOf::Check;
  using TSelectionCommandOf::Run;
  TCanExecuteResult Check(TDocumentData& Data, TLoadSelectionCommandParameter& P) override;
  bool Run(TDocumentData& Data, TLoadSelectionCommandParameter& P) override;
  // Loading changes only the active selection, which is not saved with the document.
  bool SetsModified() const override { return false; }
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ISelectionValidator> FValidator;
};

class TDuplicateSelectionCommand : public TSelectionCommandOf<TDuplicateSelectionCommandParameter> {
 public:
  using TInject = velvorin::TInject<IFrames, ILocalization, ICheck, IDocuments, IPreferences, IProgress>;
  // The TInject list follows this constructor's parameter order. Here IProgress comes last, rather
  // than fourth as in the other commands, so the two must change together.
  TDuplicateSelectionCommand(std::shared_ptr<IFrames> Frames, std::shared_ptr<ILocalization> Localization,
                             std::shared_ptr<ICheck> Check, std::shared_ptr<IDocuments> Documents,
                             std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IProgress> Progress)
      : TSelectionCommandOf(std::move(Frames), std::move(Localization), std::move(Check), std::move(Progress)),
        FDocuments(std::move(Documents)), FPreferences(std::move(Preferences)) {}
  // The only command in this header that overrides the base Execute.
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 protected:
  using TSelectionCommandOf::Check;
  using TSelectionCommandOf::Run;
  TCanExecuteResult Check(TDocumentData& Data, TDuplicateSelectionCommandParameter& P) override;
  bool Run(TDocumentData& Data, TDuplicateSelectionCommandParameter& P) override;
  bool SetsModified() const override { return false; }
  // Following the DstDocument rule on the values struct, -1 is the new-document case and any other
  // value the open-document case.
  bool CopyIntoNewDocument(TDocumentData& Source, const TDuplicateSelectionCommandParameter& P);
  bool CopyIntoOpenDocument(TDocumentData& Source, const TDuplicateSelectionCommandParameter& P);

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IPreferences> FPreferences;
  // Command state kept between the run and Update, like FSelectionSize in the base.
  bool FUpdateDocument = false;
  int32_t FDstDocument = -1;
  // Owned by the command, and holds at most one TDocumentData at a time.
  std::unique_ptr<TDocumentData> FNewDocument;
};

}  // namespace velvorin
