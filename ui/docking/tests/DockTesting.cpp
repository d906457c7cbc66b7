/*
 * Renders a dock panel tree as one line of text for tests to compare. The result is built
 * recursively: "Central" for the central node, a control panel's title, and for layouts a kind
 * prefix followed by the children.
 */
#include "ui/docking/tests/DockTesting.h"

#include "ui/docking/AutoHideLayoutPanel.h"

namespace velvorin::testing {

std::string TreeText(TFireDockPanelBase* Panel) {
  if (!Panel) return "null";
  // The central node is tested before control panels.
  if (dynamic_cast<TFireDockCentralControl*>(Panel)) return "Central";
  if (auto* control = dynamic_cast<TFireDockControlPanel*>(Panel)) return control->GetTitle().toStdString();
  auto* layout = dynamic_cast<TFireDockLayoutPanel*>(Panel);
  // A panel that is neither a control panel nor a layout renders as "?".
  if (!layout) return "?";
  std::string text;
  switch (layout->GetLayoutType()) {
    case TFireDockLayoutPanel::Kind::Split:
      text = std::string("Split(") + (static_cast<TFireDockSplitLayoutPanel*>(layout)->GetHorizontal() ? "H:" : "V:");
      break;
    case TFireDockLayoutPanel::Kind::Document:
      // Document layouts are read through the split layout type to get their orientation.
      text = std::string("Documents(") + (static_cast<TFireDockSplitLayoutPanel*>(layout)->GetHorizontal() ? "H:" : "V:");
      break;
    case TFireDockLayoutPanel::Kind::Tabbed: text = "Tabs["; break;
    case TFireDockLayoutPanel::Kind::AutoHide: text = "Side["; break;
  }
  bool first = true;
  for (TFireDockPanelBase* child : layout->Children()) {
    if (layout->GetLayoutType() == TFireDockLayoutPanel::Kind::Split ||
        layout->GetLayoutType() == TFireDockLayoutPanel::Kind::Document)
      text += " ";
    else if (!first)
      text += ",";
    text += TreeText(child);
    first = false;
  }
  const bool round = layout->GetLayoutType() == TFireDockLayoutPanel::Kind::Split ||
                     layout->GetLayoutType() == TFireDockLayoutPanel::Kind::Document;
  return text + (round ? ")" : "]");
}

}  // namespace velvorin::testing
