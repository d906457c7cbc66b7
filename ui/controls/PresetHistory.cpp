/*
 * Shows an optional prompt and then a row of square thumbnails whose count, identifiers and
 * pictures come from owner callbacks. BuildItems creates the items, owned in FItems, and
 * UpdateItems fetches each small preview. Painting and hit testing share PromptRect, ItemsLeft and
 * ItemRect, and FPressed links a left press to its release.
 */
#include "ui/controls/PresetHistory.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/PresetPainting.h"

namespace velvorin {

namespace {

constexpr int PromptRightMargin = 4;
constexpr int ItemGap = 4;

}  // namespace

TQDLPresetHistory::TQDLPresetHistory(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  resize(150, 30);
}

TQDLPresetHistory::~TQDLPresetHistory() = default;

void TQDLPresetHistory::SetPrompt(const QString& Value) {
  if (Value == FPrompt) return;
  FPrompt = Value;
  update();
}

void TQDLPresetHistory::SetItemSize(int Value) {
  if (Value == FItemSize) return;
  FItemSize = Value;
  // A new size fetches every preview again instead of only repainting.
  UpdateItems();
}

void TQDLPresetHistory::ClearItems() {
  // FPressed points into FItems, so it is reset before the items it could point to are destroyed.
  FPressed = nullptr;
  FItems.clear();
  update();
}

void TQDLPresetHistory::BuildItems() {
  ClearItems();
  // Without OnGetItemsCount the strip stays empty; without OnCreateItem each item keeps a default
  // identifier.
  const int n = OnGetItemsCount ? OnGetItemsCount() : 0;
  for (int index = 0; index < n; ++index) {
    TQDLPresetViewItemID id;
    if (OnCreateItem) OnCreateItem(index, id);
    FItems.push_back(std::make_unique<TQDLPresetHistoryItem>(id));
  }
  UpdateItems();
}

void TQDLPresetHistory::UpdateItems() {
  if (OnGetItemPreview) {
    for (const auto& item : FItems)
      GuardFramework("TQDLPresetHistory", [&] {
        QSize size(0, 0);
        const QImage bitmap = OnGetItemPreview(item.get(), size);
        // A null image passes no bitmap, so the item keeps its previous picture; an empty size
        // keeps the stored size.
        item->SetPreview(size, bitmap.isNull() ? nullptr : &bitmap, TQDLPresetViewItemPreviewSource::SmallPreview);
      });
  }
  update();
}

QRect TQDLPresetHistory::PromptRect() const {
  if (FPrompt.isEmpty()) return {};
  return QRect(0, 0, fontMetrics().horizontalAdvance(FPrompt), height());
}

int TQDLPresetHistory::ItemsLeft() const {
  const QRect prompt = PromptRect();
  // Example: a prompt 60 pixels wide ends at column 59, so items start at 59 + 1 + 4 = 64.
  return prompt.isEmpty() ? 0 : prompt.right() + 1 + PromptRightMargin;
}

QRect TQDLPresetHistory::ItemRect(int Index) const {
  // Items flow left to right, 4 pixels apart, vertically centred; the strip clips them.
  const int top = std::max(0, (height() - FItemSize) / 2);
  // Example: height 40 and size 30 give top 5; with items starting at 64, index 2 starts at 64 + 2
  // * 34 = 132.
  return QRect(ItemsLeft() + Index * (FItemSize + ItemGap), top, FItemSize, FItemSize);
}

TQDLPresetHistoryItem* TQDLPresetHistory::ItemAt(QPoint Point) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (ItemRect(i).contains(Point) && ItemRect(i).right() < width()) return Item(i);
  return nullptr;
}

void TQDLPresetHistory::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect prompt = PromptRect();
  if (!prompt.isEmpty()) {
    // The prompt's rectangle is its own text width: drawn whole, never elided.
    painter.setPen(ToQColor(StyleElementColor("presethistorystyle.prompttext", GetStyleColor(StyleColor::Foreground))));
    painter.drawText(prompt, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, FPrompt);
  }
  const QColor frame =
      ToQColor(StyleElementColor("presethistoryitem.frame.stroke", GetStyleColor(StyleColor::PanelBorder)));
  for (int i = 0; i < ItemCount(); ++i) {
    const QRect r = ItemRect(i);
    // Later items only lie further right, so the first one starting beyond the width ends the
    // loop.
    if (r.left() >= width()) break;
    painter.setPen(frame);
    // The frame takes the outermost pixel ring of the cell; the picture fits inside it.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    PaintPreview(painter, r.adjusted(1, 1, -1, -1), Item(i)->Preview(TQDLPresetViewItemPreviewSource::SmallPreview).Bitmap);
  }
}

void TQDLPresetHistory::mousePressEvent(QMouseEvent* Event) {
  // Any other button clears the pressed item, so a later left release does not click.
  FPressed = Event->button() == Qt::LeftButton ? ItemAt(Event->position().toPoint()) : nullptr;
}

void TQDLPresetHistory::mouseReleaseEvent(QMouseEvent* Event) {
  TQDLPresetHistoryItem* item = ItemAt(Event->position().toPoint());
  const bool click = item && item == FPressed && Event->button() == Qt::LeftButton;
  FPressed = nullptr;
  if (click && OnItemClick) GuardFramework("TQDLPresetHistory", [&] { OnItemClick(item); });
}

}  // namespace velvorin
