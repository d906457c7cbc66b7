// The windows that name a brush variant or a captured brush before it is saved: what
// they return, how their rows unfold, and how they look in both styles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Labl.h"
#include "ui/dialogs/presets/SavePresetForms.h"
#include "ui/dialogs/presets/tests/Grabs.h"

namespace velvorin::transfer_testing {
namespace {

// Two categories, Pencils and Oils, each get one variant file named Round in its own folder and
// are then loaded into the brush library. The target box therefore has three entries: the
// create-new entry and the two categories.
class SavePresetFormsTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    for (const char* category : {"Pencils", "Oils"}) {
      const fs::path folder = BrushesFolder() / category;
      fs::create_directories(folder);
      TBrushVariantXMLWriter((folder / "Round.xml").string())
          .WriteFile(CreateId(), "Round", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
    }
    // Loading comes after both files are written, so the library sees both categories.
    Brushes->LoadBrushes(BrushesFolder().string());
  }
  // Searches the loaded categories by name and returns an empty GUID when none matches, the same
  // value the form reports for a new category.
  TGUID CategoryId(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      if (category->GetName() == Name) return category->Id();
    return {};
  }
};

TEST_F(SavePresetFormsTest, SaveBrushReturnsTheChosenOrANewCategory) {
  TSaveBrushForm form(Brushes, Localization);
  // Three entries: index 0 is the create-new entry, followed by the two loaded categories.
  ASSERT_EQ(form.TargetBox()->count(), 3);
  EXPECT_EQ(form.TargetBox()->itemText(0), QStringLiteral("Create new category"));
  form.SetTargetId(CategoryId("Oils"));
  EXPECT_EQ(form.TargetId(), CategoryId("Oils"));
  EXPECT_FALSE(form.NewCategoryEdit()->isEnabled());  // naming a category only while creating one
  // A fresh id matches no loaded category, so the form falls back to index 0.
  form.SetTargetId(CreateId());  // no such category: create a new one
  EXPECT_EQ(form.TargetBox()->currentIndex(), 0);
  // Choosing a new category is reported as an empty id; its name comes from TargetName instead.
  EXPECT_EQ(form.TargetId(), TGUID{});
  EXPECT_TRUE(form.NewCategoryEdit()->isEnabled());
  form.NewCategoryEdit()->setText(QStringLiteral("  Inks  "));
  form.SetValue("  Soft round ");
  // Both texts lose their spaces on both sides.
  EXPECT_EQ(form.TargetName(), "Inks");
  EXPECT_EQ(form.Value(), "Soft round");
  form.SetValue("   ");
  EXPECT_EQ(form.Value(), "");
}

// Pixel gaps pinned here: 15 from a control's bottom to Cancel, 16 below Cancel, 4 from the check
// box to the unfolded row. Adding one converts QRect's inclusive bottom and right into the next
// pixel.
TEST_F(SavePresetFormsTest, RowsUnfoldBelowTheCheckBox) {
  TSaveBrushForm form(Brushes, Localization);
  form.show();
  QApplication::processEvents();
  // Kept so that refolding can be checked to give back exactly this height.
  const int foldedHeight = form.height();
  const QRect check = form.OtherCategoryBox()->geometry();
  EXPECT_EQ(form.CancelBtn()->y(), check.bottom() + 1 + 15);
  EXPECT_EQ(form.CancelBtn()->geometry().right(), form.ValueEdit()->geometry().right());
  // OK sits to the left of Cancel, one UnitX apart.
  EXPECT_EQ(form.OKBtn()->geometry().right() + 1 + form.UnitX(), form.CancelBtn()->x());
  EXPECT_EQ(form.height(), form.CancelBtn()->geometry().bottom() + 1 + 16);
  EXPECT_FALSE(form.TargetBox()->isVisible());

  form.OtherCategoryBox()->setChecked(true);
  EXPECT_TRUE(form.TargetBox()->isVisible());
  EXPECT_EQ(form.TargetBox()->y(), check.bottom() + 1 + 4);
  EXPECT_EQ(form.NewCategoryEdit()->x(), form.TargetBox()->x());
  EXPECT_EQ(form.NewCategoryEdit()->geometry().right(), form.ValueEdit()->geometry().right());
  EXPECT_EQ(form.CancelBtn()->y(), form.NewCategoryEdit()->geometry().bottom() + 1 + 15);
  EXPECT_GT(form.height(), foldedHeight);
  // Folding the rows removes their height again.
  form.OtherCategoryBox()->setChecked(false);
  EXPECT_EQ(form.height(), foldedHeight);
}

TEST_F(SavePresetFormsTest, SaveCapturedStartsUncheckedAndReportsBothChoices) {
  TSaveCapturedForm form(Localization);
  // The spaces are trimmed, as the name read back shows.
  form.SetVariantName(" Chalk 2 ");
  EXPECT_FALSE(form.UpdateVariant());
  EXPECT_FALSE(form.CreateVariant());
  // The new-variant name can only be typed once creating a variant is checked.
  EXPECT_FALSE(form.NewVariantEdit()->isEnabled());
  form.CreateVariantBox()->setChecked(true);
  EXPECT_TRUE(form.NewVariantEdit()->isEnabled());
  // Reported as checked even while its row is folded away.
  EXPECT_TRUE(form.CreateVariant());
  EXPECT_FALSE(form.UpdateVariant());
  EXPECT_EQ(form.VariantName(), "Chalk 2");
}

TEST_F(SavePresetFormsTest, KeepsScreenshots) {
  // Each factory builds a filled-in form so that KeepStyledGrabs can capture it. The lambdas
  // capture this to reach Brushes and Localization.
  testing::KeepStyledGrabs("savebrush", [this] {
    auto form = std::make_unique<TSaveBrushForm>(Brushes, Localization);
    form->SetTitle("Save variant");
    form->SetPrompt("Name:");
    form->SetValue("Round copy");
    form->OtherCategoryBox()->setChecked(true);
    return form;
  });
  testing::KeepStyledGrabs("savecaptured", [this] {
    auto form = std::make_unique<TSaveCapturedForm>(Localization);
    form->SetTitle("Capture Brush");
    form->SetPrompt("Name:");
    form->SetValue("New captured");
    form->UpdateVariantBox()->setChecked(true);
    form->CreateVariantBox()->setChecked(true);
    form->SetVariantName("Chalk 2");
    return form;
  });
}

}  // namespace
}  // namespace velvorin::transfer_testing
