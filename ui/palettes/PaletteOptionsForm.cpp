/*
 * Builds three option dialogs, each with a group of controls on the left and a vertical OK/Cancel
 * box on the right that accepts or rejects. Getters and setters read and write the widgets
 * directly, so the values live only in the controls. The thumbnail form keeps radio buttons and
 * sample pictures in parallel arrays indexed by the TThumbnailSize ordinal, and a click on a
 * picture checks its button through the event filter. The navigator form keeps its colour opaque
 * and asks the optional colour dialog when its panel is clicked.
 */
#include "ui/palettes/PaletteOptionsForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Styles.h"
#include "ui/controls/ColorPanel.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/controls/SharedResources.h"

namespace velvorin {

TThumbnailOptionsForm::TThumbnailOptionsForm(const QString& Caption, QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("ThumbnailOptionsForm"));
  setWindowTitle(Caption);
  auto* row = new QHBoxLayout(this);
  // A small window of fixed size: the group on the left, OK and Cancel at its right.
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(16);
  // The dialog takes the size its contents ask for and cannot be resized.
  row->setSizeConstraint(QLayout::SetFixedSize);
  auto* group = FGroup = new QGroupBox(tr("Thumbnail size"), this);
  group->setMinimumSize(115, 161);
  // The title sets the least width: nothing of it is cut.
  group->setMinimumWidth(group->fontMetrics().horizontalAdvance(group->title()) + 32);
  auto* grid = new QGridLayout(group);
  auto* buttons = new QButtonGroup(this);
  TSharedResources* shared = TSharedResources::Instance();
  // Index i of these arrays is the ordinal of TThumbnailSize, so Small gets a 28-pixel sample,
  // Default 36 and Big 44.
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
    // The filter lets a mouse release on the sample check its button.
    glyph->installEventFilter(this);
    FGlyphs[size_t(i)] = glyph;
    grid->addWidget(FButtons[size_t(i)], i, 0);
    grid->addWidget(glyph, i, 1);
  }
  row->addWidget(group);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  // Gives OK and Cancel at least 100 by 22 pixels whatever their text.
  for (QAbstractButton* button : box->buttons()) button->setMinimumSize(100, 22);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(box, 0, Qt::AlignTop);
  // Default starts checked, so a fresh form reports Default until someone picks another size.
  SetThumbnailSize(TThumbnailSize::Default);
}

void TThumbnailOptionsForm::SetCaptions(const QString& Title, const std::array<QString, 3>& Sizes) {
  FGroup->setTitle(Title);
  // Sizes[0] goes to the Small button and Sizes[2] to the Big one.
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->setText(Sizes[i]);
}

TThumbnailSize TThumbnailOptionsForm::ThumbnailSize() const {
  // The buttons share an exclusive group, so at most one is checked; the first checked one found
  // is returned.
  for (size_t i = 0; i < FButtons.size(); ++i)
    if (FButtons[i]->isChecked()) return TThumbnailSize(i);
  return TThumbnailSize::Default;
}

// Checking one button unchecks the others through the group; Size must be one of the three values
// to index the array.
void TThumbnailOptionsForm::SetThumbnailSize(TThumbnailSize Size) { FButtons[size_t(Size)]->setChecked(true); }

bool TThumbnailOptionsForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Only a release over one of the three samples selects a size; the event then goes on to the
  // base filter.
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
  std::vector<QLabel*> labels;
  // Adds one titled group holding a label and a combo box that takes the spare width, records the
  // label for the width pass below and returns the box.
  auto addBox = [&](const QString& Title, const QString& Label, const char* Name, const QStringList& Items) {
    auto* group = new QGroupBox(Title, this);
    auto* line = new QHBoxLayout(group);
    auto* label = new QLabel(Label, group);
    labels.push_back(label);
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
  // The boxes of both groups start in one column: their labels share the widest width.
  int labelWidth = 0;
  // For example, labels wanting 38 and 44 pixels both become 44 wide.
  for (const QLabel* label : labels) labelWidth = std::max(labelWidth, label->sizeHint().width());
  for (QLabel* label : labels) label->setFixedWidth(labelWidth);
  // The stretch keeps both groups at the top when the dialog is taller than they need.
  column->addStretch(1);
  row->addLayout(column, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(box, 0, Qt::AlignTop);
  setMinimumWidth(360);
}

TNavigatorOptionsForm::TNavigatorOptionsForm(std::shared_ptr<IColorDialog> ColorDialog, QWidget* Parent)
    : QDialog(Parent), FColorDialog(std::move(ColorDialog)) {
  setObjectName(QStringLiteral("NavigatorOptionsForm"));
  setWindowTitle(tr("Navigator Palette Options"));
  auto* row = new QHBoxLayout(this);
  auto* group = new QGroupBox(tr("View box"), this);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(tr("Color:"), group), 0, 0);
  FColorPanel = new TQDLColorPanel(group);
  FColorPanel->setObjectName(QStringLiteral("ColorPanel"));
  FColorPanel->setFixedSize(48, 20);
  // A click on the panel runs the colour choice below; the panel argument is not used.
  FColorPanel->OnClick = [this](TQDLColorPanel*) { ColorPanelClick(); };
  grid->addWidget(FColorPanel, 0, 1, Qt::AlignLeft);
  grid->addWidget(new QLabel(tr("Line width:"), group), 1, 0);
  auto* widths = new QHBoxLayout();
  auto* buttons = new QButtonGroup(this);
  FThinBtn = new QRadioButton(tr("Thin"), group);
  FThinBtn->setObjectName(QStringLiteral("ThinBtn"));
  FThickBtn = new QRadioButton(tr("Thick"), group);
  FThickBtn->setObjectName(QStringLiteral("ThickBtn"));
  for (QRadioButton* b : {FThinBtn, FThickBtn}) {
    buttons->addButton(b);
    widths->addWidget(b);
  }
  widths->addStretch(1);
  grid->addLayout(widths, 1, 1);
  // Thin starts checked, so Thick reads false until SetThick(true).
  FThinBtn->setChecked(true);
  row->addWidget(group, 1);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(box, 0, Qt::AlignTop);
  setMinimumWidth(360);
}

// Reads the panel's colour and forces it opaque, so any alpha the panel holds is never reported.
QColor TNavigatorOptionsForm::ViewBoxLineColor() const {
  QColor c = ToQColor(FColorPanel->Value());
  c.setAlpha(255);
  return c;
}

// Writes the colour as opaque whatever alpha Value carries.
void TNavigatorOptionsForm::SetViewBoxLineColor(const QColor& Value) {
  QColor c = Value;
  c.setAlpha(255);
  FColorPanel->SetValue(ToAlphaColor(c));
}

void TNavigatorOptionsForm::ColorPanelClick() {
  // With no dialog the click returns at once.
  if (!FColorDialog) return;
  const QColor current = ViewBoxLineColor();
  TColorRGB8 color{uint8_t(current.blue()), uint8_t(current.green()), uint8_t(current.red())};
  // The panel changes only when Show returns true; otherwise the colour stays as it was.
  if (FColorDialog->Show(tr("Select color:").toStdString(), color))
    SetViewBoxLineColor(QColor(color.R, color.G, color.B));
}

}  // namespace velvorin
