/*
 * Tests for TUserInteraction, which counts blocks for each part of the interface and calls the
 * blocking interfaces only on the first Block and the last Unblock. Fake window, palettes and
 * palette guard each append a line to a shared journal, so a test checks both which calls happened
 * and their order. Each fake is registered in a dependency container before the container is
 * built, and the interaction under test takes its services from that container. A fake modal
 * monitor keeps the shown and hidden callbacks the interaction installs, so tests can fire modal
 * events themselves.
 */
#include "services/UserInteraction.h"

#include <gtest/gtest.h>

#include "services/tests/StartupFakes.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {
namespace {

using Journal = std::vector<std::string>;

// Joins the exception names with commas so a block call can be checked as a single journal line.
std::string Joined(const TBlockExceptions& Exceptions) {
  std::string text;
  for (const auto& e : Exceptions) text += (text.empty() ? "" : ",") + e;
  return text;
}

// One object stands for the menu, the window and document switching, and each journal line names
// the call that reached it.
class TFakeMainWindow : public IBlockableMainMenu, public IBlockableMainWindow, public IBlockableDocumentSwitching {
 public:
  explicit TFakeMainWindow(Journal* Journal) : FJournal(Journal) {}
  void BlockMainMenu(const TBlockExceptions& E) override { FJournal->push_back("BlockMainMenu " + Joined(E)); }
  void UnblockMainMenu() override { FJournal->push_back("UnblockMainMenu"); }
  void BlockMainWindow() override { FJournal->push_back("BlockMainWindow"); }
  void UnblockMainWindow() override { FJournal->push_back("UnblockMainWindow"); }
  void BlockDocumentSwitching() override { FJournal->push_back("BlockDocumentSwitching"); }
  void UnblockDocumentSwitching() override { FJournal->push_back("UnblockDocumentSwitching"); }

 private:
  Journal* FJournal;
};

class TFakeBlockablePalette : public IBlockablePalette {
 public:
  TFakeBlockablePalette(Journal* Journal, std::string Name) : FJournal(Journal), FName(std::move(Name)) {}
  void BlockPalette(const TBlockExceptions& E) override {
    // A palette named in the exception list stays open and writes nothing, which lets the
    // Application test see which palettes were spared.
    if (!IsBlockException(E, FName)) FJournal->push_back("BlockPalette " + FName);
  }
  void UnblockPalette() override { FJournal->push_back("UnblockPalette " + FName); }

 private:
  Journal* FJournal;
  std::string FName;
};

class TFakeGuard : public IPalettesGuard {
 public:
  explicit TFakeGuard(Journal* Journal) : FJournal(Journal) {}
  void SendToBack() override { FJournal->push_back("SendToBack"); }
  void BringToFront() override { FJournal->push_back("BringToFront"); }

 private:
  Journal* FJournal;
};

class TFakeModalMonitor : public IModalMonitor {
 public:
  void SetOnModalShown(TModalEvent E) override { Shown = std::move(E); }
  void SetOnModalHidden(TModalEvent E) override { Hidden = std::move(E); }
  // Start records the running state and reports success; Stop clears it and also reports success.
  bool Start() override { return Started = true; }
  bool Stop() override { return !(Started = false); }
  // Callbacks the interaction installs; tests call them directly to act as if a modal window
  // appeared or closed.
  TModalEvent Shown, Hidden;
  bool Started = false;
};

class UserInteractionTest : public ::testing::Test {
 protected:
  // All fakes are registered before Build, and the interaction is created afterwards so it can
  // look them up in the built container.
  UserInteractionTest() {
    auto window = std::make_shared<TFakeMainWindow>(&FJournal);
    FContainer->RegisterInstance<IBlockableMainMenu>(window, "menu");
    FContainer->RegisterInstance<IBlockableMainWindow>(window, "window");
    FContainer->RegisterInstance<IBlockableDocumentSwitching>(window, "tabs");
    FContainer->RegisterInstance<IBlockablePalette>(std::make_shared<TFakeBlockablePalette>(&FJournal, "Palette.Layers"), "layers");
    FContainer->RegisterInstance<IBlockablePalette>(std::make_shared<TFakeBlockablePalette>(&FJournal, "Palette.Options"), "options");
    FContainer->RegisterInstance<IPalettesGuard>(std::make_shared<TFakeGuard>(&FJournal));
    FContainer->RegisterInstance<IModalMonitor>(FMonitor);
    FContainer->Build();
    FInteraction = std::make_shared<TUserInteraction>(FContainer);
  }
  std::shared_ptr<TContainer> FContainer = std::make_shared<TContainer>();
  std::shared_ptr<TFakeModalMonitor> FMonitor = std::make_shared<TFakeModalMonitor>();
  std::shared_ptr<TUserInteraction> FInteraction;
  Journal FJournal;
  testing::TLogCapture FLog;
};

// Two Blocks followed by one Unblock leave the count at 1, so the palettes stay blocked and only
// the first Block appears in the journal.
TEST_F(UserInteractionTest, OnlyTheFirstBlockAndTheLastUnblockReachTheInterface) {
  FInteraction->Block(TInteraction::Palettes);
  FInteraction->Block(TInteraction::Palettes);
  FInteraction->Unblock(TInteraction::Palettes);
  EXPECT_TRUE(FInteraction->IsBlocked(TInteraction::Palettes));
  // The palettes are handled in the order they were registered, Layers before Options.
  EXPECT_EQ(FJournal, (Journal{"BlockPalette Palette.Layers", "BlockPalette Palette.Options"}));
  FInteraction->Unblock(TInteraction::Palettes);
  EXPECT_FALSE(FInteraction->IsBlocked(TInteraction::Palettes));
  // The last Unblock adds one line for each palette, Layers then Options, four lines in all.
  EXPECT_EQ(FJournal.size(), 4u);
  EXPECT_EQ(FJournal.back(), "UnblockPalette Palette.Options");
}

TEST_F(UserInteractionTest, ApplicationBlocksWindowPalettesAndMenuButNotDocumentSwitching) {
  FInteraction->Block(TInteraction::Application, ToBlockExceptions("Palette.Options"));
  // Blocking the application blocks the window, sends the palettes to the back, blocks the
  // palettes not listed and then blocks the menu. The exception list is passed on to the menu.
  EXPECT_EQ(FJournal, (Journal{"BlockMainWindow", "SendToBack", "BlockPalette Palette.Layers",
                               "BlockMainMenu Palette.Options"}));
  for (auto part : {TInteraction::MainMenu, TInteraction::Palettes, TInteraction::Application})
    EXPECT_TRUE(FInteraction->IsBlocked(part)) << EnumName(part);
  EXPECT_FALSE(FInteraction->IsBlocked(TInteraction::DocumentSwitching));
  // With a set of parts, IsBlocked is true when any one of them is blocked.
  EXPECT_TRUE(FInteraction->IsBlocked(TInteractions{TInteraction::DocumentSwitching, TInteraction::MainMenu}));

  FJournal.clear();
  FInteraction->Unblock(TInteraction::Application);
  // Unblocking runs the blocking steps in reverse order and ends with the main window.
  EXPECT_EQ(FJournal, (Journal{"UnblockMainMenu", "UnblockPalette Palette.Layers",
                               "UnblockPalette Palette.Options", "BringToFront", "UnblockMainWindow"}));
  EXPECT_FALSE(FInteraction->IsBlocked(TInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                     TInteraction::Application}));
}

// The set names DocumentSwitching first, yet the menu is blocked first. The second block of the
// menu only raises its count, so its exception list never reaches the interface.
TEST_F(UserInteractionTest, SetsAreHandledInEnumerationOrderAndTheFirstExceptionListStays) {
  FInteraction->Block(TInteractions{TInteraction::DocumentSwitching, TInteraction::MainMenu},
                      ToBlockExceptions("first"));
  FInteraction->Block(TInteraction::MainMenu, ToBlockExceptions("second"));
  EXPECT_EQ(FJournal, (Journal{"BlockMainMenu first", "BlockDocumentSwitching"}));
  // The menu count falls from 2 to 1 here, so only the single Unblock after it releases the menu.
  FInteraction->Unblock(TInteractions{TInteraction::DocumentSwitching, TInteraction::MainMenu});
  FInteraction->Unblock(TInteraction::MainMenu);
  EXPECT_EQ(FJournal.back(), "UnblockMainMenu");
  EXPECT_FALSE(FInteraction->IsBlocked(TInteraction::MainMenu));
}

TEST_F(UserInteractionTest, UnbalancedReleaseIsLoggedAndTheNextBlockBlocksAgain) {
  // An Unblock with nothing blocked logs an error, calls nothing and leaves the count at zero, so
  // the Block below is again a first block.
  FInteraction->Unblock(TInteraction::Palettes);
  EXPECT_TRUE(FLog.Contains("ERR {TBlockCount} Invalid count for Palettes"));
  EXPECT_TRUE(FJournal.empty());  // nothing in the interface changes
  FInteraction->Block(TInteraction::Palettes);
  EXPECT_TRUE(FInteraction->IsBlocked(TInteraction::Palettes));
  EXPECT_EQ(FJournal, (Journal{"BlockPalette Palette.Layers", "BlockPalette Palette.Options"}));

  // Dec reports -1 when the count goes below zero but stores 0, so the next Inc gives 1.
  TBlockCount count;
  EXPECT_EQ(count.Dec(TInteraction::MainMenu), -1);
  EXPECT_EQ(count.Get(TInteraction::MainMenu), 0);
  EXPECT_EQ(count.Inc(TInteraction::MainMenu), 1);
}

TEST_F(UserInteractionTest, ModalWindowsBlockTheApplicationWithoutCountingAsBlocked) {
  // Creating the interaction started the monitor.
  ASSERT_TRUE(FMonitor->Started);
  // A modal window blocks the main window without raising the counts IsBlocked reads.
  FMonitor->Shown(nullptr);
  EXPECT_EQ(FJournal.front(), "BlockMainWindow");
  for (auto part : {TInteraction::MainMenu, TInteraction::Palettes, TInteraction::Application})
    EXPECT_FALSE(FInteraction->IsBlocked(part)) << EnumName(part);
  // A command's block during the modal window still counts.
  FInteraction->Block(TInteraction::Palettes);
  EXPECT_TRUE(FInteraction->IsBlocked(TInteraction::Palettes));
  FInteraction->Unblock(TInteraction::Palettes);
  FMonitor->Hidden(nullptr);
  EXPECT_EQ(FJournal.back(), "UnblockMainWindow");
  FMonitor->Hidden(nullptr);  // one hide too many leaves the count at 0
  EXPECT_FALSE(FInteraction->IsBlocked(TInteraction::Application));
  FInteraction->Block(TInteraction::Application);
  EXPECT_TRUE(FInteraction->IsBlocked(TInteraction::Application));
  // Destroying the interaction stops the monitor it started.
  FInteraction.reset();
  EXPECT_FALSE(FMonitor->Started);
}

}  // namespace
}  // namespace velvorin
