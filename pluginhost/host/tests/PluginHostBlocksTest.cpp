// Blocks 1000 and 1004, the string ring, the filter data store and the session.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/host/PreferenceEnumerations.h"
#include "pluginhost/host/tests/PluginHostFakes.h"
#include "platform/TextEncoding.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// A null pointer shows as "<null>", so it never compares equal to any expected text, the empty
// string included.
std::string Text(const char16_t* P) { return P ? Utf16ToUtf8(P) : std::string("<null>"); }

// One call in progress: the host initialised and the session set up for the entry.
class PluginHostBlocksTest : public ::testing::Test {
 protected:
  TPluginHostParts Parts;
  TPluginHostBlock* Block = nullptr;
  TPluginLanguageBlock* Language = nullptr;

  // Every test starts inside a call for the entry "ENTRY", with the host initialised once.
  void SetUp() override {
    Parts.Host->Initialize();
    BeginCall("ENTRY");
  }
  // Both blocks are initialised after the session is set up. Block and Language point at the
  // records the factories hand to plug-ins.
  void BeginCall(const std::string& Name) {
    Parts.Session->Setup(Name, "Caption", "", "", {});
    Parts.HostBlock->Initialize(Parts.Session);
    Parts.LanguageBlock->Initialize(Parts.Session);
    Block = static_cast<TPluginHostBlock*>(Parts.HostBlock->BlockPtr());
    Language = static_cast<TPluginLanguageBlock*>(Parts.LanguageBlock->BlockPtr());
  }
  // The blocks are cleared before the session, as at the end of a call.
  void EndCall() {
    Parts.HostBlock->Clear();
    Parts.LanguageBlock->Clear();
    Parts.Session->Clear();
  }
};

TEST_F(PluginHostBlocksTest, RecordIsFilledAndReachableFromTheMainBlock) {
  EXPECT_EQ(+Block->BlockVersion, 4);
  EXPECT_EQ(Block->GetID[0], 'V');
  EXPECT_EQ(Block->GetID[1], 'L');
  EXPECT_EQ(+Block->GetVersion, 8000);  // packed fields are read by value
  EXPECT_EQ(+Block->GetTileSize.Width, 64);
  EXPECT_EQ(+Block->GetTileSize.Height, 64);
  EXPECT_EQ(+Block->GetHandle, 0x1234u);
  // The interface's main block holds the same host block record, both directly and when looked up
  // by PLG_BLOCK_HOST.
  EXPECT_EQ(+Parts.Host->GetInterface()->MainBlock().Block().HostBlock, Block);
  EXPECT_EQ(Parts.Host->GetInterface()->MainBlock().Block().GetBlock(PLG_BLOCK_HOST), Block);
  EXPECT_EQ(Language->BlockVersion, 2);
  EXPECT_EQ(Language->CurrentID, 1031);
}

TEST_F(PluginHostBlocksTest, HostVersionNumbers) {
  EXPECT_EQ(HostVersionNumber(8, 1, 0), 8100);
  EXPECT_EQ(HostVersionNumber(8, 12, 3), 8123);
  EXPECT_EQ(HostVersionNumber(8, 0, 0), 8000);
}

TEST_F(PluginHostBlocksTest, ValuesComeFromTheUserInterface) {
  const ::TColorRGB8 fg = Block->GetFGColor();
  EXPECT_EQ(fg.B, 10);
  EXPECT_EQ(fg.R, 30);
  EXPECT_EQ(Block->GetBGColor().G, 210);
  const TPluginRect r = Block->GetWindowRect();
  EXPECT_EQ(r.X1, 10);
  EXPECT_EQ(r.Y2, 600);
  EXPECT_EQ(Block->GetDpiScaling().X, 144);
  EXPECT_EQ(Block->GetDpiScaling().Y, 96);
  EXPECT_EQ(Block->GetMaxDocumentSize().Width, 25000);
  EXPECT_EQ(Block->GetCursorPos().X, 11);
  EXPECT_EQ(Block->GetCursorPos().Y, -3);
  EXPECT_EQ(Text(Block->GetFullName()), "Velvorin " + GetVersion());
}

TEST_F(PluginHostBlocksTest, CaptionAndFilterData) {
  // SetFilterName writes back into the session's caption; a null name still succeeds and leaves
  // the caption empty.
  EXPECT_EQ(Text(Block->GetFilterName()), "Caption");
  EXPECT_EQ(Block->SetFilterName(u"New"), 0);
  EXPECT_EQ(Parts.Session->GetCaption(), "New");
  EXPECT_EQ(Block->SetFilterName(nullptr), 0);
  EXPECT_EQ(Parts.Session->GetCaption(), "");

  const uint8_t data[4] = {1, 2, 3, 4};
  uint8_t out[4] = {};
  // Zero size, null data and 8193 bytes are each rejected with -2. Reading into a 3-byte buffer
  // when 4 bytes are stored is also -2.
  EXPECT_EQ(Block->SetFilterData(data, 0), -2);
  EXPECT_EQ(Block->SetFilterData(nullptr, 4), -2);
  EXPECT_EQ(Block->SetFilterData(data, 8193), -2);
  EXPECT_EQ(Block->SetFilterData(data, 4), 0);
  EXPECT_EQ(Block->GetFilterData(out, 3), -2);
  EXPECT_EQ(Block->GetFilterData(nullptr, 4), -2);
  EXPECT_EQ(Block->GetFilterData(out, 4), 0);
  EXPECT_EQ(out[3], 4);
  // The data is stored under the session's entry name.
  EXPECT_EQ(Parts.FilterData->Size("ENTRY"), 4u);
}

TEST_F(PluginHostBlocksTest, Preferences) {
  Parts.Preferences->Values[TPreferencesEntry::TempDir] = std::string("/tmp");
  Parts.Preferences->Values[TPreferencesEntry::Logging] = true;
  Parts.Preferences->Values[TPreferencesEntry::HistoryCount] = int32_t{25};
  // A boolean preference answers 1 and a text preference answers -4. An id raised by 256 answers
  // the same as the plain id, and id 200 gives -4.
  EXPECT_EQ(Block->GetPreference(static_cast<int32_t>(TPreferencesEntry::Logging)), 1);
  EXPECT_EQ(Block->GetPreference(static_cast<int32_t>(TPreferencesEntry::HistoryCount)), 25);
  EXPECT_EQ(Block->GetPreference(static_cast<int32_t>(TPreferencesEntry::TempDir)), -4);
  EXPECT_EQ(Block->GetPreference(256 + static_cast<int32_t>(TPreferencesEntry::HistoryCount)), 25);
  EXPECT_EQ(Block->GetPreference(200), -4);
}

// Enumeration preferences are stored by name; plug-ins get the value's ordinal.
TEST_F(PluginHostBlocksTest, EnumerationPreferencesAnswerTheirOrdinal) {
  // The stored "medium" matches the registered "Medium" with letter case ignored, giving ordinal
  // 1.
  RegisterPreferenceEnumeration(TPreferencesEntry::TransparencyGridColor, {"Light", "Medium", "Dark"});
  Parts.Preferences->Values[TPreferencesEntry::TransparencyGridColor] = std::string("medium");
  Parts.Preferences->Values[TPreferencesEntry::RecoveryInterval] = std::string("Every10Minutes");
  EXPECT_EQ(Block->GetPreference(static_cast<int32_t>(TPreferencesEntry::TransparencyGridColor)), 1);
  // Without a registered enumeration, and for a name outside it, the text is no value.
  EXPECT_EQ(Block->GetPreference(static_cast<int32_t>(TPreferencesEntry::RecoveryInterval)), -4);
  Parts.Preferences->Values[TPreferencesEntry::TransparencyGridColor] = std::string("Purple");
  EXPECT_EQ(Block->GetPreference(static_cast<int32_t>(TPreferencesEntry::TransparencyGridColor)), -4);
}

TEST_F(PluginHostBlocksTest, ProgressIsClosedOnlyWhenTheCallOpenedIt) {
  // The first progress update opens the window with the default text "Processing command", and
  // EndCall closes it.
  EXPECT_EQ(Block->UpdateProgressBar(nullptr, 40), 0);
  EXPECT_TRUE(Parts.UserInterface->Progress);
  EXPECT_EQ(Parts.UserInterface->ProgressText, "Processing command");
  EXPECT_EQ(Parts.UserInterface->LastStep, 40);
  EndCall();
  EXPECT_FALSE(Parts.UserInterface->Progress);

  BeginCall("ENTRY");
  // In the second call the window was already open, so the update does not count as opened by this
  // call and EndCall leaves it open.
  Parts.UserInterface->Progress = true;  // someone else's progress window
  EXPECT_EQ(Block->UpdateProgressBar(nullptr, 50), 0);
  EndCall();
  EXPECT_TRUE(Parts.UserInterface->Progress);
}

TEST_F(PluginHostBlocksTest, ColorSelectorAndCursor) {
  ::TColorRGB8 color{9, 9, 9};
  // Confirming takes the fake selector's colour, whose red is 3; declining answers -3.
  EXPECT_EQ(Block->ShowColorSelector(&color, u"Pick"), 0);
  EXPECT_EQ(color.R, 3);
  Parts.UserInterface->ConfirmColor = false;
  EXPECT_EQ(Block->ShowColorSelector(&color, u"Pick"), -3);
  TPluginLogCapture log;
  // SetCursor answers -1 and logs exactly one warning naming the block and the function.
  EXPECT_EQ(Block->SetCursor(3), -1);
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Warning, "{TPluginHostBlock} SetCursor (Deprecated)"), 1);
}

TEST_F(PluginHostBlocksTest, SessionFunctionsOutsideACallFailWithALogLine) {
  // After EndCall each session function fails, with null or -1, and logs exactly one error line.
  EndCall();
  TPluginLogCapture log;
  EXPECT_EQ(Block->GetFilterName(), nullptr);
  EXPECT_EQ(Block->SetFilterName(u"x"), -1);
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "{TPluginHostBlock} GetFilterName"), 1);
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "{TPluginHostBlock} SetFilterName"), 1);
}

TEST_F(PluginHostBlocksTest, LanguageBlockTranslatesUnderItsSource) {
  // Only source 7 has a text for "Hello". Under source 0 the fake answers the text unchanged;
  // after SetDefaultOwner(7) Translate finds "Hallo". TranslateEx with 0 ignores the default
  // source.
  Parts.Localization->Texts[{7, "Hello"}] = "Hallo";
  EXPECT_EQ(Language->Translate(nullptr), nullptr);
  EXPECT_EQ(Text(Language->Translate("Hello")), "Hello");
  EXPECT_EQ(Language->SetDefaultOwner(7), 0);
  EXPECT_EQ(Text(Language->Translate("Hello")), "Hallo");
  EXPECT_EQ(Text(Language->TranslateEx("Hello", 0)), "Hello");
  BeginCall("ENTRY");  // every call starts from source 0 again
  EXPECT_EQ(Text(Language->Translate("Hello")), "Hello");
}

TEST(PluginHostStringBufferTest, SlotsAreUsedInTurn) {
  TPluginHostStringBuffer buffer;
  // A fresh buffer's next slot is 1. "first" takes slot 1, and the loop's 498 strings take slots 2
  // to 499, so NextSlot wraps to 0. "500th" takes slot 0 and slot 1 is still untouched.
  EXPECT_EQ(buffer.NextSlot(), 1);
  const char16_t* first = buffer.New("first");
  for (int i = 2; i < 500; ++i) buffer.New("x");
  EXPECT_EQ(buffer.NextSlot(), 0);
  buffer.New("500th");
  EXPECT_EQ(Text(first), "first");  // still alive after 499 more
  EXPECT_EQ(buffer.NextSlot(), 1);
  // Even an empty string gets a valid pointer, to a lone terminating zero.
  const char16_t* again = buffer.New("");
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(again[0], 0);
  buffer.Clear();
  // After Clear the ring starts again at slot 1.
  EXPECT_EQ(buffer.NextSlot(), 1);
}

TEST(PluginHostStringBufferTest, ThreadsNeverShareASlot) {
  // Fewer strings than slots, from several threads at once: every string gets its own
  // slot and keeps its text.
  TPluginHostStringBuffer buffer;
  // 4 threads times 120 strings is 480, fewer than the 500 slots, so no slot is reused and all 480
  // pointers must be distinct.
  constexpr int Threads = 4, PerThread = 120;
  std::vector<std::vector<const char16_t*>> returned(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i) returned[t].push_back(buffer.New(std::to_string(t * 1000 + i)));
    });
  for (auto& thread : threads) thread.join();
  std::set<const char16_t*> distinct;
  for (int t = 0; t < Threads; ++t)
    for (int i = 0; i < PerThread; ++i) {
      distinct.insert(returned[t][i]);
      EXPECT_EQ(Text(returned[t][i]), std::to_string(t * 1000 + i));
    }
  EXPECT_EQ(distinct.size(), static_cast<size_t>(Threads * PerThread));
}

TEST(PluginHostFilterDataTest, SizesAreCheckedAndCountedOnce) {
  TPluginHostFilterData data;
  // Add rejects size 0, 8193 bytes and an empty name. Get gives null for a wrong size or an
  // unknown name.
  EXPECT_FALSE(data.Add("f", 0));
  EXPECT_FALSE(data.Add("f", 8193));
  EXPECT_FALSE(data.Add("", 16));
  EXPECT_TRUE(data.Add("f", 16));
  EXPECT_NE(data.Get("f", 16), nullptr);
  EXPECT_EQ(data.Get("f", 8), nullptr);
  EXPECT_EQ(data.Get("g", 16), nullptr);
  EXPECT_EQ(data.Size("f"), 16u);
  // Adding "f" again at 16 bytes does not count it twice, so the total is 16 for "f" plus 8 for
  // "g", which is 24.
  EXPECT_TRUE(data.Add("f", 16));
  EXPECT_TRUE(data.Add("g", 8));
  EXPECT_EQ(data.TotalSize(), 24u);
}

TEST(PluginHostSessionTest, DetailsAndDocuments) {
  TPluginHostSession session;
  // 8 lies past LayerChanged and is ignored. Two UndoChanged calls leave the single bit 32.
  session.AddDetail(8u);
  EXPECT_TRUE(session.GetDetails().Empty());
  session.AddDetail(TPluginHostApplyDetail::UndoChanged);
  session.AddDetail(TPluginHostApplyDetail::UndoChanged);
  EXPECT_EQ(session.GetDetails().Bits(), 32u);
  EXPECT_EQ(session.GetDocumentData(), nullptr);
  // Setup clears the details gathered before it; Clear then empties the strings.
  session.Setup("N", "C", "F", "U", {TPluginHostApplyOption::CreateUndo});
  EXPECT_TRUE(session.GetDetails().Empty());
  EXPECT_EQ(session.GetName(), "N");
  EXPECT_TRUE(session.GetOptions().Contains(TPluginHostApplyOption::CreateUndo));
  session.Clear();
  EXPECT_EQ(session.GetFileName(), "");
}

}  // namespace
}  // namespace velvorin
