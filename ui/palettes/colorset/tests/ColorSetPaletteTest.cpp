// The Color Set palette: a swatch becomes the active colour and a recent colour, the
// active colour is added to the set, the last swatch goes but a set never empties.
#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <fstream>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "testing/SilentDialogs.h"
#include "ui/controls/Dialogs.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"

#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/history/ColorsHistory.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/Messenger.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/colorset/ColorSetPalette.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/colors/ColorsPaletteView.h"
#include "ui/palettes/tests/PaletteServices.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

// An in-memory library that starts with two swatches. LoadDefault appends the same two after an
// optional clear. LoadFromFile only records the path with " append" or " replace". SaveToFile
// writes a real file so the folder listing finds it. Setting, sorting and capturing do nothing.
class TSwatches : public IColorSetLibrary {
 public:
  void LoadDefault(bool Append) override {
    if (!Append) FItems.clear();
    FItems.insert(FItems.end(), {{0, 0, 255}, {0, 255, 0}});
  }
  bool LoadFromFile(const std::string& FileName, bool Append) override {
    Loaded.push_back(FileName + (Append ? " append" : " replace"));
    return true;
  }
  bool SaveToFile(const std::string& FileName) override {
    std::ofstream(FileName) << "aco";
    return true;
  }
  int32_t AddSwatch(const TColorRGB8& Color) override {
    FItems.push_back(Color);
    return int32_t(FItems.size()) - 1;
  }
  TColorRGB8 GetSwatch(int32_t Index) override { return FItems.at(size_t(Index)); }
  bool SetSwatch(int32_t Index, const TColorRGB8& Color) override { return false; }
  bool DeleteSwatch(int32_t Index) override {
    FItems.erase(FItems.begin() + Index);
    return true;
  }
  int32_t SwatchCount() override { return int32_t(FItems.size()); }
  std::vector<TColorRGB8> Swatches() override { return FItems; }
  bool SortSwatches(TColorSetSortOrder, bool) override { return false; }
  bool CaptureSwatches(TTesselBitmap*, const TRect&, uint8_t, bool) override { return false; }
  std::vector<TColorRGB8> FItems{{0, 0, 255}, {0, 255, 0}};
  std::vector<std::string> Loaded;
};

// Records every question and returns the answer the test chose, Yes by default. The using
// declaration keeps the base class's other MessageBox overloads visible.
class TAnswers : public testing::TSilentDialogs {
 public:
  using TSilentDialogs::MessageBox;
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    Questions.push_back(Message);
    return Answer;
  }
  std::vector<std::string> Questions;
  TModalResult Answer = mrYes;
};

// Records each dialog title. An empty File acts as a cancelled dialog.
class TChosenFile : public IFileDialogs {
 public:
  bool Execute(TFileDialogRequest& Request, std::vector<std::string>& Files) override {
    Requests.push_back(Request.Title);
    if (File.empty()) return false;
    Files = {File};
    return true;
  }
  std::string File;
  std::vector<std::string> Requests;
};

// Records the colours added, in order.
class TRecent : public IColorsHistory {
 public:
  void AddItem(const TColorRGB8& Color) override { Items.push_back(Color); }
  std::vector<TColorRGB8> Items;
};

// What the palette asks for beside the services a test registers itself (the first
// registration stands): colours, a recent list, dialogs, the main window's refresh
// entry, the cursors and the sort window.
void RegisterTheRest(TContainer& Container, const std::shared_ptr<IMessenger>& Messenger) {
  // These registrations come after the test's own, so they take effect only for services the test
  // did not register.
  Container.RegisterInstance<IColors>(std::make_shared<TColors>(Messenger));
  Container.RegisterInstance<IColorsHistory>(std::make_shared<TColorsHistory>(Messenger));
  Container.RegisterInstance<IDialogs>(std::make_shared<testing::TSilentDialogs>());
  Container.RegisterInstance<IFrames>(std::make_shared<testing::TQuietFrames>());
  testing::RegisterColorSetWindows(Container);
}

TEST(ColorSetPaletteTest, SwatchesSetTheActiveColorAndTheSetGrowsAndShrinks) {
  testing::TestApplication();
  auto container = std::make_shared<TContainer>();
  auto messenger = std::make_shared<TMessenger>();
  auto colors = std::make_shared<TColors>(messenger);
  auto swatches = std::make_shared<TSwatches>();
  auto recent = std::make_shared<TRecent>();
  container->RegisterInstance<IMessenger>(messenger);
  container->RegisterInstance<IColors>(colors);
  container->RegisterInstance<IColorSetLibrary>(swatches);
  container->RegisterInstance<IColorsHistory>(recent);
  RegisterTheRest(*container, messenger);
  // The frame sees the two swatches TSwatches starts with.
  TColorSetFrame frame(container);
  EXPECT_EQ(frame.ColorSetView()->SwatchCount(), 2);
  // Calls the view's callback directly, as a click on swatch 0 would. The test expects the
  // foreground colour to become that swatch and the history to gain one item.
  frame.ColorSetView()->OnSelectSwatch(frame.ColorSetView(), 0);
  EXPECT_TRUE(SameColor(colors->GetForegroundColor(), TColorRGB8{0, 0, 255}));
  ASSERT_EQ(recent->Items.size(), 1u);
  // Index 1 gives the second swatch's packed colour; index 5 is outside the set and gives 0.
  EXPECT_EQ(frame.ColorSetView()->OnGetSwatch(frame.ColorSetView(), 1), 0xFF00FF00u);
  EXPECT_EQ(frame.ColorSetView()->OnGetSwatch(frame.ColorSetView(), 5), 0u);

  // Add takes the foreground colour and the set grows to 3. Two deletes bring it to 1, which
  // disables the button, and a direct DeleteColor is refused too.
  colors->SetForegroundColor(TColorRGB8{10, 20, 30});
  frame.AddBtn()->click();
  EXPECT_EQ(swatches->SwatchCount(), 3);
  EXPECT_EQ(frame.ColorSetView()->SwatchCount(), 3);
  frame.DeleteBtn()->click();
  frame.DeleteBtn()->click();
  EXPECT_EQ(swatches->SwatchCount(), 1);
  EXPECT_FALSE(frame.DeleteBtn()->isEnabled());
  frame.DeleteColor();
  EXPECT_EQ(swatches->SwatchCount(), 1);  // a set never empties

  // "LARGE" loads as Large, and saving writes the canonical "Large".
  TSessionValues values{{"ColorSet.SwatchSize", "LARGE"}};
  EXPECT_TRUE(frame.LoadSession(&values));
  EXPECT_EQ(frame.ColorSetView()->SwatchSize(), TQDLColorSetViewSwatchSize::Large);
  values.clear();
  frame.SaveSession(&values);
  EXPECT_EQ(values["ColorSet.SwatchSize"], "Large");
}

// The menu: reset and listed sets ask whether to replace or add; load adds, replace
// replaces; a set saved into the user folder joins the list at once.
TEST(ColorSetPaletteTest, TheMenuLoadsSavesAndListsColorSets) {
  testing::TestApplication();
  // Removing the user folder first checks that the constructor creates it again. listed then
  // counts only the standard folder's files.
  const std::string folder = GetUserColorSetsFolder();
  QDir(QString::fromStdString(folder)).removeRecursively();
  auto container = std::make_shared<TContainer>();
  auto swatches = std::make_shared<TSwatches>();
  auto dialogs = std::make_shared<TAnswers>();
  auto files = std::make_shared<TChosenFile>();
  auto messenger = std::make_shared<TMessenger>();
  container->RegisterInstance<IMessenger>(messenger);
  container->RegisterInstance<IColorSetLibrary>(swatches);
  container->RegisterInstance<IDialogs>(dialogs);
  container->RegisterInstance<IFileDialogs>(files);
  RegisterTheRest(*container, messenger);
  TColorSetFrame frame(container);
  EXPECT_TRUE(QDir(QString::fromStdString(folder)).exists()) << "the user folder is made";
  const size_t listed = frame.ColorSets().size();

  // Trace with one swatch: Append adds the two defaults for 3, Cancel keeps 3, and Yes replaces
  // the set with the two defaults.
  swatches->FItems = {{1, 1, 1}};
  dialogs->Answer = MsgDlgButtonResult(TQDLMsgDlgBtn::Append);
  frame.ResetSet();
  EXPECT_EQ(dialogs->Questions.back(), "Replace current color set with with the default colors?");
  EXPECT_EQ(swatches->FItems.size(), 3u) << "Append keeps the present swatches";
  dialogs->Answer = mrCancel;
  frame.ResetSet();
  EXPECT_EQ(swatches->FItems.size(), 3u);
  dialogs->Answer = mrYes;
  frame.ResetSet();
  EXPECT_EQ(swatches->FItems.size(), 2u);

  // The saved file is the user folder's only file, so it is listed last, at index listed. The menu
  // shows its name without the extension.
  files->File = PathCombine(folder, "Mine.aco");
  frame.SaveSet();
  ASSERT_EQ(frame.ColorSets().size(), listed + 1);
  EXPECT_EQ(frame.ColorSets().back(), files->File);
  EXPECT_EQ(frame.Menu()->actions().back()->text(), "Mine");
  // Load appends and Replace replaces. The listed set asks first, the answer is still Yes, and so
  // it replaces.
  frame.LoadSet(true);
  frame.LoadSet(false);
  frame.LoadListedSet(listed);
  EXPECT_EQ(dialogs->Questions.back(), "Replace current color set with the swatches from \"Mine.aco\"?");
  EXPECT_EQ(swatches->Loaded,
            (std::vector<std::string>{files->File + " append", files->File + " replace", files->File + " replace"}));
  // An empty File makes Execute return false, so LoadSet stops before loading. The first request
  // recorded came from SaveSet.
  files->File.clear();
  frame.LoadSet(true);
  EXPECT_EQ(swatches->Loaded.size(), 3u) << "a cancelled file dialog loads nothing";
  EXPECT_EQ(files->Requests.front(), "Save Color Set");
  // Capturing is always offered: its window is part of the program, not looked for.
  emit frame.Menu()->aboutToShow();
  EXPECT_TRUE(frame.Menu()->findChild<QAction*>(QStringLiteral("MenuCaptureNewSet"))->isVisible());
  // Removes the folder again so later runs start without Mine.aco.
  QDir(QString::fromStdString(folder)).removeRecursively();
}

// The strip above the set lists the recent colours, newest first, in one row: a
// colour chosen from the set, from the strip or anywhere else moves to its front.
TEST(ColorSetPaletteTest, TheRecentStripListsTheColoursUsedNewestFirst) {
  // Here the real history is used, with colours added before the frame exists.
  testing::TestApplication();
  auto container = std::make_shared<TContainer>();
  auto messenger = std::make_shared<TMessenger>();
  auto colors = std::make_shared<TColors>(messenger);
  auto history = std::make_shared<TColorsHistory>(messenger);
  container->RegisterInstance<IMessenger>(messenger);
  container->RegisterInstance<IColors>(colors);
  container->RegisterInstance<IColorSetLibrary>(std::make_shared<TSwatches>());
  container->RegisterInstance<IColorsHistory>(history);
  const TColorRGB8 red{0, 0, 255}, yellow{0, 255, 255};
  history->AddItem(red);
  history->AddItem(yellow);
  RegisterTheRest(*container, messenger);
  TColorSetFrame frame(container);
  frame.resize(230, 170);
  frame.show();
  testing::ProcessEvents();
  TQDLColorSetView* recent = frame.RecentView();
  ASSERT_NE(recent, nullptr);
  EXPECT_LT(recent->geometry().bottom(), frame.ColorSetView()->geometry().top()) << "the strip sits above the set";
  ASSERT_EQ(recent->SwatchCount(), 2);
  // Yellow was added last, so it comes first. Index 2 is past the two colours and gives 0.
  EXPECT_EQ(recent->OnGetSwatch(recent, 0), ToAlphaColor(yellow));
  EXPECT_EQ(recent->OnGetSwatch(recent, 2), 0u);

  // Green from the set goes to the front, making three colours. Red, now at index 2, moves back to
  // the front without the count growing.
  frame.ColorSetView()->OnSelectSwatch(frame.ColorSetView(), 1);  // green
  testing::ProcessEvents();
  ASSERT_EQ(recent->SwatchCount(), 3);
  EXPECT_EQ(recent->OnGetSwatch(recent, 0), 0xFF00FF00u);
  recent->OnSelectSwatch(recent, 2);  // red, the oldest
  testing::ProcessEvents();
  EXPECT_TRUE(SameColor(colors->GetForegroundColor(), red));
  EXPECT_EQ(recent->OnGetSwatch(recent, 0), ToAlphaColor(red)) << "moved to the front, not repeated";
  EXPECT_EQ(recent->SwatchCount(), 3);

  // Colours used elsewhere arrive through the history's message; a full history
  // still fits one row without a scroll bar.
  for (uint8_t i = 0; i < 20; ++i) history->AddItem(TColorRGB8{i, uint8_t(10 * i), 100});
  // Processing events lets the history's message reach the strip. Columns at least equal to the
  // count means every swatch fits in one row.
  testing::ProcessEvents();
  EXPECT_EQ(recent->SwatchCount(), history->ItemCount());
  EXPECT_GE(recent->Columns(), recent->SwatchCount());
  EXPECT_FALSE(recent->ScrollBar()->isVisible());
}

}  // namespace
}  // namespace velvorin
