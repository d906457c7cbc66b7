// The program's own registrations resolve with the services the program has: a
// collaborator that nobody registers would only show when start-up reaches the step.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/tests/ProgramTypes.h"
#include "commands/CommandRegistry.h"
#include "commands/EventsItem.h"
#include "files/events/Factory.h"
#include "files/events/Interfaces.h"
#include "files/plugins/InternalPluginVLDReader.h"
#include "files/plugins/InternalPluginVLDWriter.h"
#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/core/PluginRegistry.h"
#include "presets/history/BrushHistory.h"
#include "presets/history/ColorsHistory.h"
#include "presets/interfaces/PresetPreview.h"
#include "presets/interfaces/Presets.h"
#include "presets/interfaces/PresetsImporter.h"
#include "services/interfaces/ErrorReportDocument.h"
#include "services/interfaces/StartupShutdown.h"
#include "services/interfaces/StartupWelcome.h"
#include "tools/interfaces/Tools.h"
#include "ui/controls/interfaces/SharedResources.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "ui/dialogs/LanguageFiles.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "ui/dialogs/presets/PresetManagerForm.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {
namespace {

class TNoSharedResources : public ISharedResources {
 public:
  void Initialize() override {}
  TSvgImageList* MessageImageList() override { return nullptr; }
};

TEST(ProgramServicesTest, BuiltInDocumentPluginsResolveAndRegisterTheirEntries) {
  TContainer* container = &testing::ProgramContainer();

  EXPECT_TRUE(container->IsRegistered<IProgress>());
  const auto plugins = container->ResolveAll<IPluginHostInternalPlugin>();
  ASSERT_EQ(plugins.size(), 2u);
  TPluginRegistry registry;
  for (const auto& plugin : plugins) plugin->Register(registry);
  EXPECT_TRUE(registry.Contains("VL_INTERNAL_VLD_READER"));
  EXPECT_TRUE(registry.Contains("VL_INTERNAL_VLD_WRITER"));
  // Saving with no document window open is "no active document", not a failure.
  EXPECT_EQ(TInternalPluginVLDWriter::Entry("VL_INTERNAL_VLD_WRITER", PLG_SELECTOR_EXECUTE, nullptr),
            PLG_RESULT_NO_DOCUMENT);
}

// Every service, factory, command, menu command, start-up step and window the program
// registers can be made from what the program registers: one that cannot would fail
// start-up, or a command or menu item, only when it is first asked for.
TEST(ProgramServicesTest, EveryRegistrationOfTheProgramResolves) {
  testing::TestApplication();
  TContainer& container = testing::ProgramContainer();
  // The program makes the shared images on the main thread once the container exists.
  if (!container.IsRegistered<ISharedResources>())
    container.RegisterInstance<ISharedResources>(std::make_shared<TNoSharedResources>());
  const auto registrations = container.Registrations();
  std::string failed;
  for (const auto& [service, name] : registrations) {
    const std::string what = SimpleTypeName(service) + (name.empty() ? "" : " \"" + name + "\"");
    try {
      if (!container.ResolveRaw(service, name)) failed += what + ": null\n";
    } catch (const std::exception& e) {
      failed += what + ": " + e.what() + "\n";
    }
  }
  EXPECT_EQ(failed, "");
}

// The error report describes the active document through the document library; the
// recovery offer waits for the command factory and the document windows, which come
// with the main window.
TEST(ProgramServicesTest, ErrorReportDocumentAndRecoveryOfferAreRegistered) {
  TContainer& container = testing::ProgramContainer();
  EXPECT_NE(container.Resolve<IErrorReportDocument>(), nullptr);
  EXPECT_TRUE(container.IsRegistered<IStartupWelcomeMessage>("TRecoveryMessage"));
  EXPECT_EQ(container.Resolve<IStartupWelcome>(), container.Resolve<IStartupWelcome>()) << "one sequence per run";
}

// Every recordable operation the program has is a registered events item kind, so a
// document's events open as themselves and not as items kept unread.
TEST(ProgramServicesTest, EveryRecordedCommandParameterIsARegisteredEventsItem) {
  testing::ProgramContainer();
  int recorded = 0;
  for (const TCommandRegistration& command : CommandRegistrations()) {
    if (!command.Parameter) continue;
    ++recorded;
    EXPECT_EQ(GetEventsItemID(*command.Parameter), CommandNameToEventsItemID(command.Name))
        << CommandNameToEventsItemID(command.Name);
  }
  EXPECT_GT(recorded, 0);
  EXPECT_TRUE(HasEventsItemID(1000)) << "the new document a recording starts with";
}

// The one-shot and view tools join the program's tools (they resolve once the main
// window brings the document windows), and the recorded fills and crop open as
// themselves.
TEST(ProgramServicesTest, OneShotAndViewToolsAreRegistered) {
  TContainer& container = testing::ProgramContainer();
  for (const char* name : {"TDropperTool", "TPaintBucketTool", "TGradientTool", "THandTool", "TZoomTool", "TRotateViewTool",
                           "TCropTool", "TPerspectiveGridTool"})
    EXPECT_TRUE(container.IsRegistered<ITool>(name)) << name;
  for (const char* name : {"TPaintBucketToolEventsExecutor", "TGradientToolEventsExecutor", "TCropToolEventsExecutor"})
    EXPECT_TRUE(container.IsRegistered<IEventsExecutor>(name)) << name;
  EXPECT_TRUE(HasEventsItemID(2008)) << "paint bucket";
  EXPECT_TRUE(HasEventsItemID(2007)) << "crop";
  EXPECT_TRUE(HasEventsItemID(2010)) << "gradient";
}

// The content tools join the program's tools with their recorded items and replays.
TEST(ProgramServicesTest, ShapeTextAndTransformToolsAreRegistered) {
  TContainer& container = testing::ProgramContainer();
  for (const char* name : {"TShapeTool", "TTextTool", "TLayerTransformTool", "TSelectionTransformTool"})
    EXPECT_TRUE(container.IsRegistered<ITool>(name)) << name;
  for (const char* name : {"TShapeToolEventsExecutor", "TTextToolEventsExecutor", "TLayerTransformToolEventsExecutor",
                           "TSelectionTransformToolEventsExecutor"})
    EXPECT_TRUE(container.IsRegistered<IEventsExecutor>(name)) << name;
  for (int32_t id : {2009, 2011, 2012, 2013}) EXPECT_TRUE(HasEventsItemID(id)) << id;
}

// Recordings are loaded and played back by every command that opens one; the saver
// also needs the presets' source of embedded presets.
TEST(ProgramServicesTest, RecordingLoaderAndPlayerResolve) {
  TContainer& container = testing::ProgramContainer();
  EXPECT_NE(container.Resolve<IEventsLoader>(), nullptr);
  EXPECT_NE(container.Resolve<IEventsPlayer>(), nullptr);
  EXPECT_NE(container.Resolve<IEventsLoader>(), container.Resolve<IEventsLoader>()) << "one per command";
}

// Every library the facade hands out exists, and the presets steps join start-up and
// shut-down with it.
TEST(ProgramServicesTest, PresetsAndTheirStepsResolve) {
  TContainer& container = testing::ProgramContainer();
  // The program makes the shared images on the main thread once the container exists;
  // the window steps only hold them, so a stand-in takes their place here.
  if (!container.IsRegistered<ISharedResources>())
    container.RegisterInstance<ISharedResources>(std::make_shared<TNoSharedResources>());
  const auto presets = container.Resolve<IPresets>();
  ASSERT_NE(presets, nullptr);
  EXPECT_EQ(container.Resolve<IPresets>(), presets);
  EXPECT_NE(presets->Brushes(), nullptr);
  EXPECT_NE(presets->PalettesLayout(), nullptr);
  EXPECT_EQ(presets->DocumentSizes()->PresetCount(), 1) << "the built-in preset before start-up loads the files";
  std::vector<TStartupShutdownTask> steps;
  for (const auto& step : container.ResolveAll<IStartupShutdownTask>()) steps.push_back(step->Task());
  EXPECT_NE(std::find(steps.begin(), steps.end(), TStartupShutdownTask::PresetsInit), steps.end());
  EXPECT_NE(std::find(steps.begin(), steps.end(), TStartupShutdownTask::PresetsRelease), steps.end());
  EXPECT_NE(container.Resolve<IStartupShutdownTask>("TStartupShutdownPresetsInitTask"), nullptr);
}

// The preset manager the Edit menu opens, its import helper, the preview service,
// the histories and the recordings' embedded presets are the real ones.
TEST(ProgramServicesTest, PresetManagerPreviewsAndHistoriesResolve) {
  TContainer& container = testing::ProgramContainer();
  EXPECT_NE(container.Resolve<IPresetManagerForm>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetManagerImportExportHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetManagerBrushesHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetManagerCapturedHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetManagerPaperHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetManagerImagestampHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetManagerGradientHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetManagerCustomShapeHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IGradientEditorForm>(), nullptr);
  // The preset manager window finds every service its pages work with.
  const TPresetManagerFormServices manager = TPresetManagerFormServices::From(container);
  for (const bool found : {bool(manager.Messenger), bool(manager.Presets), bool(manager.Preview),
                           bool(manager.ErrorHandler), bool(manager.ImportExport), bool(manager.Brushes),
                           bool(manager.Paper), bool(manager.Imagestamp), bool(manager.Captured),
                           bool(manager.Gradient), bool(manager.CustomShape)})
    EXPECT_TRUE(found);
  EXPECT_TRUE(container.IsRegistered<ISessionEntry>("TPresetManagerSession"));
  EXPECT_NE(container.Resolve<IPresetPreview>(), nullptr);
  EXPECT_NE(dynamic_cast<TBrushHistory*>(container.Resolve<IBrushHistory>().get()), nullptr);
  EXPECT_NE(dynamic_cast<TColorsHistory*>(container.Resolve<IColorsHistory>().get()), nullptr);
  EXPECT_NE(container.Resolve<IEventsPresetSource>(), nullptr);
  EXPECT_EQ(container.ResolveAll<IPresetsImporterFormat>().size(), 7u);
}

// The Edit menu's shortcut editor and everything it edits with.
TEST(ProgramServicesTest, KeyboardShortcutsEditorAndItsServicesResolve) {
  TContainer& container = testing::ProgramContainer();
  EXPECT_NE(container.Resolve<IKeyboardShortcutsEditorForm>(), nullptr);
  EXPECT_NE(container.Resolve<IKeyboardShortcutsEditorHelper>(), nullptr);
  EXPECT_NE(container.Resolve<IKeyboardShortcutsSets>(), nullptr);
  EXPECT_NE(container.Resolve<IKeyboardShortcutsEditorHtml>(), nullptr);
  EXPECT_NE(container.Resolve<IKeyboardShortcutsSets>(), container.Resolve<IKeyboardShortcutsSets>())
      << "the set list is read anew for each dialog";
}

// File > File Information and the preferences' language list.
TEST(ProgramServicesTest, FileInformationAndLanguageFilesResolve) {
  TContainer& container = testing::ProgramContainer();
  EXPECT_NE(container.Resolve<IFileInformationForm>(), nullptr);
  EXPECT_NE(container.Resolve<ILanguageFiles>(), nullptr);
}

}  // namespace
}  // namespace velvorin
