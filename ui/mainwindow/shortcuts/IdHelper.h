#pragma once
// The ids shortcuts name their targets by: SuperFastHash of the UTF-16 text of a menu
// item's component name, of "Tool" and a tool's name, or of "Custom" and a custom
// action's name. The names are the same in every version and language, so a set
// stays valid.
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "tools/interfaces/Tools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

// The actions without a menu item that a shortcut can fire; who reacts is named.
enum class TKeyboardShortcutsCustom : uint8_t {
  SwapColors,             // colours palette
  SelectLayerContent,     // layers palette
  ClearSelectionContent,  // layers palette
  IncBrushSize,           // brush, eraser and clone-stamp options
  DecBrushSize,
  IncBrushOpacity,
  DecBrushOpacity,
  CenterView,     // hand tool options
  IncBrushGrain,  // brush options
  DecBrushGrain,
  ToggleBrushLineMode,
  ResetViewRotation,            // rotate-view tool options
  ShowForegroundColorSelector,  // colours palette
  ShowBackgroundColorSelector,
  PrevDocumentTab,  // main window
  NextDocumentTab,
  ViewZoomIn,  // navigator palette
  ViewZoomOut,
  ViewRotateCW,
  ViewRotateCCW,
  ViewRotate90Deg,
  ViewRotate180Deg,
  ViewRotate270Deg,
  ToggleBrushMirrorPainting  // brush options
};
VELVORIN_ENUM_NAMES(TKeyboardShortcutsCustom, "SwapColors", "SelectLayerContent", "ClearSelectionContent",
                    "IncBrushSize", "DecBrushSize", "IncBrushOpacity", "DecBrushOpacity", "CenterView", "IncBrushGrain",
                    "DecBrushGrain", "ToggleBrushLineMode", "ResetViewRotation", "ShowForegroundColorSelector",
                    "ShowBackgroundColorSelector", "PrevDocumentTab", "NextDocumentTab", "ViewZoomIn", "ViewZoomOut",
                    "ViewRotateCW", "ViewRotateCCW", "ViewRotate90Deg", "ViewRotate180Deg", "ViewRotate270Deg",
                    "ToggleBrushMirrorPainting");

// SuperFastHash of the text's UTF-16 code units; 0 for an empty text.
TKeyboardShortcutId GetShortcutIdOfName(const std::string& Name);
// "ToolBrush", "CustomSwapColors".
std::string GetToolShortcutName(TToolName Tool);
std::string GetCustomShortcutName(TKeyboardShortcutsCustom Custom);
TKeyboardShortcutId GetToolShortcutId(TToolName Tool);
TKeyboardShortcutId GetCustomShortcutId(TKeyboardShortcutsCustom Custom);
TKeyboardShortcutId GetMenuShortcutId(const TQDLMenuItem* MenuItem);
// Unknown, Playback and the two transform tools (started by commands) take none.
bool IsToolShortcutAllowed(TToolName Tool);

}  // namespace velvorin
