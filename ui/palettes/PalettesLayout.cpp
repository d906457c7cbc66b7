/*
 * Turns the palette layout into a flat string map and back. The bar area is stored as BarDockN
 * entries (Zone, Top, Left) and BarPanelN entries (Owner, ID, Visible). The dock area is stored as
 * PanelN, LayoutN and WindowN entries, plus RootPanel and CentralPanel. Loading the bar area
 * checks the whole map before changing anything. Loading the dock area rewrites the map as the
 * docking framework's XML layout and hands that to LoadFromStream. Every numbered family is read
 * from 0 up to the first gap, capped at MaxLayoutEntries. The central panel is stored under a
 * fixed name and mapped back to its current ID when loading.
 */
#include "ui/palettes/PalettesLayout.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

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
#include "ui/docking/PropertyBarArea.h"

namespace velvorin {

namespace {

// The central panel is stored under this name whatever ID it has at run time.
constexpr const char* CentralPanelID = "CentralPanel";

using TValues = TPalettesLayoutValues;

// Stem("Panel", 3) gives "Panel3", and Key of that with "ID" gives "Panel3.ID".
std::string Stem(const char* Family, int Index) { return Family + std::to_string(Index); }
std::string Key(const std::string& Stem, const char* Name) { return Stem + "." + Name; }

std::string BoolText(bool Value) { return Value ? "True" : "False"; }
bool ReadBool(const TValues& Values, const std::string& Key) {
  const auto it = Values.find(Key);
  // The match ignores case, so "TRUE" reads true; a missing key or any other text such as "1"
  // reads false.
  return it != Values.end() && AsciiLowerCase(it->second) == "true";
}

const std::string* Find(const TValues& Values, const std::string& Key) {
  const auto it = Values.find(Key);
  return it == Values.end() ? nullptr : &it->second;
}

// A missing key, a leading space, any trailing text, or a value out of int range gives 0; "-7"
// gives -7.
int ReadInt(const TValues& Values, const std::string& Key) {
  const std::string* text = Find(Values, Key);
  int value = 0;
  if (!text) return 0;
  const char* end = text->data() + text->size();
  const auto result = std::from_chars(text->data(), end, value);
  // "12.5" is no integer: the whole text must read.
  if (result.ec != std::errc() || result.ptr != end) return 0;
  return value;
}

// The kind name of a layout panel: its class name without "TFireDock" and "LayoutPanel".
std::string KindName(const TFireDockPanelBase* Panel) {
  std::string name = Panel->PanelClassName();
  // Only the first occurrence of each part is removed: "TFireDockSplitLayoutPanel" becomes
  // "Split".
  if (const size_t at = name.find("TFireDock"); at != std::string::npos) name.erase(at, 9);
  if (const size_t at = name.find("LayoutPanel"); at != std::string::npos) name.erase(at, 11);
  return name;
}

// The ID the map uses for a panel: the central panel is always "CentralPanel".
QString MapID(const TFireDockLayoutEngine* Engine, const TFireDockPanelBase* Panel) {
  if (!Panel) return {};
  // A null panel gives an empty ID.
  return Panel == Engine->GetCentralPanel() ? QString(CentralPanelID) : Panel->GetID();
}

void WriteRef(TValues& Values, const std::string& Key, const TFireDockLayoutEngine* Engine,
              const TFireDockPanelBase* Panel) {
  // A null panel writes nothing, so the key stays absent and loaders treat it as missing.
  if (Panel) Values[Key] = MapID(Engine, Panel).toStdString();
}

void WriteSize(TValues& Values, const std::string& Stem, const QSizeF& Size) {
  Values[Key(Stem, "Width")] = LayoutSizeText(Size.width());
  Values[Key(Stem, "Height")] = LayoutSizeText(Size.height());
}

// Counts one entry of a numbered family; false (logged once) past the shared bound.
bool WithinBound(int Index, const char* Family) {
  // Indexes below the bound pass. The index equal to the bound logs once and fails, and higher
  // ones fail silently.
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
  // The size is narrowed to float and printed in its shortest form: 232.5 gives "232.5" and 0.1
  // gives "0.1".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(Value));
  return std::string(buffer, result.ptr);
}

double ReadLayoutSize(const std::string& Text) {
  std::string text = Text;
  // Commas are read as decimal points, so "232,5" gives 232.5. Unreadable, partial, infinite or
  // NaN text gives 0.
  for (char& c : text)
    if (c == ',') c = '.';
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return 0;
  return value;
}

// --- the property bar area ---

namespace {

// One bar to be placed, and whether it is shown.
struct TBarPanelEntry {
  TQDLDockFrame* Frame;
  bool Visible;
};

// One bar dock as read from the map, with the bars that name it as owner.
struct TBarDockEntry {
  TQDLPropertyBarZone Zone;
  QPoint Location;
  std::vector<TBarPanelEntry> Panels;
};

void CheckBarPanelIDs(TQDLPropertyBarArea* Area) {
  for (int d = 0; d < Area->DockCount(); ++d)
    for (const TQDLPropertyBarPanel* panel : Area->GetDock(d)->Panels())
      if (panel->ID().isEmpty())
        throw std::invalid_argument(Format("BarPanel %s has no ID", std::string(panel->metaObject()->className())));
}

// Every present entry of a bar family, from 0 until the first gap, within the bound.
template <class F>
void ForEachBarEntry(const TValues& Values, const char* Family, const char* Name, F&& Visit) {
  // With BarDock0, BarDock1 and BarDock3 present, only 0 and 1 are visited. An entry found exactly
  // at the bound is logged as cut off.
  int index = 0;
  for (; index < MaxLayoutEntries; ++index) {
    const std::string stem = Stem(Family, index);
    if (!Find(Values, Key(stem, Name))) return;
    Visit(stem);
  }
  if (Find(Values, Key(Stem(Family, index), Name)))
    TLog<TPalettesBarAreaLoader>::Warning("Layout has more than %d %s entries; the rest is not loaded",
                                          MaxLayoutEntries, Family);
}

}  // namespace

bool TPalettesBarAreaSaver::SaveTo(TValues* Values) {
  if (!Values || !FBarArea) return false;
  CheckBarPanelIDs(FBarArea);
  TValues& values = *Values;
  // Panel numbers run on across all docks, and each panel names its dock's stem as Owner. Top and
  // Left are written for every dock, but the loader uses them only for floating docks.
  int dockIndex = 0, panelIndex = 0;
  for (int d = 0; d < FBarArea->DockCount(); ++d) {
    // Reaching the dock bound stops all remaining docks.
    if (!WithinBound(dockIndex, "BarDock")) break;
    TQDLPropertyBarDock* dock = FBarArea->GetDock(d);
    const std::string dockStem = Stem("BarDock", dockIndex++);
    values[Key(dockStem, "Zone")] = EnumName(dock->GetZone());
    values[Key(dockStem, "Top")] = std::to_string(dock->Location().y());
    values[Key(dockStem, "Left")] = std::to_string(dock->Location().x());
    for (const TQDLPropertyBarPanel* panel : dock->Panels()) {
      // Reaching the panel bound leaves the rest of this dock; every later dock breaks at its
      // first panel.
      if (!WithinBound(panelIndex, "BarPanel")) break;
      const std::string stem = Stem("BarPanel", panelIndex++);
      values[Key(stem, "Owner")] = dockStem;
      values[Key(stem, "ID")] = panel->ID().toStdString();
      values[Key(stem, "Visible")] = BoolText(!panel->IsClosed());
    }
  }
  return true;
}

namespace {

// The map puts exactly the bars the top dock already holds there, in the same order,
// and nothing elsewhere (the usual start: the bars were attached in palette order and
// the saved layout left them so): only their shown state is set. Taking them out and in
// again would restyle every bar's widgets twice for nothing.
bool StripAlreadyHolds(TQDLPropertyBarArea* Area, const std::vector<TBarDockEntry>& Docks) {
  // Both the map and the area must have exactly one dock, the top one, holding the same frames in
  // the same order.
  if (Docks.size() != 1 || Docks[0].Zone != TQDLPropertyBarZone::Top || Area->DockCount() != 1) return false;
  TQDLPropertyBarDock* top = Area->TopDock();
  if (!top || Area->GetDock(0) != top) return false;
  const std::vector<TQDLPropertyBarPanel*>& panels = top->Panels();
  const std::vector<TBarPanelEntry>& wanted = Docks[0].Panels;
  if (panels.size() != wanted.size()) return false;
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i]->Frame() != wanted[i].Frame) return false;
  for (size_t i = 0; i < panels.size(); ++i) {
    if (wanted[i].Visible)
      Area->ShowPanel(panels[i]);
    else
      Area->ClosePanel(panels[i]);
  }
  return true;
}

}  // namespace

bool TPalettesBarAreaLoader::LoadFrom(const TValues* Values) {
  if (!Values || Values->empty() || !FBarArea) return false;
  CheckBarPanelIDs(FBarArea);
  // The whole map is read first: a bar it cannot place leaves the area as it was.
  std::vector<TBarDockEntry> docks;
  std::map<std::string, size_t> dockOf;
  ForEachBarEntry(*Values, "BarDock", "Zone", [&](const std::string& Stem) {
    // An unknown zone name falls back to the top dock. Missing Left or Top read as 0.
    const auto zone = EnumFromNameDef(*Find(*Values, Key(Stem, "Zone")), TQDLPropertyBarZone::Top);
    dockOf[Stem] = docks.size();
    docks.push_back({zone, QPoint(ReadInt(*Values, Key(Stem, "Left")), ReadInt(*Values, Key(Stem, "Top"))), {}});
  });
  // A map with no bar docks counts as loaded and changes nothing.
  if (docks.empty()) return true;
  bool sound = true;
  ForEachBarEntry(*Values, "BarPanel", "Owner", [&](const std::string& Stem) {
    const auto dock = dockOf.find(*Find(*Values, Key(Stem, "Owner")));
    // A bar whose Owner names no listed dock is skipped without failing. After the first failure,
    // every later bar is ignored.
    if (!sound || dock == dockOf.end()) return;
    const std::string* id = Find(*Values, Key(Stem, "ID"));
    const auto frame = id ? FBarFrames.find(*id) : FBarFrames.end();
    // A bar ID that no registered frame has, or whose frame is gone, fails the whole bar load
    // before anything changes.
    if (frame == FBarFrames.end() || !frame->second) {
      TLog<TPalettesBarAreaLoader>::Warning("Property bar %s not found", id ? *id : Stem);
      sound = false;
      return;
    }
    docks[dock->second].Panels.push_back({frame->second, ReadBool(*Values, Key(Stem, "Visible"))});
  });
  if (!sound) {
    TLog<TPalettesBarAreaLoader>::Error("Failed to load bar area from values");
    return false;
  }
  TUpdateScope update(FBarArea);
  if (StripAlreadyHolds(FBarArea, docks)) return true;
  // Every bar is taken out, then the docks are rebuilt in map order.
  FBarArea->DeletePanels();
  for (const TBarDockEntry& entry : docks) {
    // A floating dock without bars would be released at once: none is made.
    if (entry.Zone == TQDLPropertyBarZone::Floating && entry.Panels.empty()) continue;
    TQDLPropertyBarDock* dock = FBarArea->AddDock(entry.Zone);
    if (entry.Zone == TQDLPropertyBarZone::Floating) dock->SetLocation(entry.Location);
    for (const TBarPanelEntry& panel : entry.Panels) {
      // A bar the map names twice stays where it was first placed.
      if (FBarArea->GetPanel(panel.Frame)) continue;
      // The second argument is the hidden flag, the inverse of the saved Visible.
      FBarArea->InsertPanel(panel.Frame, !panel.Visible, dock);
    }
  }
  return true;
}

// --- saving ---

bool TPalettesDockAreaSaver::SaveTo(TValues* Values) {
  // Empty dock controls are deleted first so they are not saved, and every panel is given an ID so
  // references can name it.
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
    // Skipped panels do not use an index, so numbers stay without gaps for the loader's
    // stop-at-first-gap reading.
    if (!panel || !WithinBound(index, "panel")) continue;
    const std::string stem = Stem("Panel", index++);
    values[Key(stem, "ID")] = panel->GetID().toStdString();
    WriteSize(values, stem, panel->DockSize());
    WriteRef(values, Key(stem, "Parent"), engine, panel->GetParentPanel());
    WriteRef(values, Key(stem, "Owner"), engine, panel->GetInfo().DockingOwner);
    WriteRef(values, Key(stem, "Floating"), engine, panel->GetInfo().FloatingOwner);
    WriteRef(values, Key(stem, "Last"), engine, panel->GetInfo().LastOwner);
    // Active marks the front tab of a group; the loader shows those panels again after loading.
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
    // Split and Document layouts both carry a direction, read through the split panel class.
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
    // Right and Bottom are left plus width and top plus height: a rect at (10,20) sized 300x200
    // gives 310 and 220.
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

  // Panel entries cannot fail the build, but a bad layout or window entry or a wrong central panel
  // entry can. Writing sound after the call lets every entry still be added after the first
  // failure.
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
    // A missing RootPanel entry gives an empty ID attribute.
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
      // Windows are found by their Type key, and every other family by its ID key.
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
    // "CentralPanel" is turned into the central panel's current ID; a missing key gives an empty
    // string.
    return *text == CentralPanelID ? FCentralID.toStdString() : *text;
  }

  void Sizes(pugi::xml_node Node, const std::string& Stem) {
    // Sizes are rewritten to the C-locale form: "232,5" becomes "232.5", and unreadable text
    // becomes "0".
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
    // Children are read up to the first gap.
    for (int c = 0; c < MaxLayoutEntries; ++c) {
      const std::string key = Key(Stem, ("Children" + std::to_string(c)).c_str());
      if (!Find(FValues, key)) break;
      children.append_child("Panel").append_attribute("ID") = Ref(key).c_str();
    }
    return true;
  }

  bool AddWindow(pugi::xml_node Windows, const std::string& Stem) {
    // Type exists because ForEach found it; any type other than "Window" fails the build.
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
  // IDs are assigned before the central panel's ID is read, so it has one; without a central panel
  // the ID is empty.
  AssignPanelIDs(engine);
  const QString centralId = engine->GetCentralPanel() ? engine->GetCentralPanel()->GetID() : QString();
  pugi::xml_document document;
  bool loaded = TLayoutDocument(*Values, centralId).Build(document);
  if (loaded) {
    std::ostringstream text;
    // The raw format writes the document without indentation, as UTF-8 bytes for the stream.
    document.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string bytes = text.str();
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    TUpdateScope update(FDockArea);
    // LoadFromStream is reached only when the document was built soundly.
    loaded = FDockArea->LoadFromStream(stream);
    // The front tab of every group.
    if (loaded)
      for (int n = 0; n < MaxLayoutEntries; ++n) {
        const std::string stem = Stem("Panel", n);
        const std::string* id = Find(*Values, Key(stem, "ID"));
        if (!id) break;
        // Panels without a true Active entry are left as loaded.
        if (!ReadBool(*Values, Key(stem, "Active"))) continue;
        auto* panel = dynamic_cast<TFireDockControlPanel*>(FDockArea->LayoutEngine()->GetControlPanelByID(QString::fromStdString(*id)));
        if (!panel) {
          TLog<TPalettesDockAreaLoader>::Warning("Panel %s to activate not found", *id);
          continue;
        }
        // Panels the layout left closed are not shown again.
        if (!panel->IsClosed()) FDockArea->ShowDockPanel(panel, false);
      }
  }
  if (!loaded) TLog<TPalettesDockAreaLoader>::Error("Failed to load dock area from values");
  return loaded;
}

}  // namespace velvorin
