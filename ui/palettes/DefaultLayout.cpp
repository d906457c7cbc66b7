#include "ui/palettes/DefaultLayout.h"

#include <QLabel>
#include <memory>

#include "platform/Scope.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/palettes/PalettesLayout.h"

namespace velvorin {

namespace {

// The brush palette's least width.
constexpr qreal RightColumnWidth = 300;

struct TGroup {
  const char* Front;          // the palette in front, docked first
  std::vector<const char*> Tabs;  // tabs beside it, behind it
  qreal Height;
};

// The right column from top to bottom. Three groups, not four: at the program's first
// window size (1140 x 630) four groups leave each at its least height, and the
// layers list would show hardly two rows. The heights are shares of what the column
// has; the layers take the most.
const std::vector<TGroup>& RightColumn() {
  static const std::vector<TGroup> groups{{"navigator", {"info"}, 150},
                                          {"layers", {"history", "selections"}, 400},
                                          {"colors", {"colorset", "brush", "text"}, 250}};
  return groups;
}

}  // namespace

const std::vector<std::string>& DefaultDockPaletteIds() {
  static const std::vector<std::string> ids{"tools",   "brush",    "navigator", "info",       "colors",  "colorset",
                                            "layers",  "history",  "selections", "text",      "eventlog"};
  return ids;
}

void ArrangeDefaultPalettes(TQDLDockArea& Area, const std::function<TFireDockControlPanel*(const std::string&)>& Panel) {
  TUpdateScope update(&Area);
  if (TFireDockControlPanel* tools = Panel("tools")) Area.DockPanel(tools, TFireDockPanelArea::LeftDockPanelArea, nullptr);
  TFireDockControlPanel* above = nullptr;
  for (const TGroup& group : RightColumn()) {
    TFireDockControlPanel* front = Panel(group.Front);
    if (!front) continue;
    front->SetDockSize(QSizeF(RightColumnWidth, group.Height));
    if (above)
      Area.DockPanel(front, TFireDockPanelArea::BottomDockPanelArea, above);
    else
      Area.DockPanel(front, TFireDockPanelArea::RightDockPanelArea, nullptr);
    for (const char* tab : group.Tabs)
      if (TFireDockControlPanel* panel = Panel(tab)) {
        panel->SetDockSize(front->DockSize());
        Area.DockPanelAsTab(panel, front);
      }
    // The first palette of each group stays in front.
    Area.ShowDockPanel(front, false);
    above = front;
  }
}

TPalettesLayoutValues MakeDefaultPalettesLayout(int Width, int Height) {
  auto window = std::make_unique<QWidget>();
  window->setGeometry(0, 0, Width, Height);
  auto* area = new TQDLDockArea(window.get());
  area->SetCentralControl(new QLabel(QStringLiteral("Documents")));
  std::map<std::string, TFireDockControlPanel*> panels;
  std::vector<std::unique_ptr<TQDLDockFrame>> frames;
  for (const std::string& id : DefaultDockPaletteIds()) {
    auto frame = std::make_unique<TQDLDockFrame>();
    frame->SetIdent(QString::fromStdString(id));
    frame->SetText(QString::fromStdString(id));
    frame->SetStyle(id == "tools" ? TQDLDockFrameStyle::ToolBar : TQDLDockFrameStyle::Palette);
    panels[id] = area->AddDockPanel(frame.get());
    frames.push_back(std::move(frame));
  }
  window->show();
  ArrangeDefaultPalettes(*area, [&](const std::string& Id) { return panels.count(Id) ? panels[Id] : nullptr; });
  area->RecalcLayout();
  TPalettesLayoutValues values;
  TPalettesDockAreaSaver(area).SaveTo(&values);
  window.reset();
  return values;
}

}  // namespace velvorin
