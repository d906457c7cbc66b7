#pragma once
// The widgets of one option row, made the same way for every panel that shows option
// rows: the tool option bars lay a row's label and control side by side, the Brush
// palette's sections put the label in their first column and the control in their
// second. A builder makes the controls of one kind of row, names them after the row
// ("Size" gives "SizeLabel" and "SizeEdit"), hands them to the row's place and binds
// the control's changes to the row's change; ShowValue writes a value into any control
// a builder made. The panels keep the rules; the kit keeps the looks.
#include <QString>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include <Qt>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QWidget;

namespace velvorin {

class TQDLColorPanel;
class TQDLLabel;

// The text of Text in the user's language.
QString TranslatedCaption(const std::string& Text);
// A picture of the shared button images; none for an index out of range.
QIcon SharedButtonImage(int Index);

// Where a row's widgets go. Every widget placed is kept in Widgets, in the order placed:
// a row's widgets are shown, hidden and enabled together.
class TRowPlace {
 public:
  virtual ~TRowPlace() = default;
  void AddLabel(QWidget* Label);
  // Left: the control keeps its own width at the start of its cell (a preset box).
  void AddControl(QWidget* Control, bool Left = false);
  // A line between groups of rows, across the whole row.
  void AddLine(QWidget* Line);
  std::vector<QWidget*> Widgets;
  // Whether the rows stand side by side (a bar) or one under the other (a section).
  virtual bool Bar() const = 0;

 protected:
  enum class TCell : uint8_t { Label, Control, LeftControl, Line };
  virtual void Place(QWidget* Widget, TCell Cell) = 0;
};

// The rows of an option bar: everything side by side, in order.
class TBarPlace : public TRowPlace {
 public:
  explicit TBarPlace(QHBoxLayout& Layout) : FLayout(Layout) {}
  bool Bar() const override { return true; }

 protected:
  void Place(QWidget* Widget, TCell Cell) override;

 private:
  QHBoxLayout& FLayout;
};

// One row of a section's grid: the label in column 0, the control in column 1.
class TGridPlace : public TRowPlace {
 public:
  TGridPlace(QGridLayout& Grid, int Row) : FGrid(Grid), FRow(Row) {}
  bool Bar() const override { return false; }

 protected:
  void Place(QWidget* Widget, TCell Cell) override;

 private:
  QGridLayout& FGrid;
  int FRow;
};

// What every builder needs: the panel, the row's place, its name stem and caption
// (untranslated), and what a change of its control does.
struct TRowKit {
  QWidget* Parent;
  TRowPlace& Place;
  std::string Name;
  std::string Caption;
  std::function<void(double)> Change;

  QString ControlName(const char* Suffix) const;
};

// A label in front of a control; it scrubs Scrubbed (a numeric control) when dragged.
TQDLLabel* BuildLabel(const TRowKit& Kit, QWidget* Scrubbed = nullptr);

// A control of several parts ("<Name>Layout"): its parts go side by side into Layout.
QWidget* BuildInnerRow(const TRowKit& Kit, QHBoxLayout*& Layout);

enum class TNumberStyle : uint8_t {
  Box,    // a box with a slider drop-down ("SizeEdit")
  Dial,   // an angle dial with its number
  Slider  // a track bar with its number and a unit after it (a section's row)
};

struct TNumberLook {
  TNumberStyle Style = TNumberStyle::Box;
  int32_t Min = 0;
  int32_t Max = 0;
  // Box: a label after the box ("% width,") that scrubs it as the caption does.
  bool HasSuffix = false;
  std::string Suffix;
  // Slider: the unit after the track bar ("%"), always given its place.
  std::string Unit;
};

// A number row: the caption's label (when there is a caption) and the number control.
QWidget* BuildNumber(const TRowKit& Kit, const TNumberLook& Look);

struct TCheckLook {
  // A toggle button with this shared button image in place of a check box; -1: a box.
  int Image = -1;
  std::string Hint;
};

// A check row: a check box with the caption, or a toggle button.
QAbstractButton* BuildCheck(const TRowKit& Kit, const TCheckLook& Look);

struct TChoiceLook {
  QStringList Items;
  // The drop-down shows each item (a font family) in its own face.
  bool FontSamples = false;
  // The box's least width in a bar.
  int MinWidth = 110;
};

// A choice row: the caption's label (when there is a caption) and a drop-down list. A
// box whose items carry data reports the chosen item's data, else its index.
QComboBox* BuildChoice(const TRowKit& Kit, const TChoiceLook& Look);

// A group of mode buttons, one per hint, that behave as radio buttons (value = index).
QButtonGroup* BuildModes(const TRowKit& Kit, const std::vector<std::string>& Hints, const std::vector<int>& Images);

// A button that makes the tool do something: a picture (Image >= 0) or the caption.
QAbstractButton* BuildAction(const TRowKit& Kit, int Image, const std::string& Hint);

// One item of a menu row: the value it chooses, its text and its picture.
struct TMenuChoice {
  int32_t Value;
  QString Text;
  int Image = -1;
};

// Adds a checkable item "<Name>Item<value>" to a menu row's menu; choosing it changes the
// row to its value.
QAction* AddMenuChoice(QMenu& Menu, const QString& Name, const TMenuChoice& Choice,
                       const std::function<void(double)>& Change);

// Checks the item of Current, which stands out in bold (a pictured item shows no check
// mark), and enables the items whose value Offered accepts (absent: all).
void MarkMenuChoice(QMenu& Menu, int32_t Current, const std::function<bool(int32_t)>& Offered);

// A button whose menu ("<Name>PopupMenu") chooses the value; a choice of a negative
// value is a separator.
QToolButton* BuildMenu(const TRowKit& Kit, const std::vector<TMenuChoice>& Choices, QMenu*& Menu);

// A colour swatch; a click runs Pick.
TQDLColorPanel* BuildColor(const TRowKit& Kit, std::function<void()> Pick);

// A preset box made by its binding: the caption's label (when there is a caption) and
// the box, kept at its own width. Null Box: the row stays empty.
QWidget* PlacePresetBox(const TRowKit& Kit, QWidget* Box);

// The line between groups of rows: upright in a bar, across in a section.
QWidget* BuildSeparator(const TRowKit& Kit);

// Shows Value in a control made by the builders above: a number, a flag, an item
// index, a colour 0xRRGGBB, the checked button of a mode group's first button.
void ShowValue(QWidget* Control, int32_t Value);

}  // namespace velvorin
