#pragma once
// The sub-blocks of filter previews: the plain one and the zoomable one. Both place a
// preview panel on the form, connect it to the active document or layer and let the
// plug-in read the buffer rows and write the preview rows.
#include "pluginhost/dialogs/SubBlock.h"

namespace velvorin {

class TPluginDlgMgrPreviewPanelBlockFactory : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrPreviewPanelBlockFactory> {
 public:
  explicit TPluginDlgMgrPreviewPanelBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMPreviewPanelBlock FBlock{};
};

class TPluginDlgMgrZoomablePreviewPanelBlockFactory
    : public TPluginDlgMgrSubBlockOf<TPluginDlgMgrZoomablePreviewPanelBlockFactory> {
 public:
  explicit TPluginDlgMgrZoomablePreviewPanelBlockFactory(const TDlgMgrServices& Services);
  void* BlockPtr() override { return &FBlock; }

 private:
  TDMZoomablePreviewPanelBlock FBlock{};
};

}  // namespace velvorin
