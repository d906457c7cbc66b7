/*
 * Builds two fixed-size strips of flat buttons, the Button Bar and the feedback quick-access
 * frame, whose clicks run menu commands by class name through the menu command factory taken from
 * the container. The bar is laid out from a static table in which a row with no name places a
 * separator. Each click checks the frame's block state at click time, and the header's
 * BlockPalette override makes any block apply to the whole frame. Each constructor records its
 * frame as the live instance, and Btn finds the bar's buttons by the object names given from the
 * table.
 */
#include "ui/palettes/ButtonsPalette.h"

#include <QHBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"

namespace velvorin {

namespace {

// One table row. Name becomes the button's object name, which is what Btn looks up. Hint is
// translated into the tooltip, Image indexes the shared button images, and Command is the class
// name handed to Execute.
struct TBarButton {
  const char* Name;  // null: a separator
  const char* Hint;
  int Image;  // shared button images
  const char* Command;
};
// The table's order is the left-to-right order of the bar: eight buttons in three groups, split by
// two separator rows.
const TBarButton BarButtons[] = {{"NewBtn", "New document", 5, "TNewDocumentCommand"},
                                 {"OpenBtn", "Open document", 67, "TOpenDocumentCommand"},
                                 {"SaveBtn", "Save document", 23, "TSaveDocumentCommand"},
                                 {nullptr, nullptr, 0, nullptr},
                                 {"CutBtn", "Cut", 24, "TCutCommand"},
                                 {"CopyBtn", "Copy", 7, "TCopyCommand"},
                                 {"PasteBtn", "Paste", 25, "TPasteCommand"},
                                 {nullptr, nullptr, 0, nullptr},
                                 {"UndoBtn", "Undo", 26, "TUndoCommand"},
                                 {"RedoBtn", "Redo", 27, "TRedoCommand"}};

}  // namespace

TButtonsFrame::TButtonsFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("buttons"), QStringLiteral("Button Bar"),
                    TQDLDockFrameStyle::PropertyBar) {
  // Minimum and maximum sizes equal to the fixed size, so the frame keeps 210 by 30 wherever it is
  // docked.
  setFixedSize(210, 30);
  SetMinSize(QPoint(210, 30));
  SetMaxSize(QPoint(210, 30));
  // May come back empty; the click handlers check it before use, so a bar without the factory
  // shows buttons that do nothing.
  FMenuCommandFactory = Service<IMenuCommandFactory>();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 4, 2, 4);
  row->setSpacing(0);
  TSharedResources* shared = TSharedResources::Instance();
  for (const TBarButton& b : BarButtons) {
    // Separator rows carry no name, so Btn can never return a separator.
    if (!b.Name) {
      auto* separator = new TQDLToolbarSeparator(this);
      separator->setFixedSize(13, 24);
      row->addWidget(separator);
      continue;
    }
    auto* button = new TQDLTransparentSpeedButton(this);
    button->setObjectName(QString::fromLatin1(b.Name));
    button->setToolTip(Tr(b.Hint));
    button->setFixedSize(23, 22);
    // Without the shared resources the button is still created and works, only without an icon.
    if (shared) button->setIcon(shared->ButtonImages->Icon(b.Image));
    // The command checks its own state: the bar never disables its buttons.
    connect(button, &QToolButton::clicked, this, [this, command = b.Command] {
      // The captured command pointer comes from the static table, so it stays valid for every
      // later click.
      if (FMenuCommandFactory && !Blocked()) FMenuCommandFactory->Execute(command);
    });
    row->addWidget(button);
  }
  // The trailing stretch keeps the buttons packed at the left edge when the layout has spare room.
  row->addStretch(1);
  TLiveFrame<TButtonsFrame>::Frame = this;
}

// One feedback button at the right end: the stretch is added before the button, which pushes it to
// the right.
TFeedbackQuickAccessFrame::TFeedbackQuickAccessFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("quickaccess"), QString(), TQDLDockFrameStyle::PropertyBar) {
  setFixedSize(28, 30);
  FMenuCommandFactory = Service<IMenuCommandFactory>();
  auto* row = new QHBoxLayout(this);
  // Margins of 7 above and below leave 30 − 14 = 16 pixels, the button's height; 2 + 23 + 3 = 28
  // matches the frame's width.
  row->setContentsMargins(2, 7, 3, 7);
  FFeedbackBtn = new TQDLTransparentSpeedButton(this);
  FFeedbackBtn->setObjectName(QStringLiteral("FeedbackBtn"));
  FFeedbackBtn->setToolTip(Tr("Send feedback"));
  FFeedbackBtn->setFixedSize(23, 16);
  if (TSharedResources* shared = TSharedResources::Instance()) FFeedbackBtn->setIcon(shared->ButtonImages->Icon(76));
  connect(FFeedbackBtn, &QToolButton::clicked, this, [this] {
    if (FMenuCommandFactory && !Blocked()) FMenuCommandFactory->Execute("TSendFeedbackCommand");
  });
  row->addStretch(1);
  row->addWidget(FFeedbackBtn);
  TLiveFrame<TFeedbackQuickAccessFrame>::Frame = this;
}

// findChild searches the frame's children by object name and returns null for any name that is not
// in the table.
TQDLSpeedButton* TButtonsFrame::Btn(const char* Name) const {
  return findChild<TQDLSpeedButton*>(QString::fromLatin1(Name));
}

}  // namespace velvorin
