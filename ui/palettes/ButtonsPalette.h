#pragma once
// The Button Bar ("buttons"): a strip of the property bar area with buttons for the
// commonest menu commands (new, open, save; cut, copy, paste; undo, redo). A button
// runs its menu command by class name; the command decides whether it may act.
//
// Threads: main thread only.
#include <memory>

#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

namespace velvorin {

class IMenuCommandFactory;
class TQDLSpeedButton;

class TButtonsFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TButtonsFrame(std::shared_ptr<TContainer> Container);
  std::string GetTitle() override { return Tr("Button Bar").toStdString(); }
  // Custom blocking: every exception list blocks the bar.
  void BlockPalette(const TBlockExceptions&) override { TPaletteFrame::BlockPalette({}); }
  // "NewBtn", "OpenBtn", "SaveBtn", "CutBtn", "CopyBtn", "PasteBtn", "UndoBtn", "RedoBtn".
  TQDLSpeedButton* Btn(const char* Name) const;

 private:
  std::shared_ptr<IMenuCommandFactory> FMenuCommandFactory;
};

class TButtonsFrameAccess : public IButtonsFrame {};
using TButtonsFrameBlockablePalette = TFrameBlockablePalette<TButtonsFrame>;

// The quick-access frame ("quickaccess") at the right end of the property bar strip:
// one button that starts the send-feedback command. No palette.
class TFeedbackQuickAccessFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TFeedbackQuickAccessFrame(std::shared_ptr<TContainer> Container);
  void BlockPalette(const TBlockExceptions&) override { TPaletteFrame::BlockPalette({}); }
  TQDLSpeedButton* FeedbackBtn() const { return FFeedbackBtn; }

 private:
  TQDLSpeedButton* FFeedbackBtn;
  std::shared_ptr<IMenuCommandFactory> FMenuCommandFactory;
};

class TFeedbackQuickAccessFrameAccess : public IQuickAccessFrame {};
using TFeedbackQuickAccessFrameBlockablePalette = TFrameBlockablePalette<TFeedbackQuickAccessFrame>;

class TFeedbackQuickAccessFactory : public IQuickAccessPaletteFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TFeedbackQuickAccessFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  QWidget* CreateIt() override { return new TFeedbackQuickAccessFrame(FContainer); }

 private:
  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
