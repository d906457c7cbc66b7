#pragma once
// The program's own pictures: the About window's picture and the program icon at any
// size.
#include <QPixmap>

namespace velvorin {

class ISharedImages {
 public:
  virtual ~ISharedImages() = default;
  // Loads the About window's picture into bitmap.
  virtual void LoadAboutImage(QPixmap& Bitmap) = 0;
};

class TSharedImages : public ISharedImages {
 public:
  void LoadAboutImage(QPixmap& Bitmap) override;
};

// The program icon at width by height pixels (each rounded to the nearest integer);
// bitmap stays as it was when the icon cannot be drawn.
void LoadMainIconBitmap(QPixmap& Bitmap, double Width, double Height);

}  // namespace velvorin
