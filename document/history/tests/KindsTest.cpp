// Each data kind recorded the way its recorders use it: change, undo, redo and undo
// again, comparing the whole document state at every step.
#include <gtest/gtest.h>

#include <functional>

#include "document/history/tests/DocumentState.h"

namespace velvorin {
namespace {

using namespace history_testing;
using Dir = TRestoreDirection;

constexpr THistoryItemSelectionDataContents MaskAndLocation{THistoryItemSelectionDataContent::Mask,
                                                            THistoryItemSelectionDataContent::Location};

class KindsTest : public HistoryDocumentTest {
 public:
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
  void SelectAll() { Doc->Selection()->CreateMask(32768); }

  TPixelLayer* Top = nullptr;
  TPixelLayer* Bottom = nullptr;
};

struct KindCase {
  const char* Name;
  std::function<void(KindsTest&)> Prepare;  // before the step, not recorded
  std::function<void(KindsTest&, THistoryItem&)> Record;
};

void NoPrepare(KindsTest&) {}

const KindCase Cases[] = {
    {"ActiveLayer", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       ActiveLayer(item).Push(t.D());
       t.Doc->Layer()->SetActiveIndex(0);
     }},
    {"LayerProperties", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       LayerProperties(item).Push(t.Top);
       t.Top->SetName("Renamed");
       t.Top->SetOpacity(40);
       t.Top->SetBlendMode(TTesselBlendMode::Multiply);
       t.Top->SetVisible(false);
       t.Top->SetLocation(TFloatRect{7, 9, 137, 79});
       t.Top->SetColor(TLayerColor::Create(1, 2, 3));
     }},
    {"PixelLayerData", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       PixelLayerData(item).Push(t.Top, TRect{60, 0, 130, 70});
       t.Paint(t.Top, 70, 5, 125, 65, 0xFF00FF00u);
     }},
    {"LayerCreation", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       ActiveLayer(item).Push(t.D());
       TPixelLayer* layer = t.AddPixel("New", 1, 50, 50);
       t.Paint(layer, 0, 0, 25, 25, 0xFFABCDEFu);
       LayerCreation(item).Push(layer);
       LayerProperties(item).SetPopDirections({Dir::Forward});
       LayerProperties(item).Push(layer);
       PixelLayerData(item).SetPopDirections({Dir::Forward});
       PixelLayerData(item).Push(layer);
     }},
    {"GroupLayerData",
     [](KindsTest& t) { t.Doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1); },
     [](KindsTest& t, THistoryItem& item) {
       auto* group = dynamic_cast<TGroupLayer*>(t.Doc->Layer()->GetLayer(2));
       GroupLayerData(item).Push(group);
       LayerProperties(item).Push(t.Top);
       group->LinkLayer(t.Top, false);
       group->SetExpanded(false);
     }},
    {"TextLayerData",
     [](KindsTest& t) {
       t.Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
       auto* text = dynamic_cast<TTextLayer*>(t.Doc->Layer()->Active());
       SetTextData(text->TextData(), "Hello\nWorld");
     },
     [](KindsTest& t, THistoryItem& item) {
       auto* text = dynamic_cast<TTextLayer*>(t.Doc->Layer()->GetLayer(2));
       TextLayerData(item).Push(text);
       text->SetFontName("Serif");
       text->SetFontSize(33);
       text->SetFontStyle(TLayerFontStyle::Bold);
       text->SetTextAlignment(TLayerTextAlignment::Right);
       SetTextData(text->TextData(), "Changed");
     }},
    {"LayerDeletion", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       ActiveLayer(item).Push(t.D());
       LayerProperties(item).SetPopDirections({Dir::Back});
       LayerProperties(item).Push(t.Bottom);
       PixelLayerData(item).SetPopDirections({Dir::Back});
       PixelLayerData(item).Push(t.Bottom);
       LayerDeletion(item).Push(t.Bottom);
       t.Doc->Layer()->Delete(0, false);
       t.Doc->Layer()->SetActiveIndex(0);
     }},
    {"LayerArrangement", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       LayerArrangement(item).Push(t.D());
       t.Top->SetIndex(0);
     }},
    {"DocumentSnapshot", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       DocumentSnapshot(item).Push(t.D());
       t.Doc->Data()->Adjust(320, 240, 150, TTesselColorMode::RGB8);
     }},
    {"SelectionSnapshot", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       SelectionSnapshot(item).Push(t.D());
       t.SelectAll();
       SelectionData(item).SetPopDirections({Dir::Forward});
       SelectionData(item).Push(t.D());
     }},
    {"ActiveSelection", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       ActiveSelection(item).Push(t.D());
       t.Doc->Selections()->SetActiveIndex(0);
     }},
    {"SelectionsProperties", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       TSelectionItem* saved = t.Doc->Selections()->Get(0);
       SelectionsProperties(item).Push(saved);
       saved->SetName("Moved");
       saved->SetLocation(TRect{15, 15, 70, 60});
     }},
    {"SelectionsData", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       TSelectionItem* saved = t.Doc->Selections()->Get(0);
       SelectionsData(item).Push(saved);
       TTesselBitmapHelper::FillRectGray8(*saved->Mask(), 10, 10, 50, 40, 77);
     }},
    {"SelectionsCreation", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       ActiveSelection(item).Push(t.D());
       TSelectionItem* saved = t.Doc->Selections()->Add("Third", TRect{1, 2, 40, 30});
       TTesselBitmapHelper::FillRectGray8(*saved->Mask(), 0, 0, 20, 20, 99);
       SelectionsProperties(item).SetPopDirections({Dir::Forward});
       SelectionsProperties(item).Push(saved);
       SelectionsData(item).SetPopDirections({Dir::Forward});
       SelectionsData(item).Push(saved);
       SelectionsCreation(item).Push(t.D(), saved);
     }},
    {"SelectionsDeletion", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       TSelectionItem* saved = t.Doc->Selections()->Get(0);
       ActiveSelection(item).Push(t.D());
       SelectionsProperties(item).SetPopDirections({Dir::Back});
       SelectionsProperties(item).Push(saved);
       SelectionsData(item).SetPopDirections({Dir::Back});
       SelectionsData(item).Push(saved);
       SelectionsDeletion(item).Push(t.D(), saved);
       t.Doc->Selections()->Delete(0);
     }},
    {"SelectionCreation", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       t.Doc->Selection()->CreateMask(TRect{10, 20, 90, 70}, 32768);
       SelectionCreation(item).Push(t.D());
       SelectionData(item).SetPopDirections({Dir::Forward});
       SelectionData(item).Push(t.D());
     }},
    {"SelectionDeletion", [](KindsTest& t) { t.Doc->Selection()->CreateMask(TRect{10, 20, 90, 70}, 20000); },
     [](KindsTest& t, THistoryItem& item) {
       SelectionDeletion(item).Push(t.D());
       SelectionData(item).SetPopDirections({Dir::Back});
       SelectionData(item).Push(t.D());
       t.Doc->Selection()->ReleaseMask();
     }},
    {"SelectionData", [](KindsTest& t) { t.Doc->Selection()->CreateMask(TRect{10, 20, 90, 70}, 32768); },
     [](KindsTest& t, THistoryItem& item) {
       SelectionData(item).Push(t.D(), MaskAndLocation);
       t.Doc->Data()->Selection()->InvertMask();
       t.Doc->Selection()->SetLocation(TFloatRect{30, 30, 110, 80});
     }},
    {"ColorMode", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       ColorMode(item).Push(t.D());
       t.Doc->Data()->Adjust(200, 150, 72, TTesselColorMode::RGB16);
     }},
    {"ImpastoProperties", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       ImpastoProperties(item).Push(t.D());
       TTesselImpasto& imp = *t.Doc->Data()->Impasto();
       imp.SetVisible(!imp.Visible());
       imp.SetLightPositionX(0.25f);
       imp.SetDiffuse(0.75f);
       imp.SetHighlight(3.0f);
     }},
    {"GuideData", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       GuideData(item).Push(t.D());
       t.Doc->Grid()->SetGuide(1, TTesselGuideItem{TTesselGuideOrientation::Vertical, 77});
     }},
    {"GuideCreation", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       t.Doc->Grid()->AddGuide(99, TTesselGuideOrientation::Horizontal);
       GuideData(item).Push(t.D());
       GuideCreation(item).Push(t.D());
     }},
    {"GuideClear", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       GuideData(item).Push(t.D());
       GuideClear(item).Push(t.D());
       t.Doc->Grid()->ClearGuides();
     }},
    {"PersGridProperties", NoPrepare,
     [](KindsTest& t, THistoryItem& item) {
       PersGridProperties(item).Push(t.D());
       TGridAccess& grid = *t.Doc->Grid();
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
    ASSERT_NE(before, after);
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
      if (layer->Style() == TLayerStyle::Group) layer = Doc->Layer()->GetLayer(0);
      PixelLayerData(*add.Item()).Push(layer);
      Paint(layer, 0, 0, 8, 8, 0xFF0000FFu);
    }
    states.push_back(State());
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
