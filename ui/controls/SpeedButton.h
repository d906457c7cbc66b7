#pragma once
// The set's tool buttons: the glyph sits centred or left of the text, and a pressed
// (checked) state set by code or user survives moving the button to another window.
#include <QToolButton>

namespace velvorin {

enum class TGlyphAlign { Left, Center };

class TQDLSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TQDLSpeedButton(QWidget* Parent = nullptr);
  TGlyphAlign GlyphAlign() const { return FGlyphAlign; }
  void SetGlyphAlign(TGlyphAlign Value);
  void SetIsPressed(bool Value);
  bool IsPressed() const { return isChecked(); }

 protected:
  bool event(QEvent* Event) override;

 private:
  TGlyphAlign FGlyphAlign = TGlyphAlign::Center;
  bool FRealIsPressed = false;
};

// A speed button without frame or fill until the mouse is over it.
class TQDLTransparentSpeedButton : public TQDLSpeedButton {
  Q_OBJECT
 public:
  explicit TQDLTransparentSpeedButton(QWidget* Parent = nullptr);
};

}  // namespace velvorin
