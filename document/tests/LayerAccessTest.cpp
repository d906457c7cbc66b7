/*
 * Tests TLayerAccess, which keeps the document's layer stack, and TLayerExtender, which grows a
 * pixel layer to cover a given area or the whole document. Index 0 is the bottom, where a
 * background sits, and new layers become active, which the AddGroup helper relies on. Deletes that
 * would leave the document without layers are refused with a logger warning, read through Lines().
 * Extender tests check the layer's location in document coordinates together with the size of its
 * bitmap, and that painted pixels keep their document position.
 */
#include "document/LayerAccess.h"

#include <gtest/gtest.h>

#include "document/Extender.h"
#include "document/tests/DocumentTestSupport.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

class LayerAccessTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Doc = NewDocument(100, 80);
    Layers = Doc->Layer();
  }
  TGroupLayer* AddGroup(const std::string& Name, int32_t Index = -1) {
    Layers->NewGroup(Name, TLayerColor::Default(), false, Index);
    // NewGroup makes the new group active, so Active() returns it here.
    return static_cast<TGroupLayer*>(Layers->Active());
  }
  void AddBackground() {
    // ASSERT inside a helper only leaves this function; callers carry on even if the background
    // was refused.
    ASSERT_TRUE(Layers->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
  }
  TLayerAccess* Layers = nullptr;
};

TEST_F(LayerAccessTest, EmptyDocument) {
  EXPECT_FALSE(Layers->HasBackground());
  EXPECT_FALSE(Layers->HasImpasto());
  EXPECT_EQ(Layers->Count(TLayerCountType::ImpastoLayer), 0);
  EXPECT_EQ(Layers->Active(), nullptr);
  EXPECT_EQ(Layers->GetLayer(0), nullptr);
  // Deleting on an empty stack changes nothing and returns 0.
  EXPECT_EQ(Layers->Delete(0, false), 0);
}

TEST_F(LayerAccessTest, BackgroundSitsAtTheBottomLockedAndAlone) {
  AddPixel(*Doc, "A");
  // The background is added after "A" yet goes to index 0 and becomes active.
  AddBackground();
  TPixelLayer* background = Layers->GetLayer(0);
  EXPECT_TRUE(Layers->HasBackground());
  EXPECT_EQ(Layers->ActiveIndex(), 0);
  // The background has no alpha channel and spans the document width.
  EXPECT_EQ(background->Pixel()->ColorFormat(), F::RGB8);
  EXPECT_EQ(background->Pixel()->Width(), 100);
  EXPECT_TRUE(background->Locking() ==
              (TLayerLocking{TLayerLock::Position, TLayerLock::Transparency, TLayerLock::All}));
  // A second background is refused.
  EXPECT_FALSE(Layers->NewBackground("Again", TColorRGB8{0, 0, 0}, TLayerColor::Default()));
  EXPECT_EQ(Layers->Count(), 2);
  // Statistics count the background as a pixel layer.
  EXPECT_EQ(Doc->Statistics()->PixelLayerCount(), 2);
}

TEST_F(LayerAccessTest, BackgroundOf16BitDocumentsIsRGB16) {
  auto doc = NewDocument(10, 10, TTesselColorMode::RGB16);
  doc->Layer()->NewBackground("B", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  EXPECT_EQ(doc->Layer()->GetLayer(0)->Pixel()->ColorFormat(), F::RGB16);
  EXPECT_TRUE(doc->Layer()->HasBackground());
}

TEST_F(LayerAccessTest, BackgroundAndOnlyLayerAreNeverDeleted) {
  AddBackground();
  EXPECT_EQ(Layers->Delete(0, false), 0);
  EXPECT_EQ(Layers->Count(), 1);
  auto other = NewDocument();
  AddPixel(*other, "only");
  // The sole remaining layer stays even when its group members are to go with it.
  EXPECT_EQ(other->Layer()->Delete(0, true), 0);
  EXPECT_EQ(other->Layer()->Count(), 1);
}

TEST_F(LayerAccessTest, ActiveIndexIsCorrectedIntoRange) {
  for (const char* n : {"a", "b", "c"}) AddPixel(*Doc, n);
  std::vector<std::pair<int, int>> reports;
  Doc->Data()->SetOnActiveLayerChanged([&](TTesselPersistent*, int32_t O, int32_t N) { reports.push_back({O, N}); });
  // The active index here stays 2 for both 99 and -5.
  Layers->SetActiveIndex(99);
  EXPECT_EQ(Layers->ActiveIndex(), 2);
  Layers->SetActiveIndex(-5);
  EXPECT_EQ(Layers->ActiveIndex(), 2);
  Layers->SetActive(Layers->GetLayer(1));
  EXPECT_EQ(Layers->ActiveIndex(), 1);
  // A null layer is ignored.
  Layers->SetActive(nullptr);
  EXPECT_EQ(Layers->ActiveIndex(), 1);
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_EQ(Layers->GetByID(Layers->GetLayer(2)->ID()), Layers->GetLayer(2));
  // An unknown ID gives index -1.
  EXPECT_EQ(Layers->IndexOf(-12345), -1);
}

TEST_F(LayerAccessTest, OnlyGroupWithAllLayersIsKeptWithItsLayers) {
  TPixelLayer* a = AddPixel(*Doc, "a");
  TPixelLayer* b = AddPixel(*Doc, "b");
  TGroupLayer* g = AddGroup("G");
  g->LinkLayer(b, true);
  g->LinkLayer(a, true);
  // Removing the group with both members would leave no layers, so nothing is deleted and a
  // warning is logged.
  EXPECT_EQ(Layers->Delete(2, true), 2);
  EXPECT_EQ(Layers->Count(), 3);
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "{TLayerAccess} Cannot delete group with its layers because there are no more layers left");
  // Deleting only the group keeps its members and unlinks them: no master and no Grouped option.
  EXPECT_EQ(Layers->Delete(2, false), 2);
  EXPECT_EQ(Layers->Count(), 2);
  EXPECT_EQ(a->Master(), nullptr);
  EXPECT_FALSE(b->Options().Contains(TLayerOption::Grouped));
}

TEST_F(LayerAccessTest, EmptyOnlyGroupIsKeptWithoutOtherLayers) {
  AddGroup("G");
  // A sole empty group is refused; once a background exists, the group at index 1 can go.
  EXPECT_EQ(Layers->Delete(0, false), 0);
  EXPECT_EQ(Lines().back(),
            "{TLayerAccess} Cannot delete group without its layers because there are no more layers left");
  AddBackground();
  EXPECT_EQ(Layers->Delete(1, false), 1);
  EXPECT_EQ(Layers->Count(), 1);
}

TEST_F(LayerAccessTest, GroupWithItsLayersDeletesTheLastMemberFirst) {
  AddBackground();
  TPixelLayer* m1 = AddPixel(*Doc, "m1");
  TPixelLayer* m2 = AddPixel(*Doc, "m2");
  TGroupLayer* g = AddGroup("G");
  g->LinkLayer(m2, true);
  g->LinkLayer(m1, true);
  ASSERT_EQ(g->Index(), 3);
  // The group and both members go, leaving just the background.
  EXPECT_EQ(Layers->Delete(3, true), 1);
  EXPECT_EQ(Layers->Count(), 1);
  EXPECT_TRUE(Layers->HasBackground());
}

TEST_F(LayerAccessTest, NewPixelJoinsAnExpandedActiveGroup) {
  for (const char* n : {"0", "1", "2", "3"}) AddPixel(*Doc, n);
  TGroupLayer* g = AddGroup("G");
  ASSERT_EQ(g->Index(), 4);
  // With the expanded group active and index -1, the new layer goes just below the group at index
  // 4 and becomes a member, so the group moves up to 5.
  Layers->NewPixel("new", 5, 5, F::RGBA8, Transparent, 100, TLayerColor::Default(), TTesselBlendMode::Blend, true, -1);
  EXPECT_EQ(Layers->ActiveIndex(), 4);
  EXPECT_EQ(g->Index(), 5);
  TPixelLayer* added = Layers->GetLayer(4);
  EXPECT_EQ(added->Master(), g);
  EXPECT_EQ(Layers->Count(TLayerCountType::GroupedLayer), 1);
  EXPECT_EQ(Layers->Count(TLayerCountType::NotGroupedLayer), 4);

  // A member active: the new layer joins its group at the given index.
  Layers->NewPixel("next", 5, 5, F::RGBA8, Transparent, 100, TLayerColor::Default(), TTesselBlendMode::Blend, true, 4);
  EXPECT_EQ(Layers->GetLayer(4)->Master(), g);

  // Once the group is collapsed and active, a new layer lands at the requested index outside any
  // group.
  g->SetExpanded(false);
  Layers->SetActive(g);
  Layers->NewPixel("outside", 5, 5, F::RGBA8, Transparent, 100, TLayerColor::Default(), TTesselBlendMode::Blend, true,
                   2);
  EXPECT_EQ(Layers->ActiveIndex(), 2);
  EXPECT_EQ(Layers->GetLayer(2)->Master(), nullptr);
}

TEST_F(LayerAccessTest, NewGroupLandsAboveTheGroupOfTheActiveMember) {
  for (const char* n : {"0", "1", "2", "3", "4", "m"}) AddPixel(*Doc, n);
  TGroupLayer* g = AddGroup("G");
  ASSERT_EQ(g->Index(), 6);
  g->LinkLayer(Layers->GetLayer(5), true);
  Layers->SetActiveIndex(5);
  // The active layer at 5 is a member of G (at 6), so H goes above G to index 7 instead of the
  // requested 0.
  Layers->NewGroup("H", TLayerColor::Create(1, 2, 3), true, 0);
  EXPECT_EQ(Layers->ActiveIndex(), 7);
  EXPECT_EQ(Layers->Active()->Style(), TLayerStyle::Group);
  EXPECT_EQ(Layers->Active()->Color(), TLayerColor::Create(1, 2, 3));
  EXPECT_EQ(Layers->Count(TLayerCountType::GroupLayer), 2);
}

TEST_F(LayerAccessTest, NewTextIsEmptyAtTheDocumentDepth) {
  auto doc = NewDocument(10, 10, TTesselColorMode::RGB16);
  // A text layer starts with a zero-width bitmap whose format follows the document depth (RGBA16
  // here).
  doc->Layer()->NewText("T", 80, TLayerColor::Default(), TTesselBlendMode::Screen, false, -1);
  TPixelLayer* text = doc->Layer()->Active();
  EXPECT_EQ(text->Style(), TLayerStyle::Text);
  EXPECT_EQ(text->Pixel()->ColorFormat(), F::RGBA16);
  EXPECT_EQ(text->Pixel()->Width(), 0);
  EXPECT_EQ(text->Opacity(), 80);
  EXPECT_EQ(doc->Layer()->Count(TLayerCountType::TextLayer), 1);
  EXPECT_EQ(doc->Statistics()->TextLayerCount(), 1);
}

TEST_F(LayerAccessTest, ImpastoIsCounted) {
  TPixelLayer* a = AddPixel(*Doc, "a");
  a->AddImpasto();
  EXPECT_TRUE(Layers->HasImpasto());
  EXPECT_EQ(Layers->Count(TLayerCountType::ImpastoLayer), 1);
}

class LayerExtenderTest : public LayerAccessTest {};

TEST_F(LayerExtenderTest, ExtensionNeededUnlessTheLayerCoversTheDocument) {
  // A layer covering the document, or larger, needs no growth; moving it right by 1 leaves column
  // 0 uncovered.
  EXPECT_FALSE(TLayerExtender::IsExtensionNeeded(Doc.get(), TPoint{0, 0}, TSize{100, 80}));
  EXPECT_FALSE(TLayerExtender::IsExtensionNeeded(Doc.get(), TPoint{-5, -5}, TSize{200, 200}));
  EXPECT_TRUE(TLayerExtender::IsExtensionNeeded(Doc.get(), TPoint{1, 0}, TSize{100, 80}));
  EXPECT_EQ(TLayerExtender::GetExpansion(Doc.get(), TRect{10, 5, 50, 25}), (TRect{10, 5, 50, 55}));
  // Location is position minus offset, then sized: left 10 - 64 = -54, top 5 - 0 = 5, right -54 +
  // 164 = 110, bottom 5 + 40 = 45.
  EXPECT_EQ(TLayerExtender::GetLocation(TPoint{64, 0}, TPoint{10, 5}, TSize{164, 40}), (TRect{-54, 5, 110, 45}));
}

TEST_F(LayerExtenderTest, ExtendToDocumentCoversTheDocumentAndKeepsPixels) {
  TPixelLayer* layer = AddPixel(*Doc, "a", -1, 40, 20);
  layer->SetLocation(TFloatRect{10, 5, 50, 25});
  const TColorRGBA8 red{0, 0, 255, 255};
  // Writes one opaque pixel at bitmap (0, 0), which is document (10, 5).
  layer->Pixel()->TileManager()->WriteTileData(0, 0, 0, 0, &red, 4);
  TLayerExtender extender(Doc.get(), 0);
  ASSERT_TRUE(extender.ExtendToDocument());
  const TFloatRect& l = layer->Location();
  EXPECT_LE(l.Left, 0);
  EXPECT_LE(l.Top, 0);
  EXPECT_GE(l.Right, 100);
  EXPECT_GE(l.Bottom, 80);
  // The bitmap width matches the location width, so location and pixels stay in step.
  EXPECT_EQ(l.Right - l.Left, layer->Pixel()->Width());
  // The painted pixel stays at document position (10, 5).
  TColorRGBA8 p{};
  // Document (10, 5) maps to the bitmap by subtracting the new left and top.
  layer->Pixel()->TileManager()->ReadTileData(int(10 - l.Left), int(5 - l.Top), int(10 - l.Left), int(5 - l.Top), &p,
                                              4);
  EXPECT_EQ(p.A, 255);
  // Already covering the document, a second call reports no change.
  EXPECT_FALSE(extender.ExtendToDocument());
}

TEST_F(LayerExtenderTest, ExtendOnlyWhenTheAreaReachesOutside) {
  TPixelLayer* layer = AddPixel(*Doc, "a", -1, 40, 20);
  TLayerExtender extender(Doc.get(), 0);
  // An area inside the 40 x 20 layer, or an empty one, does not grow it.
  EXPECT_FALSE(extender.Extend(TRect{5, 5, 10, 10}));
  EXPECT_FALSE(extender.Extend(TRect{}));
  // An area reaching to x 70 grows the layer rightward while its left edge stays 0.
  EXPECT_TRUE(extender.Extend(TRect{30, 0, 70, 10}));
  EXPECT_EQ(layer->Location().Left, 0);
  EXPECT_GE(layer->Pixel()->Width(), 70);
  AddBackground();
  TLayerExtender background(Doc.get(), 0);
  // A background layer is never extended, and index 42 names no layer.
  EXPECT_FALSE(background.Extend(TRect{0, 0, 500, 500}));
  TLayerExtender none(Doc.get(), 42);
  EXPECT_FALSE(none.ExtendToDocument());
}

// An empty layer away from the origin grows to the union of its place and the area,
// never to a 0 x 0 bitmap at the margins' place.
TEST_F(LayerExtenderTest, EmptyLayerAwayFromTheOriginGrowsToTheUnion) {
  TPixelLayer* layer = AddPixel(*Doc, "a", -1, 40, 20);
  // Deleting the bitmap and giving a zero-size location at (60, 50) makes an empty layer away from
  // the origin.
  layer->Pixel()->Delete();
  layer->SetLocation(TFloatRect{60, 50, 60, 50});
  TLayerExtender extender(Doc.get(), 0);
  ASSERT_TRUE(extender.Extend(TRect{10, 10, 50, 40}));
  // Union of the point (60, 50) and {10, 10, 50, 40} is {10, 10, 60, 50}, a 50 x 40 bitmap.
  EXPECT_EQ(layer->Location(), (TFloatRect{10, 10, 60, 50}));
  EXPECT_EQ(layer->Pixel()->Width(), 50);
  EXPECT_EQ(layer->Pixel()->Height(), 40);
  layer->Pixel()->Delete();
  layer->SetLocation(TFloatRect{60, 50, 60, 50});
  ASSERT_TRUE(extender.ExtendToDocument());
  // From the same empty state the layer becomes exactly the 100 x 80 document.
  EXPECT_EQ(layer->Location(), (TFloatRect{0, 0, 100, 80}));
  EXPECT_EQ(layer->Pixel()->Width(), 100);
  EXPECT_EQ(layer->Pixel()->Height(), 80);
}

}  // namespace
}  // namespace velvorin
