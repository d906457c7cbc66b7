#pragma once
// A window's controls described as a table, one row a control: its kind, its name,
// its place and its caption, and the control it sits in. One builder makes them all,
// so a dialog's constructor is its table and the bindings of its handlers.
#include <functional>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ui/controls/DialogMetrics.h"

class QWidget;

namespace velvorin {

// What a row makes and what its caption sets.
enum class TFormControlKind {
  Label,          // TQDLLabel showing the caption, as wide as its text
  FixedLabel,     // TQDLLabel showing the caption, of the row's width
  TextLabel,      // TQDLLabel showing the caption from its top left, wrapping its words
  Heading,        // a TextLabel in bold
  Button,         // TQDLButton showing the caption, never the default by focus
  Edit,           // TQDLEdit, the caption its text
  ComboBox,       // TQDLComboBox, the caption its items, one a line
  ComboTrackBar,  // TQDLComboTrackBar
  TrackBarEdit,   // TQDLTrackBarEdit
  CheckBox,       // TQDLCheckBox showing the caption
  RadioButton,    // TQDLRadioButton showing the caption
  GroupBox,       // TQDLGroupBox titled with the caption
  SpeedButton,    // TQDLSpeedButton, the caption its hint
  ColorPanel,     // TQDLColorPanel
  ColorPicker,    // TQDLColorPicker
  PreviewPanel,   // TQDLPreviewPanel
  ListBox,        // TQDLListBox
  Memo,           // TQDLMemo, the caption its text
  Panel,          // TQDLPanel
  Area,           // a plain QWidget
};

struct TFormPlace {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = DialogMetrics::RowHeight;
};

struct TFormControl {
  TFormControlKind Kind;
  const char* Name;
  TFormPlace Place;
  const char* Caption = nullptr;
  // The name of an earlier row the control sits in; none puts it on the window.
  const char* Parent = nullptr;
};

// The items of a box choosing the unit of a length, in the order of TMeasurementUnit.
inline constexpr const char* UnitBoxItems = "pixels\ninches\ncm\nmm";

// The place of the button in row Index of the button column of a dialog ClientWidth
// wide (0 is OK).
constexpr TFormPlace ColumnButtonPlace(int ClientWidth, int Index) {
  return {DialogMetrics::ButtonLeft(ClientWidth), DialogMetrics::ButtonTop(Index), DialogMetrics::ButtonWidth,
          DialogMetrics::ButtonHeight};
}

// The controls a table made, found by their names.
class TFormControls {
 public:
  // The control Name as a T; a missing name or another kind is a fault of the table
  // and throws std::logic_error naming it.
  template <class T>
  T* Get(const char* Name) const {
    if (auto* control = dynamic_cast<T*>(Find(Name))) return control;
    Mismatch(Name, typeid(T).name());
  }
  // The control Name, or nullptr.
  QWidget* Find(const char* Name) const;
  void Add(const char* Name, QWidget* Control) { FControls.emplace_back(Name, Control); }

 private:
  [[noreturn]] void Mismatch(const char* Name, const char* Type) const;

  std::vector<std::pair<std::string, QWidget*>> FControls;
};

// Names and places a control made elsewhere, as the table's rows are placed.
void PlaceControl(QWidget& Control, const char* Name, const TFormPlace& Place);

// A window's translation of a caption.
using TTranslateCaption = std::function<std::string(const std::string& Caption)>;

// Makes the rows of Table on Form in their order, each in the row it names as its
// parent; a parent that is not an earlier row throws std::logic_error. Captions go
// through Translate first when one is given.
TFormControls BuildForm(QWidget& Form, std::span<const TFormControl> Table, const TTranslateCaption& Translate = {});

}  // namespace velvorin
