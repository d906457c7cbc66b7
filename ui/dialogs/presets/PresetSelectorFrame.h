#pragma once
// Frames that let a window pick one preset: the items of one library in a preset
// view, or the brush library as categories beside the variants of the chosen one.
// They never change a library or its active item: a choice changes only the frame's
// own selection and sends a selection message. With Messaging they follow the
// libraries' change messages, so their lists stay current while the library changes.
#include <QWidget>
#include <memory>

#include "platform/Container.h"
#include "presets/interfaces/PresetPreview.h"
#include "presets/interfaces/Presets.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/Tools.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"
#include "ui/dialogs/interfaces/PresetSelector.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

class TQDLPresetView;
class TQDLPresetViewItem;

// The services a selector frame reads; the frame keeps them.
struct TPresetSelectorServices {
  std::shared_ptr<IMessenger> Messenger;
  std::shared_ptr<IPresets> Presets;
  std::shared_ptr<IPresetPreview> PresetPreview;
};

class TPresetSelectorFrame : public QWidget, public IPresetSelector {
  Q_OBJECT
 public:
  TPresetSelectorFrame(TPresetSelectorServices Services, TPresetSelectorPreset Preset, bool Messaging,
                       QWidget* Parent = nullptr);
  ~TPresetSelectorFrame() override;

  TPresetSelectorPreset GetContent() override { return FPreset; }
  TGUID GetValue() override { return FSelectedPreset; }
  TQDLPresetViewStyle GetViewStyle() override;
  // Detailed is ignored: only brush variants have stroke thumbnails.
  void SetViewStyle(TQDLPresetViewStyle Value) override;
  TQDLPresetView* PresetView() const { return FPresetView; }

 private:
  IPresetLibraryBase* Library() const;
  size_t ItemCount() const;
  TGUID ItemId(size_t Index) const;
  std::string ItemName(const TGUID& Id) const;
  void PresetViewChange();
  void UpdatePresetItem(TQDLPresetViewItem* Item);
  void RebuildItems();
  void ItemChanged(const TGUID& Id, TPresetItemChangedContent Content);

  TPresetSelectorServices FServices;
  TPresetSelectorPreset FPreset;
  TPreviewSettings FPreviewSettings = TPreviewSettings::Default();
  TGUID FSelectedPreset;
  TQDLPresetView* FPresetView;
  TMessengerSubscriptions FMessageSubscriptions;
};

class TBrushSelectorFrame : public QWidget, public IPresetSelector, public IBrushesSelector {
  Q_OBJECT
 public:
  TBrushSelectorFrame(TPresetSelectorServices Services, bool Messaging, QWidget* Parent = nullptr);
  ~TBrushSelectorFrame() override;

  TPresetSelectorPreset GetContent() override { return TPresetSelectorPreset::Brushes; }
  TGUID GetValue() override { return FSelectedVariant; }
  TQDLPresetViewStyle GetViewStyle() override { return GetVariantViewStyle(); }
  void SetViewStyle(TQDLPresetViewStyle Value) override { SetVariantViewStyle(Value); }
  TGUID GetCategory() override { return FSelectedCategory; }
  TGUID GetVariant() override { return FSelectedVariant; }
  TQDLPresetViewStyle GetCategoryViewStyle() override;
  void SetCategoryViewStyle(TQDLPresetViewStyle Value) override;
  TQDLPresetViewStyle GetVariantViewStyle() override;
  void SetVariantViewStyle(TQDLPresetViewStyle Value) override;

  TQDLPresetView* CategoryView() const { return FCategoryView; }
  TQDLPresetView* VariantView() const { return FVariantView; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  std::shared_ptr<IBrushCategory> SelectedCategory() const;
  void BuildVariants();
  void CategoryViewChange();
  void VariantViewChange();
  void SendChanged();
  // Rebuilds a list after a deletion or move and selects the item before the old one.
  static void Reindex(TQDLPresetView& View);

  TPresetSelectorServices FServices;
  TPreviewSettings FPreviewSettings = TPreviewSettings::Default();
  TPreviewSettings FPreviewStrokeSettings =
      TPreviewSettings::CreateSized({100, 30}, {TPreviewFlag::Stroke, TPreviewFlag::Defaults});
  TGUID FSelectedCategory;
  TGUID FSelectedVariant;
  TQDLPresetView* FCategoryView;
  TQDLPresetView* FVariantView;
  TMessengerSubscriptions FMessageSubscriptions;
};

// Makes the frames from the container's services, resolved when a frame is made.
class TPresetSelectorFrameFactory : public IPresetSelectorFrameFactory {
 public:
  using TInject = velvorin::TInject<IMessenger, IPresets, IPresetPreview, IKeyboardShortcutsHelper, ITools,
                                    IKeyboardShortcutsEditorHelper>;
  TPresetSelectorFrameFactory(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IPresets> Presets,
                              std::shared_ptr<IPresetPreview> Preview,
                              std::shared_ptr<IKeyboardShortcutsHelper> Shortcuts, std::shared_ptr<ITools> Tools,
                              std::shared_ptr<IKeyboardShortcutsEditorHelper> ShortcutsEditor)
      : FMessenger(std::move(Messenger)),
        FPresets(std::move(Presets)),
        FPreview(std::move(Preview)),
        FShortcuts(std::move(Shortcuts)),
        FTools(std::move(Tools)),
        FShortcutsEditor(std::move(ShortcutsEditor)) {}
  QWidget* CreatePresetSelector(QWidget* Parent, TPresetSelectorPreset Preset, bool Messaging) override;
  QWidget* CreateMenuSelector(QWidget* Parent) override;
  QWidget* CreateToolSelector(QWidget* Parent) override;

 private:
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IPresets> FPresets;
  std::shared_ptr<IPresetPreview> FPreview;
  std::shared_ptr<IKeyboardShortcutsHelper> FShortcuts;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IKeyboardShortcutsEditorHelper> FShortcutsEditor;
};

}  // namespace velvorin
