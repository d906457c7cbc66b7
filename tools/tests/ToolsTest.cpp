/*
 * Tests the tool registry and the shared base-tool behaviour with a journal tool that logs each
 * registry call into the fixture's Journal. The registry tests cover initialization order, which
 * tool starts active, active-change messages, duplicate names and loading and saving the active
 * tool by name. The base-tool tests cover the popup-menu rule, error and reset messages, the
 * cursor preference, marching-ants switching, typed look-ups through TToolsHelper, the events item
 * id range and the document look-up helpers.
 */
#include <gtest/gtest.h>

#include "tools/BaseHelper.h"
#include "tools/BaseTool.h"
#include "tools/EventsItem.h"
#include "tools/Tools.h"
#include "tools/ToolsHelper.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin {

// A tool interface for the typed look-up below.
class IStepsTool {
 public:
  virtual ~IStepsTool() = default;
  // Each registered tool can give a fixed answer here, so a test can tell that a look-up reached
  // it.
  virtual int Steps() = 0;
};
template <>
struct TToolInterface<IStepsTool> {
  // Binds IStepsTool to the Zoom name, so a typed look-up of IStepsTool goes to whichever
  // registered tool is named Zoom.
  static constexpr TToolName Name = TToolName::Zoom;
};

namespace {

using namespace tool_testing;

// Records what the registry asks of it.
class TJournalTool : public TBaseTool, public IToolEvents, public IStepsTool {
 public:
  // Journal is held by reference, so the fixture that owns it must outlive the tool.
  TJournalTool(TToolName ToolName, std::vector<std::string>& Journal, std::shared_ptr<IDocuments> Documents,
               std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IPreferences> Preferences)
      : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
        FToolName(ToolName),
        FJournal(Journal) {}
  TToolName Name() override { return FToolName; }
  void Initialize() override { FJournal.push_back("Initialize " + EnumName(FToolName)); }
  void Activated() override { FJournal.push_back("Activated " + EnumName(FToolName)); }
  void Deactivated() override { FJournal.push_back("Deactivated " + EnumName(FToolName)); }
  int Steps() override { return 3; }
  // The popup rule of every tool's MouseDown: armed by a right press while idle.
  void Press(TMouseButton Button) {
    // Each press clears the armed flag first, so only the latest press can arm the menu.
    FToolPopupMenu = false;
    if (Button == TMouseButton::mbRight && !FToolInUse) FToolPopupMenu = true;
    if (Button == TMouseButton::mbLeft) FToolInUse = true;
  }
  // Release clears the in-use flag unless told to keep it, and then leaves the decision to the
  // base ShowPopupMenu.
  void Release(TMouseButton Button, bool KeepInUse = false) {
    if (!KeepInUse) FToolInUse = false;
    TToolMouseEventData data;
    data.Button = Button;
    ShowPopupMenu(data);
  }

 private:
  TToolName FToolName;
  std::vector<std::string>& FJournal;
};

class ToolsTest : public ToolTest {
 protected:
  // Each tool shares the fixture's Journal and services, so all tools of a test log into the same
  // journal.
  std::shared_ptr<TJournalTool> Make(TToolName Name) {
    return std::make_shared<TJournalTool>(Name, Journal, Documents, Messenger, Preferences);
  }
  // Construction throws std::invalid_argument when two tools share a name.
  std::unique_ptr<TTools> Registry(std::vector<std::shared_ptr<ITool>> Tools) {
    return std::make_unique<TTools>(Messenger, std::move(Tools));
  }
  std::vector<std::string> Journal;
};

TEST_F(ToolsTest, InitializeRunsInNameOrderThenActivatesTheBrushOnly) {
  auto changes = Watch<TToolsActiveChangedMessage>();
  auto tools = Registry({Make(TToolName::Stamp), Make(TToolName::Brush), Make(TToolName::Hand)});
  tools->Initialize();
  // Initialization follows the name order, not the list order: Stamp, Brush and Hand come in and
  // start as Hand, Brush, Stamp.
  EXPECT_EQ(Journal,
            (std::vector<std::string>{"Initialize Hand", "Initialize Brush", "Initialize Stamp", "Activated Brush"}));
  ASSERT_EQ(changes->size(), 1u);
  // The first change goes from Unknown, because no tool was active before Initialize.
  EXPECT_EQ(changes->front().ValueA(), TToolName::Unknown);
  EXPECT_EQ(changes->front().ValueB(), TToolName::Brush);
  EXPECT_EQ(tools->GetActive()->Name(), TToolName::Brush);
}

TEST_F(ToolsTest, SetActiveIgnoresItsOwnNameUnknownAndUnregisteredNames) {
  auto tools = Registry({Make(TToolName::Brush), Make(TToolName::Zoom)});
  tools->SetActive(TToolName::Brush);
  // The watch starts after Brush is active, so the setup's own change is not counted.
  auto changes = Watch<TToolsActiveChangedMessage>();
  Journal.clear();
  // Reselecting Brush, passing Unknown, and naming Crop, which is not registered, must each leave
  // both the journal and the messages untouched.
  for (TToolName name : {TToolName::Brush, TToolName::Unknown, TToolName::Crop}) tools->SetActive(name);
  EXPECT_TRUE(changes->empty());
  EXPECT_TRUE(Journal.empty());
  tools->SetActive(TToolName::Zoom);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Deactivated Brush", "Activated Zoom"}));
  ASSERT_EQ(changes->size(), 1u);
  EXPECT_EQ(changes->front().ValueA(), TToolName::Brush);
  EXPECT_EQ(tools->GetTool(TToolName::Unknown), nullptr);
  EXPECT_EQ(tools->GetTool(TToolName::Crop), nullptr);
}

TEST_F(ToolsTest, TwoToolsOfOneNameCannotBothRegister) {
  EXPECT_THROW(Registry({Make(TToolName::Brush), Make(TToolName::Brush)}), std::invalid_argument);
}

TEST_F(ToolsTest, SessionNamesTheActiveToolWhateverItsCase) {
  auto tools = Registry({Make(TToolName::Brush), Make(TToolName::Zoom), Make(TToolName::RotateView)});
  tools->Initialize();
  struct TCase {
    const char* Stored;
    TToolName Expected;
  };
  // "zoom" and "BRUSH" show that case is ignored. "Zom", the empty text and "3" all still load
  // successfully and leave Zoom active, which is what the case before them selected.
  for (const TCase& c : {TCase{"zoom", TToolName::Zoom}, TCase{"Zom", TToolName::Zoom}, TCase{"", TToolName::Zoom},
                         TCase{"3", TToolName::Zoom}, TCase{"BRUSH", TToolName::Brush}}) {
    TSessionValues values{{"Active", c.Stored}};
    EXPECT_TRUE(tools->LoadFrom(&values)) << c.Stored;
    EXPECT_EQ(tools->GetActive()->Name(), c.Expected) << c.Stored;
  }
  EXPECT_FALSE(tools->LoadFrom(nullptr));
  tools->SetActive(TToolName::RotateView);
  TSessionValues saved;
  EXPECT_TRUE(tools->SaveTo(&saved));
  // The tool is saved under the spelling of its name, whatever case it was loaded from.
  EXPECT_EQ(saved["Active"], "RotateView");
  EXPECT_FALSE(tools->SaveTo(nullptr));
}

TEST_F(ToolsTest, PopupMenuOpensOnceOnTheReleaseOfAnIdleRightPress) {
  auto tool = Make(TToolName::Brush);
  auto popups = Watch<TToolsShowPopupMessage>();
  tool->Press(TMouseButton::mbRight);
  // An idle right press followed by a right release gives the single popup that the count below
  // expects.
  tool->Release(TMouseButton::mbRight);
  EXPECT_EQ(popups->size(), 1u);
  tool->Release(TMouseButton::mbRight);  // no new press
  tool->Press(TMouseButton::mbLeft);
  tool->Release(TMouseButton::mbLeft);
  tool->Press(TMouseButton::mbLeft);
  // The left press set the in-use flag and this release cleared it, but no right press armed the
  // menu.
  tool->Release(TMouseButton::mbRight);  // a right release after a left gesture
  tool->Press(TMouseButton::mbRight);
  // The right press armed the menu, but a left release does not open it.
  tool->Release(TMouseButton::mbLeft);
  EXPECT_EQ(popups->size(), 1u);
  ASSERT_FALSE(popups->empty());
  EXPECT_EQ(popups->front().Value(), TToolName::Brush);
}

TEST_F(ToolsTest, ErrorsOfOneShotOperations) {
  auto tool = Make(TToolName::Crop);
  auto errors = Watch<TToolsShowErrorMessage>();
  // Ok and Invalid return false and post nothing; each of the other two results posts one error
  // message that carries the tool's name.
  EXPECT_FALSE(tool->ShowError(TToolResult::Ok));
  EXPECT_FALSE(tool->ShowError(TToolResult::Invalid));
  EXPECT_TRUE(tool->ShowError(TToolResult::SizeUnsupported));
  EXPECT_TRUE(tool->ShowError(TToolResult::NotEnoughMemory));
  ASSERT_EQ(errors->size(), 2u);
  EXPECT_EQ((*errors)[0].ValueB(), TToolError::SizeUnsupported);
  EXPECT_EQ((*errors)[1].ValueB(), TToolError::NotEnoughMemory);
  EXPECT_EQ((*errors)[1].ValueA(), TToolName::Crop);
}

TEST_F(ToolsTest, ResetAnnouncesTheToolAndTheCursorPreferenceDecidesTheCursor) {
  auto tool = Make(TToolName::Dropper);
  auto resets = Watch<TToolsResetMessage>();
  tool->Reset();
  ASSERT_EQ(resets->size(), 1u);
  EXPECT_EQ(resets->front().Value(), TToolName::Dropper);
  // With the default cursor preference the tool uses the default cursor, and setting the
  // preference to "Pixel" turns that off.
  EXPECT_TRUE(tool->GetDefaultCursor());
  Preferences->SetValue(TPreferencesEntry::ToolCursor, TValue(std::string("Pixel")));
  EXPECT_FALSE(tool->GetDefaultCursor());
  EXPECT_EQ(tool->GetOptions().Bits(), 213u);
}

TEST_F(ToolsTest, MarchingAntsSwitchGoesToTheNamedWindow) {
  Doc = NewDocument();
  auto window = Documents->Open(Doc.get(), false);
  auto tool = Make(TToolName::Move);
  tool->SetDocumentMarchingAntsEnabled(window->ID(), false);
  tool->SetDocumentMarchingAntsEnabled(window->ID(), true);
  // InvalidDocumentID names no window, so this call records nothing.
  tool->SetDocumentMarchingAntsEnabled(InvalidDocumentID, false);
  EXPECT_EQ(window->Selects,
            (std::vector<TDocumentSelectOption>{TDocumentSelectOption::Disable, TDocumentSelectOption::Enable}));
}

TEST_F(ToolsTest, TypedLookUpByTheInterfacesTool) {
  auto zoom = Make(TToolName::Zoom);
  auto tools = std::make_shared<TTools>(Messenger, std::vector<std::shared_ptr<ITool>>{Make(TToolName::Brush), zoom});
  TToolsHelper helper(tools);
  ASSERT_NE(helper.GetTool<IStepsTool>(), nullptr);
  EXPECT_EQ(helper.GetTool<IStepsTool>()->Steps(), 3);
  // No tool is active yet, so an active-tool look-up finds nothing.
  EXPECT_EQ(helper.GetActiveTool<IToolEvents>(), nullptr);
  tools->SetActive(TToolName::Brush);
  EXPECT_NE(helper.GetActiveTool<IToolEvents>(), nullptr);
  // The journal tool does not implement IToolMouseEvents, so the cast of the active tool gives
  // nullptr.
  EXPECT_EQ(helper.GetActiveTool<IToolMouseEvents>(), nullptr);
  EXPECT_FALSE(helper.IsActiveToolInUse());
  // helper.GetTool<IToolEvents>() does not compile: no tool implements that interface.
}

TEST(ToolEventsItemIdTest, TheToolRange) {
  // The tool ids span 2000 to 2999, both ends included.
  EXPECT_FALSE(IsToolEventsItemType(1999));
  EXPECT_TRUE(IsToolEventsItemType(2000));
  EXPECT_TRUE(IsToolEventsItemType(2999));
  EXPECT_FALSE(IsToolEventsItemType(3000));
  EXPECT_EQ(GetToolEventsItemType(TToolEventsID::Stamp), 2016);
  EXPECT_EQ(GetToolEventsID(2014), TToolEventsID::Brush);
}

TEST_F(ToolsTest, DocumentLookUp) {
  // With no window open, both look-ups give their empty answers.
  EXPECT_EQ(GetActiveDocumentID(*Documents), InvalidDocumentID);
  EXPECT_EQ(GetDocumentData(*Documents, InvalidDocumentID), nullptr);
  Doc = NewDocument();
  auto window = Documents->Open(Doc.get(), false);
  EXPECT_EQ(GetActiveDocumentID(*Documents), window->ID());
  std::shared_ptr<IDocument> found;
  EXPECT_EQ(GetDocumentAndData(*Documents, window->ID(), found), Doc.get());
  EXPECT_EQ(found, window);
}

}  // namespace
}  // namespace velvorin
