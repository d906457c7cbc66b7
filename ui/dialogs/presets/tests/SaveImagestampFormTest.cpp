// The window that names an image stamp before it is captured: one element or a grid
// of them, the element size from the document, the warning for a grid that does not
// divide the document, and the preview with the grid over the selected area.
#include <gtest/gtest.h>

#include <QApplication>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "platform/ui/tests/TestApplication.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "tessel/MemoryManager.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Edit.h"
#include "ui/controls/PreviewPanel.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/presets/SaveImagestampForm.h"
#include "ui/dialogs/presets/tests/Grabs.h"

namespace velvorin::transfer_testing {
namespace {

class SaveImagestampFormTest : public TransferTest {
 protected:
  void SetUp() override {
    testing::TestApplication();
    TransferTest::SetUp();
    // Documents keep their pixels in tiles of the engine's memory manager.
    Manager = std::make_unique<TTesselMemoryManager>();
    Manager->SetMaxMemoryByte(64 << 20);
    Manager->SetTempDir(Root.string());
    Manager->SetTempName("Swap");
    Manager->Initialize(TTesselMemoryManagerAllocator::Default);
  }
  void TearDown() override {
    Manager.reset();
    TransferTest::TearDown();
  }
  // A document of that size with a coloured background, all of it selected.
  std::unique_ptr<TDocumentData> Document(int32_t Width, int32_t Height) {
    auto data = std::make_unique<TDocumentData>("", Width, Height, 96, TTesselColorMode::RGB8, "Stamp", 0, false,
                                                "Velvorin");
    EXPECT_TRUE(data->Layer()->NewBackground("Background", TColorRGB8{40, 160, 220}, TLayerColor::Default()));
    data->Selection()->CreateMask(TRect{0, 0, Width, Height}, TColorGray16{32768});
    return data;
  }

  std::unique_ptr<TTesselMemoryManager> Manager;
};

TEST_F(SaveImagestampFormTest, OneElementUnlessMultipleAreAsked) {
  const auto document = Document(101, 100);
  TSaveImagestampForm form(document.get(), Preferences, Localization);
  form.SetValue("  Leaves ");
  EXPECT_EQ(form.Value(), "Leaves");
  EXPECT_EQ(form.SegmentCount(), 1);
  EXPECT_EQ(form.SegmentSize(), (TSize{0, 0}));
  EXPECT_FALSE(form.VerticalEdit()->isEnabled());
  EXPECT_FALSE(form.WarningShown());

  form.MultipleElementsBox()->setChecked(true);
  EXPECT_TRUE(form.VerticalEdit()->isEnabled());
  EXPECT_EQ(form.SegmentCount(), 4);  // 2 x 2
  EXPECT_EQ(form.SegmentSize(), (TSize{51, 50}));
  EXPECT_TRUE(form.WarningShown());  // 101 is no multiple of 51

  form.VerticalEdit()->SetValue(3);
  EXPECT_EQ(form.TotalEdit()->Value(), 6);  // columns times rows
  form.HorizontalEdit()->SetValue(4);
  EXPECT_EQ(form.TotalEdit()->Value(), 12);
  form.TotalEdit()->SetValue(5);  // fewer elements than cells
  EXPECT_EQ(form.SegmentCount(), 5);
  EXPECT_EQ(form.VerticalEdit()->Value(), 3);
  EXPECT_EQ(form.SegmentSize(), (TSize{34, 25}));
}

TEST_F(SaveImagestampFormTest, CellsPastTheCountAreDimmed) {
  const auto document = Document(100, 100);
  TSaveImagestampForm form(document.get(), Preferences, Localization);
  form.show();
  QApplication::processEvents();
  form.MultipleElementsBox()->setChecked(true);
  EXPECT_FALSE(form.WarningShown());  // 2 x 2 divides 100 x 100
  form.TotalEdit()->SetValue(3);
  const QImage& surface = form.Preview()->Preview();
  ASSERT_GT(surface.width(), 10);
  const int w = surface.width(), h = surface.height();
  const QColor kept = surface.pixelColor(w / 4, h / 4);     // first cell
  const QColor dimmed = surface.pixelColor(3 * w / 4, 3 * h / 4);  // fourth cell
  EXPECT_EQ(kept.red(), 220);
  EXPECT_EQ(dimmed.red(), 220 - 64);
  EXPECT_EQ(dimmed.green(), 160 - 64);
  EXPECT_EQ(surface.pixelColor(w / 2, 3).rgba(), 0xFFFFB500u);  // the grid line between the columns
}

TEST_F(SaveImagestampFormTest, WithoutADocumentThePreviewStaysEmpty) {
  TSaveImagestampForm form(nullptr, Preferences, Localization);
  EXPECT_EQ(form.SegmentSize(), (TSize{0, 0}));
  form.MultipleElementsBox()->setChecked(true);
  EXPECT_EQ(form.SegmentSize(), (TSize{0, 0}));
  EXPECT_FALSE(form.WarningShown());
}

TEST_F(SaveImagestampFormTest, KeepsScreenshots) {
  const auto document = Document(120, 90);
  testing::KeepStyledGrabs("saveimagestamp", [&] {
    auto form = std::make_unique<TSaveImagestampForm>(document.get(), Preferences, Localization);
    form->SetValue("New imagestamp");
    form->MultipleElementsBox()->setChecked(true);
    form->VerticalEdit()->SetValue(4);
    form->TotalEdit()->SetValue(6);
    return form;
  });
}

}  // namespace
}  // namespace velvorin::transfer_testing
