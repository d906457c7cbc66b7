#pragma once
// The Brush palette: a live preview stroke of the active brush variant above its
// sixteen sections, each under a header that folds it. Every section edits the active
// variant through the brush settings helper and follows changes made elsewhere (the
// property bar, another section, a new variant).
#include <QPointer>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/Container.h"
#include "platform/GUID.h"
#include "platform/ui/BlockOverlay.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "ui/base/DockFrame.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Palettes.h"
#include "ui/tooloptions/brush/BrushSectionFrame.h"

class QLabel;
class QTimer;
class QToolButton;

namespace velvorin {

class ILocalization;

class TBrushCloneColorLink;
class TBrushPreview;
class TBrushSectionFrame;
class TBrushSettingsHelper;
class TBrushTypeHelper;
class TBrushMethodHelper;
class TBrushCategoryHistory;
class IColors;
class ICommandFactory;
class IPresetManagerBrushesHelper;
class IPresetManagerCapturedHelper;
class IPresetManagerImagestampHelper;
class IManageCustomPalettesHelper;

// What the palette's menu reaches; a missing service disables its rows (but for the
// default-variant rows, which then go to the brush library directly).
struct TBrushPaletteMenuServices {
  std::shared_ptr<ICommandFactory> Commands;
  std::shared_ptr<IPresetManagerCapturedHelper> Captured;
  std::shared_ptr<IPresetManagerImagestampHelper> Imagestamp;
  std::shared_ptr<IPresetManagerBrushesHelper> Brushes;
  std::shared_ptr<IManageCustomPalettesHelper> CustomPalettes;
};

// Where the sections' navigation sits: a list at the left, or a combo box on top in
// the narrow palette.
enum class TBrushFrameStyle : uint8_t { Default, Compact };

class TBrushFrame : public TQDLDockFrame, public IPalette {
  Q_OBJECT
 public:
  static constexpr int PreviewHeight = 64;

  TBrushFrame(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<TBrushSettingsHelper> Settings,
              std::shared_ptr<TBrushTypeHelper> Types, std::shared_ptr<TBrushMethodHelper> Methods,
              std::shared_ptr<IColors> Colors = nullptr, QWidget* Owner = nullptr,
              TBrushPickerFactory Pickers = nullptr);
  ~TBrushFrame() override;

  std::string ID() override { return "brush"; }
  std::string GetTitle() override;
  TPaletteKind GetKind() override { return TPaletteKind::Default; }
  // "Brush.Style": "Default" or "Compact" (read in any letter case);
  // "Brush.Folded": the names of the folded sections, joined by ","; and
  // "Brush.CategoryHistory": the last category of each method.
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // The sections are made when the palette first shows (or is first asked for them):
  // a palette behind another tab costs the start-up nothing.
  const std::vector<TBrushSectionFrame*>& Sections();
  TBrushSectionFrame* Section(const std::string& Name);
  bool SectionsMade() const { return !FSections.empty(); }
  // The frame set-up (texts in the program's language); sections made later get theirs
  // when they are made.
  void SetupTexts(std::shared_ptr<ILocalization> Localization);
  void SetSectionOpen(const std::string& Name, bool Open);
  bool SectionOpen(const std::string& Name) const;
  // Every section reads the variant again (but the one whose own change this is), and
  // the preview is painted anew.
  void UpdateControls();
  TBrushPreview& Preview() { return *FPreview; }
  QLabel* PreviewLabel() const { return FPreviewLabel; }
  int PreviewsShown() const { return FPreviewsShown; }
  // Whether the palette layout has been loaded, so that resizing renders previews.
  bool ResizeLive() const { return FResizeLive; }
  static constexpr int ResizeDelay = 500;  // ms
  // The menu's commands: the active variant's state becomes its definition, or the
  // definition's state comes back.
  void SaveVariant();
  void RestoreVariant();
  void SetMenuServices(TBrushPaletteMenuServices Services);
  // Enables the menu's rows as the services answer for the active variant (as the menu opens).
  void UpdateMenu();

  TBrushFrameStyle Style() const { return FStyle; }
  // The narrow style lets the palette shrink further.
  void SetStyle(TBrushFrameStyle Value);

  // While a long operation runs the palette takes no input and its menu stays shut.
  void BlockPalette(const TBlockExceptions& Exceptions);
  void UnblockPalette();
  bool Blocked() const { return FBlockOverlay.Visible(); }

 protected:
  // Once the palette layout has been loaded, a new width gets a stroke of its width,
  // once the width has stayed put for ResizeDelay; placing the layout renders nothing.
  void resizeEvent(QResizeEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void MessageListener(const void* Sender, const TMessage& Message);
  void MakeSections();
  void RequestPreview();
  void BuildMenu();
  // Runs a menu row's action once at a time, through the command factory (refused while
  // the program is blocked; its failure reported there).
  void RunMenuAction(const std::function<void()>& Action);
  TGUID ActiveVariant() const;

  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<TBrushSettingsHelper> FSettings;
  std::shared_ptr<IColors> FColors;
  TMessengerSubscriptions FMessageSubscriptions;
  std::shared_ptr<TBrushCategoryHistory> FCategoryHistory;
  std::vector<TBrushSectionFrame*> FSections;
  std::vector<QToolButton*> FHeaders;
  // What the sections are made from, kept until they are made.
  std::shared_ptr<TBrushTypeHelper> FTypes;
  std::shared_ptr<TBrushMethodHelper> FMethods;
  TBrushPickerFactory FPickers;
  QWidget* FSectionsContent = nullptr;
  // The folded sections' names while the sections are not made yet.
  std::set<std::string> FFolded;
  bool FLocalized = false;
  QLabel* FPreviewLabel;
  std::unique_ptr<TBrushPreview> FPreview;
  int FPreviewsShown = 0;
  int FUpdateCount = 0;
  TBrushFrameStyle FStyle = TBrushFrameStyle::Compact;
  TBrushPaletteMenuServices FMenuServices;
  // Made with the palette, not with its sections: the link holds while they are unmade.
  std::unique_ptr<TBrushCloneColorLink> FCloneColorLink;
  TBlockOverlay FBlockOverlay{this};
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
  std::atomic<bool> FResizeLive{false};
  QTimer* FResizeTimer;
  QSize FResizeLastSize;
};

using TBrushFrameBlockablePalette = TFrameBlockablePalette<TBrushFrame>;

class TBrushFrameFactory : public IPaletteFrameFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TBrushFrameFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  TQDLDockFrame* Create() override;

 private:
  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
