#include "ui/tooloptions/OptionsFrame.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCursor>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "platform/Thread.h"
#include "platform/ui/SvgImageList.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/base/Common.h"
#include "ui/controls/ArcDialEdit.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/PopupMenuButton.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/tooloptions/ApplyCancelFrame.h"

namespace velvorin {

namespace {

QString Translated(const std::string& Text) { return QString::fromStdString(TranslateText(Text)); }

QIcon ButtonIcon(int Index) {
  TSharedResources* shared = TSharedResources::Instance();
  if (!shared || Index < 0 || Index >= shared->ButtonImages->Count()) return {};
  return shared->ButtonImages->Icon(Index);
}

QString ControlName(const TOptionRow& Row, const char* Suffix) {
  return QString::fromStdString(Row.Name) + QString::fromLatin1(Suffix);
}

// A label in front of a box; it scrubs a numeric box when dragged over.
TQDLLabel* RowLabel(QWidget* Parent, const TOptionRow& Row) {
  auto* label = new TQDLLabel(Translated(Row.Caption), Parent);
  label->setObjectName(ControlName(Row, "Label"));
  label->setFixedHeight(22);
  return label;
}

TQDLTransparentSpeedButton* ImageButton(QWidget* Parent, const QString& Name, int Image, const std::string& Hint) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(Name);
  button->setFixedSize(23, 22);
  button->setCheckable(true);
  button->setToolTip(Translated(Hint));
  const QIcon icon = ButtonIcon(Image);
  if (icon.isNull())
    button->setText(Translated(Hint).left(1));
  else
    button->setIcon(icon), button->setIconSize(QSize(16, 16));
  return button;
}

}  // namespace

TToolOptionsFrame::TToolOptionsFrame(std::unique_ptr<TOptionRows> Rows, std::shared_ptr<IMessenger> Messenger,
                                     std::shared_ptr<IApplyCancelFrameFactory> ApplyCancel, QWidget* Parent)
    : QFrame(Parent), FRows(std::move(Rows)), FMessenger(std::move(Messenger)), FApplyCancel(std::move(ApplyCancel)) {
  setObjectName(QString::fromStdString(EnumName(FRows->Tool())) + QStringLiteral("ToolOptionsFrame"));
  setFixedHeight(FrameHeight);
  FLayout = new QHBoxLayout(this);
  FLayout->setContentsMargins(0, 0, 0, 0);
  FLayout->setSpacing(4);
  FControls.assign(FRows->Rows().size(), nullptr);
  FGroups.assign(FRows->Rows().size(), nullptr);
  FRowWidgets.assign(FRows->Rows().size(), {});
  FCustomUpdates.assign(FRows->Rows().size(), {});
  {
    // Setting up a control's range may report a change: none of it reaches the tool.
    TUpdateCountScope building(FRows->UpdateCount);
    for (size_t i = 0; i < FRows->Rows().size(); ++i) BuildRow(i);
  }
  FLayout->addStretch(1);
  if (!FRows->OnPopup) BuildToolPopupMenu();

  if (FMessenger) {
    std::vector<TMessageClass> classes{MessageClassOf<TStartupShutdownTaskExecutedMessage>(),
                                       MessageClassOf<TToolsResetMessage>()};
    if (!FRows->Shortcuts.empty()) classes.push_back(MessageClassOf<TKeyboardShortcutPressed>());
    if (FRows->OnPopup || FToolPopupMenu) classes.push_back(MessageClassOf<TToolsShowPopupMessage>());
    if (FRows->EditingMessage) classes.push_back(*FRows->EditingMessage);
    for (const TOptionRows::TMessageAction& action : FRows->MessageActions) classes.push_back(action.Class);
    classes.insert(classes.end(), FRows->RefreshMessages.begin(), FRows->RefreshMessages.end());
    TMessageListener listener;
    listener.Method = [this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); };
    FMessageSubscriptions.Subscribe(*FMessenger, listener, classes);
  }
  if (FRows->CheckSettings) FRows->CheckSettings();
  UpdateControls();
}

TToolOptionsFrame::~TToolOptionsFrame() {
  if (FMessenger) FMessageSubscriptions.Unsubscribe(*FMessenger);
  // A drop-down still open hides while the children go, after the rows have gone.
  for (QWidget* control : FControls)
    if (auto* edit = qobject_cast<TQDLComboTrackBar*>(control)) edit->OnShowDropDown = edit->OnHideDropDown = nullptr;
}

void TToolOptionsFrame::BuildRow(size_t Index) {
  const TOptionRow& row = FRows->Rows()[Index];
  const int before = FLayout->count();
  auto change = [this, Index](double Value) {
    // While the guard is up (the panel writing its controls, a slider drop-down open)
    // the control keeps what it shows.
    if (FRows->UpdateCount != 0) return;
    GuardFramework(objectName().toStdString(), [&] {
      FRows->Change(Index, Value);
      // A refused or clamped value shows what the tool holds now.
      UpdateControls();
    });
  };
  switch (row.Kind) {
    case TOptionKind::Number: {
      if (row.Dial) {
        auto* label = row.Caption.empty() ? nullptr : RowLabel(this, row);
        auto* dial = new TQDLArcDialEdit(this);
        dial->setObjectName(ControlName(row, "Edit"));
        dial->setFixedSize(56, 22);
        dial->SetEditWidth(30);
        dial->SetSpacing(4);
        dial->setFocusPolicy(Qt::NoFocus);
        dial->OnChange = [change](TQDLArcDialEdit* Sender) { change(Sender->Value()); };
        if (label) {
          label->SetScrubControl(dial);
          FLayout->addWidget(label);
        }
        FLayout->addWidget(dial);
        FControls[Index] = dial;
        break;
      }
      TQDLLabel* label = row.Caption.empty() ? nullptr : RowLabel(this, row);
      auto* edit = new TQDLComboTrackBar(this);
      edit->setObjectName(ControlName(row, "Edit"));
      edit->setFixedSize(52, 22);
      edit->SetDecimals(0);
      edit->SetFrequency(1);
      edit->SetRange(row.Min, row.Max);
      edit->OnChange = [change](TQDLComboTrackBar* Sender) { change(Sender->Value()); };
      if (label) {
        label->SetScrubControl(edit);
        FLayout->addWidget(label);
      }
      FLayout->addWidget(edit);
      if (!row.Suffix.empty() || row.SuffixSource) {
        auto* suffix = new TQDLLabel(Translated(row.Suffix), this);
        suffix->setObjectName(ControlName(row, "SuffixLabel"));
        suffix->setFixedHeight(22);
        suffix->SetScrubControl(edit);
        FLayout->addWidget(suffix);
      }
      if (row.OnFocusChange) {
        edit->Edit()->installEventFilter(this);
        FFocusWatched.emplace_back(edit->Edit(), Index);
      }
      if (row.ChangeOnClose) {
        edit->OnShowDropDown = [this](TQDLComboTrackBar*) { ++FRows->UpdateCount; };
        edit->OnHideDropDown = [this, change](TQDLComboTrackBar* Sender) {
          --FRows->UpdateCount;
          change(Sender->Value());
        };
      }
      // A number confirmed with Enter hands the keyboard back, so that the tools' keys
      // act again instead of typing into the box.
      connect(edit->Edit(), &QLineEdit::returnPressed, edit->Edit(), &QWidget::clearFocus);
      FControls[Index] = edit;
      break;
    }
    case TOptionKind::Check: {
      QAbstractButton* box;
      if (!row.Images.empty()) {
        box = ImageButton(this, ControlName(row, "Btn"), row.Images[0], row.Hint.empty() ? row.Caption : row.Hint);
      } else {
        auto* check = new TQDLCheckBox(Translated(row.Caption), this);
        check->setObjectName(ControlName(row, "Box"));
        box = check;
      }
      connect(box, &QAbstractButton::clicked, this, [change](bool Checked) { change(Checked ? 1 : 0); });
      FLayout->addWidget(box);
      FControls[Index] = box;
      break;
    }
    case TOptionKind::Choice: {
      if (!row.Caption.empty()) FLayout->addWidget(RowLabel(this, row));
      QComboBox* box = row.FontSamples ? static_cast<QComboBox*>(new TQDLFontComboBox(this))
                                       : static_cast<QComboBox*>(new TQDLComboBox(this));
      box->setObjectName(ControlName(row, "Box"));
      if (!row.ItemShown)
        for (const std::string& item : FRows->Items(Index))
          box->addItem(row.ItemsSource ? QString::fromStdString(item) : Translated(item));
      box->setFixedHeight(22);
      box->setMinimumWidth(row.Width > 0 ? row.Width : 110);
      // A box of offered items keeps each item's index in the full list as its data.
      connect(box, &QComboBox::activated, this, [change, box](int Item) {
        const QVariant item = box->itemData(Item);
        change(item.isValid() ? item.toInt() : Item);
      });
      FLayout->addWidget(box);
      FControls[Index] = box;
      break;
    }
    case TOptionKind::Modes: {
      if (!row.Caption.empty()) FLayout->addWidget(RowLabel(this, row));
      auto* group = new QButtonGroup(this);
      group->setExclusive(true);
      FGroups[Index] = group;
      for (size_t m = 0; m < row.Items.size(); ++m) {
        const int image = m < row.Images.size() ? row.Images[m] : -1;
        auto* button = ImageButton(this, ControlName(row, "Btn") + QString::number(m), image, row.Items[m]);
        group->addButton(button, static_cast<int>(m));
        FLayout->addWidget(button);
        if (m == 0) FControls[Index] = button;
      }
      connect(group, &QButtonGroup::idClicked, this, [change](int Id) { change(Id); });
      break;
    }
    case TOptionKind::Action: {
      if (row.MenuOnly) break;
      QAbstractButton* button;
      if (!row.Images.empty()) {
        auto* image = ImageButton(this, ControlName(row, "Btn"), row.Images[0], row.Hint.empty() ? row.Caption : row.Hint);
        image->setCheckable(false);
        button = image;
      } else {
        auto* text = new TQDLButton(this);
        text->setObjectName(ControlName(row, "Btn"));
        text->setText(Translated(row.Caption));
        text->setFixedHeight(22);
        text->setMinimumWidth(std::max(110, text->sizeHint().width()));
        button = text;
      }
      connect(button, &QAbstractButton::clicked, this, [change] { change(0); });
      FLayout->addWidget(button);
      FControls[Index] = button;
      break;
    }
    case TOptionKind::Menu: {
      if (!row.Caption.empty()) FLayout->addWidget(RowLabel(this, row));
      auto* button = new TQDLPopupMenuButton(this);
      button->setObjectName(ControlName(row, "Button"));
      button->setFixedSize(34, 22);
      button->setIconSize(QSize(16, 16));
      auto* menu = new QMenu(button);
      menu->setObjectName(ControlName(row, "PopupMenu"));
      for (size_t m = 0; m < row.Items.size(); ++m) {
        const int32_t value = m < row.ItemValues.size() ? row.ItemValues[m] : -1;
        if (row.Items[m] == "-" || value < 0) {
          menu->addSeparator();
          continue;
        }
        QAction* action = menu->addAction(ButtonIcon(m < row.Images.size() ? row.Images[m] : -1), Translated(row.Items[m]));
        action->setObjectName(ControlName(row, "Item") + QString::number(value));
        action->setCheckable(true);
        action->setData(value);
        connect(action, &QAction::triggered, this, [change, value] { change(value); });
      }
      // What is offered and checked is read as the menu opens.
      connect(menu, &QMenu::aboutToShow, this, [this, Index, menu, change] {
        GuardFramework(objectName().toStdString(), [&] {
          const TOptionRow& shown = FRows->Rows()[Index];
          if (shown.MenuSource) {
            menu->clear();
            for (const auto& [caption, value] : shown.MenuSource()) {
              QAction* action = menu->addAction(QString::fromStdString(caption));
              action->setObjectName(ControlName(shown, "Item") + QString::number(value));
              action->setCheckable(true);
              action->setData(value);
              connect(action, &QAction::triggered, this, [change, value = value] { change(value); });
            }
          }
          const int32_t current = FRows->Value(Index);
          for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const int32_t value = action->data().toInt();
            action->setChecked(value == current);
            // A pictured item shows no check mark: the chosen one stands out in bold.
            QFont font = menu->font();
            font.setBold(value == current);
            action->setFont(font);
            action->setEnabled(!shown.ValueEnabled || shown.ValueEnabled(value));
          }
        });
      });
      button->setMenu(menu);
      FLayout->addWidget(button);
      FControls[Index] = button;
      break;
    }
    case TOptionKind::Separator: {
      auto* separator = new TQDLToolbarSeparator(this);
      separator->setObjectName(QString::fromStdString(row.Name));
      separator->setFixedSize(13, 24);
      FLayout->addWidget(separator);
      break;
    }
    case TOptionKind::Custom: {
      auto* place = new QWidget(this);
      place->setObjectName(QString::fromStdString(row.Name));
      place->setFixedSize(0, 0);
      FLayout->addWidget(place);
      FControls[Index] = place;
      break;
    }
    case TOptionKind::Color: {
      if (!row.Caption.empty()) FLayout->addWidget(RowLabel(this, row));
      auto* panel = new TQDLColorPanel(this);
      panel->setObjectName(ControlName(row, "Panel"));
      panel->setFixedSize(26, 22);
      panel->OnClick = [this, Index](TQDLColorPanel*) {
        GuardFramework(objectName().toStdString(), [&] {
          FRows->Pick(Index);
          UpdateControls();
        });
      };
      FLayout->addWidget(panel);
      FControls[Index] = panel;
      break;
    }
    case TOptionKind::ApplyCancel: {
      auto* place = new QWidget(this);
      place->setObjectName(QStringLiteral("ApplyCancelLayout"));
      place->setFixedHeight(FrameHeight);
      if (FApplyCancel)
        FApplyCancel->CreateAndAttachTo(place, [change](QObject*) { change(1); }, [change](QObject*) { change(0); });
      FLayout->addWidget(place);
      FControls[Index] = place;
      break;
    }
  }
  for (int i = before; i < FLayout->count(); ++i)
    if (QWidget* widget = FLayout->itemAt(i)->widget()) FRowWidgets[Index].push_back(widget);
  if (row.Width > 0 && FControls[Index]) FControls[Index]->setFixedWidth(row.Width);
  if (!row.Hint.empty() && FControls[Index] && row.Kind != TOptionKind::Modes)
    FControls[Index]->setToolTip(Translated(row.Hint));
}

void TToolOptionsFrame::UpdateControls() {
  TUpdateCountScope guard(FRows->UpdateCount);
  for (size_t i = 0; i < FRows->Rows().size(); ++i) {
    const TOptionRow& row = FRows->Rows()[i];
    if (row.Visible || (row.Kind == TOptionKind::ApplyCancel && FRows->EditingMessage)) {
      const bool visible = row.Kind == TOptionKind::ApplyCancel ? FRows->Editing : row.Visible();
      for (QWidget* widget : FRowWidgets[i]) widget->setVisible(visible);
    }
    if (row.Enabled) {
      const bool enabled = FRows->Enabled(i);
      for (QWidget* widget : FRowWidgets[i]) widget->setEnabled(enabled);
    }
    if (FCustomUpdates[i]) FCustomUpdates[i]();
    if (row.SuffixSource)
      if (auto* suffix = findChild<QLabel*>(ControlName(row, "SuffixLabel")))
        suffix->setText(Translated(row.SuffixSource()));
    QWidget* control = FControls[i];
    if (!control || !row.Get) continue;
    const int32_t value = FRows->Value(i);
    if (auto* edit = qobject_cast<TQDLComboTrackBar*>(control))
      edit->SetValue(value);
    else if (auto* dial = qobject_cast<TQDLArcDialEdit*>(control))
      dial->SetValue(value);
    else if (auto* box = qobject_cast<QComboBox*>(control)) {
      if (row.ItemsSource) {
        QStringList items;
        for (const std::string& item : row.ItemsSource()) items << QString::fromStdString(item);
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
        if (items != shown) {
          box->clear();
          box->addItems(items);
        }
      }
      if (row.ItemShown) {
        FillChoiceBox(i);
        box->setCurrentIndex(box->findData(value));
      } else {
        box->setCurrentIndex(value);
      }
    } else if (auto* menuButton = qobject_cast<TQDLPopupMenuButton*>(control)) {
      ShowMenuValue(row, *menuButton, value);
    } else if (auto* panel = qobject_cast<TQDLColorPanel*>(control)) {
      panel->SetValue(0xFF000000u | static_cast<uint32_t>(value));
    }
    else if (QButtonGroup* group = FGroups[i]) {
      if (QAbstractButton* button = group->button(value)) button->setChecked(true);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control))
      button->setChecked(value != 0);
  }
}

void TToolOptionsFrame::ShowMenuValue(const TOptionRow& Row, QToolButton& Button, int32_t Value) {
  const size_t image = Row.ButtonImages.size() == 1 ? 0 : static_cast<size_t>(std::max(Value, 0));
  const QIcon icon = ButtonIcon(image < Row.ButtonImages.size() ? Row.ButtonImages[image] : -1);
  Button.setIcon(icon);
  if (!icon.isNull()) return;
  // Without the shared pictures the button names the value's first letter.
  for (size_t m = 0; m < Row.Items.size() && m < Row.ItemValues.size(); ++m)
    if (Row.ItemValues[m] == Value) Button.setText(Translated(Row.Items[m]).left(1));
}

void TToolOptionsFrame::FillChoiceBox(size_t Index) {
  auto* box = qobject_cast<QComboBox*>(FControls[Index]);
  if (!box) return;
  const std::vector<std::string> items = FRows->Items(Index);
  std::vector<int> shown;
  for (size_t i = 0; i < items.size(); ++i)
    if (FRows->ItemShown(Index, i)) shown.push_back(static_cast<int>(i));
  bool same = box->count() == static_cast<int>(shown.size());
  for (int i = 0; same && i < box->count(); ++i) same = box->itemData(i).toInt() == shown[size_t(i)];
  if (same) return;
  const QSignalBlocker blocker(box);
  box->clear();
  for (int item : shown) box->addItem(Translated(items[size_t(item)]), item);
}

QAction* TToolOptionsFrame::AddMenuAction(const char* Name, const QString& Text, size_t Row, int32_t Value) {
  if (!FToolPopupMenu) {
    FToolPopupMenu = new QMenu(this);
    FToolPopupMenu->setObjectName(QStringLiteral("ToolPopupMenu"));
    connect(FToolPopupMenu, &QMenu::aboutToShow, this,
            [this] { GuardFramework(objectName().toStdString(), [this] { UpdateToolPopupMenu(); }); });
  }
  QAction* action = FToolPopupMenu->addAction(Text);
  action->setObjectName(QString::fromLatin1(Name));
  connect(action, &QAction::triggered, this, [this, Row, Value] {
    GuardFramework(objectName().toStdString(), [&] {
      // A check item turns its option over.
      const bool check = FRows->Rows()[Row].Kind == TOptionKind::Check;
      FRows->Change(Row, check ? (FRows->Value(Row) ? 0 : 1) : Value);
      UpdateControls();
    });
  });
  return action;
}

void TToolOptionsFrame::AddMenuOptions(size_t Index) {
  const TOptionRow& row = FRows->Rows()[Index];
  if (FToolPopupMenu && !FToolPopupMenu->actions().isEmpty()) FToolPopupMenu->addSeparator();
  auto caption = [&row](size_t Item) {
    if (Item < row.MenuItems.size()) return row.MenuItems[Item];
    if (row.Kind == TOptionKind::Check) return row.Caption;
    return Item < row.Items.size() ? row.Items[Item] : std::string();
  };
  const std::string name = "MenuTool" + row.Name;
  const size_t count = row.Kind == TOptionKind::Check ? 1 : FRows->Items(Index).size();
  for (size_t item = 0; item < count; ++item) {
    const int32_t value = row.Kind == TOptionKind::Check ? -1 : static_cast<int32_t>(item);
    const std::string itemName = count > 1 ? name + std::to_string(item) : name;
    QAction* action = AddMenuAction(itemName.c_str(), Translated(caption(item)), Index, value);
    action->setCheckable(true);
    FMenuItems.push_back(TMenuItem{action, Index, value});
  }
}

void TToolOptionsFrame::BuildToolPopupMenu() {
  // Apply and cancel first, then the tool's actions, then each option that the menu
  // offers as a group of its own (or the options before the actions, as the tool asks).
  const auto& rows = FRows->Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Kind == TOptionKind::ApplyCancel) {
      AddMenuAction("MenuToolApply", Translated("Apply"), i, 1);
      AddMenuAction("MenuToolCancel", Translated("Cancel"), i, 0);
    }
  auto options = [&] {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].InMenu) AddMenuOptions(i);
  };
  if (FRows->MenuOptionsFirst) options();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Kind == TOptionKind::Action && (rows[i].ThroughFactory || rows[i].MenuOnly)) {
      if (rows[i].MenuSeparator && FToolPopupMenu) FToolPopupMenu->addSeparator();
      // Items of the menu alone carry their row's name; a button's twin is an action.
      const std::string name = rows[i].MenuOnly ? "MenuTool" + rows[i].Name : std::string("MenuToolAction");
      QAction* action = AddMenuAction(name.c_str(), Translated(rows[i].Caption), i, 0);
      // Offered as the row's rule allows, like its button.
      if (rows[i].Enabled) FMenuItems.push_back(TMenuItem{action, i, ActionItem});
    }
  if (!FRows->MenuOptionsFirst) options();
}

void TToolOptionsFrame::UpdateToolPopupMenu() {
  for (const TMenuItem& item : FMenuItems) {
    item.Action->setEnabled(FRows->Enabled(item.Row));
    if (item.Item == ActionItem) continue;
    const int32_t value = FRows->Value(item.Row);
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
          GuardFramework(objectName().toStdString(), [this, row = row] { FRows->Rows()[row].OnFocusChange(); });
  }
  return QFrame::eventFilter(Watched, Event);
}

bool TToolOptionsFrame::SetCustomControl(const std::string& RowName, QWidget* Control, std::function<void()> Update) {
  const int index = FRows->IndexOf(RowName);
  if (index < 0 || FRows->Rows()[size_t(index)].Kind != TOptionKind::Custom || !Control) return false;
  QWidget* place = FControls[size_t(index)];
  Control->setParent(this);
  if (Control->objectName().isEmpty()) Control->setObjectName(QString::fromStdString(RowName));
  delete FLayout->replaceWidget(place, Control);
  std::replace(FRowWidgets[size_t(index)].begin(), FRowWidgets[size_t(index)].end(), place, Control);
  delete place;
  Control->show();
  FControls[size_t(index)] = Control;
  FCustomUpdates[size_t(index)] = std::move(Update);
  UpdateControls();
  return true;
}

QWidget* TToolOptionsFrame::Control(const std::string& RowName) const {
  const int index = FRows->IndexOf(RowName);
  return index < 0 ? nullptr : FControls[size_t(index)];
}

void TToolOptionsFrame::OnMainThread(const std::function<void()>& Work) {
  if (IsMainThread()) {
    Work();
    return;
  }
  std::weak_ptr<int> alive = FAlive;
  Synchronize([alive, Work] {
    if (!alive.expired()) Work();
  });
}

void TToolOptionsFrame::MessageListener(const void*, const TMessage& Message) {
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
    if (std::find(tasks.begin(), tasks.end(), task->Value()) == tasks.end()) return;
    OnMainThread([this] {
      GuardFramework(objectName().toStdString(), [this] {
        if (FRows->CheckSettings) FRows->CheckSettings();
        UpdateControls();
      });
    });
    return;
  } else if (const auto* reset = dynamic_cast<const TToolsResetMessage*>(&Message)) {
    if (reset->Value() != FRows->Tool()) return;
  }
  OnMainThread([this] { GuardFramework(objectName().toStdString(), [this] { UpdateControls(); }); });
}

}  // namespace velvorin
