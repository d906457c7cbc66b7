/*
 * Builds the property bar and switches its panels. The constructor resolves the services and one
 * panel factory per tool of ToolImageTable, makes the tool image, its separator and the reset
 * menu, becomes the live bar, subscribes to tool and start-up messages, and makes the panels.
 * FEntries maps each tool to its panel, or to the factory of a panel that waits until EntryFrame
 * first asks for it. ShowToolFrame hides the previous panel and places the new one at
 * FramePositionX. Block and unblock requests without a bar at hand reach it through the live-bar
 * pointer.
 */
#include "ui/tooloptions/PropertyBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "commands/interfaces/Command.h"
#include "platform/Thread.h"
#include "platform/TypeName.h"
#include "platform/ui/SvgImageList.h"
#include "platform/Format.h"
#include "services/Log.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/base/Common.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/tooloptions/OptionsFrame.h"

namespace velvorin {

namespace {

using Log = TLog<TOptionsFrame>;
// Set by each constructor and cleared only by the destructor of the bar it still points to, so a
// newer bar is never cleared by an older one's destruction.
TOptionsFrame* GLiveBar = nullptr;

}  // namespace

TOptionsFrame* LiveOptionsFrame() { return GLiveBar; }

const std::vector<std::pair<TToolName, int>>& TOptionsFrame::ToolImageTable() {
  using N = TToolName;
  // CreateEntries pairs this table with the factories by position, so the order here is also the
  // order panels are made in. Both transform tools share image 17.
  static const std::vector<std::pair<TToolName, int>> table{
      {N::Hand, 15},           {N::Zoom, 14},         {N::Brush, 0},           {N::Playback, 18},
      {N::Dropper, 12},        {N::RotateView, 16},   {N::Move, 1},            {N::Selection, 2},
      {N::MagicWand, 3},       {N::Lasso, 4},         {N::Crop, 5},            {N::PaintBucket, 13},
      {N::PerspectiveGrid, 6}, {N::Shape, 9},         {N::Gradient, 8},        {N::Text, 7},
      {N::LayerTransform, 17}, {N::SelectionTransform, 17}, {N::Eraser, 10},   {N::Stamp, 11}};
  return table;
}

template <class T>
std::shared_ptr<T> TOptionsFrame::Service() const {
  // Resolves from the container on each call; nothing is cached here.
  return FContainer->Resolve<T>();
}

TOptionsFrame::TOptionsFrame(std::shared_ptr<TContainer> Container, QWidget* Owner)
    : TQDLDockFrame(Owner), FContainer(std::move(Container)) {
  setObjectName(QStringLiteral("OptionsFrame"));
  SetIdent(QStringLiteral("options"));
  SetStyle(TQDLDockFrameStyle::PropertyBar);
  SetText(QString::fromStdString(GetTitle()));
  // The stored minimum and maximum sizes are not size limits: only the bar's width
  // (the minimum's first value) means something, as its preferred width.
  resize(1000, PropertyBarHeight);
  // Any of these may be null; the methods below test each one before using it.
  FTools = Service<ITools>();
  FMessenger = Service<IMessenger>();
  FDialogs = Service<IDialogs>();
  FCommandFactory = Service<ICommandFactory>();
  const auto localization = Service<ILocalization>();
  // Every tool has a panel: a missing one is a registration fault, found before the bar
  // subscribes or becomes the live bar.
  std::vector<std::pair<TToolName, std::shared_ptr<IToolOptionsFrameFactory>>> factories;
  // Each factory is looked up under the tool's EnumName, the name Registration registers it under.
  // The list keeps the table's order, which CreateEntries relies on.
  for (const auto& [tool, image] : ToolImageTable())
    factories.emplace_back(tool, FContainer->Resolve<IToolOptionsFrameFactory>(EnumName(tool)));

  // Image at x 3 to 23 and separator at 26, both left of FramePositionX (33), where the panels
  // start.
  FToolImage = new QLabel(this);
  FToolImage->setObjectName(QStringLiteral("ToolImage"));
  FToolImage->setGeometry(3, 5, 20, 20);
  FToolImage->installEventFilter(this);
  auto* separator = new TQDLToolbarSeparator(this);
  separator->setObjectName(QStringLiteral("Separator"));
  separator->setGeometry(26, 3, 1, 24);

  FResetPopupMenu = new QMenu(this);
  FResetPopupMenu->setObjectName(QStringLiteral("ResetPopupMenu"));
  FMenuResetTool = FResetPopupMenu->addAction(QString::fromStdString(TranslateText("Reset Tool")));
  FMenuResetTool->setObjectName(QStringLiteral("MenuResetTool"));
  FMenuResetAllTools = FResetPopupMenu->addAction(QString::fromStdString(TranslateText("Reset all Tools")));
  FMenuResetAllTools->setObjectName(QStringLiteral("MenuResetAllTools"));
  connect(FMenuResetTool, &QAction::triggered, this, [this] { GuardFramework("TOptionsFrame", [this] { MenuResetToolClick(); }); });
  connect(FMenuResetAllTools, &QAction::triggered, this,
          [this] { GuardFramework("TOptionsFrame", [this] { MenuResetAllToolsClick(); }); });

  // The tool's image is a picture of the list: draw it again when a style recolours it.
  if (TSharedResources* shared = TSharedResources::Instance())
    connect(shared->ToolImages, &TSvgImageList::Changed, this, [this] { ShowToolImage(); });
  GLiveBar = this;
  if (FMessenger) {
    TMessageListener listener;
    listener.Method = [this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); };
    // The listener captures this, so the destructor unsubscribes before the bar goes.
    FMessageSubscriptions.Subscribe(*FMessenger, listener,
                                    {MessageClassOf<TToolsActiveChangedMessage>(), MessageClassOf<TToolsShowErrorMessage>(),
                                     MessageClassOf<TStartupShutdownTaskExecutedMessage>()});
  }
  // FEntriesTranslated is still false here, so panels made now are not translated one by one;
  // SetupFrame below translates them together with the bar.
  CreateEntries(std::move(factories));
  // The frame set-up: the panels' texts in the bar's language, and preset names shown
  // as their translations.
  TFormHelper::SetupFrame(this, localization);
  // From here on, MakeEntryFrame translates each panel made later.
  FEntriesTranslated = true;
  // CreateEntries left FActive at Unknown, so when no tool is active this call returns at once and
  // nothing is shown.
  ShowActiveToolFrame();
}

TOptionsFrame::~TOptionsFrame() {
  // Clears the global only when it still names this bar.
  if (GLiveBar == this) GLiveBar = nullptr;
  if (FMessenger) FMessageSubscriptions.Unsubscribe(*FMessenger);
  // The panels unsubscribe before the services they hold go.
  for (auto& [tool, entry] : FEntries) delete entry.Frame.data();
  FEntries.clear();
  FBlockOverlay.Hide();
}

std::string TOptionsFrame::GetTitle() { return TranslateText("Property Bar"); }

void TOptionsFrame::CreateEntries(
    std::vector<std::pair<TToolName, std::shared_ptr<IToolOptionsFrameFactory>>> Factories) {
  // The first ShowToolFrame for a real tool is then never skipped as "already shown".
  FActive = TToolName::Unknown;
  const auto& images = ToolImageTable();
  for (size_t i = 0; i < Factories.size(); ++i) {
    auto& [tool, factory] = Factories[i];
    // Index i works only because Factories was built in table order; any other order would give
    // panels the wrong images.
    const int image = images[i].second;
    try {
      // The factory is kept in place of a panel; EntryFrame makes the panel when the tool is first
      // asked for.
      if (factory->MayWait()) {
        FEntries[tool] = TEntry{nullptr, image, std::move(factory)};
        continue;
      }
      // A factory that makes no panel leaves the tool without an entry, so EntryFrame returns null
      // for it.
      if (QWidget* frame = MakeEntryFrame(*factory)) FEntries[tool] = TEntry{frame, image, nullptr};
    } catch (const std::exception& e) {
      Log::Error(e, "The options of the tool " + EnumName(tool) + " could not be made");
    }
  }
}

QWidget* TOptionsFrame::MakeEntryFrame(IToolOptionsFrameFactory& Factory) {
  QWidget* frame = Factory.Create();
  if (!frame) return nullptr;
  frame->setParent(this);
  frame->hide();
  // A panel made after the bar's set-up gets its texts in the bar's language here.
  if (FEntriesTranslated) {
    // Panels are translated against the source of the bar's own object name, "OptionsFrame".
    const uint32_t source = TranslationSourceOf(objectName());
    TranslateWidgetTree(frame, [source](const std::string& Text) { return TFormHelper::TranslateSource(Text, source); });
  }
  // The overlay of a blocked bar stays above a panel made under it.
  if (QWidget* overlay = FBlockOverlay.Overlay()) overlay->raise();
  return frame;
}

QWidget* TOptionsFrame::EntryFrame(TToolName Tool) {
  const auto it = FEntries.find(Tool);
  if (it == FEntries.end()) return nullptr;
  TEntry& entry = it->second;
  // The factory is moved out before the attempt, so a failed make is not retried: the entry keeps
  // neither frame nor factory and later calls return null.
  if (!entry.Frame && entry.Factory) {
    const std::string name = EnumName(Tool);
    auto factory = std::move(entry.Factory);
    try {
      entry.Frame = MakeEntryFrame(*factory);
    } catch (const std::exception& e) {
      Log::Error(e, "The options of the tool " + name + " could not be made");
    }
  }
  // Null as well when the panel was destroyed elsewhere, since QPointer clears itself.
  return entry.Frame.data();
}

bool TOptionsFrame::EntryMade(TToolName Tool) const {
  const auto it = FEntries.find(Tool);
  return it != FEntries.end() && it->second.Frame;
}

void TOptionsFrame::ShowActiveToolFrame() {
  // Without the tools service or an active tool this becomes Unknown, which has no entry: the old
  // panel is hidden and none is shown.
  const std::shared_ptr<ITool> active = FTools ? FTools->GetActive() : nullptr;
  ShowToolFrame(active ? active->Name() : TToolName::Unknown);
}

void TOptionsFrame::ShowToolFrame(TToolName Name) {
  if (Name == FActive) return;
  // EntryMade is checked first so hiding the old tool's panel never makes one that was still
  // waiting.
  if (QWidget* old = EntryMade(FActive) ? EntryFrame(FActive) : nullptr) old->hide();
  FActive = Name;
  QWidget* frame = EntryFrame(Name);
  // With no panel the image index stays as it was; only the bar's size hint changes.
  if (!frame) {
    updateGeometry();
    return;
  }
  const auto it = FEntries.find(Name);
  // Fills the bar right of the image, clamped at 0: a bar 1000 wide gives a panel 967 wide.
  frame->setGeometry(FramePositionX, 0, std::max(0, width() - FramePositionX), PropertyBarHeight);
  frame->show();
  // The lookup cannot fail here: EntryFrame returned a panel, so the entry exists.
  FToolImageIndex = it->second.ImageIndex;
  ShowToolImage();
  // Another tool's panel needs other room: the bar area lays its bars out again.
  updateGeometry();
}

// Only a panel already made counts; this const method never makes one. A panel hint of 600 gives
// 633; a negative hint width counts as 0.
QSize TOptionsFrame::sizeHint() const {
  const auto it = FEntries.find(FActive);
  const QWidget* frame = it != FEntries.end() ? it->second.Frame.data() : nullptr;
  const int panel = frame ? std::max(0, frame->sizeHint().width()) : 0;
  return QSize(FramePositionX + panel, PropertyBarHeight);
}

bool TOptionsFrame::event(QEvent* Event) {
  // The shown panel's layout changed (rows shown or hidden): its room changes with it.
  if (Event->type() == QEvent::LayoutRequest) updateGeometry();
  return TQDLDockFrame::event(Event);
}

void TOptionsFrame::ShowToolImage() {
  // The index is -1 until a panel has first been shown, so nothing is drawn before that.
  if (TSharedResources* shared = TSharedResources::Instance(); shared && FToolImageIndex >= 0)
    FToolImage->setPixmap(shared->ToolImages->Pixmap(FToolImageIndex, QSize(20, 20), devicePixelRatioF()));
}

bool TOptionsFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FToolImage && Event->type() == QEvent::MouseButtonRelease)
    GuardFramework("TOptionsFrame", [&] { ToolImageMouseUp(static_cast<QMouseEvent*>(Event)->button()); });
  return TQDLDockFrame::eventFilter(Watched, Event);
}

void TOptionsFrame::resizeEvent(QResizeEvent* Event) {
  TQDLDockFrame::resizeEvent(Event);
  // The EntryMade check again keeps a resize from making a waiting panel.
  if (QWidget* frame = EntryMade(FActive) ? EntryFrame(FActive) : nullptr)
    frame->resize(std::max(0, width() - FramePositionX), PropertyBarHeight);
}

void TOptionsFrame::ToolImageMouseUp(Qt::MouseButton Button) {
  // No menu while the bar is blocked or the active tool is in use.
  if (Button != Qt::LeftButton || !ResetPopupMenuCanPopup()) return;
  ResetPopupMenuPopup();
  // The menu opens at the image's centre, mapped to screen coordinates.
  FResetPopupMenu->popup(FToolImage->mapToGlobal(FToolImage->rect().center()));
}

bool TOptionsFrame::ResetPopupMenuCanPopup() {
  if (FBlockOverlay.Visible()) return false;
  const std::shared_ptr<ITool> active = FTools ? FTools->GetActive() : nullptr;
  return !(active && active->GetInUse());
}

void TOptionsFrame::ResetPopupMenuPopup() {
  const std::shared_ptr<ITool> active = FTools ? FTools->GetActive() : nullptr;
  // Reset Tool is enabled only when the active tool implements IToolReset; Reset all Tools always
  // is.
  FMenuResetTool->setEnabled(std::dynamic_pointer_cast<IToolReset>(active) != nullptr);
  FMenuResetAllTools->setEnabled(true);
}

void TOptionsFrame::MenuResetToolClick() {
  if (!FCommandFactory || !FTools) return;
  // The command holds its own reference to the tools service and looks the active tool up only
  // when it runs.
  auto tools = FTools;
  FCommandFactory->Execute(false, [tools] {
    if (auto reset = std::dynamic_pointer_cast<IToolReset>(tools->GetActive())) reset->Reset();
  });
}

void TOptionsFrame::MenuResetAllToolsClick() {
  if (!FCommandFactory || !FTools) return;
  auto tools = FTools;
  FCommandFactory->Execute(false, [tools] {
    // Walks every enum value from 0 through Stamp. Values without a tool, or with a tool lacking
    // IToolReset, give null and are skipped.
    for (size_t n = 0; n <= size_t(TToolName::Stamp); ++n)
      if (auto reset = std::dynamic_pointer_cast<IToolReset>(tools->GetTool(static_cast<TToolName>(n)))) reset->Reset();
  });
}

void TOptionsFrame::ShowToolError(TToolName Tool, TToolError Error) {
  // Every error is logged; only the two below also reach the user, and then only when the dialogs
  // service exists.
  Log::Error("%s tool error: %s", EnumName(Tool).c_str(), EnumName(Error).c_str());
  std::string text;
  if (Error == TToolError::NotEnoughMemory)
    text = TranslateText("Could not complete your request because there is not enough memory available.");
  else if (Error == TToolError::SizeUnsupported)
    text = TranslateText("Could not complete your request because the document size is not supported.");
  if (!text.empty() && FDialogs) FDialogs->MessageBox(text, TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
}

void TOptionsFrame::MessageListener(const void*, const TMessage& Message) {
  // A tool error ends here and never changes the shown panel.
  if (const auto* error = dynamic_cast<const TToolsShowErrorMessage*>(&Message)) {
    ShowToolError(error->ValueA(), error->ValueB());
    return;
  }
  // Of the start-up tasks only SessionInit falls through; active-tool changes always do.
  if (const auto* task = dynamic_cast<const TStartupShutdownTaskExecutedMessage*>(&Message))
    if (task->Value() != TStartupShutdownTask::SessionInit) return;
  // An active-tool change, or the session may have chosen another tool.
  std::weak_ptr<int> alive = FAlive;
  auto show = [this, alive] {
    if (!alive.expired()) GuardFramework("TOptionsFrame", [this] { ShowActiveToolFrame(); });
  };
  // On the main thread the panel switches at once; from any other thread the call is handed to
  // Synchronize.
  if (IsMainThread())
    show();
  else
    Synchronize(show);
}

// The bar stores no session values; the result only says whether Values was given.
bool TOptionsFrame::LoadSession(const TSessionValues* Values) { return Values != nullptr; }

bool TOptionsFrame::SaveSession(TSessionValues* Values) { return Values != nullptr; }

void TOptionsFrame::BlockPalette(const TBlockExceptions& Exceptions) {
  // The overlay stays hidden when the exceptions name "Palette.Options".
  if (!IsBlockException(Exceptions, "Palette.Options")) FBlockOverlay.Show();
}

void TOptionsFrame::UnblockPalette() { FBlockOverlay.Hide(); }

void TOptionsBlockablePalette::BlockPalette(const TBlockExceptions& Exceptions) {
  // Does nothing while no bar exists.
  if (TOptionsFrame* bar = LiveOptionsFrame()) bar->BlockPalette(Exceptions);
}

void TOptionsBlockablePalette::UnblockPalette() {
  if (TOptionsFrame* bar = LiveOptionsFrame()) bar->UnblockPalette();
}

}  // namespace velvorin
