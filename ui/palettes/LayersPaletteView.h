#pragma once
// The widgets of the layers palette: the blend mode and opacity of the active layer,
// its three locks, the list of layers (a row each: visibility eye, thumbnail, name,
// lock mark and colour tag; group members indented under their group, which opens
// and closes with its arrow) and the button row below. The list is a model/view list
// that paints only the rows in sight, so hundreds of layers scroll without lag.
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

#include "ui/palettes/LayersPaletteModel.h"

class QLabel;

namespace velvorin {

class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLSpeedButton;

// Where a click on a row landed.
enum class TLayerRowPart { None, Eye, Expander, Thumbnail, Name, Lock };

class TLayerListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : int(FRows.size()); }
  QVariant data(const QModelIndex& Index, int Role) const override;
  void SetRows(std::vector<TLayerRow> Rows);
  // Replaces one row's facts in place (same layer).
  void UpdateRow(const TLayerRow& Row);
  const std::vector<TLayerRow>& Rows() const { return FRows; }
  const TLayerRow* RowAt(int Row) const { return Row >= 0 && Row < int(FRows.size()) ? &FRows[size_t(Row)] : nullptr; }
  int RowOf(int32_t LayerID) const;
  void RowChanged(int Row);

  // The picture of a row; a null image while it is not there.
  std::function<QImage(const TLayerRow& Row, int Size)> OnGetThumbnail;

 private:
  std::vector<TLayerRow> FRows;
};

class TLayerRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  static TLayerRowPart PartAt(const TLayerRow& Row, const QRect& RowRect, const QPoint& Point);
  static QRect ThumbnailRect(const TLayerRow& Row, const QRect& RowRect);

  int RowHeight = 30;
};

class TLayersPaletteView : public QWidget {
  Q_OBJECT
 public:
  explicit TLayersPaletteView(QWidget* Parent);

  TQDLComboBox* BlendmodeBox = nullptr;
  QLabel* OpacityLabel = nullptr;
  TQDLComboTrackBar* OpacityEdit = nullptr;
  QLabel* LockLabel = nullptr;
  TQDLSpeedButton* LockPositionBtn = nullptr;
  TQDLSpeedButton* LockTransparencyBtn = nullptr;
  TQDLSpeedButton* LockAllBtn = nullptr;
  QListView* LayerView = nullptr;
  TLayerListModel* Model = nullptr;
  TLayerRowDelegate* Delegate = nullptr;
  TQDLSpeedButton* MoveOneUpBtn = nullptr;
  TQDLSpeedButton* MoveOneDownBtn = nullptr;
  TQDLSpeedButton* NewGroupBtn = nullptr;
  TQDLSpeedButton* NewLayerBtn = nullptr;
  TQDLSpeedButton* DeleteBtn = nullptr;
  TQDLSpeedButton* CopyBtn = nullptr;
  TQDLSpeedButton* MergeDownBtn = nullptr;
  TQDLSpeedButton* SettingsBtn = nullptr;

  // Row height 20, 30 or 40 (small, default, big thumbnails).
  void SetRowHeight(int Height);
  int RowHeight() const { return Delegate->RowHeight; }
  // The rectangle of a row in the list's viewport (empty when not listed).
  QRect RowRect(int32_t LayerID) const;
};

}  // namespace velvorin
