#include "ui/palettes/Palettes.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

#include <set>
#include <stdexcept>

#include "platform/Format.h"
#include "platform/Scope.h"
#include "platform/TypeName.h"
#include "services/Log.h"
#include "ui/base/DockFrame.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/palettes/PalettesLayout.h"

namespace velvorin {

// --- release timer ---

TPalettesReleaseTimer::TPalettesReleaseTimer() {
  FTimer.setInterval(Interval);
  FTimer.setSingleShot(false);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { ReleaseStep(); });
}

TPalettesReleaseTimer::~TPalettesReleaseTimer() { ForceRelease(); }

void TPalettesReleaseTimer::ReleaseFrame(QWidget* Frame) {
  FTimer.stop();
  {
    std::lock_guard lock(FLock);
    FFrames.emplace_back(Frame);
  }
  FTimer.start();
}

void TPalettesReleaseTimer::ReleaseStep() {
  // The timer never waits for the list: a busy list is tried again at the next tick.
  std::unique_lock lock(FLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  std::vector<QPointer<QWidget>> frames;
  frames.swap(FFrames);
  lock.unlock();
  for (const auto& frame : frames) delete frame.data();
  FTimer.stop();
}

void TPalettesReleaseTimer::ForceRelease() {
  FTimer.stop();
  ReleaseStep();
}

int TPalettesReleaseTimer::Pending() {
  std::lock_guard lock(FLock);
  return int(FFrames.size());
}

// --- manager ---

namespace {

template <class T>
std::shared_ptr<T> Optional(const std::shared_ptr<TContainer>& Container) {
  return Container && Container->IsRegistered<T>() ? Container->Resolve<T>() : nullptr;
}

bool IsDockStyle(const TQDLDockFrame* Frame) { return Frame->Style() != TQDLDockFrameStyle::PropertyBar; }

// Property bars (the tool options) take a strip along the top of the main window,
// above the dock area, rather than a dock panel.
QAction* AttachPropertyBar(TQDLDockArea* DockArea, TQDLDockFrame* Frame) {
  auto* window = DockArea->SiteControl() ? qobject_cast<QMainWindow*>(DockArea->SiteControl()->window()) : nullptr;
  if (!window) return nullptr;
  auto* area = window->findChild<QToolBar*>(QStringLiteral("PropertyBarArea"));
  if (!area) {
    area = new QToolBar(window);
    area->setObjectName(QStringLiteral("PropertyBarArea"));
    area->setMovable(false);
    area->setFloatable(false);
    area->setContextMenuPolicy(Qt::PreventContextMenu);
    window->addToolBar(Qt::TopToolBarArea, area);
  }
  if (Frame->minimumWidth() != Frame->maximumWidth()) Frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return area->addWidget(Frame);
}

// The quick-access frame at the right end of the property bar strip shows only while
// the strip has room for it beside what the other frames need, so it never pushes the
// tool options together at a small window width.
class TQuickAccessPlacement : public QObject {
 public:
  TQuickAccessPlacement(QToolBar* Bar, QAction* Action, QWidget* Frame)
      : QObject(Bar), FBar(Bar), FAction(Action), FFrame(Frame) {
    Bar->installEventFilter(this);
    Place();
  }

  // The room the strip's other frames take at their natural widths.
  int Taken() const {
    const auto* layout = FBar->layout();
    const int spacing = layout ? std::max(layout->spacing(), 0) : 0;
    int taken = layout ? layout->contentsMargins().left() + layout->contentsMargins().right() : 0;
    // The strip's handle, when it has one.
    if (FBar->isMovable()) taken += 10;
    for (QAction* action : FBar->actions()) {
      if (action == FAction || !action->isVisible()) continue;
      if (const QWidget* widget = FBar->widgetForAction(action)) taken += widget->sizeHint().width() + spacing;
    }
    return taken;
  }

  void Place() {
    if (!FFrame || !FAction) return;
    const bool room = FBar->width() - Taken() > FFrame->width();
    if (FAction->isVisible() != room) FAction->setVisible(room);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FBar && (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutRequest ||
                            Event->type() == QEvent::Show))
      Place();
    return false;
  }

 private:
  QToolBar* FBar;
  QPointer<QAction> FAction;
  QPointer<QWidget> FFrame;
};

void AttachQuickAccess(TQDLDockArea* DockArea, TQDLDockFrame* Frame) {
  QAction* action = AttachPropertyBar(DockArea, Frame);
  if (!action) return;
  Frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* bar = Frame->parentWidget() ? qobject_cast<QToolBar*>(Frame->parentWidget()) : nullptr;
  if (bar) new TQuickAccessPlacement(bar, action, Frame);
}

// Property-bar frames that wait for the Window menu: the button bar takes width the
// tool options need at the first window size.
bool StartsHidden(const std::string& Id) { return Id == "buttons"; }

}  // namespace

TPalettes::TPalettes(std::shared_ptr<TContainer> Container)
    : TPalettes(Optional<IMessenger>(Container), Optional<IDefaultPalettesFactory>(Container),
                Optional<ICustomPalettesFactory>(Container), Optional<IPalettesGuard>(Container)) {
  FQuickAccessFactory = Optional<IQuickAccessPaletteFactory>(Container);
}

TPalettes::TPalettes(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IDefaultPalettesFactory> DefaultPalettesFactory,
                     std::shared_ptr<ICustomPalettesFactory> CustomPalettesFactory,
                     std::shared_ptr<IPalettesGuard> PalettesGuard)
    : FMessenger(std::move(Messenger)),
      FDefaultPalettesFactory(std::move(DefaultPalettesFactory)),
      FCustomPalettesFactory(std::move(CustomPalettesFactory)),
      FPalettesGuard(std::move(PalettesGuard)) {}

TPalettes::~TPalettes() { Release(); }

IPalette* TPalettes::PaletteOf(TQDLDockFrame* Frame) { return dynamic_cast<IPalette*>(Frame); }

void TPalettes::Register(TQDLDockFrame* Frame) {
  if (!PaletteOf(Frame)) throw std::logic_error(Format("FrameClass %s must implement IPalette", std::string(Frame->metaObject()->className())));
  const std::string id = Frame->Ident().toStdString();
  if (FFrames.count(id)) throw std::logic_error(Format("Frame with id %s is already registered", id));
  FFrames[id] = Frame;
  FOrder.push_back(id);
}

void TPalettes::CheckAreas() const {
  if (!FDockArea) throw std::logic_error("Areas are not attached");
}

void TPalettes::Initialize() {
  auto registerAll = [this](std::vector<TQDLDockFrame*> Frames) {
    size_t next = 0;
    try {
      for (; next < Frames.size(); ++next) Register(Frames[next]);
    } catch (...) {
      for (size_t i = next; i < Frames.size(); ++i) delete Frames[i];
      throw;
    }
  };
  if (FDefaultPalettesFactory) registerAll(FDefaultPalettesFactory->CreateAll());
  if (FCustomPalettesFactory) registerAll(FCustomPalettesFactory->CreateAll());
  if (FQuickAccessFactory && !FQuickAccess) FQuickAccess = FQuickAccessFactory->CreateIt();
}

void TPalettes::Attach(TQDLDockArea* DockArea) {
  FDockArea = DockArea;
  CheckAreas();
  {
    TUpdateScope update(DockArea);
    for (const std::string& id : FOrder) {
      TQDLDockFrame* frame = FFrames[id];
      if (!frame) continue;
      if (IsDockStyle(frame))
        FDockPanels[id] = DockArea->AddDockPanel(frame);
      else
        FPropertyBarFrames[id] = frame;
    }
  }
  for (const auto& [id, frame] : FPropertyBarFrames)
    if (QAction* action = AttachPropertyBar(DockArea, frame)) {
      FPropertyBarActions[id] = action;
      if (StartsHidden(id)) action->setVisible(false);
    }
  if (auto* quick = qobject_cast<TQDLDockFrame*>(FQuickAccess.data())) AttachQuickAccess(DockArea, quick);
  if (FPalettesGuard) FPalettesGuard->Enable(DockArea);
}

bool TPalettes::LoadFrom(const TPalettesLayoutValues* Values) {
  CheckAreas();
  if (!Values || Values->empty()) return false;
  std::set<std::string> barIds;
  for (const auto& [id, action] : FPropertyBarActions) barIds.insert(id);
  std::vector<TBarPanelState> bars;
  // A strip the map cannot show leaves the whole layout as it was.
  if (!TPalettesBarAreaLoader(std::move(barIds)).LoadFrom(Values, bars)) return false;
  bool loaded = false;
  {
    TUpdateScope update(FDockArea.data());
    loaded = TPalettesDockAreaLoader(FDockArea).LoadFrom(Values);
  }
  if (!loaded) return false;
  for (const TBarPanelState& bar : bars) SetVisible(bar.ID, bar.Visible);
  if (FMessenger) FMessenger->Send<TPaletteLayoutLoadedMessage>(this);
  return true;
}

bool TPalettes::SaveTo(TPalettesLayoutValues* Values) {
  CheckAreas();
  if (!Values) return false;
  std::vector<TBarPanelState> bars;
  for (const std::string& id : FOrder)
    if (const auto it = FPropertyBarActions.find(id); it != FPropertyBarActions.end() && it->second)
      bars.push_back({id, it->second->isVisible()});
  return TPalettesBarAreaSaver(std::move(bars)).SaveTo(Values) && TPalettesDockAreaSaver(FDockArea).SaveTo(Values);
}

std::vector<std::shared_ptr<IPalette>> TPalettes::GetAll() {
  std::vector<std::shared_ptr<IPalette>> result;
  for (const std::string& id : FOrder)
    if (const auto it = FFrames.find(id); it != FFrames.end() && it->second)
      // The manager owns the frame; the pointer handed out does not.
      result.push_back(std::shared_ptr<IPalette>(std::shared_ptr<IPalette>{}, PaletteOf(it->second)));
  return result;
}

std::shared_ptr<IPalette> TPalettes::Get(const std::string& ID) {
  TQDLDockFrame* frame = Frame(ID);
  return frame ? std::shared_ptr<IPalette>(std::shared_ptr<IPalette>{}, PaletteOf(frame)) : nullptr;
}

TQDLDockFrame* TPalettes::Frame(const std::string& ID) const {
  const auto it = FFrames.find(ID);
  return it == FFrames.end() ? nullptr : it->second.data();
}

TFireDockControlPanel* TPalettes::DockPanel(const std::string& ID) const {
  const auto it = FDockPanels.find(ID);
  return it == FDockPanels.end() ? nullptr : it->second.data();
}

bool TPalettes::GetVisible(const std::string& ID) {
  if (TFireDockControlPanel* panel = DockPanel(ID))
    return panel->IsValid() && !panel->IsClosed() && panel->IsActive();
  if (const auto it = FPropertyBarActions.find(ID); it != FPropertyBarActions.end() && it->second)
    return it->second->isVisible();
  if (const auto it = FPropertyBarFrames.find(ID); it != FPropertyBarFrames.end()) return it->second->isVisible();
  return false;
}

void TPalettes::SetVisible(const std::string& ID, bool Value) {
  if (const auto it = FPropertyBarActions.find(ID); it != FPropertyBarActions.end() && it->second) {
    it->second->setVisible(Value);
    return;
  }
  TFireDockControlPanel* panel = DockPanel(ID);
  if (!panel || !panel->IsValid() || !FDockArea) return;
  if (Value)
    FDockArea->ShowDockPanel(panel, true);
  else
    FDockArea->CloseDockPanel(panel);
}

bool TPalettes::Add(TQDLDockFrame* Frame) {
  if (!Frame || Frame->Style() != TQDLDockFrameStyle::Palette) return false;
  Register(Frame);
  CheckAreas();
  {
    TUpdateScope update(FDockArea.data());
    const std::string id = Frame->Ident().toStdString();
    FDockPanels[id] = FDockArea->AddDockPanel(Frame);
    SetVisible(id, true);
  }
  if (FMessenger) FMessenger->Send<TPaletteCountChangedMessage>(this);
  return true;
}

bool TPalettes::Remove(const std::string& ID) {
  TQDLDockFrame* frame = Frame(ID);
  TFireDockControlPanel* panel = DockPanel(ID);
  if (!frame || !panel || PaletteOf(frame)->GetKind() != TPaletteKind::Custom) return false;
  CheckAreas();
  {
    TUpdateScope update(FDockArea.data());
    FDockArea->RemoveDockPanel(panel);
    FDockPanels.erase(ID);
    if (auto* custom = dynamic_cast<ICustomPalette*>(frame)) custom->Delete();
    // The removal runs inside the frame's own menu: it is freed later.
    panel->SetContent(nullptr);
    frame->hide();
    frame->setParent(nullptr);
    FReleaseTimer.ReleaseFrame(frame);
    FFrames.erase(ID);
    std::erase(FOrder, ID);
  }
  if (FMessenger) FMessenger->Send<TPaletteCountChangedMessage>(this);
  return true;
}

bool TPalettes::Update(const std::string& ID) {
  TQDLDockFrame* frame = Frame(ID);
  TFireDockControlPanel* panel = DockPanel(ID);
  if (!frame || !panel || PaletteOf(frame)->GetKind() != TPaletteKind::Custom) return false;
  CheckAreas();
  panel->SetTitle(frame->Text());
  return true;
}

void TPalettes::Release() {
  FReleaseTimer.ForceRelease();
  if (FPalettesGuard) FPalettesGuard->Disable();
  FPropertyBarFrames.clear();
  FPropertyBarActions.clear();
  delete FQuickAccess.data();
  for (auto& [id, panel] : FDockPanels)
    if (panel && FDockArea) panel->SetContent(nullptr);
  FDockPanels.clear();
  for (const std::string& id : FOrder)
    if (const auto it = FFrames.find(id); it != FFrames.end() && it->second) delete it->second.data();
  FFrames.clear();
  FOrder.clear();
}

}  // namespace velvorin
