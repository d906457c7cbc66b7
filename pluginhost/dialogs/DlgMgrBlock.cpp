/*
 * Builds and owns the dialog manager's main block. Its constructor makes one shared services
 * record: the session, the form factory, the string buffer and the first injected dialogs and
 * preferences. It creates one sub-block factory per id from that record. FillBlock then copies
 * each sub-block's record pointer into the main block in enum order. Initialize and Clear pass a
 * plug-in call's start and end to the session; FillBlock runs again on each Initialize.
 */
#include "pluginhost/dialogs/DlgMgrBlock.h"

#include <cstring>

#include "pluginhost/dialogs/AngleEditSubBlock.h"
#include "pluginhost/dialogs/BevelSubBlock.h"
#include "pluginhost/dialogs/ButtonSubBlock.h"
#include "pluginhost/dialogs/CheckboxSubBlock.h"
#include "pluginhost/dialogs/ColorPanelSubBlock.h"
#include "pluginhost/dialogs/ComboboxSubBlock.h"
#include "pluginhost/dialogs/EditSubBlock.h"
#include "pluginhost/dialogs/FileDialogSubBlock.h"
#include "pluginhost/dialogs/FormSubBlock.h"
#include "pluginhost/dialogs/ImageSubBlock.h"
#include "pluginhost/dialogs/LabelSubBlock.h"
#include "pluginhost/dialogs/ListViewSubBlock.h"
#include "pluginhost/dialogs/MemoSubBlock.h"
#include "pluginhost/dialogs/MiscSubBlock.h"
#include "pluginhost/dialogs/PanelSubBlock.h"
#include "pluginhost/dialogs/PopupMenuSubBlock.h"
#include "pluginhost/dialogs/PreviewPanelSubBlock.h"
#include "pluginhost/dialogs/RadioGroupSubBlock.h"
#include "pluginhost/dialogs/RadiobuttonSubBlock.h"
#include "pluginhost/dialogs/SpeedButtonSubBlock.h"
#include "pluginhost/dialogs/SpinEditSubBlock.h"
#include "pluginhost/dialogs/TrackbarEditSubBlock.h"
#include "pluginhost/dialogs/TrackbarSubBlock.h"

namespace velvorin {

namespace {

template <class T>
std::shared_ptr<T> FirstOf(const std::vector<std::shared_ptr<T>>& Items) {
  // With nothing injected the service is null, so sub-blocks get a null dialogs or preferences
  // pointer.
  return Items.empty() ? nullptr : Items.front();
}

}  // namespace

TPluginDlgMgrBlockFactory::TPluginDlgMgrBlockFactory(std::vector<std::shared_ptr<IDialogs>> Dialogs,
                                                     std::shared_ptr<IPluginFormFactory> PluginFormFactory,
                                                     std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                                     std::vector<std::shared_ptr<IPreferences>> Preferences)
    : FSession(std::make_unique<TPluginDlgMgrSession>()) {
  // Every sub-block receives the same services record. The session reference in it stays valid
  // because FSession is owned here and outlives FSubBlocks.
  const TDlgMgrServices services{*FSession, std::move(PluginFormFactory), std::move(StringBuffer), FirstOf(Dialogs),
                                 FirstOf(Preferences)};
  using Id = TDlgMgrSubBlockId;
  // All 26 ids must be registered. FillBlock looks each one up with at(), which throws
  // std::out_of_range for a missing id.
  FSubBlocks[Id::Form] = std::make_unique<TPluginDlgMgrFormBlockFactory>(services);
  FSubBlocks[Id::Button] = std::make_unique<TPluginDlgMgrButtonBlockFactory>(services);
  FSubBlocks[Id::Misc] = std::make_unique<TPluginDlgMgrMiscBlockFactory>(services);
  FSubBlocks[Id::AngleEdit] = std::make_unique<TPluginDlgMgrAngleEditBlockFactory>(services);
  FSubBlocks[Id::Bevel] = std::make_unique<TPluginDlgMgrBevelBlockFactory>(services);
  FSubBlocks[Id::Checkbox] = std::make_unique<TPluginDlgMgrCheckboxBlockFactory>(services);
  FSubBlocks[Id::ColorPanel] = std::make_unique<TPluginDlgMgrColorPanelBlockFactory>(services);
  FSubBlocks[Id::Combobox] = std::make_unique<TPluginDlgMgrComboboxBlockFactory>(services);
  FSubBlocks[Id::Edit] = std::make_unique<TPluginDlgMgrEditBlockFactory>(services);
  FSubBlocks[Id::Image] = std::make_unique<TPluginDlgMgrImageBlockFactory>(services);
  FSubBlocks[Id::Labl] = std::make_unique<TPluginDlgMgrLabelBlockFactory>(services);
  FSubBlocks[Id::RadioButton] = std::make_unique<TPluginDlgMgrRadiobuttonBlockFactory>(services);
  FSubBlocks[Id::TrackBar] = std::make_unique<TPluginDlgMgrTrackbarBlockFactory>(services);
  FSubBlocks[Id::TrackBarEdit] = std::make_unique<TPluginDlgMgrTrackbarEditBlockFactory>(services);
  FSubBlocks[Id::ListView] = std::make_unique<TPluginDlgMgrListViewBlockFactory>(services);
  FSubBlocks[Id::Memo] = std::make_unique<TPluginDlgMgrMemoBlockFactory>(services);
  FSubBlocks[Id::Panel] = std::make_unique<TPluginDlgMgrPanelBlockFactory>(services);
  FSubBlocks[Id::PopupMenu] = std::make_unique<TPluginDlgMgrPopupMenuBlockFactory>(services);
  FSubBlocks[Id::PreviewPanel] = std::make_unique<TPluginDlgMgrPreviewPanelBlockFactory>(services);
  FSubBlocks[Id::ZoomablePreviewPanel] = std::make_unique<TPluginDlgMgrZoomablePreviewPanelBlockFactory>(services);
  FSubBlocks[Id::OpenDialog] = std::make_unique<TPluginDlgMgrOpenDialogBlockFactory>(services);
  FSubBlocks[Id::SaveDialog] = std::make_unique<TPluginDlgMgrSaveDialogBlockFactory>(services);
  FSubBlocks[Id::SpinEdit] = std::make_unique<TPluginDlgMgrSpinEditBlockFactory>(services);
  FSubBlocks[Id::FloatSpinEdit] = std::make_unique<TPluginDlgMgrFloatSpinEditBlockFactory>(services);
  FSubBlocks[Id::SpeedButton] = std::make_unique<TPluginDlgMgrSpeedButtonBlockFactory>(services);
  FSubBlocks[Id::RadioGroup] = std::make_unique<TPluginDlgMgrRadioGroupBlockFactory>(services);
  // Called only after the map is complete, since each slot reads a sub-block's BlockPtr.
  FillBlock();
}

TPluginDlgMgrBlockFactory::~TPluginDlgMgrBlockFactory() {
  // Controls are released while the sub-block factories still exist. Only then are the factories
  // destroyed.
  FSession->Clear();
  FSubBlocks.clear();
}

void TPluginDlgMgrBlockFactory::FillBlock() {
  FBlock.BlockVersion = 1;
  // The pointer slots are written from the byte right after the 4-byte version. Id n lands at
  // offset 4 + n·sizeof(void*); Combobox (5) lands at 44 with 8-byte pointers.
  auto* slots = reinterpret_cast<unsigned char*>(&FBlock) + sizeof(int32_t);
  for (int n = 0; n < DlgMgrSubBlockCount; ++n) {
    void* record = FSubBlocks.at(static_cast<TDlgMgrSubBlockId>(n))->BlockPtr();
    // memcpy writes the pointer without needing the slot's address to be aligned for void*.
    std::memcpy(slots + n * sizeof(void*), &record, sizeof(void*));
  }
}

void TPluginDlgMgrBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>& Session) {
  // The session is started first. FillBlock then rewrites every slot, whatever the record held
  // since the last call.
  FSession->Initialize(Session);
  FillBlock();
}

// Only the session is cleared. The sub-blocks and the filled record stay for the next call.
void TPluginDlgMgrBlockFactory::Clear() { FSession->Clear(); }

}  // namespace velvorin
