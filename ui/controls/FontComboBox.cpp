/*
 * The font box draws its drop-down entries through its own delegate, which reads the box's preview
 * switch, sample text and preview width on every paint; changing the switch or the text repaints
 * the list's viewport. Each time the popup opens, showPopup first gives the list its minimum width
 * from ListWidth.
 */
#include "ui/controls/FontComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "ui/base/Common.h"

namespace velvorin {

TQDLFontComboBox::TQDLFontComboBox(QWidget* Parent) : QComboBox(Parent) {
  InitializeFramework();
  setItemDelegate(new TQDLFontItemDelegate(this));
  // Up to 28 rows show before the list scrolls; ListWidth uses the same limit to decide whether to
  // add room for the scroll bar.
  setMaxVisibleItems(28);
}

void TQDLFontComboBox::AddFont(const QString& FaceName) { addItem(FaceName); }

void TQDLFontComboBox::SetShowPreview(bool Value) {
  FShowPreview = Value;
  view()->viewport()->update();
}

void TQDLFontComboBox::SetPreviewText(const QString& Value) {
  FPreviewText = Value;
  view()->viewport()->update();
}

int TQDLFontComboBox::ListWidth() const {
  int width = FDropDownWidth > 0 ? FDropDownWidth : this->width();
  // Without samples the list is as wide as the box, whatever drop-down width is set.
  if (!FShowPreview) return this->width();
  width += FPreviewWidth;
  const QScrollBar* bar = view()->verticalScrollBar();
  // For example a 150-pixel box, drop-down width 0 and preview width 100 give 250, plus the scroll
  // bar's width when there are more than 28 fonts.
  if (bar && count() > maxVisibleItems()) width += bar->sizeHint().width();
  return width;
}

void TQDLFontComboBox::showPopup() {
  view()->setMinimumWidth(ListWidth());
  QComboBox::showPopup();
}

void TQDLFontItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) const {
  QStyleOptionViewItem option(Option);
  initStyleOption(&option, Index);
  const QString name = option.text;
  // The text is cleared so the base paint draws only background and selection; the name is drawn
  // below, elided to leave room for the sample.
  option.text.clear();
  // The background and the selection as every item of the set has them.
  QStyledItemDelegate::paint(Painter, option, Index);
  const QColor ink = option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text);
  const QRect inner = option.rect.adjusted(3, 1, -3, -1);
  const bool sample = FBox->ShowPreview();
  // The sample column is the preview width less 8, but never more than half the row's inner width.
  const int sampleWidth = sample ? std::min(FBox->PreviewWidth() - 8, inner.width() / 2) : 0;
  Painter->save();
  Painter->setPen(ink);
  Painter->setFont(option.font);
  const QRect nameRect(inner.left(), inner.top(), inner.width() - sampleWidth - (sample ? 6 : 0), inner.height());
  Painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
  if (sample) {
    QFont face(name);
    // One point larger than the list's font, or 10 points when that font is set in pixels and has
    // no point size.
    face.setPointSizeF(option.font.pointSizeF() > 0 ? option.font.pointSizeF() + 1 : 10);
    Painter->setFont(face);
    const QRect sampleRect(inner.right() - sampleWidth + 1, inner.top(), sampleWidth, inner.height());
    // The clip keeps a long sample inside its column.
    Painter->setClipRect(sampleRect);
    Painter->drawText(sampleRect, Qt::AlignLeft | Qt::AlignVCenter, FBox->PreviewText());
  }
  Painter->restore();
}

QSize TQDLFontItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize size = QStyledItemDelegate::sizeHint(Option, Index);
  // Rows are at least 22 pixels high whatever the base hint says.
  size.setHeight(std::max(size.height(), 22));
  return size;
}

}  // namespace velvorin
