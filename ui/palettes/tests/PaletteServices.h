#pragma once
// Quiet stand-ins for the services a palette asks for that belong to the main window
// or the dialogs: no document open, a colour window that is always cancelled, and
// preset drop-downs with their shared default sizes and no menus.
#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/mainwindow/interfaces/Documents.h"

namespace velvorin::testing {

class TNoDocuments : public IDocuments {
 public:
  bool CloseAll() override { return true; }
  std::shared_ptr<IDocument> GetActive() override { return nullptr; }
  std::vector<std::shared_ptr<IDocument>> GetAll() override { return {}; }
  std::shared_ptr<IDocument> Get(int32_t) override { return nullptr; }
  void Update(int32_t) override {}
};

class TCancelledColorDialog : public IColorDialog {
 public:
  using IColorDialog::Show;
  bool Show(const std::string&, TColorRGB8&, TColorDialogOptions) override { return false; }
};

class TQuietSelectorHelper : public IPresetManagerSelectorHelper {
 public:
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void ShowPopupMenu(QWidget*, TPresetManagerSelector) override {}
  TQDLPresetViewStyle GetStyle(TPresetManagerSelector) override { return TQDLPresetViewStyle::List; }
  void SetStyle(TPresetManagerSelector, TQDLPresetViewStyle) override {}
  TPresetSelectorSize GetSize(TPresetManagerSelector) override { return {255, 226}; }
  void SetSize(TPresetManagerSelector, TPresetSelectorSize) override {}
  TSize GetMinSize(TPresetManagerSelector) override { return {185, 120}; }
  void AsCommand(TPresetManagerSelector) override {}
  std::string GetHint(TPresetManagerSelector) override { return {}; }
};

}  // namespace velvorin::testing
