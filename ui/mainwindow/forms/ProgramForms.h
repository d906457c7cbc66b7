#pragma once
// What the program's own windows share: the main window to centre on, the program's
// icon as a picture, labels in the window's type sizes, and running a window from any
// thread.
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QLabel;
class QWidget;

namespace velvorin {

class ILocalization;
class TContainer;

// The main window when it is shown; null otherwise.
QWidget* MainFormWidget();
// Centres the window over the main window, or over its screen without one.
void CenterOnMainForm(QWidget* Form);
// A label showing the program's icon at Size pixels.
QLabel* NewLogoLabel(QWidget* Parent, int Size);
// A label at (X, Y) of the given size, its text at the top; PixelSize 0 keeps the
// window's type size.
QLabel* NewLabel(QWidget* Parent, const char* Name, int X, int Y, int Width, int Height, bool Bold = false,
                 int PixelSize = 0);
// Runs Work on the main thread and waits (serving hand-overs meanwhile); directly
// when called there. Without a widget application (a test's plain one) nothing runs.
bool RunOnMainThread(const std::function<void()>& Work);

}  // namespace velvorin
