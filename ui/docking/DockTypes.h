#pragma once
// The vocabulary of the docking framework: where a panel can go, what the user may
// do with it, size limits, the places a panel remembers, and the layout constants.
#include <QPoint>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

class QObject;

namespace velvorin {

enum class TFireDockPanelArea : uint8_t {
  LeftDockPanelArea, RightDockPanelArea, TopDockPanelArea, BottomDockPanelArea, InsideDockPanelArea
};
VELVORIN_ENUM_NAMES(TFireDockPanelArea, "LeftDockPanelArea", "RightDockPanelArea", "TopDockPanelArea",
                    "BottomDockPanelArea", "InsideDockPanelArea");
// "No area", where an operation has to answer none.
constexpr TFireDockPanelArea NoDockPanelArea = static_cast<TFireDockPanelArea>(255);
// The first four areas are also the four auto-hide sides.
constexpr int AutoHideSideCount = 4;
inline bool IsSideArea(TFireDockPanelArea Area) { return uint8_t(Area) < AutoHideSideCount; }
inline bool IsHorizontalArea(TFireDockPanelArea Area) {
  return Area == TFireDockPanelArea::LeftDockPanelArea || Area == TFireDockPanelArea::RightDockPanelArea;
}

enum class TFireDockInsideDockArea : uint8_t {
  VerticalDockPanelArea, HorizontalDockPanelArea, VerticalCentralPanelArea, HorizontalCentralPanelArea
};

enum class TFireDockTabPosition : uint8_t {
  NoneTabPosition, LeftTabPosition, RightTabPosition, TopTabPosition, BottomTabPosition
};

enum class TFireDockManagerState : uint8_t { dsNormalState, dsReadState, dsSaveState };

enum class TFireDockPanelFeature : uint8_t {
  DockPanelClosable,
  DockPanelAutoHide,
  DockPanelFloatable,
  DockPaneNoCaption,
  DockPanelMenuButton,
  DockPanelDockable,
  DockPanelFloatableByTabDoubleClick,
  DockPanelFloatableByCaptionDoubleClick,
  DockPanelHoverShow,
  DockPanelAlwaysShowTabs,
  DockPanelTabsOnTop,
  DockPanelTabsMenuButton,
  DockPanelForceFloatCaption
};

using TFireDockPanelAreas = TEnumSet<TFireDockPanelArea>;
using TFireDockInsideDockAreas = TEnumSet<TFireDockInsideDockArea>;
using TFireDockPanelFeatures = TEnumSet<TFireDockPanelFeature>;

constexpr TFireDockPanelAreas AllDockPanelAreas = TFireDockPanelAreas::FromBits(31);
constexpr TFireDockInsideDockAreas AllInsideDockAreas = TFireDockInsideDockAreas::FromBits(15);
// Closable, auto-hide, floatable, menu button, dockable, floatable by caption double click.
constexpr TFireDockPanelFeatures DefaultDockPanelFeatures = TFireDockPanelFeatures::FromBits(183);
constexpr TFireDockPanelFeatures AllDockPanelFeatures = TFireDockPanelFeatures::FromBits(0x1FFF);

struct TFireDockMinMaxSize {
  QSizeF MinSize;
  QSizeF MaxSize;

  qreal GetMinSize(bool Horizontal) const { return Horizontal ? MinSize.width() : MinSize.height(); }
  void SetMinSize(bool Horizontal, qreal Size) { Horizontal ? MinSize.setWidth(Size) : MinSize.setHeight(Size); }
  qreal GetMaxSize(bool Horizontal) const { return Horizontal ? MaxSize.width() : MaxSize.height(); }
  void SetMaxSize(bool Horizontal, qreal Size) { Horizontal ? MaxSize.setWidth(Size) : MaxSize.setHeight(Size); }
  static TFireDockMinMaxSize Empty() { return {QSizeF(0, 0), QSizeF(0, 0)}; }
};

class TFireDockPanelBase;
class TFireDockControlPanel;
class TFireDockPanelManager;

// The tab groups that held a control panel last; not owned.
struct TFireDockControlPanelInfo {
  TFireDockPanelBase* FloatingOwner = nullptr;  // last group inside a floating window
  TFireDockPanelBase* DockingOwner = nullptr;   // last group docked in the main window
  TFireDockPanelBase* LastOwner = nullptr;      // last group, docked or floating
  void Clear() { FloatingOwner = DockingOwner = LastOwner = nullptr; }
};

using TFireDockPanelArray = std::vector<TFireDockPanelBase*>;
// A source panel and its copy (Clone, Assign).
using TFireDockPanelMap = std::map<TFireDockPanelBase*, TFireDockPanelBase*>;
// A cancellable notification: a handler that sets Handled cancels show, close, float
// and auto-hide.
using TFireDockPanelNotifyEvent = std::function<void(QObject* Sender, TFireDockPanelBase* Panel, bool& Handled)>;

// The default dock size of a new panel.
constexpr qreal DefaultDockSize = 150;
// Thickness of every splitter.
constexpr qreal SplitterSize = 2;
// A pane never becomes shorter than this while a splitter is dragged.
constexpr qreal SplitterMinPaneSize = 0;
constexpr int TabBarHeight = 22;
constexpr int TabBarIndent = 0;
constexpr int TabbedContentMargin = 1;
// A press position that means "no press pending".
constexpr QPoint InvalidPressPos(-100, -100);
// How far the pointer must travel (both axes summed, at scale 1) before a press on a
// title bar or tab starts a drag.
constexpr int DragStartDistance = 4;

// Class names as panels report them (FindPanels matches them exactly) and as the
// layout file stores them.
namespace DockClassName {
inline constexpr const char* ControlPanel = "TFireDockControlPanel";
inline constexpr const char* DocumentPanel = "TFireDockDocumentPanel";
inline constexpr const char* CentralControl = "TFireDockCentralControl";
inline constexpr const char* SplitLayoutPanel = "TFireDockSplitLayoutPanel";
inline constexpr const char* TabbedLayoutPanel = "TFireDockTabbedLayoutPanel";
inline constexpr const char* AutoHideLayoutPanel = "TFireDockAutoHideLayoutPanel";
inline constexpr const char* DocumentLayoutPanel = "TFireDockDocumentLayoutPanel";
inline constexpr const char* DocumentTabbedLayoutPanel = "TFireDockDocumentTabbedLayoutPanel";
inline constexpr const char* Window = "TFireDockWindow";
}  // namespace DockClassName

}  // namespace velvorin
