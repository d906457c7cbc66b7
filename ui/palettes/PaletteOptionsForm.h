#pragma once
// The options of the Layers and Selections palettes: the size of their thumbnails,
// chosen by a radio button or by clicking its sample picture. One window, two
// captions ("Layers Palette Options", "Selections Palette Options"). And the Info
// palette's: how colours read out and in which unit lengths show. And the Navigator
// palette's: the colour and line width of its view box.
//
// Threads: main thread only.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <array>
#include <memory>

namespace velvorin {

enum class TThumbnailSize : uint8_t { Small, Default, Big };

class TThumbnailOptionsForm : public QDialog {
  Q_OBJECT
 public:
  TThumbnailOptionsForm(const QString& Caption, QWidget* Parent = nullptr);
  // Default when no button is checked.
  TThumbnailSize ThumbnailSize() const;
  void SetThumbnailSize(TThumbnailSize Size);
  // Another group title and button texts (the colour set's swatch sizes).
  void SetCaptions(const QString& Title, const std::array<QString, 3>& Sizes);
  QRadioButton* SizeBtn(TThumbnailSize Size) const { return FButtons[size_t(Size)]; }
  QWidget* Glyph(TThumbnailSize Size) const { return FGlyphs[size_t(Size)]; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::array<QRadioButton*, 3> FButtons{};
  std::array<QWidget*, 3> FGlyphs{};
  QGroupBox* FGroup = nullptr;
};

// The item index of each box is the ordinal of the Info palette's colour mode and
// display unit; the items are the program's own words, not translated.
class TInfoOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TInfoOptionsForm(QWidget* Parent = nullptr);
  int ColorMode() const { return FColorModeBox->currentIndex(); }
  void SetColorMode(int Value) { FColorModeBox->setCurrentIndex(Value); }
  int DisplayUnit() const { return FDisplayUnitBox->currentIndex(); }
  void SetDisplayUnit(int Value) { FDisplayUnitBox->setCurrentIndex(Value); }
  QComboBox* ColorModeBox() const { return FColorModeBox; }
  QComboBox* DisplayUnitBox() const { return FDisplayUnitBox; }

 private:
  QComboBox* FColorModeBox;
  QComboBox* FDisplayUnitBox;
};

class IColorDialog;
class TQDLColorPanel;

class TNavigatorOptionsForm : public QDialog {
  Q_OBJECT
 public:
  // The colour panel's click asks ColorDialog (none: the panel only shows the colour).
  explicit TNavigatorOptionsForm(std::shared_ptr<IColorDialog> ColorDialog, QWidget* Parent = nullptr);
  QColor ViewBoxLineColor() const;
  void SetViewBoxLineColor(const QColor& Value);
  bool Thick() const { return FThickBtn->isChecked(); }
  void SetThick(bool Value) { (Value ? FThickBtn : FThinBtn)->setChecked(true); }
  TQDLColorPanel* ColorPanel() const { return FColorPanel; }
  void ColorPanelClick();

 private:
  std::shared_ptr<IColorDialog> FColorDialog;
  TQDLColorPanel* FColorPanel;
  QRadioButton* FThinBtn;
  QRadioButton* FThickBtn;
};

}  // namespace velvorin
