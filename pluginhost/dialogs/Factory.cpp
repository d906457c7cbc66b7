#include "pluginhost/dialogs/Factory.h"

#include "pluginhost/dialogs/Button.h"
#include "pluginhost/dialogs/Form.h"
#include "pluginhost/dialogs/PluginFormWindow.h"
#include "pluginhost/dialogs/PopupMenu.h"
#include "pluginhost/interfaces/PluginHostUserInterface.h"
#include "services/Log.h"
#include "ui/controls/interfaces/CustomCursor.h"

namespace velvorin {

namespace {

template <class T>
std::shared_ptr<T> FirstOf(const std::vector<std::shared_ptr<T>>& Items) {
  return Items.empty() ? nullptr : Items.front();
}

[[noreturn]] void NotAvailable(const char* Kind) {
  throw EDlgMgrError(std::string("Plug-in ") + Kind + " controls are not available");
}

}  // namespace

TPluginFormFactory::TPluginFormFactory(std::vector<std::shared_ptr<ICustomCursor>> CustomCursor,
                                       std::vector<std::shared_ptr<IPluginHostUserInterface>> UserInterface)
    : FCustomCursor(FirstOf(CustomCursor)), FUserInterface(FirstOf(UserInterface)) {}

std::shared_ptr<IPluginForm> TPluginFormFactory::CreateForm() {
  if (TPluginFormWindow::CurrentWindow()) {
    TLog<TPluginFormFactory>::Warning("There already exists a form instance");
    return nullptr;
  }
  return std::make_shared<TPluginForm>(FCustomCursor);
}

std::shared_ptr<IPluginPopupMenu> TPluginFormFactory::CreatePopupMenu() { return std::make_shared<TPluginPopupMenu>(); }
std::shared_ptr<IPluginButton> TPluginFormFactory::CreateButton() { return std::make_shared<TPluginButton>(); }
std::shared_ptr<IPluginAngleEdit> TPluginFormFactory::CreateAngleEdit() { NotAvailable("angle edit"); }
std::shared_ptr<IPluginBevel> TPluginFormFactory::CreateBevel() { NotAvailable("bevel"); }
std::shared_ptr<IPluginCheckbox> TPluginFormFactory::CreateCheckbox() { NotAvailable("check box"); }
std::shared_ptr<IPluginColorPanel> TPluginFormFactory::CreateColorPanel() { NotAvailable("colour panel"); }
std::shared_ptr<IPluginCombobox> TPluginFormFactory::CreateCombobox() { NotAvailable("combo box"); }
std::shared_ptr<IPluginEdit> TPluginFormFactory::CreateEdit() { NotAvailable("edit"); }
std::shared_ptr<IPluginLabel> TPluginFormFactory::CreateLabel() { NotAvailable("label"); }
std::shared_ptr<IPluginRadioButton> TPluginFormFactory::CreateRadioButton() { NotAvailable("radio button"); }
std::shared_ptr<IPluginTrackbar> TPluginFormFactory::CreateTrackbar() { NotAvailable("track bar"); }
std::shared_ptr<IPluginTrackbarEdit> TPluginFormFactory::CreateTrackbarEdit() { NotAvailable("track bar edit"); }
std::shared_ptr<IPluginMemo> TPluginFormFactory::CreateMemo() { NotAvailable("memo"); }
std::shared_ptr<IPluginPanel> TPluginFormFactory::CreatePanel() { NotAvailable("panel"); }
std::shared_ptr<IPluginRadioGroup> TPluginFormFactory::CreateRadioGroup() { NotAvailable("radio group"); }

}  // namespace velvorin
