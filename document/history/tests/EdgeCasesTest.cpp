// Particular behaviours of single data kinds: what they report, what they refuse
// and how they cope with a document that changed under them.
#include <gtest/gtest.h>

#include <vector>

#include "document/history/tests/DocumentState.h"

namespace velvorin {
namespace {

using namespace history_testing;
using Dir = TRestoreDirection;

class EdgeCasesTest : public HistoryDocumentTest {
 protected:
  // Counts logged lines that contain Text, one per line however many times the text occurs in it.
  int Logged(const std::string& Text) {
    int n = 0;
    for (const auto& line : Logger->Snapshot()) n += line.find(Text) != std::string::npos;
    return n;
  }
  // The guide is added first and then captured by GuideData and GuideCreation, all while add is
  // alive, which is the whole method.
  void AddGuideStep(int32_t Position) {
    THistoryAdd add = History->BeginAdd("Add guide", THistoryEntryKind::Default);
    Doc->Grid()->AddGuide(Position, TTesselGuideOrientation::Vertical);
    GuideData(*add.Item()).Push(D());
    GuideCreation(*add.Item()).Push(D());
  }
};

// The guide the step added is gone by the time of the undo: the undo goes on.
TEST_F(EdgeCasesTest, UndoOfGuideCreationWithNoGuideLeftIsSkipped) {
  AddGuideStep(10);
  Doc->Grid()->ClearGuides();
  // Undo still reports success, although there is no guide for it to remove.
  ASSERT_NO_THROW(ASSERT_TRUE(Undo()));
  EXPECT_EQ(Doc->Grid()->GuidesCount(), 0);
  EXPECT_EQ(Logged("No guide left to remove"), 1);
  // Index 0 is the "New" entry from SetUp, so the history still stepped back.
  EXPECT_EQ(History->EntryIndex(), 0);
}

TEST_F(EdgeCasesTest, GuideUndoReportsAViewportUpdateOnly) {
  AddGuideStep(10);
  AddGuideStep(30);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Doc->Grid()->GuidesCount(), 1);
  // A guide undo asks only for a viewport update: the area stays empty and the repaint mode stays
  // Repaint.
  EXPECT_TRUE(Options.UpdateViewport);
  EXPECT_TRUE(Options.Area.IsEmpty());
  EXPECT_EQ(Options.RepaintMode, TRestoreRepaintMode::Repaint);
  ASSERT_TRUE(Redo());
  ASSERT_EQ(Doc->Grid()->GuidesCount(), 2);
  // Redo puts the second guide back as index 1 at position 30.
  EXPECT_EQ(Doc->Grid()->GetGuide(1).Position, 30);
}

TEST_F(EdgeCasesTest, GuideDataOfADocumentWithoutGuidesHoldsNothing) {
  THistoryItem item;
  GuideData(item).Push(D());
  // With no guides, GuideData has nothing to hold.
  EXPECT_FALSE(item.HasData(THistoryItemData::GuideData));
  GuideSnapshot(item).Push(D());
  EXPECT_TRUE(item.HasData(THistoryItemData::GuideSnapshot));  // an empty list is worth recording
  // A null document is refused with one warning.
  GuideData(item).Push(nullptr);
  EXPECT_EQ(Logged("Invalid document pushed"), 1);
}

// The snapshot's guide list, restored on its own: counts that differ rebuild the
// list, equal counts only rewrite it; entries never use it.
TEST_F(EdgeCasesTest, GuideSnapshotRestoresTheWholeListForwardOnly) {
  Doc->Grid()->AddGuide(5, TTesselGuideOrientation::Vertical);
  Doc->Grid()->AddGuide(6, TTesselGuideOrientation::Horizontal);
  THistoryItem item;
  GuideSnapshot(item).Push(D());
  Doc->Grid()->ClearGuides();
  Doc->Grid()->AddGuide(50, TTesselGuideOrientation::Horizontal);
  item.Restore(D(), nullptr, Dir::Back);
  // Back leaves the single guide at 50 in place.
  EXPECT_EQ(Doc->Grid()->GuidesCount(), 1);
  // Forward restores the stored list: the count 1 differs from 2, so the list is rebuilt with both
  // guides in their recorded order.
  item.Restore(D(), nullptr, Dir::Forward);
  ASSERT_EQ(Doc->Grid()->GuidesCount(), 2);
  EXPECT_EQ(Doc->Grid()->GetGuide(1), (TTesselGuideItem{TTesselGuideOrientation::Horizontal, 6}));
}

TEST_F(EdgeCasesTest, SelectAllThenUndoReleasesTheMaskAndReportsItsOutline) {
  AddPixel("Layer");
  {
    THistoryAdd add = History->BeginAdd("Select all", THistoryEntryKind::SelectionTool);
    Doc->Selection()->CreateMask(32768);
    SelectionCreation(*add.Item()).Push(D());
    // SelectionData pops only forward, so undo depends on SelectionCreation to remove the mask and
    // redo depends on SelectionData to bring it back.
    SelectionData(*add.Item()).SetPopDirections({Dir::Forward});
    SelectionData(*add.Item()).Push(D());
  }
  const std::string selected = State();
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(Doc->Selection()->IsPresent());
  // The area is the document rect 0,0,200,150 grown by one pixel on every side, which covers the
  // selection outline.
  EXPECT_EQ(Options.Area, (TRect{-1, -1, 201, 151}));
  EXPECT_EQ(Options.RepaintMode, TRestoreRepaintMode::Repaint);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(State(), selected);
}

TEST_F(EdgeCasesTest, SelectionDataWithoutSelectionStaysEmpty) {
  THistoryItem item;
  SelectionData(item).Push(D());
  // Without a selection there is nothing to capture; the push is logged once and a later restore
  // leaves the document unselected.
  EXPECT_FALSE(item.HasData(THistoryItemData::SelectionData));
  EXPECT_EQ(Logged("Invalid document pushed"), 1);
  item.Restore(D(), nullptr, Dir::Back);
  EXPECT_FALSE(Doc->Selection()->IsPresent());
}

// Moving the selection records its location alone; the pop moves the current mask.
TEST_F(EdgeCasesTest, SelectionLocationAloneMovesTheCurrentMask) {
  Doc->Selection()->CreateMask(TRect{10, 10, 50, 40}, 32768);
  THistoryItem item;
  SelectionData(item).Push(D(), {THistoryItemSelectionDataContent::Location});
  // The mask changes after the push; only the location was recorded, so the restore must keep this
  // inverted mask.
  Doc->Data()->Selection()->InvertMask();
  const std::string maskAfter = BitmapState(Doc->Selection()->Mask());
  Doc->Selection()->SetLocation(TFloatRect{20, 20, 60, 50});
  item.Restore(D(), nullptr, Dir::Back);
  EXPECT_EQ(RectText(Doc->Selection()->Location()), RectText(TFloatRect{10, 10, 50, 40}));
  EXPECT_EQ(BitmapState(Doc->Selection()->Mask()), maskAfter);
}

TEST_F(EdgeCasesTest, ActiveLayerFallsBackToItsIndexAndToTheGroupOfACollapsedMember) {
  TPixelLayer* a = AddPixel("A");
  AddPixel("B");
  AddPixel("C");
  THistoryItem item;
  ActiveLayer(item).Push(a);
  Doc->Layer()->Delete(0, false);  // A goes; its index now names B
  item.Restore(D(), nullptr, Dir::Back);
  // A is gone, so the stored index 0 is used and B, which now sits at that index, becomes active.
  EXPECT_EQ(Doc->Layer()->ActiveIndex(), 0);

  Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1);
  auto* group = dynamic_cast<TGroupLayer*>(Doc->Layer()->Active());
  TPixelLayer* member = Doc->Layer()->GetLayer(1);
  group->LinkLayer(member, false);
  // The member is now hidden inside a collapsed group, so restoring it as the active layer has to
  // fall back to the group.
  group->SetExpanded(false);
  THistoryItem hidden;
  ActiveLayer(hidden).Push(member);
  hidden.Restore(D(), nullptr, Dir::Back);
  EXPECT_EQ(Doc->Layer()->ActiveIndex(), group->Index());
  EXPECT_GE(Logged("Layer is invisible"), 1);  // met in the first and the last pass
}

TEST_F(EdgeCasesTest, DocumentSnapshotReportsAResizeOnlyWhenTheSizeDiffers) {
  THistoryItem item;
  DocumentSnapshot(item).Push(D());
  // The size is unchanged at 200x150, so the document area is reported with no resize and the
  // repaint mode stays Repaint.
  item.Restore(D(), nullptr, Dir::Forward);
  EXPECT_EQ(item.RestoreOptions().Area, (TRect{0, 0, 200, 150}));
  EXPECT_FALSE(item.RestoreOptions().UpdateSize);
  EXPECT_EQ(item.RestoreOptions().RepaintMode, TRestoreRepaintMode::Repaint);
  // After shrinking to 10x10, the same restore reports a resize, asks for Invalidate and brings
  // the width back to 200.
  Doc->Data()->Adjust(10, 10, 72, TTesselColorMode::RGB8);
  item.Restore(D(), nullptr, Dir::Forward);
  EXPECT_TRUE(item.RestoreOptions().UpdateSize);
  EXPECT_EQ(item.RestoreOptions().RepaintMode, TRestoreRepaintMode::Invalidate);
  EXPECT_EQ(Doc->Data()->Width(), 200);
}

TEST_F(EdgeCasesTest, ColorModeAlreadyInPlaceChangesAndReportsNothing) {
  THistoryItem item;
  ColorMode(item).Push(D());
  // The mode is already in place, so the restore reports an empty area.
  item.Restore(D(), nullptr, Dir::Back);
  EXPECT_TRUE(item.RestoreOptions().Area.IsEmpty());
  EXPECT_EQ(item.RestoreOptions().RepaintMode, TRestoreRepaintMode::Repaint);
}

TEST_F(EdgeCasesTest, SecondPushOfAKeyedKindKeepsTheFirstCapture) {
  TPixelLayer* layer = AddPixel("First");
  THistoryItem item;
  LayerProperties(item).Push(layer);
  layer->SetName("Second");
  // The second push of the same layer is logged and dropped, so the restore gives back "First".
  LayerProperties(item).Push(layer);
  EXPECT_EQ(Logged("Invalid layer pushed"), 1);
  item.Restore(D(), nullptr, Dir::Back);
  EXPECT_EQ(layer->Name(), "First");

  LayerCreation(item).Push(layer);
  // LayerCreation refuses a duplicate ID with its own message.
  LayerCreation(item).Push(layer);
  EXPECT_EQ(Logged("Invalid layer id pushed"), 1);
}

// A layer that is gone when its properties are popped is skipped; the rest of the
// item is still restored.
// Two neighbouring layers deleted in one step, with no arrangement recorded: undo
// puts them back from the lowest index up, whatever order their IDs have.
TEST_F(EdgeCasesTest, AdjacentDeletedLayersComeBackInTheirOrder) {
  TPixelLayer* a = AddPixel("A");
  TPixelLayer* d = AddPixel("D");
  TPixelLayer* c = AddPixel("C", 1);
  // B and C are both inserted at index 1, giving A,B,C,D, with B created after C.
  TPixelLayer* b = AddPixel("B", 1);
  ASSERT_GT(b->ID(), c->ID());  // the records' own order is the wrong one
  const std::vector<int32_t> ids{a->ID(), b->ID(), c->ID(), d->ID()};
  auto stack = [&] {
    std::vector<int32_t> order;
    for (int32_t i = 0; i < Doc->Layer()->Count(); ++i) order.push_back(Doc->Layer()->GetLayer(i)->ID());
    return order;
  };
  ASSERT_EQ(stack(), ids);
  {
    THistoryAdd add = History->BeginAdd("Delete", THistoryEntryKind::Default);
    LayerDeletion(*add.Item()).Push(b);
    LayerDeletion(*add.Item()).Push(c);
    // Index 2 (C) is deleted before index 1 (B), so the second index is still correct after the
    // first deletion.
    Doc->Layer()->Delete(2, false);
    Doc->Layer()->Delete(1, false);
  }
  ASSERT_EQ(stack(), (std::vector<int32_t>{ids[0], ids[3]}));
  ASSERT_TRUE(Undo());
  // Undo restores the full original order A,B,C,D.
  EXPECT_EQ(stack(), ids);
}

TEST_F(EdgeCasesTest, MissingLayerIsSkippedAndTheRestIsRestored) {
  TPixelLayer* gone = AddPixel("Gone");
  TPixelLayer* kept = AddPixel("Kept");
  THistoryItem item;
  LayerProperties(item).Push(gone);
  LayerProperties(item).Push(kept);
  kept->SetName("Changed");
  // Gone's index is read before the deletion; the pointer is not used after it.
  Doc->Layer()->Delete(gone->Index(), false);
  ASSERT_NO_THROW(item.Restore(D(), nullptr, Dir::Back));
  EXPECT_EQ(kept->Name(), "Kept");
  // Only the record of the deleted layer is logged; kept's name is still restored.
  EXPECT_EQ(Logged("Invalid layer popped"), 1);
}

TEST_F(EdgeCasesTest, RestoreWithoutDocumentRaisesTheDocumentCastError) {
  THistoryItem item;
  ColorMode(item).Push(D());
  try {
    // A null document reaches the document cast, and this test expects that cast to throw
    // invalid_argument with this message.
    item.Restore(nullptr, nullptr, Dir::Back);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Self is not TDocumentData");
  }
}

TEST_F(EdgeCasesTest, GroupLayerDataGivesBackExactlyTheStoredMembers) {
  TPixelLayer* a = AddPixel("A");
  TPixelLayer* b = AddPixel("B");
  Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, -1);
  auto* group = dynamic_cast<TGroupLayer*>(Doc->Layer()->Active());
  group->LinkLayer(b, false);
  group->LinkLayer(a, false);
  THistoryItem item;
  // The record holds b then a, with the group expanded.
  GroupLayerData(item).Push(group);
  group->UnlinkAll();
  group->LinkLayer(a, false);
  group->SetExpanded(false);
  // The restore replaces the current one-member list and the collapsed flag with exactly the
  // stored order and expansion.
  item.Restore(D(), nullptr, Dir::Back);
  ASSERT_EQ(group->LinkedLayers().size(), 2u);
  EXPECT_EQ(group->LinkedLayers()[0], b);
  EXPECT_EQ(group->LinkedLayers()[1], a);
  EXPECT_TRUE(group->Expanded());
}

TEST_F(EdgeCasesTest, SavedSelectionComesBackUnderItsIDWithNameAndMask) {
  TSelectionItem* saved = Doc->Selections()->Add("Keep", TRect{0, 0, 30, 30});
  TTesselBitmapHelper::FillRectGray8(*saved->Mask(), 0, 0, 15, 15, 128);
  const int32_t id = saved->ID();
  const std::string before = State();
  {
    THistoryAdd add = History->BeginAdd("Delete selection", THistoryEntryKind::Default);
    ActiveSelection(*add.Item()).Push(D());
    SelectionsProperties(*add.Item()).SetPopDirections({Dir::Back});
    // Properties and data pop only on undo; SelectionsDeletion is pushed last, after the other
    // kinds have captured the selection.
    SelectionsProperties(*add.Item()).Push(saved);
    SelectionsData(*add.Item()).SetPopDirections({Dir::Back});
    SelectionsData(*add.Item()).Push(saved);
    SelectionsDeletion(*add.Item()).Push(D(), saved);
    // Removes the only saved selection, at index 0.
    Doc->Selections()->Delete(0);
  }
  ASSERT_TRUE(Undo());
  ASSERT_NE(Doc->Selections()->GetByID(id), nullptr);
  // Undo brings the selection back under its old ID, with its name, location and mask, so the
  // whole state matches the one before the deletion.
  EXPECT_EQ(State(), before);
}

// Text put back with RenderOnPop is rendered again and asks for a recomposition.
TEST_F(EdgeCasesTest, TextRenderedAgainOnPopWhenAsked) {
  int renders = 0;
  // The stub counts renders and sets the location that the restore then reports as its area.
  TTextLayer::SetTextRenderer([&](TTextLayer& Layer) {
    ++renders;
    Layer.SetLocation(TFloatRect{0, 0, 30, 10});
  });
  Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  auto* text = dynamic_cast<TTextLayer*>(Doc->Layer()->Active());
  SetTextData(text->TextData(), "Before");
  THistoryItem item;
  TextLayerData(item).Push(text, {TTextDataItemOption::RenderOnPop});
  SetTextData(text->TextData(), "After");
  item.Restore(D(), nullptr, Dir::Back);
  // The renderer is cleared before the checks so that later tests run without the stub.
  TTextLayer::SetTextRenderer(nullptr);
  EXPECT_EQ(renders, 1);
  // The restored text reads back as "Before" with a trailing CR LF.
  EXPECT_EQ(GetTextData(text->TextData()), "Before\r\n");
  EXPECT_EQ(item.RestoreOptions().RepaintMode, TRestoreRepaintMode::Invalidate);
  EXPECT_EQ(item.RestoreOptions().Area, (TRect{0, 0, 30, 10}));
}

}  // namespace
}  // namespace velvorin
