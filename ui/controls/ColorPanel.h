#pragma once
// Colour swatches: one colour in a white-framed box with an optional selection frame,
// the reset glyph (black over white squares), and the foreground/background pair of
// the tools and colours palettes with swap and reset buttons.
#include <QWidget>
#include <functional>

#include "ui/base/Styles.h"

namespace velvorin {

class TQDLColorPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLColorPanel(QWidget* Parent = nullptr);
  TAlphaColor Value() const { return FValue; }
  void SetValue(TAlphaColor Value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  bool SingleBorder() const { return FSingleBorder; }
  void SetSingleBorder(bool Value);
  // The rectangle filled with the colour.
  QRect BackgroundRect() const;

  std::function<void(TQDLColorPanel*)> OnClick;
  std::function<void(TQDLColorPanel*)> OnDblClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  QSize sizeHint() const override { return {23, 22}; }

 private:
  TAlphaColor FValue = 0xFF000000;
  bool FSelected = false;
  bool FSingleBorder = true;
};

class TQDLColorResetButton : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLColorResetButton(QWidget* Parent = nullptr);
  // The two squares: foreground at the top left, background at the bottom right.
  QRect ForegroundRect() const;
  QRect BackgroundRect() const;
  std::function<void(TQDLColorResetButton*)> OnClick;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  QSize sizeHint() const override { return {20, 20}; }
};

}  // namespace velvorin
