// The Brush palette as the program makes it: its registered factory gives it the
// program's current colours, so switching the clone mode (the clone buttons, File >
// Clone) writes the colour-clone switch into the brush variant the brush tool paints
// with; and the program's blocking reaches it through its registered blockable object.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/tests/ProgramTypes.h"
#include "platform/ui/tests/TestApplication.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/Presets.h"
#include "presets/libraries/PresetId.h"
#include "services/interfaces/UserInteraction.h"
#include "testing/PrivateUserFolders.h"
#include "ui/mainwindow/interfaces/PaletteFactories.h"
#include "workspace/interfaces/Colors.h"
#include "ui/tooloptions/brush/BrushPalette.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;

TEST(ProgramPaletteLinksTest, TheCloneModeReachesTheVariantTheBrushToolPaintsWith) {
  testing::TestApplication();
  testing::TPrivateUserFolders folders;
  TContainer& container = testing::ProgramContainer();
  const fs::path root = fs::path(std::getenv("XDG_DATA_HOME")) / "links-brushes";
  fs::create_directories(root / "Pens");
  const TGUID id = CreateId();
  TBrushVariantXMLWriter((root / "Pens" / "Pen.xml").string())
      .WriteFile(id, "Pen", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  const auto library = container.Resolve<IBrushLibrary>();
  ASSERT_TRUE(library->LoadBrushes(root.string()));
  library->SetActiveVariant(id);
  ASSERT_EQ(container.Resolve<IPresets>()->Brushes(), library) << "the brush tool's library";

  std::unique_ptr<QWidget> palette(container.Resolve<IPaletteFrameFactory>("TBrushFrame")->Create());
  const auto colors = container.Resolve<IColors>();
  colors->SetCloneMode(true);
  EXPECT_EQ(library->GetVariant(id)->GetSettings().Color_Clone, 1);
  colors->SetCloneMode(false);
  EXPECT_EQ(library->GetVariant(id)->GetSettings().Color_Clone, 0);
  palette.reset();
  colors->SetCloneMode(true);
  EXPECT_EQ(library->GetVariant(id)->GetSettings().Color_Clone, 0) << "the link went with the palette";
  colors->SetCloneMode(false);
}

TEST(ProgramPaletteLinksTest, BlockingThePalettesOverlaysTheBrushPalette) {
  testing::TestApplication();
  TContainer& container = testing::ProgramContainer();
  std::unique_ptr<QWidget> widget(container.Resolve<IPaletteFrameFactory>("TBrushFrame")->Create());
  auto* palette = dynamic_cast<TBrushFrame*>(widget.get());
  ASSERT_NE(palette, nullptr);
  const auto interaction = container.Resolve<IUserInteraction>();
  interaction->Block(TInteraction::Palettes);
  EXPECT_TRUE(palette->Blocked());
  interaction->Unblock(TInteraction::Palettes);
  EXPECT_FALSE(palette->Blocked());
}

}  // namespace
}  // namespace velvorin
