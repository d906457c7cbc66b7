/*
 * Shows the active document's layer stack as a list, keeps the blend, opacity, lock and button
 * controls in step with the active layer, and turns clicks, menu picks and edits into named
 * commands. Rows come from ReadLayerRows into the view's model. Thumbnails are fetched row by row
 * through OnGetThumbnail from FThumbnails, whose OnReady callback repaints the row once a picture
 * is ready. Work that moves widgets to match the document runs inside TUpdateScope, and every
 * signal handler checks Updating() so those moves are not sent back as commands. Document switches
 * and custom shortcuts arrive as messages and are passed to HandOver before acting.
 */
#include "ui/palettes/LayersPalette.h"

#include "platform/ui/ModalPolicy.h"
#include "ui/palettes/PaletteOptionsForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <map>

#include "commands/LayerContentCommands.h"
#include "commands/LayerPropertyCommands.h"
#include "commands/LayerStackCommands.h"
#include "commands/interfaces/Command.h"
#include "document/LayerAccess.h"
#include "platform/EnumNames.h"
#include "platform/Format.h"
#include "services/interfaces/Dialogs.h"
#include "ui/controls/DialogHelpers.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/SpeedButton.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/LayerTables.h"

namespace velvorin {

// The numeric values 0, 1 and 2 feed RowHeightOf, and the names are what SaveSession writes and
// LoadSession reads back.
enum class TLayersThumbnailSize : uint8_t { Small, Default, Big };
VELVORIN_ENUM_NAMES(TLayersThumbnailSize, "Small", "Default", "Big");

namespace {

// Small gives 20, Default 30 and Big 40 pixels per row.
int RowHeightOf(TLayersThumbnailSize Size) { return 20 + 10 * int(Size); }
// The reverse of RowHeightOf, and it accepts any height: 20 or less is Small, 40 or more is Big,
// and anything between, such as 35, is Default.
TLayersThumbnailSize ThumbnailSizeOf(int RowHeight) {
  return RowHeight <= 20 ? TLayersThumbnailSize::Small
                         : RowHeight >= 40 ? TLayersThumbnailSize::Big : TLayersThumbnailSize::Default;
}

}  // namespace

// Creates the view, wires every control to a handler, builds the menus and subscribes to messages.
// UpdateControls runs last so the controls start out matching whatever document is current.
TLayersFrame::TLayersFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("layers"), QStringLiteral("Layers")) {
  resize(230, 240);
  SetMinSize(QPoint(230, 130));
  FDocuments = Service<IDocuments>();
  FCommandFactory = Service<ICommandFactory>();
  FMenuCommandFactory = Service<IMenuCommandFactory>();
  FDialogHelper = Service<TLayersDialogHelper>();
  FView = new TLayersPaletteView(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  FView->OpacityLabel->setText(Tr("Opacity:"));
  FView->LockLabel->setText(Tr("Lock:"));

  // Any failure while producing a thumbnail gives an empty image, so painting goes on and the
  // delegate draws its placeholder instead.
  FView->Model->OnGetThumbnail = [this](const TLayerRow& Row, int Size) {
    try {
      return FThumbnails.Get(FDocumentID, Data(), Row.ID, TSize{Size, Size});
    } catch (...) {
      return QImage();
    }
  };
  // A picture that finishes for a document no longer shown is ignored. For a layer with no listed
  // row, RowOf gives -1 and RowChanged does nothing.
  FThumbnails.OnReady = [this](int32_t DocumentID, int32_t LayerID) {
    if (DocumentID == FDocumentID) FView->Model->RowChanged(FView->Model->RowOf(LayerID));
  };
  // Moving the list's current row makes that row's layer the document's active layer.
  connect(FView->LayerView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& Current) { CurrentRowChanged(Current.row()); });
  // Mouse presses on the list are caught here first, so clicks on the eye, expander or lock act on
  // their own and do not change the selection.
  FView->LayerView->viewport()->installEventFilter(this);

  // An index below zero means the combo box is empty. The Updating check drops the change
  // UpdateControls makes while showing the active layer's mode.
  connect(FView->BlendmodeBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
    if (Updating() || Index < 0) return;
    if (TPixelLayer* layer = ActiveLayer())
      Run("SetLayerBlendMode",
          std::make_unique<TSetLayerBlendModeCommandParameter>(layer->Index(), IndexToBlendMode(Index)));
  });
  // The slider value is rounded to a whole percent between 0 and 100 before it becomes a uint8_t.
  auto opacityChanged = [this] {
    if (Updating()) return;
    if (TPixelLayer* layer = ActiveLayer()) {
      // The first change after entering the field starts an undo step; the rest join it.
      Run("SetLayerOpacity", std::make_unique<TSetLayerOpacityCommandParameter>(
                                 layer->Index(), uint8_t(std::lround(FView->OpacityEdit->Value())),
                                 !FLayerOpacityUndoNeeded));
      // Later edits to the same field join the undo step started above until the flag is set
      // again.
      FLayerOpacityUndoNeeded = false;
    }
  };
  // While the drop-down slider is open, its moves are not sent. The single change is sent when it
  // closes.
  FView->OpacityEdit->OnChange = [this, opacityChanged](TQDLComboTrackBar*) {
    if (!FView->OpacityEdit->property("dropDownOpen").toBool()) opacityChanged();
  };
  FView->OpacityEdit->OnShowDropDown = [this](TQDLComboTrackBar*) {
    FView->OpacityEdit->setProperty("dropDownOpen", true);
  };
  FView->OpacityEdit->OnHideDropDown = [this, opacityChanged](TQDLComboTrackBar*) {
    // The slider's moves while open make one change when it closes.
    FView->OpacityEdit->setProperty("dropDownOpen", false);
    opacityChanged();
    // Setting the flag again makes the next edit start a new undo step.
    FLayerOpacityUndoNeeded = true;
  };
  // All three lock buttons share one handler. It reads the pressed state of every button and lets
  // NewLayerLocking work out the combined locking.
  for (TQDLSpeedButton* lock : {FView->LockPositionBtn, FView->LockTransparencyBtn, FView->LockAllBtn})
    connect(lock, &QToolButton::clicked, this, [this] {
      TPixelLayer* layer = ActiveLayer();
      if (Updating() || !layer) return;
      Run("SetLayerLocking", std::make_unique<TSetLayerLockingCommandParameter>(
                                 layer->Index(), NewLayerLocking(layer->Locking(), FView->LockPositionBtn->IsPressed(),
                                                                 FView->LockTransparencyBtn->IsPressed(),
                                                                 FView->LockAllBtn->IsPressed())));
    });
  connect(FView->MoveOneUpBtn, &QToolButton::clicked, this, [this] { MoveLayer(true); });
  connect(FView->MoveOneDownBtn, &QToolButton::clicked, this, [this] { MoveLayer(false); });
  connect(FView->NewGroupBtn, &QToolButton::clicked, this, [this] { NewGroup(); });
  connect(FView->NewLayerBtn, &QToolButton::clicked, this, [this] { NewLayer(); });
  connect(FView->DeleteBtn, &QToolButton::clicked, this, [this] { DeleteLayer(); });
  // Menu commands are named by class and go through the menu command factory, not the
  // parameter-based Run path.
  connect(FView->CopyBtn, &QToolButton::clicked, this, [this] { RunMenuCommand("TDuplicateLayerCommand"); });
  connect(FView->MergeDownBtn, &QToolButton::clicked, this, [this] { MergeDown(); });
  connect(FView->SettingsBtn, &QToolButton::clicked, this, [this] { RunMenuCommand("TLayerPropertiesCommand"); });
  BuildMenus();

  TLiveFrame<TLayersFrame>::Frame = this;
  // Only two message kinds are handled. Listen tells them apart by their dynamic type.
  Subscribe({MessageClassOf<TDocumentsActiveChangedMessage>(), MessageClassOf<TKeyboardShortcutPressed>()},
            [this](const void*, const TMessage& Message) { Listen(Message); });
  UpdateControls();
}

// Clearing the callback stops the thumbnail cache from calling into this frame after it is
// destroyed.
TLayersFrame::~TLayersFrame() { FThumbnails.OnReady = nullptr; }

// The object names given to the actions are the keys UpdateMenuEntries uses to enable or disable
// them, so a renamed action no longer follows its button.
void TLayersFrame::BuildMenus() {
  FFrameMenu = new QMenu(this);
  FFrameMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  FFrameMenu->addAction(Tr("New Layer..."), this, [this] { RunMenuCommand("TNewPixelLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuFrameNewPixel"));
  FFrameMenu->addAction(Tr("Duplicate Layer..."), this, [this] { RunMenuCommand("TDuplicateLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuFrameDuplicate"));
  FFrameMenu->addAction(Tr("Delete Layer"), this, [this] { DeleteLayer(); })
      ->setObjectName(QStringLiteral("MenuFrameDelete"));
  FFrameMenu->addSeparator();
  FFrameMenu->addAction(Tr("New Layer Group..."), this, [this] { RunMenuCommand("TNewGroupLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuFrameNewGroup"));
  FFrameMenu->addSeparator();
  FFrameMenu->addAction(Tr("Layer Properties..."), this, [this] { RunMenuCommand("TLayerPropertiesCommand"); })
      ->setObjectName(QStringLiteral("MenuFrameProperties"));
  FFrameMenu->addSeparator();
  FFrameMenu->addAction(Tr("Expand Layer"), this, [this] { ExtendLayer(); })->setObjectName(QStringLiteral("MenuFrameExpand"));
  QMenu* tags = FFrameMenu->addMenu(Tr("Color Tag"));
  tags->setObjectName(QStringLiteral("MenuFrameColorTag"));
  // One entry per colour name. The entry's position becomes the tag passed to IndexToLayerColor,
  // and an entry whose colour is not valid gets no swatch.
  for (int tag = 0; tag < int(LayerColorNames().size()); ++tag) {
    QAction* action = tags->addAction(Tr(LayerColorNames()[size_t(tag)]), this, [this, tag] { SetColorTag(tag); });
    const TLayerColor color = IndexToLayerColor(tag);
    if (color.Valid) {
      QPixmap swatch(12, 12);
      swatch.fill(QColor(color.R, color.G, color.B));
      action->setIcon(QIcon(swatch));
    }
  }
  FFrameMenu->addSeparator();
  FFrameMenu->addAction(Tr("Merge Visible"), this, [this] { RunMenuCommand("TMergeVisibleLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuFrameMergeVisible"));
  FFrameMenu->addAction(Tr("Flatten Image"), this, [this] { RunMenuCommand("TFlattenLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuFrameFlatten"));
  FFrameMenu->addSeparator();
  QAction* options = FFrameMenu->addAction(Tr("Palette Options..."), this, [this] { ShowOptions(); });
  options->setObjectName(QStringLiteral("MenuFrameOptions"));
  // With no active layer, every frame-menu entry except Palette Options is disabled. Otherwise
  // each named entry is set from UpdateMenuEntries.
  connect(FFrameMenu, &QMenu::aboutToShow, this, [this, options] {
    const bool layer = ActiveLayer() != nullptr;
    for (QAction* action : FFrameMenu->actions()) action->setEnabled(layer || action == options);
    if (layer) UpdateMenuEntries(FFrameMenu);
  });
  SetMenu(FFrameMenu);

  // The menus of a row: a pixel or text layer's, a group's.
  FPixelMenu = new QMenu(this);
  FPixelMenu->setObjectName(QStringLiteral("PixelPopupMenu"));
  FPixelMenu->addAction(Tr("Layer Properties..."), this, [this] { RunMenuCommand("TLayerPropertiesCommand"); })
      ->setObjectName(QStringLiteral("MenuPixelProperties"));
  FPixelMenu->addAction(Tr("Layer from Background..."), this,
                        [this] { RunDialogCommand("BackgroundToLayer", "TBackgroundToLayerForm"); })
      ->setObjectName(QStringLiteral("MenuPixelConvert"));
  FPixelMenu->addSeparator();
  FPixelMenu->addAction(Tr("Duplicate Layer..."), this, [this] { RunMenuCommand("TDuplicateLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuPixelDuplicate"));
  FPixelMenu->addAction(Tr("Delete Layer"), this, [this] { DeleteLayer(); })->setObjectName(QStringLiteral("MenuPixelDelete"));
  FPixelMenu->addSeparator();
  FPixelMenu->addAction(Tr("Expand Layer"), this, [this] { ExtendLayer(); })->setObjectName(QStringLiteral("MenuPixelExpand"));
  FGroupMenu = new QMenu(this);
  FGroupMenu->setObjectName(QStringLiteral("GroupPopupMenu"));
  FGroupMenu->addAction(Tr("Layer Group Properties..."), this, [this] { RunMenuCommand("TLayerPropertiesCommand"); })
      ->setObjectName(QStringLiteral("MenuGroupProperties"));
  FGroupMenu->addSeparator();
  FGroupMenu->addAction(Tr("Duplicate Layer Group..."), this, [this] { RunMenuCommand("TDuplicateLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuGroupDuplicate"));
  FGroupMenu->addAction(Tr("Delete Layer Group"), this, [this] { DeleteLayer(); })
      ->setObjectName(QStringLiteral("MenuGroupDelete"));
  // The row menus are refreshed each time they open, so they always follow the current button
  // states.
  for (QMenu* menu : {FPixelMenu, FGroupMenu})
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuEntries(menu); });
}

// Returns nullptr when no document is set, when there is no documents service, or when the ID no
// longer finds a document.
TDocumentData* TLayersFrame::Data() const {
  if (FDocumentID < 0 || !FDocuments) return nullptr;
  const auto document = FDocuments->Get(FDocumentID);
  return document ? document->Data() : nullptr;
}

// Returns nullptr if there is no document, no layer access, or no active layer.
TPixelLayer* TLayersFrame::ActiveLayer() const {
  TDocumentData* data = Data();
  return data && data->Layer() ? data->Layer()->Active() : nullptr;
}

void TLayersFrame::Listen(const TMessage& Message) {
  if (typeid(Message) == typeid(TDocumentsActiveChangedMessage)) {
    const auto& changed = static_cast<const TDocumentsActiveChangedMessage&>(Message);
    // ValueA is the previously active document ID and ValueB is the newly active one, where -1
    // means none.
    const int32_t previous = changed.ValueA(), next = changed.ValueB();
    HandOver([this, previous, next] {
      // The last document closed: its pictures go.
      if (previous == -1 && FDocumentID != -1) FThumbnails.Clear(FDocumentID);
      SetDocument(next);
      // A new document gets a full row rebuild and its active row selected. With no document,
      // SetDocument has already emptied the list.
      if (next != -1) Update(-1, {TFrameUpdateOption::AllItems});
    });
  } else if (typeid(Message) == typeid(TKeyboardShortcutPressed)) {
    const auto& pressed = static_cast<const TKeyboardShortcutPressed&>(Message);
    // Only custom shortcuts matter here. Of those, just two IDs do anything, and nothing runs
    // while the frame is Blocked.
    if (pressed.ValueA() != TKeyboardShortcutKind::Custom) return;
    const TKeyboardShortcutId id = pressed.ValueB();
    HandOver([this, id] {
      if (Blocked()) return;
      if (id == GetCustomShortcutId(TKeyboardShortcutsCustom::SelectLayerContent))
        RunMenuCommand("TSelectLayerContentCommand");
      else if (id == GetCustomShortcutId(TKeyboardShortcutsCustom::ClearSelectionContent))
        RunMenuCommand("TDeleteCommand");
    });
  }
}

// Switching documents empties the rows at once, so no row of the old document stays visible.
// Refilling is left to the caller's Update.
void TLayersFrame::SetDocument(int32_t DocumentID) {
  if (DocumentID == FDocumentID) return;
  FDocumentID = DocumentID;
  FView->Model->SetRows({});
  UpdateControls();
}

// SelectedItem is a layer ID, not a row number. Without a document or layer access nothing is
// touched, not even the controls.
void TLayersFrame::Update(int32_t SelectedItem, TFrameUpdateOptions Options) {
  TDocumentData* data = Data();
  if (!data || !data->Layer()) return;
  TUpdateScope update(this);
  using O = TFrameUpdateOption;
  // Previews are cleared before rows are rebuilt, so the repaint that follows asks for fresh
  // pictures.
  if (Options.Contains(O::AllPreviews)) FThumbnails.Clear(FDocumentID);
  if (Options.Contains(O::AllItems)) {
    Rebuild();
  } else if (Options.Contains(O::SelectedItem)) {
    // One layer's facts; reading the rows is cheap next to painting them.
    for (const TLayerRow& row : ReadLayerRows(*data))
      if (row.ID == SelectedItem) FView->Model->UpdateRow(row);
  }
  if (Options.Contains(O::SelectedPreview)) {
    FThumbnails.Invalidate(FDocumentID, SelectedItem);
    FView->Model->RowChanged(FView->Model->RowOf(SelectedItem));
  }
  // A rebuild resets the model and loses the current index, so the active row is selected again
  // after any AllItems update.
  if (Options.Contains(O::Selected) || Options.Contains(O::AllItems)) SelectActiveRow();
  UpdateControls();
}

void TLayersFrame::Rebuild() {
  TDocumentData* data = Data();
  FView->Model->SetRows(data ? ReadLayerRows(*data) : std::vector<TLayerRow>{});
}

// Selecting the row inside TUpdateScope keeps CurrentRowChanged from treating it as a user pick
// and marking the document modified.
void TLayersFrame::SelectActiveRow() {
  TUpdateScope update(this);
  TPixelLayer* layer = ActiveLayer();
  const int row = layer ? FView->Model->RowOf(layer->ID()) : -1;
  // An active layer hidden inside a collapsed group has no row, so the selection is left as it is.
  if (row < 0) return;
  const QModelIndex index = FView->Model->index(row);
  FView->LayerView->setCurrentIndex(index);
  FView->LayerView->scrollTo(index);
}

void TLayersFrame::UpdateControls() {
  TUpdateScope update(this);
  TDocumentData* data = Data();
  TPixelLayer* layer = ActiveLayer();
  // Without a document or an active layer, the buttons come from a default-constructed
  // TLayerButtons.
  const TLayerButtons buttons = data && layer ? LayerButtonsFor(*data, *layer) : TLayerButtons{};
  FView->LayerView->setEnabled(data != nullptr);
  for (QWidget* w : {static_cast<QWidget*>(FView->BlendmodeBox), static_cast<QWidget*>(FView->OpacityEdit),
                     static_cast<QWidget*>(FView->OpacityLabel), static_cast<QWidget*>(FView->LockLabel)})
    w->setEnabled(buttons.Blending);
  // When blending cannot be edited, the controls show the first blend mode and 100 percent opacity
  // instead of stale values.
  FView->BlendmodeBox->setCurrentIndex(buttons.Blending ? BlendModeToIndex(layer->BlendMode()) : 0);
  FView->OpacityEdit->SetValue(buttons.Blending ? layer->Opacity() : 100);
  const TLayerLocking locking = buttons.Blending ? layer->Locking() : TLayerLocking{};
  // The All lock overrides the other two: they are shown released and disabled while All is set.
  const bool all = locking.Contains(TLayerLock::All);
  FView->LockAllBtn->SetIsPressed(all);
  FView->LockPositionBtn->SetIsPressed(locking.Contains(TLayerLock::Position) && !all);
  FView->LockTransparencyBtn->SetIsPressed(locking.Contains(TLayerLock::Transparency) && !all);
  FView->LockAllBtn->setEnabled(buttons.Blending);
  FView->LockPositionBtn->setEnabled(buttons.Blending && !all);
  FView->LockTransparencyBtn->setEnabled(buttons.Blending && !all);
  FView->MoveOneUpBtn->setEnabled(buttons.MoveUp);
  FView->MoveOneDownBtn->setEnabled(buttons.MoveDown);
  FView->NewGroupBtn->setEnabled(data && buttons.NewGroup);
  FView->NewLayerBtn->setEnabled(data != nullptr);
  FView->DeleteBtn->setEnabled(buttons.Delete);
  FView->CopyBtn->setEnabled(buttons.Copy);
  FView->MergeDownBtn->setEnabled(buttons.MergeDown);
  FView->SettingsBtn->setEnabled(buttons.Settings);
}

// Runs when the user moves the list's current row. Row is a list position, which is turned into a
// layer ID and then a stack index before the active layer is changed.
void TLayersFrame::CurrentRowChanged(int Row) {
  if (Updating()) return;
  const TLayerRow* row = FView->Model->RowAt(Row);
  TDocumentData* data = Data();
  if (!row || !data || !data->Layer()) return;
  TLayerAccess& layers = *data->Layer();
  const int32_t index = layers.IndexOf(row->ID);
  if (index < 0) return;
  if (layers.ActiveIndex() != index) {
    // Which layer is active is the palette's own change, made in the document itself.
    layers.SetActiveIndex(index);
    MarkDocumentModified();
  }
  // A new current row always starts a new opacity undo step, even when the active layer did not
  // change.
  FLayerOpacityUndoNeeded = true;
  UpdateControls();
}

// Marks the document modified only once, then tells the documents service so others can react.
void TLayersFrame::MarkDocumentModified() {
  TDocumentData* data = Data();
  if (!data || data->Modified()) return;
  data->SetModified(true);
  if (FDocuments) FDocuments->Update(FDocumentID);
}

// Left clicks on the eye, the expander, or the lock of a background row each run their own action
// and swallow the press. Ctrl-click selects the layer's content, a right click opens the row's
// menu, and a double click opens layer properties only when the properties button is enabled.
bool TLayersFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FView->LayerView->viewport() && Event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    try {
      const QModelIndex index = FView->LayerView->indexAt(mouse->position().toPoint());
      const TLayerRow* row = FView->Model->RowAt(index.row());
      if (row && !Updating() && mouse->button() == Qt::LeftButton) {
        const TLayerRowPart part =
            TLayerRowDelegate::PartAt(*row, FView->LayerView->visualRect(index), mouse->position().toPoint());
        if (part == TLayerRowPart::Eye) {
          ToggleVisibility(row->ID);
          return true;
        }
        if (part == TLayerRowPart::Expander) {
          ToggleExpanded(row->ID);
          return true;
        }
        // The new layer is named one past the pixel layer count, so with 2 pixel layers it becomes
        // "Layer 3". The row is made current first, so it is active when the command runs.
        if (part == TLayerRowPart::Lock && row->Background) {
          FView->LayerView->setCurrentIndex(index);
          TDocumentData* data = Data();
          const int32_t count = data ? data->Statistics()->PixelLayerCount() : 0;
          Run("BackgroundToLayer",
              std::make_unique<TBackgroundToLayerCommandParameter>(
                  row->Index, Format(Tr("Layer %d").toStdString().c_str(), count + 1), uint8_t(100),
                  TTesselBlendMode::Blend, TLayerColor::Default()));
          return true;
        }
        // Ctrl alone matches. Ctrl together with Shift does not.
        if ((mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == Qt::ControlModifier) {
          FView->LayerView->setCurrentIndex(index);
          RunMenuCommand("TSelectLayerContentCommand");
          return true;
        }
      }
      // Unlike the left-click actions, the context menu does not check Updating, only Blocked.
      if (row && mouse->button() == Qt::RightButton && !Blocked()) {
        FView->LayerView->setCurrentIndex(index);
        (row->Group ? FGroupMenu : FPixelMenu)->popup(mouse->globalPosition().toPoint());
        return true;
      }
    } catch (...) {
      // Nothing leaves an event handler; the click does nothing.
      return true;
    }
  }
  // Double clicks anywhere in the viewport open properties, and the enabled check keeps them to
  // layers where that is allowed.
  if (Watched == FView->LayerView->viewport() && Event->type() == QEvent::MouseButtonDblClick && !Updating() &&
      FView->SettingsBtn->isEnabled()) {
    RunMenuCommand("TLayerPropertiesCommand");
    return true;
  }
  return TPaletteFrame::eventFilter(Watched, Event);
}

// Commands are dropped silently when there is no factory or the frame is Blocked. Every
// parameter-based action goes through here.
void TLayersFrame::Run(const char* Command, std::unique_ptr<TCommandParameter> Parameter) {
  if (FCommandFactory && !Blocked()) FCommandFactory->Execute(Command, std::move(Parameter));
}

void TLayersFrame::RunMenuCommand(const char* ClassName) {
  if (FMenuCommandFactory && !Blocked()) FMenuCommandFactory->Execute(ClassName);
}

// Looks the layer up by ID but sends its stack index to the command.
void TLayersFrame::ToggleVisibility(int32_t LayerID) {
  TDocumentData* data = Data();
  TPixelLayer* layer = data && data->Layer() ? data->Layer()->GetByID(LayerID) : nullptr;
  if (layer)
    Run("SetLayerVisibility",
        std::make_unique<TSetLayerVisibilityCommandParameter>(data->Layer()->IndexOf(LayerID), !layer->Visible()));
}

// Expanding or collapsing changes the group directly rather than through a command. A full rebuild
// follows because the group's member rows appear or disappear.
void TLayersFrame::ToggleExpanded(int32_t LayerID) {
  TDocumentData* data = Data();
  TPixelLayer* layer = data && data->Layer() ? data->Layer()->GetByID(LayerID) : nullptr;
  if (!layer || layer->Style() != TLayerStyle::Group) return;
  auto* group = static_cast<TGroupLayer*>(layer);
  group->SetExpanded(!group->Expanded());
  Update(-1, {TFrameUpdateOption::AllItems});
}

// Reads the enabled state of the palette buttons, so UpdateControls must have run for the current
// layer first. Actions whose names are not in the map keep whatever state they already had.
void TLayersFrame::UpdateMenuEntries(QMenu* Menu) {
  TDocumentData* data = Data();
  TPixelLayer* layer = ActiveLayer();
  const int32_t count = data && data->Layer() ? data->Layer()->Count() : 0;
  // Each entry follows the button that does the same, or the active layer.
  const std::map<QString, bool> states{
      {QStringLiteral("MenuFrameNewPixel"), FView->NewLayerBtn->isEnabled()},
      {QStringLiteral("MenuFrameNewGroup"), FView->NewGroupBtn->isEnabled()},
      {QStringLiteral("MenuFrameDuplicate"), FView->CopyBtn->isEnabled()},
      {QStringLiteral("MenuPixelDuplicate"), FView->CopyBtn->isEnabled()},
      {QStringLiteral("MenuGroupDuplicate"), FView->CopyBtn->isEnabled()},
      {QStringLiteral("MenuFrameDelete"), FView->DeleteBtn->isEnabled()},
      {QStringLiteral("MenuPixelDelete"), FView->DeleteBtn->isEnabled()},
      {QStringLiteral("MenuGroupDelete"), FView->DeleteBtn->isEnabled()},
      {QStringLiteral("MenuFrameProperties"), FView->SettingsBtn->isEnabled()},
      {QStringLiteral("MenuPixelProperties"), FView->SettingsBtn->isEnabled()},
      {QStringLiteral("MenuGroupProperties"), FView->SettingsBtn->isEnabled()},
      {QStringLiteral("MenuPixelConvert"), layer && layer->IsBackground() && HasDialog("TBackgroundToLayerForm")},
      {QStringLiteral("MenuFrameExpand"), layer && layer->IsExtendable()},
      {QStringLiteral("MenuPixelExpand"), layer && layer->IsExtendable()},
      {QStringLiteral("MenuFrameMergeVisible"), layer && layer->Visible() && count > 1},
      {QStringLiteral("MenuFrameFlatten"), count > 1},
  };
  for (QAction* action : Menu->actions())
    if (const auto it = states.find(action->objectName()); it != states.end()) action->setEnabled(it->second);
}

void TLayersFrame::ExtendLayer() {
  if (TPixelLayer* layer = ActiveLayer(); layer && !Updating())
    Run("ExtendLayer", std::make_unique<TExtendLayerCommandParameter>(layer->Index()));
}

// Tag is a position in the colour submenu. The layer's name is passed back unchanged, so only the
// colour changes.
void TLayersFrame::SetColorTag(int Tag) {
  if (TPixelLayer* layer = ActiveLayer())
    Run("SetLayerProperties", std::make_unique<TSetLayerPropertiesCommandParameter>(layer->Index(), layer->Name(),
                                                                                    IndexToLayerColor(Tag)));
}

void TLayersFrame::NewLayer() {
  TDocumentData* data = Data();
  if (!data || Updating()) return;
  // New layers are numbered one past the pixel layer count: with 3 pixel layers the name is "Layer
  // 4", at full opacity with the Blend mode.
  const int32_t count = data->Statistics()->PixelLayerCount();
  Run("NewLayer", std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Pixel,
                                                              Format(Tr("Layer %d").toStdString().c_str(), count + 1),
                                                              uint8_t(100), TTesselBlendMode::Blend, TLayerColor{}));
}

void TLayersFrame::NewGroup() {
  TDocumentData* data = Data();
  if (!data || Updating()) return;
  // Groups are numbered from the group count, and they are created with opacity 0 and the Custom
  // blend mode.
  const int32_t count = data->Statistics()->GroupLayerCount();
  Run("NewLayer", std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Group,
                                                              Format(Tr("Group %d").toStdString().c_str(), count + 1),
                                                              uint8_t(0), TTesselBlendMode::Custom, TLayerColor{}));
}

// Without a dialog helper, deletion goes ahead without asking and grouped members are not deleted.
bool TLayersFrame::ConfirmDelete(const TPixelLayer& Layer, bool& DeleteGrouped) const {
  DeleteGrouped = false;
  if (!FDialogHelper) return true;
  return FDialogHelper->DeleteLayer(Layer.Name(), Layer.Style() == TLayerStyle::Group, DeleteGrouped);
}

void TLayersFrame::DeleteLayer() {
  TPixelLayer* layer = ActiveLayer();
  // Checking the Delete button applies its rules to the menu entries too, for example refusing to
  // delete the only layer.
  if (!layer || Updating() || !FView->DeleteBtn->isEnabled() || Blocked()) return;
  // A layer is gone for good once the history forgets it: the user confirms first.
  bool deleteGrouped = false;
  if (!ConfirmDelete(*layer, deleteGrouped)) return;
  Run("DeleteLayer", std::make_unique<TDeleteLayerCommandParameter>(layer->Index(), deleteGrouped));
}

void TLayersFrame::MoveLayer(bool Up) {
  TPixelLayer* layer = ActiveLayer();
  if (!layer || Updating()) return;
  // Up means BringForward, and down means SendBackward.
  Run("MoveLayer", std::make_unique<TMoveLayerCommandParameter>(
                       layer->Index(), Up ? TMoveLayerDirection::BringForward : TMoveLayerDirection::SendBackward));
}

void TLayersFrame::MergeDown() {
  if (TPixelLayer* layer = ActiveLayer(); layer && !Updating())
    Run("MergeLayerDown", std::make_unique<TMergeLayerDownCommandParameter>(layer->Index()));
}

void TLayersFrame::ShowOptions() {
  if (Blocked()) return;
  TThumbnailOptionsForm form(Tr("Layers Palette Options"), window());
  // The dialog's starting choice is derived from the current row height, not from a stored
  // setting.
  form.SetThumbnailSize(TThumbnailSize(ThumbnailSizeOf(FView->RowHeight())));
  if (ExecModal(form) != QDialog::Accepted) return;
  SetThumbnailSize(form.ThumbnailSize());
}

// Clears the cached pictures of every document, not just this one, then rebuilds so rows are laid
// out and painted at the new height.
void TLayersFrame::SetThumbnailSize(TThumbnailSize Size) {
  // Pictures of the old size are of no use any more.
  FThumbnails.Clear();
  FView->SetRowHeight(RowHeightOf(TLayersThumbnailSize(Size)));
  Rebuild();
}

// A missing key leaves the row height as it is, and an unknown name falls back to Default, which
// is 30 pixels. Returns false only when no values are given.
bool TLayersFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  if (const auto it = Values->find("Layers.ThumbnailSize"); it != Values->end())
    FView->SetRowHeight(RowHeightOf(EnumFromNameDef(it->second, TLayersThumbnailSize::Default)));
  return true;
}

bool TLayersFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  (*Values)["Layers.ThumbnailSize"] = EnumName(ThumbnailSizeOf(FView->RowHeight()));
  return true;
}

}  // namespace velvorin
