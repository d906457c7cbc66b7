// The colour set's sort window and the window that deletes one of the user's palettes
// layouts: their defaults, what they hand back, and which layouts are offered.
#include "ui/dialogs/ColorSetForms.h"

#include <gtest/gtest.h>

#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/TrackBarEdit.h"
#include "commands/CaptureCommands.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// The form gets a null localization here; its controls are found by object name, so renaming them
// in the form breaks this test.
TEST(SortColorSetFormTest, OpensOnHueDescendingAndReadsBackTheChoice) {
  testing::Application();
  TSortColorSetForm form(nullptr);
  EXPECT_EQ(form.Order(), TColorSetSortOrder::Hue);
  EXPECT_TRUE(form.Dsc());
  form.findChild<TQDLRadioButton*>(QStringLiteral("SaturationBtn"))->setChecked(true);
  form.findChild<TQDLCheckBox*>(QStringLiteral("DscBox"))->setChecked(false);
  EXPECT_EQ(form.Order(), TColorSetSortOrder::Saturation);
  EXPECT_FALSE(form.Dsc());
  // 7 is not one of the orders; the form falls back to Luminance.
  form.SetOrder(TColorSetSortOrder(7));
  EXPECT_EQ(form.Order(), TColorSetSortOrder::Luminance) << "a value outside the orders selects Luminance";
  form.SetOrder(TColorSetSortOrder::Hue);
  EXPECT_EQ(form.Order(), TColorSetSortOrder::Hue);
}

// GetParameter returns the command's base parameter type, so it is cast to the capture parameter
// to read its fields.
TEST(CaptureColorSetFormTest, OpensAtHalfToleranceOnAllLayersReplacingTheSet) {
  testing::Application();
  TCaptureColorSetForm form(nullptr);
  auto parameter = form.GetParameter();
  auto* values = dynamic_cast<TCaptureColorSetCommandParameter*>(parameter.get());
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->FTolerance, 50);
  EXPECT_TRUE(values->FAllLayers);
  EXPECT_TRUE(values->FReplaceColorSet);
  form.ToleranceEdit()->SetValue(12);
  form.AllLayersBox()->setChecked(false);
  form.ReplaceBox()->setChecked(false);
  // A fresh parameter reflects the controls as they are now.
  parameter = form.GetParameter();
  values = dynamic_cast<TCaptureColorSetCommandParameter*>(parameter.get());
  EXPECT_EQ(values->FTolerance, 12);
  EXPECT_FALSE(values->FAllLayers);
  EXPECT_FALSE(values->FReplaceColorSet);
}

// A minimal in-memory layout library. Only Items carries data; every other member returns a fixed
// answer.
class TLayouts : public IPalettesLayoutLibrary {
 public:
  class TItem : public IPalettesLayoutItem {
   public:
    // The id goes into the last byte of D4, so each item gets a distinct GUID that is otherwise
    // zero.
    TItem(uint8_t Id, std::string Name, bool ReadOnly) : FName(std::move(Name)), FReadOnly(ReadOnly) { FId.D4[7] = Id; }
    TGUID Id() override { return FId; }
    std::string GetName() override { return FName; }
    bool IsReadOnly() override { return FReadOnly; }
    std::optional<TPalettesLayoutData> GetData() override { return TPalettesLayoutData{}; }
    bool DeleteData() override { return true; }
    TGUID FId{};
    std::string FName;
    bool FReadOnly;
  };
  bool LoadPresets(const std::string&) override { return true; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  TPalettesLayoutData GetActiveData() override { return {}; }
  void SetActiveData(const TPalettesLayoutData*) override {}
  std::vector<std::shared_ptr<IPalettesLayoutItem>> Items() override { return FItems; }
  int32_t IndexOf(const std::string&) override { return -1; }
  std::shared_ptr<IPalettesLayoutItem> GetItem(const TGUID&) override { return nullptr; }
  bool DeleteItem(const TGUID&) override { return false; }
  bool AddItem(const std::string&, const TPalettesLayoutData&) override { return false; }
  std::vector<std::shared_ptr<IPalettesLayoutItem>> FItems;
};

// Preset names come back marked, so the test sees they were translated.
class TPresetLocalization : public testing::TPlainLocalization {
 public:
  // The brackets show that a name passed through TranslatePreset.
  std::string TranslatePreset(const std::string& Input) override { return "[" + Input + "]"; }
};

TEST(DeletePalettesLayoutFormTest, OffersTheUsersLayoutsInLibraryOrder) {
  testing::Application();
  // The form helper keeps the first translation service for the process: a plain one,
  // so the other tests' texts stay as written.
  TSortColorSetForm first(std::make_shared<testing::TPlainLocalization>());
  auto layouts = std::make_shared<TLayouts>();
  // Read-only and writable layouts alternate, so the form must both skip the read-only ones and
  // keep library order.
  layouts->FItems = {std::make_shared<TLayouts::TItem>(1, "Default", true),
                     std::make_shared<TLayouts::TItem>(2, "Painting", false),
                     std::make_shared<TLayouts::TItem>(3, "Minimal", true),
                     std::make_shared<TLayouts::TItem>(4, "Sketching", false)};
  // True because at least one layout is not read-only.
  EXPECT_TRUE(HasDeletablePalettesLayout(*layouts));
  TDeletePalettesLayoutForm form(std::make_shared<TPresetLocalization>(), layouts);
  // Only Painting and Sketching are writable, so the box lists two entries.
  ASSERT_EQ(form.PresetBox()->count(), 2);
  EXPECT_EQ(form.PresetBox()->itemText(0), QStringLiteral("[Painting]"));
  EXPECT_EQ(form.PresetBox()->itemText(1), QStringLiteral("[Sketching]"));
  // The first entry starts selected. Box index 0 maps to FItems[1] and index 1 maps to FItems[3].
  EXPECT_EQ(form.Preset(), layouts->FItems[1]->Id());
  form.PresetBox()->setCurrentIndex(1);
  EXPECT_EQ(form.Preset(), layouts->FItems[3]->Id());

  // Only the two read-only layouts remain.
  layouts->FItems = {layouts->FItems[0], layouts->FItems[2]};
  EXPECT_FALSE(HasDeletablePalettesLayout(*layouts)) << "only read-only layouts: nothing to offer";
}

}  // namespace
}  // namespace velvorin
