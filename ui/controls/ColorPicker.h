#pragma once
// The paint-colour chooser: either the colour wheel, or the saturation/lightness
// quad with its hue bar; keeps one colour value for both.
#include <QWidget>
#include <functional>

#include "ui/base/Styles.h"

namespace velvorin {

class TQDLColorHueBar;
class TQDLColorQuad;
class TQDLColorWheel;

enum class TQDLColorPickerStyle { Wheel, Quad };

class TQDLColorPicker : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLColorPicker(QWidget* Parent = nullptr);

  TQDLColorPickerStyle Style() const { return FStyle; }
  void SetStyle(TQDLColorPickerStyle Value);
  TAlphaColor Value() const { return FValue; }
  void SetValue(TAlphaColor Value);

  TQDLColorQuad* QuadSelector() const { return FQuadSelector; }
  TQDLColorHueBar* QuadTrackbar() const { return FQuadTrackbar; }
  TQDLColorWheel* WheelSelector() const { return FWheelSelector; }
  QWidget* QuadLayout() const { return FQuad; }
  QWidget* WheelLayout() const { return FWheel; }

  std::function<void(TQDLColorPicker*)> OnChanged;
  std::function<void(TQDLColorPicker*, TAlphaColor)> OnPreview;

 protected:
  QSize sizeHint() const override { return {130, 130}; }

 private:
  void ChildChanged(QObject* Sender);
  void UpdateParts();
  void StyleChanged();

  int FUpdateCount = 0;
  TQDLColorPickerStyle FStyle = TQDLColorPickerStyle::Wheel;
  TAlphaColor FValue = 0xFF000000;
  QWidget* FQuad;
  QWidget* FWheel;
  TQDLColorQuad* FQuadSelector;
  TQDLColorHueBar* FQuadTrackbar;
  TQDLColorWheel* FWheelSelector;
  int FMessageId = 0;

 public:
  ~TQDLColorPicker() override;
};

// A frame of one pixel in a style element colour around one child.
class TStrokeBox : public QWidget {
  Q_OBJECT
 public:
  TStrokeBox(const char* Element, QWidget* Parent);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  const char* FElement;
};

}  // namespace velvorin
