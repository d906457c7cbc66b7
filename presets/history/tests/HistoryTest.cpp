// The recently used brushes and colours: order, length and move-to-front, and the
// session keys they are kept in between runs.
#include <gtest/gtest.h>

#include "presets/history/BrushHistory.h"
#include "presets/history/ColorsHistory.h"
#include "presets/libraries/PresetId.h"
#include "services/Messenger.h"

namespace velvorin {
namespace {

// A library that knows the variants it is given and nothing else.
class TKnownVariants : public IBrushLibrary {
 public:
  // Ids that GetVariant reports as existing; the tests edit this list between loads to make a
  // variant look deleted from the library.
  std::vector<TGUID> Known;
  void Initialize(const std::string&) override {}
  void Release() override {}
  bool LoadBrushes(const std::string&) override { return false; }
  bool LoadSession(const TSessionValues*) override { return false; }
  bool SaveSession(TSessionValues*) override { return false; }
  const TBrushCategoryList& Categories() override { return FNone; }
  TGUID GetActiveCategory() override { return {}; }
  void SetActiveCategory(const TGUID&) override {}
  TGUID GetActiveVariant() override { return {}; }
  void SetActiveVariant(const TGUID&) override {}
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID&) override { return nullptr; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) override {
    // A listed id gets the non-null FAny and any other id gets null, so the history can only tell
    // whether a variant exists.
    return std::find(Known.begin(), Known.end(), Value) != Known.end() ? FAny : nullptr;
  }
  TGUID AddVariant(const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const std::string&, const std::string&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const std::string&) override { return {}; }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}
  void RemoveCategory(const TGUID&) override {}
  void RemoveVariant(const TGUID&) override {}
  void MoveVariant(const TGUID&, const TGUID&) override {}
  void MoveVariant(const TGUID&, const std::string&) override {}
  void SetDefaultVariant(const TGUID&) override {}
  void RestoreDefaultVariant(const TGUID&) override {}
  void RestoreAllDefaultVariants() override {}

 private:
  // Categories returns a reference, so the empty list is kept as a member that lives as long as
  // the library.
  TBrushCategoryList FNone;
  // Any non-null variant will do: the history only asks whether one exists.
  std::shared_ptr<IBrushVariant> FAny{std::shared_ptr<IBrushVariant>(), reinterpret_cast<IBrushVariant*>(1)};
};

// TColorRGB8 is brace-initialised blue first, so this takes red, green and blue in reading order
// and reverses them; loading "FF0000" later gives R 255.
TColorRGB8 Rgb(uint8_t R, uint8_t G, uint8_t B) { return TColorRGB8{B, G, R}; }

// The history as hex texts, newest first, so whole lists compare as strings.
std::vector<std::string> Colors(IColorsHistory& H) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < H.ItemCount(); ++i) texts.push_back(TColorsHistory::ColorText(H.GetItem(i)));
  return texts;
}

TEST(ColorsHistoryTest, NewestFirstMovedToFrontAndCappedAt17) {
  auto messenger = std::make_shared<TMessenger>();
  int changes = 0;
  messenger->Subscribe<TColorsHistoryChanged>(
      MakeListener<TColorsHistoryChanged>([&](const void*, const TColorsHistoryChanged&) { ++changes; }));
  TColorsHistory history(messenger);
  // Reds 0 to 17 go in, and the cap of 17 drops red 0. That leaves red 17 (text "110000") first
  // and red 1 last.
  for (uint8_t i = 0; i < 18; ++i) history.AddItem(Rgb(i, 0, 0));
  EXPECT_EQ(history.ItemCount(), 17);
  EXPECT_EQ(Colors(history).front(), "110000");
  EXPECT_EQ(Colors(history).back(), "010000");  // the oldest (00) was dropped
  const std::string fifth = Colors(history)[5];
  // Re-adding a colour that is already listed moves it to the front without a duplicate; the
  // former first colour slides to index 1.
  history.AddItem(history.GetItem(5));
  EXPECT_EQ(Colors(history)[0], fifth);
  EXPECT_EQ(Colors(history)[1], "110000");
  history.AddItem(history.GetItem(0));
  // The 18 adds, the move of the fifth colour and the re-add of the first colour each notify once:
  // 18 + 1 + 1 = 20.
  EXPECT_EQ(changes, 20);  // also when the colour was first already
  EXPECT_THROW(history.GetItem(17), std::out_of_range);
}

TEST(ColorsHistoryTest, SessionKeepsOrderSkipsBadValuesAndLoadsAtMost17) {
  TColorsHistory history(nullptr);
  // The bad text "xyz" is skipped, and the missing History.4 does not end the load; lower-case hex
  // comes back upper-case.
  TSessionValues values{{"History.1", "FF0000"}, {"History.2", "00ff00"}, {"History.3", "xyz"}, {"History.5", "0000FF"}};
  ASSERT_TRUE(history.LoadSession(&values));
  EXPECT_EQ(Colors(history), (std::vector<std::string>{"FF0000", "00FF00", "0000FF"}));
  EXPECT_EQ(history.GetItem(0).R, 255);
  EXPECT_EQ(history.GetItem(0).B, 0);
  TSessionValues saved;
  ASSERT_TRUE(history.SaveSession(&saved));
  // Saving numbers the three kept colours History.1 to History.3, with no gap.
  EXPECT_EQ(saved, (TSessionValues{{"History.1", "FF0000"}, {"History.2", "00FF00"}, {"History.3", "0000FF"}}));

  TSessionValues many;
  for (int i = 1; i <= 20; ++i) many["History." + std::to_string(i)] = TColorsHistory::ColorText(Rgb(uint8_t(i), 0, 0));
  ASSERT_TRUE(history.LoadSession(&many));
  EXPECT_EQ(history.ItemCount(), 17);
  // Of 20 entries only History.1 to History.17 are kept, in key order, so item 16 is red 17.
  EXPECT_EQ(history.GetItem(16).R, 17);
  EXPECT_FALSE(history.LoadSession(nullptr));
  EXPECT_FALSE(TColorsHistory::ColorOf("+1FF00").has_value());
}

TEST(BrushHistoryTest, SixNewestKnownVariantsAcrossRestarts) {
  auto library = std::make_shared<TKnownVariants>();
  std::vector<TGUID> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(CreateId());
  library->Known = ids;
  TBrushHistory history(library);
  // Ids 0 to 6 go in, and the cap of 6 drops ids[0]. That leaves ids[6] first and ids[1] last.
  for (int i = 0; i < 7; ++i) history.AddItem(ids[size_t(i)]);
  ASSERT_EQ(history.ItemCount(), 6);
  EXPECT_EQ(history.GetItem(0), ids[6]);
  EXPECT_EQ(history.GetItem(5), ids[1]);
  // The list 6,5,4,3,2,1 becomes 3,6,5,4,2,1.
  history.AddItem(ids[3]);  // index 3 moves to the front, nothing dropped
  EXPECT_EQ(history.GetItem(0), ids[3]);
  EXPECT_EQ(history.ItemCount(), 6);
  // ids[7] is known to the library but is not in the list, so removing it changes nothing.
  history.RemoveItem(ids[7]);
  EXPECT_EQ(history.ItemCount(), 6);
  history.RemoveItem(ids[5]);
  EXPECT_EQ(history.ItemCount(), 5);

  TSessionValues saved;
  ASSERT_TRUE(history.SaveSession(&saved));
  EXPECT_EQ(saved.size(), 5u);
  EXPECT_EQ(saved["BrushVariant.History.1"], IdToString(ids[3]));
  // The saved list is 3,6,4,2,1; dropping ids[6] from the library makes the new history load
  // 3,4,2,1.
  library->Known.erase(std::find(library->Known.begin(), library->Known.end(), ids[6]));
  TBrushHistory restarted(library);
  ASSERT_TRUE(restarted.LoadSession(&saved));
  ASSERT_EQ(restarted.ItemCount(), 4);  // the deleted variant is dropped
  EXPECT_EQ(restarted.GetItem(0), ids[3]);
  EXPECT_EQ(restarted.GetItem(1), ids[4]);
}

TEST(BrushHistoryTest, FirstStartGetsTheDefaultVariantAndBadIdsEndTheLoad) {
  auto library = std::make_shared<TKnownVariants>();
  TBrushHistory history(library);
  TSessionValues empty;
  // With no saved items and a library that lacks the default variant, the history stays empty.
  ASSERT_TRUE(history.LoadSession(&empty));
  EXPECT_EQ(history.ItemCount(), 0);
  library->Known = {DefaultBrushVariantId};
  ASSERT_TRUE(history.LoadSession(&empty));
  ASSERT_EQ(history.ItemCount(), 1);
  EXPECT_EQ(history.GetItem(0), DefaultBrushVariantId);
  TSessionValues bad{{"BrushVariant.History.1", "not an id"}};
  // An unreadable id makes the load fail and leaves the list empty, dropping the default variant
  // that was loaded before.
  EXPECT_FALSE(history.LoadSession(&bad));
  EXPECT_EQ(history.ItemCount(), 0);
}

}  // namespace
}  // namespace velvorin
