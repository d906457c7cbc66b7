#pragma once
// The cursor table: cursors the program adds (drawn as SVG resources) get numbers
// 1, 2, 3 ... in the order they are added; 0 and negative numbers are the framework's
// own cursors (-18 "no", -9 horizontal sizing, -21 hand point ...). Widgets take
// their cursor by number through SetWidgetCursor.
#include <QCursor>
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

namespace velvorin {

using TCursorNumber = int;
constexpr TCursorNumber crDefault = 0;
constexpr TCursorNumber crSizeNWSE = -8;
constexpr TCursorNumber crSizeWE = -9;
constexpr TCursorNumber crHourGlass = -11;
constexpr TCursorNumber crNo = -18;
constexpr TCursorNumber crHandPoint = -21;

class TCursorTable {
 public:
  // The process's table while it exists; null before Create and after Destroy.
  static TCursorTable* Instance();
  static void Create();
  static void Destroy();

  // Loads the resource ":/cursors/<name>.svg" as a 32 by 32 cursor with its hot spot:
  // the new number; crNo when it cannot be loaded; 0 while no table exists.
  static TCursorNumber AddIconAsCursorFromResource(const QString& Name, QPoint HotSpot);
  // The same for an image file (SVG or any format the image reader knows).
  static TCursorNumber AddIconAsCursorFromFile(const QString& FileName, QPoint HotSpot);

  int Count() const { return static_cast<int>(FCursors.size()); }
  // The Qt cursor for a number: an added cursor, or the framework cursor it names.
  QCursor Cursor(TCursorNumber Number) const;

 private:
  TCursorNumber Add(const QString& FileName, QPoint HotSpot);
  std::vector<QCursor> FCursors;
};

// The framework cursor of a number of 0 or below (arrow for numbers it does not know).
QCursor FrameworkCursor(TCursorNumber Number);
// Sets widget's cursor by number, through the table when it exists.
void SetWidgetCursor(QWidget* Widget, TCursorNumber Number);

// Whether a mouse button is down right now: left, then right, then middle.
bool GetPressedMouseButton(Qt::MouseButton& Button);

}  // namespace velvorin
