/*
 * Builds the plug-in controls behind the dialog interfaces, and each Create call returns a new
 * object. The constructor takes the first entry of each injected service list, so a service may be
 * missing. The cursor, image list, preferences and user-interface pointers are handed only to the
 * controls that use them, so the form, list view and speed button of one factory share one image
 * list. CreateForm refuses to make a form while a form window is already current.
 */
#include "pluginhost/dialogs/Factory.h"

#include "pluginhost/dialogs/PluginImageList.h"

#include "pluginhost/dialogs/Button.h"
#include "pluginhost/dialogs/Checkbox.h"
#include "pluginhost/dialogs/ColorPanel.h"
#include "pluginhost/dialogs/Combobox.h"
#include "pluginhost/dialogs/Edit.h"
#include "pluginhost/dialogs/FileDialogs.h"
#include "pluginhost/dialogs/Form.h"
#include "pluginhost/dialogs/Image.h"
#include "pluginhost/dialogs/Labl.h"
#include "pluginhost/dialogs/ListView.h"
#include "pluginhost/dialogs/Memo.h"
#include "pluginhost/dialogs/Panel.h"
#include "pluginhost/dialogs/PreviewPanel.h"
#include "pluginhost/dialogs/RadioGroup.h"
#include "pluginhost/dialogs/SpeedButton.h"
#include "pluginhost/dialogs/SpinEdit.h"
#include "pluginhost/dialogs/Trackbar.h"
#include "pluginhost/dialogs/PluginFormWindow.h"
#include "pluginhost/dialogs/PopupMenu.h"
#include "pluginhost/interfaces/PluginHostUserInterface.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/interfaces/CustomCursor.h"

namespace velvorin {

namespace {

// Later entries are ignored: with two cursors injected, only the first is used; an empty list
// gives null.
template <class T>
std::shared_ptr<T> FirstOf(const std::vector<std::shared_ptr<T>>& Items) {
  return Items.empty() ? nullptr : Items.front();
}

}  // namespace

// The cursor, user-interface and preferences pointers may end up null, but the image list never
// does, because the factory makes its own TPluginImageList when none is injected.
TPluginFormFactory::TPluginFormFactory(std::vector<std::shared_ptr<ICustomCursor>> CustomCursor,
                                       std::vector<std::shared_ptr<IPluginHostUserInterface>> UserInterface,
                                       std::vector<std::shared_ptr<IPreferences>> Preferences,
                                       std::vector<std::shared_ptr<IPluginImageList>> ImageList)
    : FCustomCursor(FirstOf(CustomCursor)),
      FUserInterface(FirstOf(UserInterface)),
      FPreferences(FirstOf(Preferences)),
      FImageList(ImageList.empty() ? std::make_shared<TPluginImageList>() : FirstOf(ImageList)) {}

// The window slot allows one form window at a time, so while CurrentWindow() returns a window the
// caller gets null plus a logged warning rather than a second form.
std::shared_ptr<IPluginForm> TPluginFormFactory::CreateForm() {
  if (TPluginFormWindow::CurrentWindow()) {
    TLog<TPluginFormFactory>::Warning("There already exists a form instance");
    return nullptr;
  }
  // The form empties the shared image list as it is made, so glyphs that an earlier form
  // registered are dropped.
  return std::make_shared<TPluginForm>(FCustomCursor, FImageList);
}

std::shared_ptr<IPluginPopupMenu> TPluginFormFactory::CreatePopupMenu() { return std::make_shared<TPluginPopupMenu>(); }
std::shared_ptr<IPluginButton> TPluginFormFactory::CreateButton() { return std::make_shared<TPluginButton>(); }
std::shared_ptr<IPluginAngleEdit> TPluginFormFactory::CreateAngleEdit() { return std::make_shared<TPluginAngleEdit>(); }
std::shared_ptr<IPluginBevel> TPluginFormFactory::CreateBevel() { return std::make_shared<TPluginBevel>(); }
std::shared_ptr<IPluginCheckbox> TPluginFormFactory::CreateCheckbox() { return std::make_shared<TPluginCheckbox>(); }
std::shared_ptr<IPluginColorPanel> TPluginFormFactory::CreateColorPanel() {
  // The colour panel receives the user interface even when it is null.
  return std::make_shared<TPluginColorPanel>(FUserInterface);
}
std::shared_ptr<IPluginCombobox> TPluginFormFactory::CreateCombobox() { return std::make_shared<TPluginCombobox>(); }
std::shared_ptr<IPluginEdit> TPluginFormFactory::CreateEdit() { return std::make_shared<TPluginEdit>(); }
std::shared_ptr<IPluginLabel> TPluginFormFactory::CreateLabel() { return std::make_shared<TPluginLabel>(); }
std::shared_ptr<IPluginRadioButton> TPluginFormFactory::CreateRadioButton() {
  return std::make_shared<TPluginRadioButton>();
}
std::shared_ptr<IPluginTrackbar> TPluginFormFactory::CreateTrackbar() { return std::make_shared<TPluginTrackbar>(); }
std::shared_ptr<IPluginTrackbarEdit> TPluginFormFactory::CreateTrackbarEdit() {
  return std::make_shared<TPluginTrackbarEdit>();
}
std::shared_ptr<IPluginMemo> TPluginFormFactory::CreateMemo() { return std::make_shared<TPluginMemo>(); }
std::shared_ptr<IPluginPanel> TPluginFormFactory::CreatePanel() { return std::make_shared<TPluginPanel>(); }
std::shared_ptr<IPluginRadioGroup> TPluginFormFactory::CreateRadioGroup() { return std::make_shared<TPluginRadioGroup>(); }
std::shared_ptr<IPluginImage> TPluginFormFactory::CreateImage() { return std::make_shared<TPluginImage>(FCustomCursor); }
std::shared_ptr<IPluginListView> TPluginFormFactory::CreateListView() {
  // Shares the same image list as the form and the speed buttons.
  return std::make_shared<TPluginListView>(FCustomCursor, FImageList);
}
std::shared_ptr<IPluginPreviewPanel> TPluginFormFactory::CreatePreviewPanel() {
  // The preferences pointer is null when the factory was built without preferences, since that
  // argument defaults to an empty list.
  return std::make_shared<TPluginPreviewPanel>(FCustomCursor, FPreferences);
}
std::shared_ptr<IPluginOpenDialog> TPluginFormFactory::CreateOpenDialog() { return std::make_shared<TPluginOpenDialog>(); }
std::shared_ptr<IPluginSaveDialog> TPluginFormFactory::CreateSaveDialog() { return std::make_shared<TPluginSaveDialog>(); }
std::shared_ptr<IPluginSpinEdit> TPluginFormFactory::CreateSpinEdit() { return std::make_shared<TPluginSpinEdit>(); }
std::shared_ptr<IPluginSpeedButton> TPluginFormFactory::CreateSpeedButton() {
  // The glyph of a speed button comes from the image list that the form clears and prepares.
  return std::make_shared<TPluginSpeedButton>(FImageList);
}

}  // namespace velvorin
