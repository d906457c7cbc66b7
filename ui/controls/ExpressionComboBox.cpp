/*
 * The invert box paints itself completely: a 13-pixel square centred in its cell, the invert mark
 * tinted by its checked and pressed state, and any text to the right of the cell. The expression
 * combo box feeds the preset box's callbacks from its name list; each item's identifier holds its
 * row index, and the pictures for the items and the box face come from an image list, drawn square
 * and centred. Its drop-down is sized to show every row: item count times row height plus fixed
 * extra height.
 */
#include "ui/controls/ExpressionComboBox.h"

#include <QLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <cmath>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/base/Styles.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/DragGrip.h"
#include "ui/controls/Popup.h"

namespace velvorin {

namespace {

// The named style element's colour, or the given style colour when the style does not define the
// element.
QColor Element(const char* Name, int Fallback) {
  return ToQColor(StyleElementColor(Name, GetStyleColor(Fallback)));
}

}  // namespace

TQDLExpressionInvertBox::TQDLExpressionInvertBox(QWidget* Parent) : QCheckBox(Parent) {
  InitializeFramework();
  setFocusPolicy(Qt::NoFocus);
  resize(DefaultSize, DefaultSize);
}

TQDLExpressionInvertBox::TQDLExpressionInvertBox(const QString& Text, QWidget* Parent)
    : TQDLExpressionInvertBox(Parent) {
  setText(Text);
}

QSize TQDLExpressionInvertBox::sizeHint() const {
  if (text().isEmpty()) return {DefaultSize, DefaultSize};
  return {CellWidth + 3 + fontMetrics().horizontalAdvance(text()), DefaultSize};
}

void TQDLExpressionInvertBox::paintEvent(QPaintEvent*) {
  GuardFramework("TQDLExpressionInvertBox", [this] {
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    // Without text the whole width is the cell; with text the cell is at most CellWidth wide and
    // the text starts one pixel after it.
    const int cell = text().isEmpty() ? width() : std::min(width(), CellWidth);
    // The square is centred in the cell; in a 19-pixel box it starts at (19 - 13) / 2 = 3 on both
    // axes.
    const QRectF square((cell - 13) / 2.0, (height() - 13) / 2.0, 13, 13);
    painter.fillRect(square, Element("expressioninvertboxstyle.background.fill", StyleColor::PanelBackground));
    painter.setPen(Element("expressioninvertboxstyle.background.stroke", StyleColor::PanelBorder));
    // Inset by half a pixel so the one-pixel outline lies on the square's edge pixels instead of
    // straddling them.
    painter.drawRect(square.adjusted(0.5, 0.5, -0.5, -0.5));
    const bool pressed = isDown();
    // Four style keys, chosen by checked and pressed: pressed-and-checked, checked, pressed, and
    // plain.
    const char* mark = isChecked() ? (pressed ? "expressioninvertboxstyle.checkmark.pressedchecked"
                                              : "expressioninvertboxstyle.checkmark.checked")
                                   : (pressed ? "expressioninvertboxstyle.checkmark.pressed"
                                              : "expressioninvertboxstyle.checkmark.fill");
    painter.setRenderHint(QPainter::Antialiasing);
    PaintDefaultPath(painter, QRectF(square.center().x() - 4.5, square.center().y() - 4.5, 9, 9),
                     TQDLPathSource::Invertmark,
                     StyleElementColor(mark, GetStyleColor(isChecked() ? StyleColor::Foreground
                                                                       : StyleColor::InactiveForeground)));
    if (!text().isEmpty()) {
      painter.setPen(Element("expressioninvertboxstyle.text", StyleColor::Foreground));
      painter.drawText(QRect(cell + 1, 2, width() - cell - 2, height() - 2), Qt::AlignLeft | Qt::AlignVCenter,
                       text());
    }
  });
}

TQDLExpressionComboBox::TQDLExpressionComboBox(QWidget* Parent) : TQDLPresetComboBox(Parent) {
  SetStyle(TQDLPresetViewStyle::List);
  OnGetItemsCount = [this] { return int(FItems.size()); };
  // The identifier is just the row index, which the other callbacks read back with
  // PresetViewItemIDToInteger.
  OnCreateItem = [](int Index, TQDLPresetViewItemID& ID) { ID = PresetViewItemIDFromInteger(Index); };
  OnUpdateItem = [this](TQDLPresetViewItem* Item) {
    const int index = PresetViewItemIDToInteger(Item->ID);
    // An identifier outside the list leaves the item's text as it is.
    if (index >= 0 && index < FItems.size()) Item->setText(FItems.at(index));
  };
  OnGetItemPreview = [this](TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source, QSize& Size) {
    // Only small item previews get a picture, and none at all without an image list.
    if (Source != TQDLPresetViewItemPreviewSource::SmallPreview || !FImages) return QImage();
    const qreal scale = devicePixelRatioF();
    // The picture is made in device pixels while Size reports logical pixels: preview size 18 at
    // scale 1.5 gives a 27-pixel image shown as 18 by 18.
    const int side = int(std::nearbyint(FPreviewSize * scale));
    Size = {FPreviewSize, FPreviewSize};
    return ImageOf(PresetViewItemIDToInteger(Item->ID), {side, side});
  };
  OnGetPreview = [this](TQDLPresetComboBox* Sender, QSizeF Size) {
    if (!FImages) return QImage();
    const qreal scale = devicePixelRatioF();
    const QSize pixels(int(Size.width() * scale), int(Size.height() * scale));
    return ImageOf(PresetViewItemIDToInteger(Sender->Selected()), pixels);
  };
  FDropDown->SetSizeGrip(false);
}

QImage TQDLExpressionComboBox::ImageOf(int Index, QSize Size) const {
  if (!FImages || Index < 0 || Index >= FImages->Count() || Size.isEmpty()) return {};
  // Square pictures centred in the asked size, so a wide box keeps them unstretched.
  const int side = std::min(Size.width(), Size.height());
  QImage image(Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.drawPixmap((Size.width() - side) / 2, (Size.height() - side) / 2, FImages->Pixmap(Index, {side, side}));
  return image;
}

void TQDLExpressionComboBox::SetImages(TSvgImageList* Value) {
  if (Value == FImages) return;
  // The previous list's change signal is dropped first, so only the list now set makes this box
  // redraw its picture.
  disconnect(FImagesChanged);
  FImages = Value;
  // The shared lists are recoloured after the widgets saw the style change: the
  // picture made then would keep the old style's ink.
  if (FImages) FImagesChanged = connect(FImages, &TSvgImageList::Changed, this, [this] { UpdatePreview(); });
  UpdatePreview();
}

int TQDLExpressionComboBox::ItemIndex() const { return PresetViewItemIDToInteger(Selected()); }

void TQDLExpressionComboBox::SetItemIndex(int Value) {
  if (Value < 0 || Value >= FItems.size()) return;
  SetSelected(PresetViewItemIDFromInteger(Value));
}

void TQDLExpressionComboBox::SetPreviewSize(int Value) {
  if (Value == FPreviewSize) return;
  FPreviewSize = Value;
  UpdatePreview();
}

int TQDLExpressionComboBox::DropDownHeight() const {
  const qreal scale = devicePixelRatioF();
  // For example 4 items at scale 1 give 4 * 31 + 23 + 0 = 147; at scale 2 the rounded 1.25 adds
  // one pixel, giving 148.
  return int(FItems.size()) * RowHeight + ExtraHeight + int(std::nearbyint(scale - 0.75));
}

void TQDLExpressionComboBox::PrepareDropDown() {
  const QSize size(FItemWidth, DropDownHeight());
  // Minimum and actual size are both the item width by the full height, so the drop-down opens at
  // that size.
  SetDropDownMinSize(size);
  SetDropDownSize(QSizeF(size));
  // No size grip, so no room kept for one: every row shows without a scroll bar.
  FDropDown->SetSizeGrip(false);
  if (QLayout* layout = FDropDown->layout()) layout->setContentsMargins(4, 4, 4, 4);
}

}  // namespace velvorin
