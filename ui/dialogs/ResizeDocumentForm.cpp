/*
 * Builds the canvas size dialog on TSizeForm: the current and new size groups, a three-by-three
 * grid of checkable anchor buttons, and a box for the extension colour. The anchor icons are
 * redrawn on every toggle so that arrows point away from the chosen cell. The constructor reads
 * the active document's size, resolution and pixel depth under the update guard, then hands over
 * to the base's size rows. GetParameter packs the new size, the anchor and the chosen colour. done
 * asks before any shrink and turns an unchanged size into a rejection.
 */
#include "ui/dialogs/ResizeDocumentForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "commands/DocumentGeometryCommands.h"
#include "document/DocumentData.h"
#include "ui/base/Styles.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/SpeedButton.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {

// Each anchor cell is 24 pixels square, so the whole grid is 72 by 72.
constexpr int AnchorButtonSize = 24;
constexpr const char* ClippingText =
    "The new canvas size is smaller than the current canvas size; some clipping will occur. Proceed?";

// The glyph of the cell at (Column, Row) when the anchor sits at (AnchorColumn,
// AnchorRow): a square on the anchor, arrows on its neighbours pointing away from
// it, nothing on the others. Drawn in the style's foreground colour.
QIcon AnchorGlyph(int Column, int Row, int AnchorColumn, int AnchorRow) {
  // 16 by 16 matches the icon size set on every anchor button.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = ToQColor(GetStyleColor(StyleColor::Foreground));
  // dx and dy are the cell's offset from the anchor, each in -2..2.
  const int dx = Column - AnchorColumn, dy = Row - AnchorRow;
  if (dx == 0 && dy == 0) {
    painter.fillRect(QRectF(4, 4, 8, 8), color);
  } else if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
    // Moving the origin to the pixmap's centre makes the rotation turn the arrow about its middle.
    painter.translate(8, 8);
    // The angle is taken from the offset. With the anchor at Center (1,1), cell (0,0) gives
    // atan2(-1,-1) = -135°, which turns the rightward arrow to point up and left, away from the
    // centre.
    painter.rotate(std::atan2(double(dy), double(dx)) * 180 / M_PI);
    // Before rotation the arrow points along +x: its tip is at (6,0), the head is 9 pixels tall
    // and the shaft is 3 pixels thick, running back to x = -6.
    QPainterPath arrow;
    arrow.moveTo(6, 0);
    arrow.lineTo(0, -4.5);
    arrow.lineTo(0, -1.5);
    arrow.lineTo(-6, -1.5);
    arrow.lineTo(-6, 1.5);
    arrow.lineTo(0, 1.5);
    arrow.lineTo(0, 4.5);
    arrow.closeSubpath();
    painter.fillPath(arrow, color);
  }
  return QIcon(pixmap);
}

}  // namespace

TResizeDocumentForm::TResizeDocumentForm(std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IDocuments> Documents,
                                         std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IDialogs> Dialogs,
                                         std::shared_ptr<IColors> Colors)
    : TSizeForm("ResizeDocumentForm", "Canvas Size", ClientHeight, std::move(Localization), std::move(Preferences)),
      FDocuments(std::move(Documents)),
      FDialogs(std::move(Dialogs)),
      FColors(std::move(Colors)) {
  BuildCurrentGroup(Margin, 0);
  const int newTop = FGroupBox1->geometry().bottom() + 8;
  // The second argument is the grid's bottom inside the group (22 + 2 rows + 72) plus 10, which
  // leaves room for the anchor grid under the width and height rows.
  BuildNewSizeRows(newTop, 22 + 2 * RowSpacing + 3 * AnchorButtonSize + 10, false);
  QWidget* anchorText = AddGroupLabel(FGroupBox2, "Label5", "Anchor:", 2);
  auto* anchorLayout = new QWidget(FGroupBox2);
  anchorLayout->setObjectName(QStringLiteral("AnchorLayout"));
  anchorLayout->setGeometry(84, 22 + 2 * RowSpacing, 3 * AnchorButtonSize, 3 * AnchorButtonSize);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  // The names run row by row, so index i = row * 3 + column. Anchor() and AnchorButton cast
  // between this index and TResizeAnchor, so the order must match the enum's.
  static constexpr const char* names[] = {"TopLeftBtn", "TopBtn",        "TopRightBtn", "LeftBtn",       "CenterBtn",
                                          "RightBtn",   "BottomLeftBtn", "BottomBtn",   "BottomRightBtn"};
  for (int i = 0; i < 9; ++i) {
    auto* button = new TQDLSpeedButton(anchorLayout);
    button->setObjectName(QString::fromLatin1(names[i]));
    button->setGeometry((i % 3) * AnchorButtonSize, (i / 3) * AnchorButtonSize, AnchorButtonSize, AnchorButtonSize);
    button->setCheckable(true);
    button->setIconSize(QSize(16, 16));
    // The group is exclusive, so checking one anchor unchecks the previous one.
    group->addButton(button, i);
    FAnchorButtons[size_t(i)] = button;
  }
  FAnchorButtons[size_t(TResizeAnchor::Center)]->setChecked(true);
  // idToggled fires for the button turned off as well as the one turned on, so the icons may be
  // redrawn twice per click.
  connect(group, &QButtonGroup::idToggled, this, [this] { UpdateAnchorImages(); });
  // The anchor label and grid join the new-size group's label and control lists that TSizeForm
  // keeps.
  FNewLabels.push_back(anchorText);
  FNewControls.push_back(anchorLayout);

  const int fillTop = FGroupBox2->geometry().bottom() + 12;
  QWidget* fillText = AddLabel("Label6", "Canvas extension color:", Margin + 10, fillTop);
  FFillBox = Place(new TQDLComboBox(this), "FillBox", Margin + 160, fillTop, 150);
  FFillBox->addItems({QStringLiteral("Foreground color"), QStringLiteral("Background color")});
  // Index 1 is the background colour, the default.
  FFillBox->setCurrentIndex(1);

  FinishSetup();
  ArrangeControlsEx({fillText}, {FFillBox}, 3);

  // data stays null when there is no documents service or no active document. FCurrent then keeps
  // its default and Dpi() falls back to 72.
  TDocumentData* data = nullptr;
  if (FDocuments)
    if (const std::shared_ptr<IDocument> document = FDocuments->GetActive()) data = document->Data();
  FDocumentData = data;
  // The guard raises FUpdateCount, so change handlers ignore the values set while the form is
  // being filled.
  const TUpdateGuard guard(FUpdateCount);
  UpdateAnchorImages();
  if (data) {
    FCurrent = TSize{data->Width(), data->Height()};
    // RGB16 has three 16-bit channels, which gives 6 bytes; every other mode counts as 3.
    FBytesPerPixel = data->Mode() == TTesselColorMode::RGB16 ? 6 : 3;
    FillCurrentLabels(FCurrent, Dpi());
  }
  TakeDefaultUnit();
  // The new size starts equal to the current one, which done treats as nothing to do.
  SetSize(FCurrent.Width, FCurrent.Height);
  ArrangeColumns();
  UpdateSizes();
}

float TResizeDocumentForm::Dpi() const { return FDocumentData ? float(FDocumentData->Dpi()) : 72.0f; }

// Returns the index of the first checked button. If none is checked it returns Center.
TResizeAnchor TResizeDocumentForm::Anchor() const {
  for (size_t i = 0; i < FAnchorButtons.size(); ++i)
    if (FAnchorButtons[i]->isChecked()) return TResizeAnchor(i);
  return TResizeAnchor::Center;
}

void TResizeDocumentForm::UpdateAnchorImages() {
  const int anchor = int(Anchor());
  // Button i sits at column i % 3 and row i / 3. For example, i = 5 is RightBtn at (2,1).
  for (int i = 0; i < 9; ++i) FAnchorButtons[size_t(i)]->setIcon(AnchorGlyph(i % 3, i / 3, anchor % 3, anchor / 3));
}

std::unique_ptr<TCommandParameter> TResizeDocumentForm::GetParameter() {
  // Index 0 means the foreground colour; any other index means the background colour.
  const TColorRGB8 fill = FFillBox->currentIndex() == 0 ? FColors->GetForegroundColor() : FColors->GetBackgroundColor();
  return std::make_unique<TResizeDocumentCommandParameter>(FSize.Width, FSize.Height, Anchor(), fill);
}

void TResizeDocumentForm::done(int Result) {
  // Shrinking either side asks first. Without a dialogs service the answer counts as Yes.
  if (Result == QDialog::Accepted && (FSize.Width < FCurrent.Width || FSize.Height < FCurrent.Height)) {
    const TModalResult answer = FDialogs ? FDialogs->MessageBox(_(ClippingText), TQDLMsgDlgType::Warning,
                                                                TQDLMsgDlgButtons{TQDLMsgDlgBtn::Yes, TQDLMsgDlgBtn::No})
                                         : mrYes;
    // Only an explicit No cancels; any other answer lets the resize go ahead.
    if (answer == mrNo) Result = QDialog::Rejected;
  }
  // Nothing to do closes as Cancel.
  if (Result == QDialog::Accepted && FSize.Width == FCurrent.Width && FSize.Height == FCurrent.Height)
    Result = QDialog::Rejected;
  TSizeForm::done(Result);
}

}  // namespace velvorin
