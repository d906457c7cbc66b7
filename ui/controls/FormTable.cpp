/*
 * Turns a table of control rows into live widgets on a window. Each kind in Kinds has a maker that
 * creates the widget under its parent and applies the caption. BuildForm walks the rows in order:
 * it looks up each row's parent among the controls already made, translates the caption, makes and
 * places the control, then records it under the row's name. The returned TFormControls finds
 * controls by a linear search over those names, so rows must list a parent before any control
 * placed inside it.
 */
#include "ui/controls/FormTable.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <stdexcept>

#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/ListBox.h"
#include "ui/controls/Memo.h"
#include "ui/controls/Panel.h"
#include "ui/controls/PreviewPanel.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

namespace {

using K = TFormControlKind;

// Makes a control of one kind in Parent with its caption; the row's place comes after.
using TMakeControl = QWidget* (*)(QWidget* Parent, const QString& Caption);

// Pairs a kind with its maker; MakerOf searches these pairs linearly.
struct TKindRow {
  TFormControlKind Kind;
  TMakeControl Make;
};

QWidget* MakeButton(QWidget* Parent, const QString& Caption) {
  auto* button = new TQDLButton(Parent);
  button->setText(Caption);
  // Without this, a focused button could act as the dialog's default on Enter.
  button->setAutoDefault(false);
  return button;
}

QWidget* MakeComboBox(QWidget* Parent, const QString& Caption) {
  auto* box = new TQDLComboBox(Parent);
  // Splitting an empty string yields one empty item, so an empty caption adds no items at all.
  if (!Caption.isEmpty()) box->addItems(Caption.split(QLatin1Char('\n')));
  return box;
}

QWidget* MakeSpeedButton(QWidget* Parent, const QString& Caption) {
  auto* button = new TQDLSpeedButton(Parent);
  // A speed button shows no text; its caption becomes its hint.
  button->setToolTip(Caption);
  return button;
}

// For controls whose constructor takes the caption text before the parent.
template <class T>
QWidget* MakeCaptioned(QWidget* Parent, const QString& Caption) {
  return new T(Caption, Parent);
}

template <class T>
QWidget* MakeWithText(QWidget* Parent, const QString& Caption) {
  auto* control = new T(Parent);
  // The caption is set as plain text, so markup in it shows literally.
  if (!Caption.isEmpty()) control->setPlainText(Caption);
  return control;
}

// For kinds whose caption is unused.
template <class T>
QWidget* MakePlain(QWidget* Parent, const QString&) {
  return new T(Parent);
}

template <bool Bold>
QWidget* MakeTextLabel(QWidget* Parent, const QString& Caption) {
  auto* label = new TQDLLabel(Caption, Parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setBold(Bold);
  label->setFont(font);
  return label;
}

// Unlike the memo maker, this sets the text even when the caption is empty.
QWidget* MakeEdit(QWidget* Parent, const QString& Caption) {
  auto* edit = new TQDLEdit(Parent);
  edit->setText(Caption);
  return edit;
}

// Every enumerator of TFormControlKind has one row here, and both FixedLabel and Label build a
// TQDLLabel.
constexpr std::array Kinds{
    TKindRow{K::Label, MakeCaptioned<TQDLLabel>},
    TKindRow{K::FixedLabel, MakeCaptioned<TQDLLabel>},
    TKindRow{K::TextLabel, MakeTextLabel<false>},
    TKindRow{K::Heading, MakeTextLabel<true>},
    TKindRow{K::Button, MakeButton},
    TKindRow{K::Edit, MakeEdit},
    TKindRow{K::ComboBox, MakeComboBox},
    TKindRow{K::ComboTrackBar, MakePlain<TQDLComboTrackBar>},
    TKindRow{K::TrackBarEdit, MakePlain<TQDLTrackBarEdit>},
    TKindRow{K::CheckBox, MakeCaptioned<TQDLCheckBox>},
    TKindRow{K::RadioButton, MakeCaptioned<TQDLRadioButton>},
    TKindRow{K::GroupBox, MakeCaptioned<TQDLGroupBox>},
    TKindRow{K::SpeedButton, MakeSpeedButton},
    TKindRow{K::ColorPanel, MakePlain<TQDLColorPanel>},
    TKindRow{K::ColorPicker, MakePlain<TQDLColorPicker>},
    TKindRow{K::PreviewPanel, MakePlain<TQDLPreviewPanel>},
    TKindRow{K::ListBox, MakePlain<TQDLListBox>},
    TKindRow{K::Memo, MakeWithText<TQDLMemo>},
    TKindRow{K::Panel, MakePlain<TQDLPanel>},
    TKindRow{K::Area, MakePlain<QWidget>},
};

TMakeControl MakerOf(TFormControlKind Kind) {
  for (const TKindRow& row : Kinds)
    if (row.Kind == Kind) return row.Make;
  // With every kind listed, this is reached only for a value outside the enumeration.
  throw std::logic_error("form control kind " + std::to_string(int(Kind)) + " has no maker");
}

// The row's caption as the window shows it: a box's items are translated one by one.
QString CaptionOf(const TFormControl& Row, const TTranslateCaption& Translate) {
  // A row with no caption gets an empty one, and an empty caption skips translation.
  const QString caption = QString::fromUtf8(Row.Caption ? Row.Caption : "");
  if (!Translate || caption.isEmpty()) return caption;
  if (Row.Kind != K::ComboBox) return QString::fromStdString(Translate(caption.toStdString()));
  // Each line is translated on its own, so "pixels\ninches" becomes the two translations joined by
  // a line break, one item each.
  QStringList items = caption.split(QLatin1Char('\n'));
  for (QString& item : items) item = QString::fromStdString(Translate(item.toStdString()));
  return items.join(QLatin1Char('\n'));
}

QWidget* MakeRow(QWidget& Parent, const TFormControl& Row, const TTranslateCaption& Translate) {
  QWidget* control = MakerOf(Row.Kind)(&Parent, CaptionOf(Row, Translate));
  // Names and places the control first; the label step below then replaces only its height and
  // width.
  PlaceControl(*control, Row.Name, Row.Place);
  // A label as wide as its text keeps the row's height whatever its text.
  if (Row.Kind == K::Label) {
    auto* label = static_cast<TQDLLabel*>(control);
    // The height is fixed at the row's height, and auto width lets the label's width follow its
    // text.
    label->setFixedHeight(Row.Place.Height);
    label->SetAutoWidth(true);
  }
  return control;
}

}  // namespace

// Compares names as strings and returns the first match, so with duplicate names the earlier row
// wins; Name must not be null.
QWidget* TFormControls::Find(const char* Name) const {
  for (const auto& [name, control] : FControls)
    if (name == Name) return control;
  return nullptr;
}

void TFormControls::Mismatch(const char* Name, const char* Type) const {
  // The message tells a missing name apart from a control of the wrong type.
  const char* fault = Find(Name) ? "\" is not a " : "\" is missing, wanted a ";
  throw std::logic_error(std::string("form control \"") + Name + fault + Type);
}

void PlaceControl(QWidget& Control, const char* Name, const TFormPlace& Place) {
  Control.setObjectName(QString::fromLatin1(Name));
  Control.setGeometry(Place.X, Place.Y, Place.Width, Place.Height);
}

TFormControls BuildForm(QWidget& Form, std::span<const TFormControl> Table, const TTranslateCaption& Translate) {
  TFormControls controls;
  for (const TFormControl& row : Table) {
    // A row without a parent goes straight on Form; a named parent must already be in controls,
    // because lookups see only rows made so far.
    QWidget* parent = row.Parent ? controls.Find(row.Parent) : &Form;
    if (!parent)
      throw std::logic_error(std::string("form control \"") + row.Name + "\" sits in \"" + row.Parent +
                             "\", which no earlier row makes");
    // Each widget is created with its parent, so Qt's parent chain owns it; controls holds only
    // pointers to it.
    controls.Add(row.Name, MakeRow(*parent, row, Translate));
  }
  return controls;
}

}  // namespace velvorin
