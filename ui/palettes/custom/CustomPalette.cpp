/*
 * Builds custom palette frames: each frame reads one palette file into a list of command objects,
 * places their controls in a TFlowLayout, and writes the list back to the same file at each
 * session save. A process-wide list of live frames lets the options dialog give every frame one
 * button size, and lets TCustomFrameBlockablePalette block or unblock them all at once. Menu
 * actions hand the frame, as an ICustomPalette, to the IManageCustomPalettesHelper service. The
 * factory makes one frame per XML file of the custom palettes folder, dropping frames whose id
 * repeats, and creates new palette files.
 */
#include "ui/palettes/custom/CustomPalette.h"

#include <QDir>
#include <QHBoxLayout>
#include <fstream>
#include <set>
#include <stdexcept>

#include "commands/CommandHelpers.h"
#include "input/GUIDText.h"
#include "platform/Folders.h"
#include "platform/ui/ModalPolicy.h"
#include "services/ApplicationFolders.h"
#include "services/Hash.h"
#include "services/Log.h"
#include "presets/interfaces/Presets.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/custom/CustomPaletteFile.h"
#include "ui/palettes/custom/CustomPaletteForms.h"

namespace velvorin {

// --- flow layout ---

TFlowLayout::TFlowLayout(QWidget* Parent, int Margin, int Gap) : QLayout(Parent), FGap(Gap) {
  // The same margin goes on all four sides; Arrange strips it before placing items and adds the
  // bottom margin back into the height it returns.
  setContentsMargins(Margin, Margin, Margin, Margin);
}

TFlowLayout::~TFlowLayout() {
  // The layout deletes the items it was given through addItem; items taken out with takeAt belong
  // to the caller.
  for (QLayoutItem* item : FItems) delete item;
}

void TFlowLayout::addItem(QLayoutItem* Item) { FItems.push_back(Item); }

QLayoutItem* TFlowLayout::itemAt(int Index) const {
  // An out-of-range index yields nullptr, which is how QLayout's item iteration learns where the
  // items end.
  return Index >= 0 && Index < count() ? FItems[size_t(Index)] : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int Index) {
  if (Index < 0 || Index >= count()) return nullptr;
  QLayoutItem* item = FItems[size_t(Index)];
  // Erasing shifts later items down one index, and the removed item is no longer deleted by the
  // layout.
  FItems.erase(FItems.begin() + Index);
  return item;
}

void TFlowLayout::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  Arrange(Rect, true);
}

QSize TFlowLayout::minimumSize() const {
  QSize size;
  // A narrow width can put each item on a line of its own, so the minimum is only the largest
  // single item plus the margins.
  for (QLayoutItem* item : FItems) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Places items left to right and wraps to a new line when the next item would pass the right edge;
// with Apply false it only measures, as heightForWidth needs. Example, margin 4, gap 4, width 100,
// items 40x22: items sit at x 4 and 48, the third would end at 132 past 96 and wraps to y 30; the
// result is 30 + 22 + 4 = 56.
int TFlowLayout::Arrange(const QRect& Rect, bool Apply) const {
  const QRect area = Rect.marginsRemoved(contentsMargins());
  int x = area.x(), y = area.y(), lineHeight = 0;
  for (QLayoutItem* item : FItems) {
    // Hidden items take no space and add no gap.
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint();
    // The x > area.x() test keeps an item wider than the whole line on the current line instead of
    // wrapping before it and leaving an empty line.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += lineHeight + FGap;
      lineHeight = 0;
    }
    if (Apply) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + FGap;
    lineHeight = std::max(lineHeight, size.height());
  }
  // y already includes the top margin, so subtracting Rect.y leaves top margin plus rows, and the
  // bottom margin is added here.
  return y + lineHeight - Rect.y() + contentsMargins().bottom();
}

// --- frame ---

namespace {

// A function-local static, so the list exists on first use whatever the order of static
// initialisation.
std::vector<TCustomFrame*>& LiveFrames() {
  static std::vector<TCustomFrame*> frames;
  return frames;
}

}  // namespace

// Each character of the GUID text is widened to one UTF-16 unit before hashing, and the hash is
// returned as decimal text.
std::string CustomPaletteIdent(const TGUID& Id) {
  const std::string text = GUIDToString(Id);
  const std::u16string units(text.begin(), text.end());
  return std::to_string(SuperFastHash(units));
}

const std::vector<TCustomFrame*>& TCustomFrame::All() { return LiveFrames(); }

TCustomFrame::TCustomFrame(std::shared_ptr<TContainer> Container, const std::string& PresetFile)
    : TPaletteFrame(std::move(Container), QString(), QString()) {
  // The frame starts at its minimum size of 230x36.
  resize(230, 36);
  SetMinSize(QPoint(230, 36));
  FTools = Service<ITools>();
  FErrorHandler = Service<IErrorHandler>();
  FLayout = new TFlowLayout(this, 4, 4);
  FAddCommandBtn = new QPushButton(Tr("Add Command..."), this);
  FAddCommandBtn->setObjectName(QStringLiteral("AddCommandBtn"));
  FAddCommandBtn->setFixedSize(120, 22);
  connect(FAddCommandBtn, &QPushButton::clicked, this, [this] { RunMenu(&IManageCustomPalettesHelper::AddCommand); });

  FMenu = new QMenu(this);
  FMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  QAction* add = FMenu->addAction(Tr("Add Command..."), this, [this] { RunMenu(&IManageCustomPalettesHelper::AddCommand); });
  add->setObjectName(QStringLiteral("MenuAddCommand"));
  QAction* remove =
      FMenu->addAction(Tr("Delete Command..."), this, [this] { RunMenu(&IManageCustomPalettesHelper::RemoveCommand); });
  remove->setObjectName(QStringLiteral("MenuDeleteCommand"));
  FMenu->addSeparator();
  FMenu->addAction(Tr("Rename Palette..."), this, [this] { RunMenu(&IManageCustomPalettesHelper::RenamePalette); })
      ->setObjectName(QStringLiteral("MenuRenamePalette"));
  FMenu->addAction(Tr("Delete Palette..."), this, [this] { RunMenu(&IManageCustomPalettesHelper::DeletePalette); })
      ->setObjectName(QStringLiteral("MenuDeletePalette"));
  FMenu->addSeparator();
  FMenu->addAction(Tr("Palette Options..."), this, [this] { ShowOptions(); })->setObjectName(QStringLiteral("MenuFrameOptions"));
  // While blocked nothing in the menu works; deleting a command needs one.
  connect(FMenu, &QMenu::aboutToShow, this, [this, remove] {
    for (QAction* action : FMenu->actions()) action->setEnabled(!Blocked());
    remove->setEnabled(!Blocked() && !FCommands.empty());
  });
  SetMenu(FMenu);

  // A fresh GUID gives the frame an ident before the file is read; LoadFromFile replaces it with
  // the UID stored in the file.
  SetID(NewGUID());
  UpdateAddCommandButton();
  LoadFromFile(PresetFile);
  // Listed only once made: a constructor that raises runs no destructor to unlist it.
  LiveFrames().push_back(this);
}

TCustomFrame::~TCustomFrame() {
  // Commands are destroyed here, while the frame still exists, so each command deletes its own
  // control before the widget base tears down its children.
  FCommands.clear();
  auto& frames = LiveFrames();
  frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

// Raises on an unreadable or invalid file, which the factory turns into a null frame.
void TCustomFrame::LoadFromFile(const std::string& FileName) {
  FPresetFile = FileName;
  std::ifstream stream(FileName, std::ios::binary);
  if (!stream) throw std::runtime_error("Cannot open custom palette preset file " + FileName);
  TCustomPalettesXMLReader reader(&stream);
  if (!reader.ReadFile()) throw std::invalid_argument("Invalid custom palette preset file " + FileName);
  SetID(reader.Id());
  SetText(QString::fromStdString(reader.Name()));
  // Clearing first keeps a second load from adding the file's commands to the ones already shown.
  FCommands.clear();
  {
    // The flow is laid out once for the whole file, not once per command.
    TOwnWritesScope loading(this);
    // Pairs that make invalid or unknown commands are skipped, since AddCommand returns false for
    // them and the result is ignored.
    if (const auto pairs = reader.ReadCommands())
      for (const auto& pair : *pairs) AddCommand(CommandOfPair(pair));
  }
  Relayout();
}

// The ident also names the object, as "CustomFrame" followed by the decimal hash, so two frames
// share a name only when their ids match.
void TCustomFrame::SetID(const TGUID& Id) {
  FID = Id;
  const QString ident = QString::fromStdString(CustomPaletteIdent(Id));
  SetIdent(ident);
  setObjectName(QStringLiteral("CustomFrame") + ident);
}

// Returns false for an invalid command or an action with no command type, such as None. The
// control is made at the frame's current size; while Updating() is set the relayout is left to the
// caller.
bool TCustomFrame::AddCommand(const TCustomPaletteCommand& Command) {
  if (!Command.IsValid()) return false;
  std::unique_ptr<TCustomFrameCommand> command = CreateCustomFrameCommand(
      Command.Action, {FTools, FMessenger, Service<IPresets>(), Service<IPresetPreview>(), Service<ILocalization>()});
  if (!command) return false;
  command->Initialize(FControlSize, Command, this);
  FLayout->addWidget(command->Control());
  FCommands.push_back(std::move(command));
  UpdateAddCommandButton();
  if (!Updating()) Relayout();
  return true;
}

// Only the last command is removed; with none, it returns false.
bool TCustomFrame::RemoveCommand() {
  if (FCommands.empty()) {
    UpdateAddCommandButton();
    return false;
  }
  FCommands.pop_back();
  UpdateAddCommandButton();
  Relayout();
  return true;
}

std::string TCustomFrame::GetCommandCaption(int32_t Index) {
  // An out-of-range index gives an empty caption.
  return Index >= 0 && Index < GetCommandCount() ? FCommands[size_t(Index)]->GetCaption() : std::string();
}

void TCustomFrame::SetTitle(const std::string& Title) { SetText(QString::fromStdString(Title)); }

// A missing file is not an error. When removal fails it raises and keeps FPresetFile; otherwise
// the cleared path stops SaveSession from writing the file again.
void TCustomFrame::Delete() {
  if (!FPresetFile.empty() && QFile::exists(QString::fromStdString(FPresetFile)) &&
      !QFile::remove(QString::fromStdString(FPresetFile)))
    throw std::runtime_error("Cannot delete the file " + FPresetFile);
  FPresetFile.clear();
}

void TCustomFrame::UpdateAddCommandButton() {
  FAddCommandBtn->setVisible(FCommands.empty());
  // Centred in the frame; at 230x36 the 120x22 button sits at (55, 7).
  FAddCommandBtn->move((width() - FAddCommandBtn->width()) / 2, (height() - FAddCommandBtn->height()) / 2);
}

void TCustomFrame::Relayout() {
  // Invalidate then activate so the geometry is recomputed now, not at the next event pass.
  FLayout->invalidate();
  FLayout->activate();
  UpdateAddCommandButton();
}

void TCustomFrame::SetControlSize(TCommandControlSize Size) {
  if (Size == FControlSize) return;
  FControlSize = Size;
  for (const auto& command : FCommands) command->SetSize(Size);
  Relayout();
}

// A null map returns false; a missing key keeps the current size, and an unknown name falls back
// to it through EnumFromNameDef.
bool TCustomFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  if (const auto it = Values->find(ControlSizeKey); it != Values->end())
    SetControlSize(EnumFromNameDef(it->second, FControlSize));
  return true;
}

// The size goes under the key shared by all custom palettes; the file is then rewritten whole,
// with the title, UID and one (action name, value) pair per command in display order.
bool TCustomFrame::SaveSession(TSessionValues* Values) {
  if (Values) (*Values)[ControlSizeKey] = EnumName(FControlSize);
  if (!FPresetFile.empty()) {
    TCustomPaletteCommandPairs pairs;
    for (const auto& command : FCommands) {
      const TCustomPaletteCommand c = command->Command();
      pairs.emplace_back(EnumName(c.Action), c.Value);
    }
    TCustomPalettesXMLWriter(GetTitle(), FID, &pairs).WriteFile(FPresetFile);
  }
  return true;
}

// The exceptions are dropped: a custom palette is always blocked as a whole.
void TCustomFrame::BlockPalette(const TBlockExceptions&) { TPaletteFrame::BlockPalette({}); }

// Calls the helper operation through a member pointer; exceptions are logged and shown as an
// ExecuteCommand error instead of leaving the Qt slot.
void TCustomFrame::RunMenu(bool (IManageCustomPalettesHelper::*Operation)(ICustomPalette&)) {
  if (Blocked()) return;
  const auto helper = Service<IManageCustomPalettesHelper>();
  if (!helper) return;
  try {
    (helper.get()->*Operation)(*this);
  } catch (const std::exception& e) {
    TLog<TCustomFrame>::Error(e, "Custom palette menu");
    if (FErrorHandler) FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

void TCustomFrame::ShowOptions() {
  if (Blocked()) return;
  TCustomFrameOptionsForm form(window());
  form.SetControlSize(FControlSize);
  if (ExecModal(form) != QDialog::Accepted) return;
  const TCommandControlSize size = form.ControlSize();
  // The chosen size goes to every live custom frame, not only the one whose menu was used.
  for (TCustomFrame* frame : All()) frame->SetControlSize(size);
}

// --- blocking ---

void TCustomFrameBlockablePalette::BlockPalette(const TBlockExceptions& Exceptions) {
  for (TCustomFrame* frame : TCustomFrame::All()) frame->BlockPalette(Exceptions);
}

void TCustomFrameBlockablePalette::UnblockPalette() {
  for (TCustomFrame* frame : TCustomFrame::All()) frame->UnblockPalette();
}

// --- factory ---

TCustomFrame* TCustomPalettesFactory::CreateFrame(const std::string& FileName) {
  // Construction errors become a logged nullptr, so one bad file does not stop the others.
  try {
    return new TCustomFrame(FContainer, FileName);
  } catch (const std::exception& e) {
    TLog<TCustomPalettesFactory>::Error(e, "Failed to create custom palette " + NamePart(FileName));
    return nullptr;
  }
}

std::vector<TQDLDockFrame*> TCustomPalettesFactory::CreateAll() {
  std::vector<TQDLDockFrame*> frames;
  std::set<QString> idents;
  const QDir folder(QString::fromStdString(GetCustomPalettesFolder()));
  // Files are sorted by name, so for a repeated UID the file first in name order is the one kept.
  QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    TCustomFrame* frame = CreateFrame(PathCombine(GetCustomPalettesFolder(), name.toStdString()));
    if (!frame) continue;
    // A copy of a palette file keeps its UID and so its id: the first file wins, the
    // copy stays on disk untouched.
    if (!idents.insert(frame->Ident()).second) {
      TLog<TCustomPalettesFactory>::Warning("Custom palette %s skipped: another palette has its UID",
                                            name.toStdString());
      delete frame;
      continue;
    }
    frames.push_back(frame);
  }
  return frames;
}

// Creates the folder if needed, writes a file with a new GUID and no commands, and loads it back.
// The first command is added only to the frame and reaches the file at the next session save; the
// result is null when loading fails.
TQDLDockFrame* TCustomPalettesFactory::CreateNew(const std::string& Title, const TCustomPaletteCommand& Command) {
  const std::string folder = GetCustomPalettesFolder();
  if (!QDir().mkpath(QString::fromStdString(folder))) throw std::runtime_error("Cannot create the folder " + folder);
  const std::string fileName = CustomPaletteFileName(folder, Title);
  TCustomPalettesXMLWriter(Title, NewGUID()).WriteFile(fileName);
  TCustomFrame* frame = CreateFrame(fileName);
  if (frame && Command.IsValid()) frame->AddCommand(Command);
  return frame;
}

}  // namespace velvorin
