// Each data kind recorded the way its recorders use it: change, undo, redo and undo
// again, comparing the whole document state at every step.
#include <gtest/gtest.h>

#include <functional>

#include "document/history/tests/DocumentState.h"

namespace velvorin {
namespace {

using namespace history_testing;
using Dir = TRestoreDirection;

// Passed at the SelectionData push so that it captures both the mask and the location.
constexpr THistoryItemSelectionDataContents MaskAndLocation{THistoryItemSelectionDataContent::Mask,
                                                            THistoryItemSelectionDataContent::Location};

class KindsTest : public HistoryDocumentTest {
 public:
  // Each case starts from this document: two painted pixel layers, two guides and two saved
  // selections, the first with part of its mask filled.
  void SetUp() override {
    HistoryDocumentTest::SetUp();
    Bottom = AddPixel("Bottom");
    Paint(Bottom, 0, 0, 100, 80, 0xFF102030u);
    Top = AddPixel("Top", -1, 130, 70);
    Paint(Top, 10, 10, 90, 60, 0x80FF0000u);
    Doc->Grid()->AddGuide(20, TTesselGuideOrientation::Vertical);
    Doc->Grid()->AddGuide(40, TTesselGuideOrientation::Horizontal);
    Doc->Selections()->Add("Saved", TRect{5, 5, 60, 50});
    TTesselBitmapHelper::FillRectGray8(*Doc->Selections()->Get(0)->Mask(), 0, 0, 30, 30, 200);
    Doc->Selections()->Add("Other", TRect{0, 0, 20, 20});
  }
  // Gives the current selection a full mask.
  void SelectAll() { Doc->Selection()->CreateMask(32768); }

  // Both pointers refer to layers of the current document, and each SetUp sets them again.
  TPixelLayer* Top = nullptr;
  TPixelLayer* Bottom = nullptr;
};

// Prepare changes the document before the step, so its result is part of the "before" state;
// Record must push each kind before making the change that kind has to undo.
struct KindCase {
  const char* Name;
  std::function<void(KindsTest&)> Prepare;  // before the step, not recorded
  std::function<void(KindsTest&, THistoryItem&)> Record;
};

void NoPrepare(KindsTest&) {}

// One case per data kind. Creation and deletion cases also push companion kinds that
// SetPopDirections limits to one direction, so only that direction rebuilds the layer's or
// selection's contents.
const KindCase Cases[] = {
    {"ActiveLayer", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       ActiveLayer(Item).Push(T.D());
       T.Doc->Layer()->SetActiveIndex(0);
     }},
    {"LayerProperties", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       LayerProperties(Item).Push(T.Top);
       T.Top->SetName("Renamed");
       T.Top->SetOpacity(40);
       T.Top->SetBlendMode(TTesselBlendMode::Multiply);
       T.Top->SetVisible(false);
       T.Top->SetLocation(TFloatRect{7, 9, 137, 79});
       T.Top->SetColor(TLayerColor::Create(1, 2, 3));
     }},
    {"PixelLayerData", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       PixelLayerData(Item).Push(T.Top, TRect{60, 0, 130, 70});
       T.Paint(T.Top, 70, 5, 125, 65, 0xFF00FF00u);
     }},
    {"LayerCreation", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       ActiveLayer(Item).Push(T.D());
       // ActiveLayer was pushed before the layer existed, while creation, properties and pixels
       // are pushed after painting, all limited to Forward so that a redo rebuilds the new layer.
       TPixelLayer* layer = T.AddPixel("New", 1, 50, 50);
       T.Paint(layer, 0, 0, 25, 25, 0xFFABCDEFu);
       LayerCreation(Item).Push(layer);
       LayerProperties(Item).SetPopDirections({Dir::Forward});
       LayerProperties(Item).Push(layer);
       PixelLayerData(Item).SetPopDirections({Dir::Forward});
       PixelLayerData(Item).Push(layer);
     }},
    {"GroupLayerData",
     [](KindsTest& T) { T.Doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1); },
     [](KindsTest& T, THistoryItem& Item) {
       // Index 2 is expected to be the group that Prepare added above Bottom and Top.
       auto* group = dynamic_cast<TGroupLayer*>(T.Doc->Layer()->GetLayer(2));
       GroupLayerData(Item).Push(group);
       // LinkLayer changes Top, so Top's properties are recorded along with the group's data.
       LayerProperties(Item).Push(T.Top);
       group->LinkLayer(T.Top, false);
       group->SetExpanded(false);
     }},
    {"TextLayerData",
     [](KindsTest& T) {
       T.Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
       auto* text = dynamic_cast<TTextLayer*>(T.Doc->Layer()->Active());
       SetTextData(text->TextData(), "Hello\nWorld");
     },
     [](KindsTest& T, THistoryItem& Item) {
       // Prepare made this text layer and filled it with two lines, so the step changes text that
       // is already there.
       auto* text = dynamic_cast<TTextLayer*>(T.Doc->Layer()->GetLayer(2));
       TextLayerData(Item).Push(text);
       text->SetFontName("Serif");
       text->SetFontSize(33);
       text->SetFontStyle(TLayerFontStyle::Bold);
       text->SetTextAlignment(TLayerTextAlignment::Right);
       SetTextData(text->TextData(), "Changed");
     }},
    {"LayerDeletion", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       ActiveLayer(Item).Push(T.D());
       // Properties and pixels are limited to Back, so an undo rebuilds Bottom with its contents;
       // everything is pushed before Delete removes it.
       LayerProperties(Item).SetPopDirections({Dir::Back});
       LayerProperties(Item).Push(T.Bottom);
       PixelLayerData(Item).SetPopDirections({Dir::Back});
       PixelLayerData(Item).Push(T.Bottom);
       LayerDeletion(Item).Push(T.Bottom);
       T.Doc->Layer()->Delete(0, false);
       // Deleting index 0 shifts the layers, and setting the active index changes the ActiveLayer
       // state pushed first.
       T.Doc->Layer()->SetActiveIndex(0);
     }},
    {"LayerArrangement", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       LayerArrangement(Item).Push(T.D());
       // The arrangement is captured before Top moves below Bottom.
       T.Top->SetIndex(0);
     }},
    {"DocumentSnapshot", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       DocumentSnapshot(Item).Push(T.D());
       // Adjust changes the size, resolution and colour mode at once, all of which the snapshot
       // must hold.
       T.Doc->Data()->Adjust(320, 240, 150, TTesselColorMode::RGB8);
     }},
    {"SelectionSnapshot", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       // The snapshot is taken before the selection changes, and SelectionData is pushed
       // afterwards for Forward only, so a redo gets the new mask.
       SelectionSnapshot(Item).Push(T.D());
       T.SelectAll();
       SelectionData(Item).SetPopDirections({Dir::Forward});
       SelectionData(Item).Push(T.D());
     }},
    {"ActiveSelection", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       ActiveSelection(Item).Push(T.D());
       T.Doc->Selections()->SetActiveIndex(0);
     }},
    {"SelectionsProperties", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       TSelectionItem* saved = T.Doc->Selections()->Get(0);
       SelectionsProperties(Item).Push(saved);
       saved->SetName("Moved");
       saved->SetLocation(TRect{15, 15, 70, 60});
     }},
    {"SelectionsData", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       TSelectionItem* saved = T.Doc->Selections()->Get(0);
       SelectionsData(Item).Push(saved);
       TTesselBitmapHelper::FillRectGray8(*saved->Mask(), 10, 10, 50, 40, 77);
     }},
    {"SelectionsCreation", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       ActiveSelection(Item).Push(T.D());
       // ActiveSelection is pushed before the new selection exists; the creation, properties and
       // mask are pushed after it is filled.
       TSelectionItem* saved = T.Doc->Selections()->Add("Third", TRect{1, 2, 40, 30});
       TTesselBitmapHelper::FillRectGray8(*saved->Mask(), 0, 0, 20, 20, 99);
       SelectionsProperties(Item).SetPopDirections({Dir::Forward});
       SelectionsProperties(Item).Push(saved);
       SelectionsData(Item).SetPopDirections({Dir::Forward});
       SelectionsData(Item).Push(saved);
       SelectionsCreation(Item).Push(T.D(), saved);
     }},
    {"SelectionsDeletion", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       TSelectionItem* saved = T.Doc->Selections()->Get(0);
       ActiveSelection(Item).Push(T.D());
       SelectionsProperties(Item).SetPopDirections({Dir::Back});
       SelectionsProperties(Item).Push(saved);
       SelectionsData(Item).SetPopDirections({Dir::Back});
       SelectionsData(Item).Push(saved);
       SelectionsDeletion(Item).Push(T.D(), saved);
       // All four kinds are pushed before Delete removes the first saved selection.
       T.Doc->Selections()->Delete(0);
     }},
    {"SelectionCreation", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       // The mask exists before the creation push, and its data is limited to Forward so a redo
       // brings it back.
       T.Doc->Selection()->CreateMask(TRect{10, 20, 90, 70}, 32768);
       SelectionCreation(Item).Push(T.D());
       SelectionData(Item).SetPopDirections({Dir::Forward});
       SelectionData(Item).Push(T.D());
     }},
    {"SelectionDeletion", [](KindsTest& T) { T.Doc->Selection()->CreateMask(TRect{10, 20, 90, 70}, 20000); },
     [](KindsTest& T, THistoryItem& Item) {
       // Pushed before ReleaseMask; the data is limited to Back so an undo rebuilds the mask
       // Prepare made.
       SelectionDeletion(Item).Push(T.D());
       SelectionData(Item).SetPopDirections({Dir::Back});
       SelectionData(Item).Push(T.D());
       T.Doc->Selection()->ReleaseMask();
     }},
    {"SelectionData", [](KindsTest& T) { T.Doc->Selection()->CreateMask(TRect{10, 20, 90, 70}, 32768); },
     [](KindsTest& T, THistoryItem& Item) {
       SelectionData(Item).Push(T.D(), MaskAndLocation);
       T.Doc->Data()->Selection()->InvertMask();
       T.Doc->Selection()->SetLocation(TFloatRect{30, 30, 110, 80});
     }},
    {"ColorMode", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       ColorMode(Item).Push(T.D());
       T.Doc->Data()->Adjust(200, 150, 72, TTesselColorMode::RGB16);
     }},
    {"ImpastoProperties", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       ImpastoProperties(Item).Push(T.D());
       TTesselImpasto& imp = *T.Doc->Data()->Impasto();
       imp.SetVisible(!imp.Visible());
       imp.SetLightPositionX(0.25f);
       imp.SetDiffuse(0.75f);
       imp.SetHighlight(3.0f);
     }},
    {"GuideData", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       GuideData(Item).Push(T.D());
       T.Doc->Grid()->SetGuide(1, TTesselGuideItem{TTesselGuideOrientation::Vertical, 77});
     }},
    {"GuideCreation", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       // The guide is added first, and both kinds are pushed after it exists.
       T.Doc->Grid()->AddGuide(99, TTesselGuideOrientation::Horizontal);
       GuideData(Item).Push(T.D());
       GuideCreation(Item).Push(T.D());
     }},
    {"GuideClear", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       GuideData(Item).Push(T.D());
       GuideClear(Item).Push(T.D());
       // GuideData holds the list as it was, so undoing the clear can bring the guides back.
       T.Doc->Grid()->ClearGuides();
     }},
    {"PersGridProperties", NoPrepare,
     [](KindsTest& T, THistoryItem& Item) {
       PersGridProperties(Item).Push(T.D());
       TGridAccess& grid = *T.Doc->Grid();
       grid.SetPerspectiveVisible(true);
       grid.SetPerspectiveHVisible(false);
       grid.SetPerspectivePoint1(TPoint{3, 4});
       grid.SetPerspectivePoint2(TPoint{300, 400});
       grid.SetPerspectiveSpacing(42);
       grid.SetPerspectiveHColor(TColorRGB8{9, 9, 9});
     }},
};

TEST_F(KindsTest, EveryKindUndoesAndRedoes) {
  for (const KindCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    // TearDown and SetUp inside the loop give each case a fresh document and history; the
    // framework tears down the last one.
    TearDown();
    SetUp();
    c.Prepare(*this);
    const std::string before = State();
    {
      THistoryAdd add = History->BeginAdd(c.Name, THistoryEntryKind::Default);
      ASSERT_TRUE(add);
      c.Record(*this, *add.Item());
    }
    const std::string after = State();
    // A case that changed nothing would pass the comparisons below without testing anything.
    ASSERT_NE(before, after);
    // A second round shows that each restore works more than once.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(Undo());
      EXPECT_EQ(State(), before);
      ASSERT_TRUE(Redo());
      EXPECT_EQ(State(), after);
    }
  }
}

// Two steps of the same kind: undoing both and redoing one stops in between.
TEST_F(KindsTest, EveryKindStepsThroughTwoRecordings) {
  for (const KindCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    c.Prepare(*this);
    std::vector<std::string> states{State()};
    {
      THistoryAdd add = History->BeginAdd(c.Name, THistoryEntryKind::Default);
      c.Record(*this, *add.Item());
    }
    states.push_back(State());
    {
      THistoryAdd add = History->BeginAdd("Paint", THistoryEntryKind::BrushTool);
      TPixelLayer* layer = Doc->Layer()->GetLayer(Doc->Layer()->Count() - 1);
      // A group holds no pixels, so layer 0 is painted instead.
      if (layer->Style() == TLayerStyle::Group) layer = Doc->Layer()->GetLayer(0);
      PixelLayerData(*add.Item()).Push(layer);
      Paint(layer, 0, 0, 8, 8, 0xFF0000FFu);
    }
    states.push_back(State());
    // From position 2 this undoes both steps in a single call; Step(1) at the end lands between
    // them.
    ASSERT_TRUE(History->Step(0, Options));
    EXPECT_EQ(State(), states[0]);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(State(), states[1]);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(State(), states[2]);
    ASSERT_TRUE(History->Step(1, Options));
    EXPECT_EQ(State(), states[1]);
  }
}

}  // namespace
}  // namespace velvorin
