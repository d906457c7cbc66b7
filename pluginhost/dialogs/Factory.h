#pragma once
// Makes a fresh plug-in control of each kind; one plug-in form at a time.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

class ICustomCursor;
class IPluginHostUserInterface;
class IPreferences;

class TPluginFormFactory : public IPluginFormFactory {
 public:
  using TInject =
      velvorin::TInject<TArrayOf<ICustomCursor>, TArrayOf<IPluginHostUserInterface>, TArrayOf<IPreferences>,
                        TArrayOf<IPluginImageList>>;
  // Without a shared image list the factory keeps one of its own.
  TPluginFormFactory(std::vector<std::shared_ptr<ICustomCursor>> CustomCursor,
                     std::vector<std::shared_ptr<IPluginHostUserInterface>> UserInterface,
                     std::vector<std::shared_ptr<IPreferences>> Preferences = {},
                     std::vector<std::shared_ptr<IPluginImageList>> ImageList = {});

  std::shared_ptr<IPluginForm> CreateForm() override;
  std::shared_ptr<IPluginPopupMenu> CreatePopupMenu() override;
  std::shared_ptr<IPluginButton> CreateButton() override;
  std::shared_ptr<IPluginAngleEdit> CreateAngleEdit() override;
  std::shared_ptr<IPluginBevel> CreateBevel() override;
  std::shared_ptr<IPluginCheckbox> CreateCheckbox() override;
  std::shared_ptr<IPluginColorPanel> CreateColorPanel() override;
  std::shared_ptr<IPluginCombobox> CreateCombobox() override;
  std::shared_ptr<IPluginEdit> CreateEdit() override;
  std::shared_ptr<IPluginLabel> CreateLabel() override;
  std::shared_ptr<IPluginRadioButton> CreateRadioButton() override;
  std::shared_ptr<IPluginTrackbar> CreateTrackbar() override;
  std::shared_ptr<IPluginTrackbarEdit> CreateTrackbarEdit() override;
  std::shared_ptr<IPluginMemo> CreateMemo() override;
  std::shared_ptr<IPluginPanel> CreatePanel() override;
  std::shared_ptr<IPluginRadioGroup> CreateRadioGroup() override;
  std::shared_ptr<IPluginImage> CreateImage() override;
  std::shared_ptr<IPluginListView> CreateListView() override;
  std::shared_ptr<IPluginPreviewPanel> CreatePreviewPanel() override;
  std::shared_ptr<IPluginOpenDialog> CreateOpenDialog() override;
  std::shared_ptr<IPluginSpinEdit> CreateSpinEdit() override;
  std::shared_ptr<IPluginSpeedButton> CreateSpeedButton() override;
  std::shared_ptr<IPluginSaveDialog> CreateSaveDialog() override;

 private:
  std::shared_ptr<ICustomCursor> FCustomCursor;         // null when the program has none
  std::shared_ptr<IPluginHostUserInterface> FUserInterface;  // the colour picker; may be null
  std::shared_ptr<IPreferences> FPreferences;                // the transparency grid; may be null
  std::shared_ptr<IPluginImageList> FImageList;              // glyphs and icons of every form
};

}  // namespace velvorin
