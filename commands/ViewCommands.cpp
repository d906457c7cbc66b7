/*
 * Carries out the guide, grid and impasto view commands on a document's data. Each CanExecute
 * accepts only its own parameter type, and only while document data is present. Execute then
 * changes the guides, grid or impasto, and Update refreshes the window afterwards. AddGuide and
 * ClearGuides wrap their change in a progress scope and an undo step, mark the document modified,
 * and share an Update that also refreshes the history frame. LockGuides, ShowGrid and ShowImpasto
 * only set display state through the one Applied helper.
 */
#include "commands/ViewCommands.h"

#include <algorithm>

#include "commands/CommandHelpers.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;
using K = TEventsPropertyKind;

// Ok only when the document yields data and the parameter casts to TParameter; a missing document
// and a wrong parameter type both give InvalidParameter.
template <class TParameter>
TCanExecuteResult OwnParameter(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  return DataOf(Document) && ParameterAs<TParameter>(Parameter) ? R::Ok : R::InvalidParameter;
}

// The new value of a flag for Show (or Lock), Hide (or Unlock) and Toggle.
template <class TAction>
bool Applied(TAction Action, bool Value) {
  // Switches on the raw ordinal so one helper serves the lock, grid and impasto actions, which all
  // declare their three values in the same order; reordering any of those enums changes what its
  // actions do. Example: Toggle (2) with Value true gives false, and an ordinal above 2 leaves
  // Value unchanged.
  switch (static_cast<uint8_t>(Action)) {
    case 0: return true;
    case 1: return false;
    case 2: return !Value;
    default: return Value;
  }
}

}  // namespace

const TEventsPropertyTable& TAddGuideCommandParameter::PublishedProperties() {
  using T = TAddGuideCommandParameter;
  // Built once on first use: the events item's own properties come first, followed by the two
  // recorded fields of the guide values.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Orientation", &TAddGuideValues::FOrientation),
                                           Recorded<K::Integer, T>("Position", &TAddGuideValues::FPosition)});
  return table;
}

void TGuideCommandBase::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  // The grid is rebuilt before the repaint so the repaint draws the changed guides; the history
  // frame is refreshed because both guide commands add an undo step.
  Document->Grid(TDocumentGridOption::Rebuild);
  Document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

TCanExecuteResult TAddGuideCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                               TCommandParameter* Parameter) {
  return OwnParameter<TAddGuideCommandParameter>(Document, Parameter);
}

bool TAddGuideCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TAddGuideCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  int32_t position = p->FPosition;
  // Keeps the position inside the document: on a 100 pixel wide document, a vertical guide at 150
  // lands at 100 and one at -5 lands at 0. Any other orientation passes its position through
  // unchanged.
  if (p->FOrientation == TTesselGuideOrientation::Vertical) position = std::clamp(position, 0, data->Width());
  if (p->FOrientation == TTesselGuideOrientation::Horizontal) position = std::clamp(position, 0, data->Height());
  data->Grid()->AddGuide(position, p->FOrientation);
  {
    // The step's data is pushed after AddGuide, so it is read with the new guide in place. When
    // BeginStep yields no step, the guide stays but no undo is recorded, and the braces end the
    // step before the document is marked modified.
    THistoryAdd step = BeginStep(*data, *FLocalization, "New guide");
    if (step) {
      GuideData(*step.Item()).Push(data);
      GuideCreation(*step.Item()).Push(data);
    }
  }
  data->SetModified(true);
  return true;
}

TCanExecuteResult TClearGuidesCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  return OwnParameter<TClearGuidesCommandParameter>(Document, Parameter);
}

bool TClearGuidesCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !ParameterAs<TClearGuidesCommandParameter>(Parameter)) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  {
    // Unlike AddGuide, the step is pushed before ClearGuides, so what it pushes is read while the
    // guides still exist.
    THistoryAdd step = BeginStep(*data, *FLocalization, "Clear guides");
    if (step) {
      GuideData(*step.Item()).Push(data);
      GuideClear(*step.Item()).Push(data);
    }
  }
  data->Grid()->ClearGuides();
  data->SetModified(true);
  return true;
}

TCanExecuteResult TLockGuidesCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                 TCommandParameter* Parameter) {
  return OwnParameter<TLockGuidesCommandParameter>(Document, Parameter);
}

bool TLockGuidesCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TLockGuidesCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // No progress scope, undo step or Modified flag here: the lock is display state only, and this
  // command's Update is empty.
  data->Grid()->SetGuidesLocked(Applied(p->FAction, data->Grid()->GuidesLocked()));
  return true;
}

TCanExecuteResult TShowGridCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                               TCommandParameter* Parameter) {
  const TCanExecuteResult result = OwnParameter<TShowGridCommandParameter>(Document, Parameter);
  if (result != R::Ok) return result;
  // Checked after OwnParameter so a wrong parameter still reports InvalidParameter; an empty
  // element set asks for nothing and gets NotSupported.
  return ParameterAs<TShowGridCommandParameter>(Parameter)->FElements == 0 ? R::NotSupported : R::Ok;
}

bool TShowGridCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TShowGridCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // Visits each element ordinal up to EPerspective and acts only on the requested bits. Elements
  // are read again on each pass because the previous pass may have changed them. Toggle flips each
  // requested element on its own: with the grid shown and perspective hidden, toggling both hides
  // the grid and shows perspective.
  for (uint8_t element = 0; element <= uint8_t(TTesselGridElement::EPerspective); ++element) {
    const TTesselGridElements bit = GridElementBit(TTesselGridElement(element));
    if (!(p->FElements & bit)) continue;
    const TTesselGridElements shown = data->Grid()->Elements();
    const bool on = Applied(p->FAction, (shown & bit) != 0);
    data->Grid()->SetElements(on ? TTesselGridElements(shown | bit) : TTesselGridElements(shown & ~bit));
  }
  return true;
}

void TShowGridCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  // No history refresh, since ShowGrid adds no undo step.
  Document->Grid(TDocumentGridOption::Rebuild);
  Document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
}

TCanExecuteResult TShowImpastoCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  return OwnParameter<TShowImpastoCommandParameter>(Document, Parameter);
}

bool TShowImpastoCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TShowImpastoCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  TTesselImpasto& impasto = *data->Data()->Impasto();
  impasto.SetVisible(Applied(p->FAction, impasto.Visible()));
  return true;
}

void TShowImpastoCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Uses the Rebuild update option on the whole area instead of the grid rebuild and Repaint that
  // the grid commands use.
  if (Document) Document->Update(WholeDocumentArea, TDocumentUpdateOption::Rebuild);
}

}  // namespace velvorin
