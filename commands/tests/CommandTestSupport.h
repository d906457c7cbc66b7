/*
 * Builds a fresh dependency container for each test. The container holds the fakes, the document
 * windows, the real command factory, the user-interaction service and selection validator, and the
 * events executor, loader and saver. Tests get helpers on top of it to make documents, run
 * commands, ask for refusals, step the history and play recordings. SetUp registers everything,
 * lets a subclass add registrations through RegisterMore, then builds the container and resolves
 * the factory and interaction service the helpers use. The helpers act on the active document
 * unless they are given one.
 */
#pragma once
// A program around the commands: a container with the fakes of CommandFakes.h, the
// document windows of testing/DocumentWindows.h, the real user-interaction counter,
// the real factory and every command; documents made in the engine's test memory;
// requests that run and wait.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <string>

#include "testing/QuietInteraction.h"
#include "commands/CommandFactory.h"
#include "commands/CommandRegistry.h"
#include "commands/EventsExecutor.h"
#include "commands/SelectionValidator.h"
#include "commands/tests/CommandFakes.h"
#include "files/events/Loader.h"
#include "files/events/Player.h"
#include "files/events/Saver.h"
#include "document/history/tests/DocumentState.h"
#include "platform/Thread.h"
#include "services/UserInteraction.h"
#include "tessel/BitmapHelper.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin::command_testing {

using history_testing::DocumentState;

class CommandTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(256 << 20);
    // Runs before anything is resolved, so the test thread counts as the main thread. It serves
    // requests while the player runs on its own thread.
    SetMainThread();
    Container = std::make_shared<TContainer>();
    // The container registers itself, so any resolved type that asks for a TContainer gets this
    // one.
    Container->RegisterInstance<TContainer>(Container);
    Documents = std::make_shared<testing::TDocumentWindows>();
    // Window calls land in Calls, the same log TFakeFrames writes to, so tests see both kinds of
    // call in one order.
    Documents->OnCall = [this](const std::string& Line) { Calls.Add(Line); };
    Documents->OpenNewWindows();
    Frames = std::make_shared<TFakeFrames>(Calls);
    Progress = std::make_shared<TFakeProgress>();
    Dialogs = std::make_shared<TFakeDialogs>();
    Errors = std::make_shared<TFakeErrorHandler>();
    Localization = std::make_shared<TFakeLocalization>();
    Check = std::make_shared<TFakeCheck>();
    Preferences = std::make_shared<TFakePreferences>();
    Container->RegisterInstance<IDocuments>(Documents);
    Container->RegisterInstance<IFrames>(Frames);
    Container->RegisterInstance<IProgress>(Progress);
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<IErrorHandler>(Errors);
    Container->RegisterInstance<ILocalization>(Localization);
    Container->RegisterInstance<ICheck>(Check);
    Container->RegisterInstance<IPreferences>(Preferences);
    testing::RegisterQuietInteraction(*Container);
    // As singletons, every resolve returns the same interaction service, factory and validator.
    // The Factory and Interaction fields are therefore the ones the commands see.
    Container->AsSingleton(Container->RegisterType<IUserInteraction, TUserInteraction>());
    Container->AsSingleton(Container->RegisterType<ICommandFactory, TCommandFactory>());
    // Registered under a name and not as a singleton.
    Container->RegisterType<IEventsExecutor, TCommandEventsExecutor>("TCommandEventsExecutor");
    Container->RegisterType<IEventsLoader, TEventsLoader>();
    Container->RegisterType<IEventsSaver, TEventsSaver>();
    Container->RegisterInstance<IEventsPresetSource>(std::make_shared<TNoPresets>());
    Container->RegisterInstance<IGradientLibrary>(std::make_shared<TFakeGradientLibrary>());
    Colors = std::make_shared<TFakeColors>();
    Container->RegisterInstance<IColors>(Colors);
    Messenger = std::make_shared<TRecordingMessenger>();
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->AsSingleton(Container->RegisterType<ISelectionValidator, TSelectionValidator>());
    Tools = std::make_shared<TFakeTools>();
    Container->RegisterInstance<ITools>(Tools);
    // All registrations, the subclass's included, must come before Build.
    RegisterCommands(*Container);
    RegisterMore();
    Container->Build();
    Factory = Container->Resolve<ICommandFactory>();
    Interaction = Container->Resolve<IUserInteraction>();
  }
  void TearDown() override {
    // AddRichDocument installs a static text renderer, so it is removed here before it can reach
    // the next test.
    TTextLayer::SetTextRenderer(nullptr);
    // The fixture's references are dropped and the windows closed before the container is cleared.
    // The engine memory is torn down last.
    Factory.reset();
    Interaction.reset();
    Documents->CloseAll();
    Container->Clear();
    Container.reset();
    TesselMemoryTest::TearDown();
  }
  // Further registrations of a fixture, before the container is built.
  virtual void RegisterMore() {}

  // A window with a new empty document of that size; it becomes the active one.
  std::shared_ptr<testing::TDocumentWindow> AddDocument(int32_t Width = 120, int32_t Height = 90,
                                                        TTesselColorMode Mode = TTesselColorMode::RGB8,
                                                        const std::string& Name = "Doc") {
    return Documents->Add(std::make_shared<TDocumentData>(Name, Width, Height, 72, Mode, "New", 50, false, "Velvorin"));
  }

  // A document with every kind of layer (background, a pixel layer with content, a
  // text layer, a group), a stored selection, a guide and an active selection.
  std::shared_ptr<testing::TDocumentWindow> AddRichDocument(int32_t Width, int32_t Height, TTesselColorMode Mode) {
    // The renderer only sizes a text layer's bitmap to 12 by 6, and it uses RGBA8 when that bitmap
    // has no format yet.
    TTextLayer::SetTextRenderer([](TTextLayer& Layer) {
      Layer.Pixel()->SetSize(12, 6, Layer.Pixel()->ColorFormat() == TTesselColorFormat::None
                                        ? TTesselColorFormat::RGBA8
                                        : Layer.Pixel()->ColorFormat());
    });
    auto document = AddDocument(Width, Height, Mode);
    TLayerAccess& layers = *Data().Layer();
    layers.NewBackground("Background", TColorRGB8{10, 20, 30}, TLayerColor::Default());
    TPixelLayer* a = AddLayer("a", 40, 30);
    a->SetLocation(TFloatRect{10, 10, 50, 40});
    // Fills the same area through the helper that matches the layer's bit depth.
    if (a->Pixel()->ColorFormat() == TTesselColorFormat::RGBA8)
      TTesselBitmapHelper::FillRect8(*a->Pixel(), 5, 5, 30, 25, 0xFF336699u);
    else
      TTesselBitmapHelper::FillRect16(*a->Pixel(), 5, 5, 30, 25, TColorRGBA16{100, 200, 300, 32768});
    layers.NewText("text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    // Right after NewText the new text layer is the active one, and the cast relies on that.
    static_cast<TTextLayer*>(layers.Active())->TextData() = {"Hi"};
    static_cast<TTextLayer*>(layers.Active())->UpdateText();
    layers.NewGroup("group", TLayerColor::Default(), false, -1);
    Data().Selections()->Add("saved", TRect{5, 5, 25, 25});
    Data().Grid()->AddGuide(30, TTesselGuideOrientation::Vertical);
    Data().Selection()->CreateMask(TRect{20, 15, 70, 60}, TColorGray16{32768});
    return document;
  }

  // Runs a request synchronously on Document (the active one when not given) and
  // answers what Execute returned.
  bool Run(const std::string& Name, std::unique_ptr<TCommandParameter> Parameter,
           std::shared_ptr<IDocument> Document = nullptr,
           TCommandOptions Options = {TCommandOption::ExecuteSynchronous}) {
    // With ExecuteSynchronous the callback is expected to run before Execute returns. If it never
    // runs, result stays false.
    if (!Document) Document = Documents->GetActive();
    bool result = false;
    Factory->Execute(Document, Name, std::move(Parameter), Options, [&](bool Success) { result = Success; });
    return result;
  }
  template <class TParameter, class... TArgs>
  bool Run(TCommandName Name, TArgs&&... Args) {
    // Always uses the active document and the synchronous option.
    return Run(CommandNameText(Name), std::make_unique<TParameter>(std::forward<TArgs>(Args)...));
  }
  // The refusal a command gives, asked directly of a fresh command object.
  TCanExecuteResult Refusal(TCommandName Name, TCommandParameter* Parameter,
                            std::shared_ptr<IDocument> Document = nullptr) {
    if (!Document) Document = Documents->GetActive();
    // Resolves the command by its name text and only asks CanExecute, so nothing runs and nothing
    // is recorded.
    return Container->Resolve<ICommand>(CommandNameText(Name))->CanExecute(Document, Parameter);
  }
  TDocumentData& Data() { return *Documents->GetActive()->Data(); }
  bool Undo() {
    THistoryItemRestoreOptions options;
    return Data().History()->StepBack(options);
  }
  bool Redo() {
    THistoryItemRestoreOptions options;
    return Data().History()->StepForward(options);
  }
  // The state before, after, after undo and after redo must be the expected pairs.
  template <class TChange>
  void ExpectUndoable(TChange Change) {
    // DocumentState turns the document into text. The change must alter that text, so a change
    // that does nothing fails, and undo and then redo must give back exactly the texts before and
    // after.
    const std::string before = DocumentState(Data());
    ASSERT_TRUE(Change());
    const std::string after = DocumentState(Data());
    EXPECT_NE(before, after);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(DocumentState(Data()), before);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(DocumentState(Data()), after);
  }
  TPixelLayer* AddLayer(const std::string& Name, int32_t Width = 40, int32_t Height = 30) {
    // Adds a transparent RGBA8 layer at full opacity. It becomes the active layer, which is why
    // Active() returns it.
    Data().Layer()->NewPixel(Name, Width, Height, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                             TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    return Data().Layer()->Active();
  }
  // Plays a recording on the player's own thread while this (main) thread serves.
  void Play(TEvents& Events, int32_t Interval = 20) {
    // Resolves the messenger and takes the interval from its caller, while CommandReplayTest's
    // version uses the fixture's messenger and an interval of 10.
    TEventsPlayer player(Container, Container->Resolve<IMessenger>());
    std::atomic<bool> done{false};
    std::thread thread([&] {
      player.Play(&Events, Interval);
      done = true;
      NotifyWaiters();
    });
    WaitServing([&] { return done.load(); });
    thread.join();
  }
  TEventsItem* LastEvent() {
    TEvents& events = *Data().Events();
    // Gives nullptr when the active document has no events.
    return events.Count() ? events.GetItem(events.Count() - 1) : nullptr;
  }

  std::shared_ptr<TContainer> Container;
  TCallLog Calls;
  std::shared_ptr<testing::TDocumentWindows> Documents;
  std::shared_ptr<TFakeFrames> Frames;
  std::shared_ptr<TFakeProgress> Progress;
  std::shared_ptr<TFakeDialogs> Dialogs;
  std::shared_ptr<TFakeErrorHandler> Errors;
  std::shared_ptr<TFakeLocalization> Localization;
  std::shared_ptr<TFakeCheck> Check;
  std::shared_ptr<TFakePreferences> Preferences;
  std::shared_ptr<TFakeTools> Tools;
  std::shared_ptr<TRecordingMessenger> Messenger;
  std::shared_ptr<TFakeColors> Colors;
  std::shared_ptr<ICommandFactory> Factory;
  std::shared_ptr<IUserInteraction> Interaction;
};

}  // namespace velvorin::command_testing
