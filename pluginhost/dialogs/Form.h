#pragma once
// The form control: the plug-in's dialog window behind IPluginForm. Its AsObject is
// the window's client area. Release frees the window only when the window slot still
// holds this form's own window.
#include <QPointer>

#include "pluginhost/dialogs/PluginFormWindow.h"
#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

class ICustomCursor;

class TPluginForm : public IPluginForm {
 public:
  // The image list is emptied when the form is made and when it is released.
  TPluginForm(std::shared_ptr<ICustomCursor> CustomCursor, std::shared_ptr<IPluginImageList> ImageList);
  ~TPluginForm() override;

  QWidget* AsObject() override;
  void Release() override;
  bool ShowModal() override;
  void Hide() override;
  void Center() override;
  void SetTitle(const std::string& Value) override;
  std::string GetTitle() override;
  void SetLocation(TPoint Value) override;
  TPoint GetLocation() override;
  void SetSize(TSize Value) override;
  TSize GetSize() override;
  void SetEnabled(bool Value) override;
  bool GetEnabled() override;
  void SetVisible(bool) override {}
  bool GetVisible() override;
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) override;
  void SetKeyHandler(TKeyHandler Handler) override;
  void AddControl(const std::shared_ptr<IPluginControl>& Control) override;
  void SetColor(TAlphaColor Value) override;
  TAlphaColor GetColor() override;
  void SetExtendedMouseCapture(bool Value) override;
  bool GetExtendedMouseCapture() override;
  void SetMouseDownHandler(TMouseHandler Handler) override;
  void SetMouseMoveHandler(TMouseHandler Handler) override;
  void SetMouseUpHandler(TMouseHandler Handler) override;
  void SetCursor(TPluginCursor Value) override;
  void SetOutsideCursor(TPluginCursor Value) override;

  TPluginFormWindow* Window() const { return FForm.data(); }

 private:
  TPluginFormWindow* W() const;

  QPointer<TPluginFormWindow> FForm;
  int FControlCount = 0;
  std::shared_ptr<ICustomCursor> FCustomCursor;
  std::shared_ptr<IPluginImageList> FImageList;
  std::shared_ptr<IPluginPopupMenu> FPopupMenu;
};

}  // namespace velvorin
