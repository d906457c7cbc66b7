#pragma once
// A track bar for one 8-bit channel of a colour; its track shows the colours it would
// give. The edit variant adds the whole-number edit.
#include "ui/base/Styles.h"
#include "ui/controls/TrackBar.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

enum class TQDLColorTrackBarChannel { Red, Green, Blue };

// The byte of a channel in a colour, and the colour with that byte replaced.
uint8_t ChannelOf(TAlphaColor Color, TQDLColorTrackBarChannel Channel);
TAlphaColor WithChannel(TAlphaColor Color, TQDLColorTrackBarChannel Channel, uint8_t Value);

class TQDLColorTrackBar : public TQDLTrackBar {
  Q_OBJECT
 public:
  explicit TQDLColorTrackBar(QWidget* Parent = nullptr);
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor Value);
  TQDLColorTrackBarChannel Channel() const { return FChannel; }
  void SetChannel(TQDLColorTrackBarChannel Value);
  // The track image (rebuilt when discarded).
  const QImage& TrackBitmap();

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QRect TrackRect() const;
  TQDLColorTrackBarChannel FChannel = TQDLColorTrackBarChannel::Red;
  TAlphaColor FColor = 0xFF000000;
  QImage FTrackBitmap;
};

class TQDLColorTrackBarEdit : public TQDLTrackBarEdit {
  Q_OBJECT
 public:
  explicit TQDLColorTrackBarEdit(QWidget* Parent = nullptr);
  TAlphaColor Color() const;
  void SetColor(TAlphaColor Value);
  TQDLColorTrackBarChannel Channel() const;
  void SetChannel(TQDLColorTrackBarChannel Value);
  TQDLColorTrackBar* ColorTrackBar() const;

 protected:
  void TrackBarChanged() override;
};

}  // namespace velvorin
