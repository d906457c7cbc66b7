#pragma once
// The property bar: the palette "options" that shows the option panel of the active
// tool to the right of the tool's image. It makes every tool's panel once, through the
// panel factories the tool option folders register under the tool names, keeps them
// all (hidden panels still follow their tools), and shows the active tool's. A panel
// that only shows its tool's options is made when its tool is first chosen (or first
// asked for), which spares the start-up building and styling panels nobody sees. A click
// on the tool image offers to reset the active tool or all tools; tool errors reach
// the user as message boxes; a block overlay covers the bar while the interface is
// blocked.
#include <QPointer>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Container.h"
#include "platform/ui/BlockOverlay.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/interfaces/Tools.h"
#include "ui/base/DockFrame.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/palettes/interfaces/Palettes.h"

class QLabel;
class QMenu;
class QAction;

namespace velvorin {

class ICommandFactory;
class IToolOptionsFrameFactory;

class TOptionsFrame : public TQDLDockFrame, public IPalette {
  Q_OBJECT
 public:
  // The option panels start right of the tool image and its separator.
  static constexpr int FramePositionX = 33;

  struct TEntry {
    QPointer<QWidget> Frame;
    int ImageIndex = 0;
    // Set while the panel waits to be made.
    std::shared_ptr<IToolOptionsFrameFactory> Factory;
  };
  // The tools in the order their panels are made, with the index of each tool's image
  // in the shared tool images.
  static const std::vector<std::pair<TToolName, int>>& ToolImageTable();

  explicit TOptionsFrame(std::shared_ptr<TContainer> Container, QWidget* Owner = nullptr);
  ~TOptionsFrame() override;

  // IPalette
  std::string ID() override { return "options"; }
  std::string GetTitle() override;
  TPaletteKind GetKind() override { return TPaletteKind::Default; }
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  void BlockPalette(const TBlockExceptions& Exceptions);
  void UnblockPalette();
  bool Blocked() const { return FBlockOverlay.Visible(); }

  TToolName Active() const { return FActive; }
  // The panel of Tool, made now when it was waiting; null when the tool has none.
  QWidget* EntryFrame(TToolName Tool);
  // Whether the panel of Tool exists (without making it).
  bool EntryMade(TToolName Tool) const;
  int ToolImageIndex() const { return FToolImageIndex; }
  // Shows the frame of Tool; nothing when it is shown already.
  void ShowToolFrame(TToolName Name);
  // Draws the active tool's image as the image list holds it now.
  void ShowToolImage();
  void ShowToolError(TToolName Tool, TToolError Error);

  // The reset menu: whether it may open now, its items' states, and its two commands.
  QMenu* ResetPopupMenu() const { return FResetPopupMenu; }
  bool ResetPopupMenuCanPopup();
  void ResetPopupMenuPopup();
  void MenuResetToolClick();
  void MenuResetAllToolsClick();
  // A release of a mouse button over the tool image (only the left one opens the menu).
  void ToolImageMouseUp(Qt::MouseButton Button);

  // The room the tool image and the active tool's panel need: the width a bar area
  // gives the bar, so a floating bar is as wide as the tool's options.
  QSize sizeHint() const override;

 protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void CreateEntries(std::vector<std::pair<TToolName, std::shared_ptr<IToolOptionsFrameFactory>>> Factories);
  QWidget* MakeEntryFrame(IToolOptionsFrameFactory& Factory);
  void ShowActiveToolFrame();
  void MessageListener(const void* Sender, const TMessage& Message);
  template <class T>
  std::shared_ptr<T> Service() const;

  std::shared_ptr<TContainer> FContainer;
  std::map<TToolName, TEntry> FEntries;
  TToolName FActive = TToolName::Unknown;
  TMessengerSubscriptions FMessageSubscriptions;
  TBlockOverlay FBlockOverlay{this};
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  QLabel* FToolImage;
  // Set once the bar's own texts are translated: panels made later translate their own.
  bool FEntriesTranslated = false;
  int FToolImageIndex = -1;
  QMenu* FResetPopupMenu;
  QAction* FMenuResetTool;
  QAction* FMenuResetAllTools;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

// The live property bar, null while there is none (for its blockable-palette access).
TOptionsFrame* LiveOptionsFrame();

// Blocks and unblocks the property bar whether or not it exists.
class TOptionsBlockablePalette : public IBlockablePalette {
 public:
  void BlockPalette(const TBlockExceptions& Exceptions) override;
  void UnblockPalette() override;
};

// Makes the property bar for the main window's palettes factory.
class TOptionsFrameFactory : public IPaletteFrameFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TOptionsFrameFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  TQDLDockFrame* Create() override { return new TOptionsFrame(FContainer); }

 private:
  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
