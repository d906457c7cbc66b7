/*
 * Builds one palette row button: a transparent speed button with the given name, tooltip,
 * checkable state and fixed size, with its icon taken from the shared button images.
 */
#include "ui/palettes/PaletteButton.h"

#include "platform/ui/SvgImageList.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"

namespace velvorin {

TQDLSpeedButton* PaletteButton(QWidget* Parent, const char* Name, const QString& Hint, int Image, QSize Size,
                               bool Toggle) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setToolTip(Hint);
  button->setCheckable(Toggle);
  button->setFixedSize(Size);
  // Without shared resources the button gets no icon.
  if (TSharedResources* shared = TSharedResources::Instance()) button->setIcon(shared->ButtonImages->Icon(Image));
  return button;
}

}  // namespace velvorin
