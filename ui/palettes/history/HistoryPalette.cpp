/*
 * Shows the active document's undo history as a list kept in step with FState, the rows last read
 * by ReadHistoryState. The view's callbacks take their count, captions and pictures from FState.
 * Update refreshes FState and selects the current entry, and SetDocument empties it when the
 * active document changes. A user's choice goes from the view's change callback to RowChanged,
 * which runs the UndoRedo command; the step buttons and the menu only move the view's row, so they
 * take the same path. UpdateButtons works out which buttons and menu entries apply from the view's
 * selected row and count.
 */
#include "ui/palettes/history/HistoryPalette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "commands/HistoryCommands.h"
#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "platform/ui/SvgImageList.h"
#include "ui/controls/HistoryView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "workspace/interfaces/Documents.h"
#include "ui/palettes/PaletteButton.h"

namespace velvorin {

THistoryFrame::THistoryFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("history"), QStringLiteral("History")) {
  resize(230, 240);
  SetMinSize(QPoint(230, 130));
  FDocuments = Service<IDocuments>();
  FCommandFactory = Service<ICommandFactory>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);
  FHistoryView = new TQDLHistoryView(this);
  FHistoryView->setObjectName(QStringLiteral("HistoryView"));
  // The rows are the history state last read; their identifiers name document and entry.
  FHistoryView->OnGetItemsCount = [this] { return int(FState.Rows.size()); };
  FHistoryView->OnCreateItem = [this](int Index, TQDLHistoryViewItemID& ID) { ID = {FDocumentID, Index}; };
  FHistoryView->OnUpdateItem = [this](TQDLHistoryViewItem* Item) {
    const int index = Item->ID.HistoryItem;
    // Items whose index is outside the rows last read are left as they are.
    if (index < 0 || index >= int(FState.Rows.size())) return;
    const THistoryRow& row = FState.Rows[size_t(index)];
    Item->setText(QString::fromStdString(row.Caption));
    // Without shared resources the row still gets its text but no icon.
    if (TSharedResources* shared = TSharedResources::Instance())
      Item->setIcon(shared->HistoryImages->Icon(HistoryKindImage(row.Kind)));
  };
  column->addWidget(FHistoryView, 1);
  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(1);
  FStepBackBtn = PaletteButton(this, "StepBackBtn", Tr("Undo"), 2);
  FStepForwardBtn = PaletteButton(this, "StepForwardBtn", Tr("Redo"), 3);
  FClearBtn = PaletteButton(this, "ClearBtn", QString(), 6);
  for (QWidget* b : {FStepBackBtn, FStepForwardBtn, FClearBtn}) bottom->addWidget(b);
  bottom->addStretch(1);
  column->addLayout(bottom);

  // The selection moves before the current row does: the selected entry is the one chosen.
  FHistoryView->OnChange = [this](TQDLHistoryView* View) {
    // Only a selected item counts; a change with nothing selected runs nothing.
    if (const TQDLHistoryViewItem* item = View->GetSelectedItem()) RowChanged(View->row(item));
  };
  connect(FStepBackBtn, &QToolButton::clicked, this, [this] { StepBack(); });
  connect(FStepForwardBtn, &QToolButton::clicked, this, [this] { StepForward(); });
  connect(FClearBtn, &QToolButton::clicked, this, [this] { Clear(); });
  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  QAction* forward = FMenu->addAction(Tr("Step Forward"), this, [this] { StepForward(); });
  QAction* back = FMenu->addAction(Tr("Step Backward"), this, [this] { StepBack(); });
  FMenu->addSeparator();
  QAction* clear = FMenu->addAction(Tr("Clear"), this, [this] { Clear(); });
  // The menu entries copy the buttons' state at the moment the menu opens, so the enabling rules
  // live only in UpdateButtons.
  connect(FMenu, &QMenu::aboutToShow, this, [this, forward, back, clear] {
    forward->setEnabled(FStepForwardBtn->isEnabled());
    back->setEnabled(FStepBackBtn->isEnabled());
    clear->setEnabled(FClearBtn->isEnabled());
  });
  SetMenu(FMenu);
  FHistoryView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FHistoryView, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    // A blocked frame shows no menu.
    if (!Blocked()) FMenu->popup(FHistoryView->mapToGlobal(At));
  });

  // THistoryFrameAccess reaches this frame through this pointer when the undo command calls the
  // palette back.
  TLiveFrame<THistoryFrame>::Frame = this;
  Subscribe({MessageClassOf<TDocumentsActiveChangedMessage>()}, [this](const void*, const TMessage& Message) {
    // ValueB is the newly active document's id; -1 means none, and then the list is only emptied.
    const int32_t next = static_cast<const TDocumentsActiveChangedMessage&>(Message).ValueB();
    HandOver([this, next] {
      SetDocument(next);
      if (next != -1) Update(-1, {TFrameUpdateOption::AllItems});
    });
  });
  // With no document and no rows, the view and every button start disabled.
  UpdateButtons();
}

THistory* THistoryFrame::History() const {
  // No document chosen, or no documents service, means no history.
  if (FDocumentID < 0 || !FDocuments) return nullptr;
  const auto document = FDocuments->Get(FDocumentID);
  return document && document->Data() ? document->Data()->History() : nullptr;
}

void THistoryFrame::SetDocument(int32_t DocumentID) {
  // The same id again keeps the rows, so a repeated message does not empty the list.
  if (DocumentID == FDocumentID) return;
  FDocumentID = DocumentID;
  TOwnWritesScope update(this);
  FState = {};
  FHistoryView->ClearItems();
  UpdateButtons();
}

void THistoryFrame::Update(int32_t, TFrameUpdateOptions Options) {
  const THistory* history = History();
  // An empty or missing history leaves the list as it is.
  if (!history || history->EntryCount() <= 0) return;
  TOwnWritesScope update(this);
  FState = ReadHistoryState(history);
  // Entries are few (the history's slots): the list is rebuilt whenever it may differ.
  if (Options.Contains(TFrameUpdateOption::AllItems) || FHistoryView->count() != int(FState.Rows.size()))
    FHistoryView->BuildItems();
  else
    FHistoryView->UpdateItems();
  // A Current of -1 selects nothing. Otherwise the selection lands on FState.Current, which
  // RowChanged recognises and answers without running a command.
  if (FState.Current >= 0) FHistoryView->SelectItem(TQDLHistoryViewItemID{FDocumentID, FState.Current});
  UpdateButtons();
}

int THistoryFrame::SelectedRow() const {
  const TQDLHistoryViewItem* item = FHistoryView->GetSelectedItem();
  return item ? FHistoryView->row(item) : -1;
}

void THistoryFrame::UpdateButtons() {
  TOwnWritesScope update(this);
  // Works from the view rather than FState: with four rows and the last one selected, back and
  // clear are on and forward is off.
  const int row = SelectedRow();
  const int count = FHistoryView->count();
  FHistoryView->setEnabled(FDocumentID != -1);
  FStepBackBtn->setEnabled(row > 0);
  FStepForwardBtn->setEnabled(row >= 0 && row < count - 1);
  FClearBtn->setEnabled(count > 1);
}

void THistoryFrame::RowChanged(int Row) {
  // Rows outside those read are ignored before anything else changes.
  if (Row < 0 || Row >= int(FState.Rows.size())) return;
  UpdateButtons();
  // Choosing the entry the document is already at, as Update's own selection does, runs nothing.
  if (Updating() || Row == FState.Current || !FCommandFactory || Blocked()) return;
  TOwnWritesScope update(this);
  // Specific asks the command to step straight to Row's entry, however far away it is.
  FCommandFactory->Execute("UndoRedo",
                           std::make_unique<TUndoRedoCommandParameter>(TUndoRedoCommandDirection::Specific, Row));
}

void THistoryFrame::StepBack() {
  const int row = SelectedRow();
  // Moving the view's row is what runs the command, through the change callback and RowChanged.
  if (!Updating() && row > 0) FHistoryView->setCurrentRow(row - 1);
}

void THistoryFrame::StepForward() {
  const int row = SelectedRow();
  if (!Updating() && row >= 0 && row < FHistoryView->count() - 1) FHistoryView->setCurrentRow(row + 1);
}

void THistoryFrame::Clear() {
  // Purges the histories; HistoryPaletteTest shows one row left afterwards, the current state.
  if (!Updating() && FCommandFactory && !Blocked())
    FCommandFactory->Execute("PurgeMemory",
                             std::make_unique<TPurgeMemoryCommandParameter>(TPurgeMemoryContent::Histories));
}

}  // namespace velvorin
