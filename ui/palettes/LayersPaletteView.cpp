/*
 * Provides the layer list's model, a delegate that paints and hit-tests rows, and the widget that
 * lays out all the palette's controls. The model holds a flat vector of TLayerRow and tells the
 * view when rows reset or change. Each row is split into strips from left to right: eye, an indent
 * for grouped rows, expander, thumbnail, name, lock and colour tag. PartAt and paint work from the
 * same width constants, so what is drawn and what a click hits stay in line.
 */
#include "ui/palettes/LayersPaletteView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/palettes/LayerTables.h"

namespace velvorin {

namespace {

// Column widths in pixels, shared by painting and hit-testing. Changing one moves both.
constexpr int EyeWidth = 20;
constexpr int IndentWidth = 12;
constexpr int ExpanderWidth = 12;
constexpr int TagWidth = 5;
constexpr int LockWidth = 14;

// An ungrouped row's thumbnail starts at 32 pixels and a grouped row's at 44, because of the
// indent. Space for the expander is kept even on rows that are not groups.
int ThumbnailLeft(const TLayerRow& Row) { return EyeWidth + (Row.Grouped ? IndentWidth : 0) + ExpanderWidth; }

void DrawEye(QPainter& P, const QRect& R, const QColor& Color) {
  const QPointF c = QRectF(R).center();
  QPainterPath eye;
  eye.moveTo(c.x() - 7, c.y());
  eye.quadTo(c.x(), c.y() - 7, c.x() + 7, c.y());
  eye.quadTo(c.x(), c.y() + 7, c.x() - 7, c.y());
  P.setPen(QPen(Color, 1.2));
  P.setBrush(Qt::NoBrush);
  P.drawPath(eye);
  P.setBrush(Color);
  P.drawEllipse(c, 2.2, 2.2);
}

void DrawLock(QPainter& P, const QRect& R, const QColor& Color) {
  const QPointF c = QRectF(R).center();
  P.setPen(QPen(Color, 1.2));
  P.setBrush(Qt::NoBrush);
  // Qt gives arc angles in sixteenths of a degree, so 180 * 16 draws the upper half circle of the
  // shackle.
  P.drawArc(QRectF(c.x() - 3, c.y() - 7, 6, 8), 0, 180 * 16);
  P.setBrush(Color);
  P.drawRect(QRectF(c.x() - 4.5, c.y() - 2, 9, 7));
}

void DrawExpander(QPainter& P, const QRect& R, bool Expanded, const QColor& Color) {
  const QPointF c = QRectF(R).center();
  QPolygonF arrow;
  if (Expanded)
    arrow << QPointF(c.x() - 4, c.y() - 2) << QPointF(c.x() + 4, c.y() - 2) << QPointF(c.x(), c.y() + 3);
  else
    arrow << QPointF(c.x() - 2, c.y() - 4) << QPointF(c.x() - 2, c.y() + 4) << QPointF(c.x() + 3, c.y());
  P.setPen(Qt::NoPen);
  P.setBrush(Color);
  P.drawPolygon(arrow);
}

// The picture of a group (a folder) or a text layer (a T).
void DrawKindGlyph(QPainter& P, const QRect& R, TLayerStyle Style, const QColor& Color) {
  // The glyph is drawn inside the thumbnail square, inset by about a fifth on each side.
  const QRectF r = QRectF(R).adjusted(R.width() * 0.18, R.height() * 0.22, -R.width() * 0.18, -R.height() * 0.2);
  P.setPen(QPen(Color, 1.2));
  if (Style == TLayerStyle::Group) {
    QPainterPath folder;
    folder.moveTo(r.left(), r.bottom());
    folder.lineTo(r.left(), r.top());
    folder.lineTo(r.left() + r.width() * 0.4, r.top());
    folder.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.18);
    folder.lineTo(r.right(), r.top() + r.height() * 0.18);
    folder.lineTo(r.right(), r.bottom());
    folder.closeSubpath();
    P.setBrush(Qt::NoBrush);
    P.drawPath(folder);
  } else {
    QFont font = P.font();
    font.setBold(true);
    // The letter's pixel height is set to the inset height, so the T grows with the row.
    font.setPixelSize(int(r.height()));
    P.setFont(font);
    P.drawText(r, Qt::AlignCenter, QStringLiteral("T"));
  }
}

}  // namespace

// --- model ---

QVariant TLayerListModel::data(const QModelIndex& Index, int Role) const {
  const TLayerRow* row = RowAt(Index.row());
  if (!row) return {};
  // Only the name is offered as data, for display and tooltips. Everything else is painted by the
  // delegate straight from the row.
  if (Role == Qt::DisplayRole || Role == Qt::ToolTipRole) return QString::fromStdString(row->Name);
  return {};
}

// A full reset drops the view's current index and selection, which is why callers select the
// active row again afterwards.
void TLayerListModel::SetRows(std::vector<TLayerRow> Rows) {
  beginResetModel();
  FRows = std::move(Rows);
  endResetModel();
}

// A layer with no listed row is ignored rather than added.
void TLayerListModel::UpdateRow(const TLayerRow& Row) {
  const int index = RowOf(Row.ID);
  if (index < 0) return;
  FRows[size_t(index)] = Row;
  RowChanged(index);
}

// A linear search by layer ID that returns -1 when the layer is not listed.
int TLayerListModel::RowOf(int32_t LayerID) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].ID == LayerID) return int(i);
  return -1;
}

// Row numbers out of range, including -1, are ignored.
void TLayerListModel::RowChanged(int Row) {
  if (Row >= 0 && Row < int(FRows.size())) emit dataChanged(index(Row), index(Row));
}

// --- delegate ---

QSize TLayerRowDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const {
  // The height comes from RowHeight, which SetRowHeight changes. The width follows the view.
  return {Option.rect.width(), RowHeight};
}

QRect TLayerRowDelegate::ThumbnailRect(const TLayerRow& Row, const QRect& RowRect) {
  // The thumbnail is a square 4 pixels shorter than the row, with a 2-pixel margin: a 30-pixel row
  // gives 26 by 26.
  const int size = RowRect.height() - 4;
  return {RowRect.left() + ThumbnailLeft(Row), RowRect.top() + 2, size, size};
}

// Checks run in a fixed order: eye, then expander on group rows, then thumbnail, then the lock
// strip, and everything else counts as Name, tag strip included. For a 200-pixel-wide row, the
// lock strip covers x from 179 up to 195.
TLayerRowPart TLayerRowDelegate::PartAt(const TLayerRow& Row, const QRect& RowRect, const QPoint& Point) {
  if (!RowRect.contains(Point)) return TLayerRowPart::None;
  const int x = Point.x() - RowRect.left();
  if (x < EyeWidth) return TLayerRowPart::Eye;
  const int expander = EyeWidth + (Row.Grouped ? IndentWidth : 0);
  if (Row.Group && x >= expander && x < expander + ExpanderWidth) return TLayerRowPart::Expander;
  if (ThumbnailRect(Row, RowRect).contains(Point)) return TLayerRowPart::Thumbnail;
  if (x >= RowRect.width() - TagWidth - LockWidth - 2 && x < RowRect.width() - TagWidth) return TLayerRowPart::Lock;
  return TLayerRowPart::Name;
}

void TLayerRowDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const auto* model = static_cast<const TLayerListModel*>(Index.model());
  const TLayerRow* row = model->RowAt(Index.row());
  if (!row) return;
  QPainter& p = *Painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRect r = Option.rect;
  const bool selected = Option.state.testFlag(QStyle::State_Selected);
  p.fillRect(r, selected ? Option.palette.highlight() : Option.palette.base());
  const QColor text = selected ? Option.palette.highlightedText().color() : Option.palette.text().color();
  const QColor faint = Option.palette.color(QPalette::Disabled, QPalette::Text);
  // A hairline between rows.
  p.setPen(Option.palette.color(QPalette::Mid));
  p.drawLine(r.bottomLeft(), r.bottomRight());

  if (row->Visible) DrawEye(p, QRect(r.left(), r.top(), EyeWidth, r.height()), text);
  if (row->Group)
    DrawExpander(p, QRect(r.left() + EyeWidth + (row->Grouped ? IndentWidth : 0), r.top(), ExpanderWidth, r.height()),
                 row->Expanded, text);
  const QRect thumb = ThumbnailRect(*row, r);
  if (row->Style == TLayerStyle::Pixel) {
    // The picture is requested at the square's width. A smaller picture is centred below.
    const QImage picture = model->OnGetThumbnail ? model->OnGetThumbnail(*row, thumb.width()) : QImage();
    if (!picture.isNull()) {
      // Centred in its square: a wide document gives a wide, low picture.
      const QRect at(thumb.left() + (thumb.width() - picture.width()) / 2,
                     thumb.top() + (thumb.height() - picture.height()) / 2, picture.width(), picture.height());
      p.drawImage(at, picture);
    } else {
      // The placeholder is drawn when there is no callback or no picture yet.
      p.fillRect(thumb.adjusted(2, 2, -2, -2), Option.palette.color(QPalette::Mid));
    }
  } else {
    // Only pixel rows have thumbnails. Groups and other styles get the drawn glyph.
    DrawKindGlyph(p, thumb, row->Style, text);
  }
  const int nameLeft = thumb.right() + 6;
  const int nameRight = r.right() - TagWidth - LockWidth - 4;
  // Names of hidden layers are drawn in the faint, disabled text colour.
  p.setPen(row->Visible ? text : faint);
  QFont font = Option.font;
  p.setFont(font);
  // On a very narrow row the width is clamped to 0, so no name is drawn.
  const QRect nameRect(nameLeft, r.top(), std::max(nameRight - nameLeft, 0), r.height());
  p.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
             Option.fontMetrics.elidedText(QString::fromStdString(row->Name), Qt::ElideRight, nameRect.width()));
  // A background row always shows a lock. It is faint when no lock flag is actually set.
  if (!row->Locking.Empty() || row->Background)
    DrawLock(p, QRect(r.right() - TagWidth - LockWidth - 1, r.top(), LockWidth, r.height()),
             row->Background && row->Locking.Empty() ? faint : text);
  if (row->Color.Valid)
    p.fillRect(QRect(r.right() - TagWidth + 1, r.top() + 1, TagWidth, r.height() - 2),
               QColor(row->Color.R, row->Color.G, row->Color.B));
  p.restore();
}

// --- view ---

namespace {

// Image is an index into the shared button image list. If no shared resources exist, the button
// gets no icon.
TQDLSpeedButton* Button(QWidget* Parent, const char* Name, const char* Hint, int Image, bool Toggle = false) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setToolTip(QString::fromLatin1(Hint));
  button->setCheckable(Toggle);
  button->setFixedSize(24, 22);
  if (TSharedResources* shared = TSharedResources::Instance()) button->setIcon(shared->ButtonImages->Icon(Image));
  return button;
}

}  // namespace

TLayersPaletteView::TLayersPaletteView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("LayersPaletteView"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);

  auto* top = new QHBoxLayout();
  top->setSpacing(4);
  BlendmodeBox = new TQDLComboBox(this);
  BlendmodeBox->setObjectName(QStringLiteral("BlendmodeBox"));
  // The item order follows LayerBlendModeNames, and the combo index is what the palette converts
  // with IndexToBlendMode and BlendModeToIndex.
  for (const std::string& name : LayerBlendModeNames()) BlendmodeBox->addItem(QString::fromStdString(name));
  BlendmodeBox->setMaxVisibleItems(18);
  top->addWidget(BlendmodeBox, 1);
  OpacityLabel = new QLabel(QStringLiteral("Opacity:"), this);
  OpacityLabel->setObjectName(QStringLiteral("Label1"));
  top->addWidget(OpacityLabel);
  OpacityEdit = new TQDLComboTrackBar(this);
  OpacityEdit->setObjectName(QStringLiteral("OpacityEdit"));
  // Whole percentages from 0 to 100, matching the uint8_t opacity the palette sends.
  OpacityEdit->SetRange(0, 100);
  OpacityEdit->SetDecimals(0);
  OpacityEdit->SetValue(100);
  OpacityEdit->setFixedWidth(56);
  top->addWidget(OpacityEdit);
  column->addLayout(top);

  auto* locks = new QHBoxLayout();
  locks->setSpacing(2);
  LockLabel = new QLabel(QStringLiteral("Lock:"), this);
  LockLabel->setObjectName(QStringLiteral("Label2"));
  locks->addWidget(LockLabel);
  LockPositionBtn = Button(this, "LockPositionBtn", "Lock position", 11, true);
  LockTransparencyBtn = Button(this, "LockTransparencyBtn", "Lock transparency", 10, true);
  LockAllBtn = Button(this, "LockAllBtn", "Lock all", 12, true);
  for (QWidget* w : {static_cast<QWidget*>(LockPositionBtn), static_cast<QWidget*>(LockTransparencyBtn),
                     static_cast<QWidget*>(LockAllBtn)})
    locks->addWidget(w);
  locks->addStretch(1);
  column->addLayout(locks);

  Model = new TLayerListModel(this);
  Delegate = new TLayerRowDelegate(this);
  LayerView = new QListView(this);
  LayerView->setObjectName(QStringLiteral("LayerView"));
  LayerView->setModel(Model);
  LayerView->setItemDelegate(Delegate);
  LayerView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Uniform sizes let the view measure one row and use that height for every row.
  LayerView->setUniformItemSizes(true);
  LayerView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  LayerView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LayerView->setMouseTracking(true);
  column->addWidget(LayerView, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(1);
  MoveOneUpBtn = Button(this, "MoveOneUpBtn", "Bring forward", 2);
  MoveOneDownBtn = Button(this, "MoveOneDownBtn", "Send backward", 3);
  NewGroupBtn = Button(this, "NewGroupBtn", "New layer group", 4);
  NewLayerBtn = Button(this, "NewLayerBtn", "New layer", 5);
  DeleteBtn = Button(this, "DeleteBtn", "Delete layer", 6);
  CopyBtn = Button(this, "CopyBtn", "Duplicate layer", 7);
  MergeDownBtn = Button(this, "MergeDownBtn", "Merge down", 8);
  SettingsBtn = Button(this, "SettingsBtn", "Layer properties", 9);
  for (TQDLSpeedButton* b : {MoveOneUpBtn, MoveOneDownBtn, NewGroupBtn, NewLayerBtn, DeleteBtn, CopyBtn, MergeDownBtn,
                             SettingsBtn})
    bottom->addWidget(b);
  bottom->addStretch(1);
  column->addLayout(bottom);
  setMinimumSize(230, 130);
}

void TLayersPaletteView::SetRowHeight(int Height) {
  Delegate->RowHeight = Height;
  // Every row asks its size again.
  LayerView->setUniformItemSizes(false);
  LayerView->setUniformItemSizes(true);
  // Lays the items out again at once so the new height shows without waiting for the next layout
  // pass.
  LayerView->doItemsLayout();
}

// Returns an empty rectangle when the layer has no listed row.
QRect TLayersPaletteView::RowRect(int32_t LayerID) const {
  const int row = Model->RowOf(LayerID);
  return row < 0 ? QRect() : LayerView->visualRect(Model->index(row));
}

}  // namespace velvorin
