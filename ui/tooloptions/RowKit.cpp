/*
 * Builds the controls of every kind of option row and hands each one to a TRowPlace, which either
 * appends it to a bar's horizontal layout or puts it into the label and control columns of one
 * grid row. Each builder names its widgets after the row through TRowKit::ControlName. It also
 * ties the control's user-driven signal to Kit.Change with one number: a number row passes its
 * value, a check passes 1 or 0, a choice passes the item data or index, a mode group passes the
 * button id and an action passes 0. The widget a builder returns is the one ShowValue later
 * recognises by its type and writes into.
 */
#include "ui/tooloptions/RowKit.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"
#include "ui/controls/ArcDialEdit.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/ExpressionComboBox.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/PopupMenuButton.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

namespace {

// Every control of a row stands 22 pixels high.
constexpr int ControlHeight = 22;

// Makes a 23 by 22 checkable button. When SharedButtonImage gives a null icon (a negative index or
// one out of range), the first letter of the translated hint stands in as its text. BuildAction
// turns checking off afterwards for plain push buttons.
TQDLTransparentSpeedButton* ImageButton(QWidget* Parent, const QString& Name, int Image, const std::string& Hint) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(Name);
  button->setFixedSize(23, ControlHeight);
  button->setCheckable(true);
  button->setToolTip(TranslatedCaption(Hint));
  const QIcon icon = SharedButtonImage(Image);
  if (icon.isNull())
    button->setText(TranslatedCaption(Hint).left(1));
  else
    button->setIcon(icon), button->setIconSize(QSize(16, 16));
  return button;
}

// The label of a row with a caption; none without.
// The caption's label (a section gives every row its label cell), which scrubs Scrubbed
// when dragged, then the control.
void PlaceLabelled(const TRowKit& Kit, QWidget* Control, QWidget* Scrubbed = nullptr, bool Left = false) {
  // A bar adds no label for a row without a caption. A grid always adds one, even with an empty
  // caption, so column 0 of every section row is filled.
  if (!Kit.Caption.empty() || !Kit.Place.Bar()) Kit.Place.AddLabel(BuildLabel(Kit, Scrubbed));
  Kit.Place.AddControl(Control, Left);
}

// Whole numbers only (no decimals, step 1) within Look.Min to Look.Max. Both the caption label and
// the optional suffix label scrub the box.
QWidget* BuildBoxNumber(const TRowKit& Kit, const TNumberLook& Look) {
  auto* edit = new TQDLComboTrackBar(Kit.Parent);
  edit->setObjectName(Kit.ControlName("Edit"));
  edit->setFixedSize(52, ControlHeight);
  edit->SetDecimals(0);
  edit->SetFrequency(1);
  edit->SetRange(Look.Min, Look.Max);
  // The lambda keeps its own copy of the change function, so it does not depend on the TRowKit
  // that was passed in after this builder returns.
  edit->OnChange = [change = Kit.Change](TQDLComboTrackBar* Sender) { change(Sender->Value()); };
  PlaceLabelled(Kit, edit, edit);
  if (Look.HasSuffix) {
    auto* suffix = new TQDLLabel(TranslatedCaption(Look.Suffix), Kit.Parent);
    suffix->setObjectName(Kit.ControlName("SuffixLabel"));
    suffix->setFixedHeight(ControlHeight);
    suffix->SetScrubControl(edit);
    Kit.Place.AddControl(suffix);
  }
  // A number confirmed with Enter hands the keyboard back, so that the tools' keys
  // act again instead of typing into the box.
  QObject::connect(edit->Edit(), &QLineEdit::returnPressed, edit->Edit(), &QWidget::clearFocus);
  return edit;
}

// Look's range is not used here, and the dial is kept out of keyboard focus.
QWidget* BuildDialNumber(const TRowKit& Kit) {
  auto* dial = new TQDLArcDialEdit(Kit.Parent);
  dial->setObjectName(Kit.ControlName("Edit"));
  dial->setFixedSize(56, ControlHeight);
  dial->SetEditWidth(30);
  dial->SetSpacing(4);
  dial->setFocusPolicy(Qt::NoFocus);
  dial->OnChange = [change = Kit.Change](TQDLArcDialEdit* Sender) { change(Sender->Value()); };
  PlaceLabelled(Kit, dial, dial);
  return dial;
}

// The track bar and its unit label share one inner row. The track bar stretches while the unit
// keeps a fixed 14 pixels, even when the unit is empty. The number box is 36 pixels wide for
// four-digit ranges and 30 otherwise: Max 100 gives 30, Max 5000 gives 36. The inner row is what
// gets placed, but the track bar is what gets returned, so ShowValue receives the TQDLTrackBarEdit
// and not its container.
QWidget* BuildSliderNumber(const TRowKit& Kit, const TNumberLook& Look) {
  QHBoxLayout* layout = nullptr;
  QWidget* place = BuildInnerRow(Kit, layout);
  auto* edit = new TQDLTrackBarEdit(place);
  edit->setObjectName(Kit.ControlName("Edit"));
  edit->SetMinValue(Look.Min);
  edit->SetMaxValue(Look.Max);
  edit->SetEditWidth(Look.Max >= 1000 ? 36 : 30);
  edit->setFixedHeight(ControlHeight);
  layout->addWidget(edit, 1);
  auto* unit = new TQDLLabel(TranslatedCaption(Look.Unit), place);
  unit->setObjectName(Kit.ControlName("UnitLabel"));
  unit->setFixedWidth(14);
  layout->addWidget(unit);
  edit->OnChange = [change = Kit.Change](TQDLTrackBarEdit* Sender) { change(Sender->Value()); };
  PlaceLabelled(Kit, place, edit);
  return edit;
}

}  // namespace

QString TranslatedCaption(const std::string& Text) { return QString::fromStdString(TranslateText(Text)); }

// Returns an empty icon when no shared resources exist or Index lies outside 0 to Count-1, for
// example -1 from a menu choice that has no picture.
QIcon SharedButtonImage(int Index) {
  TSharedResources* shared = TSharedResources::Instance();
  if (!shared || Index < 0 || Index >= shared->ButtonImages->Count()) return {};
  return shared->ButtonImages->Icon(Index);
}

// Each Add call both places the widget and records it in Widgets, so that the whole row can later
// be shown, hidden or enabled together.
void TRowPlace::AddLabel(QWidget* Label) {
  Place(Label, TCell::Label);
  Widgets.push_back(Label);
}

void TRowPlace::AddControl(QWidget* Control, bool Left) {
  Place(Control, Left ? TCell::LeftControl : TCell::Control);
  Widgets.push_back(Control);
}

void TRowPlace::AddLine(QWidget* Line) {
  Place(Line, TCell::Line);
  Widgets.push_back(Line);
}

// A bar ignores the cell kind: the order of the Add calls alone sets the left-to-right order,
// which is why the label is added before its control.
void TBarPlace::Place(QWidget* Widget, TCell) { FLayout.addWidget(Widget); }

// Label goes in column 0 and Control in column 1, filling the cell. LeftControl also goes in
// column 1 but is aligned left, so it keeps its own width. Line spans one row and both columns.
void TGridPlace::Place(QWidget* Widget, TCell Cell) {
  switch (Cell) {
    case TCell::Label:
      FGrid.addWidget(Widget, FRow, 0);
      break;
    case TCell::Control:
      FGrid.addWidget(Widget, FRow, 1);
      break;
    case TCell::LeftControl:
      FGrid.addWidget(Widget, FRow, 1, Qt::AlignLeft | Qt::AlignVCenter);
      break;
    case TCell::Line:
      FGrid.addWidget(Widget, FRow, 0, 1, 2);
      break;
  }
}

// For example, Name "Size" with suffix "Edit" gives "SizeEdit"; the suffix is read as Latin-1.
QString TRowKit::ControlName(const char* Suffix) const {
  return QString::fromStdString(Name) + QString::fromLatin1(Suffix);
}

// Layout is set to a new horizontal layout owned by the returned widget. Its margins are zero so
// the inner row lines up with single controls, and its parts sit 4 pixels apart; the caller adds
// the parts.
QWidget* BuildInnerRow(const TRowKit& Kit, QHBoxLayout*& Layout) {
  auto* place = new QWidget(Kit.Parent);
  place->setObjectName(Kit.ControlName("Layout"));
  Layout = new QHBoxLayout(place);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(4);
  return place;
}

TQDLLabel* BuildLabel(const TRowKit& Kit, QWidget* Scrubbed) {
  auto* label = new TQDLLabel(TranslatedCaption(Kit.Caption), Kit.Parent);
  label->setObjectName(Kit.ControlName("Label"));
  label->setFixedHeight(ControlHeight);
  if (Scrubbed) label->SetScrubControl(Scrubbed);
  return label;
}

// A style outside the three handled cases yields a null control.
QWidget* BuildNumber(const TRowKit& Kit, const TNumberLook& Look) {
  switch (Look.Style) {
    case TNumberStyle::Box:
      return BuildBoxNumber(Kit, Look);
    case TNumberStyle::Dial:
      return BuildDialNumber(Kit);
    case TNumberStyle::Slider:
      return BuildSliderNumber(Kit, Look);
  }
  return nullptr;
}

// With Image >= 0 this makes a toggle button whose hint falls back to the caption. Otherwise it
// makes a check box carrying the caption itself, so a check row never gets a separate label. The
// builder listens to clicked rather than toggled, because Qt does not emit clicked on setChecked;
// ShowValue can therefore set the mark without calling Change.
QAbstractButton* BuildCheck(const TRowKit& Kit, const TCheckLook& Look) {
  QAbstractButton* box;
  if (Look.Image >= 0) {
    box = ImageButton(Kit.Parent, Kit.ControlName("Btn"), Look.Image, Look.Hint.empty() ? Kit.Caption : Look.Hint);
  } else {
    auto* check = new TQDLCheckBox(TranslatedCaption(Kit.Caption), Kit.Parent);
    check->setObjectName(Kit.ControlName("Box"));
    if (!Kit.Place.Bar()) {
      // A long caption is cut at the section's edge rather than widening every row;
      // the tooltip keeps it whole.
      check->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      check->setToolTip(TranslatedCaption(Kit.Caption));
    }
    box = check;
  }
  QObject::connect(box, &QAbstractButton::clicked, Kit.Parent,
                   [change = Kit.Change](bool Checked) { change(Checked ? 1 : 0); });
  Kit.Place.AddControl(box);
  return box;
}

// In a bar the box is held at Look.MinWidth; in a section it may shrink down to about six
// characters.
QComboBox* BuildChoice(const TRowKit& Kit, const TChoiceLook& Look) {
  QComboBox* box = Look.FontSamples ? static_cast<QComboBox*>(new TQDLFontComboBox(Kit.Parent))
                                    : static_cast<QComboBox*>(new TQDLComboBox(Kit.Parent));
  box->setObjectName(Kit.ControlName("Box"));
  box->addItems(Look.Items);
  box->setFixedHeight(ControlHeight);
  if (Kit.Place.Bar()) {
    box->setMinimumWidth(Look.MinWidth);
  } else {
    // The list narrows with the section instead of pushing the row past its edge.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
  }
  // A box of offered items keeps each item's index in the full list as its data.
  QObject::connect(box, &QComboBox::activated, Kit.Parent, [change = Kit.Change, box](int Item) {
    const QVariant item = box->itemData(Item);
    change(item.isValid() ? item.toInt() : Item);
  });
  PlaceLabelled(Kit, box);
  return box;
}

// A label is added only for a non-empty caption, even in a grid. Button m gets id m. When Images
// is shorter than Hints, the extra buttons get image -1 and so show a letter. idClicked reports
// the id of the clicked button.
QButtonGroup* BuildModes(const TRowKit& Kit, const std::vector<std::string>& Hints, const std::vector<int>& Images) {
  if (!Kit.Caption.empty()) Kit.Place.AddLabel(BuildLabel(Kit));
  auto* group = new QButtonGroup(Kit.Parent);
  group->setExclusive(true);
  for (size_t m = 0; m < Hints.size(); ++m) {
    const int image = m < Images.size() ? Images[m] : -1;
    auto* button = ImageButton(Kit.Parent, Kit.ControlName("Btn") + QString::number(m), image, Hints[m]);
    group->addButton(button, static_cast<int>(m));
    Kit.Place.AddControl(button);
  }
  QObject::connect(group, &QButtonGroup::idClicked, Kit.Parent, [change = Kit.Change](int Id) { change(Id); });
  return group;
}

// The picture button has checking turned off and the text button is at least 110 pixels wide.
// Either one reports 0 when clicked.
QAbstractButton* BuildAction(const TRowKit& Kit, int Image, const std::string& Hint) {
  QAbstractButton* button;
  if (Image >= 0) {
    auto* image = ImageButton(Kit.Parent, Kit.ControlName("Btn"), Image, Hint.empty() ? Kit.Caption : Hint);
    image->setCheckable(false);
    button = image;
  } else {
    auto* text = new TQDLButton(Kit.Parent);
    text->setObjectName(Kit.ControlName("Btn"));
    text->setText(TranslatedCaption(Kit.Caption));
    text->setFixedHeight(ControlHeight);
    text->setMinimumWidth(std::max(110, text->sizeHint().width()));
    button = text;
  }
  QObject::connect(button, &QAbstractButton::clicked, Kit.Parent, [change = Kit.Change] { change(0); });
  Kit.Place.AddControl(button);
  return button;
}

// Name "Shape" with value 3 gives "ShapeItem3". The value is also stored as the action's data,
// which is what MarkMenuChoice compares against. The connection uses the menu as its context
// object.
QAction* AddMenuChoice(QMenu& Menu, const QString& Name, const TMenuChoice& Choice,
                       const std::function<void(double)>& Change) {
  QAction* action = Menu.addAction(SharedButtonImage(Choice.Image), Choice.Text);
  action->setObjectName(Name + QStringLiteral("Item") + QString::number(Choice.Value));
  action->setCheckable(true);
  action->setData(Choice.Value);
  QObject::connect(action, &QAction::triggered, &Menu, [Change, value = Choice.Value] { Change(value); });
  return action;
}

// Separators are skipped. Every other item is checked and bold only when its data equals Current.
// The font is copied afresh each time, so items that were bold before go back to regular. When
// Offered is empty, every item is enabled.
void MarkMenuChoice(QMenu& Menu, int32_t Current, const std::function<bool(int32_t)>& Offered) {
  for (QAction* action : Menu.actions()) {
    if (action->isSeparator()) continue;
    const int32_t value = action->data().toInt();
    action->setChecked(value == Current);
    QFont font = Menu.font();
    font.setBold(value == Current);
    action->setFont(font);
    action->setEnabled(!Offered || Offered(value));
  }
}

// Menu is set to a new menu owned by the button. A choice whose value is negative becomes a
// separator instead of an item. Items are named from the raw row name, not through ControlName.
QToolButton* BuildMenu(const TRowKit& Kit, const std::vector<TMenuChoice>& Choices, QMenu*& Menu) {
  auto* button = new TQDLPopupMenuButton(Kit.Parent);
  button->setObjectName(Kit.ControlName("Button"));
  button->setFixedSize(34, ControlHeight);
  button->setIconSize(QSize(16, 16));
  Menu = new QMenu(button);
  Menu->setObjectName(Kit.ControlName("PopupMenu"));
  for (const TMenuChoice& choice : Choices)
    if (choice.Value < 0)
      Menu->addSeparator();
    else
      AddMenuChoice(*Menu, QString::fromStdString(Kit.Name), choice, Kit.Change);
  button->setMenu(Menu);
  PlaceLabelled(Kit, button);
  return button;
}

// Kit.Change is not bound here: clicking the swatch only runs Pick, which must report any new
// colour itself.
TQDLColorPanel* BuildColor(const TRowKit& Kit, std::function<void()> Pick) {
  auto* panel = new TQDLColorPanel(Kit.Parent);
  panel->setObjectName(Kit.ControlName("Panel"));
  panel->setFixedSize(26, ControlHeight);
  panel->OnClick = [Pick = std::move(Pick)](TQDLColorPanel*) { Pick(); };
  PlaceLabelled(Kit, panel);
  return panel;
}

// A null box places nothing and returns null. Otherwise the box goes into the left-aligned control
// cell.
QWidget* PlacePresetBox(const TRowKit& Kit, QWidget* Box) {
  if (!Box) return nullptr;
  // The box keeps the size of the option bars' boxes, left in its column.
  PlaceLabelled(Kit, Box, nullptr, true);
  return Box;
}

// In a bar the separator is a 13 by 24 upright toolbar separator placed as a control. In a section
// it is a 6-pixel line spanning both columns. In both cases its object name is the row name with
// no suffix.
QWidget* BuildSeparator(const TRowKit& Kit) {
  if (Kit.Place.Bar()) {
    auto* separator = new TQDLToolbarSeparator(Kit.Parent);
    separator->setObjectName(QString::fromStdString(Kit.Name));
    separator->setFixedSize(13, 24);
    Kit.Place.AddControl(separator);
    return separator;
  }
  auto* line = new TQDLSeparator(Kit.Parent);
  line->setObjectName(QString::fromStdString(Kit.Name));
  line->SetLineType(TLineType::Top);
  line->setFixedHeight(6);
  Kit.Place.AddLine(line);
  return line;
}

// Casts are tried in order and the first match takes the value. A colour gets full alpha added, so
// 0x336699 is shown as 0xFF336699. For a button in a group, Value is a button id.
void ShowValue(QWidget* Control, int32_t Value) {
  if (auto* edit = qobject_cast<TQDLComboTrackBar*>(Control))
    edit->SetValue(Value);
  else if (auto* dial = qobject_cast<TQDLArcDialEdit*>(Control))
    dial->SetValue(Value);
  else if (auto* slider = qobject_cast<TQDLTrackBarEdit*>(Control))
    slider->SetValue(Value);
  else if (auto* expression = qobject_cast<TQDLExpressionComboBox*>(Control))
    expression->SetItemIndex(Value);
  else if (auto* box = qobject_cast<QComboBox*>(Control))
    box->setCurrentIndex(Value);
  else if (auto* panel = qobject_cast<TQDLColorPanel*>(Control))
    panel->SetValue(0xFF000000u | static_cast<uint32_t>(Value));
  else if (auto* button = qobject_cast<QAbstractButton*>(Control)) {
    // The first button of a mode group stands for the group.
    if (QButtonGroup* group = button->group()) {
      // An id with no button in the group leaves the group unchanged.
      if (QAbstractButton* chosen = group->button(Value)) chosen->setChecked(true);
    } else {
      button->setChecked(Value != 0);
    }
  }
}

}  // namespace velvorin
