#pragma once
// The History palette ("history"): the undo history of the active document, one row
// per entry with the picture of the kind of operation, the entry the document is at
// selected. Choosing a row moves the document there with the undo command; the two
// step buttons move one entry, the clear button empties the histories. The command
// calls the palette back through IHistoryFrame once it ran.
//
// Threads: main thread.
#include <QMenu>

#include "ui/palettes/history/HistoryPaletteModel.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

class ICommandFactory;
class IDocuments;
class TQDLHistoryView;
class TQDLSpeedButton;

class THistoryFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit THistoryFrame(std::shared_ptr<TContainer> Container);

  void Update(int32_t SelectedItem, TFrameUpdateOptions Options);
  void SetDocument(int32_t DocumentID);

  TQDLHistoryView* HistoryView() const { return FHistoryView; }
  TQDLSpeedButton* StepBackBtn() const { return FStepBackBtn; }
  TQDLSpeedButton* StepForwardBtn() const { return FStepForwardBtn; }
  TQDLSpeedButton* ClearBtn() const { return FClearBtn; }
  void StepBack();
  void StepForward();
  void Clear();

 private:
  THistory* History() const;
  void RowChanged(int Row);
  int SelectedRow() const;
  void UpdateButtons();

  TQDLHistoryView* FHistoryView;
  TQDLSpeedButton* FStepBackBtn;
  TQDLSpeedButton* FStepForwardBtn;
  TQDLSpeedButton* FClearBtn;
  QMenu* FMenu;
  int32_t FDocumentID = -1;
  THistoryState FState;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICommandFactory> FCommandFactory;
};

class THistoryFrameAccess : public IHistoryFrame {
 public:
  void Update(int32_t SelectedItem, TFrameUpdateOptions Options) override {
    if (THistoryFrame* frame = TLiveFrame<THistoryFrame>::Frame.data()) frame->Update(SelectedItem, Options);
  }
};
using THistoryFrameBlockablePalette = TFrameBlockablePalette<THistoryFrame>;

}  // namespace velvorin
