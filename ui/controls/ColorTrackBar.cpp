/*
 * Implements a 0 to 255 slider bound to one byte of an ARGB colour, plus an edit wrapper around
 * it. Moving the slider writes its value into the chosen channel, while SetColor and SetChannel
 * push that channel's byte into the slider with signals blocked. The track image is a cached
 * gradient of the colour with the channel swept upwards from 0; each change discards it and the
 * next paint rebuilds it.
 */
#include "ui/controls/ColorTrackBar.h"

#include <QPainter>
#include <cmath>

#include "ui/controls/ColorConversions.h"

namespace velvorin {

namespace {
// Bit offset of the channel's byte in a 0xAARRGGBB value; Blue falls through to the default 0.
int ShiftOf(TQDLColorTrackBarChannel Channel) {
  switch (Channel) {
    case TQDLColorTrackBarChannel::Red: return 16;
    case TQDLColorTrackBarChannel::Green: return 8;
    default: return 0;
  }
}
}  // namespace

uint8_t ChannelOf(TAlphaColor Color, TQDLColorTrackBarChannel Channel) {
  return uint8_t((Color >> ShiftOf(Channel)) & 0xFF);
}

// Clears the channel's byte and ORs in the new one: 0xFF123456 with Green set to 0xAB gives
// 0xFF12AB56.
TAlphaColor WithChannel(TAlphaColor Color, TQDLColorTrackBarChannel Channel, uint8_t Value) {
  const int shift = ShiftOf(Channel);
  return (Color & ~(0xFFu << shift)) | (TAlphaColor(Value) << shift);
}

TQDLColorTrackBar::TQDLColorTrackBar(QWidget* Parent) : TQDLTrackBar(Parent) {
  setRange(0, 255);
  setValue(0);
  connect(this, &QSlider::valueChanged, this, [this](int V) {
    FColor = WithChannel(FColor, FChannel, uint8_t(V));
    FTrackBitmap = QImage();
  });
}

void TQDLColorTrackBar::SetColor(TAlphaColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  {
    // Blocking keeps valueChanged from reaching listeners or the lambda above, so a colour set
    // from code is not reported as a slider move.
    const QSignalBlocker block(this);
    setValue(ChannelOf(FColor, FChannel));
  }
  FTrackBitmap = QImage();
  update();
}

void TQDLColorTrackBar::SetChannel(TQDLColorTrackBarChannel Value) {
  if (Value == FChannel) return;
  FChannel = Value;
  {
    const QSignalBlocker block(this);
    setValue(ChannelOf(FColor, FChannel));
  }
  FTrackBitmap = QImage();
  update();
}

// An 8-pixel band centred across the control with 4 pixels free at each end; a 100 by 20
// horizontal bar gets (4, 6, 92, 8), and the max keeps the length at least 1.
QRect TQDLColorTrackBar::TrackRect() const {
  return orientation() == Qt::Horizontal ? QRect(4, height() / 2 - 4, std::max(width() - 8, 1), 8)
                                         : QRect(width() / 2 - 4, 4, 8, std::max(height() - 8, 1));
}

const QImage& TQDLColorTrackBar::TrackBitmap() {
  const QRect r = TrackRect();
  if (FTrackBitmap.isNull() || FTrackBitmap.size() != r.size()) {
    FTrackBitmap = QImage(r.size(), QImage::Format_ARGB32);
    const bool vertical = orientation() == Qt::Vertical;
    for (int y = 0; y < r.height(); ++y) {
      auto* row = reinterpret_cast<uint32_t*>(FTrackBitmap.scanLine(y));
      for (int x = 0; x < r.width(); ++x) {
        // t runs from 0 up to just below 1, so a 92-pixel track ends at byte 252, not 255;
        // vertical tracks grow downwards.
        const double t = vertical ? double(y) / r.height() : double(x) / r.width();
        // The TAlphaColor goes straight into the ARGB32 scan line, which uses the same 0xAARRGGBB
        // word layout.
        row[x] = WithChannel(FColor, FChannel, uint8_t(std::trunc(t * 255.0)));
      }
    }
  }
  return FTrackBitmap;
}

void TQDLColorTrackBar::resizeEvent(QResizeEvent* Event) {
  TQDLTrackBar::resizeEvent(Event);
  FTrackBitmap = QImage();
}

void TQDLColorTrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = TrackRect();
  painter.drawImage(r, TrackBitmap());
  painter.setPen(GetStyleQColor(StyleColor::ItemFrame));
  painter.drawRect(QRectF(r).adjusted(-0.5, -0.5, 0.5, 0.5));
  // The thumb: a small marker below the track at the value.
  const double t = double(value() - minimum()) / std::max(maximum() - minimum(), 1);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(GetStyleQColor(StyleColor::Foreground));
  painter.setPen(Qt::NoPen);
  if (orientation() == Qt::Horizontal) {
    const double x = r.left() + t * r.width();
    painter.drawPolygon(QPolygonF({QPointF(x, r.bottom() + 1), QPointF(x - 4, r.bottom() + 6), QPointF(x + 4, r.bottom() + 6)}));
  } else {
    const double y = r.top() + t * r.height();
    painter.drawPolygon(QPolygonF({QPointF(r.right() + 1, y), QPointF(r.right() + 6, y - 4), QPointF(r.right() + 6, y + 4)}));
  }
}

TQDLColorTrackBarEdit::TQDLColorTrackBarEdit(QWidget* Parent) : TQDLTrackBarEdit(Parent) {
  SetMaxValue(255);
  SetMinValue(0);
  ReplaceTrackBar(new TQDLColorTrackBar(this));
  SetValue(0);
}

TQDLColorTrackBar* TQDLColorTrackBarEdit::ColorTrackBar() const { return static_cast<TQDLColorTrackBar*>(FTrackBar); }
TAlphaColor TQDLColorTrackBarEdit::Color() const { return ColorTrackBar()->Color(); }
TQDLColorTrackBarChannel TQDLColorTrackBarEdit::Channel() const { return ColorTrackBar()->Channel(); }

void TQDLColorTrackBarEdit::SetColor(TAlphaColor Value) {
  if (Value == Color()) return;
  ColorTrackBar()->SetColor(Value);
  // The track bar's own SetColor blocks its signals, so the edit's number has to be updated here.
  SetValue(ChannelOf(Value, Channel()));
}

void TQDLColorTrackBarEdit::SetChannel(TQDLColorTrackBarChannel Value) {
  if (Value == Channel()) return;
  ColorTrackBar()->SetChannel(Value);
  SetValue(ChannelOf(Color(), Value));
}

void TQDLColorTrackBarEdit::TrackBarChanged() { TQDLTrackBarEdit::TrackBarChanged(); }

}  // namespace velvorin
