/*
 * Builds the Color Set palette: a one-row strip of recent colours above a scrolling view of the
 * colour set library's swatches, with add and delete buttons and a menu. Both views pull each
 * swatch's colour through callbacks into TColorSetPaletteModel, which reads the library and the
 * colours history. Clicks, hovers, buttons and menu items reach the model or the library through
 * the frame's handlers, which then reset the views' swatch counts. The handlers that change the
 * set or the colours first check Updating() and Blocked() and make their writes inside a
 * TOwnWritesScope. Library, history and startup messages are passed to HandOver for the same
 * refreshes, and the menu ends with the .aco files found in the standard and user folders.
 */
#include "ui/palettes/colorset/ColorSetPalette.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "platform/ui/ModalPolicy.h"
#include "services/ApplicationFolders.h"
#include "services/interfaces/Dialogs.h"
#include "ui/controls/Dialogs.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"
#include "ui/palettes/PaletteOptionsForm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/AsciiText.h"
#include "platform/ui/CursorTable.h"
#include "platform/ui/SvgImageList.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "ui/palettes/colors/ColorsPaletteView.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"
#include "ui/palettes/PaletteButton.h"

namespace velvorin {

TColorSetFrame::TColorSetFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("colorset"), QStringLiteral("Color Set")),
      FModel(Service<IColorSetLibrary>(), Service<IColors>(), Service<IColorsHistory>(), Service<IFrames>()) {
  resize(230, 170);
  SetMinSize(QPoint(230, 100));
  FLibrary = Service<IColorSetLibrary>();
  FDialogs = Service<IDialogs>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);
  // One row of the smallest swatches holds every recent colour; the strip is just high
  // enough for it inside its frame.
  FRecentView = new TQDLColorSetView(this);
  FRecentView->setObjectName(QStringLiteral("RecentView"));
  FRecentView->SetSwatchSize(TQDLColorSetViewSwatchSize::Tiny);
  // Fourteen pixels is the strip's whole height, so it never grows when the frame is resized.
  FRecentView->setFixedHeight(14);
  column->addWidget(FRecentView);
  column->addSpacing(1);
  FView = new TQDLColorSetView(this);
  FView->setObjectName(QStringLiteral("ColorSetView"));
  FView->SetSwatchSize(TQDLColorSetViewSwatchSize::Small);
  // Stretch factor 1 gives the set view all of the height left over.
  column->addWidget(FView, 1);
  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(1);
  FAddBtn = PaletteButton(this, "AddBtn", Tr("Add color"), 5);
  FDeleteBtn = PaletteButton(this, "DeleteBtn", Tr("Delete color"), 6);
  bottom->addWidget(FAddBtn);
  bottom->addWidget(FDeleteBtn);
  bottom->addStretch(1);
  column->addLayout(bottom);

  // Both views show the dropper: a click picks the colour up.
  const auto cursors = Service<ICustomCursor>();
  // The dropper is used only if the cursor service exists, returns a positive id and a cursor
  // table is available. Otherwise both views get Qt's cross cursor.
  const TCursor dropper = cursors ? cursors->Get(TCustomCursor::DropperTool) : TCursor(0);
  const TCursorTable* table = TCursorTable::Instance();
  const QCursor cursor = dropper > 0 && table ? table->Cursor(dropper) : QCursor(Qt::CrossCursor);
  for (TQDLColorSetView* view : {FView, FRecentView}) {
    // The views get 0 for an index the model rejects, for example index 5 in a two-swatch set.
    view->OnGetSwatch = [this](TQDLColorSetView* Sender, int Index) -> TAlphaColor {
      const std::optional<TColorRGB8> color = FModel.Swatch(StripOf(Sender), Index);
      return color ? ToAlphaColor(*color) : 0;
    };
    view->OnSwatchHover = [this](TQDLColorSetView* Sender, int Index) { SwatchHover(Sender, Index); };
    view->setCursor(cursor);
  }
  // Each view calls its own handler, but both end in UseSwatch with the matching strip.
  FView->OnSelectSwatch = [this](TQDLColorSetView*, int Index) { SelectSwatch(Index); };
  FRecentView->OnSelectSwatch = [this](TQDLColorSetView*, int Index) { SelectRecentSwatch(Index); };
  connect(FAddBtn, &QToolButton::clicked, this, [this] { AddColor(); });
  connect(FDeleteBtn, &QToolButton::clicked, this, [this] { DeleteColor(); });
  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  // Capturing runs the document command behind its dialog; shown once that dialog exists.
  QAction* capture = FMenu->addAction(Tr("Capture Color Set..."), this, [this] { CaptureNewSet(); });
  capture->setObjectName(QStringLiteral("MenuCaptureNewSet"));
  FMenu->addAction(Tr("Sort Color Set..."), this, [this] { SortColors(); })
      ->setObjectName(QStringLiteral("MenuSortSet"));
  FMenu->addSeparator();
  FMenu->addAction(Tr("Add Color"), this, [this] { AddColor(); })->setObjectName(QStringLiteral("MenuAdd"));
  FMenu->addSeparator();
  FMenu->addAction(Tr("Reset Color Set..."), this, [this] { ResetSet(); })
      ->setObjectName(QStringLiteral("MenuResetSet"));
  FMenu->addAction(Tr("Save Color Set..."), this, [this] { SaveSet(); })->setObjectName(QStringLiteral("MenuSaveSet"));
  FMenu->addAction(Tr("Load Color Set..."), this, [this] { LoadSet(true); })
      ->setObjectName(QStringLiteral("MenuLoadSet"));
  FMenu->addAction(Tr("Replace Color Set..."), this, [this] { LoadSet(false); })
      ->setObjectName(QStringLiteral("MenuReplaceSet"));
  FMenu->addSeparator();
  FMenu->addAction(Tr("Palette Options..."), this, [this] { ShowOptions(); })
      ->setObjectName(QStringLiteral("MenuFrameOptions"));
  // Everything after this separator is treated as a listed colour-set file, and UpdateColorSets
  // deletes and rebuilds it. Fixed actions must therefore stay above this line.
  FSetsSeparator = FMenu->addSeparator();
  // The menu works only while the palette is not blocked.
  connect(FMenu, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : FMenu->actions()) action->setEnabled(!Blocked());
  });
  // mkpath does nothing if the folder already exists. Creating it here, before the first listing,
  // is why the menu test finds the user folder after construction.
  QDir().mkpath(QString::fromStdString(GetUserColorSetsFolder()));
  UpdateColorSets();
  SetMenu(FMenu);

  TLiveFrame<TColorSetFrame>::Frame = this;
  // History changes refresh only the recent strip. A startup message refreshes anything only when
  // its task is SessionInit, and then both views. Colour set changes refresh the set view only
  // when Updating() is false; the frame's own set-changing handlers call UpdateView themselves
  // after their write.
  Subscribe({MessageClassOf<TStartupShutdownTaskExecutedMessage>(), MessageClassOf<TColorSetChangedMessage>(),
             MessageClassOf<TColorsHistoryChanged>()},
            [this](const void*, const TMessage& Message) {
              const auto& type = typeid(Message);
              if (type == typeid(TColorsHistoryChanged)) return HandOver([this] { UpdateRecentView(); });
              const bool session = type == typeid(TStartupShutdownTaskExecutedMessage);
              if (session && static_cast<const TStartupShutdownTaskExecutedMessage&>(Message).Value() !=
                                 TStartupShutdownTask::SessionInit)
                return;
              HandOver([this, session] {
                if (session) UpdateRecentView();
                if (!Updating()) UpdateView();
              });
            });
  // Fills both views once, because no message has arrived yet.
  UpdateView();
  UpdateRecentView();
}

TColorSetStrip TColorSetFrame::StripOf(const TQDLColorSetView* View) const {
  // Any view that is not the recent strip, including null, maps to the set.
  return View == FRecentView ? TColorSetStrip::Recent : TColorSetStrip::Set;
}

void TColorSetFrame::SwatchHover(TQDLColorSetView* View, int Index) { FModel.Hover(StripOf(View), Index); }

void TColorSetFrame::UpdateRecentView() {
  TOwnWritesScope update(this);
  // Only the count is pushed; the view asks for the colours through OnGetSwatch.
  FRecentView->SetSwatchCount(FModel.SwatchCount(TColorSetStrip::Recent));
}

// Returns full paths. The standard folder's *.aco files come first, then the user folder's, each
// sorted by name. A name present in both folders appears twice.
std::vector<std::string> ColorSetFiles() {
  std::vector<std::string> files;
  for (const std::string& folder : {GetStandardColorSetsFolder(), GetUserColorSetsFolder()}) {
    const QDir dir(QString::fromStdString(folder));
    for (const QString& name : dir.entryList({QStringLiteral("*.aco")}, QDir::Files, QDir::Name))
      files.push_back(PathCombine(folder, name.toStdString()));
  }
  return files;
}

void TColorSetFrame::UpdateColorSets() {
  FColorSets = ColorSetFiles();
  const QList<QAction*> actions = FMenu->actions();
  // After the constructor the separator is always in the menu, so first is the index just past it.
  const qsizetype first = actions.indexOf(FSetsSeparator) + 1;
  // Iterates over a copy of the action list taken before any deletion, so deleting an action,
  // which also removes it from the menu, does not shift the indices still to visit.
  for (qsizetype i = first; i < actions.size(); ++i) delete actions[i];
  FSetsSeparator->setVisible(!FColorSets.empty());
  for (size_t i = 0; i < FColorSets.size(); ++i) {
    const QFileInfo file(QString::fromStdString(FColorSets[i]));
    // The action captures the index, not the path. LoadListedSet checks it against FColorSets,
    // which is replaced together with these actions on every rebuild.
    FMenu->addAction(file.completeBaseName(), this, [this, i] { LoadListedSet(i); });
  }
}

namespace {
// Replace (Yes), add to (Append) or keep (anything else) the present swatches.
enum class TSetAnswer { Replace, Append, Keep };
}  // namespace

// With no dialog service the answer is Replace, without asking. Yes maps to Replace and the Append
// button to Append. Cancel, or any other result, maps to Keep.
static TSetAnswer AskReplace(IDialogs* Dialogs, const std::string& Question) {
  if (!Dialogs) return TSetAnswer::Replace;
  const TModalResult answer =
      Dialogs->MessageBox(Question, TQDLMsgDlgType::Confirmation,
                          TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::Append, TQDLMsgDlgBtn::Cancel});
  return answer == mrYes                                       ? TSetAnswer::Replace
         : answer == MsgDlgButtonResult(TQDLMsgDlgBtn::Append) ? TSetAnswer::Append
                                                               : TSetAnswer::Keep;
}

void TColorSetFrame::ResetSet() {
  if (Updating() || Blocked() || !FLibrary) return;
  const TSetAnswer answer =
      AskReplace(FDialogs.get(), Tr("Replace current color set with with the default colors?").toStdString());
  if (answer == TSetAnswer::Keep) return;
  TOwnWritesScope update(this);
  // With the test library, one swatch plus Append gives three swatches, and Yes gives the two
  // defaults.
  FLibrary->LoadDefault(answer == TSetAnswer::Append);
  UpdateView();
}

void TColorSetFrame::LoadListedSet(size_t Index) {
  // The index is re-checked against the current list before it is read.
  if (Updating() || Blocked() || !FLibrary || Index >= FColorSets.size()) return;
  const std::string file = FColorSets[Index];
  // Only the file name appears in the question, for example "Mine.aco", not the folder.
  const std::string question =
      Format(Tr("Replace current color set with the swatches from \"%s\"?").toStdString().c_str(),
             QFileInfo(QString::fromStdString(file)).fileName().toStdString().c_str());
  const TSetAnswer answer = AskReplace(FDialogs.get(), question);
  if (answer == TSetAnswer::Keep) return;
  TOwnWritesScope update(this);
  FLibrary->LoadFromFile(file, answer == TSetAnswer::Append);
  UpdateView();
}

// Returns false when there is no file-dialog service, when the dialog is cancelled or when it
// returns no files. Otherwise only the first chosen file is used. The filter pairs a description
// with a pattern around the '|', and the dialog starts in the user folder.
bool TColorSetFrame::AskFile(bool Save, std::string& FileName) {
  const auto dialogs = Service<IFileDialogs>();
  if (!dialogs) return false;
  TFileDialogRequest request;
  request.Title = Tr(Save ? "Save Color Set" : "Load Color Set").toStdString();
  request.Filter = "Color Set (*.Aco)|*.aco";
  request.DefaultExt = "aco";
  request.InitialDir = GetUserColorSetsFolder();
  request.Save = Save;
  std::vector<std::string> files;
  if (!dialogs->Execute(request, files) || files.empty()) return false;
  FileName = files.front();
  return true;
}

// Asks no replace question: Append comes from the menu item, true for Load and false for Replace.
void TColorSetFrame::LoadSet(bool Append) {
  std::string file;
  if (Updating() || Blocked() || !FLibrary || !AskFile(false, file)) return;
  TOwnWritesScope update(this);
  FLibrary->LoadFromFile(file, Append);
  UpdateView();
}

void TColorSetFrame::SaveSet() {
  std::string file;
  // Saving leaves the swatches unchanged, so no write scope is needed.
  if (Updating() || Blocked() || !FLibrary || !AskFile(true, file)) return;
  FLibrary->SaveToFile(file);
  // A set saved into a listed folder joins the menu at once.
  UpdateColorSets();
}

// Swatch size converts between the form's and the view's enums by numeric value, so the caption
// order must follow Tiny, Small, Large. Only the set view changes; the recent strip keeps its tiny
// swatches.
void TColorSetFrame::ShowOptions() {
  if (Blocked()) return;
  TThumbnailOptionsForm form(Tr("Color Set Palette Options"), window());
  form.SetCaptions(Tr("Swatch size"), {Tr("Tiny"), Tr("Small"), Tr("Large")});
  form.SetThumbnailSize(TThumbnailSize(FView->SwatchSize()));
  if (ExecModal(form) != QDialog::Accepted) return;
  FView->SetSwatchSize(TQDLColorSetViewSwatchSize(form.ThumbnailSize()));
}

// Besides the count, this re-derives both buttons. Delete is disabled once the set is down to one
// swatch, and Add is disabled while the library or colours service is missing.
void TColorSetFrame::UpdateView() {
  TOwnWritesScope update(this);
  FView->SetSwatchCount(FModel.SwatchCount(TColorSetStrip::Set));
  FAddBtn->setEnabled(FModel.CanAdd());
  FDeleteBtn->setEnabled(FModel.CanDelete());
}

void TColorSetFrame::SelectSwatch(int Index) { UseSwatch(TColorSetStrip::Set, Index); }

// The colour moves to the front of the recent strip.
void TColorSetFrame::SelectRecentSwatch(int Index) { UseSwatch(TColorSetStrip::Recent, Index); }

// The write scope closes before UpdateRecentView. If the model rejects the swatch (index out of
// range, or no colours service), the strip is not refreshed.
void TColorSetFrame::UseSwatch(TColorSetStrip Strip, int Index) {
  if (Updating() || Blocked()) return;
  {
    TOwnWritesScope update(this);
    if (!FModel.Use(Strip, Index)) return;
  }
  UpdateRecentView();
}

// The new swatch is appended, so the view scrolls to the end to show it.
void TColorSetFrame::AddColor() {
  if (Updating() || Blocked()) return;
  {
    TOwnWritesScope update(this);
    if (!FModel.AddActiveColor()) return;
  }
  UpdateView();
  FView->ScrollToBottom();
}

void TColorSetFrame::SortColors() {
  if (Updating() || Blocked() || !FLibrary) return;
  const auto dialog = Service<ISortColorSetDialog>();
  // Hue and descending are the values handed to the dialog first. Show may change them, and a
  // false result leaves the set unsorted.
  TColorSetSortOrder order = TColorSetSortOrder::Hue;
  bool descending = true;
  if (!dialog->Show(order, descending)) return;
  {
    TOwnWritesScope update(this);
    FLibrary->SortSwatches(order, descending);
  }
  UpdateView();
}

// Does nothing without an active document. Otherwise the capture runs as a named command with its
// dialog form.
void TColorSetFrame::CaptureNewSet() {
  if (Updating() || Blocked()) return;
  const auto documents = Service<IDocuments>();
  if (!documents || !documents->GetActive()) return;
  RunDialogCommand("CaptureColorSet", "TCaptureColorSetForm");
}

void TColorSetFrame::DeleteColor() {
  // CanDelete is checked here as well as on the button, because DeleteColor is public and is also
  // called directly, as the palette test does with a one-swatch set.
  if (Updating() || Blocked() || !FModel.CanDelete()) return;
  {
    TOwnWritesScope update(this);
    FModel.DeleteLast();
  }
  UpdateView();
  FView->ScrollToBottom();
}

// A null pointer returns false. A missing or unknown size name leaves the view's size unchanged
// but still returns true.
bool TColorSetFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  if (const auto size = LoadColorSetSwatchSize(*Values)) FView->SetSwatchSize(TQDLColorSetViewSwatchSize(*size));
  return true;
}

bool TColorSetFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  // Saves the set view's size under its session name; for example, Large is written as "Large".
  SaveColorSetSwatchSize(*Values, TColorSetSwatchSize(FView->SwatchSize()));
  return true;
}

}  // namespace velvorin
