// The selection dialogs: the documents and saved selections they list, what they
// enable, and the parameters they hand the selection commands.
#include "ui/dialogs/SelectionForms.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "commands/SelectionCommands.h"
#include "document/SelectionAccess.h"
#include "document/Selections.h"
#include "document/Statistics.h"
#include "document/tests/DocumentTestSupport.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Labl.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

using M = TTesselSelectionAddMode;

// Downcasts a parameter to its concrete type and returns its Values(). A wrong type throws
// std::bad_cast and fails the test. The result refers into the parameter, which is why most tests
// keep the parameter in a local before reading fields.
template <class T>
const auto& ValuesOf(const std::unique_ptr<TCommandParameter>& Parameter) {
  return dynamic_cast<T&>(*Parameter).Values();
}

class SelectionFormsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The dialogs need a running application.
    testing::Application();
  }
  void TearDown() override {
    // Closes the fake windows before the base fixture tears down the document environment.
    FDocuments->CloseAll();
    DocumentTest::TearDown();
  }
  // The first document added is the active one.
  TDocumentData& AddDocument(int32_t ID, const char* File, int32_t Width, int32_t Height,
                             std::vector<const char*> Saved = {}) {
    // Each document gets a fixed resolution and colour mode. Every name in Saved becomes a saved
    // selection of the same 10×10 rectangle.
    auto data = std::make_unique<TDocumentData>(File, Width, Height, 72, TTesselColorMode::RGB8, "New", 10, false,
                                                "Velvorin");
    for (const char* name : Saved) data->Selections()->Add(name, TRect{0, 0, 10, 10});
    // The active document is read before adding and restored afterwards. This keeps the first
    // added document active whatever AddWindow does; with no earlier document, the new one stays
    // active.
    const auto first = FDocuments->GetActive();
    auto window = FDocuments->AddWindow(
        std::make_shared<testing::TDocumentWindow>(ID, std::shared_ptr<TDocumentData>(std::move(data))));
    if (first) FDocuments->SetActive(first->ID());
    // Returns the data held by the window, which is the copy the forms read.
    return *window->Data();
  }
  static QStringList Items(const QComboBox* Box) {
    // Collects the item texts in list order, so comparisons also check ordering.
    QStringList items;
    for (int i = 0; i < Box->count(); ++i) items << Box->itemText(i);
    return items;
  }
  // Holds the fake document windows that the forms list and read from.
  std::shared_ptr<testing::TDocumentWindows> FDocuments = std::make_shared<testing::TDocumentWindows>();
};

TEST_F(SelectionFormsTest, PropertiesRenameTheActiveSavedSelection) {
  TDocumentData& data = AddDocument(7, "/pictures/a.vld", 100, 100, {"Sky", "Tree"});
  data.Selections()->SetActiveIndex(0);
  // The form starts with the name of the active saved selection, index 0.
  TSelectionPropertiesForm form(nullptr, FDocuments);
  EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Sky"));
  form.NameEdit()->setText(QStringLiteral(" new/name "));
  const auto parameter = form.GetParameter();
  const auto& v = ValuesOf<TSetSelectionPropertiesCommandParameter>(parameter);
  EXPECT_EQ(v.FSelectionIndex, 0);
  // GetParameter passes the edited name through without trimming or replacing characters.
  EXPECT_EQ(v.FName, " new/name ") << "taken as typed";
}

TEST_F(SelectionFormsTest, DuplicateListsEveryDocumentAndNew) {
  AddDocument(7, "/pictures/a.vld", 100, 100, {"Mask"});
  AddDocument(8, "/pictures/b.vld", 50, 50);
  AddDocument(9, "/pictures/c.vld", 100, 100);
  TDuplicateSelectionForm form(nullptr, FDocuments);
  // Every open document is listed by file name whatever its size, and New comes last at index 3.
  EXPECT_EQ(Items(form.TargetDocumentBox()),
            (QStringList{QStringLiteral("a.vld"), QStringLiteral("b.vld"), QStringLiteral("c.vld"), QStringLiteral("New")}));
  EXPECT_EQ(form.OriginalNameLabel()->text(), QStringLiteral("Mask"));
  // The default copy name is the original name followed by " Copy".
  EXPECT_EQ(form.NewNameEdit()->text(), QStringLiteral("Mask Copy"));
  EXPECT_TRUE(form.NewNameEdit()->isEnabled());
  EXPECT_FALSE(form.TargetNameEdit()->isEnabled());

  // Each case names a target index, texts to type (null leaves the edit as the previous case left
  // it), and the invert setting. It also gives the document ID and name the parameter should
  // carry.
  struct Case {
    int Target;
    const char* NewName;
    const char* TargetName;
    bool Invert;
    int32_t Destination;
    std::string Name;
  };
  // A new target document takes the next untitled number, NewCount() + 1.
  const std::string untitled = "Untitled " + std::to_string(TDocumentData::NewCount() + 1);
  // Indexes 0 to 2 map to documents 7, 8 and 9, and New (index 3) maps to -1. An empty copy name
  // falls back to "Mask Copy". With New, the target document's name is taken instead, and "a/b"
  // becomes "a_b".
  const Case cases[] = {
      {0, nullptr, nullptr, false, 7, "Mask Copy"},
      {1, "x:y", nullptr, true, 8, "x:y"},
      {2, "", nullptr, false, 9, "Mask Copy"},
      {3, nullptr, nullptr, false, -1, untitled},
      {3, nullptr, "a/b", true, -1, "a_b"},
  };
  // All cases run on one form, so edit texts carry over between cases. The "x:y" name is not
  // compared because the platform decides whether the colon is replaced.
  for (const Case& c : cases) {
    form.TargetDocumentBox()->setCurrentIndex(c.Target);
    // Choosing New enables the target name and disables the copy name; any other target does the
    // opposite.
    EXPECT_EQ(form.TargetNameEdit()->isEnabled(), c.Target == 3);
    EXPECT_EQ(form.NewNameEdit()->isEnabled(), c.Target != 3);
    if (c.NewName) form.NewNameEdit()->setText(QString::fromUtf8(c.NewName));
    if (c.TargetName) form.TargetNameEdit()->setText(QString::fromUtf8(c.TargetName));
    form.InvertBox()->setChecked(c.Invert);
    const auto parameter = form.GetParameter();
    const auto& v = ValuesOf<TDuplicateSelectionCommandParameter>(parameter);
    EXPECT_EQ(v.FSelectionIndex, 0);
    EXPECT_EQ(v.FDstDocument, c.Destination) << c.Target;
    EXPECT_EQ(v.FInvert, c.Invert);
    // Characters that files cannot carry are replaced where the platform forbids them.
    if (c.Name != "x:y") EXPECT_EQ(v.FNewName, c.Name) << c.Target;
  }
}

TEST_F(SelectionFormsTest, FeatherAndModifyStartValuesAndRanges) {
  TFeatherSelectionForm feather(nullptr);
  // The feather radius starts at 20 and is limited to the range 1 to 1000.
  EXPECT_EQ(feather.RadiusEdit()->Value(), 20);
  EXPECT_EQ(feather.RadiusEdit()->MinValue(), 1);
  EXPECT_EQ(feather.RadiusEdit()->MaxValue(), 1000);
  feather.RadiusEdit()->SetValue(5000);
  // Values outside the range are clamped in the parameter: 5000 becomes 1000 and 0 becomes 1.
  EXPECT_EQ(ValuesOf<TFeatherSelectionCommandParameter>(feather.GetParameter()).FRadius, 1000);
  feather.RadiusEdit()->SetValue(0);
  EXPECT_EQ(ValuesOf<TFeatherSelectionCommandParameter>(feather.GetParameter()).FRadius, 1);

  TModifySelectionForm modify(nullptr);
  // Modify starts with Contract by 10.
  EXPECT_TRUE(modify.ContractBtn()->isChecked());
  EXPECT_EQ(modify.ValueEdit()->Value(), 10);
  auto parameter = modify.GetParameter();
  EXPECT_EQ(ValuesOf<TModifySelectionCommandParameter>(parameter).FKind, TModifySelectionKind::Contract);
  EXPECT_EQ(ValuesOf<TModifySelectionCommandParameter>(parameter).FValue, 10);
  // The buttons are radio buttons, so checking Expand clears Contract.
  modify.ExpandBtn()->setChecked(true);
  modify.ValueEdit()->SetValue(33);
  parameter = modify.GetParameter();
  EXPECT_EQ(ValuesOf<TModifySelectionCommandParameter>(parameter).FKind, TModifySelectionKind::Expand);
  EXPECT_EQ(ValuesOf<TModifySelectionCommandParameter>(parameter).FValue, 33);
}

TEST_F(SelectionFormsTest, LoadListsOnlyDocumentsOfTheSameSizeWithSavedSelections) {
  // The active document is 100×100 with saved selection "Two" active.
  TDocumentData& active = AddDocument(7, "/a.vld", 100, 100, {"One", "Two"});
  active.Selections()->SetActiveIndex(1);
  AddDocument(8, "/b.vld", 50, 50, {"Small"});
  AddDocument(9, "/c.vld", 100, 100);
  AddDocument(10, "/d.vld", 100, 100, {"Same"});
  TLoadSelectionForm form(nullptr, FDocuments);
  // Only documents matching the active document's 100×100 size that also have saved selections are
  // listed. That keeps a (the active one) and d, and drops b for its size and c for having none.
  EXPECT_EQ(Items(form.DocumentBox()), (QStringList{QStringLiteral("a.vld"), QStringLiteral("d.vld")}));
  EXPECT_EQ(Items(form.SelectionBox()), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
  EXPECT_EQ(form.SelectionBox()->currentIndex(), 1) << "the active saved selection";
  EXPECT_TRUE(form.OperationBtn(M::Normal)->isChecked());
  // With no selection in the active document, only Normal is enabled; combining with nothing makes
  // no sense.
  EXPECT_FALSE(form.OperationBtn(M::Add)->isEnabled()) << "no active selection: only a new one";
  EXPECT_FALSE(form.OperationBtn(M::Cut)->isEnabled());

  auto parameter = form.GetParameter();
  // -2 stands for the active document, as the message says, rather than its ID 7.
  EXPECT_EQ(ValuesOf<TLoadSelectionCommandParameter>(parameter).FSrcDocument, -2) << "the active document";
  EXPECT_EQ(ValuesOf<TLoadSelectionCommandParameter>(parameter).FSelectionsIndex, 1);
  // Switching the document refills the selection box with that document's saved selections.
  form.DocumentBox()->setCurrentIndex(1);
  EXPECT_EQ(Items(form.SelectionBox()), (QStringList{QStringLiteral("Same")}));
  form.InvertBox()->setChecked(true);
  parameter = form.GetParameter();
  const auto& v = ValuesOf<TLoadSelectionCommandParameter>(parameter);
  // Any other document is referred to by its ID.
  EXPECT_EQ(v.FSrcDocument, 10);
  EXPECT_EQ(v.FSelectionsIndex, 0);
  EXPECT_EQ(v.FMode, M::Normal);
  EXPECT_TRUE(v.FInvert);
}

TEST_F(SelectionFormsTest, LoadOffersEveryOperationWithAnActiveSelection) {
  TDocumentData& active = AddDocument(7, "/a.vld", 100, 100, {"One"});
  // Creating a mask gives the document an active selection, which enables all combining modes.
  active.Selection()->CreateMask(TRect{10, 10, 20, 20}, 32768);
  TLoadSelectionForm form(nullptr, FDocuments);
  for (M mode : {M::Normal, M::Add, M::Subtract, M::Cut}) {
    EXPECT_TRUE(form.OperationBtn(mode)->isEnabled());
    form.OperationBtn(mode)->setChecked(true);
    // Each mode that is checked is the one reported in the parameter.
    EXPECT_EQ(ValuesOf<TLoadSelectionCommandParameter>(form.GetParameter()).FMode, mode);
  }
}

TEST_F(SelectionFormsTest, SaveIntoNewOrExistingSavedSelections) {
  TDocumentData& active = AddDocument(7, "/a.vld", 100, 100, {"One", "Two", "Three"});
  active.Selections()->SetActiveIndex(2);
  TSaveSelectionForm form(nullptr, FDocuments);
  // The active document's saved selections are listed, followed by New at the end.
  EXPECT_EQ(Items(form.SelectionBox()),
            (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("New")}));
  EXPECT_EQ(form.SelectionBox()->currentIndex(), 2);
  // The destination name is only needed when saving as New.
  EXPECT_FALSE(form.DestinationNameEdit()->isEnabled());
  EXPECT_TRUE(form.OperationBtn(M::Subtract)->isEnabled());
  form.OperationBtn(M::Subtract)->setChecked(true);
  auto parameter = form.GetParameter();
  EXPECT_EQ(ValuesOf<TSaveSelectionCommandParameter>(parameter).FSelectionsIndex, 2);
  EXPECT_EQ(ValuesOf<TSaveSelectionCommandParameter>(parameter).FMode, M::Subtract);
  EXPECT_EQ(ValuesOf<TSaveSelectionCommandParameter>(parameter).FDstDocument, -2);

  // Choosing New forces Normal mode and disables the modes that combine with an existing saved
  // selection.
  form.SelectionBox()->setCurrentIndex(3);
  EXPECT_TRUE(form.DestinationNameEdit()->isEnabled());
  EXPECT_TRUE(form.OperationBtn(M::Normal)->isChecked()) << "New forces a new selection";
  EXPECT_FALSE(form.OperationBtn(M::Add)->isEnabled());
  EXPECT_FALSE(form.OperationBtn(M::Subtract)->isEnabled());
  parameter = form.GetParameter();
  const auto& v = ValuesOf<TSaveSelectionCommandParameter>(parameter);
  // -1 stands for a new saved selection.
  EXPECT_EQ(v.FSelectionsIndex, -1);
  // The default name numbers the new selection one past the document's selection count.
  EXPECT_EQ(v.FName, "Selection " + std::to_string(active.Statistics()->SelectionCount() + 1));
  EXPECT_EQ(v.FMode, M::Normal);
  form.DestinationNameEdit()->setText(QStringLiteral("a/b"));
  // The slash is replaced with an underscore, just as for new document names.
  EXPECT_EQ(ValuesOf<TSaveSelectionCommandParameter>(form.GetParameter()).FName, "a_b");
}

TEST_F(SelectionFormsTest, SaveIntoADocumentWithoutSavedSelectionsOffersOnlyNew) {
  AddDocument(7, "/a.vld", 100, 100);
  TSaveSelectionForm form(nullptr, FDocuments);
  // With no saved selections, New is the only item, so it is selected from the start.
  EXPECT_EQ(Items(form.SelectionBox()), (QStringList{QStringLiteral("New")}));
  EXPECT_TRUE(form.DestinationNameEdit()->isEnabled());
  EXPECT_EQ(ValuesOf<TSaveSelectionCommandParameter>(form.GetParameter()).FSelectionsIndex, -1);
}

}  // namespace
}  // namespace velvorin
