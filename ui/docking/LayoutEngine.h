#pragma once
// The dock tree of one manager: the main window's root split and central panel, the
// lists of every layout panel, control panel and floating window, and the four
// auto-hide sides. It answers where a panel sits, creates panels and windows by class
// name, removes layout panels and windows that became empty, lays the main tree out
// and moves groups to the auto-hide sides. It also reads and writes the layout file.
#include <QRectF>
#include <QString>
#include <array>
#include <map>
#include <vector>

#include "ui/docking/DockTypes.h"

namespace pugi {
class xml_node;
}

namespace velvorin {

class TFireDockSplitLayoutPanel;
class TFireDockWindow;
class TFireDockAutoHideWindow;

class TFireDockLayoutEngine {
 public:
  explicit TFireDockLayoutEngine(TFireDockPanelManager* Manager);
  ~TFireDockLayoutEngine();
  TFireDockLayoutEngine(const TFireDockLayoutEngine&) = delete;
  TFireDockLayoutEngine& operator=(const TFireDockLayoutEngine&) = delete;

  // A root split holding a central panel (a document layout or a central control).
  void Init(bool DocumentLayout);
  TFireDockPanelBase* CreateCentralPanel(bool DocumentLayout);
  void UpdateDockSite();
  TFireDockPanelManager* DockManager() const { return FManager; }
  TFireDockPanelBase* GetCentralPanel() const { return FCentralPanel; }
  void SetCentralPanel(TFireDockPanelBase* Panel) { FCentralPanel = Panel; }
  TFireDockSplitLayoutPanel* GetRootPanel() const { return FRootSplitPanel; }
  void SetRootPanel(TFireDockSplitLayoutPanel* Panel);
  const std::vector<TFireDockWindow*>& GetWindowList() const { return FWindowList; }
  const std::vector<TFireDockPanelBase*>& LayoutPanelList() const { return FLayoutPanelList; }
  const std::vector<TFireDockControlPanel*>& ControlPanelList() const { return FControlPanelList; }
  TFireDockAutoHideWindow* GetAutoHideWindow(TFireDockPanelArea Area) const;
  TFireDockLayoutEngine* CopyLayout() const { return FCopyLayout; }
  void SetCopyLayout(TFireDockLayoutEngine* Engine) { FCopyLayout = Engine; }

  // The central panel when it has ID, else the first control panel with ID; exact.
  TFireDockPanelBase* GetControlPanelByID(const QString& ID) const;
  // The side of the main window (or auto-hide side) Panel stands on; NoDockPanelArea.
  TFireDockPanelArea FindDockPanelArea(TFireDockPanelBase* Panel) const;
  bool IsValid() const;

  void AddDockPanelToList(TFireDockPanelBase* Panel);
  void RemoveDockPanelFromList(TFireDockPanelBase* Panel);
  void DetachDockPanel(TFireDockPanelBase* Panel);
  void AddDockWindow(TFireDockWindow* Window);
  void ResetDockWindow(TFireDockWindow* Window);
  // Frees a window without a root panel (true).
  bool DeleteDockWindow(TFireDockWindow* Window);
  void DockWindowActivated(TFireDockWindow* Window);

  // Empties the layout; with FreeCentral also frees the central panel and control panels.
  void ClearLayout(bool FreeCentral);
  // Frees the layout panels and windows that became empty (only when dirty).
  void DeleteEmptyDockControls();
  // A new layout panel of exactly that class; null for any other name.
  TFireDockPanelBase* CreatePanelByClassName(const QString& ClassName);
  TFireDockWindow* CreateWindowByClassName(const QString& ClassName);
  void SetLayoutDirty() { FDirty = true; }
  bool IsDirty() const { return FDirty; }
  bool IsFinalized() const { return FFinalized; }
  // Forgets the central panel and the control panels without freeing them.
  void ClearControlPanels();

  void SetLayoutGeometry(const QRectF& Rect);
  void UpdateLayoutGeometry();
  // Moves a group (or a control panel's group) to the auto-hide side of its area.
  void AutoHidePanel(TFireDockPanelBase* Panel);

  // The layout file (see DockLayoutFile.cpp).
  void SaveLayoutToXML(pugi::xml_node& Node);
  bool LoadLayoutFromXML(const pugi::xml_node& Node);

 private:
  using TIdMap = std::map<QString, TFireDockPanelBase*>;
  // Detaches a layout panel, unregisters it, clears every remembered place naming it
  // and frees it once control is back in the event loop.
  void FreeLayoutPanel(TFireDockPanelBase* Panel);
  void ForgetOwner(TFireDockPanelBase* Panel);
  void SavePanelToXML(pugi::xml_node& Node, TFireDockPanelBase* Panel);
  bool LoadPanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel, TIdMap& PanelMap);
  bool LoadSplitPanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel, TIdMap& PanelMap);
  bool LoadTabbedPanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel, TIdMap& PanelMap);
  bool LoadAutoHidePanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel, TIdMap& PanelMap);

  TFireDockSplitLayoutPanel* FRootSplitPanel = nullptr;
  TFireDockPanelBase* FCentralPanel = nullptr;
  std::vector<TFireDockPanelBase*> FLayoutPanelList;
  std::vector<TFireDockControlPanel*> FControlPanelList;
  std::vector<TFireDockWindow*> FWindowList;
  TFireDockPanelManager* FManager;
  bool FDirty = false;
  bool FFinalized = false;
  TFireDockLayoutEngine* FCopyLayout = nullptr;
  std::array<TFireDockAutoHideWindow*, AutoHideSideCount> FAutoHideWindows{};
};

// Gives every panel of Engine an ID for a saved layout: "CentralPanel-id" for the
// central panel, "Document%u" or "Panel%u" for control panels without one, and
// "Layout%u" for every layout panel (by list position).
void AssignPanelIDs(TFireDockLayoutEngine* Engine);

}  // namespace velvorin
