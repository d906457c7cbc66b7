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
#include "ui/dialogs/presets/PresetManagerModel.h"
#include "ui/dialogs/presets/tests/Grabs.h"

namespace velvorin::transfer_testing {
namespace {

class MoveBrushVariantTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    AddBrushes("Pencils", {"HB", "Soft", "4H"});
    AddBrushes("Oils", {"Flat", "soft"});
    Brushes->LoadBrushes(BrushesFolder().string());
    Facade = std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                        CustomShape);
    Model = std::make_shared<TPresetManagerModel>(Facade, Importer, Exporter, Localization);
  }
  void AddBrushes(const char* Category, std::initializer_list<const char*> Variants) {
    const fs::path folder = BrushesFolder() / Category;
    fs::create_directories(folder);
    for (const char* name : Variants)
      TBrushVariantXMLWriter((folder / (std::string(name) + ".xml")).string())
          .WriteFile(CreateId(), name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  }
  std::shared_ptr<IBrushCategory> Category(const std::string& Name) {
    for (const auto& category : Brushes->Categories())
      if (category->GetName() == Name) return category;
    return nullptr;
  }
  TGUID Variant(const std::string& CategoryName, const std::string& Name) {
    for (const auto& variant : Category(CategoryName)->Variants())
      if (variant->GetName() == Name) return variant->Id();
    return {};
  }

  std::shared_ptr<IPresets> Facade;
  std::shared_ptr<TPresetManagerModel> Model;
};

TEST_F(MoveBrushVariantTest, TheWindowAsksForACategory) {
  TMoveBrushVariantForm form(Brushes, Localization);
  ASSERT_EQ(form.TargetBox()->count(), 3);
  EXPECT_EQ(form.TargetBox()->itemText(0), QStringLiteral("Create new category"));
  form.ShowVariant(Variant("Pencils", "HB"));
  EXPECT_EQ(form.VariantLabel()->text(), QStringLiteral("HB"));
  form.ShowVariant(CreateId());
  EXPECT_EQ(form.VariantLabel()->text(), QStringLiteral("---"));

  EXPECT_TRUE(form.NameEdit()->isEnabled());
  form.NameEdit()->setText(QStringLiteral("Inks/Pens v1.2"));
  EXPECT_EQ(form.NewCategoryName(), "Inks_Pens v1.2");  // "." stays; the move's test handles it
  EXPECT_EQ(form.TargetCategoryID(), TGUID{});
  form.TargetBox()->setCurrentIndex(form.TargetBox()->findText(QStringLiteral("Oils")));
  EXPECT_FALSE(form.NameEdit()->isEnabled());
  EXPECT_FALSE(form.NewCategoryLabel()->isEnabled());
  EXPECT_EQ(form.TargetCategoryID(), Category("Oils")->Id());
}

TEST_F(MoveBrushVariantTest, TakenNamesMoveNothing) {
  using R = TPresetManagerModel::TMoveResult;
  const TGUID soft = Variant("Pencils", "Soft");
  // "soft" lives in Oils already: letter case does not make it another name.
  EXPECT_EQ(Model->MoveVariant(soft, Category("Oils")->Id(), ""), R::VariantExists);
  EXPECT_EQ(Model->MoveVariant(soft, TGUID{}, "OILS"), R::CategoryExists);
  EXPECT_EQ(Model->MoveVariant(soft, TGUID{}, ""), R::Refused);
  EXPECT_EQ(Category("Pencils")->Variants().size(), 3u);

  EXPECT_EQ(Model->MoveVariant(soft, TGUID{}, "Inks"), R::Moved);
  ASSERT_NE(Category("Inks"), nullptr);
  EXPECT_EQ(Category("Inks")->Variants().size(), 1u);
  EXPECT_TRUE(fs::exists(BrushesFolder() / "Inks" / "Soft.xml"));
  EXPECT_EQ(Model->MoveVariant(Variant("Pencils", "HB"), Category("Oils")->Id(), ""), R::Moved);
  EXPECT_EQ(Category("Oils")->Variants().size(), 3u);
  // The last variant of its category stays.
  EXPECT_EQ(Model->MoveVariant(soft, Category("Oils")->Id(), ""), R::Refused);
}

TEST_F(MoveBrushVariantTest, KeepsScreenshots) {
  testing::KeepStyledGrabs("movebrushvariant", [this] {
    auto form = std::make_unique<TMoveBrushVariantForm>(Brushes, Localization);
    form->ShowVariant(Variant("Pencils", "HB"));
    return form;
  });
}

}  // namespace
}  // namespace velvorin::transfer_testing
