/*
 * Tests of pixel, group and text layers and of the helpers around them, each run on a fresh 100 x
 * 80 document from the fixture. Layers are made through the document's layer access object or the
 * AddPixel helper. Groups gain members only through LinkLayer, so most tests check how linking,
 * visibility, colour tags and conversion interact through those calls. Two plain tests cover the
 * text helpers, and the last test builds layers with the creator, which reports each insertion
 * index.
 */
#include "document/Layer.h"

#include <gtest/gtest.h>

#include "document/Creator.h"
#include "document/TextRenderBound.h"
#include "document/tests/DocumentTestSupport.h"

namespace velvorin {
namespace {

using F = TTesselColorFormat;

// Fixture that gives every test its own document; AddGroup wraps group creation.
class LayerTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Doc = NewDocument(100, 80);
  }
  // NewGroup makes the new group the active layer, so the active layer can be returned and cast
  // without a lookup; every group made here passes -1 as its position.
  TGroupLayer* AddGroup(const std::string& Name, TLayerColor Color = TLayerColor::Default()) {
    Doc->Layer()->NewGroup(Name, Color, false, -1);
    return static_cast<TGroupLayer*>(Doc->Layer()->Active());
  }
};

TEST_F(LayerTest, OpacitySetsTheMasterAlpha) {
  TPixelLayer* layer = AddPixel(*Doc, "A");
  // Pairs of percent opacity and the expected master alpha: 0 gives 0, and 150 saturates at 255
  // just as 100 does.
  const std::pair<int, int> cases[] = {{50, 127}, {10, 26}, {1, 3}, {0, 0}, {150, 255}, {100, 255}};
  for (auto [opacity, alpha] : cases) {
    layer->SetOpacity(uint8_t(opacity));
    EXPECT_EQ(layer->Pixel()->MasterAlpha(), alpha) << opacity;
  }
  // The last value set was 100, so the opacity reads back as 100 percent.
  EXPECT_EQ(layer->Opacity(), 100);
}

TEST_F(LayerTest, BackgroundAndExtendable) {
  ASSERT_TRUE(Doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
  TPixelLayer* background = Doc->Layer()->GetLayer(0);
  EXPECT_TRUE(background->IsBackground());
  // A background layer is never extendable.
  EXPECT_FALSE(background->IsExtendable());
  TPixelLayer* layer = AddPixel(*Doc, "A", -1, 100, 80);
  EXPECT_FALSE(layer->IsBackground());
  // A layer that covers exactly the 100 x 80 document is not extendable; the same layer moved one
  // pixel right, or a layer one pixel narrower, is.
  EXPECT_FALSE(layer->IsExtendable());
  layer->SetLocation(TFloatRect{1, 0, 101, 80});
  EXPECT_TRUE(layer->IsExtendable());
  TPixelLayer* smaller = AddPixel(*Doc, "B", -1, 99, 80);
  EXPECT_TRUE(smaller->IsExtendable());
  // Text layers report neither background nor extendable.
  Doc->Layer()->NewText("T", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  EXPECT_FALSE(Doc->Layer()->Active()->IsBackground());
  EXPECT_FALSE(Doc->Layer()->Active()->IsExtendable());
}

TEST_F(LayerTest, TransparencyLocks) {
  TPixelLayer* layer = AddPixel(*Doc, "A");
  EXPECT_FALSE(layer->IsTransparencyLocked());
  layer->SetLocking(TLayerLocking{TLayerLock::Transparency});
  EXPECT_TRUE(layer->IsTransparencyLocked());
  // SetLocking replaces the whole set, so locking position alone clears the transparency lock.
  layer->SetLocking(TLayerLocking{TLayerLock::Position});
  EXPECT_FALSE(layer->IsTransparencyLocked());
  // A group reports itself as transparency-locked without any lock being set.
  EXPECT_TRUE(AddGroup("G")->IsTransparencyLocked());
}

TEST_F(LayerTest, ColorTags) {
  // The default tag packs to 0; a set tag packs to 0xFF followed by red, green and blue.
  EXPECT_EQ(TLayerColor::Default().ToAlphaColor(), 0u);
  EXPECT_EQ(TLayerColor::Create(0x12, 0x34, 0x56).ToAlphaColor(), 0xFF123456u);
  TGroupLayer* red = AddGroup("Red", TLayerColor::Create(255, 0, 0));
  TGroupLayer* plain = AddGroup("Plain");
  TPixelLayer* a = AddPixel(*Doc, "A");
  a->SetColor(TLayerColor::Create(0, 0, 255));
  // Linking into a group whose tag is the default keeps the member's own tag, while a tagged group
  // overrides it.
  plain->LinkLayer(a, false);
  EXPECT_EQ(a->Color(), TLayerColor::Create(0, 0, 255));
  red->LinkLayer(a, false);
  EXPECT_EQ(a->Color(), TLayerColor::Create(255, 0, 0));
}

TEST_F(LayerTest, LinkingIntoAnotherGroupLeavesTheFirst) {
  TGroupLayer* a = AddGroup("A");
  TGroupLayer* b = AddGroup("B");
  TPixelLayer* layer = AddPixel(*Doc, "L");
  a->LinkLayer(layer, false);
  EXPECT_EQ(layer->Master(), a);
  EXPECT_TRUE(layer->Options().Contains(TLayerOption::Grouped));
  EXPECT_TRUE(layer->Options().Contains(TLayerOption::Expanded));
  // A member takes its Expanded option from the group it joins, so collapsing B first makes the
  // moved layer lose Expanded.
  b->SetExpanded(false);
  b->LinkLayer(layer, false);
  EXPECT_TRUE(a->LinkedLayers().empty());
  EXPECT_EQ(layer->Master(), b);
  EXPECT_FALSE(layer->Options().Contains(TLayerOption::Expanded));
  // Unlinking clears both the master pointer and the Grouped option.
  b->UnlinkLayer(layer);
  EXPECT_EQ(layer->Master(), nullptr);
  EXPECT_FALSE(layer->Options().Contains(TLayerOption::Grouped));
}

TEST_F(LayerTest, HiddenGroupRemembersMemberVisibility) {
  TPixelLayer* l1 = AddPixel(*Doc, "1");
  TPixelLayer* l2 = AddPixel(*Doc, "2");
  TPixelLayer* l3 = AddPixel(*Doc, "3");
  TGroupLayer* g = AddGroup("G");
  // The layers are linked in reverse stack order; the group orders its member list itself.
  for (TPixelLayer* l : {l3, l2, l1}) g->LinkLayer(l, true);
  l2->SetVisible(false);
  // Hiding the group hides every member and remembers each one's state, so l2 is remembered as
  // hidden.
  g->SetVisible(false);
  EXPECT_FALSE(l1->Visible() || l2->Visible() || l3->Visible());
  // Added at position 0, below the other layers.
  TPixelLayer* late = AddPixel(*Doc, "late", 0);
  // Linked while the group is hidden: it is hidden at once but remembered as visible, so showing
  // the group shows it.
  g->LinkLayer(late, false);
  EXPECT_FALSE(late->Visible());
  g->SetVisible(true);
  EXPECT_TRUE(l1->Visible());
  EXPECT_FALSE(l2->Visible());
  EXPECT_TRUE(l3->Visible());
  EXPECT_TRUE(late->Visible());
  // Showing a member of a hidden group shows the group, which restores every member,
  // that member included, to what it remembered.
  g->SetVisible(false);
  l2->SetVisible(true);
  EXPECT_TRUE(g->Visible());
  EXPECT_FALSE(l2->Visible());
  EXPECT_TRUE(l1->Visible());
}

TEST_F(LayerTest, MemberListFollowsTheStackDownFromTheGroup) {
  TPixelLayer* low = AddPixel(*Doc, "low");
  TPixelLayer* high = AddPixel(*Doc, "high");
  TGroupLayer* g = AddGroup("G");
  g->LinkLayer(low, true);
  g->LinkLayer(high, true);
  // Members are listed from the top of the stack down, and LowIndex is the stack index of the
  // lowest member.
  ASSERT_EQ(g->LinkedLayers().size(), 2u);
  EXPECT_EQ(g->LinkedLayers()[0], high);
  EXPECT_EQ(g->LinkedLayers()[1], low);
  EXPECT_EQ(g->LowIndex(), 0);
  // A null member yields false.
  EXPECT_FALSE(g->GetLinkedLayerVisibility(nullptr));
  EXPECT_TRUE(g->GetLinkedLayerVisibility(low));
}

// What files store for a member: hidden after linking to a visible group is hidden;
// while the group hides it, what it was before.
TEST_F(LayerTest, LinkedVisibilityFollowsMembersChangedAfterLinking) {
  TPixelLayer* member = AddPixel(*Doc, "member");
  TGroupLayer* g = AddGroup("G");
  g->LinkLayer(member, true);
  member->SetVisible(false);
  EXPECT_FALSE(g->GetLinkedLayerVisibility(member));
  member->SetVisible(true);
  EXPECT_TRUE(g->GetLinkedLayerVisibility(member));
  member->SetVisible(false);
  g->SetVisible(false);
  EXPECT_FALSE(g->GetLinkedLayerVisibility(member));
  // This layer is linked while the group is shown and it is visible then, so after the group is
  // hidden its remembered state is visible even though it is hidden now.
  TPixelLayer* shown = AddPixel(*Doc, "shown");
  g->SetVisible(true);
  g->LinkLayer(shown, true);
  g->SetVisible(false);
  EXPECT_FALSE(shown->Visible());
  EXPECT_TRUE(g->GetLinkedLayerVisibility(shown));
}

TEST_F(LayerTest, GroupBoundsAreTheUnionOfItsMembers) {
  TPixelLayer* a = AddPixel(*Doc, "a");
  TPixelLayer* b = AddPixel(*Doc, "b");
  a->SetLocation(TFloatRect{5.5f, 5, 10, 10});
  b->SetLocation(TFloatRect{20, 1, 30.2f, 8});
  TGroupLayer* g = AddGroup("G");
  // A group with no members has an all-zero rectangle.
  EXPECT_EQ(g->Bounds(), (TRect{0, 0, 0, 0}));
  g->LinkLayer(a, true);
  g->LinkLayer(b, true);
  // The union of the member rectangles, widened to whole pixels: 5.5 floors to 5 and 30.2 rounds
  // up to 31, giving {5, 1, 31, 10}.
  EXPECT_EQ(g->Bounds(), (TRect{5, 1, 31, 10}));
  // Groups ignore opacity and blend mode and keep 100 and Blend.
  g->SetOpacity(10);
  EXPECT_EQ(g->Opacity(), 100);
  g->SetBlendMode(TTesselBlendMode::Multiply);
  EXPECT_EQ(g->BlendMode(), TTesselBlendMode::Blend);
}

TEST_F(LayerTest, DeletingAMemberLeavesItsGroup) {
  TPixelLayer* a = AddPixel(*Doc, "a");
  TGroupLayer* g = AddGroup("G");
  g->LinkLayer(a, true);
  // Deleting through the engine's layer list also takes the layer out of its group.
  Doc->Data()->Layers()->Delete(a->Index());
  EXPECT_TRUE(g->LinkedLayers().empty());
}

TEST_F(LayerTest, TextLayersKeepTextPropertiesUntilConverted) {
  Doc->Layer()->NewText("T", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  auto* text = static_cast<TTextLayer*>(Doc->Layer()->Active());
  // A new text layer starts as Arial at size 8 with anti-aliasing and with transparency locked.
  EXPECT_EQ(text->Style(), TLayerStyle::Text);
  EXPECT_EQ(text->FontName(), "Arial");
  EXPECT_EQ(text->FontSize(), 8);
  EXPECT_TRUE(text->FontOptions() == TLayerFontOptions{TLayerFontOption::AntiAlias});
  EXPECT_TRUE(text->IsTransparencyLocked());
  text->SetFontName("Liberation Serif");
  text->SetFontSize(30);
  SetTextData(text->TextData(), "Hello\r\nworld");
  // Converting to group or to text is refused and leaves the text state alone, as the font size
  // still being 30 shows.
  EXPECT_FALSE(text->ConvertTo(TLayerStyle::Group));
  EXPECT_FALSE(text->ConvertTo(TLayerStyle::Text));
  EXPECT_EQ(text->FontSize(), 30);
  // Converting to pixel succeeds, clears the text and resets the font to its defaults, and the
  // layer then counts as a pixel layer.
  EXPECT_TRUE(text->ConvertTo(TLayerStyle::Pixel));
  EXPECT_EQ(text->Style(), TLayerStyle::Pixel);
  EXPECT_TRUE(text->TextData().empty());
  EXPECT_EQ(text->FontName(), "Arial");
  EXPECT_EQ(text->FontSize(), 8);
  EXPECT_EQ(Doc->Layer()->Count(TLayerCountType::PixelLayer), 1);
}

TEST_F(LayerTest, UpdateTextNeedsTextAndAFontEngine) {
  Doc->Layer()->NewText("T", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  auto* text = static_cast<TTextLayer*>(Doc->Layer()->Active());
  // Warning is set so the test can show that a successful update clears it.
  text->SetOptions(TLayerOptions{TLayerOption::Warning});
  // The renderer is process-wide state; this test starts from no renderer being installed.
  ASSERT_FALSE(TTextLayer::HasTextRenderer());
  try {
    text->UpdateText();
    FAIL();
  } catch (const EInvalidOpException& e) {
    EXPECT_STREQ(e.what(), "Font engine must be initialized to update text");
  }
  int rendered = 0;
  // A counting renderer: UpdateText calls it once per update.
  TTextLayer::SetTextRenderer([&](TTextLayer&) { ++rendered; });
  text->UpdateText();
  EXPECT_EQ(rendered, 1);
  EXPECT_FALSE(text->Options().Contains(TLayerOption::Warning));
  // After conversion the layer is no longer text, so UpdateText raises a different message.
  text->ConvertTo(TLayerStyle::Pixel);
  try {
    text->UpdateText();
    FAIL();
  } catch (const EInvalidOpException& e) {
    EXPECT_STREQ(e.what(), "Layer must be text to update text");
  }
  // Removes the renderer so later tests again start without one.
  TTextLayer::SetTextRenderer(nullptr);
}

TEST_F(LayerTest, UpdateNameFromText) {
  Doc->Layer()->NewText("Old", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  auto* text = static_cast<TTextLayer*>(Doc->Layer()->Active());
  // Lines that hold only whitespace leave the old name in place.
  text->TextData() = {"  ", "\t"};
  text->UpdateName();
  EXPECT_EQ(text->Name(), "Old");
  // Each line is trimmed and the lines are joined by one space.
  text->TextData() = {"  word  ", "second"};
  text->UpdateName();
  EXPECT_EQ(text->Name(), "word second");
  // Names are cut to 25 characters.
  text->TextData() = {std::string(40, 'x')};
  text->UpdateName();
  EXPECT_EQ(text->Name(), std::string(25, 'x'));
  // Multi-byte text comes through unchanged.
  text->TextData() = {"\xC3\xA4\xC3\xB6"};
  text->UpdateName();
  EXPECT_EQ(text->Name(), "\xC3\xA4\xC3\xB6");
}

// The size a refused text layer is logged with: whole pixels, no locale, and a hostile
// layer's side beyond any real size does not overflow.
TEST(TextRenderSizeTest, WholePixelsAndHostileSides) {
  // Sides are truncated toward zero (1234.9 gives 1234), a negative side becomes 0, and a side too
  // large for a 64-bit integer is held at the largest int64 value, 9223372036854775807.
  const struct {
    TTextRenderBound Bound;
    const char* Expected;
  } cases[] = {
      {{1234.9, 56.2}, "1234x56"},
      {{0, -3}, "0x0"},
      {{1e300, 2e5}, "9223372036854775807x200000"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextRenderSize(c.Bound), c.Expected);
}

TEST(TextDataTest, SplitAndJoin) {
  std::vector<std::string> lines;
  // CR LF, a lone CR and a lone LF each end a line, and a trailing break leaves an empty last
  // line.
  SetTextData(lines, "a\r\nb\rc\n");
  ASSERT_EQ(lines, (std::vector<std::string>{"a", "b", "c", ""}));
  // Joining puts CR LF after every line, the last one included.
  EXPECT_EQ(GetTextData({"a", "b", "c"}), "a\r\nb\r\nc\r\n");
  std::vector<std::string> copy{"old"};
  // The copy replaces whatever the target held.
  CopyTextData(lines, copy);
  EXPECT_EQ(copy, lines);
}

TEST_F(LayerTest, EngineMadeLayersGetIDMinusOne) {
  // A layer made by the engine's list from a class, not through the document, has ID -1 but still
  // has its proper style.
  TTesselCustomLayer* layer = Doc->Data()->Layers()->Add(&LayerClass<TGroupLayer>);
  auto* group = dynamic_cast<TGroupLayer*>(layer);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ID(), -1);
  EXPECT_EQ(group->Style(), TLayerStyle::Group);
}

TEST_F(LayerTest, CreatorNumbersAndCountsLayers) {
  // NewLayer returns the stack index of the new layer.
  TLayerCreator creator(Doc.get());
  const int32_t i0 = creator.NewLayer("P", 20, 10, F::RGBA8, 50, true, TColorRGBA8{1, 2, 3, 255},
                                      TTesselBlendMode::Multiply, TLayerColor::Default(), nullptr, TLayerLocking{},
                                      TLayerStyle::Pixel, -1);
  // Inserted at position 0 and not visible; it pushes the pixel layer up to index 1, so both calls
  // return 0.
  const int32_t i1 = creator.NewLayer("G", 0, 0, F::None, 100, false, Transparent, TTesselBlendMode::Blend,
                                      TLayerColor::Default(), nullptr, TLayerLocking{}, TLayerStyle::Group, 0);
  EXPECT_EQ(i0, 0);
  EXPECT_EQ(i1, 0);
  TPixelLayer* p = Doc->Layer()->GetLayer(1);
  TPixelLayer* g = Doc->Layer()->GetLayer(0);
  // IDs are handed out in creation order, so the group's ID is one more than the pixel layer's.
  EXPECT_EQ(p->ID() + 1, g->ID());
  // The location spans the given width and height from the origin, and opacity 50 gives master
  // alpha 127.
  EXPECT_EQ(p->Location(), (TFloatRect{0, 0, 20, 10}));
  EXPECT_EQ(p->BlendMode(), TTesselBlendMode::Multiply);
  EXPECT_EQ(p->Pixel()->MasterAlpha(), 127);
  EXPECT_FALSE(g->Visible());
  EXPECT_EQ(Doc->Statistics()->PixelLayerCount(), 1);
  EXPECT_EQ(Doc->Statistics()->GroupLayerCount(), 1);
  // Zero shows that the creator leaves no update open.
  EXPECT_EQ(Doc->Data()->UpdateCount(), 0);
  // Style 7 is not a style the creator makes, so it returns -1.
  EXPECT_EQ(creator.NewLayer("X", 1, 1, F::RGBA8, 100, true, Transparent, TTesselBlendMode::Blend,
                             TLayerColor::Default(), nullptr, TLayerLocking{}, TLayerStyle(7), -1),
            -1);
}

}  // namespace
}  // namespace velvorin
