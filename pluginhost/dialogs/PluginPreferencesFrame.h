#pragma once
// A plug-in's page of the preferences dialog: a frame on which the plug-in builds its
// controls with the dialog-manager sub-blocks, through a form that stands for the page.
// The page keeps its form and every control handed to it beyond the plug-in call that
// made them, and releases them when the dialog closes. Main thread only.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pluginhost/dialogs/interfaces/PluginForm.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"

namespace velvorin {

class IPluginHost;
class TPluginDlgMgrSession;

// The page as the dialog manager sees it: controls made on it become children of the
// page's frame; a page is no window, so the window operations do nothing.
class TPreferencesPluginForm : public IPluginForm {
 public:
  // KeepControl takes over each control made on the page.
  TPreferencesPluginForm(QWidget* PreferencesFrame, std::function<void(int32_t)> KeepControl)
      : FPreferencesFrame(PreferencesFrame), FKeepControl(std::move(KeepControl)) {}

  QWidget* AsObject() override { return nullptr; }
  void Release() override {
    FPreferencesFrame.clear();
    FKeepControl = nullptr;
  }
  void AddControl(const std::shared_ptr<IPluginControl>& Control) override;
  void ControlRegistered(int32_t ID) override {
    if (FKeepControl) FKeepControl(ID);
  }

  bool ShowModal() override { return false; }
  TPoint GetLocation() override { return {0, 0}; }
  TSize GetSize() override { return {0, 0}; }
  bool GetEnabled() override { return false; }
  TAlphaColor GetColor() override { return 0; }
  bool GetExtendedMouseCapture() override { return false; }
  bool GetVisible() override { return false; }
  std::string GetTitle() override { return {}; }

  void Hide() override {}
  void Center() override {}
  void SetTitle(const std::string&) override {}
  void SetLocation(TPoint) override {}
  void SetSize(TSize) override {}
  void SetEnabled(bool) override {}
  void SetVisible(bool) override {}
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>&) override {}
  void SetKeyHandler(TKeyHandler) override {}
  void SetColor(TAlphaColor) override {}
  void SetExtendedMouseCapture(bool) override {}
  void SetMouseDownHandler(TMouseHandler) override {}
  void SetMouseMoveHandler(TMouseHandler) override {}
  void SetMouseUpHandler(TMouseHandler) override {}
  void SetCursor(TPluginCursor) override {}
  void SetOutsideCursor(TPluginCursor) override {}

 private:
  QPointer<QWidget> FPreferencesFrame;
  std::function<void(int32_t)> FKeepControl;
};

class TPluginPreferencesFrame : public IPluginPreferencesPage, public IPreferencesPluginFrame {
 public:
  static constexpr int DesignWidth = 482, DesignHeight = 341;

  TPluginPreferencesFrame(std::string Name, std::string Title, std::shared_ptr<IPluginHost> PluginHost,
                          TPluginDlgMgrSession& Session);
  ~TPluginPreferencesFrame() override;
  TPluginPreferencesFrame(const TPluginPreferencesFrame&) = delete;
  TPluginPreferencesFrame& operator=(const TPluginPreferencesFrame&) = delete;

  std::string GetTitle() override { return FTitle; }
  QWidget* GetFrame() override { return FFrame.data(); }
  void Initialize(std::function<void()> RestartNeeded) override;
  void Finalize(bool Apply) override;

  void* GetDlgMgrForm() override;
  TRect GetClientRect() override;
  void AddControl(void* Control) override;
  void ShowRestartHint() override;

  int ControlCount() const { return int(FPluginControls.size()); }

 private:
  void ReleaseControls();

  std::string FName;
  std::string FTitle;
  std::shared_ptr<IPluginHost> FPluginHost;
  TPluginDlgMgrSession& FSession;
  QPointer<QWidget> FFrame;
  std::function<void()> FRestartNeeded;
  int32_t FDlgMgrForm = -1;
  std::map<int32_t, std::shared_ptr<IPluginControl>> FPluginControls;
};

}  // namespace velvorin
