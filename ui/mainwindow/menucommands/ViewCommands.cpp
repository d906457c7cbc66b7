// The View menu commands: zoom through the zoom tool, the grid, guides, perspective
// grid and impasto display, snapping and the guide lock. The menu always toggles;
// the document command decides the new state from the current one.
#include <stdexcept>

#include "commands/ViewCommands.h"
#include "services/Preferences.h"
#include "tools/interfaces/VanishingGridTool.h"
#include "tools/interfaces/Tools.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/mainwindow/menucommands/MenuCommandRules.h"

namespace velvorin {

namespace {

using C = TMenuCommandContext;
using N = TCommandName;

bool UnlockedWithDocument(const C& X) { return X.Status().IsUnlocked() && X.Status().HasDocument(); }

// The tool of that name as the interface asked for; raises, as the tool lookup
// does, when there is none (the factory's action reports it).
template <class T>
std::shared_ptr<T> ToolAs(const C& X, TToolName Name, const char* InterfaceName) {
  std::shared_ptr<T> tool = std::dynamic_pointer_cast<T>(X.Service<ITools>()->GetTool(Name));
  if (!tool) throw std::invalid_argument(std::string(InterfaceName) + " is not a valid tool interface");
  return tool;
}

void Zoom(const C& X, void (IZoomTool::*Operation)()) {
  X.RunAction([&X, Operation] { (ToolAs<IZoomTool>(X, TToolName::Zoom, "IZoomTool").get()->*Operation)(); });
}

void ShowGrid(const C& X, TTesselGridElement Element) {
  X.Run(N::ShowGrid, std::make_unique<TShowGridCommandParameter>(GridElementBit(Element), TShowGridAction::Toggle));
}

const TMenuCommandRow Rows[] = {
    {"TZoomInCommand", nullptr, UnlockedWithDocument, [](const C& X) { Zoom(X, static_cast<void (IZoomTool::*)()>(&IZoomTool::ZoomIn)); }},
    {"TZoomOutCommand", nullptr, UnlockedWithDocument, [](const C& X) { Zoom(X, static_cast<void (IZoomTool::*)()>(&IZoomTool::ZoomOut)); }},
    {"TFitOnScreenCommand", nullptr, UnlockedWithDocument, [](const C& X) { Zoom(X, &IZoomTool::FitOnScreen); }},
    {"TActualPixelsCommand", nullptr, UnlockedWithDocument, [](const C& X) { Zoom(X, &IZoomTool::ActualPixels); }},
    {"TPrintSizeCommand", nullptr, UnlockedWithDocument, [](const C& X) { Zoom(X, &IZoomTool::PrintSize); }},
    {"TShowHideGridCommand", nullptr, UnlockedWithDocument, [](const C& X) { ShowGrid(X, TTesselGridElement::Grid); }},
    {"TShowHidePerspectiveGridCommand", nullptr, UnlockedWithDocument,
     [](const C& X) {
       X.RunAction([&X] {
         const auto grid = ToolAs<IPerspectiveGridTool>(X, TToolName::PerspectiveGrid, "IPerspectiveGridTool");
         grid->SetVisible(!grid->GetVisible());
       });
     }},
    {"TShowHideGuidesCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && GuideCount(X) > 0; },
     [](const C& X) { ShowGrid(X, TTesselGridElement::Guides); }},
    {"TShowHideImpastoCommand", nullptr, [](const C& X) { return X.Status().IsUnlocked() && X.Status().HasImpasto(); },
     [](const C& X) {
       X.Run(N::ShowImpasto, std::make_unique<TShowImpastoCommandParameter>(TShowImpastoAction::Toggle));
     }},
    // Snapping is program-wide, though it needs a document to mean anything.
    {"TToggleSnapToBoundsCommand", nullptr, UnlockedWithDocument,
     [](const C& X) {
       X.RunAction([&X] {
         const auto preferences = X.Service<IPreferences>();
         const bool snap = ValueAs<bool>(preferences->GetValue(TPreferencesEntry::SnapToBounds), false);
         preferences->SetValue(TPreferencesEntry::SnapToBounds, TValue(!snap));
       });
     }},
    {"TToggleLockGuidesCommand", nullptr, UnlockedWithDocument,
     [](const C& X) {
       X.Run(N::LockGuides, std::make_unique<TLockGuidesCommandParameter>(TLockGuidesAction::Toggle));
     }},
    {"TClearGuidesCommand", nullptr, [](const C& X) { return UnlockedWithDocument(X) && GuideCount(X) > 0; },
     [](const C& X) { X.Run(N::ClearGuides, std::make_unique<TClearGuidesCommandParameter>()); }},
};

}  // namespace

std::span<const TMenuCommandRow> ViewMenuCommands() { return Rows; }

}  // namespace velvorin
