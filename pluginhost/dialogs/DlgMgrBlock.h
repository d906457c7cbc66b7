#pragma once
// Block 9999, the dialog manager: a version and 26 sub-block records, one per control
// kind, through which plug-ins build and run their own dialogs. The plug-in host
// initialises it before and clears it after every call into a plug-in; clearing
// releases every control the plug-in left behind.
#include <map>
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/api/DialogManagerApi.h"
#include "pluginhost/dialogs/DlgMgrSession.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

class IDialogs;
class IPreferences;
class TPluginDlgMgrSubBlock;

enum class TDlgMgrSubBlockId {
  AngleEdit,
  Bevel,
  Button,
  Checkbox,
  ColorPanel,
  Combobox,
  Edit,
  FloatSpinEdit,
  Form,
  Image,
  Labl,
  Memo,
  Misc,
  OpenDialog,
  Panel,
  PreviewPanel,
  PopupMenu,
  RadioButton,
  RadioGroup,
  SaveDialog,
  SpeedButton,
  SpinEdit,
  TrackBar,
  TrackBarEdit,
  ZoomablePreviewPanel,
  ListView
};
inline constexpr int DlgMgrSubBlockCount = 26;

class TPluginDlgMgrBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<TArrayOf<IDialogs>, IPluginFormFactory, IPluginHostStringBuffer,
                                    TArrayOf<IPreferences>>;
  TPluginDlgMgrBlockFactory(std::vector<std::shared_ptr<IDialogs>> Dialogs,
                            std::shared_ptr<IPluginFormFactory> PluginFormFactory,
                            std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                            std::vector<std::shared_ptr<IPreferences>> Preferences);
  ~TPluginDlgMgrBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_DIALOG_MANAGER; }
  void* BlockPtr() override { return &FBlock; }

  TPluginDlgMgrSession& Session() { return *FSession; }

 private:
  void FillBlock();

  TDMMainBlock FBlock{};
  std::unique_ptr<TPluginDlgMgrSession> FSession;
  std::map<TDlgMgrSubBlockId, std::unique_ptr<TPluginDlgMgrSubBlock>> FSubBlocks;
};

}  // namespace velvorin
