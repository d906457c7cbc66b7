// The call frame: main block lookups, custom blocks, the register block's rules and
// the floating-point guard.
#include <gtest/gtest.h>

#include <cfenv>
#include <memory>
#include <xmmintrin.h>

#include "pluginhost/core/PluginFPUGuard.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginText.h"
#include "pluginhost/core/tests/PluginTestSupport.h"

namespace velvorin {
namespace {

using testing::TPluginLogCapture;

// Each test gets a fresh TPluginInterface. Reg() casts the main block's RegisterBlock pointer, so
// it relies on that field pointing at the interface's TPluginRegisterBlock, as the
// GetBlock(PLG_BLOCK_REGISTER) check in the first test confirms.
class PluginInterfaceTest : public ::testing::Test {
 protected:
  TPluginInterface Interface;
  TPluginMainBlock& Main() { return Interface.MainBlock().Block(); }
  TPluginRegisterBlock& Reg() { return *static_cast<TPluginRegisterBlock*>(Main().RegisterBlock); }
  // Register calls read the module being called from the loader.
  void BeginModule(const std::string& Path) {
    // The register calls take the module path from the loader's current slot. Clearing Properties
    // to 0 keeps a SetProperties value from an earlier call from reaching entries registered after
    // this.
    Interface.Loader().Current().Module = Path;
    Interface.Loader().Current().Properties = 0;
  }
};

// The main block is found in the block table but GetBlock never hands it back to a plug-in. An
// unknown id such as 1000 gives null, and the optional host and dialogs blocks start out empty.
TEST_F(PluginInterfaceTest, MainBlockHidesItselfAndServesTheTable) {
  EXPECT_EQ(Main().BlockVersion, 1);
  EXPECT_EQ(Interface.Blocks().GetBlockPtr(PLG_BLOCK_MAIN), &Main());
  EXPECT_EQ(Main().GetBlock(PLG_BLOCK_MAIN), nullptr);
  EXPECT_EQ(Main().GetBlock(PLG_BLOCK_REGISTER), &Reg());
  EXPECT_EQ(Main().GetBlock(1000), nullptr);
  EXPECT_EQ(+Main().HostBlock, nullptr);  // packed fields are read by value
  EXPECT_EQ(+Main().DialogsBlock, nullptr);
  EXPECT_EQ(Reg().BlockVersion, 3);
}

// SetBlock answers -1 for ids below 5000 and for ids already taken, including built-in ones such
// as the register block. The second SetBlock(5000) fails, so GetBlock still returns &p.
TEST_F(PluginInterfaceTest, CustomBlocksStartAt5000AndKeepTheFirstAddress) {
  int p = 0, q = 0;
  EXPECT_EQ(Main().SetBlock(4999, &p), -1);
  EXPECT_EQ(Main().SetBlock(5000, &p), 0);
  EXPECT_EQ(Main().SetBlock(5000, &q), -1);
  EXPECT_EQ(Main().GetBlock(5000), &p);
  EXPECT_EQ(Main().SetBlock(PLG_BLOCK_REGISTER, &q), -1);
}

// A second RegisterFilter under the same name answers -2 and changes nothing. Caption "First" and
// the module path from BeginModule stay.
TEST_F(PluginInterfaceTest, FilterNamesAreUniqueAndTheFirstCaptionStays) {
  BeginModule("/plugins/a.plg");
  EXPECT_EQ(Reg().RegisterFilter("F", u"Path", u"First", 0x1FF), 0);
  EXPECT_EQ(Reg().RegisterFilter("F", u"Path", u"Second", 1), -2);
  TPluginRegistryItem* item = Interface.Registry().Get("F");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Entry(TPluginEntry::MenuItem), "First");
  EXPECT_EQ(item->Entry(TPluginEntry::MenuPath), "Path");
  // 0x1FF was passed, but only the low eight bits survive as color modes.
  EXPECT_EQ(item->ColorModes.Bits(), 0xFFu);
  EXPECT_EQ(item->Kind, TPluginKind::Filter);
  EXPECT_EQ(item->Module.Path, "/plugins/a.plg");
  EXPECT_EQ(item->Module.Verb, TPluginModuleVerb::Lib);
}

// The blacklist blocks each of the four register calls with -2. It compares whole names with case,
// so the lower-case spelling is accepted with 0.
TEST_F(PluginInterfaceTest, BlacklistIsExactAndCaseSensitive) {
  Interface.GetBlacklist().push_back("VELVORIN_FORMAT_READORA");
  BeginModule("/plugins/a.plg");
  EXPECT_EQ(Reg().RegisterFilter("VELVORIN_FORMAT_READORA", u"", u"", 1), -2);
  EXPECT_EQ(Reg().RegisterDummy("VELVORIN_FORMAT_READORA"), -2);
  EXPECT_EQ(Reg().RegisterFileLoader("VELVORIN_FORMAT_READORA", u"", u""), -2);
  EXPECT_EQ(Reg().RegisterFileSaver("VELVORIN_FORMAT_READORA", u"", u"", 0), -2);
  EXPECT_EQ(Reg().RegisterDummy("velvorin_format_readora"), 0);
}

TEST_F(PluginInterfaceTest, AboutNeedsTheEntryAndKeepsTheFirstCaption) {
  BeginModule("/plugins/a.plg");
  // An About caption needs an entry registered under that name first, otherwise -2.
  EXPECT_EQ(Reg().RegisterAbout("F", u"About"), -2);
  Reg().RegisterFilter("F", u"", u"F", 1);
  EXPECT_EQ(Reg().RegisterAbout("F", u"About one"), 0);
  // The second caption is accepted with 0 but not stored. Registering an About does not change the
  // entry's kind.
  EXPECT_EQ(Reg().RegisterAbout("F", u"About two"), 0);
  EXPECT_EQ(Interface.Registry().Get("F")->Entry(TPluginEntry::About), "About one");
  EXPECT_EQ(Interface.Registry().Get("F")->Kind, TPluginKind::Filter);
}

TEST_F(PluginInterfaceTest, PluginsCannotClaimInternalAndFlagsAreMasked) {
  BeginModule("/plugins/a.plg");
  // The value 9 has two bits set. The entry registered after it comes out Permanent but not
  // Internal.
  EXPECT_EQ(Reg().SetProperties(8 + 1), 0);
  EXPECT_EQ(Reg().RegisterDummy("D"), 0);
  TPluginProperties props = Interface.Registry().Get("D")->Properties;
  EXPECT_TRUE(props.Contains(TPluginProperty::Permanent));
  EXPECT_FALSE(props.Contains(TPluginProperty::Internal));
  EXPECT_EQ(Reg().RegisterFileSaver("S", u"d", u"x", 0xFF), 0);
  // Features passed as 0xFF are stored as 0x7F, so the top bit is dropped. Color modes keep all
  // eight bits.
  EXPECT_EQ(Interface.Registry().Get("S")->Features.Bits(), 0x7Fu);
  EXPECT_EQ(Interface.Registry().Get("S")->ColorModes.Bits(), 0xFFu);
}

// RegisterToSelector answers -2 for a missing name and for an entry that is not permanent. It
// answers -4 for wire number 12 on a permanent one. The table pairs each accepted wire number with
// its selector, and WireSelector must map it back.
TEST_F(PluginInterfaceTest, SelectorsNeedAPermanentEntry) {
  BeginModule("/plugins/a.plg");
  Reg().RegisterDummy("Plain");
  EXPECT_EQ(Reg().RegisterToSelector("Plain", 10), -2);
  EXPECT_EQ(Reg().RegisterToSelector("Missing", 10), -2);
  // Properties set here stay in force for the next registration, which is what makes "Perm"
  // permanent.
  Reg().SetProperties(1);
  Reg().RegisterDummy("Perm");
  EXPECT_EQ(Reg().RegisterToSelector("Perm", 12), -4);
  const struct {
    int32_t Wire;
    TPluginSelector Selector;
  } table[] = {{10, TPluginSelector::HostStart},         {11, TPluginSelector::HostQuit},
               {13, TPluginSelector::DocumentActivated}, {14, TPluginSelector::DocumentAllClosed},
               {15, TPluginSelector::DocumentChanged},   {16, TPluginSelector::HostShow}};
  for (const auto& row : table) {
    EXPECT_EQ(Reg().RegisterToSelector("Perm", row.Wire), 0);
    EXPECT_TRUE(Interface.Registry().Get("Perm")->Selectors.Contains(row.Selector)) << row.Wire;
    EXPECT_EQ(WireSelector(row.Selector), static_cast<uint32_t>(row.Wire));
  }
}

TEST_F(PluginInterfaceTest, NullAndUnterminatedTextsAreReadSafely) {
  BeginModule("/plugins/a.plg");
  // All three texts are null. The null name reads as empty and is refused, while null captions on
  // a named entry become empty strings.
  EXPECT_EQ(Reg().RegisterFilter(nullptr, nullptr, nullptr, 1), -2);  // the empty name is no name
  EXPECT_EQ(Reg().RegisterFilter("N", nullptr, nullptr, 1), 0);
  EXPECT_EQ(Interface.Registry().Get("N")->Entry(TPluginEntry::MenuItem), "");
  // An unpaired surrogate is repaired, not passed on.
  const char16_t broken[] = {u'A', 0xD800, u'B', 0};
  EXPECT_EQ(Reg().RegisterFilter("U", broken, broken, 1), 0);
  // The lone high surrogate between A and B becomes the three UTF-8 bytes of U+FFFD, so the stored
  // text stays valid UTF-8.
  EXPECT_EQ(Interface.Registry().Get("U")->Entry(TPluginEntry::MenuItem), "A\xEF\xBF\xBD" "B");
  // A caption without terminator ends at the cap.
  std::vector<char16_t> endless(MaxPluginTextLength + 10, u'x');
  EXPECT_EQ(Reg().RegisterFilter("L", u"", endless.data(), 1), 0);
  EXPECT_EQ(Interface.Registry().Get("L")->Entry(TPluginEntry::MenuItem).size(), MaxPluginTextLength);
}

TEST(PluginInterfaceLifeTest, RegisterFunctionOutsideTheHostFailsWithALogLine) {
  auto pluginInterface = std::make_unique<TPluginInterface>();
  EXPECT_EQ(TPluginInterface::Instance(), pluginInterface.get());
  // The block is copied by value while the interface still lives, so its function pointers outlive
  // the host. After reset, Instance() is null, and calling through the copy answers -1 and logs
  // exactly one error line.
  const TPluginRegisterBlock block = pluginInterface->RegisterBlock().Block();
  pluginInterface.reset();
  EXPECT_EQ(TPluginInterface::Instance(), nullptr);
  TPluginLogCapture log;
  EXPECT_EQ(block.RegisterFilter("X", u"", u"", 1), -1);
  EXPECT_EQ(log.Count(TTesselLoggerSeverity::Error, "{TPluginRegisterBlock} RegisterFilter"), 1);
}

TEST(PluginFPUGuardTest, GuardMasksAndRestoresTheWholeControlState) {
  const TPluginFPUState before = TPluginFPUState::Current();
  TPluginFPUState odd = before;
  // Starts from a control state unlike both the guard's state and the test's starting state, so
  // Mask and Restore each make a visible change.
  odd.ControlWord = 0x0C7F;
  odd.MXCSR = (before.MXCSR & ~0x7F80u) | 0x6000u | 0x8000u | 0x0200u;
  odd.Apply();
  TPluginFPUGuard guard;
  guard.Init();
  guard.Mask();
  const TPluginFPUState masked = TPluginFPUState::Current();
  EXPECT_EQ(masked.ControlWord & ~0x40, PluginFPUControlWord);  // bit 6 is reserved and reads as 1
  EXPECT_EQ(masked.MXCSR & MXCSRExceptionMask, MXCSRExceptionMask);
  guard.Mask();  // a second Mask keeps the first saved state
  guard.Restore();
  EXPECT_EQ(TPluginFPUState::Current(), odd);
  guard.Restore();  // inactive: nothing
  EXPECT_EQ(TPluginFPUState::Current(), odd);
  // The state from before the test is put back, so the following tests run with the usual control
  // state.
  before.Apply();
  EXPECT_EQ(TPluginFPUState::Current(), before);
}

TEST(PluginFPUGuardTest, KeeperPutsBackWhateverTheCallChanged) {
  const TPluginFPUState before = TPluginFPUState::Current();
  {
    // The keeper's scope ends at the closing brace. Both the rounding mode and an MXCSR bit are
    // changed inside it and must be undone by its destructor.
    TPluginFPUStateKeeper keeper;
    std::fesetround(FE_TOWARDZERO);
    _mm_setcsr(_mm_getcsr() | 0x8000u);
  }
  EXPECT_EQ(TPluginFPUState::Current(), before);
  // The test relies on the process starting in round-to-nearest, the C default, since `before` was
  // taken at entry.
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
}  // namespace velvorin
