#pragma once
// Palettes over real documents: the engine's test memory, documents in fake windows,
// the real command factory with every document command and the undo history, the
// main window's refresh entry (IFrames), which hands the commands' refreshes to the
// palettes' access objects on the main thread, the real colour history and colour set,
// no preset libraries, and quiet stand-ins for the menu commands, the colour and sort
// windows and the tool names.
#include <gtest/gtest.h>

#include "testing/QuietInteraction.h"
#include "commands/CommandFactory.h"
#include "commands/CommandRegistry.h"
#include "commands/EventsExecutor.h"
#include "commands/HistoryCommands.h"
#include "commands/interfaces/Clipboard.h"
#include "commands/SelectionValidator.h"
#include "commands/tests/CommandFakes.h"
#include "files/events/Loader.h"
#include "files/events/Saver.h"
#include "presets/history/ColorsHistory.h"
#include "presets/libraries/ColorSetLibrary.h"
#include "platform/Thread.h"
#include "services/Messenger.h"
#include "services/UserInteraction.h"
#include "tessel/BitmapHelper.h"
#include "tessel/tests/TesselMemoryFixture.h"
#include "testing/SilentDialogs.h"
#include "ui/controls/DialogHelpers.h"
#include "ui/mainwindow/PalettesHelper.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/history/HistoryPalette.h"
#include "ui/palettes/info/InfoPalette.h"
#include "ui/palettes/layers/LayersPalette.h"
#include "ui/palettes/navigator/NavigatorPalette.h"
#include "ui/palettes/selections/SelectionsPalette.h"
#include "ui/palettes/tests/PaletteServices.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin::testing {

// Answers every question as the test says, and keeps the questions.
class TAnsweringDialogs : public TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  TModalResult MessageBox(const std::string& Message, TMsgDlgType, TMsgDlgButtons) override {
    Questions.push_back(Message);
    return Answer;
  }
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    Questions.push_back(Message);
    return Answer;
  }
  std::vector<std::string> Questions;
  TModalResult Answer = mrYes;
};

using namespace command_testing;

// An empty program clipboard.
class TEmptyClipboard : public IClipboard {
 public:
  bool ClearData() override { return true; }
  TClipboardContent GetContent() override { return TClipboardContent::None; }
  std::shared_ptr<IClipboardData> GetData() override { return nullptr; }
};

class PaletteDocumentTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(512 << 20);
    TestApplication();
    SetMainThread();
    Container = std::make_shared<TContainer>();
    Container->RegisterInstance<TContainer>(Container);
    Documents = std::make_shared<testing::TDocumentWindows>();
    Documents->OnCall = [this](const std::string& Line) { Calls.Add(Line); };
    Documents->OpenNewWindows();
    Container->RegisterInstance<IDocuments>(Documents);
    Container->AsSingleton(Container->RegisterType<IFrames, TFrames>());
    Container->RegisterInstance<IProgress>(std::make_shared<TFakeProgress>());
    Container->RegisterInstance<IDialogs>(MakeDialogs());
    Container->RegisterInstance<IErrorHandler>(std::make_shared<TFakeErrorHandler>());
    Container->RegisterInstance<ILocalization>(std::make_shared<TFakeLocalization>());
    Container->RegisterInstance<ICheck>(std::make_shared<TFakeCheck>());
    Container->RegisterInstance<IPreferences>(std::make_shared<TFakePreferences>());
    RegisterQuietInteraction(*Container);
    Container->AsSingleton(Container->RegisterType<IUserInteraction, TUserInteraction>());
    Container->AsSingleton(Container->RegisterType<ICommandFactory, TCommandFactory>());
    Container->RegisterType<IEventsExecutor, TCommandEventsExecutor>("TCommandEventsExecutor");
    Container->RegisterType<IEventsLoader, TEventsLoader>();
    Container->RegisterType<IEventsSaver, TEventsSaver>();
    Container->RegisterInstance<IEventsPresetSource>(std::make_shared<TNoPresets>());
    Container->RegisterInstance<IGradientLibrary>(std::make_shared<TFakeGradientLibrary>());
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IColors>(std::make_shared<TColors>(Messenger));
    Container->AsSingleton(Container->RegisterType<ISelectionValidator, TSelectionValidator>());
    Container->RegisterInstance<ITools>(std::make_shared<TFakeTools>());
    Container->RegisterInstance<IClipboard>(std::make_shared<TEmptyClipboard>());
    RegisterCommands(*Container);
    RegisterMore();
    // After RegisterMore, so a test's own helper or palette stands in for these.
    Container->AsSingleton(Container->RegisterType<TLayersDialogHelper, TLayersDialogHelper>());
    Container->AsSingleton(Container->RegisterType<TSelectionsDialogHelper, TSelectionsDialogHelper>());
    Container->AsSingleton(Container->RegisterType<ILayersFrame, TLayersFrameAccess>());
    Container->AsSingleton(Container->RegisterType<IHistoryFrame, THistoryFrameAccess>());
    Container->AsSingleton(Container->RegisterType<IInfoFrame, TInfoFrameAccess>());
    Container->AsSingleton(Container->RegisterType<INavigatorFrame, TNavigatorFrameAccess>());
    Container->AsSingleton(Container->RegisterType<ISelectionsFrame, TSelectionsFrameAccess>());
    Container->RegisterInstance<IMenuCommandFactory>(std::make_shared<TRecordingMenuCommands>());
    Container->RegisterInstance<IColorDialog>(std::make_shared<TCancelledColorDialog>());
    Container->RegisterInstance<IKeyboardShortcutsEditorHelper>(std::make_shared<TUnnamedTools>());
    Container->RegisterInstance<IColorsHistory>(std::make_shared<TColorsHistory>(Messenger));
    Container->RegisterInstance<IColorSetLibrary>(std::make_shared<TColorSetLibrary>(nullptr, Messenger));
    RegisterColorSetWindows(*Container);
    RegisterNoPresets(*Container);
    Container->Build();
    Factory = Container->Resolve<ICommandFactory>();
    Container->Resolve<IFrames>()->Initialize();
  }
  void TearDown() override {
    Settle();
    Factory.reset();
    Documents->CloseAll();
    Container->Clear();
    Container.reset();
    ProcessEvents();
    TesselMemoryTest::TearDown();
  }
  // The palettes' access objects, before the container is built.
  virtual void RegisterMore() {}
  virtual std::shared_ptr<IDialogs> MakeDialogs() { return std::make_shared<TFakeDialogs>(); }

  // A document of that size with a background and Layers pixel layers above it; it
  // becomes the active one.
  TDocumentData& AddDocument(int32_t Width = 120, int32_t Height = 90, int Layers = 2) {
    auto document = Documents->Add(std::make_shared<TDocumentData>("Doc", Width, Height, 72, TTesselColorMode::RGB8,
                                                                   "New", 50, false, "Velvorin"));
    TDocumentData& data = *document->Data();
    data.Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    for (int i = 1; i <= Layers; ++i)
      data.Layer()->NewPixel("Layer " + std::to_string(i), Width, Height, TTesselColorFormat::RGBA8,
                             TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    return data;
  }
  TDocumentData& Data() { return *Documents->GetActive()->Data(); }
  // Waits until every command ran and its refreshes reached the palettes.
  void Settle() {
    if (Factory) WaitServing([this] { return Factory->GetExecuting().empty(); });
    ProcessEvents();
  }
  // One step back through the undo command, as the menu does it.
  void Undo() {
    Factory->Execute(CommandNameText(TCommandName::UndoRedo),
                     std::make_unique<TUndoRedoCommandParameter>(TUndoRedoCommandDirection::OneBack));
    Settle();
  }
  void Redo() {
    Factory->Execute(CommandNameText(TCommandName::UndoRedo),
                     std::make_unique<TUndoRedoCommandParameter>(TUndoRedoCommandDirection::OneForward));
    Settle();
  }

  TCallLog Calls;
  std::shared_ptr<TContainer> Container;
  std::shared_ptr<testing::TDocumentWindows> Documents;
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<ICommandFactory> Factory;
};

}  // namespace velvorin::testing
