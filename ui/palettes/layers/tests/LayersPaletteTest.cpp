// The layers palette over real documents and the real document commands: rows and
// pictures that follow the document, visibility, blend mode, opacity, locks, colour
// tags and order changed through the commands (each one undo step), the controls of
// the active layer, and a stack of 500 layers.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "document/LayerAccess.h"
#include "document/history/History.h"
#include "platform/ui/tests/ClippedTexts.h"
#include "services/interfaces/Preferences.h"
#include "ui/base/Styles.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Labl.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/LayerView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/docking/LayoutPanel.h"
#include "ui/docking/Splitters.h"
#include "ui/palettes/layers/LayerTables.h"
#include "ui/palettes/layers/LayersPalette.h"
#include "ui/palettes/PaletteOptionsForm.h"
#include "ui/palettes/tests/PaletteDocumentTest.h"

namespace velvorin {
namespace {

using testing::TRecordingMenuCommands;

// Fixture for the layers palette over real documents. Besides the base fixture's services it
// registers the layers frame access and a shared recorder as the menu command factory, so tests
// read MenuCommands->Executed to see which commands the palette ran by class name. Dialogs records
// each question and answers with whatever Answer holds at the time.
class LayersPaletteTest : public testing::PaletteDocumentTest {
 protected:
  void RegisterMore() override {
    // The palette's frame access and the recorder are registered as single instances, so the
    // palette and the tests see the same recorder object.
    Container->RegisterInstance<ILayersFrame>(std::make_shared<TLayersFrameAccess>());
    Container->RegisterInstance<IMenuCommandFactory>(MenuCommands);
  }
  void TearDown() override {
    // The frame goes first, while the container, messenger and documents that the base fixture
    // tears down are still there for it.
    Frame.reset();
    PaletteDocumentTest::TearDown();
  }
  // The palette, showing the active document.
  TLayersFrame& Open() {
    // Each call builds a new frame. A frame from an earlier Open in the same test is destroyed
    // when it is replaced.
    Frame = std::make_unique<TLayersFrame>(Container);
    Frame->resize(240, 400);
    Frame->show();
    // The palette learns its document from the active-changed message, sent here from no document
    // (-1) to the active one. ProcessEvents lets the queued rebuild run before the test reads any
    // rows.
    Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
    testing::ProcessEvents();
    return *Frame;
  }
  TLayersPaletteView& View() { return *Frame->View(); }
  TQDLLayerView& Tree() { return *View().LayerView; }
  // Every row, top first, group members after their group.
  std::vector<std::string> Names() {
    // The order is that of Tree().Items(): top of the stack first, with a group's members right
    // after the group's own row (see the groups test).
    std::vector<std::string> names;
    for (const TQDLLayerViewItem* item : Tree().Items()) names.push_back(item->text(0).toStdString());
    return names;
  }
  TQDLLayerViewItem& Row(const std::string& Name) {
    // A linear search by shown name where the first match wins, so each test keeps its layer names
    // unique.
    for (TQDLLayerViewItem* item : Tree().Items())
      if (item->text(0).toStdString() == Name) return *item;
    // Throwing turns a missing row into a failed test rather than a null reference.
    throw std::logic_error("no row " + Name);
  }
  TPixelLayer* Layer(const std::string& Name) {
    // Looks up the document's stack by index, not the tree, so it also finds layers the palette
    // does not list. The tests use nullptr to check that a layer is gone.
    for (int i = 0; i < Data().Layer()->Count(); ++i)
      if (Data().Layer()->GetLayer(i)->Name() == Name) return Data().Layer()->GetLayer(i);
    return nullptr;
  }
  // Setting the current item is what a user's choice of row does; the tests then see the
  // document's active layer follow it.
  void Select(const std::string& Name) { Tree().setCurrentItem(&Row(Name)); }
  // The middle of a part of a row (viewport coordinates).
  QPoint PointOf(const std::string& Name, TQDLLayerViewPart Part) {
    TQDLLayerViewItem& item = Row(Name);
    // The row must be in sight: for a row inside a closed group or not listed, RowRect is empty.
    const QRect rect = View().RowRect(item.ID.Layer);
    // The row's rectangle is widened to the whole viewport width before Geometry splits it into
    // its parts, as a painted row spans the viewport.
    const TQDLLayerView::TRowGeometry g =
        Tree().Geometry(item, QRect(0, rect.top(), Tree().viewport()->width(), rect.height()));
    switch (Part) {
      case TQDLLayerViewPart::Check:
        return g.Check.center();
      case TQDLLayerViewPart::Expander:
        return g.Expander.center();
      case TQDLLayerViewPart::Preview:
        return g.Preview.center();
      case TQDLLayerViewPart::Protected:
        return g.Protected.center();
      // Text and any part not listed above both aim at the middle of the name.
      default:
        return g.Text.center();
    }
  }
  void Click(const std::string& Name, TQDLLayerViewPart Part, Qt::MouseButton Button = Qt::LeftButton,
             Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    const QPoint at = PointOf(Name, Part);
    // The hit test is checked first, so a layout change that moves a part fails here, naming the
    // row, instead of the click silently landing on another part.
    EXPECT_EQ(Tree().PartAt(at), Part) << Name;
    // On press the changed button is also held. On release (below) the button changes but nothing
    // is held any more, hence Qt::NoButton.
    QMouseEvent press(QEvent::MouseButtonPress, at, Tree().viewport()->mapToGlobal(at), Button, Button, Modifiers);
    // sendEvent delivers synchronously to the viewport, which is where the tree takes its mouse
    // input. Settle afterwards lets the commands and the rebuild that follow finish.
    QApplication::sendEvent(Tree().viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Tree().viewport()->mapToGlobal(at), Button, Qt::NoButton,
                        Modifiers);
    QApplication::sendEvent(Tree().viewport(), &release);
    Settle();
  }

  void DoubleClick(const std::string& Name) {
    // Like a real double-click, a full press and release comes first. A plain click on the name
    // runs no command (see the Ctrl-click test), so only the double-click event counts.
    Click(Name, TQDLLayerViewPart::Text);
    const QPoint at = PointOf(Name, TQDLLayerViewPart::Text);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Tree().viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree().viewport(), &twice);
    Settle();
  }

  // The base fixture asks for its dialogs through this, so every question the palette asks lands
  // in Dialogs.
  std::shared_ptr<IDialogs> MakeDialogs() override { return Dialogs; }
  std::shared_ptr<testing::TAnsweringDialogs> Dialogs = std::make_shared<testing::TAnsweringDialogs>();
  std::unique_ptr<TLayersFrame> Frame;
  // Shared with the container registration in RegisterMore, so what the palette executes shows up
  // in Executed.
  std::shared_ptr<TRecordingMenuCommands> MenuCommands = std::make_shared<TRecordingMenuCommands>();
};

// Emitting aboutToShow makes the frame set each entry's enabled state, as it does just before the
// menu opens. Entries are found by objectName.
TEST_F(LayersPaletteTest, RowMenusFollowTheActiveLayer) {
  AddDocument();
  Open();
  auto entry = [](QMenu* Menu, const char* Name) {
    for (QAction* action : Menu->actions())
      if (action->objectName() == QLatin1String(Name)) return action;
    // The cast gives both returns the same type, so the lambda's return type deduces to QAction*.
    return static_cast<QAction*>(nullptr);
  };
  Select("Background");
  // With the background active, Delete, Properties and Expand are all disabled.
  emit Frame->PixelMenu()->aboutToShow();
  ASSERT_NE(entry(Frame->PixelMenu(), "MenuPixelDelete"), nullptr);
  EXPECT_FALSE(entry(Frame->PixelMenu(), "MenuPixelDelete")->isEnabled());
  EXPECT_FALSE(entry(Frame->PixelMenu(), "MenuPixelProperties")->isEnabled());
  EXPECT_FALSE(entry(Frame->PixelMenu(), "MenuPixelExpand")->isEnabled()) << "a background cannot grow";
  Select("Layer 1");
  emit Frame->PixelMenu()->aboutToShow();
  EXPECT_TRUE(entry(Frame->PixelMenu(), "MenuPixelDelete")->isEnabled());
  EXPECT_TRUE(entry(Frame->PixelMenu(), "MenuPixelProperties")->isEnabled());
  EXPECT_FALSE(entry(Frame->PixelMenu(), "MenuPixelConvert")->isEnabled()) << "only the background converts";
  emit Frame->FrameMenu()->aboutToShow();
  EXPECT_TRUE(entry(Frame->FrameMenu(), "MenuFrameFlatten")->isEnabled());
  ASSERT_NE(entry(Frame->FrameMenu(), "MenuFrameExpand"), nullptr);
  // A group's row has the group's menu.
  Frame->NewGroup();
  Settle();
  emit Frame->GroupMenu()->aboutToShow();
  EXPECT_TRUE(entry(Frame->GroupMenu(), "MenuGroupDuplicate")->isEnabled());
}

TEST_F(LayersPaletteTest, DeletingAsksFirstAndAGroupAsksAboutItsMembers) {
  AddDocument();
  Open();
  Select("Layer 1");
  // mrNo on a plain layer's question keeps the layer, and the question text names the layer.
  Dialogs->Answer = mrNo;
  View().DeleteBtn->click();
  Settle();
  EXPECT_EQ(Dialogs->Questions, (std::vector<std::string>{"Delete the layer \"Layer 1\" ?"}));
  EXPECT_EQ(Names().size(), 3u) << "No keeps the layer";
  Dialogs->Answer = mrYes;
  View().DeleteBtn->click();
  Settle();
  // With Layer 1 gone, only the top layer and the background are left.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer 2", "Background"}));

  Frame->NewGroup();
  Settle();
  // The new group's name is read back from the document rather than assumed.
  const std::string group = Data().Layer()->Active()->Name();
  Dialogs->Questions.clear();
  // A group's question has three answers. Cancel keeps everything, and No removes only the group,
  // which is empty here, so the rows are the same as before it was made.
  Dialogs->Answer = mrCancel;
  View().DeleteBtn->click();
  Settle();
  ASSERT_EQ(Dialogs->Questions.size(), 1u);
  EXPECT_EQ(Dialogs->Questions[0],
            "Delete the layer group \"" + group + "\" and its contents or delete only the group?");
  EXPECT_NE(Layer(group), nullptr) << "Cancel keeps the group";
  Dialogs->Answer = mrNo;
  View().DeleteBtn->click();
  Settle();
  EXPECT_EQ(Layer(group), nullptr) << "No deletes the group alone";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer 2", "Background"}));
}

TEST_F(LayersPaletteTest, ListsTheStackTopFirstAndFollowsTheActiveDocument) {
  AddDocument();
  Open();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer 2", "Layer 1", "Background"}));
  // The first item is the top layer, which the document holds as active after AddDocument.
  EXPECT_EQ(Tree().GetSelectedItem(), Tree().Items().front());  // the active layer
  EXPECT_EQ(Tree().GetSelectedID(), (TQDLLayerViewItemID{Frame->DocumentID(), Data().Layer()->Active()->ID()}));
  EXPECT_TRUE(Row("Background").IsProtected()) << "the background shows its lock";
  EXPECT_FALSE(Row("Layer 1").IsProtected());
  // No document: an empty, disabled palette.
  Frame->SetDocument(-1);
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(View().NewLayerBtn->isEnabled());
  EXPECT_FALSE(View().LayerView->isEnabled());
  Frame->Update(-1, {TFrameUpdateOption::AllItems});  // nothing to show
  EXPECT_TRUE(Names().empty());
}

TEST_F(LayersPaletteTest, TheEyeTogglesVisibilityAsAnUndoStep) {
  AddDocument();
  Open();
  // EntryIndex counts the history's steps, so each expected +1 is exactly one undo step.
  const int32_t steps = Data().History()->EntryIndex();
  Click("Layer 1", TQDLLayerViewPart::Check);
  EXPECT_FALSE(Layer("Layer 1")->Visible());
  EXPECT_FALSE(Row("Layer 1").IsChecked());
  // The eye changes visibility without choosing the row: the active layer stays the top one.
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 2");  // the eye does not select
  EXPECT_EQ(Data().History()->EntryIndex(), steps + 1);
  // Undo shows the layer again, and the row follows.
  Undo();
  EXPECT_TRUE(Layer("Layer 1")->Visible());
  EXPECT_TRUE(Row("Layer 1").IsChecked());
  Redo();
  EXPECT_FALSE(Layer("Layer 1")->Visible());
  EXPECT_FALSE(Row("Layer 1").IsChecked());
  // The eye brings it back as a step of its own.
  Click("Layer 1", TQDLLayerViewPart::Check);
  EXPECT_TRUE(Layer("Layer 1")->Visible());
  EXPECT_TRUE(Row("Layer 1").IsChecked());
  EXPECT_EQ(Data().History()->EntryIndex(), steps + 2);
  // A blocked palette runs nothing, and the eye keeps showing the layer as it is.
  Frame->BlockPalette({});
  ASSERT_TRUE(Frame->Blocked());
  Click("Layer 1", TQDLLayerViewPart::Check);
  EXPECT_TRUE(Layer("Layer 1")->Visible());
  EXPECT_TRUE(Row("Layer 1").IsChecked());
  EXPECT_EQ(Data().History()->EntryIndex(), steps + 2);
  Frame->UnblockPalette();
}

TEST_F(LayersPaletteTest, TheOptionsChangeTheThumbnailSize) {
  AddDocument();
  Open();
  // Small and Big give rows of 20 and 40 pixels. SaveSession writes the size's name under
  // Layers.ThumbnailSize.
  Frame->SetThumbnailSize(TThumbnailSize::Small);
  EXPECT_EQ(View().RowHeight(), 20);
  Frame->SetThumbnailSize(TThumbnailSize::Big);
  EXPECT_EQ(View().RowHeight(), 40);
  TSessionValues values;
  ASSERT_TRUE(Frame->SaveSession(&values));
  EXPECT_EQ(values["Layers.ThumbnailSize"], "Big");
  // The menu offers the window also without a layer.
  QAction* options = Frame->findChild<QAction*>(QStringLiteral("MenuFrameOptions"));
  ASSERT_NE(options, nullptr);
  Frame->SetDocument(-1);
  emit Frame->Menu()->aboutToShow();
  EXPECT_TRUE(options->isEnabled());
}

TEST_F(LayersPaletteTest, BlendModeOpacityAndLocksGoThroughTheCommands) {
  AddDocument();
  Open();
  Select("Layer 1");
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 1");
  // Choosing another row already marks the document modified.
  EXPECT_TRUE(Data().Modified());
  // Combo positions map to modes through the layer tables: 2 is Multiply, and 8 is Substractive
  // (checked in LayerTablesTest below).
  View().BlendmodeBox->setCurrentIndex(2);  // Multiply
  Settle();
  EXPECT_EQ(Layer("Layer 1")->BlendMode(), TTesselBlendMode::Multiply);
  View().BlendmodeBox->setCurrentIndex(8);  // "Linear burn" stands for Substractive
  Settle();
  EXPECT_EQ(Layer("Layer 1")->BlendMode(), TTesselBlendMode::Substractive);

  // Two opacity edits in a row make one undo step. Undo returns to 100 but keeps Substractive, so
  // the blend mode change was a step of its own.
  View().OpacityEdit->SetValue(60);
  Settle();
  View().OpacityEdit->SetValue(40);
  Settle();
  EXPECT_EQ(Layer("Layer 1")->Opacity(), 40);
  Undo();  // both opacity changes were one step
  EXPECT_EQ(Layer("Layer 1")->Opacity(), 100);
  EXPECT_EQ(Layer("Layer 1")->BlendMode(), TTesselBlendMode::Substractive);

  // Dragging on "Opacity:" scrubs the value: one undo step for the whole drag.
  auto mouse = [this](QEvent::Type Type, int X, Qt::MouseButtons Buttons) {
    // Events go to the label at mid-height. Press and release carry the left button as the
    // changing one; a move carries NoButton there, but Buttons still says the left one is held.
    const QPoint at(X, View().OpacityLabel->height() / 2);
    QMouseEvent event(Type, at, View().OpacityLabel->mapToGlobal(at),
                      Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(View().OpacityLabel, &event);
    Settle();
  };
  // From 50, a drag from x 5 to x -20 (25 pixels leftwards, with one stop at 0) ends at 25. The
  // single undo brings back 50, so the whole drag was one step.
  View().OpacityEdit->SetValue(50);
  Settle();
  mouse(QEvent::MouseButtonPress, 5, Qt::LeftButton);
  mouse(QEvent::MouseMove, 0, Qt::LeftButton);
  mouse(QEvent::MouseMove, -20, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, -20, Qt::NoButton);
  EXPECT_EQ(Layer("Layer 1")->Opacity(), 25);
  Undo();
  EXPECT_EQ(Layer("Layer 1")->Opacity(), 50);

  // Lock all locks the layer, shows the lock mark on its row and disables the position padlock. A
  // second click empties the locks again.
  View().LockAllBtn->click();
  Settle();
  EXPECT_TRUE(Layer("Layer 1")->Locking().Contains(TLayerLock::All));
  EXPECT_TRUE(Row("Layer 1").IsProtected());
  EXPECT_FALSE(View().LockPositionBtn->isEnabled());
  View().LockAllBtn->click();
  Settle();
  EXPECT_TRUE(Layer("Layer 1")->Locking().Empty());
}

// Each padlock shows its own lock; Lock All presses only itself and holds the other two
// released and disabled.
TEST_F(LayersPaletteTest, EachPadlockShowsItsOwnLock) {
  AddDocument();
  Open();
  Select("Layer 1");
  // Each entry: the padlock clicked, the locks expected afterwards, and which padlocks should then
  // show pressed. The entries run in order, each starting from the one before.
  const struct {
    TQDLSpeedButton* Clicked;
    TLayerLocking Locking;
    bool Position, Transparency, All;
  } clicks[] = {
      {View().LockPositionBtn, {TLayerLock::Position}, true, false, false},
      {View().LockTransparencyBtn, {TLayerLock::Position, TLayerLock::Transparency}, true, true, false},
      {View().LockPositionBtn, {TLayerLock::Transparency}, false, true, false},
      {View().LockAllBtn, {TLayerLock::Transparency, TLayerLock::All}, false, false, true},
      {View().LockAllBtn, {TLayerLock::Transparency}, false, true, false},
      {View().LockTransparencyBtn, {}, false, false, false},
  };
  for (const auto& click : clicks) {
    // Failures are tagged with the clicked button's name and the bits of the expected locks.
    SCOPED_TRACE(click.Clicked->objectName().toStdString() + " to locks " + std::to_string(click.Locking.Bits()));
    click.Clicked->click();
    Settle();
    EXPECT_EQ(Layer("Layer 1")->Locking(), click.Locking);
    EXPECT_EQ(View().LockPositionBtn->IsPressed(), click.Position);
    EXPECT_EQ(View().LockTransparencyBtn->IsPressed(), click.Transparency);
    EXPECT_EQ(View().LockAllBtn->IsPressed(), click.All);
    // The position and transparency padlocks are enabled exactly when Lock all is not expected
    // pressed.
    EXPECT_EQ(View().LockPositionBtn->isEnabled(), !click.All);
    EXPECT_EQ(View().LockTransparencyBtn->isEnabled(), !click.All);
  }
}

// The New Layer button numbers from the document's count of pixel layers ever made, so
// a name is never given twice, also after a deletion.
TEST_F(LayersPaletteTest, TheNewLayerButtonNumbersPastEveryLayerMadeSoFar) {
  AddDocument();
  Open();
  // The first pass makes a layer and deletes it, and the second makes another. If numbering
  // counted only the current stack, the second pass would reuse the deleted layer's number, which
  // the count from PixelLayerCount rules out.
  for (const bool deleteAfter : {true, false}) {
    const std::vector<std::string> before = Names();
    const int32_t made = Data().Statistics()->PixelLayerCount();
    View().NewLayerBtn->click();
    Settle();
    const std::string added = Data().Layer()->Active()->Name();
    EXPECT_EQ(added, "Layer " + std::to_string(made + 1));
    // The new name must not be one already listed before the click.
    EXPECT_EQ(std::count(before.begin(), before.end(), added), 0) << added;
    if (deleteAfter) {
      View().DeleteBtn->click();
      Settle();
    }
  }
}

// Docked beside the documents, the palette keeps its minimum of 230 pixels however far
// the splitter between them is dragged over it, and every text still fits there.
TEST_F(LayersPaletteTest, DockedItKeepsItsMinimumWidthWhenTheSplitterIsDraggedOverIt) {
  // Styled and with its pictures, as the program shows it, for the screen grab.
  SetStyleType(TQDLFMXStyleType::Light);
  // Sets up the style and glyph images so the saved screen grab looks as the program shows it.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  AddDocument();
  testing::TPaletteScene scene;
  auto* frame = new TLayersFrame(Container);
  TFireDockControlPanel* panel =
      scene.DockArea->AddDockPanel(frame, QSizeF(300, 400), TFireDockPanelArea::RightDockPanelArea, nullptr);
  ASSERT_NE(panel, nullptr);
  Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
  testing::ProcessEvents();
  // The split panel holding the palette is the dock panel's grandparent. The cast yields null, and
  // the assertion fails, if the layout nests differently.
  auto* split = dynamic_cast<TFireDockSplitLayoutPanel*>(panel->GetParentPanel()->GetParentPanel());
  ASSERT_NE(split, nullptr);
  ASSERT_FALSE(split->Splitters().empty());
  const int docked = frame->width();
  // Docked wider than 260, so the drag has room to shrink it below its first width.
  ASSERT_GT(docked, 260);
  const QPoint grip = testing::CentreOf(split->Splitters().back());
  // The splitter's grip is dragged 2000 pixels to the right, far past the palette, and the frame
  // and its view both stop at 230.
  testing::DragPointer(scene.Window.get(), grip, grip + QPoint(2000, 0));
  EXPECT_EQ(frame->width(), 230) << "docked at " << docked;
  EXPECT_EQ(frame->View()->width(), 230);
  // ClippedTexts lists each text that does not fit its widget, and each one becomes a separate
  // failure.
  for (const std::string& clipped : testing::ClippedTexts(*frame)) ADD_FAILURE() << "at its minimum: " << clipped;
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  // The grab is saved under the artifact folder, which mkpath creates if it is absent.
  EXPECT_TRUE(scene.Window->grab().save(folder + QStringLiteral("/layers-palette-at-its-minimum-width.png")));
}

TEST_F(LayersPaletteTest, TheBackgroundLeavesOnlyWhatAppliesToIt) {
  AddDocument();
  Open();
  // For the background, the blend box shows position 0 and opacity shows 100, both disabled. Every
  // button but New layer, New group and Copy is off.
  Select("Background");
  EXPECT_FALSE(View().BlendmodeBox->isEnabled());
  EXPECT_EQ(View().BlendmodeBox->currentIndex(), 0);
  EXPECT_EQ(View().OpacityEdit->Value(), 100);
  for (TQDLSpeedButton* b : {View().LockAllBtn, View().MoveOneUpBtn, View().MoveOneDownBtn, View().DeleteBtn,
                             View().MergeDownBtn, View().SettingsBtn})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(View().NewLayerBtn->isEnabled());
  // The lock mark of the background turns it into a layer.
  Click("Background", TQDLLayerViewPart::Protected);
  EXPECT_FALSE(Data().Layer()->GetLayer(0)->IsBackground());
}

TEST_F(LayersPaletteTest, OrderNewLayersColorTagsAndDeleteAreUndoable) {
  AddDocument();
  Open();
  Select("Layer 1");
  // Moving Layer 1 up swaps it with Layer 2, and a single undo restores the order.
  View().MoveOneUpBtn->click();
  Settle();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer 1", "Layer 2", "Background"}));
  Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Layer 2", "Layer 1", "Background"}));

  View().NewLayerBtn->click();
  Settle();
  EXPECT_EQ(Names().size(), 4u);
  const std::string added = Data().Layer()->Active()->Name();
  // rfind from position 0 returning 0 means that the name starts with "Layer ".
  EXPECT_EQ(added.rfind("Layer ", 0), 0u);
  // The new layer is both active and the selected row.
  EXPECT_EQ(Tree().GetSelectedItem(), &Row(added));
  Frame->SetColorTag(2);  // red
  Settle();
  EXPECT_EQ(LayerColorToIndex(Layer(added)->Color()), 2);
  // The row shows, behind the eye, the colour that the tag table gives for the index stored in the
  // layer.
  EXPECT_EQ(Row(added).Color(), IndexToLayerColor(2).ToAlphaColor()) << "the tag shows behind the eye";
  View().DeleteBtn->click();
  Settle();
  EXPECT_EQ(Names().size(), 3u);
  Undo();
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(LayersPaletteTest, PicturesFollowThePaintAndComeFromTheWorker) {
  TDocumentData& data = AddDocument(100, 50);
  Open();
  TPixelLayer* layer = Layer("Layer 2");
  // The requested picture is 4 pixels less than the row height: 26 at a row height of 30.
  const int size = View().RowHeight() - 4;
  // The first request leaves the row with its placeholder; the worker fills it.
  Frame->Thumbnails().Get(Frame->DocumentID(), &data, layer->ID(), TSize{size, size});
  Frame->Thumbnails().WaitIdle();
  const QImage empty = Frame->Thumbnails().Get(Frame->DocumentID(), &data, layer->ID(), TSize{size, size});
  ASSERT_FALSE(empty.isNull());
  // A 100 by 50 document in a square bound keeps its 2:1 shape. (size + 1) / 2 rounds up, so 26
  // gives 13 and 27 would give 14.
  EXPECT_EQ(empty.size(), QSize(size, (size + 1) / 2));                         // a wide document gives a low picture
  // The pixels are painted directly, outside any command, so the palette hears of it only through
  // the Update call that follows.
  TTesselBitmapHelper::FillRect8(*layer->Pixel(), 0, 0, 100, 50, 0xFFFF0000u);  // red, as a stroke would paint
  Frame->Update(layer->ID(), {TFrameUpdateOption::SelectedPreview});
  // Until the new picture is there the row keeps the old one.
  EXPECT_EQ(Frame->Thumbnails().Get(Frame->DocumentID(), &data, layer->ID(), TSize{size, size}), empty);
  Frame->Thumbnails().WaitIdle();
  const QImage red = Frame->Thumbnails().Get(Frame->DocumentID(), &data, layer->ID(), TSize{size, size});
  // Once the worker is done, the middle of the new picture is red, and the old picture's middle
  // was not.
  EXPECT_EQ(red.pixelColor(size / 2, red.height() / 2), QColor(255, 0, 0));
  EXPECT_NE(empty.pixelColor(size / 2, empty.height() / 2), QColor(255, 0, 0));
}

TEST_F(LayersPaletteTest, FiveHundredLayersListAndRepaintQuickly) {
  // 500 layers and the background make 501 rows.
  AddDocument(512, 512, 500);
  QElapsedTimer timer;
  timer.start();
  Open();
  // A synchronous repaint, so the rows in sight ask for their pictures within the timed build.
  View().LayerView->viewport()->repaint();
  const qint64 built = timer.elapsed();
  EXPECT_EQ(Tree().Items().size(), 501u);
  // Only the rows in sight asked for a picture.
  Frame->Thumbnails().WaitIdle();
  // Fewer than 40 renders for 501 rows shows that only rows in sight asked.
  EXPECT_LT(Frame->Thumbnails().Rendered(), 40);
  // A refresh after a stroke touches one row.
  timer.restart();
  // Twenty refreshes of the active row and its picture, each followed by a synchronous paint, as
  // after a stroke.
  for (int i = 0; i < 20; ++i) {
    Frame->Update(Data().Layer()->Active()->ID(),
                  {TFrameUpdateOption::SelectedItem, TFrameUpdateOption::SelectedPreview});
    View().LayerView->viewport()->repaint();
  }
  const qint64 refreshed = timer.elapsed();
  // Generous bounds: they only catch work that grows with the stack on every refresh.
  EXPECT_LT(built, 3000);
  EXPECT_LT(refreshed, 2000);
}

TEST_F(LayersPaletteTest, SessionKeepsTheThumbnailSize) {
  AddDocument();
  Open();
  // "bIG" loads as Big, so the names are read without regard to case. Saving writes the spelling
  // "Big".
  TSessionValues values{{"Layers.ThumbnailSize", "bIG"}};
  EXPECT_TRUE(Frame->LoadSession(&values));
  EXPECT_EQ(View().RowHeight(), 40);
  values.clear();
  Frame->SaveSession(&values);
  EXPECT_EQ(values["Layers.ThumbnailSize"], "Big");
  // An unknown name leaves the row height at 30.
  values["Layers.ThumbnailSize"] = "Huge";
  Frame->LoadSession(&values);
  EXPECT_EQ(View().RowHeight(), 30);
}

TEST_F(LayersPaletteTest, GroupsNestTheirMembersAndKeepTheirFoldInTheDocument) {
  TDocumentData& data = AddDocument();
  // The group is made first, then Ink. The assertion confirms that Ink belongs to the group before
  // the palette is opened.
  data.Layer()->NewGroup("Figure", TLayerColor::Default(), false, -1);
  data.Layer()->NewPixel("Ink", 120, 90, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                         TLayerColor::Default(), TTesselBlendMode::Blend, true, -1);
  auto* group = static_cast<TGroupLayer*>(Layer("Figure"));
  ASSERT_EQ(group->Style(), TLayerStyle::Group);
  ASSERT_TRUE(Layer("Ink")->Options().Contains(TLayerOption::Grouped));
  Open();
  // The group is listed above its member, and the member is nested as the group's only child.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Figure", "Ink", "Layer 2", "Layer 1", "Background"}));
  ASSERT_EQ(Row("Figure").childCount(), 1);
  EXPECT_EQ(Row("Figure").child(0), &Row("Ink")) << "the member nests under its group";
  // The group starts open, so the member's rectangle is not empty.
  EXPECT_TRUE(Row("Figure").isExpanded());
  EXPECT_FALSE(View().RowRect(Layer("Ink")->ID()).isEmpty());

  // The arrow closes the group in the document itself: no undo step, the member hides.
  const int32_t steps = Data().History()->EntryIndex();
  // The arrow writes the fold into the document: the group's Expanded flag and the member's
  // Expanded option both clear, with no history step.
  Click("Figure", TQDLLayerViewPart::Expander);
  EXPECT_FALSE(group->Expanded());
  EXPECT_FALSE(Layer("Ink")->Options().Contains(TLayerOption::Expanded));
  EXPECT_TRUE(View().RowRect(Layer("Ink")->ID()).isEmpty());
  EXPECT_EQ(Data().History()->EntryIndex(), steps);
  // Built again (another document shown and back, a command), the group stays closed.
  Frame->Update(-1, {TFrameUpdateOption::AllItems});
  EXPECT_FALSE(Row("Figure").isExpanded());
  EXPECT_TRUE(View().RowRect(Layer("Ink")->ID()).isEmpty());
  // A group the document holds open (as a file may) shows open after the next build.
  group->SetExpanded(true);
  Frame->Update(group->ID(), {TFrameUpdateOption::SelectedItem});
  EXPECT_TRUE(Row("Figure").isExpanded());
  // Two arrow clicks close and reopen the group, leaving the document's flag set again.
  Click("Figure", TQDLLayerViewPart::Expander);
  Click("Figure", TQDLLayerViewPart::Expander);
  EXPECT_TRUE(group->Expanded());
  // A group's picture is the same size as the layers' pictures, so the names line up.
  Tree().viewport()->repaint();
  EXPECT_EQ(Row("Figure").Thumbnail().size(), Row("Layer 1").Thumbnail().size());
  EXPECT_FALSE(Row("Figure").Thumbnail().isNull());
}

TEST_F(LayersPaletteTest, RightClickOpensTheMenuOfTheRowsLayer) {
  AddDocument();
  Data().Layer()->NewGroup("Figure", TLayerColor::Default(), false, -1);
  Open();
  // A right-click first makes the row's layer active, then opens the menu for its kind: the pixel
  // menu for a layer, the group menu for a group.
  Click("Layer 1", TQDLLayerViewPart::Text, Qt::RightButton);
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 1") << "the row is chosen first";
  EXPECT_TRUE(Frame->PixelMenu()->isVisible());
  EXPECT_FALSE(Frame->GroupMenu()->isVisible());
  Frame->PixelMenu()->hide();
  Click("Figure", TQDLLayerViewPart::Preview, Qt::RightButton);
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Figure");
  EXPECT_TRUE(Frame->GroupMenu()->isVisible());
  Frame->GroupMenu()->hide();
  // Below the last row: the palette's menu, the active layer kept.
  const QPoint below(20, Tree().viewport()->height() - 5);
  ASSERT_EQ(Tree().itemAt(below), nullptr);
  // Only a press is sent here. It opens the palette's own menu and leaves the active layer as it
  // was.
  QMouseEvent press(QEvent::MouseButtonPress, below, Tree().viewport()->mapToGlobal(below), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(Tree().viewport(), &press);
  Settle();
  EXPECT_TRUE(Frame->FrameMenu()->isVisible());
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Figure");
  Frame->FrameMenu()->hide();
}

TEST_F(LayersPaletteTest, CtrlClickSelectsTheContentAndDoubleClickOpensTheProperties) {
  AddDocument();
  Open();
  // Ctrl-click both chooses the row and runs the select-content command.
  Click("Layer 1", TQDLLayerViewPart::Text, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 1");
  EXPECT_EQ(MenuCommands->Executed, (std::vector<std::string>{"TSelectLayerContentCommand"}));
  // With Shift added, the row is chosen but no command is recorded, so Executed stays at one
  // entry.
  Click("Layer 2", TQDLLayerViewPart::Text, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(MenuCommands->Executed.size(), 1u) << "Ctrl+Shift+click does not select the content";
  MenuCommands->Executed.clear();
  DoubleClick("Layer 2");
  EXPECT_EQ(MenuCommands->Executed, (std::vector<std::string>{"TLayerPropertiesCommand"}));
  MenuCommands->Executed.clear();
  // Double-clicking the background records no command.
  DoubleClick("Background");
  EXPECT_TRUE(MenuCommands->Executed.empty()) << "the background has no properties window";
  // A plain click on the name chooses the row without a command.
  Click("Layer 1", TQDLLayerViewPart::Text);
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 1");
  EXPECT_TRUE(MenuCommands->Executed.empty());
}

TEST_F(LayersPaletteTest, ArrowKeysChooseTheNextRowInSight) {
  TDocumentData& data = AddDocument();
  data.Layer()->NewGroup("Figure", TLayerColor::Default(), false, -1);
  data.Layer()->NewPixel("Ink", 120, 90, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                         TLayerColor::Default(), TTesselBlendMode::Blend, true, -1);
  // The group is closed and made active in the document before the palette opens, so its member's
  // row is out of sight from the start.
  static_cast<TGroupLayer*>(Layer("Figure"))->SetExpanded(false);
  data.Layer()->SetActiveIndex(data.Layer()->IndexOf(Layer("Figure")->ID()));
  Open();
  auto press = [this](Qt::Key Key) {
    QKeyEvent key(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(&Tree(), &key);
    Settle();
  };
  // Down from the closed group skips its hidden member to the next row in sight.
  press(Qt::Key_Down);
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 2") << "the closed group's member is passed over";
  press(Qt::Key_Down);
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 1");
  press(Qt::Key_Up);
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 2");
}

TEST_F(LayersPaletteTest, AStyleChangeRedrawsTheGroupAndTextGlyphs) {
  AddDocument();
  Data().Layer()->NewGroup("Figure", TLayerColor::Default(), false, -1);
  Open();
  Tree().viewport()->repaint();
  // The darkest pixel of the folder glyph: the ink of the style.
  auto ink = [this] {
    const QImage picture = Row("Figure").Thumbnail();
    int darkest = 255 * 4;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.alpha() > 200) darkest = std::min(darkest, c.red() + c.green() + c.blue());
      }
    return darkest;
  };
  SetStyleType(TQDLFMXStyleType::Light);
  // After each style switch the preferences message is sent and settled, and the row is repainted
  // before its glyph is read.
  Messenger->Send<TPreferencesEntryChangedMessage>(nullptr, TPreferencesEntry::Style);
  Settle();
  Tree().viewport()->repaint();
  const int light = ink();
  SetStyleType(TQDLFMXStyleType::Dark);
  Messenger->Send<TPreferencesEntryChangedMessage>(nullptr, TPreferencesEntry::Style);
  Settle();
  Tree().viewport()->repaint();
  const int dark = ink();
  SetStyleType(TQDLFMXStyleType::Light);
  // The darkest ink is under 100 on the light style and over 300 on the dark style, so the glyph
  // was redrawn for each.
  EXPECT_LT(light, 100) << "dark ink on the light style";
  EXPECT_GT(dark, 300) << "light ink on the dark style";
}

TEST(LayerTablesTest, BlendModesAndColorTagsMapToListPositions) {
  // Substractive sits at position 8, and LinearBurn has no position of its own (-1), as position 8
  // is shown for Substractive.
  EXPECT_EQ(BlendModeToIndex(TTesselBlendMode::Substractive), 8);
  EXPECT_EQ(BlendModeToIndex(TTesselBlendMode::LinearBurn), -1);
  EXPECT_EQ(BlendModeToIndex(TTesselBlendMode::Merge), 0);
  EXPECT_EQ(IndexToBlendMode(8), TTesselBlendMode::Substractive);
  // Position 18, one past the last of the 18 names, gives Blend, while -1 gives Raw.
  EXPECT_EQ(IndexToBlendMode(18), TTesselBlendMode::Blend);
  EXPECT_EQ(IndexToBlendMode(-1), TTesselBlendMode::Raw);
  // Tags match only on every field: changing 255 to 254 gives -1, and so does a colour whose first
  // field is false. Index 10 gives the default TLayerColor{}.
  EXPECT_EQ(LayerColorToIndex(TLayerColor{true, 74, 132, 255}), 1);
  EXPECT_EQ(LayerColorToIndex(TLayerColor{true, 74, 132, 254}), -1);
  EXPECT_EQ(LayerColorToIndex(TLayerColor{false, 1, 2, 3}), -1);
  EXPECT_EQ(IndexToLayerColor(10), TLayerColor{});
  EXPECT_EQ(LayerBlendModeNames().size(), 18u);
}

TEST(LayerThumbnailTest, PreviewGeometryFitsTheWholeDocument) {
  // The scale is the smaller of bound width over document width and bound height over document
  // height. For 1000 by 500 in 30 by 30 that is min(0.03, 0.06) = 0.03, giving 30 by 15. For 200
  // by 200 in 30 by 20 it is 0.1, giving 20 by 20. A zero width gives 0 by 0.
  const TPreviewGeometry wide = PreviewGeometry(1000, 500, TSize{30, 30});
  EXPECT_EQ(wide.Size, (TSize{30, 15}));
  EXPECT_FLOAT_EQ(wide.Scale, 0.03f);
  EXPECT_EQ(PreviewGeometry(200, 200, TSize{30, 20}).Size, (TSize{20, 20}));
  EXPECT_EQ(PreviewGeometry(0, 10, TSize{30, 30}).Size, (TSize{0, 0}));
  // The palette's rows give a bound twice as wide as high: a 3:2 document is as high
  // as the bound, not as wide (which cut its lower part off).
  const TPreviewGeometry landscape = PreviewGeometry(600, 400, TSize{52, 26});
  // For 600 by 400 in 52 by 26: min(52/600, 26/400) = 0.065, giving 39 by 26.
  EXPECT_EQ(landscape.Size, (TSize{39, 26}));
  EXPECT_FLOAT_EQ(landscape.Scale, 26.0f / 400);
  // For 2000 by 400 the scale is 0.026, giving a height of 10.4. For 400 by 600 it is 26/600,
  // giving a width of 17.3. The fractional side rounds up in both cases, to 11 and 18.
  EXPECT_EQ(PreviewGeometry(2000, 400, TSize{52, 26}).Size, (TSize{52, 11}));
  EXPECT_EQ(PreviewGeometry(400, 600, TSize{52, 26}).Size, (TSize{18, 26}));
}

}  // namespace
}  // namespace velvorin
