#include "ui/palettes/PalettesLayout.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "platform/Scope.h"
#include "services/Log.h"
#include "services/StreamHelper.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/LayoutPanel.h"

namespace velvorin {

namespace {

constexpr const char* CentralPanelID = "CentralPanel";

using TValues = TPalettesLayoutValues;

std::string Stem(const char* Family, int Index) { return Family + std::to_string(Index); }
std::string Key(const std::string& Stem, const char* Name) { return Stem + "." + Name; }

std::string BoolText(bool Value) { return Value ? "True" : "False"; }
bool ReadBool(const TValues& Values, const std::string& Key) {
  const auto it = Values.find(Key);
  return it != Values.end() && AsciiLowerCase(it->second) == "true";
}

const std::string* Find(const TValues& Values, const std::string& Key) {
  const auto it = Values.find(Key);
  return it == Values.end() ? nullptr : &it->second;
}

int ReadInt(const TValues& Values, const std::string& Key) {
  const std::string* text = Find(Values, Key);
  int value = 0;
  if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc()) return 0;
  return value;
}

// The kind name of a layout panel: its class name without "TFireDock" and "LayoutPanel".
std::string KindName(const TFireDockPanelBase* Panel) {
  std::string name = Panel->PanelClassName();
  if (const size_t at = name.find("TFireDock"); at != std::string::npos) name.erase(at, 9);
  if (const size_t at = name.find("LayoutPanel"); at != std::string::npos) name.erase(at, 11);
  return name;
}

// The ID the map uses for a panel: the central panel is always "CentralPanel".
QString MapID(const TFireDockLayoutEngine* Engine, const TFireDockPanelBase* Panel) {
  if (!Panel) return {};
  return Panel == Engine->GetCentralPanel() ? QString(CentralPanelID) : Panel->GetID();
}

void WriteRef(TValues& Values, const std::string& Key, const TFireDockLayoutEngine* Engine,
              const TFireDockPanelBase* Panel) {
  if (Panel) Values[Key] = MapID(Engine, Panel).toStdString();
}

void WriteSize(TValues& Values, const std::string& Stem, const QSizeF& Size) {
  Values[Key(Stem, "Width")] = LayoutSizeText(Size.width());
  Values[Key(Stem, "Height")] = LayoutSizeText(Size.height());
}

// Counts one entry of a numbered family; false (logged once) past the shared bound.
bool WithinBound(int Index, const char* Family) {
  if (Index < MaxLayoutEntries) return true;
  if (Index == MaxLayoutEntries)
    TLog<TPalettesDockAreaSaver>::Warning("Layout has more than %d %s entries; the rest is not saved",
                                          MaxLayoutEntries, Family);
  return false;
}

}  // namespace

std::string LayoutSizeText(double Value) {
  // Single-precision sizes in their shortest C-locale form ("232.5").
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(Value));
  return std::string(buffer, result.ptr);
}

double ReadLayoutSize(const std::string& Text) {
  std::string text = Text;
  for (char& c : text)
    if (c == ',') c = '.';
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

// --- the property bar strip ---

namespace {
constexpr const char* BarDockStem = "BarDock0";
}

bool TPalettesBarAreaSaver::SaveTo(TValues* Values) {
  if (!Values) return false;
  TValues& values = *Values;
  values[Key(BarDockStem, "Zone")] = "Top";
  values[Key(BarDockStem, "Top")] = "0";
  values[Key(BarDockStem, "Left")] = "0";
  int index = 0;
  for (const TBarPanelState& panel : FPanels) {
    if (!WithinBound(index, "BarPanel")) break;
    const std::string stem = Stem("BarPanel", index++);
    values[Key(stem, "Owner")] = BarDockStem;
    values[Key(stem, "ID")] = panel.ID;
    values[Key(stem, "Visible")] = BoolText(panel.Visible);
  }
  return true;
}

bool TPalettesBarAreaLoader::LoadFrom(const TValues* Values, std::vector<TBarPanelState>& States) {
  States.clear();
  if (!Values || !Find(*Values, Key(Stem("BarDock", 0), "Zone"))) return true;
  std::map<std::string, bool> shown;
  std::set<std::string> docks;
  for (int k = 0; k < MaxLayoutEntries && Find(*Values, Key(Stem("BarDock", k), "Zone")); ++k) {
    // The strip is the one place bars live: a floating dock's bars join it.
    if (!SameAsciiText(*Find(*Values, Key(Stem("BarDock", k), "Zone")), "Top"))
      TLog<TPalettesBarAreaLoader>::Warning("Dock %s is shown in the property bar strip", Stem("BarDock", k).c_str());
    docks.insert(Stem("BarDock", k));
  }
  for (int n = 0; n < MaxLayoutEntries && Find(*Values, Key(Stem("BarPanel", n), "Owner")); ++n) {
    const std::string stem = Stem("BarPanel", n);
    if (!docks.count(*Find(*Values, Key(stem, "Owner")))) continue;
    const std::string* id = Find(*Values, Key(stem, "ID"));
    if (!id || !FIds.count(*id)) {
      TLog<TPalettesBarAreaLoader>::Warning("Property bar %s not found", id ? id->c_str() : stem.c_str());
      return false;
    }
    shown[*id] = ReadBool(*Values, Key(stem, "Visible"));
  }
  for (const std::string& id : FIds) States.push_back({id, shown.count(id) ? shown[id] : false});
  return true;
}

// --- saving ---

bool TPalettesDockAreaSaver::SaveTo(TValues* Values) {
  if (!Values || !FDockArea || !FDockArea->LayoutEngine()) return false;
  TFireDockLayoutEngine* engine = FDockArea->LayoutEngine();
  engine->DeleteEmptyDockControls();
  AssignPanelIDs(engine);
  TValues& values = *Values;
  WriteRef(values, "RootPanel", engine, engine->GetRootPanel());
  values["CentralPanel.ID"] = CentralPanelID;
  if (TFireDockPanelBase* central = engine->GetCentralPanel())
    WriteRef(values, "CentralPanel.Parent", engine, central->GetParentPanel());

  int index = 0;
  for (TFireDockControlPanel* panel : engine->ControlPanelList()) {
    if (!panel || !WithinBound(index, "panel")) continue;
    const std::string stem = Stem("Panel", index++);
    values[Key(stem, "ID")] = panel->GetID().toStdString();
    WriteSize(values, stem, panel->DockSize());
    WriteRef(values, Key(stem, "Parent"), engine, panel->GetParentPanel());
    WriteRef(values, Key(stem, "Owner"), engine, panel->GetInfo().DockingOwner);
    WriteRef(values, Key(stem, "Floating"), engine, panel->GetInfo().FloatingOwner);
    WriteRef(values, Key(stem, "Last"), engine, panel->GetInfo().LastOwner);
    values[Key(stem, "Active")] = BoolText(panel->IsActive());
  }

  index = 0;
  for (TFireDockPanelBase* panel : engine->LayoutPanelList()) {
    auto* layout = dynamic_cast<TFireDockLayoutPanel*>(panel);
    if (!layout || !WithinBound(index, "layout")) continue;
    const std::string stem = Stem("Layout", index++);
    values[Key(stem, "ID")] = layout->GetID().toStdString();
    WriteSize(values, stem, layout->DockSize());
    WriteRef(values, Key(stem, "Parent"), engine, layout->GetParentPanel());
    values[Key(stem, "Type")] = KindName(layout);
    const auto kind = layout->GetLayoutType();
    if (kind == TFireDockLayoutPanel::Kind::Split || kind == TFireDockLayoutPanel::Kind::Document)
      values[Key(stem, "Horizontal")] = BoolText(static_cast<TFireDockSplitLayoutPanel*>(layout)->GetHorizontal());
    if (kind == TFireDockLayoutPanel::Kind::AutoHide)
      values[Key(stem, "DockArea")] =
          std::to_string(int(static_cast<TFireDockAutoHideLayoutPanel*>(layout)->GetDockArea()));
    int child = 0;
    for (TFireDockPanelBase* item : layout->Children())
      if (WithinBound(child, "child")) WriteRef(values, Key(stem, ("Children" + std::to_string(child++)).c_str()), engine, item);
  }

  index = 0;
  for (TFireDockWindow* window : engine->GetWindowList()) {
    if (!window || !window->GetLayoutPanel() || !WithinBound(index, "window")) continue;
    const std::string stem = Stem("Window", index++);
    values[Key(stem, "Type")] = "Window";
    WriteSize(values, stem, window->DockSize());
    values[Key(stem, "Visible")] = BoolText(window->IsVisible());
    WriteRef(values, Key(stem, "RootPanel"), engine, window->GetLayoutPanel());
    const QRect r = window->GetScreenGeometry();
    values[Key(stem, "Left")] = std::to_string(r.left());
    values[Key(stem, "Top")] = std::to_string(r.top());
    values[Key(stem, "Right")] = std::to_string(r.left() + r.width());
    values[Key(stem, "Bottom")] = std::to_string(r.top() + r.height());
  }
  return true;
}

// --- loading ---

namespace {

// The map rewritten as the docking framework's own layout document, whose loader
// builds the new layout apart and swaps it in only when it is sound.
class TLayoutDocument {
 public:
  TLayoutDocument(const TValues& Values, QString CentralID) : FValues(Values), FCentralID(std::move(CentralID)) {}

  bool Build(pugi::xml_document& Document) {
    pugi::xml_node root = Document.append_child("Palette-Layout");
    root.append_attribute("Type") = "docking_layout";
    root.append_attribute("Version") = "1.0";
    pugi::xml_node panels = root.append_child("Panels");
    ForEach("Panel", [&](const std::string& Stem) { AddControlPanel(panels, Stem); });
    pugi::xml_node layouts = root.append_child("Layouts");
    bool sound = true;
    ForEach("Layout", [&](const std::string& Stem) { sound = AddLayout(layouts, Stem) && sound; });
    pugi::xml_node windows = root.append_child("Windows");
    ForEach("Window", [&](const std::string& Stem) { sound = AddWindow(windows, Stem) && sound; });
    root.append_child("RootPanel").append_attribute("ID") = Ref("RootPanel").c_str();
    pugi::xml_node central = root.append_child("CentralPanel");
    const std::string* centralId = Find(FValues, "CentralPanel.ID");
    if (!centralId || *centralId != CentralPanelID) {
      TLog<TPalettesDockAreaLoader>::Warning("Central panel %s not found", centralId ? *centralId : std::string());
      return false;
    }
    central.append_attribute("ID") = FCentralID.toStdString().c_str();
    if (Find(FValues, "CentralPanel.Parent")) central.append_attribute("Parent") = Ref("CentralPanel.Parent").c_str();
    return sound;
  }

 private:
  // Every present entry of a family, from 0 until the first gap, within the bound.
  template <class F>
  void ForEach(const char* Family, F&& Visit) {
    int index = 0;
    for (; index < MaxLayoutEntries; ++index) {
      const std::string stem = Stem(Family, index);
      if (!Find(FValues, Key(stem, Family == std::string("Window") ? "Type" : "ID"))) return;
      Visit(stem);
    }
    if (Find(FValues, Key(Stem(Family, index), Family == std::string("Window") ? "Type" : "ID")))
      TLog<TPalettesDockAreaLoader>::Warning("Layout has more than %d %s entries; the rest is not loaded",
                                             MaxLayoutEntries, Family);
  }

  // A referenced ID, the central panel's under the name the framework gives it.
  std::string Ref(const std::string& Key) const {
    const std::string* text = Find(FValues, Key);
    if (!text) return {};
    return *text == CentralPanelID ? FCentralID.toStdString() : *text;
  }

  void Sizes(pugi::xml_node Node, const std::string& Stem) {
    if (const std::string* w = Find(FValues, Key(Stem, "Width"))) Node.append_attribute("SizeX") = LayoutSizeText(ReadLayoutSize(*w)).c_str();
    if (const std::string* h = Find(FValues, Key(Stem, "Height"))) Node.append_attribute("SizeY") = LayoutSizeText(ReadLayoutSize(*h)).c_str();
  }

  void AddControlPanel(pugi::xml_node Panels, const std::string& Stem) {
    pugi::xml_node item = Panels.append_child("Panel");
    item.append_attribute("ID") = Ref(Key(Stem, "ID")).c_str();
    Sizes(item, Stem);
    if (Find(FValues, Key(Stem, "Parent"))) item.append_attribute("Parent") = Ref(Key(Stem, "Parent")).c_str();
    pugi::xml_node info = item.append_child("Info");
    for (const char* owner : {"Owner", "Floating", "Last"})
      if (const std::string* text = Find(FValues, Key(Stem, owner)); text && !text->empty())
        info.append_attribute(owner) = Ref(Key(Stem, owner)).c_str();
  }

  bool AddLayout(pugi::xml_node Layouts, const std::string& Stem) {
    const std::string* type = Find(FValues, Key(Stem, "Type"));
    if (!type) return true;  // a layout without its type is skipped
    static const std::vector<std::string> Kinds{"Split", "Tabbed", "AutoHide", "Document", "DocumentTabbed"};
    std::string kind;
    for (const std::string& k : Kinds)
      if (SameAsciiText(k, *type)) kind = k;
    if (kind.empty()) {
      TLog<TPalettesDockAreaLoader>::Warning("Unknown layout %s", *type);
      return false;
    }
    pugi::xml_node item = Layouts.append_child("Panel");
    item.append_attribute("ID") = Ref(Key(Stem, "ID")).c_str();
    item.append_attribute("ClassName") = ("TFireDock" + kind + "LayoutPanel").c_str();
    Sizes(item, Stem);
    if (Find(FValues, Key(Stem, "Parent"))) item.append_attribute("Parent") = Ref(Key(Stem, "Parent")).c_str();
    if (kind == "Split" || kind == "Document") {
      if (!Find(FValues, Key(Stem, "Horizontal"))) {
        TLog<TPalettesDockAreaLoader>::Warning("Layout %s has no direction", Ref(Key(Stem, "ID")));
        return false;
      }
      item.append_attribute("Horizontal") = BoolText(ReadBool(FValues, Key(Stem, "Horizontal"))).c_str();
    }
    if (kind == "AutoHide") {
      const std::string* side = Find(FValues, Key(Stem, "DockArea"));
      if (!side) {
        TLog<TPalettesDockAreaLoader>::Warning("Failed to load hide layout %s", Ref(Key(Stem, "ID")));
        return false;
      }
      item.append_attribute("DockArea") = side->c_str();
    }
    pugi::xml_node children = item.append_child("Children");
    for (int c = 0; c < MaxLayoutEntries; ++c) {
      const std::string key = Key(Stem, ("Children" + std::to_string(c)).c_str());
      if (!Find(FValues, key)) break;
      children.append_child("Panel").append_attribute("ID") = Ref(key).c_str();
    }
    return true;
  }

  bool AddWindow(pugi::xml_node Windows, const std::string& Stem) {
    if (!SameAsciiText(*Find(FValues, Key(Stem, "Type")), "Window")) return false;
    if (!Find(FValues, Key(Stem, "RootPanel"))) {
      TLog<TPalettesDockAreaLoader>::Warning("RootPanel entry %s not found", Key(Stem, "RootPanel"));
      return false;
    }
    pugi::xml_node item = Windows.append_child("Window");
    item.append_attribute("ClassName") = "TFireDockWindow";
    for (const auto& [name, attribute] : {std::pair{"Width", "SizeX"}, std::pair{"Height", "SizeY"}})
      if (const std::string* text = Find(FValues, Key(Stem, name)))
        item.append_attribute(attribute) = std::to_string(std::lround(ReadLayoutSize(*text))).c_str();
    for (const char* edge : {"Left", "Top", "Right", "Bottom"})
      item.append_attribute(edge) = std::to_string(ReadInt(FValues, Key(Stem, edge))).c_str();
    item.append_attribute("Visible") = BoolText(ReadBool(FValues, Key(Stem, "Visible"))).c_str();
    item.append_child("RootPanel").append_attribute("ID") = Ref(Key(Stem, "RootPanel")).c_str();
    return true;
  }

  const TValues& FValues;
  QString FCentralID;
};

}  // namespace

bool TPalettesDockAreaLoader::LoadFrom(const TValues* Values) {
  if (!Values || Values->empty() || !FDockArea || !FDockArea->LayoutEngine()) return false;
  TFireDockLayoutEngine* engine = FDockArea->LayoutEngine();
  AssignPanelIDs(engine);
  const QString centralId = engine->GetCentralPanel() ? engine->GetCentralPanel()->GetID() : QString();
  pugi::xml_document document;
  bool loaded = TLayoutDocument(*Values, centralId).Build(document);
  if (loaded) {
    std::ostringstream text;
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string bytes = text.str();
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    TUpdateScope update(FDockArea);
    loaded = FDockArea->LoadFromStream(stream);
    // The front tab of every group.
    if (loaded)
      for (int n = 0; n < MaxLayoutEntries; ++n) {
        const std::string stem = Stem("Panel", n);
        const std::string* id = Find(*Values, Key(stem, "ID"));
        if (!id) break;
        if (!ReadBool(*Values, Key(stem, "Active"))) continue;
        auto* panel = dynamic_cast<TFireDockControlPanel*>(FDockArea->LayoutEngine()->GetControlPanelByID(QString::fromStdString(*id)));
        if (!panel) {
          TLog<TPalettesDockAreaLoader>::Warning("Panel %s to activate not found", *id);
          continue;
        }
        if (!panel->IsClosed()) FDockArea->ShowDockPanel(panel, false);
      }
  }
  if (!loaded) TLog<TPalettesDockAreaLoader>::Error("Failed to load dock area from values");
  return loaded;
}

}  // namespace velvorin
