/*
 * Implements the shared palette frame: the constructor takes the messenger from the container,
 * subscriptions and blocking go through it and the overlay, and dialog commands and main-thread
 * work are tied to the frame's lifetime through weak pointers.
 */
#include "ui/palettes/PaletteFrame.h"

#include "commands/interfaces/Command.h"
#include "platform/Thread.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/FormHelper.h"

namespace velvorin {

TPaletteFrame::TPaletteFrame(std::shared_ptr<TContainer> Container, const QString& Ident, const QString& Title,
                             TQDLDockFrameStyle Style)
    : FContainer(std::move(Container)), FBlockOverlay(this) {
  setObjectName(Ident);
  SetIdent(Ident);
  SetText(Title);
  SetStyle(Style);
  // A bare frame, made without services, listens to nothing.
  if (FContainer) FMessenger = Service<IMessenger>();
}

// Clears the alive flag first, so work queued by HandOver but not yet run is skipped; then ends
// every subscription so no listener reaches the frame after this.
TPaletteFrame::~TPaletteFrame() {
  *FAlive = false;
  if (FMessenger) FSubscriptions.Unsubscribe(*FMessenger);
  FBlockOverlay.Hide();
}

void TPaletteFrame::BlockPalette(const TBlockExceptions& Exceptions) {
  // An empty key never matches, so a frame without one is always overlaid.
  if (!FExceptionKey.empty() && IsBlockException(Exceptions, FExceptionKey)) return;
  FBlockOverlay.Show();
}

void TPaletteFrame::UnblockPalette() { FBlockOverlay.Hide(); }

void TPaletteFrame::Subscribe(const std::vector<TMessageClass>& Classes, TMessageListenerMethod Listener) {
  if (!FMessenger) return;
  TMessageListener listener;
  listener.Method = std::move(Listener);
  FSubscriptions.Subscribe(*FMessenger, listener, Classes);
}

void TPaletteFrame::HandOver(std::function<void()> Work) {
  // The lambda holds only a weak pointer, so after the destructor the flag reads false or the
  // pointer has expired, and the work is dropped.
  std::weak_ptr<bool> alive = FAlive;
  Synchronize([alive, work = std::move(Work)] {
    if (const auto flag = alive.lock(); flag && *flag) work();
  });
}

namespace {

// A dialog the container made, handed to the command factory as its own.
class TSharedCommandDialog : public ICommandDialog {
 public:
  // Wraps the container's shared dialog in a uniquely owned object, so destroying the wrapper only
  // drops its share.
  explicit TSharedCommandDialog(std::shared_ptr<ICommandDialog> Form) : FForm(std::move(Form)) {}
  bool ShowModal() override { return FForm->ShowModal(); }
  std::unique_ptr<TCommandParameter> GetParameter() override { return FForm->GetParameter(); }

 private:
  std::shared_ptr<ICommandDialog> FForm;
};

}  // namespace

void TPaletteFrame::RunDialogCommand(const char* Command, const char* DialogClass) {
  if (Blocked()) return;
  // The dialog maker holds the container weakly: it does not keep the container alive, and it
  // yields no dialog once the container is gone.
  const std::weak_ptr<TContainer> weak = FContainer;
  const std::string className = DialogClass;
  Service<ICommandFactory>()->Execute(
      std::string(Command), TCommandDialogClass([weak, className]() -> std::unique_ptr<ICommandDialog> {
        const std::shared_ptr<TContainer> container = weak.lock();
        if (!container) return nullptr;
        return std::make_unique<TSharedCommandDialog>(container->Resolve<ICommandDialog>(className));
      }),
      TCommandOptions{});
}

QString TPaletteFrame::Tr(const std::string& Text) const {
  return QString::fromStdString(TFormHelper::Translate(this, Text));
}

}  // namespace velvorin
