#pragma once
// What every palette frame shares: the dock frame with its id, title and style, the
// IPalette contract, blocking with an input-swallowing overlay (skipped when the
// palette's own exception key is named), the update guard that keeps a frame's own
// writes from echoing back through its controls, the one owner of its message
// subscriptions (all ended when the frame goes), and the module-level live frame
// that the palette's access objects forward to.
//
// Threads: main thread only. Messages may arrive on any thread; a listener that
// touches controls hands the work over with HandOver.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "platform/ui/BlockOverlay.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/UserInteraction.h"
#include "ui/base/DockFrame.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TPaletteFrame : public TQDLDockFrame, public IPalette {
  Q_OBJECT
 public:
  TPaletteFrame(std::shared_ptr<TContainer> Container, const QString& Ident, const QString& Title,
                TQDLDockFrameStyle Style = TQDLDockFrameStyle::Palette);
  ~TPaletteFrame() override;

  std::string ID() override { return Ident().toStdString(); }
  std::string GetTitle() override { return Text().toStdString(); }
  TPaletteKind GetKind() override { return TPaletteKind::Default; }
  bool LoadSession(const TSessionValues* Values) override { return Values != nullptr; }
  bool SaveSession(TSessionValues* Values) override { return Values != nullptr; }

  // Overlays the frame unless Exceptions name its exception key (exact comparison).
  virtual void BlockPalette(const TBlockExceptions& Exceptions);
  virtual void UnblockPalette();
  bool Blocked() const { return FBlockOverlay.Visible(); }

 protected:
  // A service of the container; raises EContainerError naming it when there is none.
  template <class T>
  std::shared_ptr<T> Service(const std::string& Name = {}) const {
    return FContainer->Resolve<T>(Name);
  }
  // Subscribes Listener to every class; all end with the frame.
  void Subscribe(const std::vector<TMessageClass>& Classes, TMessageListenerMethod Listener);
  // Runs Work on the main thread (at once there, else waiting for it); skipped when
  // the frame is gone by then.
  void HandOver(std::function<void()> Work);
  // Raised while the frame writes its own controls (or changes what they show through
  // a service); handlers return while it is, so the frame's own writes never echo back.
  bool Updating() const { return FOwnWrites > 0; }
  struct TOwnWritesScope {
    explicit TOwnWritesScope(TPaletteFrame* Frame) : F(Frame) { ++F->FOwnWrites; }
    ~TOwnWritesScope() { --F->FOwnWrites; }
    TOwnWritesScope(const TOwnWritesScope&) = delete;
    TOwnWritesScope& operator=(const TOwnWritesScope&) = delete;
    TPaletteFrame* F;
  };
  void SetExceptionKey(std::string Key) { FExceptionKey = std::move(Key); }
  // Shows the dialog registered under DialogClass and runs Command with what it gives
  // (nothing while the palette is blocked).
  void RunDialogCommand(const char* Command, const char* DialogClass);
  // Translates Text in the frame's context.
  QString Tr(const std::string& Text) const;

  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IMessenger> FMessenger;

 private:
  int FOwnWrites = 0;
  TBlockOverlay FBlockOverlay;
  TMessengerSubscriptions FSubscriptions;
  std::string FExceptionKey;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// The one live frame of a palette class (null while none exists).
template <class TFrame>
struct TLiveFrame {
  static inline QPointer<TFrame> Frame;
};

// Blocks and unblocks the live frame of TFrame; nothing while there is none.
template <class TFrame>
class TFrameBlockablePalette : public IBlockablePalette {
 public:
  void BlockPalette(const TBlockExceptions& Exceptions) override {
    if (TFrame* frame = TLiveFrame<TFrame>::Frame.data()) frame->BlockPalette(Exceptions);
  }
  void UnblockPalette() override {
    if (TFrame* frame = TLiveFrame<TFrame>::Frame.data()) frame->UnblockPalette();
  }
};

// The frame factory a palette registers under its frame class name.
template <class TFrame>
class TPaletteFrameFactory : public IPaletteFrameFactory {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TPaletteFrameFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  TQDLDockFrame* Create() override { return new TFrame(FContainer); }

 private:
  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
