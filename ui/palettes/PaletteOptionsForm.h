#pragma once
// The options of the Layers and Selections palettes: the size of their thumbnails,
// chosen by a radio button or by clicking its sample picture. One window, two
// captions ("Layers Palette Options", "Selections Palette Options").
//
// Threads: main thread only.
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <array>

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

}  // namespace velvorin
