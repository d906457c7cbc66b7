#pragma once
// The widgets of the layers palette: the blend mode and opacity of the active layer,
// its three locks, the layer tree (a row each: visibility eye with the colour tag
// behind it, thumbnail, name and lock mark; group members nested under their group,
// which opens and closes with its arrow) and the button row below. The tree asks for
// a thumbnail only as a row comes into sight, so hundreds of layers scroll without lag.
#include <QWidget>
#include <cstdint>

class QLabel;

namespace velvorin {

class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLLayerView;
class TQDLLayerViewItem;
class TQDLLabel;
class TQDLSpeedButton;

class TLayersPaletteView : public QWidget {
  Q_OBJECT
 public:
  explicit TLayersPaletteView(QWidget* Parent);

  TQDLComboBox* BlendmodeBox = nullptr;
  // Dragging on it scrubs the opacity.
  TQDLLabel* OpacityLabel = nullptr;
  TQDLComboTrackBar* OpacityEdit = nullptr;
  QLabel* LockLabel = nullptr;
  TQDLSpeedButton* LockPositionBtn = nullptr;
  TQDLSpeedButton* LockTransparencyBtn = nullptr;
  TQDLSpeedButton* LockAllBtn = nullptr;
  TQDLLayerView* LayerView = nullptr;
  TQDLSpeedButton* MoveOneUpBtn = nullptr;
  TQDLSpeedButton* MoveOneDownBtn = nullptr;
  TQDLSpeedButton* NewGroupBtn = nullptr;
  TQDLSpeedButton* NewLayerBtn = nullptr;
  TQDLSpeedButton* DeleteBtn = nullptr;
  TQDLSpeedButton* CopyBtn = nullptr;
  TQDLSpeedButton* MergeDownBtn = nullptr;
  TQDLSpeedButton* SettingsBtn = nullptr;

  // Row height 20, 30 or 40 (small, default, big thumbnails).
  int RowHeight() const;
  // The row of a layer (null when not listed) and its rectangle in the tree's
  // viewport (empty when not listed or inside a closed group).
  TQDLLayerViewItem* RowOf(int32_t LayerID) const;
  QRect RowRect(int32_t LayerID) const;
};

}  // namespace velvorin
