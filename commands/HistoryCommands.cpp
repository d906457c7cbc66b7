/*
 * UndoRedo steps the history in the chosen direction, and the step fills the restore options.
 * Update turns those options into document updates through TUndoRepaint::From, then rebuilds the
 * grid and selection and refreshes the info, layer, history and selection frames.
 */
#include "commands/HistoryCommands.h"

#include "commands/CommandHelpers.h"

namespace velvorin {

using K = TEventsPropertyKind;

const TEventsPropertyTable& TUndoRedoCommandParameter::PublishedProperties() {
  using T = TUndoRedoCommandParameter;
  using V = TUndoRedoValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Direction", &V::FDirection),
                                           Recorded<K::Integer, T>("SpecificIndex", &V::FSpecificIndex)});
  return table;
}

// Example: a non-empty area with Invalidate, no size change and UpdateViewport gives Area with
// Rebuild and both flags set. An empty area with UpdateViewport and UpdateSize gives the whole
// document with Resize and both flags.
TUndoRepaint TUndoRepaint::From(const THistoryItemRestoreOptions& Options) {
  TUndoRepaint r;
  if (!Options.Area.IsEmpty()) {
    if (Options.UpdateSize) {
      // A size change wins over the repaint mode and resizes over the restored area.
      r.Area = Options.Area, r.Option = TDocumentUpdateOption::Resize;
    } else if (Options.RepaintMode == TRestoreRepaintMode::Invalidate) {
      r.Area = Options.Area, r.Option = TDocumentUpdateOption::Rebuild;
    } else {
      // A restore that does not invalidate repaints the whole document rather than only the area.
      r.Area = WholeDocumentArea, r.Option = TDocumentUpdateOption::Repaint;
    }
    r.AreaRepaint = true;
  }
  // With a non-empty area the viewport is repainted only for Invalidate. A size change here
  // replaces any area chosen above with the whole document.
  if (Options.UpdateViewport && (Options.RepaintMode == TRestoreRepaintMode::Invalidate || Options.Area.IsEmpty())) {
    r.ViewportRepaint = true;
    if (Options.UpdateSize) {
      r.Area = WholeDocumentArea, r.Option = TDocumentUpdateOption::Resize;
      r.AreaRepaint = true;
    }
  }
  return r;
}

TCanExecuteResult TUndoRedoCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                               TCommandParameter* Parameter) {
  auto* p = ParameterAs<TUndoRedoCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || !data->History()) return TCanExecuteResult::InvalidParameter;
  // Only the lower bound is checked; any non-negative index goes to Step, and Execute returns what
  // Step reports.
  if (p->FDirection == TUndoRedoCommandDirection::Specific && p->FSpecificIndex < 0)
    return TCanExecuteResult::NotSupported;
  return TCanExecuteResult::Ok;
}

bool TUndoRedoCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TUndoRedoCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || !data->History()) return false;
  // Cleared first, because the step fills these options and Update reads them afterwards.
  FOptions.Reset();
  THistory& history = *data->History();
  bool stepped = false;
  switch (p->FDirection) {
    case TUndoRedoCommandDirection::OneBack: stepped = history.StepBack(FOptions); break;
    case TUndoRedoCommandDirection::OneForward: stepped = history.StepForward(FOptions); break;
    case TUndoRedoCommandDirection::Specific: stepped = history.Step(p->FSpecificIndex, FOptions); break;
  }
  // A failed step leaves the modified flag untouched.
  if (stepped) data->SetModified(true);
  return stepped;
}

void TUndoRedoCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  if (!data) return;
  const TUndoRepaint repaint = TUndoRepaint::From(FOptions);
  // Read after the step, so it reflects the restored selection.
  const bool selection = data->Selection()->IsPresent();
  Document->Grid(TDocumentGridOption::Rebuild);
  if (selection) Document->Select(TDocumentSelectOption::Rebuild);
  if (repaint.ViewportRepaint) Document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  if (repaint.AreaRepaint) Document->Update(repaint.Area, repaint.Option);
  FFrames->UpdateInfo({TFrameInfoUpdateOption::Size}, 0, 0);
  if (selection) {
    const TRect r = PixelRect(data->Selection()->Location());
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Selection}, r.Width(), r.Height());
  } else {
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
  }
  // When the refresh is a plain Repaint the layer previews are left as they are; Rebuild or Resize
  // also refreshes every preview.
  if (repaint.Option == TDocumentUpdateOption::Repaint)
    FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
  else
    FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
}

TCanExecuteResult TPurgeMemoryCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  return DataOf(Document) && ParameterAs<TPurgeMemoryCommandParameter>(Parameter) ? TCanExecuteResult::Ok
                                                                                  : TCanExecuteResult::InvalidParameter;
}

bool TPurgeMemoryCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TPurgeMemoryCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // Clipboard and All clear the clipboard; Histories and All clear the history, which is skipped
  // when the document has none.
  if (p->FContent != TPurgeMemoryContent::Histories) FClipboard->ClearData();
  if (p->FContent != TPurgeMemoryContent::Clipboard && data->History()) data->History()->Clear();
  return true;
}

void TPurgeMemoryCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Refreshes only the history frame, and only when there is a document.
  if (Document) FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

}  // namespace velvorin
