// Moving a brush variant: the window that asks where to, and the move that refuses
// names already taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>

#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/Presets.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/base/Styles.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Labl.h"
#include "ui/dialogs/presets/MoveBrushVariantForm.h"
#include "ui/dialogs/presets/BrushesHelper.h"
#include "ui/dialogs/presets/tests/PresetHelperFakes.h"
#include "ui/dialogs/presets/tests/Grabs.h"

namespace velvorin::transfer_testing {
namespace {

// Fixture with two brush categories written to disk: Pencils holds HB, Soft and 4H, and Oils holds
// Flat and soft, so the two soft variants differ only in letter case.
class MoveBrushVariantTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    AddBrushes("Pencils", {"HB", "Soft", "4H"});
    AddBrushes("Oils", {"Flat", "soft"});
    // The library is loaded only after every variant file has been written, so both categories and
    // all five variants are present from the first test step.
    Brushes->LoadBrushes(BrushesFolder().string());
    Facade = std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                        CustomShape);
  }
  // Writes one XML file per variant, named after the variant, into a folder named after the
  // category, which is created if needed; each variant gets a fresh identifier and default
  // settings.
  void AddBrushes(const char* Category, std::initializer_list<const char*> Variants) {
    const fs::path folder = BrushesFolder() / Category;
    fs::create_directories(folder);
    for (const char* name : Variants)
      TBrushVariantXMLWriter((folder / (std::string(name) + ".xml")).string())
          .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  }
  // Exact, case-sensitive match on the category name; returns null when no category has that name.
  std::shared_ptr<IBrushCategory> Category(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      if (category->GetName() == Name) return category;
    return nullptr;
  }
  // Dereferences the category without a null check, so the category must exist; returns an empty
  // TGUID when the variant is not in it.
  TGUID Variant(const std::string& CategoryName, const std::string& Name) {
    for (const auto& variant : Category(CategoryName)->Variants())
      if (variant->GetName() == Name) return variant->Id();
    return {};
  }

  std::shared_ptr<IPresets> Facade;
};

TEST_F(MoveBrushVariantTest, TheWindowAsksForACategory) {
  TMoveBrushVariantForm form(Brushes, Localization);
  // Three entries: the "Create new category" entry first, then the two loaded categories.
  ASSERT_EQ(form.TargetBox()->count(), 3);
  EXPECT_EQ(form.TargetBox()->itemText(0), QStringLiteral("Create new category"));
  form.ShowVariant(Variant("Pencils", "HB"));
  EXPECT_EQ(form.VariantLabel()->text(), QStringLiteral("HB"));
  // A fresh identifier matches no variant, so the label falls back to "---".
  form.ShowVariant(CreateId());
  EXPECT_EQ(form.VariantLabel()->text(), QStringLiteral("---"));

  EXPECT_TRUE(form.NameEdit()->isEnabled());
  form.NameEdit()->setText(QStringLiteral("Inks/Pens v1.2"));
  // The slash becomes an underscore, while spaces and the dot are kept as typed.
  EXPECT_EQ(form.NewCategoryName(), "Inks_Pens v1.2");  // "." stays; the move's test handles it
  // While "Create new category" is chosen, no existing category is targeted, so the identifier is
  // empty.
  EXPECT_EQ(form.TargetCategoryID(), TGUID{});
  form.TargetBox()->setCurrentIndex(form.TargetBox()->findText(QStringLiteral("Oils")));
  EXPECT_FALSE(form.NameEdit()->isEnabled());
  EXPECT_FALSE(form.NewCategoryLabel()->isEnabled());
  EXPECT_EQ(form.TargetCategoryID(), Category("Oils")->Id());
}

TEST_F(MoveBrushVariantTest, TakenNamesMoveNothing) {
  auto dialogs = std::make_shared<TScriptedDialogs>();
  TPresetManagerBrushesHelper helper(Brushes, dialogs, nullptr, Localization);
  TGUID target;
  std::string newName;
  // Stands in for the move window: each call reports the target and name held in the locals and
  // returns true, as if OK were pressed.
  helper.SetAskMoveTarget([&](const TGUID&, TGUID& Target, std::string& Name) {
    Target = target;
    Name = newName;
    return true;
  });
  // Sets the answer that the move window gives, then moves, so each call tries exactly one target
  // and name.
  const auto move = [&](const TGUID& Variant, const TGUID& Target, const std::string& Name) {
    target = Target;
    newName = Name;
    helper.MoveVariant(Variant);
  };
  const TGUID soft = Variant("Pencils", "Soft");
  // "soft" lives in Oils already: letter case does not make it another name.
  move(soft, Category("Oils")->Id(), "");
  // The first attempt targets Oils, which holds "soft". This one asks for a new category "OILS",
  // which clashes with Oils in letter case only, and the next asks for a new category with an
  // empty name.
  move(soft, TGUID{}, "OILS");
  move(soft, TGUID{}, "");
  // The three refusals raise two warnings between them, and Pencils still holds all three
  // variants.
  EXPECT_EQ(dialogs->Warnings.size(), 2u);
  EXPECT_EQ(Category("Pencils")->Variants().size(), 3u);

  // Creates the Inks category and moves Soft's file into its folder.
  move(soft, TGUID{}, "Inks");
  ASSERT_NE(Category("Inks"), nullptr);
  EXPECT_EQ(Category("Inks")->Variants().size(), 1u);
  EXPECT_TRUE(fs::exists(BrushesFolder() / "Inks" / "Soft.xml"));
  move(Variant("Pencils", "HB"), Category("Oils")->Id(), "");
  // Oils now holds Flat, soft and HB.
  EXPECT_EQ(Category("Oils")->Variants().size(), 3u);
  // The last variant of its category stays.
  move(soft, Category("Oils")->Id(), "");
  // Soft is alone in Inks, so the move into Oils was refused and Inks still holds one variant.
  EXPECT_EQ(Category("Inks")->Variants().size(), 1u);
}

TEST_F(MoveBrushVariantTest, KeepsScreenshots) {
  // The factory builds the form already showing HB, so the grabs show a filled variant label.
  testing::KeepStyledGrabs("movebrushvariant", [this] {
    auto form = std::make_unique<TMoveBrushVariantForm>(Brushes, Localization);
    form->ShowVariant(Variant("Pencils", "HB"));
    return form;
  });
}

}  // namespace
}  // namespace velvorin::transfer_testing
