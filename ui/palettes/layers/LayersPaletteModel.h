#pragma once
// What the layers palette shows of a document, read on the main thread for display:
// the facts of a layer's row, and which of the palette's buttons apply to a layer.
// No Qt here.
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/Layer.h"

namespace velvorin {

struct TLayerRow {
  int32_t ID = -1;
  int32_t Index = -1;  // stack position, 0 = bottom
  std::string Name;
  TLayerStyle Style = TLayerStyle::Pixel;
  bool Visible = true;
  bool Background = false;
  bool Group = false;
  bool Grouped = false;   // a member of a group: nested under it
  bool Expanded = false;  // a group whose members are listed
  TLayerLocking Locking;
  TLayerColor Color;
  uint8_t Opacity = 100;
  TTesselBlendMode BlendMode = TTesselBlendMode::Blend;
};

TLayerRow ReadLayerRow(const TPixelLayer& Layer);

struct TLayerButtons {
  bool MoveUp = false, MoveDown = false, NewGroup = false, NewLayer = false, Delete = false, Copy = false,
       MergeDown = false, Settings = false;
  // The blend mode, opacity and lock controls: off for the background and groups.
  bool Blending = false;
};

// The buttons and controls that apply while Layer is the active layer.
TLayerButtons LayerButtonsFor(const TDocumentData& Data, const TPixelLayer& Layer);

// The locking after a click on one of the three lock buttons (their new pressed
// states): Lock all adds All; releasing it takes All away and keeps the other two.
TLayerLocking NewLayerLocking(TLayerLocking Old, bool Position, bool Transparency, bool All);

}  // namespace velvorin
