/*
 * Builds the Selections palette: a list of the active document's saved selections, each row
 * showing a rendered mask picture and a name, with a row of buttons and a popup menu. The frame
 * keeps only a document id, which the documents-active message changes, and reads that document's
 * saved selections afresh through Data() and Selections() each time. Button clicks become commands
 * built by the model functions and run through the command factory. Update, reached through
 * TLiveFrame from TSelectionsFrameAccess, drops cached pictures as asked, rebuilds the rows and
 * sets the buttons again. Pictures are rendered once per (document, selection) pair and kept in
 * FThumbnails until an update or a size change clears them.
 */
#include "ui/palettes/selections/SelectionsPalette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

#include "commands/SelectionCommands.h"
#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "platform/EnumNames.h"
#include "platform/Format.h"
#include "platform/Scope.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/SvgImageList.h"
#include "ui/palettes/PaletteOptionsForm.h"
#include "tessel/BackBuffer.h"
#include "tessel/Composite.h"
#include "tessel/Transfer.h"
#include "ui/controls/DialogHelpers.h"
#include "ui/controls/SelectionView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "workspace/interfaces/Documents.h"
#include "ui/palettes/layers/LayerThumbnails.h"
#include "ui/palettes/PaletteButton.h"

namespace velvorin {

// PreviewGeometry sizes the picture from the document size and Bound. The mask is scaled by the
// same factor and drawn over an opaque black background. A missing item, or a geometry with no
// width or no scale, gives a null QImage.
QImage RenderSelectionThumbnail(TDocumentData& Data, int32_t SelectionID, TSize Bound) {
  // Without a saved-selection list there is no item, and the function returns the null image
  // below.
  TSelectionItem* item = Data.Selections() ? Data.Selections()->GetByID(SelectionID) : nullptr;
  const TPreviewGeometry geometry = PreviewGeometry(Data.Width(), Data.Height(), Bound);
  if (!item || geometry.Size.Width <= 0 || geometry.Scale <= 0) return {};
  TTesselBackBuffer buffer;
  buffer.SetSize(geometry.Size.Width, geometry.Size.Height, TTesselColorFormat::RGBA8);
  for (int32_t y = 0; y < buffer.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(buffer.GetScanLine(y));
    // 0xFF000000 is opaque black as one 32-bit pixel: alpha 0xFF and all colour channels zero.
    // Every pixel outside the mask keeps this value.
    std::fill(row, row + buffer.Width(), 0xFF000000u);
  }
  TTesselBitmap* mask = item->Mask();
  // An empty mask leaves the picture all black, still at the preview size.
  if (mask && !mask->Empty()) {
    const TRect& at = item->Location();
    // Each edge is scaled and then truncated toward zero. With Scale 0.26, as for a 100 x 50
    // document in a 26 x 26 bound, Location {10, 10, 40, 30} becomes {2, 2, 10, 7}.
    TRect target{int32_t(at.Left * geometry.Scale), int32_t(at.Top * geometry.Scale),
                 int32_t(at.Right * geometry.Scale), int32_t(at.Bottom * geometry.Scale)};
    // A small mask would otherwise shrink to almost nothing. A location 5 pixels wide at scale
    // 0.26 gives a width of 1, which is widened here to 4 from its left edge. If this growth
    // reaches past the buffer, DstClip limits the drawing.
    if (target.Right - target.Left < 4) target.Right = target.Left + 4;
    if (target.Bottom - target.Top < 4) target.Bottom = target.Top + 4;
    TTesselStretchTransferParams params;
    params.DstRect = target;
    params.DstClip = buffer.BoundsRect();
    // The whole mask bitmap is stretched into target, so the mask's own pixel size matters only
    // through this source rectangle.
    params.SrcRect = mask->BoundsRect();
    params.CombineCallBack =
        CompositeLineProcs(mask->ColorFormat(), TTesselColorFormat::RGBA8, TTesselBlendMode::Blend);
    params.Magnification = false;
    TUpdateScope update(mask);
    StretchTransferTiled(buffer, *mask, params, TTesselParallelMode::SingleThreaded);
  }
  // Rows are copied one at a time, 4 bytes per pixel, through each side's own scan-line pointer.
  // Any row padding in either image is therefore skipped.
  QImage image(buffer.Width(), buffer.Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < buffer.Height(); ++y)
    std::memcpy(image.scanLine(y), buffer.GetScanLine(y), size_t(buffer.Width()) * 4);
  return image;
}

// The view asks for its rows through the four callbacks below and keeps no copy of the selections.
// Count, id, name and picture are read from the current document whenever the view asks.
TSelectionsFrame::TSelectionsFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("selections"), QStringLiteral("Selections")) {
  resize(230, 170);
  SetMinSize(QPoint(230, 130));
  FDocuments = Service<IDocuments>();
  FCommandFactory = Service<ICommandFactory>();
  FDialogHelper = Service<TSelectionsDialogHelper>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);
  FView = new TQDLSelectionView(this);
  FView->setObjectName(QStringLiteral("SelectionView"));
  // Rows are the document's saved selections in order, keyed by their ids.
  FView->OnGetItemsCount = [this] {
    TSelections* selections = Selections();
    return selections ? int(selections->Count()) : 0;
  };
  FView->OnCreateItem = [this](int Index, TQDLSelectionViewItemID& ID) {
    TSelections* selections = Selections();
    const TSelectionItem* item = selections ? selections->Get(Index) : nullptr;
    // If the index no longer names an item, ID is left as it was.
    if (item) ID = {FDocumentID, item->ID()};
  };
  FView->OnUpdateItem = [this](TQDLSelectionViewItem* Item) {
    TSelections* selections = Selections();
    // Rows are matched by selection id, not by position, so a row whose selection has gone keeps
    // its old text.
    const int index = selections ? selections->IndexOf(Item->ID.Selection) : -1;
    if (index >= 0) Item->setText(0, QString::fromStdString(selections->Get(index)->Name()));
  };
  FView->OnGetItemPreview = [this](TQDLSelectionViewItem* Item) { return Thumbnail(Item->ID.Selection); };
  column->addWidget(FView, 1);
  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(1);
  // Each entry gives the object name, the hint, the image index and the member to call. The name
  // is both the FButtons key and what Btn looks up. A null Action leaves the click to be connected
  // separately below.
  struct TButton {
    const char* Name;
    const char* Hint;
    int Image;
    void (TSelectionsFrame::*Action)();
  };
  for (const TButton& b : {TButton{"LoadBtn", "Load selection", 4, &TSelectionsFrame::LoadSelection},
                           TButton{"SaveBtn", "Save selection", 23, &TSelectionsFrame::SaveSelection},
                           TButton{"NewBtn", "New selection", 5, &TSelectionsFrame::NewSelection},
                           TButton{"DeleteBtn", "Delete selection", 6, &TSelectionsFrame::DeleteSelection},
                           TButton{"DuplicateBtn", "Duplicate selection", 7, nullptr},
                           TButton{"PropertiesBtn", "Selection properties", 9, nullptr}}) {
    TQDLSpeedButton* button = PaletteButton(this, b.Name, Tr(b.Hint), b.Image);
    FButtons[b.Name] = button;
    bottom->addWidget(button);
    // The member pointer is captured by value, so each lambda still calls its own entry's action
    // after the temporary list is gone.
    if (b.Action) connect(button, &QToolButton::clicked, this, [this, action = b.Action] { (this->*action)(); });
  }
  // Duplicate and properties do not build a command here. Each names a command and a dialog form
  // class for RunDialogCommand.
  connect(FButtons["DuplicateBtn"], &QToolButton::clicked, this,
          [this] { RunDialogCommand("DuplicateSelection", "TDuplicateSelectionForm"); });
  connect(FButtons["PropertiesBtn"], &QToolButton::clicked, this,
          [this] { RunDialogCommand("SetSelectionProperties", "TSelectionPropertiesForm"); });
  bottom->addStretch(1);
  column->addLayout(bottom);
  // Only an existing selected item counts. Its top-level position is used as the saved selection's
  // index, because the rows are built in document order.
  FView->OnChange = [this](TQDLSelectionView* View) {
    if (TQDLSelectionViewItem* item = View->GetSelectedItem()) RowChanged(View->indexOfTopLevelItem(item));
  };

  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  FMenu->addAction(Tr("New Selection"), this, [this] { NewSelection(); });
  FMenu->addAction(Tr("Delete Selection"), this, [this] { DeleteSelection(); });
  FMenu->addSeparator();
  FMenu->addAction(Tr("Palette Options..."), this, [this] { ShowOptions(); })
      ->setObjectName(QStringLiteral("MenuOptions"));
  SetMenu(FMenu);

  // TSelectionsFrameAccess reads this pointer, and the document commands reach the frame's Update
  // through it.
  TLiveFrame<TSelectionsFrame>::Frame = this;
  // ValueB is taken as the id of the document that is now active. For -1 the view is cleared but
  // not rebuilt.
  Subscribe({MessageClassOf<TDocumentsActiveChangedMessage>()}, [this](const void*, const TMessage& Message) {
    const int32_t next = static_cast<const TDocumentsActiveChangedMessage&>(Message).ValueB();
    // The switch runs through HandOver, not directly inside the message handler.
    HandOver([this, next] {
      SetDocument(next);
      if (next != -1) Update(-1, {TFrameUpdateOption::AllItems});
    });
  });
  // FDocumentID is still -1 here, so Data() is null and every button starts disabled.
  UpdateButtons();
}

// An unknown name gives nullptr and, unlike FButtons[] elsewhere, inserts no entry.
TQDLSpeedButton* TSelectionsFrame::Btn(const char* Name) const {
  const auto it = FButtons.find(Name);
  return it == FButtons.end() ? nullptr : it->second;
}

TDocumentData* TSelectionsFrame::Data() const {
  // A negative id or a missing documents service means there is no document. The lookup is
  // repeated on every call, so a closed document is never held on to.
  const auto document = FDocumentID >= 0 && FDocuments ? FDocuments->Get(FDocumentID) : nullptr;
  return document ? document->Data() : nullptr;
}

TSelections* TSelectionsFrame::Selections() const {
  TDocumentData* data = Data();
  return data ? data->Selections() : nullptr;
}

// Setting the same id does nothing, so repeated messages for one document keep the rows. Switching
// clears only the rows: cached pictures stay keyed by the old id and are used again if that
// document returns.
void TSelectionsFrame::SetDocument(int32_t DocumentID) {
  if (DocumentID == FDocumentID) return;
  FDocumentID = DocumentID;
  TOwnWritesScope update(this);
  FView->ClearItems();
  UpdateButtons();
}

// Pictures are cached per (document, selection) pair, null ones included. A render that fails or
// throws is therefore not retried until Update or SetThumbnailSize removes the entry.
QImage TSelectionsFrame::Thumbnail(int32_t SelectionID) {
  const auto key = std::make_pair(FDocumentID, SelectionID);
  if (const auto it = FThumbnails.find(key); it != FThumbnails.end()) return it->second;
  TDocumentData* data = Data();
  QImage picture;
  // Twice as wide as high at most: a wide document keeps its shape beside the name.
  const int side = FView->ItemHeight() - 4;
  try {
    if (data) picture = RenderSelectionThumbnail(*data, SelectionID, TSize{side * 2, side});
  } catch (...) {
    // No picture: the row shows its name only.
  }
  return FThumbnails[key] = picture;
}

// Without a document nothing changes, not even the buttons. AllPreviews drops every cached picture
// of the current document. SelectedPreview drops only the picture keyed by SelectedItem, which is
// read as a selection id.
void TSelectionsFrame::Update(int32_t SelectedItem, TFrameUpdateOptions Options) {
  TSelections* selections = Selections();
  if (!selections) return;
  TOwnWritesScope update(this);
  using O = TFrameUpdateOption;
  if (Options.Contains(O::AllPreviews))
    for (auto it = FThumbnails.begin(); it != FThumbnails.end();)
      it = it->first.first == FDocumentID ? FThumbnails.erase(it) : std::next(it);
  if (Options.Contains(O::SelectedPreview)) FThumbnails.erase({FDocumentID, SelectedItem});
  // Saved selections are few: the rows are rebuilt whenever something may differ.
  Rebuild();
  UpdateButtons();
}

// BuildItems asks the callbacks for every row again. The active saved selection is then selected
// in the view by its id. An active index below zero leaves the view with nothing selected.
void TSelectionsFrame::Rebuild() {
  TSelections* selections = Selections();
  FView->BuildItems();
  if (!selections || selections->ActiveIndex() < 0) return;
  if (const TSelectionItem* active = selections->Active())
    FView->SelectItem(TQDLSelectionViewItemID{FDocumentID, active->ID()});
}

void TSelectionsFrame::UpdateButtons() {
  // The model decides from the document alone which buttons apply. Without a document the whole
  // view is disabled as well.
  const TSelectionsButtons b = SelectionsButtonsFor(Data());
  FView->setEnabled(b.View);
  for (const auto& [name, enabled] : {std::pair{"NewBtn", b.New}, std::pair{"LoadBtn", b.Load},
                                      std::pair{"SaveBtn", b.Save}, std::pair{"DeleteBtn", b.Delete},
                                      std::pair{"DuplicateBtn", b.Duplicate}, std::pair{"PropertiesBtn", b.Properties}})
    FButtons[name]->setEnabled(enabled);
}

// The buttons are refreshed on every row change. Only the write to the document depends on
// Updating() being false.
void TSelectionsFrame::RowChanged(int Row) {
  UpdateButtons();
  // Which saved selection is active is the palette's own choice, made in the document.
  if (!Updating()) ActivateSelectionRow(Data(), Row);
}

// The text is translated on every call, and the model fills in the %d with the next number.
std::string TSelectionsFrame::NameFormat() const { return Tr("Selection %d").toStdString(); }

// Empty commands, which are built when a button does not apply, stop here. The parameter is moved
// into the factory.
void TSelectionsFrame::Run(TSelectionsCommand Command) {
  if (Command && FCommandFactory) FCommandFactory->Execute(Command.Name, std::move(Command.Parameter));
}

void TSelectionsFrame::NewSelection() {
  // Updating() or Blocked() stops the click. With no document the model returns an empty command,
  // which Run ignores.
  if (!Updating() && !Blocked()) Run(NewSelectionCommand(Data(), NameFormat()));
}

void TSelectionsFrame::SaveSelection() {
  if (!Updating() && !Blocked()) Run(SaveSelectionCommand(FDocumentID, Data(), NameFormat()));
}

void TSelectionsFrame::LoadSelection() {
  if (!Updating() && !Blocked()) Run(LoadSelectionCommand(FDocumentID, Data()));
}

// The command is built before the checks. If there is no active saved selection, the method
// returns before Active() is used for the question's name.
void TSelectionsFrame::DeleteSelection() {
  TSelections* selections = Selections();
  TSelectionsCommand command = DeleteSelectionCommand(Data());
  if (Updating() || !command || !FCommandFactory || Blocked()) return;
  // A saved selection is gone for good: the user confirms first.
  if (FDialogHelper && !FDialogHelper->DeleteSelection(selections->Active()->Name())) return;
  Run(std::move(command));
}

void TSelectionsFrame::ShowOptions() {
  if (Blocked()) return;
  // The form starts at the view's current size. The value is converted between the view's and the
  // form's enum types by its numeric value.
  TThumbnailOptionsForm form(Tr("Selections Palette Options"), window());
  form.SetThumbnailSize(TThumbnailSize(FView->ThumbnailSize()));
  // Cancel leaves both the size and the cached pictures as they are.
  if (ExecModal(form) != QDialog::Accepted) return;
  SetThumbnailSize(form.ThumbnailSize());
}

void TSelectionsFrame::SetThumbnailSize(TThumbnailSize Size) {
  // The pictures are made again at the new row height.
  FThumbnails.clear();
  TOwnWritesScope update(this);
  FView->SetThumbnailSize(TQDLSelectionViewThumbnailSize(Size));
}

// A missing or unknown size name keeps the current size, and the method still returns true.
bool TSelectionsFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  if (const auto size = LoadSelectionsThumbnailSize(*Values)) SetThumbnailSize(TThumbnailSize(*size));
  return true;
}

// The size is stored by its enum name under Selections.ThumbnailSize, for example Big as "Big".
bool TSelectionsFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  SaveSelectionsThumbnailSize(*Values, TSelectionsThumbnailSize(FView->ThumbnailSize()));
  return true;
}

}  // namespace velvorin
