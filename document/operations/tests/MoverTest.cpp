/*
 * Runs TLayerMover::Move through a table of moves on two small stacks and checks, for each move,
 * the returned index, the resulting bottom-first order and the moved layer's group. A further test
 * checks that joining a collapsed group expands it. Each table case rebuilds its stack in a fresh
 * document and releases it afterwards, so no case sees another's result. TLayerConverter is tested
 * on its own: a layer becomes the background, then a normal layer, then the background again, with
 * name, locks, colour fill, format, opacity and the pixel-layer count checked along the way.
 */
#include "document/operations/Mover.h"

#include <gtest/gtest.h>

#include <sstream>

#include "document/operations/tests/OperationsTestSupport.h"

namespace velvorin {
namespace {

using namespace engine_testing;

// Stack A, bottom first: a, m1, m2, G (group of m1 and m2), b, c.
// Stack B: background bg, a, m1, G (group of m1), b.
enum class TStack { A, B };

// One move: Index and NewIndex are the bottom-first positions passed to Move, and Result is its
// expected return (-1 where the move is refused). Master is compared only when the move succeeds
// and the moved layer is not a group.
struct TMoveCase {
  const char* Name;
  TStack Stack;
  int32_t Index, NewIndex;
  bool DoNotLink;
  int32_t Result;
  const char* Order;  // names bottom first afterwards
  const char* Master;  // group of the moved layer afterwards ("" for none)
};

class LayerMoverTest : public OperationsTest {
 protected:
  // NewGroup with index -1 leaves the new group active, which the casts rely on. After linking,
  // the members sit below G, so stack A reads a,m1,m2,G,b,c.
  void Build(TStack Stack) {
    Doc = NewDocument(40, 40);
    TLayerAccess& layers = *Doc->Layer();
    if (Stack == TStack::B) {
      ASSERT_TRUE(layers.NewBackground("bg", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
      AddPixel(*Doc, "a");
      TPixelLayer* m1 = AddPixel(*Doc, "m1");
      layers.NewGroup("G", TLayerColor::Default(), false, -1);
      static_cast<TGroupLayer*>(layers.Active())->LinkLayer(m1, true);
      AddPixel(*Doc, "b");
      return;
    }
    AddPixel(*Doc, "a");
    TPixelLayer* m1 = AddPixel(*Doc, "m1");
    TPixelLayer* m2 = AddPixel(*Doc, "m2");
    layers.NewGroup("G", TLayerColor::Default(), false, -1);
    auto* g = static_cast<TGroupLayer*>(layers.Active());
    g->LinkLayer(m2, true);
    g->LinkLayer(m1, true);
    AddPixel(*Doc, "b");
    AddPixel(*Doc, "c");
  }
  std::string Order() {
    std::ostringstream out;
    // Joins the names from index 0 upward, so the string reads bottom first and compares directly
    // with TMoveCase::Order.
    for (int32_t i = 0; i < Doc->Layer()->Count(); ++i) out << (i ? "," : "") << Doc->Layer()->GetLayer(i)->Name();
    return out.str();
  }
};

TEST_F(LayerMoverTest, RuleTable) {
  // Example, the fifth case: a at 0 moved onto m2 at 2 with linking allowed joins G just below m2.
  // Move returns 1 and the order becomes m1,a,m2,G,b,c. With DoNotLink set in the next case, a
  // lands above m2 at 2 and is still in G.
  const TMoveCase cases[] = {
      {"up: member onto its own group leaves it above", TStack::A, 2, 3, false, 3, "a,m1,G,m2,b,c", ""},
      {"up: within the group", TStack::A, 1, 2, false, 2, "a,m2,m1,G,b,c", "G"},
      {"up: onto another group, not linking", TStack::A, 0, 3, true, 3, "m1,m2,G,a,b,c", ""},
      {"up: onto another group joins in place", TStack::A, 0, 3, false, 0, "a,m1,m2,G,b,c", "G"},
      {"up: onto a member joins below it", TStack::A, 0, 2, false, 1, "m1,a,m2,G,b,c", "G"},
      {"up: onto a member, not linking, above it", TStack::A, 0, 2, true, 2, "m1,m2,a,G,b,c", "G"},
      {"up: onto an ungrouped layer", TStack::A, 0, 4, false, 4, "m1,m2,G,b,a,c", ""},
      {"up: member out of its group", TStack::A, 2, 5, false, 5, "a,m1,G,b,c,m2", ""},
      {"down: the bottom layer stays", TStack::A, 0, 0, false, 0, "a,m1,m2,G,b,c", ""},
      {"down: onto an ungrouped layer", TStack::A, 5, 4, false, 4, "a,m1,m2,G,c,b", ""},
      {"down: onto another group joins below it", TStack::A, 5, 3, false, 3, "a,m1,m2,c,G,b", "G"},
      {"down: onto a member joins below it", TStack::A, 5, 1, false, 1, "a,c,m1,m2,G,b", "G"},
      {"down: member to the bottom leaves and stays", TStack::A, 2, 0, false, 2, "a,m1,m2,G,b,c", ""},
      {"down: member to the bottom, not linking", TStack::A, 2, 0, true, 0, "m2,a,m1,G,b,c", ""},
      {"down: within the group", TStack::A, 2, 1, false, 1, "a,m2,m1,G,b,c", "G"},
      {"group up over the top", TStack::A, 3, 5, false, 5, "a,b,c,m1,m2,G", ""},
      {"group down to the bottom", TStack::A, 3, 0, false, 2, "m1,m2,G,a,b,c", ""},
      {"the background never moves", TStack::B, 0, 3, false, -1, "bg,a,m1,G,b", ""},
      {"nothing goes below the background", TStack::B, 1, 0, false, 1, "bg,a,m1,G,b", ""},
      {"member to the bottom, not linking, stays above the background", TStack::B, 2, 0, true, 1, "bg,m1,a,G,b",
       ""},
      {"group down onto a layer", TStack::B, 3, 1, false, 2, "bg,m1,G,a,b", ""},
      {"group down onto the background", TStack::B, 3, 0, false, 3, "bg,a,m1,G,b", ""},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Build(c.Stack);
    // Taken before the move, because afterwards the index no longer names the same layer.
    TPixelLayer* moved = Doc->Layer()->GetLayer(c.Index);
    EXPECT_EQ(TLayerMover(Doc.get()).Move(c.Index, c.NewIndex, c.DoNotLink), c.Result);
    EXPECT_EQ(Order(), c.Order);
    // Skipped when Move returns -1 and when a group was moved.
    if (c.Result >= 0 && moved->Style() != TLayerStyle::Group)
      EXPECT_EQ(moved->Master() ? moved->Master()->Name() : std::string(), c.Master);
    Doc.reset();
  }
}

// Same move as the table's joins-in-place case, but with G collapsed first: a keeps index 0, joins
// G, and G comes out expanded.
TEST_F(LayerMoverTest, JoiningACollapsedGroupExpandsIt) {
  Build(TStack::A);
  auto* g = static_cast<TGroupLayer*>(Doc->Layer()->GetLayer(3));
  g->SetExpanded(false);
  EXPECT_EQ(TLayerMover(Doc.get()).Move(0, 3, false), 0);
  EXPECT_TRUE(g->Expanded());
  EXPECT_EQ(Doc->Layer()->GetLayer(0)->Master(), g);
}

class LayerConverterTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    Doc = NewDocument(60, 40);
  }
};

TEST_F(LayerConverterTest, BackgroundAndLayerTurnIntoEachOther) {
  // The left half (x < 30) is opaque red and the right half is fully transparent, so the
  // conversion shows where the background colour fills in.
  AddPainted("half", 0, 0, 60, 40, [](int X, int) { return X < 30 ? Solid(0, 0, 255) : Solid(0, 0, 0, 0); });
  AddPixel(*Doc, "top");
  // Index 1 is refused as a background here. Index 0 is not a background yet, so
  // BackgroundToNormal is refused as well.
  EXPECT_FALSE(TLayerConverter(Doc.get(), 1).NormalToBackground("bg", TColorRGB8{0, 255, 0}));
  EXPECT_FALSE(TLayerConverter(Doc.get(), 0).BackgroundToNormal("x", 100, TTesselBlendMode::Blend, TLayerColor::Default()));
  ASSERT_TRUE(TLayerConverter(Doc.get(), 0).NormalToBackground("bg", TColorRGB8{0, 255, 0}));
  TPixelLayer* bg = Doc->Layer()->GetLayer(0);
  EXPECT_TRUE(bg->IsBackground());
  EXPECT_EQ(bg->Name(), "bg");
  EXPECT_TRUE(bg->Locking().Contains(TLayerLock::All));
  // (5, 5) lies in the red half and keeps its colour.
  EXPECT_EQ(PixelAt<TColorRGB8>(*bg->Pixel(), 5, 5).R, 255);
  EXPECT_EQ(PixelAt<TColorRGB8>(*bg->Pixel(), 50, 5).G, 255);  // transparent parts show the colour
  // BackgroundToNormal is expected to raise the pixel-layer count by exactly one.
  const int32_t before = Doc->Statistics()->Get(TStatisticsEntry::PixelLayerCount);
  ASSERT_TRUE(TLayerConverter(Doc.get(), 0).BackgroundToNormal("layer", 80, TTesselBlendMode::Multiply,
                                                                TLayerColor::Create(1, 2, 3)));
  EXPECT_FALSE(bg->IsBackground());
  EXPECT_EQ(bg->Pixel()->ColorFormat(), TTesselColorFormat::RGBA8);
  EXPECT_EQ(bg->Opacity(), 80);
  EXPECT_TRUE(bg->Locking() == TLayerLocking{});
  EXPECT_EQ(Doc->Statistics()->Get(TStatisticsEntry::PixelLayerCount), before + 1);
  // Back to a background: the red half survives both conversions.
  ASSERT_TRUE(TLayerConverter(Doc.get(), 0).NormalToBackground("again", TColorRGB8{255, 255, 255}));
  EXPECT_TRUE(bg->IsBackground());
  EXPECT_EQ(PixelAt<TColorRGB8>(*bg->Pixel(), 5, 5).R, 255);
}

}  // namespace
}  // namespace velvorin
