#pragma once
// A preset box for paper textures whose drop-down shows, above the texture list, the
// chosen texture tiled at its size with editors for its scale, contrast and
// brightness and an invert switch. The owner supplies the values of the texture shown
// (OnUpdateValues) and hears of the user's changes (OnValuesChanged).
#include <functional>

#include "ui/controls/PresetComboBox.h"

namespace velvorin {

class TQDLExpressionInvertBox;
class TQDLTrackBarEdit;
class TSvgImageList;

// The chosen texture in a framed square, tiled without smoothing.
class TQDLTexturePreview : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLTexturePreview(QWidget* Parent = nullptr);
  const QImage& Bitmap() const { return FBitmap; }
  void SetBitmap(const QImage& Value);
  // The area the texture fills, inside the frame.
  QRect ImageRect() const { return rect().adjusted(1, 1, -1, -1); }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QImage FBitmap;
};

class TQDLTextureComboBox : public TQDLPresetComboBox {
  Q_OBJECT
 public:
  static constexpr QSize DropDownMinimum{255, 210};
  static constexpr QSize DropDownInitial{255, 290};
  static constexpr int TopHeight = 80;

  explicit TQDLTextureComboBox(QWidget* Parent = nullptr);

  TSvgImageList* Images() const { return FImages; }
  void SetImages(TSvgImageList* Value) { FImages = Value; }
  int ScaleIndex() const { return FScaleIndex; }
  int ContrastIndex() const { return FContrastIndex; }
  int BrightnessIndex() const { return FBrightnessIndex; }
  // The glyphs beside the three editors.
  void SetGlyphIndexes(int Scale, int Contrast, int Brightness);

  int Scale() const { return FScale; }
  int Contrast() const { return FContrast; }
  int Brightness() const { return FBrightness; }
  bool Invert() const { return FInvert; }
  // Written into the editors while the drop-down shows them; fires nothing.
  void SetValues(int Scale, int Contrast, int Brightness, bool Invert);

  // Asks OnGetTexturePreview for the picture at the preview's size.
  void UpdateTexturePreview();
  // Asks OnUpdateValues for the current values and shows them.
  void ReadValues();

  TQDLTrackBarEdit* ScaleEdit() const { return FEdits[0]; }
  TQDLTrackBarEdit* ContrastEdit() const { return FEdits[1]; }
  TQDLTrackBarEdit* BrightnessEdit() const { return FEdits[2]; }
  TQDLExpressionInvertBox* InvertBox() const { return FInvertBox; }
  TQDLTexturePreview* TexturePreview() const { return FTexturePreview; }

  // The picture of the chosen texture at Size pixels.
  std::function<QImage(TQDLTextureComboBox* Sender, QSize Size)> OnGetTexturePreview;
  std::function<void(TQDLTextureComboBox* Sender)> OnValuesChanged;
  std::function<void(int& Scale, int& Contrast, int& Brightness, bool& Invert)> OnUpdateValues;

 protected:
  void DropDownOpened() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildTopArea();
  void ValuesEdited();
  void SelectionChanged();
  void ShowValues();
  void FitEditors();
  void ApplyGlyphs();

  TSvgImageList* FImages = nullptr;
  int FScaleIndex = -1, FContrastIndex = -1, FBrightnessIndex = -1;
  int FScale = 100, FContrast = 0, FBrightness = 0;
  bool FInvert = false;
  QWidget* FTop = nullptr;
  TQDLTexturePreview* FTexturePreview = nullptr;
  TQDLTrackBarEdit* FEdits[3] = {};
  QWidget* FGlyphs[3] = {};
  TQDLExpressionInvertBox* FInvertBox = nullptr;
  int FUpdating = 0;
};

}  // namespace velvorin
