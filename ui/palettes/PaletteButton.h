#pragma once
// The flat buttons of the palettes' button rows, made alike everywhere.
#include <QSize>
#include <QString>

class QWidget;

namespace velvorin {

class TQDLSpeedButton;

// A flat button named Name with the hint Hint and picture Image of the shared button
// images, of Size; it stays pressed between clicks when Toggle.
TQDLSpeedButton* PaletteButton(QWidget* Parent, const char* Name, const QString& Hint, int Image,
                               QSize Size = QSize(24, 22), bool Toggle = false);

}  // namespace velvorin
