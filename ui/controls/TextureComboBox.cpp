/*
 * A preset combo box whose drop-down has an added top area for the selected texture. The area
 * holds a tiled preview, an invert check box and three editors for scale, contrast and brightness,
 * each with an optional glyph. The component's own fields hold the four values. They pass to the
 * owner through OnUpdateValues when a texture is chosen or the drop-down opens, and back through
 * OnValuesChanged when the user edits them. A scope counter keeps the editors from reporting
 * changes that the code itself made. The preview image comes from OnGetTexturePreview each time
 * the values or the selection change.
 */
#include "ui/controls/TextureComboBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/ExpressionComboBox.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {

namespace {

constexpr int DropDownPadding = 5;
constexpr QRect PreviewFrame{10, 8, 74, 74};
// The preview frame ends at x = 84, so the editors start 22 pixels to its right and the glyphs 4
// pixels to its right.
constexpr int EditorLeft = 106;  // frame right + 8 + the glyph's 14
constexpr int GlyphLeft = 88;    // frame right + 4
constexpr int GlyphSize = 14;
// Each glyph sits 4 pixels below its editor's top, centring a 14-pixel glyph on a 22-pixel editor.
constexpr int EditorTops[3] = {8, 34, 60};
constexpr int EditorRightMargin = 10;
constexpr int EditWidth = 32;

struct TRange {
  int Min, Max;
};
// Indexed like EditorNames: scale, contrast, then brightness.
constexpr TRange Ranges[3] = {{25, 400}, {-200, 400}, {-100, 100}};
const char* const EditorNames[3] = {"ScaleEdit", "ContrastEdit", "BrightnessEdit"};

// Raises the updating counter for one scope.
struct TUpdating {
  explicit TUpdating(int& Count) : FCount(Count) { ++FCount; }
  ~TUpdating() { --FCount; }
  int& FCount;
};

}  // namespace

TQDLTexturePreview::TQDLTexturePreview(QWidget* Parent) : QWidget(Parent) { InitializeFramework(); }

void TQDLTexturePreview::SetBitmap(const QImage& Value) {
  FBitmap = Value;
  update();
}

void TQDLTexturePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(GetStyleQColor(StyleColor::ItemFrame));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  // The image is tiled over the image rectangle, so a texture smaller than the frame repeats.
  if (!FBitmap.isNull()) painter.drawTiledPixmap(ImageRect(), QPixmap::fromImage(FBitmap));
}

TQDLTextureComboBox::TQDLTextureComboBox(QWidget* Parent) : TQDLPresetComboBox(Parent) {
  BuildTopArea();
  // A texture chosen in the list brings its own values.
  View()->OnChange = [this](TQDLPresetView*) { SelectionChanged(); };
  SetDropDownMinSize(DropDownMinimum);
  SetDropDownSize(QSizeF(DropDownInitial));
}

void TQDLTextureComboBox::BuildTopArea() {
  // The list and its buttons move below a top area of their own.
  delete FDropDown->layout();
  auto* content = new QVBoxLayout(FDropDown);
  content->setContentsMargins(DropDownPadding, 0, DropDownPadding, DropDownPadding + 6);
  content->setSpacing(0);
  FTop = new QWidget(FDropDown);
  FTop->setObjectName(QStringLiteral("TopLayout"));
  FTop->setFixedHeight(TopHeight + DropDownPadding);
  FTop->installEventFilter(this);
  content->addWidget(FTop);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  row->addWidget(View(), 1);
  row->addWidget(ButtonGrid());
  content->addLayout(row, 1);

  FTexturePreview = new TQDLTexturePreview(FTop);
  FTexturePreview->setObjectName(QStringLiteral("PreviewFrame"));
  FTexturePreview->setGeometry(PreviewFrame);
  for (int i = 0; i < 3; ++i) {
    auto* edit = new TQDLTrackBarEdit(FTop);
    edit->setObjectName(QString::fromLatin1(EditorNames[i]));
    edit->SetMinValue(Ranges[i].Min);
    edit->SetMaxValue(Ranges[i].Max);
    edit->SetEditWidth(EditWidth);
    // The width of 100 is only a starting value; FitEditors stretches each editor to the width of
    // the top area.
    edit->setGeometry(EditorLeft, EditorTops[i], 100, 22);
    edit->OnChange = [this](TQDLTrackBarEdit*) { ValuesEdited(); };
    FEdits[i] = edit;
    auto* glyph = new QLabel(FTop);
    // The glyph labels are named after the editors, for example "ScaleGlyph".
    glyph->setObjectName(QString::fromLatin1(EditorNames[i]).replace(QStringLiteral("Edit"), QStringLiteral("Glyph")));
    glyph->setGeometry(GlyphLeft, EditorTops[i] + 4, GlyphSize, GlyphSize);
    FGlyphs[i] = glyph;
  }
  FInvertBox = new TQDLExpressionInvertBox(FTexturePreview);
  FInvertBox->setObjectName(QStringLiteral("InvertBox"));
  // The check box sits inside the preview, at the image's left edge, 18 pixels above its bottom.
  FInvertBox->move(FTexturePreview->ImageRect().left(), FTexturePreview->ImageRect().bottom() + 1 - 18);
  connect(FInvertBox, &QCheckBox::toggled, this, [this] { ValuesEdited(); });
  ShowValues();
}

void TQDLTextureComboBox::SetGlyphIndexes(int Scale, int Contrast, int Brightness) {
  FScaleIndex = Scale;
  FContrastIndex = Contrast;
  FBrightnessIndex = Brightness;
  // While the drop-down is closed the indexes are only stored, and DropDownOpened applies them.
  if (DropDownOpen()) ApplyGlyphs();
}

void TQDLTextureComboBox::ApplyGlyphs() {
  const int indexes[3] = {FScaleIndex, FContrastIndex, FBrightnessIndex};
  for (int i = 0; i < 3; ++i) {
    auto* glyph = static_cast<QLabel*>(FGlyphs[i]);
    // An index outside the list, or no list at all, clears the glyph.
    const bool shown = FImages && indexes[i] >= 0 && indexes[i] < FImages->Count();
    glyph->setPixmap(shown ? FImages->Pixmap(indexes[i], {GlyphSize, GlyphSize}, devicePixelRatioF()) : QPixmap());
  }
}

void TQDLTextureComboBox::SetValues(int Scale, int Contrast, int Brightness, bool Invert) {
  FScale = Scale;
  FContrast = Contrast;
  FBrightness = Brightness;
  FInvert = Invert;
  ShowValues();
}

void TQDLTextureComboBox::ShowValues() {
  // Setting the editors by code emits their change callbacks; the raised counter makes
  // ValuesEdited ignore them.
  TUpdating updating(FUpdating);
  FEdits[0]->SetValue(FScale);
  FEdits[1]->SetValue(FContrast);
  FEdits[2]->SetValue(FBrightness);
  FInvertBox->setChecked(FInvert);
}

void TQDLTextureComboBox::ReadValues() {
  TUpdating updating(FUpdating);
  if (OnUpdateValues) {
    // The owner gets the current values as in-out arguments, so anything it leaves alone stays as
    // it was.
    int scale = FScale, contrast = FContrast, brightness = FBrightness;
    bool invert = FInvert;
    OnUpdateValues(scale, contrast, brightness, invert);
    FScale = scale;
    FContrast = contrast;
    FBrightness = brightness;
    FInvert = invert;
  }
  ShowValues();
}

void TQDLTextureComboBox::ValuesEdited() {
  // Programmatic updates end here, so the owner is told only about edits the user made.
  if (FUpdating > 0) return;
  TUpdating updating(FUpdating);
  // The editors hold whole numbers already.
  FScale = FEdits[0]->Value();
  FContrast = FEdits[1]->Value();
  FBrightness = FEdits[2]->Value();
  FInvert = FInvertBox->isChecked();
  GuardFramework("TQDLTextureComboBox", [this] {
    if (OnValuesChanged) OnValuesChanged(this);
    UpdateTexturePreview();
  });
}

void TQDLTextureComboBox::SelectionChanged() {
  const TQDLPresetViewItem* item = View()->GetSelectedItem();
  // A click on the texture that is already selected changes nothing, so the user's edited values
  // are not overwritten.
  if (!item || item->ID == Selected()) return;
  SetSelected(item->ID);
  ReadValues();
  UpdateTexturePreview();
}

void TQDLTextureComboBox::UpdateTexturePreview() {
  if (!OnGetTexturePreview || !FTexturePreview) return;
  GuardFramework("TQDLTextureComboBox", [this] {
    const QImage picture = OnGetTexturePreview(this, FTexturePreview->ImageRect().size());
    // A null image leaves the previous picture in the preview.
    if (!picture.isNull()) FTexturePreview->SetBitmap(picture);
  });
}

void TQDLTextureComboBox::DropDownOpened() {
  TQDLPresetComboBox::DropDownOpened();
  // The counter stays raised while the drop-down loads its values, so the editor updates do not
  // report back to the owner.
  TUpdating updating(FUpdating);
  ApplyGlyphs();
  ReadValues();
  UpdateTexturePreview();
  FitEditors();
}

void TQDLTextureComboBox::FitEditors() {
  for (TQDLTrackBarEdit* edit : FEdits)
    edit->resize(std::max(FTop->width() - edit->x() - EditorRightMargin, EditWidth + 20), edit->height());
}

bool TQDLTextureComboBox::eventFilter(QObject* Watched, QEvent* Event) {
  // The drop-down can be resized, so each resize of the top area stretches the editors again.
  if (Watched == FTop && Event->type() == QEvent::Resize) FitEditors();
  return TQDLPresetComboBox::eventFilter(Watched, Event);
}

}  // namespace velvorin
