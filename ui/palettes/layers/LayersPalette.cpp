/*
 * Runs the Layers palette: it builds the row tree and its controls, fills them from the active
 * document's layer access, and turns every edit into a named command run through the command
 * factory or the menu command factory. Rows carry a (document, layer ID) pair; LayerOf maps them
 * back and rejects rows of another document. Pixel-layer pictures come from FThumbnails, which
 * renders them on its worker and reports each arrival through OnReady, which then refreshes that
 * row. Refreshes enter through Update, which IFrames forwards, and through the subscribed
 * messages; view writes run inside TOwnWritesScope, and the handlers return early while Updating()
 * holds.
 */
#include "ui/palettes/layers/LayersPalette.h"

#include "platform/ui/ModalPolicy.h"
#include "ui/palettes/PaletteOptionsForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <map>

#include "commands/LayerContentCommands.h"
#include "commands/LayerPropertyCommands.h"
#include "commands/LayerStackCommands.h"
#include "commands/interfaces/Command.h"
#include "document/LayerAccess.h"
#include "platform/EnumNames.h"
#include "platform/Format.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/DialogHelpers.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Labl.h"
#include "ui/controls/LayerView.h"
#include "ui/controls/SpeedButton.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/layers/LayerTables.h"
#include "ui/palettes/layers/LayersPaletteModel.h"

namespace velvorin {

// LoadSession and SaveSession cast this enum to and from the view's and the options form's size
// enums by underlying value, so Small, Default and Big must keep those enums' positions.
enum class TLayersThumbnailSize : uint8_t { Small, Default, Big };
VELVORIN_ENUM_NAMES(TLayersThumbnailSize, "Small", "Default", "Big");

namespace {

// The picture of a group (a folder) or a text layer (a T), in the style's ink, of the
// same size as the layer pictures so that every name starts at the same place.
QImage KindPicture(TLayerStyle Style, QSize Size) {
  QImage image(Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = ToQColor(GetStyleColor(StyleColor::Foreground));
  // The glyph square is 80% of the shorter side, centred: a 40 x 20 size gives a 16-pixel square
  // at (12, 2).
  const qreal side = std::min(Size.width(), Size.height()) * 0.8;
  const QRectF r(QPointF((Size.width() - side) / 2, (Size.height() - side) / 2), QSizeF(side, side));
  p.setPen(QPen(ink, 1.2));
  if (Style == TLayerStyle::Group) {
    // The folder's body leaves 12% of the square free above and 10% below.
    const QRectF f = r.adjusted(0, side * 0.12, 0, -side * 0.1);
    QPainterPath folder;
    folder.moveTo(f.left(), f.bottom());
    folder.lineTo(f.left(), f.top());
    // The tab's top edge runs 40% across, slants down to 18% of the body's height at the middle,
    // then the top continues to the right edge.
    folder.lineTo(f.left() + f.width() * 0.4, f.top());
    folder.lineTo(f.left() + f.width() * 0.5, f.top() + f.height() * 0.18);
    folder.lineTo(f.right(), f.top() + f.height() * 0.18);
    folder.lineTo(f.right(), f.bottom());
    folder.closeSubpath();
    p.drawPath(folder);
  } else {
    QFont font = p.font();
    font.setBold(true);
    // At least 6 pixels, so a tiny row still gets a legible, positive font size.
    font.setPixelSize(std::max(int(side), 6));
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("T"));
  }
  return image;
}

}  // namespace

TLayersFrame::TLayersFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("layers"), QStringLiteral("Layers")) {
  resize(230, 240);
  SetMinSize(QPoint(230, 130));
  // Each service may be missing; every later use checks its pointer first, and a missing factory
  // makes commands do nothing.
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

  // The row callbacks go in before any signal that could ask the view for rows.
  WireLayerView();

  connect(FView->BlendmodeBox, &QComboBox::currentIndexChanged, this, [this](int Index) {
    // An index of -1 (a cleared box, as UpdateControls makes for a mode without entry) runs no
    // command.
    if (Updating() || Index < 0) return;
    if (TPixelLayer* layer = ActiveLayer())
      Run("SetLayerBlendMode",
          std::make_unique<TSetLayerBlendModeCommandParameter>(layer->Index(), IndexToBlendMode(Index)));
  });
  auto opacityChanged = [this] {
    if (Updating()) return;
    // The opacity is rounded to a whole percent: 49.6 sends 50. The last argument is true when the
    // change joins the step already open.
    if (TPixelLayer* layer = ActiveLayer()) {
      // The first change after entering the field starts an undo step; the rest join it.
      Run("SetLayerOpacity",
          std::make_unique<TSetLayerOpacityCommandParameter>(
              layer->Index(), uint8_t(std::lround(FView->OpacityEdit->Value())), !FLayerOpacityUndoNeeded));
      FLayerOpacityUndoNeeded = false;
    }
  };
  FView->OpacityEdit->OnChange = [this, opacityChanged](TQDLComboTrackBar*) {
    // An unset dynamic property reads false, so before any drop-down has opened every change runs
    // at once.
    if (!FView->OpacityEdit->property("dropDownOpen").toBool()) opacityChanged();
  };
  FView->OpacityEdit->OnShowDropDown = [this](TQDLComboTrackBar*) {
    FView->OpacityEdit->setProperty("dropDownOpen", true);
  };
  FView->OpacityEdit->OnHideDropDown = [this, opacityChanged](TQDLComboTrackBar*) {
    // The slider's moves while open make one change when it closes.
    FView->OpacityEdit->setProperty("dropDownOpen", false);
    opacityChanged();
    // The next change, from typing or the slider, starts its own undo step.
    FLayerOpacityUndoNeeded = true;
  };
  // Entering or leaving the field, and each drag on its label, start a new undo step.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
    // isAncestorOf also covers the field's inner editor, which is what actually takes the focus.
    for (QWidget* w : {Old, Now})
      if (w && (w == FView->OpacityEdit || FView->OpacityEdit->isAncestorOf(w))) FLayerOpacityUndoNeeded = true;
  });
  FView->OpacityLabel->installEventFilter(this);
  // The three buttons share one handler: it reads the pressed state of all three after the click
  // and lets NewLayerLocking merge it into the layer's current locking.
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
  connect(FView->CopyBtn, &QToolButton::clicked, this, [this] { RunMenuCommand("TDuplicateLayerCommand"); });
  connect(FView->MergeDownBtn, &QToolButton::clicked, this, [this] { MergeDown(); });
  connect(FView->SettingsBtn, &QToolButton::clicked, this, [this] { RunMenuCommand("TLayerPropertiesCommand"); });
  BuildMenus();

  // From here on the palette's access object forwards calls to this frame.
  TLiveFrame<TLayersFrame>::Frame = this;
  Subscribe({MessageClassOf<TDocumentsActiveChangedMessage>(), MessageClassOf<TKeyboardShortcutPressed>(),
             MessageClassOf<TPreferencesEntryChangedMessage>()},
            [this](const void*, const TMessage& Message) { Listen(Message); });
  // Sets the controls for whatever document Data() yields at this point; without one, everything
  // but the row tree's state is disabled.
  UpdateControls();
}

// The worker may still hand over a picture while the members are torn down; with the callback
// cleared, it no longer reaches this frame's view.
TLayersFrame::~TLayersFrame() { FThumbnails.OnReady = nullptr; }

void TLayersFrame::WireLayerView() {
  TQDLLayerView* view = FView->LayerView;
  view->OnGetItemsCount = [this] {
    TDocumentData* data = Data();
    // No document, or one without layer access, shows no rows.
    return data && data->Layer() ? int(data->Layer()->Count()) : 0;
  };
  view->OnCreateItem = [this](int Index, TQDLLayerViewItemOptions& Options, TQDLLayerViewItemID& ID) {
    TDocumentData* data = Data();
    const TPixelLayer* layer = data && data->Layer() && Index >= 0 ? data->Layer()->GetLayer(Index) : nullptr;
    if (!layer) return;
    // The pair lets LayerOf refuse this row once another document is shown.
    ID = {FDocumentID, layer->ID()};
    if (layer->Style() == TLayerStyle::Group) Options.Include(TQDLLayerViewItemOption::Group);
    if (layer->Options().Contains(TLayerOption::Grouped)) Options.Include(TQDLLayerViewItemOption::Children);
  };
  view->OnUpdateItem = [this](TQDLLayerViewItem* Item) {
    const TPixelLayer* layer = LayerOf(Item);
    if (!layer) return;
    const TLayerRow row = ReadLayerRow(*layer);
    Item->SetChecked(row.Visible);
    Item->setText(0, QString::fromStdString(row.Name));
    Item->setToolTip(0, QString::fromStdString(row.Name));
    // Any lock bit, not only All, shows the row as protected.
    Item->SetIsProtected(!row.Locking.Empty());
    Item->SetColor(row.Color.ToAlphaColor());
    // Whether a group is open is kept in the document (and its file).
    if (row.Group) Item->setExpanded(row.Expanded);
  };
  view->OnGetItemPreview = [this](TQDLLayerViewItem* Item) {
    try {
      return RowPicture(Item);
    } catch (...) {
      return QImage();
    }
  };
  FThumbnails.OnReady = [this](int32_t DocumentID, int32_t LayerID) {
    // Pictures for a document not shown are kept in the cache; only the shown one's row is
    // refreshed.
    if (DocumentID == FDocumentID)
      FView->LayerView->UpdateItem({DocumentID, LayerID}, {TQDLLayerViewUpdateOption::Preview});
  };
  view->OnChange = [this](TQDLLayerView* Sender) { LayerChosen(Sender->GetSelectedItem()); };
  view->OnChangeCheck = [this](TQDLLayerViewItem* Item) {
    // Visibility changes only through the command, so it lands in the undo history.
    if (!Updating() && !Blocked() && FCommandFactory) {
      // The command calls the palette back with the layer's new state.
      ToggleVisibility(Item->ID.Layer);
      return;
    }
    // Nothing runs: the eye goes back to what the document holds.
    TOwnWritesScope update(this);
    FView->LayerView->UpdateItem(Item, {TQDLLayerViewUpdateOption::Properties});
  };
  view->OnChangeProtected = [this](TQDLLayerViewItem* Item) { ProtectedClicked(Item); };
  view->OnChangeExpanded = [this](TQDLLayerViewItem* Item) {
    if (Updating()) return;
    // The open state is written straight into the group, with no command; the static_cast is taken
    // only after the Style check.
    if (TPixelLayer* layer = LayerOf(Item); layer && layer->Style() == TLayerStyle::Group)
      static_cast<TGroupLayer*>(layer)->SetExpanded(Item->isExpanded());
  };
  connect(view, &QTreeWidget::itemDoubleClicked, this, [this] {
    // The same condition that enables the settings button.
    if (!Updating() && FView->SettingsBtn->isEnabled()) RunMenuCommand("TLayerPropertiesCommand");
  });
  // Ctrl+click and right-click on rows are caught by eventFilter before the tree handles them.
  view->viewport()->installEventFilter(this);
}

TPixelLayer* TLayersFrame::LayerOf(const TQDLLayerViewItem* Item) const {
  TDocumentData* data = Data();
  // A row of another document, a missing document or a layer ID no longer present gives null.
  if (!Item || Item->ID.Document != FDocumentID || !data || !data->Layer()) return nullptr;
  return data->Layer()->GetByID(Item->ID.Layer);
}

QImage TLayersFrame::RowPicture(const TQDLLayerViewItem* Item) {
  TDocumentData* data = Data();
  const TPixelLayer* layer = LayerOf(Item);
  if (!layer) return {};
  // Twice as wide as high at most: a wide document keeps its shape beside the name.
  const int side = std::max(FView->RowHeight() - 4, 4);
  const TSize bound{side * 2, side};
  const TPreviewGeometry geometry = PreviewGeometry(data->Width(), data->Height(), bound);
  if (geometry.Size.Width <= 0 || geometry.Size.Height <= 0) return {};
  const QSize size(geometry.Size.Width, geometry.Size.Height);
  if (layer->Style() != TLayerStyle::Pixel) return KindPicture(layer->Style(), size);
  // May queue a render and return a null image; the picture arrives later through OnReady.
  QImage picture = FThumbnails.Get(FDocumentID, data, layer->ID(), bound);
  // A row that already shows a picture gets the null image as it stands, so its old picture
  // remains.
  if (picture.isNull() && Item->Thumbnail().isNull()) {
    // Black until the worker delivers, so the row holds its place.
    picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
  }
  return picture;
}

void TLayersFrame::BuildMenus() {
  FFrameMenu = new QMenu(this);
  // The object names are the keys UpdateMenuEntries looks up; an action renamed here loses its
  // rule.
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
  FFrameMenu->addAction(Tr("Expand Layer"), this, [this] { ExtendLayer(); })
      ->setObjectName(QStringLiteral("MenuFrameExpand"));
  QMenu* tags = FFrameMenu->addMenu(Tr("Color Tag"));
  tags->setObjectName(QStringLiteral("MenuFrameColorTag"));
  for (int tag = 0; tag < int(LayerColorNames().size()); ++tag) {
    // Tag is captured by value, so each entry sets its own tag.
    QAction* action = tags->addAction(Tr(LayerColorNames()[size_t(tag)]), this, [this, tag] { SetColorTag(tag); });
    const TLayerColor color = IndexToLayerColor(tag);
    // A tag whose colour is not Valid gets no swatch.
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
  connect(FFrameMenu, &QMenu::aboutToShow, this, [this, options] {
    const bool layer = ActiveLayer() != nullptr;
    // Without an active layer every entry but the options is disabled; the Color Tag submenu has
    // no rule in UpdateMenuEntries, so with a layer it stays enabled.
    for (QAction* action : FFrameMenu->actions()) action->setEnabled(layer || action == options);
    if (layer) UpdateMenuEntries(FFrameMenu);
  });
  SetMenu(FFrameMenu);

  // The menus of a row: a pixel or text layer's, a group's.
  FPixelMenu = new QMenu(this);
  FPixelMenu->setObjectName(QStringLiteral("PixelPopupMenu"));
  FPixelMenu->addAction(Tr("Layer Properties..."), this, [this] { RunMenuCommand("TLayerPropertiesCommand"); })
      ->setObjectName(QStringLiteral("MenuPixelProperties"));
  FPixelMenu
      ->addAction(Tr("Layer from Background..."), this,
                  [this] { RunDialogCommand("BackgroundToLayer", "TBackgroundToLayerForm"); })
      ->setObjectName(QStringLiteral("MenuPixelConvert"));
  FPixelMenu->addSeparator();
  FPixelMenu->addAction(Tr("Duplicate Layer..."), this, [this] { RunMenuCommand("TDuplicateLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuPixelDuplicate"));
  FPixelMenu->addAction(Tr("Delete Layer"), this, [this] { DeleteLayer(); })
      ->setObjectName(QStringLiteral("MenuPixelDelete"));
  FPixelMenu->addSeparator();
  FPixelMenu->addAction(Tr("Expand Layer"), this, [this] { ExtendLayer(); })
      ->setObjectName(QStringLiteral("MenuPixelExpand"));
  FGroupMenu = new QMenu(this);
  FGroupMenu->setObjectName(QStringLiteral("GroupPopupMenu"));
  FGroupMenu->addAction(Tr("Layer Group Properties..."), this, [this] { RunMenuCommand("TLayerPropertiesCommand"); })
      ->setObjectName(QStringLiteral("MenuGroupProperties"));
  FGroupMenu->addSeparator();
  FGroupMenu->addAction(Tr("Duplicate Layer Group..."), this, [this] { RunMenuCommand("TDuplicateLayerCommand"); })
      ->setObjectName(QStringLiteral("MenuGroupDuplicate"));
  FGroupMenu->addAction(Tr("Delete Layer Group"), this, [this] { DeleteLayer(); })
      ->setObjectName(QStringLiteral("MenuGroupDelete"));
  for (QMenu* menu : {FPixelMenu, FGroupMenu})
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuEntries(menu); });
}

TDocumentData* TLayersFrame::Data() const {
  // A negative ID means no document; a closed one gives null from IDocuments.
  if (FDocumentID < 0 || !FDocuments) return nullptr;
  const auto document = FDocuments->Get(FDocumentID);
  return document ? document->Data() : nullptr;
}

TPixelLayer* TLayersFrame::ActiveLayer() const {
  TDocumentData* data = Data();
  return data && data->Layer() ? data->Layer()->Active() : nullptr;
}

void TLayersFrame::Listen(const TMessage& Message) {
  if (typeid(Message) == typeid(TDocumentsActiveChangedMessage)) {
    const auto& changed = static_cast<const TDocumentsActiveChangedMessage&>(Message);
    // ValueA is the document left, ValueB the one now active.
    const int32_t previous = changed.ValueA(), next = changed.ValueB();
    HandOver([this, previous, next] {
      // The last document closed: its pictures go.
      if (previous == -1 && FDocumentID != -1) FThumbnails.Clear(FDocumentID);
      SetDocument(next);
      // With no next document the rows stay cleared by SetDocument; otherwise everything is built
      // anew.
      if (next != -1) Update(-1, {TFrameUpdateOption::AllItems});
    });
  } else if (typeid(Message) == typeid(TPreferencesEntryChangedMessage)) {
    // Only a style change alters the glyphs; other preference entries are ignored.
    if (static_cast<const TPreferencesEntryChangedMessage&>(Message).Value() != TPreferencesEntry::Style) return;
    HandOver([this] {
      // The glyphs of groups and text layers are drawn in the style's ink.
      FThumbnails.Clear();
      TOwnWritesScope update(this);
      FView->LayerView->UpdateItems({TQDLLayerViewUpdateOption::Preview});
    });
  } else if (typeid(Message) == typeid(TKeyboardShortcutPressed)) {
    const auto& pressed = static_cast<const TKeyboardShortcutPressed&>(Message);
    // Only custom shortcuts are handled, and of them only the two below; any other ID does
    // nothing.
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

void TLayersFrame::SetDocument(int32_t DocumentID) {
  // The same document again keeps its rows; a new one clears them, and Update with AllItems builds
  // them.
  if (DocumentID == FDocumentID) return;
  FDocumentID = DocumentID;
  {
    TOwnWritesScope update(this);
    FView->LayerView->ClearItems();
  }
  UpdateControls();
}

void TLayersFrame::Update(int32_t SelectedItem, TFrameUpdateOptions Options) {
  TDocumentData* data = Data();
  // SelectedItem is a layer ID, not an index.
  if (!data || !data->Layer()) return;
  TOwnWritesScope update(this);
  using O = TFrameUpdateOption;
  using V = TQDLLayerViewUpdateOption;
  const TQDLLayerViewItemID id{FDocumentID, SelectedItem};
  if (Options.Contains(O::AllPreviews)) {
    // Cleared before any rebuild, so rebuilt rows request fresh pictures; when AllItems is set the
    // rebuild refreshes the previews itself.
    FThumbnails.Clear(FDocumentID);
    if (!Options.Contains(O::AllItems)) FView->LayerView->UpdateItems({V::Preview});
  }
  if (Options.Contains(O::AllItems)) {
    Rebuild();
    SelectActiveRow();
  }
  // For an ID that is no layer of the document, -1 included, the Selected options are skipped; the
  // controls are still refreshed.
  if (data->Layer()->GetByID(SelectedItem)) {
    if (Options.Contains(O::Selected)) FView->LayerView->SelectItem(id);
    if (Options.Contains(O::SelectedItem)) FView->LayerView->UpdateItem(id, {V::Properties});
    if (Options.Contains(O::SelectedPreview)) {
      // Invalidated first, so the preview request that follows queues a new render while the row
      // keeps its old picture.
      FThumbnails.Invalidate(FDocumentID, SelectedItem);
      FView->LayerView->UpdateItem(id, {V::Preview});
    }
  }
  UpdateControls();
}

void TLayersFrame::Rebuild() {
  TOwnWritesScope update(this);
  FView->LayerView->BuildItems();
}

void TLayersFrame::SelectActiveRow() {
  TOwnWritesScope update(this);
  if (TPixelLayer* layer = ActiveLayer()) FView->LayerView->SelectItem(TQDLLayerViewItemID{FDocumentID, layer->ID()});
}

void TLayersFrame::UpdateControls() {
  TOwnWritesScope update(this);
  TDocumentData* data = Data();
  TPixelLayer* layer = ActiveLayer();
  const TLayerButtons buttons = data && layer ? LayerButtonsFor(*data, *layer) : TLayerButtons{};
  FView->LayerView->setEnabled(data != nullptr);
  for (QWidget* w : {static_cast<QWidget*>(FView->BlendmodeBox), static_cast<QWidget*>(FView->OpacityEdit),
                     static_cast<QWidget*>(FView->OpacityLabel), static_cast<QWidget*>(FView->LockLabel)})
    w->setEnabled(buttons.Blending);
  // A mode without entry gives -1 and clears the box; the change handler ignores that index.
  FView->BlendmodeBox->setCurrentIndex(buttons.Blending ? BlendModeToIndex(layer->BlendMode()) : 0);
  FView->OpacityEdit->SetValue(buttons.Blending ? layer->Opacity() : 100);
  const TLayerLocking locking = buttons.Blending ? layer->Locking() : TLayerLocking{};
  // All overrides the other two: they show unpressed and cannot be pressed while it holds.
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

void TLayersFrame::LayerChosen(const TQDLLayerViewItem* Item) {
  if (Updating()) return;
  TDocumentData* data = Data();
  const TPixelLayer* layer = LayerOf(Item);
  if (!layer || !data) return;
  // The active layer changes without a command, so the history does not record it.
  TLayerAccess& layers = *data->Layer();
  const int32_t index = layers.IndexOf(layer->ID());
  if (index < 0) return;
  if (layers.ActiveIndex() != index) {
    // Which layer is active is the palette's own change, made in the document itself.
    layers.SetActiveIndex(index);
    MarkDocumentModified();
  }
  // An opacity edit on the newly chosen layer starts its own undo step.
  FLayerOpacityUndoNeeded = true;
  UpdateControls();
}

void TLayersFrame::ProtectedClicked(TQDLLayerViewItem* Item) {
  // The lock mark of the background turns it into a layer; on other layers it only shows.
  TDocumentData* data = Data();
  const TPixelLayer* layer = LayerOf(Item);
  if (Updating() || !layer || !layer->IsBackground()) return;
  FView->LayerView->SelectItem(Item);
  const int32_t count = data->Statistics()->PixelLayerCount();
  // The new name counts pixel layers: with 3 of them it is "Layer 4".
  Run("BackgroundToLayer", std::make_unique<TBackgroundToLayerCommandParameter>(
                               layer->Index(), Format(Tr("Layer %d").toStdString().c_str(), count + 1), uint8_t(100),
                               TTesselBlendMode::Blend, TLayerColor::Default()));
}

void TLayersFrame::MarkDocumentModified() {
  TDocumentData* data = Data();
  // Only the first change marks the document, and only then does the documents service hear of it.
  if (!data || data->Modified()) return;
  data->SetModified(true);
  if (FDocuments) FDocuments->Update(FDocumentID);
}

bool TLayersFrame::eventFilter(QObject* Watched, QEvent* Event) {
  // A drag on the label starts a new undo step, as entering the field does.
  if (Watched == FView->OpacityLabel && Event->type() == QEvent::MouseButtonPress) FLayerOpacityUndoNeeded = true;
  if (Watched == FView->LayerView->viewport() && Event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    try {
      const QPoint at = mouse->position().toPoint();
      auto* item = static_cast<TQDLLayerViewItem*>(FView->LayerView->itemAt(at));
      const TPixelLayer* layer = LayerOf(item);
      const TQDLLayerViewPart part = FView->LayerView->PartAt(at);
      // Only the name and picture react; the eye, lock and arrow fall through to the view.
      const bool onName = part == TQDLLayerViewPart::Text || part == TQDLLayerViewPart::Preview;
      // Ctrl+click on a row selects the layer's content (Ctrl+Shift+click does not).
      if (layer && onName && !Updating() && mouse->button() == Qt::LeftButton &&
          (mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == Qt::ControlModifier) {
        FView->LayerView->SelectItem(item);
        RunMenuCommand("TSelectLayerContentCommand");
        return true;
      }
      if (mouse->button() == Qt::RightButton && !Updating() && !Blocked()) {
        if (layer) {
          FView->LayerView->SelectItem(item);
          (layer->Style() == TLayerStyle::Group ? FGroupMenu : FPixelMenu)->popup(mouse->globalPosition().toPoint());
        } else if (!item) {
          // Below the rows: the palette's own menu (new layer, merge, flatten, options).
          FFrameMenu->popup(mouse->globalPosition().toPoint());
        }
        // A right-click is consumed even on a row whose layer was not found, so the tree never
        // handles it.
        return true;
      }
    } catch (...) {
      // Nothing leaves an event handler; the click does nothing.
      return true;
    }
  }
  // Every other event goes on to the base frame.
  return TPaletteFrame::eventFilter(Watched, Event);
}

void TLayersFrame::Run(const char* Command, std::unique_ptr<TCommandParameter> Parameter) {
  // While blocked or without a factory the command is dropped silently.
  if (FCommandFactory && !Blocked()) FCommandFactory->Execute(Command, std::move(Parameter));
}

void TLayersFrame::RunMenuCommand(const char* ClassName) {
  if (FMenuCommandFactory && !Blocked()) FMenuCommandFactory->Execute(ClassName);
}

void TLayersFrame::ToggleVisibility(int32_t LayerID) {
  TDocumentData* data = Data();
  TPixelLayer* layer = data && data->Layer() ? data->Layer()->GetByID(LayerID) : nullptr;
  // Sends the layer's index and the negation of its current visibility: a visible layer gets
  // false.
  if (layer)
    Run("SetLayerVisibility",
        std::make_unique<TSetLayerVisibilityCommandParameter>(data->Layer()->IndexOf(LayerID), !layer->Visible()));
}

void TLayersFrame::ToggleExpanded(int32_t LayerID) {
  // As a click on the group's arrow: the row opens or closes and the group follows.
  if (TQDLLayerViewItem* item = FView->LayerView->GetItem({FDocumentID, LayerID});
      item && item->Options().Contains(TQDLLayerViewItemOption::Group))
    item->setExpanded(!item->isExpanded());
}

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
      {QStringLiteral("MenuPixelConvert"), layer && layer->IsBackground()},
      {QStringLiteral("MenuFrameExpand"), layer && layer->IsExtendable()},
      {QStringLiteral("MenuPixelExpand"), layer && layer->IsExtendable()},
      {QStringLiteral("MenuFrameMergeVisible"), layer && layer->Visible() && count > 1},
      {QStringLiteral("MenuFrameFlatten"), count > 1},
  };
  // Entries without a key in the map keep the state they had; the button states come from the last
  // UpdateControls.
  for (QAction* action : Menu->actions())
    if (const auto it = states.find(action->objectName()); it != states.end()) action->setEnabled(it->second);
}

void TLayersFrame::ExtendLayer() {
  if (TPixelLayer* layer = ActiveLayer(); layer && !Updating())
    Run("ExtendLayer", std::make_unique<TExtendLayerCommandParameter>(layer->Index()));
}

void TLayersFrame::SetColorTag(int Tag) {
  // Keeps the name; a tag outside 0..9 clears the colour, as tag 0 does.
  if (TPixelLayer* layer = ActiveLayer())
    Run("SetLayerProperties",
        std::make_unique<TSetLayerPropertiesCommandParameter>(layer->Index(), layer->Name(), IndexToLayerColor(Tag)));
}

void TLayersFrame::NewLayer() {
  TDocumentData* data = Data();
  if (!data || Updating()) return;
  // Named after the count of pixel layers plus one, like the background conversion, but with an
  // empty colour instead of the default one.
  const int32_t count = data->Statistics()->PixelLayerCount();
  Run("NewLayer", std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Pixel,
                                                              Format(Tr("Layer %d").toStdString().c_str(), count + 1),
                                                              uint8_t(100), TTesselBlendMode::Blend, TLayerColor{}));
}

void TLayersFrame::NewGroup() {
  TDocumentData* data = Data();
  if (!data || Updating()) return;
  const int32_t count = data->Statistics()->GroupLayerCount();
  Run("NewLayer", std::make_unique<TNewLayerCommandParameter>(TLayerStyle::Group,
                                                              Format(Tr("Group %d").toStdString().c_str(), count + 1),
                                                              uint8_t(0), TTesselBlendMode::Custom, TLayerColor{}));
}

bool TLayersFrame::ConfirmDelete(const TPixelLayer& Layer, bool& DeleteGrouped) const {
  DeleteGrouped = false;
  // Without the dialog helper the layer is deleted unasked, and grouped layers are never deleted
  // with it.
  if (!FDialogHelper) return true;
  return FDialogHelper->DeleteLayer(Layer.Name(), Layer.Style() == TLayerStyle::Group, DeleteGrouped);
}

void TLayersFrame::DeleteLayer() {
  TPixelLayer* layer = ActiveLayer();
  // The button's enabled state is the rule for the menu entries too, so they cannot delete what
  // the button refuses.
  if (!layer || Updating() || !FView->DeleteBtn->isEnabled() || Blocked()) return;
  // A layer is gone for good once the history forgets it: the user confirms first.
  bool deleteGrouped = false;
  if (!ConfirmDelete(*layer, deleteGrouped)) return;
  Run("DeleteLayer", std::make_unique<TDeleteLayerCommandParameter>(layer->Index(), deleteGrouped));
}

void TLayersFrame::MoveLayer(bool Up) {
  TPixelLayer* layer = ActiveLayer();
  if (!layer || Updating()) return;
  Run("MoveLayer", std::make_unique<TMoveLayerCommandParameter>(
                       layer->Index(), Up ? TMoveLayerDirection::BringForward : TMoveLayerDirection::SendBackward));
}

void TLayersFrame::MergeDown() {
  if (TPixelLayer* layer = ActiveLayer(); layer && !Updating())
    Run("MergeLayerDown", std::make_unique<TMergeLayerDownCommandParameter>(layer->Index()));
}

void TLayersFrame::ShowOptions() {
  if (Blocked()) return;
  // The form starts from the current size; anything but Accepted leaves everything as it was.
  TThumbnailOptionsForm form(Tr("Layers Palette Options"), window());
  form.SetThumbnailSize(TThumbnailSize(FView->LayerView->ThumbnailSize()));
  if (ExecModal(form) != QDialog::Accepted) return;
  SetThumbnailSize(form.ThumbnailSize());
}

void TLayersFrame::SetThumbnailSize(TThumbnailSize Size) {
  // Pictures of the old size are of no use any more.
  FThumbnails.Clear();
  TOwnWritesScope update(this);
  // Inside the scope, so rows rebuilt at the new size do not count as user edits.
  FView->LayerView->SetThumbnailSize(TQDLLayerViewThumbnailSize(Size));
}

bool TLayersFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // A missing key keeps the current size; an unknown name gives Default; true either way.
  if (const auto it = Values->find("Layers.ThumbnailSize"); it != Values->end())
    SetThumbnailSize(TThumbnailSize(EnumFromNameDef(it->second, TLayersThumbnailSize::Default)));
  return true;
}

// Writes the size's name under the same key LoadSession reads.
bool TLayersFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  (*Values)["Layers.ThumbnailSize"] = EnumName(TLayersThumbnailSize(FView->LayerView->ThumbnailSize()));
  return true;
}

}  // namespace velvorin
