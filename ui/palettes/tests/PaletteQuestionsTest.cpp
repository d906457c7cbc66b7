// The Layers and Selections palettes ask their delete questions through the helpers
// the container gives them: whatever stands registered asks, in the general
// translation table's words.
#include <gtest/gtest.h>

#include "document/LayerAccess.h"
#include "document/Selections.h"
#include "ui/controls/SelectionView.h"
#include "ui/palettes/layers/LayersPalette.h"
#include "ui/palettes/selections/SelectionsPalette.h"
#include "ui/palettes/tests/PaletteDocumentTest.h"

namespace velvorin {
namespace {

// Marks only what is translated from the general table.
class TMarkingLocalization : public command_testing::TFakeLocalization {
 public:
  // Wraps only text translated from the general source in angle brackets and passes any other
  // source through unchanged, so the expected question strings show which table the helper used.
  std::string Translate(const std::string& Input, uint32_t Source) override {
    return Source == TranslationSourceGeneral ? "<" + Input + ">" : Input;
  }
};

// Replaces the program's dialogs and both palette helpers before the container is built, so a
// correct palette leaves Dialogs without questions and asks only through Asker.
class PaletteQuestionsTest : public testing::PaletteDocumentTest {
 protected:
  void RegisterMore() override {
    Container->RegisterInstance<ILayersFrame>(std::make_shared<TLayersFrameAccess>());
    Container->RegisterInstance<ISelectionsFrame>(std::make_shared<TSelectionsFrameAccess>());
    const auto localization = std::make_shared<TMarkingLocalization>();
    // Both helpers share one marking localization and the Asker dialogs, not the container's own
    // localization fake or the Dialogs instance.
    Container->RegisterInstance<TLayersDialogHelper>(std::make_shared<TLayersDialogHelper>(Asker, localization));
    Container->RegisterInstance<TSelectionsDialogHelper>(
        std::make_shared<TSelectionsDialogHelper>(Asker, localization));
  }
  // Dialogs is a member initialised at construction, so it already exists when the base SetUp asks
  // for it.
  std::shared_ptr<IDialogs> MakeDialogs() override { return Dialogs; }
  void TearDown() override {
    // The palettes are destroyed before the base tear-down closes the documents and clears the
    // container they were built from.
    Layers.reset();
    Selections.reset();
    PaletteDocumentTest::TearDown();
  }
  void Show(QWidget& Frame) {
    Frame.show();
    // Announces the active document's ID so the freshly shown palette has a document to work on
    // before the test acts.
    Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
    testing::ProcessEvents();
  }
  // The program's dialogs, which the palettes must not ask directly.
  std::shared_ptr<testing::TAnsweringDialogs> Dialogs = std::make_shared<testing::TAnsweringDialogs>();
  // The dialogs of the registered helpers.
  std::shared_ptr<testing::TAnsweringDialogs> Asker = std::make_shared<testing::TAnsweringDialogs>();
  std::unique_ptr<TLayersFrame> Layers;
  std::unique_ptr<TSelectionsFrame> Selections;
};

TEST_F(PaletteQuestionsTest, LayersPaletteAsksThroughTheRegisteredHelper) {
  AddDocument();
  Layers = std::make_unique<TLayersFrame>(Container);
  Show(*Layers);
  const std::string name = Data().Layer()->Active()->Name();
  // No first: the layer count stays at three, the background plus AddDocument's two default pixel
  // layers.
  Asker->Answer = mrNo;
  Layers->DeleteLayer();
  Settle();
  EXPECT_TRUE(Dialogs->Questions.empty());
  EXPECT_EQ(Asker->Questions, (std::vector<std::string>{"<Delete the layer \"" + name + "\" ?>"}));
  EXPECT_EQ(Data().Layer()->Count(), 3) << "No keeps the layer";
  // Yes deletes the active layer, leaving the background and one pixel layer.
  Asker->Answer = mrYes;
  Layers->DeleteLayer();
  Settle();
  EXPECT_EQ(Data().Layer()->Count(), 2);
}

TEST_F(PaletteQuestionsTest, SelectionsPaletteAsksThroughTheRegisteredHelper) {
  // Zero pixel layers: only the background, and the new document has no selections yet.
  TDocumentData& data = AddDocument(100, 50, 0);
  Selections = std::make_unique<TSelectionsFrame>(Container);
  Show(*Selections);
  Selections->NewSelection();
  Settle();
  ASSERT_EQ(data.Selections()->Count(), 1);
  // DeleteSelection works on the item selected in the view, so the only item is selected first.
  Selections->SelectionView()->SelectItem(Selections->SelectionView()->Item(0));
  Asker->Answer = mrNo;
  Selections->DeleteSelection();
  Settle();
  EXPECT_TRUE(Dialogs->Questions.empty());
  EXPECT_EQ(Asker->Questions, (std::vector<std::string>{"<Delete the selection \"Selection 1\"?>"}));
  EXPECT_EQ(data.Selections()->Count(), 1);
  Asker->Answer = mrYes;
  Selections->DeleteSelection();
  Settle();
  EXPECT_EQ(data.Selections()->Count(), 0);
}

}  // namespace
}  // namespace velvorin
