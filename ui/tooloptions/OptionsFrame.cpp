/*
 * Builds one horizontal row of controls from a tool's option rows and keeps them in step with the
 * tool. The constructor builds every row under the UpdateCount guard, makes the tool's popup menu
 * when the rows bring no popup handler, subscribes to the messages that should refresh the panel,
 * and then reads the tool once. A control's change goes through RowChange to the rows' Change, and
 * every control is then reread by UpdateControls, which raises the same guard so that values
 * written into controls are not sent back as changes. Incoming messages are sorted by
 * MessageListener and run on the main thread through OnMainThread, which drops queued work once
 * the panel is gone.
 */
#include "ui/tooloptions/OptionsFrame.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "platform/Thread.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/base/Common.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/PopupMenuButton.h"
#include "ui/tooloptions/ApplyCancelFrame.h"
#include "ui/tooloptions/RowKit.h"

namespace velvorin {

TToolOptionsFrame::TToolOptionsFrame(std::unique_ptr<TOptionRows> Rows, std::shared_ptr<IMessenger> Messenger,
                                     std::shared_ptr<IApplyCancelFrameFactory> ApplyCancel, QWidget* Parent)
    : QFrame(Parent), FRows(std::move(Rows)), FMessenger(std::move(Messenger)), FApplyCancel(std::move(ApplyCancel)) {
  // The same name labels every GuardFramework call in this panel.
  setObjectName(QString::fromStdString(EnumName(FRows->Tool())) + QStringLiteral("ToolOptionsFrame"));
  setFixedHeight(FrameHeight);
  FLayout = new QHBoxLayout(this);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(4);
  // The three per-row vectors are sized to the row count before any row is built, so each BuildRow
  // fills its own slot, and later code indexes them by row.
  FControls.assign(FRows->Rows().size(), nullptr);
  FRowWidgets.assign(FRows->Rows().size(), {});
  FCustomUpdates.assign(FRows->Rows().size(), {});
  {
    // Setting up a control's range may report a change: none of it reaches the tool.
    TUpdateCountScope building(FRows->UpdateCount);
    for (size_t i = 0; i < FRows->Rows().size(); ++i) BuildRow(i);
  }
  FLayout->addStretch(1);
  // A tool with its own OnPopup handler gets no menu here, so FToolPopupMenu stays null for it.
  if (!FRows->OnPopup) BuildToolPopupMenu();

  if (FMessenger) {
    // These two classes are always heard; the ones below are added only when the rows use them,
    // e.g. the popup message only when an OnPopup handler or a menu exists.
    std::vector<TMessageClass> classes{MessageClassOf<TStartupShutdownTaskExecutedMessage>(),
                                       MessageClassOf<TToolsResetMessage>()};
    if (!FRows->Shortcuts.empty()) classes.push_back(MessageClassOf<TKeyboardShortcutPressed>());
    // FToolPopupMenu is still null here when BuildToolPopupMenu added no action.
    if (FRows->OnPopup || FToolPopupMenu) classes.push_back(MessageClassOf<TToolsShowPopupMessage>());
    if (FRows->EditingMessage) classes.push_back(*FRows->EditingMessage);
    for (const TOptionRows::TMessageAction& action : FRows->MessageActions) classes.push_back(action.Class);
    classes.insert(classes.end(), FRows->RefreshMessages.begin(), FRows->RefreshMessages.end());
    TMessageListener listener;
    // The listener captures this; the destructor unsubscribes it before any member goes.
    listener.Method = [this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); };
    FMessageSubscriptions.Subscribe(*FMessenger, listener, classes);
  }
  // CheckSettings runs before the first read, so the controls start from the values it settles.
  if (FRows->CheckSettings) FRows->CheckSettings();
  UpdateControls();
}

TToolOptionsFrame::~TToolOptionsFrame() {
  // Unsubscribing first keeps messages from reaching a panel that is being torn down; clearing the
  // drop-down callbacks below keeps a late hide from lowering UpdateCount and calling Change on
  // rows already destroyed.
  if (FMessenger) FMessageSubscriptions.Unsubscribe(*FMessenger);
  // A drop-down still open hides while the children go, after the rows have gone.
  for (QWidget* control : FControls)
    if (auto* edit = qobject_cast<TQDLComboTrackBar*>(control)) edit->OnShowDropDown = edit->OnHideDropDown = nullptr;
}

// One such callback is made per row and handed to the kit's builder through TRowKit; the builders
// call it with the control's new value.
std::function<void(double)> TToolOptionsFrame::RowChange(size_t Index) {
  return [this, Index](double Value) {
    // While the guard is up (the panel writing its controls, a slider drop-down open)
    // the control keeps what it shows.
    if (FRows->UpdateCount != 0) return;
    // The write and the reread run together inside GuardFramework, so a reread happens after every
    // change, not only when the value differs.
    GuardFramework(objectName().toStdString(), [&] {
      FRows->Change(Index, Value);
      // A refused or clamped value shows what the tool holds now.
      UpdateControls();
    });
  };
}

void TToolOptionsFrame::BuildRow(size_t Index) {
  const TOptionRow& row = FRows->Rows()[Index];
  // The place collects every widget the builder adds to the layout; they become the row's
  // FRowWidgets entry, shown, hidden, enabled and disabled together.
  TBarPlace place(*FLayout);
  const TRowKit kit{this, place, row.Name, row.Caption, RowChange(Index)};
  // The kit's builder for the row's kind.
  QWidget* control = std::visit([&](const auto& Part) { return BuildPart(kit, Index, Part); }, row.Part);
  FControls[Index] = control;
  FRowWidgets[Index] = std::move(place.Widgets);
  // A null control (separator, menu-only action) still keeps its widgets for visibility, but gets
  // no width or tooltip.
  if (!control) return;
  if (row.Width > 0) control->setFixedWidth(row.Width);
  // Modes rows take their tooltips from Part.Hints per button, so the row's hint is not put on the
  // first button.
  if (!row.Hint.empty() && row.Kind() != TOptionKind::Modes) control->setToolTip(TranslatedCaption(row.Hint));
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t Index, const TOptionNumber& Part) {
  const TOptionRow& row = FRows->Rows()[Index];
  TNumberLook look;
  look.Style = Part.Dial ? TNumberStyle::Dial : TNumberStyle::Box;
  look.Min = row.Min;
  look.Max = row.Max;
  // A SuffixSource text is filled later by UpdateControls, which finds the label named after the
  // row plus "SuffixLabel".
  look.HasSuffix = !Part.Suffix.empty() || Part.SuffixSource;
  look.Suffix = Part.Suffix;
  QWidget* control = BuildNumber(Kit, look);
  auto* edit = qobject_cast<TQDLComboTrackBar*>(control);
  // A builder that gives back something other than a combo track bar gets no focus or drop-down
  // handling.
  if (!edit) return control;
  if (Part.OnFocusChange) {
    edit->Edit()->installEventFilter(this);
    // The pair ties the text field to its row, so eventFilter can call that row's OnFocusChange.
    FFocusWatched.emplace_back(edit->Edit(), Index);
  }
  if (Part.ChangeOnClose) {
    // With ChangeOnClose, opening the drop-down raises UpdateCount so RowChange ignores the
    // slider's moves; closing lowers it first and then sends the value once. Dragging from 10 to
    // 50 gives Change only 50.
    edit->OnShowDropDown = [this](TQDLComboTrackBar*) { ++FRows->UpdateCount; };
    edit->OnHideDropDown = [this, change = Kit.Change](TQDLComboTrackBar* Sender) {
      --FRows->UpdateCount;
      change(Sender->Value());
    };
  }
  return edit;
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t Index, const TOptionCheck& Part) {
  return BuildCheck(Kit, TCheckLook{Part.Image, FRows->Rows()[Index].Hint});
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t Index, const TOptionChoice& Part) {
  const TOptionRow& row = FRows->Rows()[Index];
  TChoiceLook look;
  // A box of offered items is filled as the panel reads the tool; the names of a
  // changing list are shown as they are.
  if (!Part.ItemShown)
    for (const std::string& item : FRows->Items(Index))
      look.Items << (Part.ItemsSource ? QString::fromStdString(item) : TranslatedCaption(item));
  look.FontSamples = Part.FontSamples;
  // Without a row width, the look's own default minimum width stays.
  look.MinWidth = row.Width > 0 ? row.Width : look.MinWidth;
  return BuildChoice(Kit, look);
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t, const TOptionModes& Part) {
  // The whole mode group is built, and its first button is the row's control.
  return BuildModes(Kit, Part.Hints, Part.Images)->button(0);
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t Index, const TOptionAction& Part) {
  // A menu-only action gets no button; BuildToolPopupMenu offers it as a menu item only.
  return Part.MenuOnly ? nullptr : BuildAction(Kit, Part.Image, FRows->Rows()[Index].Hint);
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t, const TOptionSeparator&) {
  // No control is kept, but the separator's widgets are still in the row's place list.
  BuildSeparator(Kit);
  return nullptr;
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t, const TOptionApplyCancel&) {
  auto* place = new QWidget(this);
  place->setObjectName(QStringLiteral("ApplyCancelLayout"));
  place->setFixedHeight(FrameHeight);
  // Apply sends 1 and cancel sends 0 to the row's change, the same values the popup menu's Apply
  // and Cancel items use; without a factory the place stays empty.
  if (FApplyCancel)
    FApplyCancel->CreateAndAttachTo(
        place, [change = Kit.Change](QObject*) { change(1); }, [change = Kit.Change](QObject*) { change(0); });
  Kit.Place.AddControl(place);
  return place;
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t Index, const TOptionColor&) {
  // A colour row goes through Pick rather than Change, and does not check the UpdateCount guard.
  return BuildColor(Kit, [this, Index] {
    GuardFramework(objectName().toStdString(), [&] {
      FRows->Pick(Index);
      UpdateControls();
    });
  });
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t, const TOptionCustom&) {
  // An empty place until the panel's maker supplies the control (SetCustomControl).
  auto* place = new QWidget(this);
  place->setObjectName(QString::fromStdString(Kit.Name));
  // Zero size keeps the empty place from taking room until SetCustomControl replaces it.
  place->setFixedSize(0, 0);
  return PlacePresetBox(Kit, place);
}

QWidget* TToolOptionsFrame::BuildPart(const TRowKit& Kit, size_t Index, const TOptionMenu& Part) {
  std::vector<TMenuChoice> choices;
  for (size_t m = 0; m < Part.Items.size(); ++m) {
    // An item named "-" or without a matching entry in ItemValues gets -1. Items {"A","-","B"}
    // with ItemValues {0,1,2} give 0, -1, 2.
    const int32_t value = m < Part.ItemValues.size() && Part.Items[m] != "-" ? Part.ItemValues[m] : -1;
    // A missing image is passed as -1.
    choices.push_back({value, TranslatedCaption(Part.Items[m]), m < Part.Images.size() ? Part.Images[m] : -1});
  }
  QMenu* menu = nullptr;
  QToolButton* button = BuildMenu(Kit, choices, menu);
  // What is offered and checked is read as the menu opens.
  connect(menu, &QMenu::aboutToShow, this, [this, Index, menu, change = Kit.Change] {
    GuardFramework(objectName().toStdString(), [&] {
      const TOptionRow& row = FRows->Rows()[Index];
      const auto& shown = std::get<TOptionMenu>(row.Part);
      if (shown.MenuSource) {
        menu->clear();
        for (const auto& [caption, value] : shown.MenuSource())
          AddMenuChoice(*menu, QString::fromStdString(row.Name), {value, QString::fromStdString(caption)}, change);
      }
      MarkMenuChoice(*menu, FRows->Value(Index), shown.ValueEnabled);
    });
  });
  return button;
}

void TToolOptionsFrame::UpdateControls() {
  // The guard stays up for the whole read, so changes the controls report while being set stop in
  // RowChange.
  TUpdateCountScope guard(FRows->UpdateCount);
  for (size_t i = 0; i < FRows->Rows().size(); ++i) {
    const TOptionRow& row = FRows->Rows()[i];
    const bool applyCancel = row.Kind() == TOptionKind::ApplyCancel;
    // Visibility is touched only for rows with a Visible rule, or for the apply-cancel row when an
    // editing message is known; that row is shown only while Editing is true.
    if (row.Visible || (applyCancel && FRows->EditingMessage)) {
      const bool visible = applyCancel ? FRows->Editing : row.Visible();
      for (QWidget* widget : FRowWidgets[i]) widget->setVisible(visible);
    }
    // Rows without an Enabled rule keep whatever state their widgets have.
    if (row.Enabled) {
      const bool enabled = FRows->Enabled(i);
      for (QWidget* widget : FRowWidgets[i]) widget->setEnabled(enabled);
    }
    // The custom update and the suffix text run before the Get check below, so they also run for
    // rows with no value.
    if (FCustomUpdates[i]) FCustomUpdates[i]();
    if (const auto* number = row.If<TOptionNumber>(); number && number->SuffixSource)
      if (auto* suffix = findChild<QLabel*>(QString::fromStdString(row.Name) + QStringLiteral("SuffixLabel")))
        suffix->setText(TranslatedCaption(number->SuffixSource()));
    QWidget* control = FControls[i];
    // Rows without a control or without a Get stop here.
    if (!control || !row.Get) continue;
    const int32_t value = FRows->Value(i);
    const auto* menu = row.If<TOptionMenu>();
    if (auto* menuButton = qobject_cast<TQDLPopupMenuButton*>(control); menu && menuButton) {
      ShowMenuValue(*menu, *menuButton, value);
      continue;
    }
    const auto* choice = row.If<TOptionChoice>();
    if (auto* box = qobject_cast<QComboBox*>(control); choice && box) {
      // A changing list is refilled on every read; with ItemShown the box holds only the offered
      // items, and findData gives -1 (no selection) when the value's item is hidden.
      if (choice->ItemsSource) RefillChoiceBox(*box, choice->ItemsSource());
      if (choice->ItemShown) {
        FillChoiceBox(i);
        box->setCurrentIndex(box->findData(value));
        continue;
      }
    }
    // Every other control, including choice boxes without ItemShown, takes the value directly.
    ShowValue(control, value);
  }
}

void TToolOptionsFrame::RefillChoiceBox(QComboBox& Box, const std::vector<std::string>& Items) {
  QStringList items;
  for (const std::string& item : Items) items << QString::fromStdString(item);
  QStringList shown;
  for (int i = 0; i < Box.count(); ++i) shown << Box.itemText(i);
  // An unchanged list leaves the box and its current item alone; the comparison is by text.
  if (items == shown) return;
  Box.clear();
  Box.addItems(items);
}

void TToolOptionsFrame::ShowMenuValue(const TOptionMenu& Menu, QToolButton& Button, int32_t Value) {
  // A single image serves every value; otherwise the value picks the image, with negative values
  // taken as 0. Value 2 with three images picks the third; an index past the end passes -1.
  const size_t image = Menu.ButtonImages.size() == 1 ? 0 : static_cast<size_t>(std::max(Value, 0));
  const QIcon icon = SharedButtonImage(image < Menu.ButtonImages.size() ? Menu.ButtonImages[image] : -1);
  Button.setIcon(icon);
  // The text is set only when no icon came back.
  if (!icon.isNull()) return;
  // Without the shared pictures the button names the value's first letter.
  for (size_t m = 0; m < Menu.Items.size() && m < Menu.ItemValues.size(); ++m)
    if (Menu.ItemValues[m] == Value) Button.setText(TranslatedCaption(Menu.Items[m]).left(1));
}

void TToolOptionsFrame::FillChoiceBox(size_t Index) {
  auto* box = qobject_cast<QComboBox*>(FControls[Index]);
  if (!box) return;
  // The box must hold exactly the offered item indices, in order. With four items and items 0, 2
  // and 3 offered, it needs three entries whose data is 0, 2 and 3.
  const std::vector<std::string> items = FRows->Items(Index);
  std::vector<int> shown;
  for (size_t i = 0; i < items.size(); ++i)
    if (FRows->ItemShown(Index, i)) shown.push_back(static_cast<int>(i));
  bool same = box->count() == static_cast<int>(shown.size());
  for (int i = 0; same && i < box->count(); ++i) same = box->itemData(i).toInt() == shown[size_t(i)];
  if (same) return;
  // Blocking the signals keeps the clear and the adds from reporting a change.
  const QSignalBlocker blocker(box);
  box->clear();
  // Each entry's data is its item index, the value UpdateControls looks up with findData.
  for (int item : shown) box->addItem(TranslatedCaption(items[size_t(item)]), item);
}

QAction* TToolOptionsFrame::AddMenuAction(const char* Name, const QString& Text, size_t Row, int32_t Value) {
  // The menu is made with its first action, so a null FToolPopupMenu means no action was ever
  // added.
  if (!FToolPopupMenu) {
    FToolPopupMenu = new QMenu(this);
    FToolPopupMenu->setObjectName(QStringLiteral("ToolPopupMenu"));
    // Each opening rereads the checks, visibility and enabled state.
    connect(FToolPopupMenu, &QMenu::aboutToShow, this,
            [this] { GuardFramework(objectName().toStdString(), [this] { UpdateToolPopupMenu(); }); });
  }
  QAction* action = FToolPopupMenu->addAction(Text);
  action->setObjectName(QString::fromLatin1(Name));
  connect(action, &QAction::triggered, this, [this, Row, Value] {
    GuardFramework(objectName().toStdString(), [&] {
      // A check item turns its option over.
      const bool check = FRows->Rows()[Row].Kind() == TOptionKind::Check;
      // A Check item ignores its value and flips the option: 0 becomes 1, any other value becomes
      // 0.
      FRows->Change(Row, check ? (FRows->Value(Row) ? 0 : 1) : Value);
      UpdateControls();
    });
  });
  return action;
}

void TToolOptionsFrame::AddMenuOptions(size_t Index) {
  const TOptionRow& row = FRows->Rows()[Index];
  // A separator goes between groups only, never before the first.
  if (FToolPopupMenu && !FToolPopupMenu->actions().isEmpty()) FToolPopupMenu->addSeparator();
  const bool check = row.Kind() == TOptionKind::Check;
  const std::vector<std::string> items = FRows->Items(Index);
  // The text is the row's MenuItems entry when there is one, then the row caption for a Check row,
  // then the item's name, else empty.
  auto caption = [&](size_t Item) {
    if (Item < row.MenuItems.size()) return row.MenuItems[Item];
    if (check) return row.Caption;
    return Item < items.size() ? items[Item] : std::string();
  };
  const std::string name = "MenuTool" + row.Name;
  // A Check row gives one item with value -1; any other row gives one item per entry of Items,
  // whose value is its index.
  const size_t count = check ? 1 : items.size();
  for (size_t item = 0; item < count; ++item) {
    const int32_t value = check ? -1 : static_cast<int32_t>(item);
    // Only a row with several items numbers the names, e.g. "MenuToolSize0" and "MenuToolSize1".
    const std::string itemName = count > 1 ? name + std::to_string(item) : name;
    QAction* action = AddMenuAction(itemName.c_str(), TranslatedCaption(caption(item)), Index, value);
    action->setCheckable(true);
    FMenuItems.push_back(TMenuItem{action, Index, value});
  }
}

void TToolOptionsFrame::BuildToolPopupMenu() {
  // Apply and cancel first, then the tool's actions, then each option that the menu
  // offers as a group of its own (or the options before the actions, as the tool asks).
  const auto& rows = FRows->Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Kind() == TOptionKind::ApplyCancel) {
      // These two items are not put in FMenuItems, so UpdateToolPopupMenu never enables or
      // disables them.
      AddMenuAction("MenuToolApply", TranslatedCaption("Apply"), i, 1);
      AddMenuAction("MenuToolCancel", TranslatedCaption("Cancel"), i, 0);
    }
  auto options = [&] {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].InMenu) AddMenuOptions(i);
  };
  if (FRows->MenuOptionsFirst) options();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto* part = rows[i].If<TOptionAction>();
    // Only actions that have a factory-made button or are menu-only appear; they call Change with
    // 0.
    if (part && (part->ThroughFactory || part->MenuOnly)) {
      if (part->MenuSeparator && FToolPopupMenu) FToolPopupMenu->addSeparator();
      // Items of the menu alone carry their row's name; a button's twin is an action.
      const std::string name = part->MenuOnly ? "MenuTool" + rows[i].Name : std::string("MenuToolAction");
      QAction* action = AddMenuAction(name.c_str(), TranslatedCaption(rows[i].Caption), i, 0);
      // Offered as the row's rule allows, like its button.
      if (rows[i].Enabled) FMenuItems.push_back(TMenuItem{action, i, ActionItem});
    }
  }
  if (!FRows->MenuOptionsFirst) options();
}

void TToolOptionsFrame::UpdateToolPopupMenu() {
  for (const TMenuItem& item : FMenuItems) {
    // Every recorded item follows its row's Enabled rule; action items get nothing more.
    item.Action->setEnabled(FRows->Enabled(item.Row));
    if (item.Item == ActionItem) continue;
    const int32_t value = FRows->Value(item.Row);
    // A Check item is checked when the value is nonzero; an item of a list is shown when ItemShown
    // offers it and checked when the value equals its index.
    if (item.Item < 0) {
      item.Action->setChecked(value != 0);
    } else {
      item.Action->setVisible(FRows->ItemShown(item.Row, size_t(item.Item)));
      item.Action->setChecked(value == item.Item);
    }
  }
}

bool TToolOptionsFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) {
    // The box's own drop-down takes the focus while its slider is dragged: that is
    // still the same edit.
    if (static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason)
      for (const auto& [object, row] : FFocusWatched)
        if (object == Watched)
          GuardFramework(objectName().toStdString(),
                         [this, row = row] { std::get<TOptionNumber>(FRows->Rows()[row].Part).OnFocusChange(); });
  }
  // The event is always passed on, never consumed here.
  return QFrame::eventFilter(Watched, Event);
}

bool TToolOptionsFrame::SetCustomControl(const std::string& RowName, QWidget* Control, std::function<void()> Update) {
  const int index = FRows->IndexOf(RowName);
  // False when no row has that name, the row is not Custom, or Control is null; nothing changes
  // then.
  if (index < 0 || FRows->Rows()[size_t(index)].Kind() != TOptionKind::Custom || !Control) return false;
  QWidget* place = FControls[size_t(index)];
  Control->setParent(this);
  if (Control->objectName().isEmpty()) Control->setObjectName(QString::fromStdString(RowName));
  // replaceWidget returns the old layout item, which is deleted; the place itself is deleted only
  // after FRowWidgets stops pointing at it.
  delete FLayout->replaceWidget(place, Control);
  std::replace(FRowWidgets[size_t(index)].begin(), FRowWidgets[size_t(index)].end(), place, Control);
  delete place;
  // Reparenting hides a widget in Qt, so it is shown again here.
  Control->show();
  FControls[size_t(index)] = Control;
  FCustomUpdates[size_t(index)] = std::move(Update);
  // The tool is read at once so the new control shows the current value.
  UpdateControls();
  return true;
}

QWidget* TToolOptionsFrame::Control(const std::string& RowName) const {
  const int index = FRows->IndexOf(RowName);
  return index < 0 ? nullptr : FControls[size_t(index)];
}

void TToolOptionsFrame::OnMainThread(const std::function<void()>& Work) {
  // On the main thread the work runs at once, inside the caller's call.
  if (IsMainThread()) {
    Work();
    return;
  }
  // FAlive lives as long as the panel, so work handed over after the panel is destroyed is
  // skipped.
  std::weak_ptr<int> alive = FAlive;
  Synchronize([alive, Work] {
    if (!alive.expired()) Work();
  });
}

void TToolOptionsFrame::MessageListener(const void*, const TMessage& Message) {
  // The first message action whose class matches runs and ends the handling; it runs even while
  // the guard is up, and the reread is skipped in that case.
  for (const TOptionRows::TMessageAction& action : FRows->MessageActions) {
    if (MessageClassOf(Message) != action.Class) continue;
    // Also while the panel itself is asking the tool (its own apply ends a transform);
    // the hand-over is synchronous, so the message outlives it.
    const TMessage* message = &Message;
    OnMainThread([this, &action, message] {
      GuardFramework(objectName().toStdString(), [&] {
        action.Run(*message);
        if (FRows->UpdateCount == 0) UpdateControls();
      });
    });
    return;
  }
  if (FRows->EditingMessage && MessageClassOf(Message) == *FRows->EditingMessage) {
    // A message of the editing class that is not a bool value message is ignored.
    if (const auto* state = dynamic_cast<const TValueMessage<bool>*>(&Message)) {
      const bool editing = state->Value();
      // Also during the panel's own apply or cancel: the box hides when the edit ends.
      OnMainThread([this, editing] {
        FRows->Editing = editing;
        if (FRows->UpdateCount == 0) GuardFramework(objectName().toStdString(), [this] { UpdateControls(); });
      });
    }
    return;
  }
  // A change this panel is making itself comes back as its tool's message: the
  // controls show it already.
  if (FRows->UpdateCount != 0) return;
  if (const auto* pressed = dynamic_cast<const TKeyboardShortcutPressed*>(&Message)) {
    // Only custom shortcuts are handled; the controls are reread only when the rows' Shortcut
    // reports that it took the id.
    if (pressed->ValueA() != TKeyboardShortcutKind::Custom) return;
    const uint32_t id = pressed->ValueB();
    OnMainThread([this, id] {
      GuardFramework(objectName().toStdString(), [this, id] {
        if (FRows->Shortcut(id)) UpdateControls();
      });
    });
    return;
  }
  if (const auto* popup = dynamic_cast<const TToolsShowPopupMessage*>(&Message)) {
    // A popup request for another tool is ignored; OnPopup takes precedence over the menu, which
    // opens at the cursor.
    if (popup->Value() != FRows->Tool()) return;
    OnMainThread([this] {
      GuardFramework(objectName().toStdString(), [this] {
        if (FRows->OnPopup)
          FRows->OnPopup();
        else if (FToolPopupMenu)
          FToolPopupMenu->popup(QCursor::pos());
      });
    });
    return;
  }
  if (const auto* task = dynamic_cast<const TStartupShutdownTaskExecutedMessage*>(&Message)) {
    const auto& tasks = FRows->RefreshTasks;
    // Only the start-up or shutdown tasks listed in RefreshTasks refresh the panel, with
    // CheckSettings run before the read.
    if (std::find(tasks.begin(), tasks.end(), task->Value()) == tasks.end()) return;
    OnMainThread([this] {
      GuardFramework(objectName().toStdString(), [this] {
        if (FRows->CheckSettings) FRows->CheckSettings();
        UpdateControls();
      });
    });
    return;
  } else if (const auto* reset = dynamic_cast<const TToolsResetMessage*>(&Message)) {
    // A reset of another tool is ignored; this tool's reset falls through to the reread below.
    if (reset->Value() != FRows->Tool()) return;
  }
  // Every other message that gets this far, such as one of RefreshMessages, rereads all controls.
  OnMainThread([this] { GuardFramework(objectName().toStdString(), [this] { UpdateControls(); }); });
}

}  // namespace velvorin
