// The dock layout file: the whole layout of a manager (which control panels exist and
// where they sit, every layout panel, floating window and auto-hide side, the root and
// the central panel) as an indented UTF-8 XML document, and the rebuilding of a layout
// from one. Loading never creates control panels: it rearranges those the manager has,
// matched by ID. Numbers are written in the C locale and read accepting "." or ","
// as the decimal separator, so a file moves between locales unchanged.
//
// A damaged file is loaded as far as it is sound: entries naming panels, classes,
// children or sides that do not exist (or a side twice) are left out, and control
// panels that end up nowhere are closed. Only a file that is no layout at all (not
// XML, another root, type or version) or lacks a usable root or central panel is
// refused, and then nothing changes.
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

#include "services/Log.h"
#include "services/SafeFileStream.h"
#include "services/StreamHelper.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/DocumentPanels.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/TabbedLayoutPanel.h"

namespace velvorin {

namespace {

// The words of the file.
namespace Word {
constexpr const char* Root = "Palette-Layout";
constexpr const char* Type = "Type";
constexpr const char* TypeValue = "docking_layout";
constexpr const char* Version = "Version";
constexpr const char* VersionValue = "1.0";
constexpr const char* Layouts = "Layouts";
constexpr const char* Panels = "Panels";
constexpr const char* Children = "Children";
constexpr const char* Info = "Info";
constexpr const char* Panel = "Panel";
constexpr const char* RootPanel = "RootPanel";
constexpr const char* CentralPanel = "CentralPanel";
constexpr const char* Parent = "Parent";
constexpr const char* Windows = "Windows";
constexpr const char* Window = "Window";
constexpr const char* ID = "ID";
constexpr const char* ClassName = "ClassName";
constexpr const char* Owner = "Owner";
constexpr const char* Floating = "Floating";
constexpr const char* Last = "Last";
constexpr const char* SizeX = "SizeX";
constexpr const char* SizeY = "SizeY";
constexpr const char* DockArea = "DockArea";
constexpr const char* Top = "Top";
constexpr const char* Bottom = "Bottom";
constexpr const char* Left = "Left";
constexpr const char* Right = "Right";
constexpr const char* True = "True";
constexpr const char* False = "False";
constexpr const char* Horizontal = "Horizontal";
constexpr const char* Visible = "Visible";
}  // namespace Word

using Kind = TFireDockLayoutPanel::Kind;

// Sizes are single-precision values in their shortest form ("150", "212.5").
std::string SizeText(qreal Value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(Value));
  return std::string(buffer, result.ptr);
}

std::string IntText(int Value) { return std::to_string(Value); }

bool ReadSize(const pugi::xml_attribute& Attribute, qreal& Value) {
  if (!Attribute) return false;
  std::string text = Attribute.as_string();
  for (char& c : text)
    if (c == ',') c = '.';
  float v = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  Value = v;
  return true;
}

bool ReadInt(const pugi::xml_attribute& Attribute, int& Value) {
  if (!Attribute) return false;
  const std::string text = Attribute.as_string();
  const auto result = std::from_chars(text.data(), text.data() + text.size(), Value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

QString IdOf(const pugi::xml_node& Node) { return QString::fromUtf8(Node.attribute(Word::ID).as_string()); }

void WriteSizes(pugi::xml_node Node, const QSizeF& Size) {
  Node.append_attribute(Word::SizeX) = SizeText(Size.width()).c_str();
  Node.append_attribute(Word::SizeY) = SizeText(Size.height()).c_str();
}

void ReadSizes(const pugi::xml_node& Node, TFireDockPanelBase* Panel) {
  QSizeF size = Panel->DockSize();
  qreal v = 0;
  if (ReadSize(Node.attribute(Word::SizeX), v)) size.setWidth(v);
  if (ReadSize(Node.attribute(Word::SizeY), v)) size.setHeight(v);
  Panel->SetDockSize(size);
}

void WriteId(pugi::xml_node Node, const char* Name, const TFireDockPanelBase* Panel) {
  if (Panel) Node.append_attribute(Name) = Panel->GetID().toUtf8().constData();
}

bool IsAncestorPanel(const TFireDockPanelBase* Ancestor, const TFireDockPanelBase* Panel) {
  for (const TFireDockPanelBase* p = Panel; p; p = p->GetParentPanel())
    if (p == Ancestor) return true;
  return false;
}

// The topmost panel above Panel.
TFireDockPanelBase* TopPanel(TFireDockPanelBase* Panel) {
  while (Panel && Panel->GetParentPanel()) Panel = Panel->GetParentPanel();
  return Panel;
}

}  // namespace

// --- saving ---

void TFireDockLayoutEngine::SavePanelToXML(pugi::xml_node& Node, TFireDockPanelBase* Panel) {
  pugi::xml_node item = Node.append_child(Word::Panel);
  WriteId(item, Word::ID, Panel);
  WriteSizes(item, Panel->DockSize());
  WriteId(item, Word::Parent, Panel->GetParentPanel());
  auto* layout = dynamic_cast<TFireDockLayoutPanel*>(Panel);
  if (!layout) {
    pugi::xml_node info = item.append_child(Word::Info);
    if (auto* control = dynamic_cast<TFireDockControlPanel*>(Panel)) {
      WriteId(info, Word::Owner, control->GetInfo().DockingOwner);
      WriteId(info, Word::Floating, control->GetInfo().FloatingOwner);
      WriteId(info, Word::Last, control->GetInfo().LastOwner);
    }
    return;
  }
  item.append_attribute(Word::ClassName) = Panel->PanelClassName();
  const Kind kind = layout->GetLayoutType();
  if (kind == Kind::Split || kind == Kind::Document) {
    item.append_attribute(Word::Horizontal) =
        static_cast<TFireDockSplitLayoutPanel*>(layout)->GetHorizontal() ? Word::True : Word::False;
  } else if (kind == Kind::AutoHide) {
    item.append_attribute(Word::DockArea) = IntText(int(static_cast<TFireDockAutoHideLayoutPanel*>(layout)->GetDockArea())).c_str();
  }
  pugi::xml_node children = item.append_child(Word::Children);
  for (TFireDockPanelBase* child : layout->Children()) WriteId(children.append_child(Word::Panel), Word::ID, child);
}

void TFireDockLayoutEngine::SaveLayoutToXML(pugi::xml_node& Node) {
  pugi::xml_node panels = Node.append_child(Word::Panels);
  for (TFireDockControlPanel* panel : FControlPanelList)
    if (panel) SavePanelToXML(panels, panel);
  pugi::xml_node layouts = Node.append_child(Word::Layouts);
  for (TFireDockPanelBase* panel : FLayoutPanelList)
    if (panel) SavePanelToXML(layouts, panel);
  pugi::xml_node windows = Node.append_child(Word::Windows);
  for (TFireDockWindow* window : FWindowList) {
    if (!window || !window->GetLayoutPanel()) continue;
    pugi::xml_node item = windows.append_child(Word::Window);
    item.append_attribute(Word::ClassName) = DockClassName::Window;
    item.append_attribute(Word::SizeX) = IntText(int(std::lround(window->DockSize().width()))).c_str();
    item.append_attribute(Word::SizeY) = IntText(int(std::lround(window->DockSize().height()))).c_str();
    const QRect r = window->GetScreenGeometry();
    item.append_attribute(Word::Top) = IntText(r.top()).c_str();
    item.append_attribute(Word::Bottom) = IntText(r.top() + r.height()).c_str();
    item.append_attribute(Word::Left) = IntText(r.left()).c_str();
    item.append_attribute(Word::Right) = IntText(r.left() + r.width()).c_str();
    item.append_attribute(Word::Visible) = window->IsVisible() ? Word::True : Word::False;
    WriteId(item.append_child(Word::RootPanel), Word::ID, window->GetLayoutPanel());
  }
  WriteId(Node.append_child(Word::RootPanel), Word::ID, FRootSplitPanel);
  pugi::xml_node central = Node.append_child(Word::CentralPanel);
  WriteId(central, Word::ID, FCentralPanel);
  if (FCentralPanel) WriteId(central, Word::Parent, FCentralPanel->GetParentPanel());
}

void TFireDockPanelManager::SaveToStream(TStream& Stream) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child(Word::Root);
  root.append_attribute(Word::Type) = Word::TypeValue;
  root.append_attribute(Word::Version) = Word::VersionValue;
  if (FLayoutEngine) {
    FLayoutEngine->DeleteEmptyDockControls();
    AssignPanelIDs(FLayoutEngine.get());
    FLayoutEngine->SaveLayoutToXML(root);
  }
  std::ostringstream text;
  document.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string bytes = text.str();
  Stream.WriteBuffer(bytes.data(), bytes.size());
}

bool TFireDockPanelManager::SaveToFile(const std::string& FileName) {
  try {
    TSafeFileStream file(FileName);
    SaveToStream(file);
    file.Commit();
    return true;
  } catch (const std::exception& e) {
    TLog<TFireDockPanelManager>::Error("Failed to save to %s: %s", FileName, e.what());
    return false;
  }
}

// --- loading ---

bool TFireDockLayoutEngine::LoadPanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel, TIdMap& PanelMap) {
  ReadSizes(Node, Panel);
  auto* layout = dynamic_cast<TFireDockLayoutPanel*>(Panel);
  if (!layout) return true;
  switch (layout->GetLayoutType()) {
    case Kind::Split:
    case Kind::Document: return LoadSplitPanelFromXML(Node, Panel, PanelMap);
    case Kind::Tabbed: return LoadTabbedPanelFromXML(Node, Panel, PanelMap);
    case Kind::AutoHide: return LoadAutoHidePanelFromXML(Node, Panel, PanelMap);
  }
  return false;
}

namespace {

// Whether Child may be attached to Parent while a layout loads: it exists, it is of a
// kind Parent holds, it stands nowhere else in the new layout yet, and it would make
// no cycle.
bool MayAttach(TFireDockPanelBase* Parent, TFireDockPanelBase* Child, const std::set<TFireDockPanelBase*>& Placed,
               const std::set<TFireDockPanelBase*>& Roots) {
  if (!Child || Child == Parent || Placed.count(Child) || Roots.count(Child)) return false;
  if (IsAncestorPanel(Child, Parent)) return false;
  const bool control = dynamic_cast<TFireDockControlPanel*>(Child) != nullptr;
  switch (static_cast<TFireDockLayoutPanel*>(Parent)->GetLayoutType()) {
    case Kind::Split:
    case Kind::Document:
      return !control && !IsLayoutPanelType(Child, Kind::AutoHide);
    case Kind::Tabbed: return control;
    case Kind::AutoHide: return IsPanelClass(Child, DockClassName::TabbedLayoutPanel);
  }
  return false;
}

struct TLoadState {
  std::set<TFireDockPanelBase*> Placed;  // attached somewhere in the new layout
  std::set<TFireDockPanelBase*> Roots;   // roots of the new layout's trees
};

thread_local TLoadState* GLoadState = nullptr;

void AttachChildren(const pugi::xml_node& Node, TFireDockPanelBase* Panel, std::map<QString, TFireDockPanelBase*>& PanelMap) {
  for (pugi::xml_node item : Node.child(Word::Children).children(Word::Panel)) {
    const auto it = PanelMap.find(IdOf(item));
    TFireDockPanelBase* child = it == PanelMap.end() ? nullptr : it->second;
    if (!MayAttach(Panel, child, GLoadState->Placed, GLoadState->Roots)) {
      TLog<TFireDockLayoutEngine>::Warning("Layout entry %s names a child it cannot hold",
                                           Panel->GetID().toStdString());
      continue;
    }
    child->SetParentPanel(Panel);
    GLoadState->Placed.insert(child);
  }
}

}  // namespace

bool TFireDockLayoutEngine::LoadSplitPanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel, TIdMap& PanelMap) {
  static_cast<TFireDockSplitLayoutPanel*>(Panel)->SetIsHorizontal(std::string(Node.attribute(Word::Horizontal).as_string()) ==
                                                                  Word::True);
  AttachChildren(Node, Panel, PanelMap);
  return true;
}

bool TFireDockLayoutEngine::LoadTabbedPanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel, TIdMap& PanelMap) {
  AttachChildren(Node, Panel, PanelMap);
  return true;
}

bool TFireDockLayoutEngine::LoadAutoHidePanelFromXML(const pugi::xml_node& Node, TFireDockPanelBase* Panel,
                                                     TIdMap& PanelMap) {
  int side = -1;
  // Four sides: any other value is refused. The slots are taken with a checked access, so
  // that a side let through by mistake fails the load instead of writing past them.
  if (!ReadInt(Node.attribute(Word::DockArea), side) || side < 0 || side >= AutoHideSideCount ||
      FAutoHideWindows.at(size_t(side))) {
    TLog<TFireDockLayoutEngine>::Warning("Auto-hide layout %s has no free side", Panel->GetID().toStdString());
    return false;
  }
  auto* window = new TFireDockAutoHideWindow(FManager, TFireDockPanelArea(side));
  FAutoHideWindows.at(size_t(side)) = window;
  window->SetLayoutPanel(static_cast<TFireDockLayoutPanel*>(Panel));
  GLoadState->Roots.insert(Panel);
  AttachChildren(Node, Panel, PanelMap);
  return true;
}

bool TFireDockLayoutEngine::LoadLayoutFromXML(const pugi::xml_node& Node) {
  TFireDockLayoutEngine* installed = FManager ? FManager->LayoutEngine() : nullptr;
  if (!installed) return false;
  ClearLayout(false);
  TIdMap map;
  TLoadState state;
  GLoadState = &state;
  struct TReset {
    ~TReset() { GLoadState = nullptr; }
  } reset;

  // Control panels, matched by ID among those the manager has.
  std::vector<std::pair<pugi::xml_node, TFireDockControlPanel*>> panels;
  for (pugi::xml_node item : Node.child(Word::Panels).children(Word::Panel)) {
    const QString id = IdOf(item);
    auto* panel = dynamic_cast<TFireDockControlPanel*>(installed->GetControlPanelByID(id));
    if (!panel || id.isEmpty() || map.count(id)) {
      TLog<TFireDockLayoutEngine>::Warning("Layout names no panel %s", id.toStdString());
      continue;
    }
    map[id] = panel;
    FControlPanelList.push_back(panel);
    panels.emplace_back(item, panel);
  }
  // The central panel answers to its own ID; without it there is no layout.
  const pugi::xml_node centralNode = Node.child(Word::CentralPanel);
  const QString centralId = IdOf(centralNode);
  TFireDockPanelBase* central = centralId.isEmpty() ? nullptr : installed->GetControlPanelByID(centralId);
  if (!central || central != installed->GetCentralPanel() || map.count(centralId)) return false;
  map[centralId] = central;
  FCentralPanel = central;

  // Layout panels, created anew by class name.
  std::vector<std::pair<pugi::xml_node, TFireDockPanelBase*>> layouts;
  for (pugi::xml_node item : Node.child(Word::Layouts).children(Word::Panel)) {
    const QString id = IdOf(item);
    if (id.isEmpty() || map.count(id)) continue;
    TFireDockPanelBase* panel = CreatePanelByClassName(QString::fromUtf8(item.attribute(Word::ClassName).as_string()));
    if (!panel) {
      TLog<TFireDockLayoutEngine>::Warning("Layout %s has an unknown class", id.toStdString());
      continue;
    }
    panel->SetID(id);
    map[id] = panel;
    layouts.emplace_back(item, panel);
  }
  // The main tree's root must be a split; checked before any control panel moves.
  const auto rootIt = map.find(IdOf(Node.child(Word::RootPanel)));
  if (rootIt == map.end() || !IsPanelClass(rootIt->second, DockClassName::SplitLayoutPanel)) return false;
  auto* root = static_cast<TFireDockSplitLayoutPanel*>(rootIt->second);
  state.Roots.insert(root);

  // Floating windows.
  for (pugi::xml_node item : Node.child(Word::Windows).children(Word::Window)) {
    const auto it = map.find(IdOf(item.child(Word::RootPanel)));
    TFireDockPanelBase* windowRoot = it == map.end() ? nullptr : it->second;
    int left = 0, top = 0, right = 0, bottom = 0;
    const bool rect = ReadInt(item.attribute(Word::Left), left) && ReadInt(item.attribute(Word::Top), top) &&
                      ReadInt(item.attribute(Word::Right), right) && ReadInt(item.attribute(Word::Bottom), bottom);
    const bool rootKind = IsLayoutPanelType(windowRoot, Kind::Split) || IsLayoutPanelType(windowRoot, Kind::Document);
    if (std::string(item.attribute(Word::ClassName).as_string()) != DockClassName::Window || !rootKind || !rect ||
        state.Roots.count(windowRoot)) {
      TLog<TFireDockLayoutEngine>::Warning("Layout window %s is not sound", IdOf(item.child(Word::RootPanel)).toStdString());
      continue;
    }
    TFireDockWindow* window = CreateWindowByClassName(DockClassName::Window);
    qreal v = 0;
    QSizeF size = window->DockSize();
    if (ReadSize(item.attribute(Word::SizeX), v)) size.setWidth(v);
    if (ReadSize(item.attribute(Word::SizeY), v)) size.setHeight(v);
    window->SetDockSize(size);
    window->SetLayoutPanel(static_cast<TFireDockLayoutPanel*>(windowRoot));
    state.Roots.insert(windowRoot);
    const QRect screen(QPoint(left, top), QSize(std::max(right - left, 1), std::max(bottom - top, 1)));
    if (std::string(item.attribute(Word::Visible).as_string()) == Word::True)
      window->ShowOnScreen(screen);
    else
      window->SetScreenGeometry(screen);
  }

  // Control panels: sizes, closed ones and remembered places.
  for (auto& [item, panel] : panels) {
    ReadSizes(item, panel);
    if (!item.attribute(Word::Parent)) panel->SetParentPanel(nullptr);
    const pugi::xml_node info = item.child(Word::Info);
    auto owner = [&](const char* Name) -> TFireDockPanelBase* {
      const auto it = map.find(QString::fromUtf8(info.attribute(Name).as_string()));
      return it != map.end() && IsLayoutPanelType(it->second, Kind::Tabbed) ? it->second : nullptr;
    };
    TFireDockControlPanelInfo& places = panel->GetInfo();
    places.DockingOwner = owner(Word::Owner);
    places.FloatingOwner = owner(Word::Floating);
    places.LastOwner = owner(Word::Last);
  }
  // Layout panels and their children, groups last: the tree of layouts stands in its
  // place (the main root under the dock site) before any control panel enters it, so
  // each control panel and its styled frame is moved once, not again with every layout
  // above it.
  for (const bool groups : {false, true}) {
    if (groups) root->setParent(FManager ? FManager->DockLayout() : nullptr);
    for (auto& [item, panel] : layouts) {
      if (IsLayoutPanelType(panel, Kind::Tabbed) != groups) continue;
      if (!LoadPanelFromXML(item, panel, map)) FreeLayoutPanel(panel);
    }
  }
  SetRootPanel(root);
  ReadSizes(centralNode, central);

  // What ended up nowhere: layouts outside every tree are let go, control panels
  // outside them are closed, and the central panel always stands in the main tree.
  auto reachable = [&](TFireDockPanelBase* Panel) { return state.Roots.count(TopPanel(Panel)) > 0; };
  for (TFireDockPanelBase* panel : std::vector<TFireDockPanelBase*>(FLayoutPanelList))
    if (!reachable(panel)) {
      if (auto* layout = dynamic_cast<TFireDockLayoutPanel*>(panel))
        for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(layout->Children()))
          if (dynamic_cast<TFireDockControlPanel*>(child)) child->SetParentPanel(nullptr);
    }
  for (TFireDockPanelBase* panel : std::vector<TFireDockPanelBase*>(FLayoutPanelList))
    if (!reachable(panel)) FreeLayoutPanel(panel);
  for (TFireDockControlPanel* panel : FControlPanelList)
    if (panel->GetParentPanel() && !reachable(panel)) panel->SetParentPanel(nullptr);
  if (TopPanel(central) != root || central->GetParentPanel() == nullptr) {
    root->SetExtraInsertParam(nullptr, true);
    central->SetParentPanel(root);
  }
  // Control panels the file does not know stay with the manager, closed.
  for (TFireDockControlPanel* panel : installed->ControlPanelList())
    if (std::find(FControlPanelList.begin(), FControlPanelList.end(), panel) == FControlPanelList.end()) {
      panel->SetParentPanel(nullptr);
      FControlPanelList.push_back(panel);
    }
  return true;
}

bool TFireDockPanelManager::LoadFromStream(TStream& Stream) {
  if (!FLayoutEngine) return false;
  AssignPanelIDs(FLayoutEngine.get());
  // A layout is a few kilobytes; anything past this bound is no layout.
  constexpr size_t MaxLayoutBytes = size_t(16) << 20;
  std::string bytes;
  try {
    char chunk[65536];
    while (size_t count = Stream.Read(chunk, sizeof chunk)) {
      if (bytes.size() + count > MaxLayoutBytes) return false;
      bytes.append(chunk, count);
    }
  } catch (const std::exception& e) {
    TLog<TFireDockPanelManager>::Warning("Cannot read the layout: %s", e.what());
    return false;
  }
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
  const pugi::xml_node root = document.document_element();
  if (std::string(root.name()) != Word::Root || std::string(root.attribute(Word::Type).as_string()) != Word::TypeValue ||
      std::string(root.attribute(Word::Version).as_string()) != Word::VersionValue)
    return false;

  TUpdateScope update(this);
  auto engine = std::make_unique<TFireDockLayoutEngine>(this);
  FLayoutEngine->SetCopyLayout(engine.get());
  bool loaded = false;
  try {
    loaded = engine->LoadLayoutFromXML(root);
  } catch (const std::exception& e) {
    TLog<TFireDockPanelManager>::Error("Failed to load the layout: %s", e.what());
    loaded = false;
  }
  if (loaded) {
    FLayoutEngine->SetCopyLayout(nullptr);
    SetLayoutEngine(std::move(engine));
    return true;
  }
  // The new engine goes with what it created; the control panels stay the manager's.
  engine->ClearControlPanels();
  engine.reset();
  FLayoutEngine->SetCopyLayout(nullptr);
  return false;
}

bool TFireDockPanelManager::LoadFromFile(const std::string& FileName) {
  try {
    TFileStream file(FileName, TFileMode::OpenRead);
    return LoadFromStream(file);
  } catch (const std::exception& e) {
    TLog<TFireDockPanelManager>::Warning("Failed to load from %s: %s", FileName, e.what());
    return false;
  }
}

}  // namespace velvorin
