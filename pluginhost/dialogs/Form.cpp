/*
 * Wraps a TPluginFormWindow as the plug-in's form. The window is held through a QPointer, so W()
 * throws once the window is released or destroyed, and almost every accessor goes through W().
 * Added controls are reparented into the window's Layout() client area. The shared image list is
 * cleared when the form is made and when it is released, and it is prepared before each modal
 * show.
 */
#include "pluginhost/dialogs/Form.h"

#include <QApplication>
#include <QScreen>

#include "platform/ui/CursorTable.h"
#include "pluginhost/dialogs/Conversions.h"
#include "pluginhost/dialogs/DlgMgrSession.h"
#include "pluginhost/dialogs/PluginControl.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/interfaces/CustomCursor.h"

namespace velvorin {

TPluginForm::TPluginForm(std::shared_ptr<ICustomCursor> CustomCursor, std::shared_ptr<IPluginImageList> ImageList)
    : FForm(new TPluginFormWindow()), FCustomCursor(std::move(CustomCursor)), FImageList(std::move(ImageList)) {
  // Clearing here drops entries that a previous form left in the same image list.
  if (FImageList) FImageList->Clear();
}

TPluginForm::~TPluginForm() { Release(); }

TPluginFormWindow* TPluginForm::W() const {
  if (!FForm) throw EDlgMgrError("The form has been released");
  return FForm.data();
}

// Returns null after release instead of throwing like W().
QWidget* TPluginForm::AsObject() { return FForm ? FForm->Layout() : nullptr; }

void TPluginForm::Release() {
  TPluginFormWindow* window = FForm.data();
  // released is true when the window was already gone, so a second Release does not clear the
  // image list again.
  const bool released = !window;
  FForm.clear();
  FPopupMenu.reset();
  // Only this form's own window goes: never whatever window the slot holds now.
  if (window && window == TPluginFormWindow::CurrentWindow()) {
    // The window leaves the slot, finishes its dialog with mrCancel, and is then disposed.
    window->LeaveSlot();
    window->done(mrCancel);
    DisposeWidget(window);
  }
  if (FImageList && !released) FImageList->Clear();
}

bool TPluginForm::ShowModal() {
  TPluginFormWindow* window = W();
  // The image list is prepared before the modal loop starts, so controls that use it can show
  // their glyphs.
  if (FImageList) FImageList->Prepare();
  return window->ShowModalDialog();
}

void TPluginForm::Hide() { W()->CloseWith(mrOk); }

void TPluginForm::Center() {
  QWidget* main = nullptr;
  // Takes the last visible QMainWindow among the top-level widgets, skipping this form's own
  // window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != FForm && w->isVisible() && w->inherits("QMainWindow")) main = w;
  if (main) {
    TFormHelper::CenterForm(W(), main);
    return;
  }
  // Without a main window the dialog goes to the middle of the screen.
  if (QScreen* screen = W()->screen()) {
    const QRect area = screen->availableGeometry();
    // On a screen area centred at (960,540), a 400x300 form moves to (760,390).
    W()->move(area.center().x() - W()->width() / 2, area.center().y() - W()->height() / 2);
  }
}

void TPluginForm::SetTitle(const std::string& Value) { W()->setWindowTitle(QString::fromStdString(Value)); }

std::string TPluginForm::GetTitle() { return W()->windowTitle().toStdString(); }

void TPluginForm::SetLocation(TPoint Value) { W()->move(Value.X, Value.Y); }

TPoint TPluginForm::GetLocation() {
  const QPoint p = W()->pos();
  return {p.x(), p.y()};
}

// Negative sizes are clamped to 0.
void TPluginForm::SetSize(TSize Value) { W()->resize(std::max(0, Value.Width), std::max(0, Value.Height)); }

TSize TPluginForm::GetSize() { return {W()->width(), W()->height()}; }

void TPluginForm::SetEnabled(bool Value) { W()->Layout()->setEnabled(Value); }

bool TPluginForm::GetEnabled() { return W()->Layout()->isEnabled(); }

bool TPluginForm::GetVisible() { return W()->isVisible(); }

void TPluginForm::SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) {
  if (!PopupMenu) return;
  // The form keeps the menu alive. A null menu is ignored and leaves any earlier menu attached.
  FPopupMenu = PopupMenu;
  AttachPopupMenu(W()->Layout(), PopupMenu);
}

void TPluginForm::SetKeyHandler(TKeyHandler Handler) { W()->SetKeyHandler(std::move(Handler)); }

void TPluginForm::AddControl(const std::shared_ptr<IPluginControl>& Control) {
  if (!Control) return;
  QWidget* widget = Control->AsObject();
  if (!widget) throw EDlgMgrError("The control has been released");
  // Controls are named PluginControl0, PluginControl1 and so on, in the order they are added.
  widget->setObjectName(QStringLiteral("PluginControl%1").arg(FControlCount));
  // Menus and file dialogs are windows of their own: they only live as long as the form.
  if (widget->inherits("QMenu") || widget->inherits("QDialog")) {
    // Keeping the widget's window flags leaves a menu or dialog a separate window while it is
    // owned by the form. Other widgets become visible children of the client area.
    widget->setParent(W()->Layout(), widget->windowFlags());
  } else {
    widget->setParent(W()->Layout());
    widget->show();
  }
  ++FControlCount;
}

void TPluginForm::SetColor(TAlphaColor Value) { W()->SetColor(Value); }

TAlphaColor TPluginForm::GetColor() { return W()->Color(); }

void TPluginForm::SetExtendedMouseCapture(bool Value) { W()->SetExtendedMouseCapture(Value); }

bool TPluginForm::GetExtendedMouseCapture() { return W()->ExtendedMouseCapture(); }

void TPluginForm::SetMouseDownHandler(TMouseHandler Handler) { W()->SetMouseDownHandler(std::move(Handler)); }

void TPluginForm::SetMouseMoveHandler(TMouseHandler Handler) { W()->SetMouseMoveHandler(std::move(Handler)); }

void TPluginForm::SetMouseUpHandler(TMouseHandler Handler) { W()->SetMouseUpHandler(std::move(Handler)); }

void TPluginForm::SetCursor(TPluginCursor Value) {
  // FCustomCursor may be null, and the raw pointer is passed through unchanged.
  SetWidgetCursor(W(), PluginCursorToCursor(Value, FCustomCursor.get()));
}

void TPluginForm::SetOutsideCursor(TPluginCursor Value) {
  W()->SetOutsideCursor(PluginCursorToCursor(Value, FCustomCursor.get()));
}

}  // namespace velvorin
