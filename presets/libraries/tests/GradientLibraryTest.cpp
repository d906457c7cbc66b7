// The gradient library over real library files: adding, naming, editing in memory,
// arranging, removing, the session and the files it writes.
#include <fstream>

#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/tests/PresetLibraryTestSupport.h"
#include "presets/previews/GradientPreviewGenerator.h"
#include "services/Preferences.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
using C = TPresetItemChangedContent;

// Reference gradient: radial, angle 45, custom blend, two curved and sphere segments covering 0 to
// 0.5 and 0.5 to 1, ending in blue at alpha 0.5.
TGradientData RedToBlue() {
  TGradientData data = TGradientData::Create(TGradientType::Radial, 45, TGradientBlendMode::Custom);
  data.AddSegment(0, 0.25f, 0.5f, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 1, 0, 1),
                  TGradientSegmentStyle::Curved);
  data.AddSegment(0.5f, 0.75f, 1, TGradientColor::Create(0, 1, 0, 1), TGradientColor::Create(0, 0, 1, 0.5f),
                  TGradientSegmentStyle::SphereInc);
  return data;
}

// Only positions, right alpha, left red and style are compared per segment; the ASSERT on the
// count returns early so the loop never indexes past the shorter list.
void ExpectSameSegments(const TGradientData& A, const TGradientData& B) {
  ASSERT_EQ(A.SegmentCount(), B.SegmentCount());
  for (int i = 0; i < A.SegmentCount(); ++i) {
    const auto& x = (*A.Segments)[size_t(i)];
    const auto& y = (*B.Segments)[size_t(i)];
    EXPECT_EQ(x.Left, y.Left);
    EXPECT_EQ(x.Middle, y.Middle);
    EXPECT_EQ(x.Right, y.Right);
    EXPECT_EQ(x.RightColor.A, y.RightColor.A);
    EXPECT_EQ(x.LeftColor.R, y.LeftColor.R);
    EXPECT_EQ(x.Style, y.Style);
  }
}

// Every library made here shares the fixture's resources, messenger, preferences and localization,
// so a second library reads the folder the first one wrote.
class GradientLibraryTest : public PresetFolderTest {
 protected:
  // Each call gives an independent library, which is how the tests check what was really stored on
  // disk.
  std::shared_ptr<TGradientLibrary> Make() {
    return std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
  }
  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
};

// Adding sends one Add change and activates nothing; a fresh library loading the folder gets the
// item back as writable, with the same data, and makes the first loaded item active.
TEST_F(GradientLibraryTest, AddedGradientsRoundTrip) {
  auto library = Make();
  TMessageCounter<TGradientItemChangedMessage> changes(*Messenger);
  EXPECT_EQ(library->AddItem(TestId(1), "Sunset", RedToBlue()), TestId(1));
  ASSERT_EQ(changes.Received.size(), 1u);
  EXPECT_EQ(changes.Received[0].ValueB(), C::Add);
  EXPECT_TRUE(IsEmptyId(library->GetActiveItem()));  // adding does not activate

  auto again = Make();
  ASSERT_TRUE(again->LoadPresets(GetUserGradientsFolder()));
  ASSERT_EQ(again->Items().size(), 1u);
  const auto item = again->GetItem(TestId(1));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetName(), "Sunset");
  EXPECT_FALSE(item->IsReadOnly());
  const auto data = item->GetData();
  EXPECT_EQ(data->Typ, TGradientType::Radial);
  EXPECT_EQ(data->Angle, 45);
  EXPECT_EQ(data->BlendMode, TGradientBlendMode::Custom);
  ExpectSameSegments(*data, RedToBlue());
  EXPECT_EQ(again->GetActiveItem(), TestId(1));  // the first loaded item

  // The stored icon is the gradient rendered at 24 x 24 in the default colours.
  TPaintCoreBuffer icon = item->GetPreview();
  TPaintCoreBufferHolder holder(icon);
  ASSERT_EQ(icon.Width, 24);
  ASSERT_EQ(icon.Format, TTesselColorFormat::RGB8);
  const auto rendered = TGradientPreviewGenerator(Preferences).GetRenderedPreview(RedToBlue(), TPreviewSettings::CreateSized({24, 24}, {}));
  for (int x = 0; x < 24; ++x)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(icon.Row(5)[x * 3 + c], rendered->Scanline(5)[x * 4 + c]);
}

// Refused: a duplicate id, an empty name, TGradientData::Default() as data, and an empty id; each
// returns an empty id, and the file bytes and the item count stay as they were.
TEST_F(GradientLibraryTest, RefusedAdditionsLeaveTheFileAlone) {
  auto library = Make();
  ASSERT_EQ(library->AddItem(TestId(1), "One", RedToBlue()), TestId(1));
  const auto before = FileBytes(GetCustomGradientFileName());
  EXPECT_TRUE(IsEmptyId(library->AddItem(TestId(1), "Again", RedToBlue())));
  EXPECT_TRUE(IsEmptyId(library->AddItem(TestId(2), "", RedToBlue())));
  EXPECT_TRUE(IsEmptyId(library->AddItem(TestId(3), "Empty", TGradientData::Default())));
  EXPECT_TRUE(IsEmptyId(library->AddItem(TGUID{}, "No id", RedToBlue())));
  EXPECT_EQ(FileBytes(GetCustomGradientFileName()), before);
  EXPECT_EQ(library->Items().size(), 1u);
}

// Names clash ignoring case and are compared as shown, so "ocean" clashes with "!Ocean!" and gets
// (1); suffixes count up across the case variants, and "bLUE (3)" keeps its own case.
TEST_F(GradientLibraryTest, UniqueNames) {
  auto library = Make();  // "!Ocean!" is shown as "Ocean"
  ASSERT_FALSE(IsEmptyId(library->AddItem(TestId(1), "!Ocean!", RedToBlue())));
  ASSERT_FALSE(IsEmptyId(library->AddItem(TestId(2), "Blue", RedToBlue())));
  ASSERT_FALSE(IsEmptyId(library->AddItem(TestId(3), "Blue", RedToBlue())));
  ASSERT_FALSE(IsEmptyId(library->AddItem(TestId(4), "Blue", RedToBlue())));
  ASSERT_FALSE(IsEmptyId(library->AddItem(TestId(5), "bLUE", RedToBlue())));
  ASSERT_FALSE(IsEmptyId(library->AddItem(TestId(6), "ocean", RedToBlue())));
  std::vector<std::string> names;
  for (const auto& item : library->Items()) names.push_back(item->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"!Ocean!", "Blue", "Blue (1)", "Blue (2)", "bLUE (3)", "ocean (1)"}));
}

TEST_F(GradientLibraryTest, AnEditedUserGradientIsStoredUnderItsOwnId) {
  auto library = Make();
  library->AddItem(TestId(1), "One", RedToBlue());
  library->AddItem(TestId(2), "Two", RedToBlue());
  library->SetActiveItem(TestId(1));
  TMessageCounter<TGradientItemChangedMessage> changes(*Messenger);
  const auto item = library->GetItem(TestId(1));
  TGradientData edited = TGradientData::Clone(RedToBlue());
  edited.ClearSegments();
  edited.AddSegment(0, 0.5f, 1, TGradientColor::Create(1, 1, 1, 1), TGradientColor::Create(0, 0, 0, 1),
                    TGradientSegmentStyle::Linear);
  // SetData takes a copy: clearing edited afterwards leaves the item with one segment, and one
  // Data change is sent.
  item->SetData(edited);
  edited.ClearSegments();  // the item keeps its own copy
  EXPECT_EQ(item->GetData()->SegmentCount(), 1);
  ASSERT_EQ(changes.Received.size(), 1u);
  EXPECT_EQ(changes.Received[0].ValueB(), C::Data);
  // Painting reads the edited gradient of the active item.
  EXPECT_EQ(library->GetActiveItemData(false)->SegmentCount(), 1);
  // A fresh library finds the edit under the same id, in the same place, once.
  auto fresh = Make();
  fresh->LoadPresets(GetUserGradientsFolder());
  std::vector<std::string> names;
  for (const auto& i : fresh->Items()) names.push_back(i->GetName());
  // The edited record is rewritten as the newest in the file, so a fresh load lists it after
  // "Two", and only once.
  EXPECT_EQ(names, (std::vector<std::string>{"Two", "One"})) << "the stored record is the newest in its file";
  ASSERT_NE(fresh->GetItem(TestId(1)), nullptr);
  EXPECT_EQ(fresh->GetItem(TestId(1))->GetData()->SegmentCount(), 1);
  EXPECT_EQ((*fresh->GetItem(TestId(1))->GetData()->Segments)[0].LeftColor.G, 1.f);
  // The type lives in memory only.
  const auto before = FileBytes(GetCustomGradientFileName());
  // The second SetType with the same value sends nothing, so the count is one Data plus one type
  // change; the file bytes do not change.
  item->SetType(TGradientType::Square);
  item->SetType(TGradientType::Square);
  EXPECT_EQ(item->GetData()->Typ, TGradientType::Square);
  EXPECT_EQ(changes.Received.size(), 2u);
  EXPECT_EQ(FileBytes(GetCustomGradientFileName()), before);
  // A copy handed out is the caller's alone.
  auto copy = item->GetData();
  copy->ClearSegments();
  EXPECT_EQ(item->GetData()->SegmentCount(), 1);
}

// The rename persists; removing the active first item makes the new first active with one
// active-changed message, and an unknown id is ignored.
TEST_F(GradientLibraryTest, RenameRemoveAndActivate) {
  auto library = Make();
  for (uint32_t i = 1; i <= 3; ++i) library->AddItem(TestId(i), "G" + std::to_string(i), RedToBlue());
  library->SetActiveItem(TestId(1));
  library->GetItem(TestId(2))->SetName("Renamed");
  TMessageCounter<TGradientLibraryActiveChangedMessage> active(*Messenger);
  library->RemoveItem(TestId(1));  // the active first item: the new first becomes active
  EXPECT_EQ(library->GetActiveItem(), TestId(2));
  ASSERT_EQ(active.Received.size(), 1u);
  library->RemoveItem(TestId(9));
  EXPECT_EQ(library->Items().size(), 2u);

  auto again = Make();
  again->LoadPresets(GetUserGradientsFolder());
  ASSERT_EQ(again->Items().size(), 2u);
  EXPECT_EQ(again->Items()[0]->GetName(), "Renamed");
  again->RemoveItem(TestId(2));
  // Removing the last remaining item is refused, so one is left.
  again->RemoveItem(TestId(3));  // the last one stays
  EXPECT_EQ(again->Items().size(), 1u);
}

// Moving the first item up or the last down does nothing and sends no change; then G3 moves up,
// giving G1, G3, G2.
TEST_F(GradientLibraryTest, ArrangeAndSession) {
  auto library = Make();
  for (uint32_t i = 1; i <= 3; ++i) library->AddItem(TestId(i), "G" + std::to_string(i), RedToBlue());
  TMessageCounter<TGradientItemChangedMessage> changes(*Messenger);
  library->ArrangeItem(TestId(1), TPresetLibraryArrangePosition::OneUp);
  library->ArrangeItem(TestId(3), TPresetLibraryArrangePosition::OneDown);
  EXPECT_TRUE(changes.Received.empty());
  library->ArrangeItem(TestId(3), TPresetLibraryArrangePosition::OneUp);
  library->SetActiveItem(TestId(2));
  TSessionValues values;
  ASSERT_TRUE(library->SaveSession(&values));
  // The session holds the active id under "Gradient" and TestId(3) under "Gradient.2"; a fresh
  // library loading it gets TestId(3) back at position 1 and TestId(2) active.
  EXPECT_EQ(values["Gradient"], IdToString(TestId(2)));
  EXPECT_EQ(values["Gradient.2"], IdToString(TestId(3)));

  auto again = Make();
  again->LoadPresets(GetUserGradientsFolder());
  ASSERT_TRUE(again->LoadSession(&values));
  EXPECT_EQ(again->GetActiveItem(), TestId(2));
  EXPECT_EQ(again->Items()[1]->Id(), TestId(3));
  ASSERT_TRUE(again->GetActiveItemData(false));
  EXPECT_EQ(again->GetActiveItemData(false)->SegmentCount(), 2);

  // An unparsable active id makes LoadSession fail.
  values["Gradient"] = "not an id";
  auto third = Make();
  third->LoadPresets(GetUserGradientsFolder());
  EXPECT_FALSE(third->LoadSession(&values));
}

// Active data exists before any item is added; after Clear the list is empty but the active data
// is a gradient with no segments, while a pointer taken earlier still sees the old two segments.
TEST_F(GradientLibraryTest, ClearLeavesTheDefaultGradient) {
  auto library = Make();
  ASSERT_TRUE(library->GetActiveItemData(false));
  library->AddItem(TestId(1), "One", RedToBlue());
  library->SetActiveItem(TestId(1));
  auto held = library->GetActiveItemData(false);
  library->Clear();
  EXPECT_TRUE(library->Items().empty());
  ASSERT_TRUE(library->GetActiveItemData(false));
  EXPECT_EQ(library->GetActiveItemData(false)->SegmentCount(), 0);
  EXPECT_EQ(held->SegmentCount(), 2);  // a holder keeps what it got
}

// The imported file repeats TestId(1) and "Shared", so that record gets a new id and the name
// "Shared (1)", while TestId(7) keeps its id; the whole import sends one change with an empty id,
// and a missing file gives an empty list.
TEST_F(GradientLibraryTest, AddItemsGivesNewIdsAndNames) {
  auto library = Make();
  library->AddItem(TestId(1), "Shared", RedToBlue());
  // Another file holding the same id and name, and one more gradient.
  const std::string other = (Folder / "Other.grd").string();
  {
    // The updater lives only inside this block, so it is gone before AddItems reads the file.
    TGradientGRDUpdater updater(other);
    // A zeroed 24 x 24 icon, released by the holder when the block ends.
    auto icon = CreateZeroPaintCoreBuffer(24, 24, TTesselColorFormat::RGBA8);
    TPaintCoreBufferHolder holder(icon);
    updater.Insert(TestId(1), "Shared", icon, RedToBlue());
    updater.Insert(TestId(7), "Seven", icon, RedToBlue());
  }
  TMessageCounter<TGradientItemChangedMessage> changes(*Messenger);
  const std::vector<TGUID> ids = library->AddItems(other);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], TestId(1));
  EXPECT_EQ(ids[1], TestId(7));
  EXPECT_EQ(library->GetItem(ids[0])->GetName(), "Shared (1)");
  ASSERT_EQ(changes.Received.size(), 1u);
  EXPECT_TRUE(IsEmptyId(changes.Received[0].ValueA()));
  EXPECT_TRUE(library->AddItems((Folder / "missing.grd").string()).empty());
}

}  // namespace
}  // namespace velvorin
