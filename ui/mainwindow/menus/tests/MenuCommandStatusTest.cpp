// The status snapshot menu commands decide by, against real documents: no document,
// a group, a text layer, a background, a selection, a blocked menu.
#include <gtest/gtest.h>

#include "document/Layer.h"
#include "document/SelectionAccess.h"
#include "files/events/Events.h"
#include "services/Hash.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"
#include "ui/mainwindow/menus/tests/MenuFakes.h"

namespace velvorin {
namespace {

using testing::TMenuServices;

// Each test gets a fresh TMenuServices, so documents, dialog answers and block counts never carry
// over between tests.
class MenuCommandStatusTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The status reads the same fakes the tests steer, so a block on S.Interaction or an answer
    // queued on S.Dialogs reaches it directly.
    Status = std::make_shared<TMenuCommandStatus>(S.Documents, S.Interaction, S.Dialogs, S.Localization);
  }
  void TearDown() override {
    // Documents opened through Open stay in S.Documents until closed here, before the base
    // fixture's own teardown runs.
    S.Documents->CloseAll();
    DocumentTest::TearDown();
  }
  TDocumentData* Open(int32_t W = 64, int32_t H = 48, TTesselColorMode Mode = TTesselColorMode::RGB8) {
    // Returns the data of the document just added; by default a 64 by 48 RGB8 document with no
    // layers yet.
    return S.Documents->Add(NewDocument(W, H, Mode))->Data();
  }

  TMenuServices S;
  std::shared_ptr<TMenuCommandStatus> Status;
};

TEST_F(MenuCommandStatusTest, WithoutDocumentOnlyTheLockAndAnEmptyLayerAreTrue) {
  // Every answer below comes from the snapshot Update took, so Update must run before any query.
  Status->Update();
  EXPECT_TRUE(Status->IsUnlocked());
  // With no active layer, the layer counts as empty.
  EXPECT_TRUE(Status->IsLayerEmpty());
  for (bool fact :
       {Status->HasDocument(), Status->HasLayer(), Status->HasSelection(), Status->HasImpasto(), Status->IsProtected(),
        Status->HasLayerBackground(), Status->IsLayerBackground(), Status->IsLayerPixel(), Status->IsLayerGroup(),
        Status->IsLayerText(), Status->IsLayerVisible(), Status->IsLayerImpasto(), Status->IsLayerGrouped()})
    EXPECT_FALSE(fact);
  EXPECT_EQ(Status->DocumentData(), nullptr);
  EXPECT_EQ(Status->Layer(), nullptr);
}

TEST_F(MenuCommandStatusTest, GroupLayerIsNeitherPixelNorBackground) {
  TDocumentData* doc = Open();
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  // The group is made after the background and becomes the active layer, while the document still
  // has a background.
  doc->Layer()->NewGroup("Group", TLayerColor::Default(), false, -1);
  Status->Update();
  EXPECT_TRUE(Status->HasDocument());
  EXPECT_TRUE(Status->IsLayerGroup());
  EXPECT_NE(Status->GroupLayer(), nullptr);
  EXPECT_EQ(Status->TextLayer(), nullptr);
  EXPECT_FALSE(Status->IsLayerPixel());
  EXPECT_FALSE(Status->IsLayerBackground());
  // HasLayerBackground looks at the document, not the active layer, so it stays true while a group
  // is active.
  EXPECT_TRUE(Status->HasLayerBackground());
}

TEST_F(MenuCommandStatusTest, BackgroundIsAPixelLayerWithoutAlpha) {
  TDocumentData* doc = Open(32, 32, TTesselColorMode::RGB16);
  doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  Status->Update();
  EXPECT_TRUE(Status->IsLayerBackground());
  EXPECT_TRUE(Status->IsLayerPixel());
  // The new pixel layer becomes active, so the background test now fails while the pixel test
  // still holds.
  AddPixel(*doc, "Paint");
  Status->Update();
  EXPECT_FALSE(Status->IsLayerBackground());
  EXPECT_TRUE(Status->IsLayerPixel());
  EXPECT_TRUE(Status->IsLayerVisible());
}

TEST_F(MenuCommandStatusTest, TextLayerAndTheRasterizeQuestion) {
  TDocumentData* doc = Open();
  AddPixel(*doc, "Paint");
  // With no text layer in the document, no question is asked and the answer is yes.
  EXPECT_TRUE(Status->TextRasterized());
  EXPECT_TRUE(S.Dialogs->Messages.empty());

  doc->Layer()->NewText("Title", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, 0);
  doc->Layer()->SetActiveIndex(1);  // the text layer is not the active one
  Status->Update();
  EXPECT_FALSE(Status->IsLayerText());
  // Each call asks again and takes the next answer: mrNo makes the first call false, and mrYes
  // makes the second true.
  S.Dialogs->Answers = {mrNo, mrYes};
  EXPECT_FALSE(Status->TextRasterized());
  EXPECT_TRUE(Status->TextRasterized());
  ASSERT_EQ(S.Dialogs->Messages.size(), 2u);
  // The question is asked even while a non-text layer is active, because it concerns the
  // document's text layers.
  EXPECT_NE(S.Dialogs->Messages[0].find("Rasterize all text?"), std::string::npos);

  doc->Layer()->SetActiveIndex(0);
  Status->Update();
  EXPECT_TRUE(Status->IsLayerText());
  EXPECT_NE(Status->TextLayer(), nullptr);
}

TEST_F(MenuCommandStatusTest, SelectionProtectionAndTheBlockedMenu) {
  TDocumentData* doc = Open();
  AddPixel(*doc, "Paint");
  // A mask over the rectangle from 2,2 to 10,10 with the value 32768 gives the document a
  // selection.
  doc->Selection()->CreateMask(TRect{2, 2, 10, 10}, 32768);
  doc->Events()->Protection().ProtectFull();
  S.Interaction->Block(TInteraction::MainMenu);
  Status->Update();
  EXPECT_TRUE(Status->HasSelection());
  EXPECT_TRUE(Status->IsProtected());
  EXPECT_FALSE(Status->IsUnlocked());
  // The fake's block count drops back to zero here, but the status keeps what it read at the last
  // Update.
  S.Interaction->Unblock(TInteraction::MainMenu);
  EXPECT_FALSE(Status->IsUnlocked()) << "answers from the snapshot until the next Update";
  Status->Update();
  EXPECT_TRUE(Status->IsUnlocked());
}

TEST(MenuCommandStatusSourceTest, TheMainWindowsTranslationContext) {
  // SuperFastHash of the 16 bytes of "MainForm" in UTF-16.
  EXPECT_EQ(MainFormTranslateSource(), SuperFastHash(std::u16string_view(u"MainForm")));
  // A zero result would also fail, even if the hash of the name were zero.
  EXPECT_NE(MainFormTranslateSource(), 0u);
}

}  // namespace
}  // namespace velvorin
