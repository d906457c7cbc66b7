// ApplyFilter with a filter plug-in in memory: the settings a run leaves are recorded
// and a replay runs silently with them, giving the user's own settings back; the
// refusals, the memory checks and what each reported change refreshes.
#include "commands/ApplyFilterCommand.h"

#include <map>

#include "commands/tests/CommandTestSupport.h"

namespace velvorin::command_testing {
namespace {

using R = TCanExecuteResult;
using O = TApplyFilterCommandOption;
using D = TPluginHostApplyDetail;

// Filter settings store kept in memory, with one byte block per filter name; the tests read and
// seed it directly through FBlocks.
class TMemoryFilterData : public IPluginHostFilterData {
 public:
  void* Get(const std::string& Name, uint32_t Size) override {
    auto found = FBlocks.find(Name);
    // Null when the name is unknown or its block is shorter than Size; the pointer points into the
    // vector and lasts until that block is reassigned.
    return found != FBlocks.end() && found->second.size() >= Size ? found->second.data() : nullptr;
  }
  bool Add(const std::string& Name, int32_t Size) override {
    // A negative size is refused; otherwise any existing block is replaced by Size zero bytes.
    if (Size < 0) return false;
    FBlocks[Name].assign(size_t(Size), 0);
    return true;
  }
  uint32_t Size(const std::string& Name) override {
    auto found = FBlocks.find(Name);
    return found == FBlocks.end() ? 0 : uint32_t(found->second.size());
  }
  // Always 0, whatever the blocks hold.
  uint32_t TotalSize() override { return 0; }
  std::map<std::string, std::vector<uint8_t>> FBlocks;
};

// "Levels" asks for settings (its dialog) unless silent, then stores them; it sees
// what the store holds when it runs and reports FDetails.
class TFilterHost : public IPluginHost {
 public:
  explicit TFilterHost(std::shared_ptr<TMemoryFilterData> Store) : FStore(std::move(Store)) {}
  void Initialize() override {}
  void Show() override {}
  void Release() override {}
  TPluginInterface* GetInterface() override { return nullptr; }
  TPluginRegistry* GetRegistry() override { return nullptr; }
  std::vector<std::shared_ptr<IPluginHostBlock>> GetBlocks() override { return {}; }
  void RegisterPlugins(const std::string&, const std::vector<TPluginRegisterItem>&) override {}
  // Only Levels is known, so the Sharpen request in Refusals gets NotSupported.
  bool IsSupported(const std::string& Name) override { return Name == "Levels"; }
  bool SupportsFormat(TPluginHostFormatKind, const std::string&) override { return false; }
  bool SupportsDocument(const std::string&, TDocumentData* Document) override {
    // Only RGB8 passes, which is why the RGB16 Deep document fails the capability check.
    return Document && Document->Mode() == TTesselColorMode::RGB8;
  }
  std::unique_ptr<TDocumentData> OpenDocument(const std::string&) override { return nullptr; }
  std::unique_ptr<TDocumentData> ImportDocument(const std::string&) override { return nullptr; }
  bool SaveDocument(TDocumentData*, const std::string&, TPluginHostSaveOptions) override { return false; }
  TPluginHostApplyResult ApplyFilter(TDocumentData* Document, const std::string& Name,
                                     TPluginHostApplyOptions Options) override {
    FDocument = Document;
    FOptions = Options;
    // FSeen is taken before the throw and before the dialog write, so it shows the store as the
    // command left it for this run. The count check keeps operator[] from inserting an empty
    // block.
    FSeen = FStore->FBlocks.count(Name) ? FStore->FBlocks[Name] : std::vector<uint8_t>{};
    if (FThrow) throw std::runtime_error("filter broke");
    // Only a non-silent run stores FDialogSettings, so a replay never overwrites the store here.
    if (!Options.Contains(TPluginHostApplyOption::Silent)) FStore->FBlocks[Name] = FDialogSettings;
    return {FSucceed, FDetails};
  }
  void ShowAbout(const std::string&) override {}
  void SendSelector(const std::string&, int32_t) override {}
  bool UpdateMenu(const std::string&) override { return false; }

  std::shared_ptr<TMemoryFilterData> FStore;
  std::vector<uint8_t> FDialogSettings{1, 2, 3};
  std::vector<uint8_t> FSeen;
  TDocumentData* FDocument = nullptr;
  TPluginHostApplyOptions FOptions;
  TPluginHostApplyDetails FDetails;
  bool FSucceed = true;
  bool FThrow = false;
};

class ApplyFilterCommandTest : public CommandTest {
 protected:
  void RegisterMore() override {
    // Commands the container builds get these same host and store objects.
    Container->RegisterInstance<IPluginHost>(Host);
    Container->RegisterInstance<IPluginHostFilterData>(Store);
  }
  void SetUp() override {
    CommandTest::SetUp();
    AddRichDocument(100, 80, TTesselColorMode::RGB8);
    // Layer 1 is the layer that the memory checks in Refusals measure.
    Data().Layer()->SetActiveIndex(1);
  }
  bool Apply(TApplyFilterCommandOptions Options, std::vector<uint8_t> Recorded = {}) {
    auto parameter = std::make_unique<TApplyFilterCommandParameter>("Levels", Options);
    // An empty Recorded leaves FFilterData unset, which gives a first run rather than a replay.
    if (!Recorded.empty()) parameter->FFilterData = TEventsRawDataHelper::Create(Recorded.data(), Recorded.size());
    return Run("ApplyFilter", std::move(parameter));
  }
  static std::vector<uint8_t> Bytes(const TEventsRawData& Data) {
    const uint8_t* p = TEventsRawDataHelper::Data(Data);
    return std::vector<uint8_t>(p, p + TEventsRawDataHelper::Size(Data));
  }
  std::shared_ptr<TApplyFilterCommand> Make() {
    // Built directly so the tests can call CanExecute and Execute themselves, outside the factory.
    return std::make_shared<TApplyFilterCommand>(Host, Check, Frames, Store,
                                                 Container->Resolve<ISelectionValidator>());
  }

  std::shared_ptr<TMemoryFilterData> Store = std::make_shared<TMemoryFilterData>();
  std::shared_ptr<TFilterHost> Host = std::make_shared<TFilterHost>(Store);
};

TEST_F(ApplyFilterCommandTest, ARunRecordsItsSettingsAndAReplayLendsThemAndGivesTheUsersBack) {
  ASSERT_TRUE(Apply({O::NeedsDocument, O::SetModified}));
  EXPECT_EQ(Host->FDocument, &Data());
  EXPECT_FALSE(Host->FOptions.Contains(TPluginHostApplyOption::Silent));
  EXPECT_TRUE(Data().Modified());
  auto* recorded = dynamic_cast<TApplyFilterCommandParameter*>(LastEvent());
  ASSERT_TRUE(recorded);
  // The recorded copy gains Silent, so a replay runs without the dialog.
  EXPECT_TRUE(recorded->FOptions.Contains(O::Silent));
  EXPECT_EQ(Bytes(recorded->FFilterData), (std::vector<uint8_t>{1, 2, 3}));

  // The user picks other settings meanwhile; the replay runs silently with the
  // recorded ones and leaves the user's in the store.
  Store->FBlocks["Levels"] = {9, 9};
  ASSERT_TRUE(Apply(recorded->FOptions, Bytes(recorded->FFilterData)));
  EXPECT_TRUE(Host->FOptions.Contains(TPluginHostApplyOption::Silent));
  EXPECT_EQ(Host->FSeen, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(Store->FBlocks["Levels"], (std::vector<uint8_t>{9, 9}));

  // With nothing of the user's before, the recorded block stays.
  Store->FBlocks.clear();
  // With the store empty there is nothing to put back, so the replayed block 4, 5 is what stays.
  ASSERT_TRUE(Apply(recorded->FOptions, {4, 5}));
  EXPECT_EQ(Store->FBlocks["Levels"], (std::vector<uint8_t>{4, 5}));
}

TEST_F(ApplyFilterCommandTest, FailuresRecordNothingAndRestoreTheStore) {
  const size_t events = Data().Events()->Count();
  Store->FBlocks["Levels"] = {7};
  Host->FSucceed = false;
  Host->FDetails = {D::DocumentReset};
  Calls.Clear();
  // A failed run returns False yet still acts on the reported DocumentReset.
  EXPECT_FALSE(Apply({O::NeedsDocument}, {1}));
  EXPECT_EQ(Data().Events()->Count(), events);
  EXPECT_EQ(Store->FBlocks["Levels"], (std::vector<uint8_t>{7}));
  // The reset repaints the active layer's area.
  EXPECT_TRUE(Calls.Contains(Format("Update %d %s Rebuild", Documents->GetActive()->ID(),
                                    testing::TDocumentWindow::RectText(Data().Layer()->Active()->Bounds()))));
  // A filter that raises: the navigator comes back and so do the user's settings.
  Host->FThrow = true;
  Calls.Clear();
  // Calling Execute directly lets the exception reach EXPECT_THROW.
  const auto command = Make();
  TApplyFilterCommandParameter replay("Levels", {O::NeedsDocument});
  replay.FFilterData = TEventsRawDataHelper::Create("\x02", 1);
  EXPECT_THROW(command->Execute(Documents->GetActive(), &replay), std::runtime_error);
  EXPECT_EQ(Store->FBlocks["Levels"], (std::vector<uint8_t>{7}));
  // Exactly one navigator Enable call is made even though the filter raised.
  EXPECT_EQ(Calls.Count(Format("Navigator %d", int(TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::Enable}.Bits()))), 1u);
}

TEST_F(ApplyFilterCommandTest, OnlyFiltersThatNeedTheDocumentGetIt) {
  ASSERT_TRUE(Apply({}));
  // Without NeedsDocument the filter is handed null.
  EXPECT_EQ(Host->FDocument, nullptr);
}

TEST_F(ApplyFilterCommandTest, Refusals) {
  const auto command = Make();
  const auto document = Documents->GetActive();
  TApplyFilterCommandParameter plain("Levels", {}), unknown("Sharpen", {}), needs("Levels", {O::NeedsDocument}),
      capability("Levels", {O::CheckCapability}), layerMemory("Levels", {O::CheckLayerMemory}),
      selectionMemory("Levels", {O::CheckSelectionMemory}),
      both("Levels", {O::CheckLayerMemory, O::CheckSelectionMemory});
  // A plain TCommandParameter is not an ApplyFilter parameter, hence InvalidParameter.
  TCommandParameter other;
  EXPECT_EQ(command->CanExecute(document, &plain), R::Ok);
  // A null document is fine until NeedsDocument is asked for.
  EXPECT_EQ(command->CanExecute(nullptr, &plain), R::Ok);
  EXPECT_EQ(command->CanExecute(document, &other), R::InvalidParameter);
  EXPECT_EQ(command->CanExecute(document, &unknown), R::NotSupported);
  EXPECT_EQ(command->CanExecute(nullptr, &needs), R::NotSupported);
  EXPECT_EQ(command->CanExecute(document, &capability), R::Ok);
  AddDocument(10, 10, TTesselColorMode::RGB16, "Deep");
  // AddDocument made Deep the active document, so GetActive now returns it.
  EXPECT_EQ(command->CanExecute(Documents->GetActive(), &capability), R::NotSupported);
  // Layer memory: the selection's part of layer 1 (30 x 25) in RGBA8; the selection
  // mask: the document in grey.
  Check->FAsked.Clear();
  // 30 x 25 x 4 = 3000 bytes: a limit of 2999 refuses and 3000 passes, so a need equal to the
  // limit is allowed. The mask needs 100 x 80 = 8000 bytes, more than 3000, and passes only at
  // 8000.
  Check->FMemoryLimit = 30 * 25 * 4 - 1;
  EXPECT_EQ(command->CanExecute(document, &layerMemory), R::OutOfMemory);
  Check->FMemoryLimit = 30 * 25 * 4;
  EXPECT_EQ(command->CanExecute(document, &layerMemory), R::Ok);
  EXPECT_EQ(command->CanExecute(document, &selectionMemory), R::OutOfMemory);
  Check->FMemoryLimit = 100 * 80;
  EXPECT_EQ(command->CanExecute(document, &selectionMemory), R::Ok);
  // A group needs no memory test at all.
  document->Data()->Layer()->SetActiveIndex(3);
  Check->FMemoryLimit = 0;
  // With a limit of 0 any memory test would fail, and the empty FAsked shows that none was even
  // asked.
  Check->FAsked.Clear();
  EXPECT_EQ(command->CanExecute(document, &both), R::Ok);
  EXPECT_TRUE(Check->FAsked.Lines().empty());
}

TEST_F(ApplyFilterCommandTest, RefreshesWhatTheFilterReports) {
  const int32_t id = Documents->GetActive()->ID();
  // Each run clears Calls first, so the checks after it see only that run's calls.
  const auto run = [&](TPluginHostApplyDetails Details) {
    Host->FDetails = Details;
    Calls.Clear();
    EXPECT_TRUE(Apply({O::NeedsDocument}));
  };
  const auto bits = [](TFrameUpdateOptions Options) { return int(Options.Bits()); };
  run({D::LayerOrderChanged, D::SelectionsChanged});
  // order, resized and selection are references to Calls, not copies, so each group's checks must
  // come before the next run.
  const TCallLog& order = Calls;
  EXPECT_TRUE(order.Contains(Format("Layers %d", bits({TFrameUpdateOption::AllItems, TFrameUpdateOption::SelectedPreview}))));
  EXPECT_TRUE(order.Contains(Format("Selections %d", bits({TFrameUpdateOption::AllItems}))));
  // The select rebuild appears only when SelectionChanged is reported, as the last run shows.
  EXPECT_FALSE(order.Contains(Format("Select %d Rebuild", id)));
  run({D::DocumentResized, D::UndoChanged});
  const TCallLog& resized = Calls;
  EXPECT_TRUE(
      resized.Contains(Format("Update %d %s Resize", id, testing::TDocumentWindow::RectText(WholeDocumentArea))));
  EXPECT_TRUE(resized.Contains(Format("History %d", bits({TFrameUpdateOption::AllItems}))));
  EXPECT_TRUE(resized.Contains(Format("Info %d 0 0", int(TFrameInfoUpdateOptions{TFrameInfoUpdateOption::Size}.Bits()))));
  run({D::SelectionChanged, D::LayerChanged});
  const TCallLog& selection = Calls;
  EXPECT_TRUE(selection.Contains(Format("Select %d Rebuild", id)));
  EXPECT_TRUE(selection.Contains(
      Format("Info %d 50 45",
             int(TFrameInfoUpdateOptions{TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Selection}.Bits()))));
}

}  // namespace
}  // namespace velvorin::command_testing
