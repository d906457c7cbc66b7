// The brush selector of the brush panel bound to the library: it shows the active
// category and variant, a category chosen in its drop-down brings that category's
// active variant, and a brush chosen elsewhere shows at once.
#include "ui/tooloptions/brush/BrushSelectorBinding.h"

#include <QToolButton>

#include "ui/controls/BrushComboBox.h"
#include "ui/controls/Popup.h"
#include "ui/tooloptions/brush/BrushToolOptions.h"
#include "ui/tooloptions/brush/tests/BrushTestSupport.h"

namespace velvorin::brush_testing {
namespace {

using TPart = TQDLBrushComboBoxPart;

// Variants must not be empty, because the first one becomes the active variant at construction.
// The name is fixed and the category reports itself read-only.
class TFakeCategory : public IBrushCategory {
 public:
  TFakeCategory(TGUID Id, std::string Name, TBrushVariantList Variants)
      : FId(Id), FName(std::move(Name)), FVariants(std::move(Variants)), FActive(FVariants.front()->Id()) {}
  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return true; }
  const TBrushVariantList& Variants() override { return FVariants; }
  // A linear search by id; it gives nullptr when the category does not hold the variant.
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) override {
    for (const auto& variant : FVariants)
      if (variant->Id() == Value) return variant;
    return nullptr;
  }
  TGUID GetActiveVariant() override { return FActive; }
  void SetActiveVariant(const TGUID& Value) override { FActive = Value; }

 private:
  TGUID FId;
  std::string FName;
  TBrushVariantList FVariants;
  TGUID FActive;
};

// The fake library with two categories: Oils holds A, Pencils holds B.
class TCategorisedLibrary : public TFakeBrushLibrary {
 public:
  using TFakeBrushLibrary::TFakeBrushLibrary;
  // Must run before the library is used, or Categories stays empty. A and B already exist from the
  // base constructor, so each category can hold one of them.
  void Fill() {
    List = {std::make_shared<TFakeCategory>(TGUID{10}, "Oils", TBrushVariantList{A}),
            std::make_shared<TFakeCategory>(TGUID{20}, "Pencils", TBrushVariantList{B})};
  }
  const TBrushCategoryList& Categories() override { return List; }
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID& Value) override {
    for (const auto& category : List)
      if (category->Id() == Value) return category;
    return nullptr;
  }
  // Worked out from the active variant rather than stored: it is the first category holding that
  // variant, so with A active it gives Oils' id 10. It gives an empty GUID when no category holds
  // the variant.
  TGUID GetActiveCategory() override {
    for (const auto& category : List)
      if (category->GetVariant(Active)) return category->Id();
    return {};
  }
  // Stores no category. It makes the category's own active variant the library's active one
  // through SetActiveVariant, which also sends the library's change message; an unknown id changes
  // nothing. For id 20 this makes B active.
  void SetActiveCategory(const TGUID& Value) override {
    if (const auto category = GetCategory(Value)) SetActiveVariant(category->GetActiveVariant());
  }
  TBrushCategoryList List;
};

class BrushSelectorBindingTest : public BrushTest {
 protected:
  // The categories are filled before the helper and the panel are built; the helper here is made
  // on this library, not on the base fixture's one.
  void SetUp() override {
    BrushTest::SetUp();
    Categorised->Fill();
    Helper = std::make_shared<TBrushSettingsHelper>(Categorised, nullptr, Factory);
    Frame = std::make_unique<TToolOptionsFrame>(
        CreateBrushToolOptionRows(std::make_shared<TToolsHelper>(Tools), Helper, Types, nullptr, Factory), Messenger);
    Selector = AttachBrushSelector(*Frame, Categorised.get(), nullptr, nullptr);
    Frame->resize(1000, 30);
    Frame->show();
  }
  void TearDown() override {
    Frame.reset();
    BrushTest::TearDown();
  }

  std::shared_ptr<TCategorisedLibrary> Categorised = std::make_shared<TCategorisedLibrary>(Messenger);
  std::shared_ptr<tooloptions_testing::TFakeTools> Tools = std::make_shared<tooloptions_testing::TFakeTools>();
  std::unique_ptr<TToolOptionsFrame> Frame;
  TQDLBrushSelector* Selector = nullptr;
};

TEST_F(BrushSelectorBindingTest, ShowsTheActiveBrushAndChoosesThroughTheLibrary) {
  ASSERT_NE(Selector, nullptr);
  EXPECT_EQ(Frame->Control("BrushSelector"), Selector) << "in the panel's place for it";
  // Active starts as A's id, which only Oils holds, so the category is 10 and the variant is A.
  EXPECT_EQ(Selector->Selected(TPart::Category), TGUID{10});
  EXPECT_EQ(Selector->Selected(TPart::Variant), Categorised->A->Id());
  EXPECT_EQ(Selector->CategoryText(), "Oils");
  // Every fake variant has the name "Variant".
  EXPECT_EQ(Selector->VariantText(), "Variant");

  TQDLBrushComboBox* box = Selector->ComboBox();
  box->DropDown();
  ASSERT_TRUE(box->DropDownOpen());
  ASSERT_EQ(box->View(TPart::Category)->ItemCount(), 2);
  EXPECT_EQ(box->View(TPart::Category)->Item(1)->text(), "Pencils");
  // Another category brings its own active variant into the library and the list.
  box->View(TPart::Category)->SelectItem(TGUID{20});
  EXPECT_EQ(Categorised->Active, Categorised->B->Id());
  EXPECT_EQ(Selector->Selected(TPart::Variant), Categorised->B->Id());
  EXPECT_EQ(Selector->CategoryText(), "Pencils");
  ASSERT_EQ(box->View(TPart::Variant)->ItemCount(), 1);
  EXPECT_EQ(box->View(TPart::Variant)->GetSelectedID(), Categorised->B->Id());
  box->CloseDropDown();

  // A brush chosen elsewhere (the Brush palette, a shortcut) shows at once.
  Categorised->SetActiveVariant(Categorised->A->Id());
  // No call reached the selector; it follows the library's active-change message alone.
  EXPECT_EQ(Selector->Selected(TPart::Category), TGUID{10});
  EXPECT_EQ(Selector->Selected(TPart::Variant), Categorised->A->Id());
  EXPECT_EQ(Selector->CategoryText(), "Oils");
}

// The selector's drop-down opens at the size every brush selector shares, with the
// category and variant styles of the service; its menu button shows the brushes' menu.
TEST_F(BrushSelectorBindingTest, TheSelectorServiceGivesSizeStylesMenuAndHint) {
  using TSel = TPresetManagerSelector;
  // The fake service holds the styles and sizes the combo box reads, and records each menu request
  // and each size stored back.
  auto service = std::make_shared<tooloptions_testing::TFakeSelectorHelper>();
  service->SetStyle(TSel::Variant, TQDLPresetViewStyle::Detailed);
  service->SetStyle(TSel::Category, TQDLPresetViewStyle::Icons);
  service->SetSize(TSel::Category, {460, 400});
  TToolOptionsFrame frame(
      CreateBrushToolOptionRows(std::make_shared<TToolsHelper>(Tools), Helper, Types, nullptr, Factory), Messenger);
  TQDLBrushSelector* selector = AttachBrushSelector(frame, Categorised.get(), nullptr, nullptr, service);
  TQDLBrushComboBox* box = selector->ComboBox();
  // The minimum size stays the same whatever the service holds; only the opened size comes from
  // the service.
  EXPECT_EQ(box->DropDownMinSize(), QSize(340, 156));
  EXPECT_EQ(selector->toolTip(), "Hint Category");

  box->DropDown();
  EXPECT_EQ(box->DropDownSize(), QSizeF(460, 400));
  EXPECT_EQ(box->Style(TPart::Category), TQDLPresetViewStyle::Icons);
  EXPECT_EQ(box->Style(TPart::Variant), TQDLPresetViewStyle::Detailed);
  // Depending on the combo box, the menu button sits in one shared place or on the variant part,
  // so the test takes whichever is in use.
  QToolButton* menu = box->CommonMenuInUse() ? box->CommonMenuButton() : box->Button(TPart::Variant, TQDLPresetComboBoxButton::Menu);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  menu->click();
  // One click gives one request, naming this selector and its variant part.
  ASSERT_EQ(service->Menus.size(), 1u);
  EXPECT_EQ(service->Menus[0].first, selector);
  EXPECT_EQ(service->Menus[0].second, TSel::Variant);
  // The size of the window resized while open is stored back under the category key when the
  // drop-down closes.
  box->DropDownWindow()->resize(500, 420);
  box->CloseDropDown();
  EXPECT_EQ(service->Sizes[TSel::Category], (TPresetSelectorSize{500, 420}));
}

// With no settings helper and no library, both lists stay empty and the category text stays blank,
// even with the drop-down open.
TEST_F(BrushSelectorBindingTest, WithoutALibraryTheSelectorStaysEmpty) {
  TToolOptionsFrame frame(
      CreateBrushToolOptionRows(std::make_shared<TToolsHelper>(Tools), nullptr, Types, nullptr, Factory), Messenger);
  TQDLBrushSelector* empty = AttachBrushSelector(frame, nullptr, nullptr, nullptr);
  empty->ComboBox()->DropDown();
  EXPECT_EQ(empty->ComboBox()->View(TPart::Category)->ItemCount(), 0);
  EXPECT_EQ(empty->ComboBox()->View(TPart::Variant)->ItemCount(), 0);
  EXPECT_TRUE(empty->CategoryText().isEmpty());
  empty->ComboBox()->CloseDropDown();
}

}  // namespace
}  // namespace velvorin::brush_testing
