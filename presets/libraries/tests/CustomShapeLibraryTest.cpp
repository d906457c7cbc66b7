// The custom shape library over shape files written whole: loading, deep copies of
// the figures, refusing single additions, importing files with clashing ids.
#include <fstream>

#include "presets/libraries/CustomShapeLibrary.h"
#include "presets/libraries/VSHWriter.h"
#include "presets/libraries/tests/PresetLibraryTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// One figure at full opacity with one rectangle path from (-1,-1) to (1,1).
TVectorFigureGroup Square(uint8_t Color) {
  TVectorFigure figure;
  figure.Color = Color;
  figure.Opacity = 255;
  figure.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Rect, {-1, -1}, {1, 1}));
  TVectorFigureGroup group;
  group.AddFigure(figure);
  return group;
}

// The Square plus a second figure of colour 255 with an ellipse and a Bezier path, so path kinds
// and every control point can be checked after a load.
TVectorFigureGroup Ring() {
  TVectorFigureGroup group = Square(0);
  TVectorFigure hole;
  hole.Color = 255;
  hole.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Ellipse, {-0.5f, -0.5f}, {0.5f, 0.5f}));
  hole.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Bezier, {0, 0}, {0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}));
  group.AddFigure(hole);
  return group;
}

class CustomShapeLibraryTest : public PresetFolderTest {
 protected:
  // Each call gives a fresh library over the fixture's resources, messenger and localization,
  // which is how the tests reload from disk.
  std::shared_ptr<TCustomShapeLibrary> Make() {
    return std::make_shared<TCustomShapeLibrary>(Resources, Messenger, Localization);
  }
  std::string Write(const std::string& Name, const std::vector<TCustomShapeVSHEntry>& Shapes) {
    const std::string file = (Folder / Name).string();
    // Writes the whole file into the test folder and returns its path.
    TCustomShapeVSHWriter::WriteFile(file, Shapes);
    return file;
  }
};

TEST_F(CustomShapeLibraryTest, WrittenShapesLoadBack) {
  Write("Basic.vsh", {{TestId(1), "Square", Square(0)}, {TestId(2), "Ring", Ring()}});
  auto library = Make();
  ASSERT_TRUE(library->LoadPresets(Folder.string()));
  ASSERT_EQ(library->Items().size(), 2u);
  EXPECT_EQ(library->GetActiveItem(), TestId(1));
  const auto ring = library->GetItem(TestId(2))->GetData();
  ASSERT_EQ(ring->Figures().size(), 2u);
  EXPECT_EQ(ring->Figures()[1].Color, 255);
  ASSERT_EQ(ring->Figures()[1].Path.size(), 2u);
  EXPECT_EQ(ring->Figures()[1].Path[1].Kind, TVectorFigurePathKind::Bezier);
  // The Bezier's last control point survives writing and reading.
  EXPECT_EQ(ring->Figures()[1].Path[1].P4.Y, 0.6f);
  EXPECT_EQ(library->GetItem(TestId(2))->GetName(), "Ring");
  // A folder that does not exist loads nothing.
  EXPECT_FALSE(library->LoadPresets((Folder / "none").string()));
}

TEST_F(CustomShapeLibraryTest, CopiesAreIndependent) {
  Write("Basic.vsh", {{TestId(1), "Square", Square(0)}});
  auto library = Make();
  library->LoadPresets(Folder.string());
  // The cast is needed because the data comes back as const. Each copy is deep, so clearing a
  // leaves b and the stored shape whole.
  auto a = std::const_pointer_cast<TVectorFigureGroup>(library->GetActiveItemData(true));
  auto b = library->GetActiveItemData(true);
  a->Clear();
  EXPECT_EQ(b->Figures().size(), 1u);
  EXPECT_EQ(library->GetActiveItemData(false)->Figures().size(), 1u);
  auto item = library->GetItem(TestId(1))->GetData();
  // GetData also hands out a copy: clearing it leaves the item's shape intact.
  item->Clear();
  EXPECT_EQ(library->GetItem(TestId(1))->GetData()->Figures().size(), 1u);
}

TEST_F(CustomShapeLibraryTest, SingleAdditionsAreRefused) {
  auto library = Make();
  TMessageCounter<TCustomShapeItemChangedMessage> changes(*Messenger);
  // Adding a single shape is refused with an empty id, no message and no item.
  EXPECT_TRUE(IsEmptyId(library->AddItem(TestId(5), "New", Square(0))));
  EXPECT_TRUE(changes.Received.empty());
  EXPECT_TRUE(library->Items().empty());
}

TEST_F(CustomShapeLibraryTest, ClearLeavesAnEmptyGroup) {
  Write("Basic.vsh", {{TestId(1), "Square", Square(0)}});
  auto library = Make();
  // There is active data even before anything is loaded, and after Clear it is an empty group
  // rather than null.
  ASSERT_TRUE(library->GetActiveItemData(false));
  library->LoadPresets(Folder.string());
  library->Clear();
  ASSERT_TRUE(library->GetActiveItemData(false));
  EXPECT_TRUE(library->GetActiveItemData(false)->IsEmpty());
}

TEST_F(CustomShapeLibraryTest, ImportedFileWithReusedIds) {
  Write("Basic.vsh", {{TestId(1), "Square", Square(0)}});
  auto library = Make();
  library->LoadPresets(Folder.string());
  const std::string imported = Write("Imported.vsh", {{TestId(1), "Square", Square(9)}, {TestId(3), "Three", Ring()}});
  const std::vector<TGUID> ids = library->AddItems(imported);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], TestId(1));
  EXPECT_EQ(ids[1], TestId(3));
  // The clashing entry gets a new id and the next free name, and keeps its own figures (colour 9).
  EXPECT_EQ(library->GetItem(ids[0])->GetName(), "Square (1)");
  EXPECT_EQ(library->GetItem(ids[0])->GetData()->Figures()[0].Color, 9);
  // The file itself now carries the new id and name.
  auto again = Make();
  again->LoadPresets(Folder.string());
  // Imported.vsh lies in the loaded folder, so a fresh load finds the new id written into that
  // file.
  EXPECT_TRUE(again->GetItem(ids[0]));
}

TEST_F(CustomShapeLibraryTest, RemovedShapesAreMarkedInTheirFile) {
  Write("Basic.vsh", {{TestId(1), "Square", Square(0)}, {TestId(2), "Ring", Ring()}});
  auto library = Make();
  library->LoadPresets(Folder.string());
  library->RemoveItem(TestId(1));
  // Removing the first, active shape makes the next one active, and a fresh load no longer lists
  // the removed shape.
  EXPECT_EQ(library->GetActiveItem(), TestId(2));
  auto again = Make();
  again->LoadPresets(Folder.string());
  ASSERT_EQ(again->Items().size(), 1u);
  EXPECT_EQ(again->Items()[0]->Id(), TestId(2));
}

}  // namespace
}  // namespace velvorin
