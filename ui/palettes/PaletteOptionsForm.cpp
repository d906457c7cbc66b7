#include "ui/palettes/PaletteOptionsForm.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "ui/controls/SharedResources.h"

namespace velvorin {

TThumbnailOptionsForm::TThumbnailOptionsForm(const QString& Caption, QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("ThumbnailOptionsForm"));
  setWindowTitle(Caption);
  auto* row = new QHBoxLayout(this);
  auto* group = FGroup = new QGroupBox(tr("Thumbnail size"), this);
  // The title sets the least width: nothing of it is cut.
  group->setMinimumWidth(group->fontMetrics().horizontalAdvance(group->title()) + 32);
  auto* grid = new QGridLayout(group);
  auto* buttons = new QButtonGroup(this);
  TSharedResources* shared = TSharedResources::Instance();
  const char* names[] = {"SmallBtn", "DefaultBtn", "BigBtn"};
  const char* glyphNames[] = {"SmallGlyph", "DefaultGlyph", "BigGlyph"};
  const int sides[] = {28, 36, 44};
  for (int i = 0; i < 3; ++i) {
    FButtons[size_t(i)] = new QRadioButton(group);
    FButtons[size_t(i)]->setObjectName(QString::fromLatin1(names[i]));
    buttons->addButton(FButtons[size_t(i)]);
    auto* glyph = new QLabel(group);
    glyph->setObjectName(QString::fromLatin1(glyphNames[i]));
    glyph->setFixedSize(sides[i], sides[i]);
    // The picture of a layer row at that size: the layers image of the shared list.
    if (shared) glyph->setPixmap(shared->ButtonImages->Pixmap(0, QSize(sides[i], sides[i]), devicePixelRatioF()));
    glyph->installEventFilter(this);
    FGlyphs[size_t(i)] = glyph;
    grid->addWidget(FButtons[size_t(i)], i, 0);
    grid->addWidget(glyph, i, 1);
  }
  row->addWidget(group);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(box, 0, Qt::AlignTop);
  SetThumbnailSize(TThumbnailSize::Default);
}

void TThumbnailOptionsForm::SetCaptions(const QString& Title, const std::array<QString, 3>& Sizes) {
  FGroup->setTitle(Title);
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->setText(Sizes[i]);
}

TThumbnailSize TThumbnailOptionsForm::ThumbnailSize() const {
  for (size_t i = 0; i < FButtons.size(); ++i)
    if (FButtons[i]->isChecked()) return TThumbnailSize(i);
  return TThumbnailSize::Default;
}

void TThumbnailOptionsForm::SetThumbnailSize(TThumbnailSize Size) { FButtons[size_t(Size)]->setChecked(true); }

bool TThumbnailOptionsForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease)
    for (size_t i = 0; i < FGlyphs.size(); ++i)
      if (Watched == FGlyphs[i]) SetThumbnailSize(TThumbnailSize(i));
  return QDialog::eventFilter(Watched, Event);
}

TInfoOptionsForm::TInfoOptionsForm(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("InfoOptionsForm"));
  setWindowTitle(tr("Info Palette Options"));
  auto* row = new QHBoxLayout(this);
  auto* column = new QVBoxLayout();
  auto addBox = [&](const QString& Title, const QString& Label, const char* Name, const QStringList& Items) {
    auto* group = new QGroupBox(Title, this);
    auto* line = new QHBoxLayout(group);
    auto* label = new QLabel(Label, group);
    auto* box = new QComboBox(group);
    box->setObjectName(QString::fromLatin1(Name));
    box->addItems(Items);
    label->setBuddy(box);
    line->addWidget(label);
    line->addWidget(box, 1);
    column->addWidget(group);
    return box;
  };
  FColorModeBox = addBox(tr("Color readout"), tr("Mode:"), "ColorModeBox",
                         {QStringLiteral("Auto"), QStringLiteral("8-bit (0-255)"), QStringLiteral("16-bit (0-32768)")});
  FDisplayUnitBox = addBox(tr("Mouse coordinates"), tr("Units:"), "DisplayUnitBox",
                           {QStringLiteral("Default"), QStringLiteral("pixels"), QStringLiteral("inches"),
                            QStringLiteral("cm"), QStringLiteral("mm")});
  column->addStretch(1);
  row->addLayout(column, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(box, 0, Qt::AlignTop);
  setMinimumWidth(360);
}

}  // namespace velvorin
