/*
 * Keeps every palette frame of the main window, keyed by the frame's Ident in FFrames, with FOrder
 * holding registration order. Initialize fills both maps from the factories. Attach then splits
 * the frames: property-bar-style frames go to the bar area, and all others get a dock panel.
 * LoadFrom, SaveTo, Add, Remove and Update need both areas attached and throw from CheckAreas
 * otherwise. Visibility is read and set through a frame's dock panel or its bar panel. Release
 * undoes it all: frames still waiting are freed, the guard is switched off, the bars and the
 * quick-access frame are deleted, the dock panels are emptied, and then the frames are deleted.
 */
#include "ui/palettes/Palettes.h"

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

// --- manager ---

namespace {

// Every style other than PropertyBar counts here, so Attach gives a dock panel to Palette frames
// and to any other non-bar style.
bool IsDockStyle(const TQDLDockFrame* Frame) { return Frame->Style() != TQDLDockFrameStyle::PropertyBar; }

// Property-bar frames that wait for the Window menu: the button bar takes width the
// tool options need at the first window size.
bool StartsHidden(const std::string& Id) { return Id == "buttons"; }

}  // namespace

TPalettes::TPalettes(std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<IDefaultPalettesFactory> DefaultPalettesFactory,
                     std::shared_ptr<ICustomPalettesFactory> CustomPalettesFactory,
                     std::shared_ptr<IPalettesGuard> PalettesGuard,
                     std::shared_ptr<IQuickAccessPaletteFactory> QuickAccessFactory)
    : FMessenger(std::move(Messenger)),
      FDefaultPalettesFactory(std::move(DefaultPalettesFactory)),
      FCustomPalettesFactory(std::move(CustomPalettesFactory)),
      FPalettesGuard(std::move(PalettesGuard)),
      FQuickAccessFactory(std::move(QuickAccessFactory)) {}

TPalettes::~TPalettes() { Release(); }

// Yields null for a frame that does not implement IPalette; Register depends on that to reject
// such frames.
IPalette* TPalettes::PaletteOf(TQDLDockFrame* Frame) { return dynamic_cast<IPalette*>(Frame); }

// Both checks come before any insertion, so a throw leaves FFrames and FOrder unchanged and still
// in step. FOrder keeps registration order, and Attach and GetAll follow it.
void TPalettes::Register(TQDLDockFrame* Frame) {
  if (!PaletteOf(Frame)) throw std::logic_error(Format("FrameClass %s must implement IPalette", std::string(Frame->metaObject()->className())));
  const std::string id = Frame->Ident().toStdString();
  // A second frame with the same id throws instead of replacing the first.
  if (FFrames.count(id)) throw std::logic_error(Format("Frame with id %s is already registered", id));
  FFrames[id] = Frame;
  FOrder.push_back(id);
}

void TPalettes::CheckAreas() const {
  // Both areas are QPointers, so this also throws when an attached area has been destroyed since
  // Attach.
  if (!FDockArea || !FPropertyBarArea) throw std::logic_error("Areas are not attached");
}

void TPalettes::Initialize() {
  // A frame that cannot be registered (its id taken, say by a copied palette file)
  // is left out with a log line; the others still come.
  auto registerAll = [this](std::vector<TQDLDockFrame*> Frames) {
    for (TQDLDockFrame* frame : Frames) {
      try {
        Register(frame);
      } catch (const std::exception& e) {
        TLog<TPalettes>::Error(e, "Palette left out");
        // The rejected frame entered no map, so it is deleted here instead of by Release.
        delete frame;
      }
    }
  };
  if (FDefaultPalettesFactory) registerAll(FDefaultPalettesFactory->CreateAll());
  if (FCustomPalettesFactory) registerAll(FCustomPalettesFactory->CreateAll());
  // The quick-access frame is made only once. Calling Initialize again makes new palette frames
  // whose ids are already taken, so each one is logged and deleted.
  if (FQuickAccessFactory && !FQuickAccess) FQuickAccess = FQuickAccessFactory->CreateIt();
}

void TPalettes::Attach(TQDLDockArea* DockArea) {
  // With no dock area or no site control, a null bar area is passed on and CheckAreas in the other
  // overload throws.
  QWidget* site = DockArea ? DockArea->SiteControl() : nullptr;
  Attach(site ? site->window()->findChild<TQDLPropertyBarArea*>() : nullptr, DockArea);
}

void TPalettes::Attach(TQDLPropertyBarArea* BarArea, TQDLDockArea* DockArea) {
  // The areas are stored before the check, so a failed Attach still leaves them set.
  FPropertyBarArea = BarArea;
  FDockArea = DockArea;
  CheckAreas();
  {
    TUpdateScope bars(BarArea);
    TUpdateScope docks(DockArea);
    for (const std::string& id : FOrder) {
      TQDLDockFrame* frame = FFrames[id];
      // A QPointer that went null because its frame was destroyed is skipped.
      if (!frame) continue;
      if (IsDockStyle(frame))
        FDockPanels[id] = DockArea->AddDockPanel(frame);
      else
        FPropertyBarFrames[id] = frame;
    }
    // Until a layout says otherwise every bar stands in the top dock, in palette order.
    for (const std::string& id : FOrder)
      if (const auto it = FPropertyBarFrames.find(id); it != FPropertyBarFrames.end())
        BarArea->AddPanel(it->second, StartsHidden(id), TQDLPropertyBarZone::Top);
    // This is null when no quick-access widget was made or when it is not a dock frame.
    BarArea->SetQuickAccess(qobject_cast<TQDLDockFrame*>(FQuickAccess.data()));
  }
  // The guard is enabled last, once the dock panels exist, so its lookup of floating windows sees
  // them.
  if (FPalettesGuard) FPalettesGuard->Enable(DockArea);
}

// Loads the bar area first, then the dock area. If the dock area fails after that, the bar area
// keeps what it just loaded. The message is sent only when both parts load.
bool TPalettes::LoadFrom(const TPalettesLayoutValues* Values) {
  CheckAreas();
  // An empty map loads nothing and reports false.
  if (!Values || Values->empty()) return false;
  // A bar area the map cannot show leaves the whole layout as it was.
  if (!TPalettesBarAreaLoader(FPropertyBarArea, FPropertyBarFrames).LoadFrom(Values)) return false;
  bool loaded = false;
  {
    TUpdateScope update(FDockArea.data());
    loaded = TPalettesDockAreaLoader(FDockArea).LoadFrom(Values);
  }
  if (!loaded) return false;
  if (FMessenger) FMessenger->Send<TPaletteLayoutLoadedMessage>(this);
  return true;
}

bool TPalettes::SaveTo(TPalettesLayoutValues* Values) {
  CheckAreas();
  if (!Values) return false;
  // The && stops early: when the bar saver fails, the dock area is not written, though Values may
  // already hold bar entries.
  return TPalettesBarAreaSaver(FPropertyBarArea).SaveTo(Values) && TPalettesDockAreaSaver(FDockArea).SaveTo(Values);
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
  // A docked palette counts as visible only when its panel is valid, not closed and active (the
  // front tab of its group).
  if (TFireDockControlPanel* panel = DockPanel(ID))
    return panel->IsValid() && !panel->IsClosed() && panel->IsActive();
  // A bar counts as visible when its panel exists, is valid and is not closed. Ids known to
  // neither map give false.
  if (const auto it = FPropertyBarFrames.find(ID); it != FPropertyBarFrames.end() && FPropertyBarArea) {
    const TQDLPropertyBarPanel* panel = FPropertyBarArea->GetPanel(it->second);
    return panel && panel->IsValid() && !panel->IsClosed();
  }
  return false;
}

void TPalettes::SetVisible(const std::string& ID, bool Value) {
  if (const auto it = FPropertyBarFrames.find(ID); it != FPropertyBarFrames.end()) {
    if (!FPropertyBarArea) return;
    TQDLPropertyBarPanel* panel = FPropertyBarArea->GetPanel(it->second);
    // A bar the layout left out joins the top dock.
    if (!panel) panel = FPropertyBarArea->AddPanel(it->second, true, TQDLPropertyBarZone::Top);
    if (!panel || !panel->IsValid()) return;
    if (Value)
      FPropertyBarArea->ShowPanel(panel);
    else
      FPropertyBarArea->ClosePanel(panel);
    return;
  }
  TFireDockControlPanel* panel = DockPanel(ID);
  // Unknown ids and invalid panels are ignored silently.
  if (!panel || !panel->IsValid() || !FDockArea) return;
  if (Value)
    FDockArea->ShowDockPanel(panel, true);
  else
    FDockArea->CloseDockPanel(panel);
}

bool TPalettes::Add(TQDLDockFrame* Frame) {
  // Only Palette-style frames may be added at run time. Register may throw on a taken id, and that
  // exception reaches the caller.
  if (!Frame || Frame->Style() != TQDLDockFrameStyle::Palette) return false;
  Register(Frame);
  CheckAreas();
  {
    TUpdateScope update(FDockArea.data());
    const std::string id = Frame->Ident().toStdString();
    FDockPanels[id] = FDockArea->AddDockPanel(Frame);
    // The id has no bar entry, so SetVisible takes its dock branch and shows the new panel.
    SetVisible(id, true);
  }
  if (FMessenger) FMessenger->Send<TPaletteCountChangedMessage>(this);
  return true;
}

bool TPalettes::Remove(const std::string& ID) {
  TQDLDockFrame* frame = Frame(ID);
  TFireDockControlPanel* panel = DockPanel(ID);
  // Only custom palettes that have a dock panel can be removed; default palettes give false.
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
    // Unparenting keeps the frame from being deleted along with its former parent before the
    // release timer frees it.
    frame->setParent(nullptr);
    FReleaseTimer.ReleaseFrame(frame);
    // The maps are erased only after the frame is detached, so GetAll and Get no longer hand it
    // out.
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
  // The only change made is the panel title, copied from the frame's current text.
  panel->SetTitle(frame->Text());
  return true;
}

void TPalettes::Release() {
  // Frames waiting from Remove are freed at once instead of after the interval.
  FReleaseTimer.ForceRelease();
  if (FPalettesGuard) FPalettesGuard->Disable();
  if (FPropertyBarArea) {
    FPropertyBarArea->SetQuickAccess(nullptr);
    FPropertyBarArea->DeletePanels();
  }
  FPropertyBarFrames.clear();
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
