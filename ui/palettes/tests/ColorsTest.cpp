// The current colours: changes announced once and only when something changed, the
// active colour, swapping and defaults, and the session keys.
#include <gtest/gtest.h>

#include "services/Messenger.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/ColorsSession.h"

namespace velvorin {
namespace {

// Counts each of the three announcements TColors sends; Messenger is declared before Colors so it
// is built first and can be passed in, and the listeners capture this, so a scene is used in place
// and never copied.
struct TColorsScene {
  TColorsScene() {
    Messenger->Subscribe<TColorsColorChanged>(
        MakeListener<TColorsColorChanged>([this](const void*, const TColorsColorChanged&) { ++ColorChanges; }));
    Messenger->Subscribe<TColorsActiveChanged>(
        MakeListener<TColorsActiveChanged>([this](const void*, const TColorsActiveChanged&) { ++ActiveChanges; }));
    Messenger->Subscribe<TColorsCloneModeChanged>(
        MakeListener<TColorsCloneModeChanged>([this](const void*, const TColorsCloneModeChanged&) { ++CloneChanges; }));
  }
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  TColors Colors{Messenger};
  int ColorChanges = 0, ActiveChanges = 0, CloneChanges = 0;
};

// In session form this saves as "FF8000": red 255 (FF), green 128 (80), blue 0 (00), written red
// first.
constexpr TColorRGB8 Orange{0, 128, 255};  // B, G, R

TEST(ColorsTest, AnnouncesOnlyRealChanges) {
  TColorsScene scene;
  scene.Colors.SetForegroundColor(DefaultForegroundColor);
  EXPECT_EQ(scene.ColorChanges, 0);
  scene.Colors.SetForegroundColor(Orange);
  EXPECT_EQ(scene.ColorChanges, 1);
  EXPECT_TRUE(SameColor(scene.Colors.GetForegroundColor(), Orange));
  // Both calls repeat the starting state, foreground active and clone mode off, so neither may
  // announce.
  scene.Colors.SetActive(TActiveColor::Foreground);
  scene.Colors.SetCloneMode(false);
  EXPECT_EQ(scene.ActiveChanges + scene.CloneChanges, 0);
  scene.Colors.SetCloneMode(true);
  EXPECT_EQ(scene.CloneChanges, 1);
  EXPECT_TRUE(scene.Colors.GetCloneMode());
}

// Either colour, set as the active one, is announced once per real change.
TEST(ColorsTest, AnnouncesEachChangeOfEitherColourOnce) {
  for (const TActiveColor active : {TActiveColor::Foreground, TActiveColor::Background}) {
    SCOPED_TRACE(int(active));
    TColorsScene scene;
    scene.Colors.SetActive(active);
    const TColorRGB8 start = scene.Colors.GetActiveColor();
    const struct {
      TColorRGB8 Color;
      int Announced;
    } steps[] = {{start, 0}, {Orange, 1}, {Orange, 1}, {start, 2}};
    for (const auto& step : steps) {
      scene.Colors.SetActiveColor(step.Color);
      EXPECT_EQ(scene.ColorChanges, step.Announced);
      EXPECT_TRUE(SameColor(scene.Colors.GetActiveColor(), step.Color));
    }
  }
}

TEST(ColorsTest, TheActiveColorIsTheOneSetAndRead) {
  TColorsScene scene;
  // Switching which colour is active is its own announcement and must not count as a colour
  // change.
  scene.Colors.SetActive(TActiveColor::Background);
  EXPECT_EQ(scene.ActiveChanges, 1);
  EXPECT_EQ(scene.ColorChanges, 0);
  // With the background active, the write lands in the background and the foreground keeps its
  // default.
  scene.Colors.SetActiveColor(Orange);
  EXPECT_TRUE(SameColor(scene.Colors.GetBackgroundColor(), Orange));
  EXPECT_TRUE(SameColor(scene.Colors.GetForegroundColor(), DefaultForegroundColor));
  EXPECT_TRUE(SameColor(scene.Colors.GetActiveColor(), Orange));
}

TEST(ColorsTest, SwapAlwaysAnnouncesAndDefaultsOnlyWhenNeeded) {
  TColorsScene scene;
  scene.Colors.SetBackgroundColor(DefaultForegroundColor);  // both black
  // Discards the announcement from the line above, so the swap is counted alone.
  scene.ColorChanges = 0;
  scene.Colors.SwapColors();
  EXPECT_EQ(scene.ColorChanges, 1);
  // DefaultColors puts the background back to its default, a real change (2); the second call
  // finds both already default and stays at 2.
  scene.Colors.DefaultColors();
  EXPECT_EQ(scene.ColorChanges, 2);
  scene.Colors.DefaultColors();
  EXPECT_EQ(scene.ColorChanges, 2);
  scene.Colors.SetActive(TActiveColor::Background);
  // After the defaults the foreground is DefaultForegroundColor, so swapping with the background
  // active leaves that colour as the active one while the active side stays Background.
  scene.Colors.SwapColors();
  EXPECT_EQ(scene.Colors.GetActive(), TActiveColor::Background);
  EXPECT_TRUE(SameColor(scene.Colors.GetActiveColor(), DefaultForegroundColor));
}

TEST(ColorsTest, SessionKeepsColorsAndCloneModeWithoutAnnouncing) {
  TColorsScene scene;
  EXPECT_FALSE(scene.Colors.SaveSession(nullptr));
  EXPECT_FALSE(scene.Colors.LoadSession(nullptr));
  scene.Colors.SetForegroundColor(Orange);
  scene.Colors.SetCloneMode(true);
  TSessionValues values;
  ASSERT_TRUE(scene.Colors.SaveSession(&values));
  EXPECT_EQ(values["Foreground"], "FF8000");
  EXPECT_EQ(values["Background"], "FFFFFF");
  EXPECT_EQ(values["CloneMode"], "-1");

  TColorsScene other;
  // The aliasing constructor with an empty owner points at other.Colors without owning it, so
  // nothing is deleted when session ends; other must outlive session.
  TColorsSession session(std::shared_ptr<IColors>(std::shared_ptr<IColors>{}, &other.Colors));
  EXPECT_EQ(session.GetSection(), TSessionSection::Colors);
  // Lower-case hex must parse to the same colour, and loading must not announce.
  values["Foreground"] = "ff8000";
  ASSERT_TRUE(session.LoadValues(&values));
  EXPECT_TRUE(SameColor(other.Colors.GetForegroundColor(), Orange));
  EXPECT_TRUE(other.Colors.GetCloneMode());
  EXPECT_EQ(other.ColorChanges + other.CloneChanges, 0);

  struct TCase {
    std::string Text;
    bool Changes;
  };
  // Only exactly six hex digits parse: four and seven characters fail, as do a non-hex G, a
  // leading + and the empty string; on failure color keeps Orange.
  for (const TCase& c : std::vector<TCase>{{"00FF00", true}, {"00FF", false}, {"00FF000", false},
                                           {"00FG00", false}, {"+1FF00", false}, {"", false}}) {
    TColorRGB8 color = Orange;
    EXPECT_EQ(HexToColor(c.Text, color), c.Changes) << c.Text;
    EXPECT_EQ(SameColor(color, Orange), !c.Changes) << c.Text;
  }
  for (const auto& [text, on] : std::vector<std::pair<std::string, bool>>{{"1", true}, {"True", true}, {"0", false}, {"false", false}}) {
    TSessionValues mode{{"CloneMode", text}};
    // The mode is first set to the opposite of the expected result, so each pass proves the load
    // itself set it.
    other.Colors.SetCloneMode(!on);
    other.Colors.LoadSession(&mode);
    EXPECT_EQ(other.Colors.GetCloneMode(), on) << text;
  }
  TSessionValues yes{{"CloneMode", "yes"}};
  other.Colors.LoadSession(&yes);
  EXPECT_FALSE(other.Colors.GetCloneMode());  // unchanged from the last case
}

}  // namespace
}  // namespace velvorin
