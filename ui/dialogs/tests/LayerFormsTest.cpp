// The layer dialogs: blend and colour boxes, the names they propose, and the
// parameters they hand the layer commands.
#include "ui/dialogs/LayerForms.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "commands/FillLayerCommand.h"
#include "commands/LayerContentCommands.h"
#include "commands/tests/CommandFakes.h"
#include "commands/LayerPropertyCommands.h"
#include "commands/LayerStackCommands.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "document/tests/DocumentTestSupport.h"
#include "services/Preferences.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// Dereferences Parameter, so it must not be null; dynamic_cast on a reference throws std::bad_cast
// when the parameter is another type, and the result refers into *Parameter, so the unique_ptr
// must outlive its use, which is why the cases keep parameters in named variables.
template <class T>
const auto& ValuesOf(const std::unique_ptr<TCommandParameter>& Parameter) {
  return dynamic_cast<T&>(*Parameter).Values();
}

// Indices map to values and back; a value without an item gives -1 for blends and the Custom index
// 10 for colours, while index -1 gives Blend and index 10 gives the default colour.
TEST(LayerBoxesTest, BlendAndColourItems) {
  using M = TTesselBlendMode;
  EXPECT_EQ(BlendBoxIndex(M::LinearBurn), -1) << "no item";
  EXPECT_EQ(BlendBoxIndex(M::Substractive), 8) << "\"Linear burn\"";
  EXPECT_EQ(BlendBoxIndex(M::HardLight), 10);
  EXPECT_EQ(BlendBoxMode(8), M::Substractive);
  EXPECT_EQ(BlendBoxMode(-1), M::Blend);
  // The round trip holds for every item, so no two items name the same mode.
  for (int i = 0; i < int(BlendBoxItems().size()); ++i) EXPECT_EQ(BlendBoxIndex(BlendBoxMode(i)), i);
  EXPECT_EQ(ColorBoxIndex(TLayerColor::Create(1, 2, 3)), 10) << "Custom";
  EXPECT_EQ(ColorBoxIndex(TLayerColor::Create(255, 74, 74)), 2);
  EXPECT_EQ(ColorBoxColor(10), TLayerColor::Default());
}

class LayerFormsTest : public DocumentTest {
 protected:
  // Every case works on a fake active document, 400 by 300 at 72 in RGB8, shared with the forms
  // through FDocuments.
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
    auto data = std::make_unique<TDocumentData>("/a.vld", 400, 300, 72, TTesselColorMode::RGB8, "New", 10, false,
                                                "Velvorin");
    FDocuments->FActive = std::make_shared<testing::TFakeDocument>(std::move(data));
  }
  void TearDown() override {
    FDocuments->FActive.reset();
    DocumentTest::TearDown();
  }
  TDocumentData& Data() { return *FDocuments->FActive->Data(); }
  std::shared_ptr<testing::TFakeDocuments> FDocuments = std::make_shared<testing::TFakeDocuments>();
};

// The form reads name, blend mode, colour and position from the active layer, and GetParameter
// hands over whatever the controls hold when it is called.
TEST_F(LayerFormsTest, PropertiesOpenWithTheLayerAndHandItBack) {
  TPixelLayer* layer = AddPixel(Data(), "Sky", -1, 40, 30);
  layer->SetLocation(TFloatRect{10.5f, 3.5f, 50.5f, 33.5f});
  layer->SetBlendMode(TTesselBlendMode::HardLight);
  layer->SetColor(TLayerColor::Create(9, 9, 9));
  TLayerPropertiesForm form(nullptr, FDocuments, std::make_shared<TPreferences>());
  EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Sky"));
  EXPECT_EQ(form.BlendBox()->currentText(), QStringLiteral("Hard light"));
  EXPECT_EQ(form.ColorBox()->currentText(), QStringLiteral("Custom"));
  // Location 10.5, 3.5 becomes 10, 4.
  EXPECT_EQ(form.Position(), (TPoint{10, 4})) << "halves to even";
  form.NameEdit()->setText(QStringLiteral(""));
  // Blend index 2 is Multiply and colour index 1 a named colour, so both differ from the layer's
  // own.
  form.BlendBox()->setCurrentIndex(2);
  form.OpacityEdit()->SetValue(40);
  form.ColorBox()->setCurrentIndex(1);
  const auto parameter = form.GetParameter();
  const auto& v = ValuesOf<TSetLayerPropertiesCommandParameter>(parameter);
  EXPECT_EQ(v.FLayerIndex, Data().Layer()->ActiveIndex());
  EXPECT_EQ(v.FName, "") << "taken as typed";
  EXPECT_EQ(v.FBlendMode, TTesselBlendMode::Multiply);
  EXPECT_EQ(v.FOpacity, 40);
  EXPECT_EQ(TEventsPointHelper::ToPoint(v.FPosition), (TPoint{10, 4}));
}

// Two layers exist, so the proposed name is "Layer " followed by the pixel-layer count plus one.
TEST_F(LayerFormsTest, NewLayersProposeTheNextNames) {
  AddPixel(Data(), "A");
  AddPixel(Data(), "B");
  TNewPixelLayerForm pixel(nullptr, FDocuments);
  EXPECT_EQ(pixel.NameEdit()->text().toStdString(),
            "Layer " + std::to_string(Data().Statistics()->PixelLayerCount() + 1));
  pixel.OpacityEdit()->SetValue(50.5);
  pixel.BlendBox()->setCurrentIndex(4);
  auto parameter = pixel.GetParameter();
  EXPECT_EQ(ValuesOf<TNewLayerCommandParameter>(parameter).FStyle, TLayerStyle::Pixel);
  EXPECT_EQ(ValuesOf<TNewLayerCommandParameter>(parameter).FOpacity, 50) << "halves to even";
  EXPECT_EQ(ValuesOf<TNewLayerCommandParameter>(parameter).FBlendMode, TTesselBlendMode::Screen);
  // The group form's parameter carries opacity 0 and blend mode Custom.
  TNewGroupLayerForm group(nullptr, FDocuments);
  EXPECT_EQ(group.NameEdit()->text(), QStringLiteral("Group 1"));
  parameter = group.GetParameter();
  EXPECT_EQ(ValuesOf<TNewLayerCommandParameter>(parameter).FStyle, TLayerStyle::Group);
  EXPECT_EQ(ValuesOf<TNewLayerCommandParameter>(parameter).FOpacity, 0);
  EXPECT_EQ(ValuesOf<TNewLayerCommandParameter>(parameter).FBlendMode, TTesselBlendMode::Custom);
  FDocuments->FActive.reset();
  TNewPixelLayerForm none(nullptr, FDocuments);
  EXPECT_TRUE(none.NameEdit()->text().isEmpty()) << "no document, no name";
}

TEST_F(LayerFormsTest, LockAndFill) {
  AddPixel(Data(), "A");
  // Checking All disables the Position box, yet the parameter keeps both locks already checked.
  TLockGroupedLayerForm lock(nullptr, FDocuments);
  lock.PositionBox()->setChecked(true);
  lock.AllBox()->setChecked(true);
  EXPECT_FALSE(lock.PositionBox()->isEnabled());
  // FValue is copied out before the temporary parameter is destroyed at the end of this statement.
  const auto locking = ValuesOf<TLockGroupedLayerCommandParameter>(lock.GetParameter()).FValue;
  EXPECT_EQ(locking, (TLayerLocking{TLayerLock::Position, TLayerLock::All}));

  // The fill form opens on contents index 0 with opacity 100; index 3 gives a plain colour fill
  // with 127 in each channel.
  TFillLayerForm fill(nullptr, FDocuments, std::make_shared<testing::TFakeColors>(),
                      std::make_shared<command_testing::TFakeGradientLibrary>(), std::make_shared<testing::TNoPreviews>());
  EXPECT_EQ(fill.ContentsBox()->currentIndex(), 0);
  EXPECT_EQ(fill.OpacityEdit()->Value(), 100);
  fill.ContentsBox()->setCurrentIndex(3);
  fill.PreserveOpacityBox()->setChecked(true);
  const auto parameter = fill.GetParameter();
  const auto& v = ValuesOf<TFillLayerCommandParameter>(parameter);
  const TColorRGB8 gray = TEventsColorRGB8Helper::ToColor(v.FColor1);
  EXPECT_EQ(gray.R, 127);
  EXPECT_EQ(gray.G, 127);
  EXPECT_EQ(gray.B, 127);
  EXPECT_TRUE(v.FPreserveOpacity);
  EXPECT_EQ(v.FKind, TFillLayerKind::Color);
}

// The gradient box shows only for the gradient item, and while it shows the form grows to
// ClientHeightGradient and the impasto box moves down to y 78.
TEST_F(LayerFormsTest, FillWithAGradientFromForegroundToBackground) {
  AddPixel(Data(), "A");
  const auto gradients = std::make_shared<command_testing::TFakeGradientLibrary>();
  const auto colors = std::make_shared<testing::TFakeColors>();
  TFillLayerForm fill(nullptr, FDocuments, colors, gradients, std::make_shared<testing::TNoPreviews>());
  EXPECT_EQ(fill.height(), TFillLayerForm::ClientHeight);
  EXPECT_TRUE(fill.GradientBox()->isHidden());
  // The fake library's one gradient is listed, and the form starts on the library's active one.
  ASSERT_EQ(fill.GradientBox()->count(), 1);
  EXPECT_EQ(fill.GradientBox()->itemText(0), QStringLiteral("Two"));
  EXPECT_EQ(fill.Gradient(), command_testing::TFakeGradientLibrary::FGradientId) << "the library's active gradient";

  fill.ContentsBox()->setCurrentIndex(TFillLayerForm::GradientItem);
  EXPECT_FALSE(fill.GradientBox()->isHidden());
  EXPECT_EQ(fill.height(), TFillLayerForm::ClientHeightGradient);
  EXPECT_EQ(fill.ImpastoBox()->y(), 78);
  fill.ImpastoBox()->setChecked(true);
  const auto parameter = fill.GetParameter();
  const auto& v = ValuesOf<TFillLayerCommandParameter>(parameter);
  EXPECT_EQ(v.FKind, TFillLayerKind::Gradient);
  // A gradient fill carries the gradient's id, the foreground colour as FColor1 and the background
  // as FColor2.
  EXPECT_EQ(TEventsGUIDHelper::ToGUID(v.FGradient), command_testing::TFakeGradientLibrary::FGradientId);
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(v.FColor1).B, colors->FForeground.B);
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(v.FColor2).R, colors->FBackground.R);
  EXPECT_TRUE(v.FImpasto);
  // The single layer added is index 0.
  EXPECT_EQ(v.FLayerIndex, 0);

  // Index 2 hides the gradient box, restores ClientHeight and turns the kind back to Color.
  fill.ContentsBox()->setCurrentIndex(2);
  EXPECT_TRUE(fill.GradientBox()->isHidden());
  EXPECT_EQ(fill.height(), TFillLayerForm::ClientHeight);
  EXPECT_EQ(ValuesOf<TFillLayerCommandParameter>(fill.GetParameter()).FKind, TFillLayerKind::Color);
}

// FDstDocument is -2 for this document and -1 for a new one, and only the name edit that belongs
// to the chosen target is enabled.
TEST_F(LayerFormsTest, DuplicateLayerIntoThisOrANewDocument) {
  AddPixel(Data(), "Sky");
  TDuplicateLayerForm form(nullptr, FDocuments);
  EXPECT_EQ(form.TargetDocumentBox()->count(), 2) << "this document and New";
  EXPECT_EQ(form.NewNameEdit()->text(), QStringLiteral("Sky Copy"));
  EXPECT_FALSE(form.TargetNameEdit()->isEnabled());
  form.NewNameEdit()->setText(QStringLiteral(""));
  auto parameter = form.GetParameter();
  // An emptied name falls back to the proposed "Sky Copy".
  EXPECT_EQ(ValuesOf<TDuplicateLayerCommandParameter>(parameter).FNewName, "Sky Copy");
  EXPECT_EQ(ValuesOf<TDuplicateLayerCommandParameter>(parameter).FDstDocument, -2);
  form.TargetDocumentBox()->setCurrentIndex(1);
  EXPECT_TRUE(form.TargetNameEdit()->isEnabled());
  EXPECT_FALSE(form.NewNameEdit()->isEnabled());
  form.TargetNameEdit()->setText(QStringLiteral("Copy/Sky"));
  parameter = form.GetParameter();
  // A slash in the typed name becomes an underscore.
  EXPECT_EQ(ValuesOf<TDuplicateLayerCommandParameter>(parameter).FNewName, "Copy_Sky");
  EXPECT_EQ(ValuesOf<TDuplicateLayerCommandParameter>(parameter).FDstDocument, -1);
}

}  // namespace
}  // namespace velvorin
