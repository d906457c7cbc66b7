// The brush settings helper: the defaults without an active variant, one whole-record
// write per change with the panel's counter raised while the variant announces it, the
// action run even while the interface is blocked, and the name-prefix walks.
#include "ui/tooloptions/brush/BrushSettingsHelper.h"

#include <QWidget>
#include <cstring>

#include "ui/tooloptions/brush/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

using BrushSettingsHelperTest = BrushTest;

TEST_F(BrushSettingsHelperTest, WithoutAnActiveVariantReadsDefaultsAndWritesNothing) {
  // An empty GUID matches neither variant, so no variant is active.
  Library->Active = TGUID{};
  TPaintCoreBrushSettings settings{};
  EXPECT_FALSE(Helper->GetSettings(settings));
  const TPaintCoreBrushSettings defaults = DefaultBrushSettings();
  // The comparison is byte by byte, so every field of the settings must equal the defaults.
  EXPECT_EQ(std::memcmp(&settings, &defaults, sizeof settings), 0);
  TBrushVariantInput input{};
  EXPECT_FALSE(Helper->GetInput(input));
  EXPECT_EQ(input.ContinousRate, 100);
  EXPECT_EQ(input.Smoothing, 50);
  TBrushVariantPresets presets;
  EXPECT_FALSE(Helper->GetPresets(presets));
  EXPECT_EQ(presets.CapturedId, DefaultCapturedBrushId);
  int count = 0, calls = 0;
  // Without a variant the action is never called and the counter stays untouched.
  Helper->UpdateSettings(count, [&](TPaintCoreBrushSettings&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Library->A->Writes, 0);
}

TEST_F(BrushSettingsHelperTest, AChangeIsOneWholeWriteWithTheCounterRaisedWhileAnnounced) {
  // Opacity starts at 100, so setting it to 40 is a change the comparison can see.
  Library->A->Settings.Opacity_Opacity = 100;
  const TPaintCoreBrushSettings before = Library->A->Settings;
  int count = 0;
  // -1 means not reached. The write hook and the listener each record the counter at their moment,
  // and both see 1 while it is 0 afterwards, so the helper raises it around the write and lowers
  // it only after the variant's announcement is delivered.
  int seenInWrite = -1, seenByListener = -1;
  Library->A->OnWrite = [&] { seenInWrite = count; };
  const int id = Messenger->Subscribe<TBrushVariantChangedMessage>(
      MakeListener<TBrushVariantChangedMessage>([&](const void*, const TBrushVariantChangedMessage&) { seenByListener = count; }));
  Factory->Blocked = true;  // a panel's change also goes through while the interface is blocked
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings& S) { S.Opacity_Opacity = 40; });
  // The listener holds references to locals, and the messenger is a fixture member that outlives
  // them, so the listener is removed right after the change.
  Messenger->Unsubscribe(MessageClassOf<TBrushVariantChangedMessage>(), id, true);
  EXPECT_EQ(Library->A->Writes, 1);
  EXPECT_EQ(seenInWrite, 1);
  EXPECT_EQ(seenByListener, 1);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(Factory->LastOptions.Contains(TCommandOption::DoNotBlockUserInteraction));
  TPaintCoreBrushSettings expected = before;
  expected.Opacity_Opacity = 40;
  // The whole record is written, yet against the copy taken before, only the opacity differs.
  EXPECT_EQ(std::memcmp(&Library->A->Settings, &expected, sizeof expected), 0) << "only the opacity differs";
  // An action that throws: reported by the factory, the counter comes back.
  Helper->UpdateSettings(count, [](TPaintCoreBrushSettings&) { throw std::runtime_error("bad"); });
  EXPECT_EQ(Factory->Errors, 1);
  EXPECT_EQ(count, 0);
}

TEST_F(BrushSettingsHelperTest, PrefixWalksMatchNameBeginningsBelowTheRootsOnly) {
  QWidget root, second;
  root.setObjectName("BrushSizeRoot");
  auto* size = new QWidget(&root);
  size->setObjectName("BrushSizeEdit");
  auto* minSize = new QWidget(&root);
  minSize->setObjectName("BrushMinSizeEdit");
  auto* layout = new QWidget(&root);
  layout->setObjectName("Layout");
  auto* nested = new QWidget(layout);
  nested->setObjectName("brushsizeUnitLabel");
  auto* other = new QWidget(&second);
  other->setObjectName("Other");

  // Matching ignores case and reaches any depth below the root. "BrushSizeEdit" and the nested
  // "brushsizeUnitLabel" begin with the prefix and "BrushMinSizeEdit" does not. The root is left
  // alone, though its own name begins with the prefix.
  TBrushSettingsHelper::SetControlsEnabled("BRUSHSIZE", &root, false);
  EXPECT_FALSE(size->isEnabled());
  EXPECT_FALSE(nested->isEnabled()) << "any letter case, at any depth";
  EXPECT_TRUE(minSize->isEnabled()) << "a name that only contains the prefix";
  EXPECT_TRUE(root.isEnabled()) << "the root itself is not tested";

  // An empty prefix matches every widget below each root in the list, while the roots themselves
  // stay enabled.
  TBrushSettingsHelper::SetControlsEnabled("", QList<QWidget*>{&root, &second}, false);
  EXPECT_TRUE(root.isEnabled());
  EXPECT_TRUE(second.isEnabled());
  EXPECT_FALSE(minSize->isEnabled());
  EXPECT_FALSE(other->isEnabled());
  EXPECT_FALSE(layout->isEnabled());

  root.show();
  TBrushSettingsHelper::SetControlsVisible("BrushMinSize", &root, false);
  EXPECT_TRUE(minSize->isHidden());
  // "BrushSizeEdit" does not begin with "BrushMinSize", so it stays shown.
  EXPECT_FALSE(size->isHidden());
}

TEST_F(BrushSettingsHelperTest, NamingHelpersFollowTheEngineAndTheCategoryHistoryRoundTrips) {
  const std::vector<std::string> types = Types->UpdateNames();
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types[size_t(Types->IDToIndex(PaintCoreTypeID::Watercolor))], "Watercolor");
  EXPECT_EQ(Types->IndexToID(Types->IDToIndex(PaintCoreTypeID::HairyBrush)), PaintCoreTypeID::HairyBrush);
  // 99 is no brush type: GetName throws for it, while GetFeatures for it gives an empty set.
  EXPECT_THROW(TBrushTypeHelper::GetName(99), std::logic_error);
  EXPECT_EQ(TBrushCategoryHelper::Names(PaintCoreMethodID::Eraser)[0], "Paint Remover Soft");
  EXPECT_EQ(TBrushExpressionHelper::IndexToInput(8), TPaintCoreInputController::None);
  EXPECT_EQ(TBrushExpressionHelper::InputToIndex(TPaintCoreInputController::Shrink), 7);
  // The airbrush offers flow, the circular brush does not.
  TPaintCoreBrushSettings settings = DefaultBrushSettings();
  settings.General_BrushType = PaintCoreTypeID::Airbrush;
  EXPECT_TRUE(Types->GetFeatures(settings).Contains(TPaintCoreFeature::Flow));
  settings.General_BrushType = PaintCoreTypeID::Circular;
  EXPECT_FALSE(Types->GetFeatures(settings).Contains(TPaintCoreFeature::Flow));
  EXPECT_TRUE(Types->GetFeatures(99, 0, 0).Empty());

  TBrushCategoryHistory history;
  history.SetActive(0, 3);
  history.SetActive(7, 0);
  // Each entry is written as method:index, joined by semicolons, and an entry whose index is 0 is
  // left out, so only 0:3 remains.
  EXPECT_EQ(history.SaveToString(), "0:3") << "category 0 is not written";
  TBrushCategoryHistory loaded;
  EXPECT_FALSE(loaded.LoadFromString(""));
  // Bad parts do not make the load fail. "4:x" leaves method 4 at 0, "nocolon" is skipped, and
  // "x:2" is read as method -1 with index 2.
  EXPECT_TRUE(loaded.LoadFromString("0:3;4:x;nocolon;x:2"));
  EXPECT_EQ(loaded.GetActive(0), 3);
  EXPECT_EQ(loaded.GetActive(4), 0);
  EXPECT_EQ(loaded.GetActive(-1), 2) << "a method that is no number";
  // The entry read under -1 is not written back, so the text is again 0:3.
  EXPECT_EQ(loaded.SaveToString(), "0:3");
}

}  // namespace
}  // namespace velvorin::brush_testing
