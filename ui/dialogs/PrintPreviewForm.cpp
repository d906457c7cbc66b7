/*
 * Shows the document as a scaled miniature on a page the size of the printer's page, where the
 * user sets position, scale or printed size in chosen units, centring, fit to paper, and output
 * options (crop marks, labels, negative, background colour). TPagePreview holds the miniature and
 * a page image. Its Rebuild paints the background, document, caption and crop marks onto that
 * page, and PageRow passes the page row by row to the preview panel with a grey frame. The dialog
 * edits a working copy, FSettings, and Execute copies it back to the document on Print or Done.
 * While FUpdateCount is above zero, the change handlers return at once, so the code can set
 * controls without its own handlers running again. Load must come before the dialog is shown,
 * because ReadPrinterPage and SetPage fill every control from the loaded settings.
 */
#include "ui/dialogs/PrintPreviewForm.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "document/DocumentData.h"
#include "platform/Folders.h"
#include "platform/ui/ModalPolicy.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/PreviewPanel.h"
#include "ui/dialogs/DocumentPrinter.h"

namespace velvorin {

using namespace DialogMetrics;
using O = TDocumentDataPrintSettingsOption;

namespace {

// The settings keep positions in whole millimetres; this converts them to and from page pixels
// through the page DPI, so 25.4 mm at 600 dpi is 600 pixels.
constexpr double MillimetresPerInch = 25.4;
// The page's edge, so a white page stands apart from a light background.
constexpr uint32_t PageEdge = 0xFF808080u;
// "Page setup..." needs a wider column than the dialogs' usual one.
constexpr int ButtonColumnWidth = 100;
// Right-aligns the button column inside the client area, one margin from its right edge.
constexpr int ButtonColumnLeft = TPrintPreviewForm::ClientWidth - Margin - ButtonColumnWidth;
// The preview is a 290-pixel square; the "more options" box and the zoom row sit below it at y
// 306.
constexpr int PreviewSide = 290, MoreOptionsTop = 306;
// Zoom under the preview's right edge: out, the zoom, in.
constexpr int ZoomButtonSide = 22, ZoomLabelWidth = 44, ZoomRight = Margin + PreviewSide;
// The settings groups start at x 306, to the right of the preview square.
constexpr int SettingsLeft = 306, SettingsWidth = 340, SettingsLabelLeft = 12, SettingsUnitWidth = 90;
// The Output group's three check boxes sit 170 apart, at x 140, 310 and 480.
constexpr int OptionLeft = 140, OptionWidth = 160, OptionStep = 170;

// The Index-th slot of the right-hand button column, so Done takes slot 2 and Page setup takes
// slot 4.
constexpr TFormPlace ColumnButton(int Index) {
  return {ButtonColumnLeft, ButtonTop(Index), ButtonColumnWidth, ButtonHeight};
}
// Labels end 16 pixels before the edit column so their text never touches the edits.
constexpr TFormPlace LabelPlace(int Row) { return {SettingsLabelLeft, GroupRowTop(Row), ControlLeft - 16}; }
constexpr TFormPlace EditPlace(int Row) { return {ControlLeft, GroupRowTop(Row), EditWidth}; }
constexpr TFormPlace UnitPlace(int Row, int Width = SettingsUnitWidth) { return {UnitLeft, GroupRowTop(Row), Width}; }
constexpr TFormPlace CheckPlace(int Row) { return {ControlLeft, GroupRowTop(Row), 200}; }
constexpr TFormPlace OptionPlace(int Index) { return {OptionLeft + Index * OptionStep, 30, OptionWidth}; }

using K = TFormControlKind;
// clang-format off
constexpr TFormControl Controls[] = {
    {K::Button, "DoneBtn", ColumnButton(2), "Done"},
    {K::Button, "PageSetupBtn", ColumnButton(4), "Page setup..."},
    {K::Area, "PreviewBackground", {Margin, Margin, PreviewSide, PreviewSide}},
    {K::PreviewPanel, "Preview", {1, 1, PreviewSide - 2, PreviewSide - 2}, nullptr, "PreviewBackground"},
    {K::CheckBox, "MoreOptionsBox", {Margin, MoreOptionsTop, 180}, "Show more options"},
    {K::Button, "ZoomInBtn", {ZoomRight - ZoomButtonSide, MoreOptionsTop, ZoomButtonSide, ZoomButtonSide}, "+"},
    {K::FixedLabel, "ZoomLabel", {ZoomRight - ZoomButtonSide - ZoomLabelWidth, MoreOptionsTop, ZoomLabelWidth}},
    {K::Button, "ZoomOutBtn",
     {ZoomRight - 2 * ZoomButtonSide - ZoomLabelWidth, MoreOptionsTop, ZoomButtonSide, ZoomButtonSide}, "-"},
    {K::GroupBox, "GroupBox1", {SettingsLeft, Margin, SettingsWidth, 112}, "Position"},
    {K::FixedLabel, "Label1", LabelPlace(0), "Top:", "GroupBox1"},
    {K::ComboTrackBar, "TopEdit", EditPlace(0), nullptr, "GroupBox1"},
    {K::ComboBox, "TopUnitBox", UnitPlace(0), UnitBoxItems, "GroupBox1"},
    {K::FixedLabel, "Label2", LabelPlace(1), "Left:", "GroupBox1"},
    {K::ComboTrackBar, "LeftEdit", EditPlace(1), nullptr, "GroupBox1"},
    {K::ComboBox, "LeftUnitBox", UnitPlace(1), UnitBoxItems, "GroupBox1"},
    {K::CheckBox, "CenterDocumentBox", CheckPlace(2), "Center document", "GroupBox1"},
    {K::GroupBox, "GroupBox2", {SettingsLeft, 128, SettingsWidth, 140}, "Scaled print size"},
    {K::FixedLabel, "Label3", LabelPlace(0), "Scale:", "GroupBox2"},
    {K::ComboTrackBar, "ScaleEdit", EditPlace(0), nullptr, "GroupBox2"},
    {K::FixedLabel, "PercentLabel", UnitPlace(0, 30), "%", "GroupBox2"},
    {K::FixedLabel, "Label4", LabelPlace(1), "Width:", "GroupBox2"},
    {K::ComboTrackBar, "WidthEdit", EditPlace(1), nullptr, "GroupBox2"},
    {K::ComboBox, "WidthUnitBox", UnitPlace(1), UnitBoxItems, "GroupBox2"},
    {K::FixedLabel, "Label5", LabelPlace(2), "Height:", "GroupBox2"},
    {K::ComboTrackBar, "HeightEdit", EditPlace(2), nullptr, "GroupBox2"},
    {K::ComboBox, "HeightUnitBox", UnitPlace(2), UnitBoxItems, "GroupBox2"},
    {K::CheckBox, "ScaleToPaperBox", CheckPlace(3), "Scale to fit media", "GroupBox2"},
    {K::GroupBox, "GroupBox3", {Margin, 336, TPrintPreviewForm::ClientWidth - 2 * Margin, 78}, "Output"},
    {K::Button, "BackgroundBtn", {12, 30, 110, ButtonHeight}, "Background...", "GroupBox3"},
    {K::CheckBox, "CutMarksBox", OptionPlace(0), "Corner crop marks", "GroupBox3"},
    {K::CheckBox, "CaptionBox", OptionPlace(1), "Labels", "GroupBox3"},
    {K::CheckBox, "NegativeBox", OptionPlace(2), "Negative", "GroupBox3"},
};
// clang-format on

double OrDefault(double Dpi) { return Dpi > 0 ? Dpi : 72; }

}  // namespace

// --- Page preview ---

void TPagePreview::Initialize(TDocumentData& Data) {
  // Only the file name, without its folder, is kept as the caption, and each side is at least 1 so
  // later divisions never meet zero.
  FDocumentCaption = ExtractFileName(Data.FileName());
  FDocumentSize = QSize(std::max(1, Data.Width()), std::max(1, Data.Height()));
  FDocumentDpi = Data.Dpi();
  const double w = FDocumentSize.width(), h = FDocumentSize.height();
  // Shrinks along the document's longer side to fit the preview and never enlarges. For example, a
  // 4000 x 3000 document in a preview 300 wide gives 300 / 4000 = 0.075, so the miniature is 300 x
  // 225.
  const double reduction =
      std::min(1.0, h >= w ? FPreviewSize.height() / h : FPreviewSize.width() / w);
  // Each side is at least one pixel, so a very thin document still gives a valid image to scale.
  const QSize size(std::max(1, int(w * reduction)), std::max(1, int(h * reduction)));
  // The miniature never shows the negative.
  FDocument = PrintImage(Data, false).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Must run before Rebuild: it makes the blank white page, shrunk like the miniature so it fits the
// preview without being enlarged.
void TPagePreview::Update(QSize PageSize, QPointF PageDpi) {
  FPageDpi = PageDpi;
  const double w = std::max(1, PageSize.width()), h = std::max(1, PageSize.height());
  FPageScale = std::min(1.0, w > h ? FPreviewSize.width() / w : FPreviewSize.height() / h);
  FPage = QImage(std::max(1, int(w * FPageScale)), std::max(1, int(h * FPageScale)), QImage::Format_ARGB32);
  FPage.fill(Qt::white);
}

// Until Update has made a page, there is nothing to paint on.
void TPagePreview::Rebuild(const TDocumentDataPrintSettings& Settings) {
  if (FPage.isNull()) return;
  const double sourceDpi = OrDefault(FDocumentDpi);
  // The scale is a percentage of up to 1000, so the size is multiplied in 64 bits before dividing
  // by 100.
  const int32_t scaledW = int32_t(int64_t(FDocumentSize.width()) * Settings.Scale() / 100);
  const int32_t scaledH = int32_t(int64_t(FDocumentSize.height()) * Settings.Scale() / 100);
  // Converts from document pixels to page pixels through the ratio of the two DPIs. For example,
  // 1000 pixels at 72 dpi on a 600 dpi page become 1000 x 600 / 72 = 8333 page pixels.
  const int32_t w = int32_t(float(scaledW) * float(FPageDpi.x() / sourceDpi));
  const int32_t h = int32_t(float(scaledH) * float(FPageDpi.y() / sourceDpi));
  // Converts the position from millimetres to page pixels, rounded; 10 mm at 600 dpi gives 236.
  const int32_t x = int32_t(std::lround(Settings.Position().X * FPageDpi.x() / MillimetresPerInch));
  const int32_t y = int32_t(std::lround(Settings.Position().Y * FPageDpi.y() / MillimetresPerInch));
  // Shrinks the page-pixel place by the same factor as the page image, so the document lands where
  // it would print.
  const int32_t left = int32_t(x * FPageScale), top = int32_t(y * FPageScale);
  FDocumentArea = TRect{left, top, left + int32_t(w * FPageScale), top + int32_t(h * FPageScale)};
  const QRect area(FDocumentArea.Left, FDocumentArea.Top, FDocumentArea.Right - FDocumentArea.Left,
                   FDocumentArea.Bottom - FDocumentArea.Top);

  // FDocumentArea is already updated even if painting cannot start here.
  QPainter painter(&FPage);
  if (!painter.isActive()) return;
  const TColorRGB8 background = Settings.Background();
  // The chosen background covers the whole page, not just the document's area.
  painter.fillRect(FPage.rect(), QColor(background.R, background.G, background.B));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Stretches the miniature into the document's place on the page, smoothed.
  painter.drawImage(area, FDocument);
  // Converts document pixels into page pixels vertically; the caption's gap and the crop marks are
  // measured in document pixels.
  const double sourceScaleY = FPageDpi.y() / sourceDpi;
  if (Settings.Options().Contains(O::Caption)) {
    QFont font(QStringLiteral("Liberation Sans"));
    // An 8-point font at the page DPI, shrunk to the preview and at least 1 pixel. For example, at
    // 600 dpi with a page scale of 0.05, 600 / 72 x 8 x 0.05 = 3.3 gives 3 pixels.
    font.setPixelSize(std::max(1, int(std::lround(FPageDpi.y() / 72 * 8 * FPageScale))));
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The caption starts 30 document pixels, converted and shrunk, above the document's top edge.
    const int labelTop = int(area.top() - sourceScaleY * 30 * FPageScale);
    const double textHeight = QFontMetricsF(font).height();
    painter.drawText(QRectF(area.left(), labelTop, area.width(), textHeight), Qt::AlignCenter,
                     QString::fromStdString(FDocumentCaption));
  }
  if (Settings.Options().Contains(O::CutMarks)) {
    // The two lengths are 9 and 30 document pixels, converted to page pixels and shrunk;
    // CropMarkLines turns them into eight lines around the document's area.
    const auto d1 = int32_t(sourceScaleY * 3 * 3 * FPageScale), d2 = int32_t(sourceScaleY * 10 * 3 * FPageScale);
    painter.setPen(QPen(Qt::black, 0.5));
    const std::array<QLine, 8> lines = CropMarkLines(FDocumentArea, d1, d2);
    painter.drawLines(lines.data(), int(lines.size()));
  }
}

// --- The dialog ---

TPrintPreviewForm::TPrintPreviewForm(std::shared_ptr<ILocalization> Localization,
                                     std::shared_ptr<IColorDialog> ColorDialog,
                                     std::shared_ptr<IDocumentPrinter> Printer, QWidget* Parent)
    : TDialogForm("PrintPreviewForm", "Print", ClientWidth, ClientHeight, std::move(Localization), Parent),
      FColorDialog(std::move(ColorDialog)),
      FPrinter(std::move(Printer)) {
  // The dialog's OK button becomes Print, so an accepted result means "print".
  OKBtn()->setObjectName(QStringLiteral("PrintBtn"));
  OKBtn()->setText(QStringLiteral("Print"));
  // OK and Cancel keep their own heights but take the width and left edge of the wider button
  // column.
  for (QPushButton* button : {static_cast<QPushButton*>(OKBtn()), static_cast<QPushButton*>(CancelBtn())})
    button->setGeometry(ButtonColumnLeft, button->y(), ButtonColumnWidth, ButtonHeight);
  // Builds the controls from the table; the lambdas below fetch them by name with their types.
  const TFormControls controls = Build(Controls);
  const auto edit = [&](const char* Name) { return controls.Get<TQDLComboTrackBar>(Name); };
  const auto box = [&](const char* Name) { return controls.Get<TQDLComboBox>(Name); };
  const auto check = [&](const char* Name) { return controls.Get<TQDLCheckBox>(Name); };
  const auto label = [&](const char* Name) { return controls.Get<TQDLLabel>(Name); };
  FZoomInBtn = controls.Get<TQDLButton>("ZoomInBtn");
  FZoomOutBtn = controls.Get<TQDLButton>("ZoomOutBtn");
  FZoomLabel = label("ZoomLabel");
  FMoreOptionsBox = check("MoreOptionsBox");
  FTopEdit = edit("TopEdit");
  FLeftEdit = edit("LeftEdit");
  FScaleEdit = edit("ScaleEdit");
  FWidthEdit = edit("WidthEdit");
  FHeightEdit = edit("HeightEdit");
  FTopUnitBox = box("TopUnitBox");
  FLeftUnitBox = box("LeftUnitBox");
  FWidthUnitBox = box("WidthUnitBox");
  FHeightUnitBox = box("HeightUnitBox");
  FCenterDocumentBox = check("CenterDocumentBox");
  FScaleToPaperBox = check("ScaleToPaperBox");
  FCutMarksBox = check("CutMarksBox");
  FCaptionBox = check("CaptionBox");
  FNegativeBox = check("NegativeBox");
  FOutputGroup = controls.Get<TQDLGroupBox>("GroupBox3");

  FPreview = controls.Get<TQDLPreviewPanel>("Preview");
  SetUpPreview(*controls.Find("PreviewBackground"));
  // Whole numbers at first; SetUnitValue later switches an edit to two decimals for units other
  // than pixels.
  for (TQDLComboTrackBar* edit : {FTopEdit, FLeftEdit, FScaleEdit, FWidthEdit, FHeightEdit}) edit->SetDecimals(0);
  // Negative positions are allowed, so the document may start above or left of the page.
  for (TQDLComboTrackBar* edit : {FTopEdit, FLeftEdit}) edit->SetRange(-9999, 9999);
  FScaleEdit->SetRange(1, 1000);
  for (TQDLComboTrackBar* edit : {FWidthEdit, FHeightEdit}) edit->SetRange(1, 9999);
  // Each label is paired with the edit on its row and tied to it through SetScrubControl.
  const std::pair<const char*, TQDLComboTrackBar*> scrubbed[] = {{"Label1", FTopEdit},
                                                                 {"Label2", FLeftEdit},
                                                                 {"Label3", FScaleEdit},
                                                                 {"Label4", FWidthEdit},
                                                                 {"Label5", FHeightEdit}};
  for (auto [name, edit] : scrubbed) label(name)->SetScrubControl(edit);

  FinishSetup();
  // Lines up the label and edit columns of each group after FinishSetup, keeping their left and
  // right edges.
  ArrangeControlsEx({label("Label1"), label("Label2")}, {FTopEdit, FLeftEdit},
                    int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge));
  ArrangeControlsEx({label("Label3"), label("Label5"), label("Label4")}, {FScaleEdit, FHeightEdit, FWidthEdit},
                    int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge));
  // Applies the starting height and Output group visibility once, before the box's signal is
  // connected.
  MoreOptionsBoxChange();

  // The handlers are connected only after all controls are set up.
  connect(FCenterDocumentBox, &QCheckBox::toggled, this, [this] { CenterDocumentBoxChange(); });
  connect(FScaleToPaperBox, &QCheckBox::toggled, this, [this] { ScaleToPaperBoxChange(); });
  for (TQDLCheckBox* box : {FCutMarksBox, FCaptionBox, FNegativeBox})
    connect(box, &QCheckBox::toggled, this, [this] { OptionBoxChange(); });
  connect(FMoreOptionsBox, &QCheckBox::toggled, this, [this] { MoreOptionsBoxChange(); });
  connect(controls.Get<TQDLButton>("BackgroundBtn"), &QPushButton::clicked, this, [this] { BackgroundBtnClick(); });
  connect(FZoomInBtn, &QPushButton::clicked, this, [this] { ZoomInBtnClick(); });
  connect(FZoomOutBtn, &QPushButton::clicked, this, [this] { ZoomOutBtnClick(); });
  connect(controls.Get<TQDLButton>("DoneBtn"), &QPushButton::clicked, this, [this] { DoneBtnClick(); });
  connect(controls.Get<TQDLButton>("PageSetupBtn"), &QPushButton::clicked, this, [this] { PageSetupBtnClick(); });
  FScaleEdit->OnChange = [this](TQDLComboTrackBar*) { ScaleEditChange(); };
  FWidthEdit->OnChange = [this](TQDLComboTrackBar*) { WidthEditChange(); };
  FHeightEdit->OnChange = [this](TQDLComboTrackBar*) { HeightEditChange(); };
  FTopEdit->OnChange = [this](TQDLComboTrackBar*) { PositionEditChange(); };
  FLeftEdit->OnChange = [this](TQDLComboTrackBar*) { PositionEditChange(); };
  // The unit boxes work in pairs; a change to one is copied to its partner.
  for (TQDLComboBox* box : {FWidthUnitBox, FHeightUnitBox})
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { SizeUnitBoxChange(box); });
  for (TQDLComboBox* box : {FTopUnitBox, FLeftUnitBox})
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { PositionUnitBoxChange(box); });
}

// The page on the preview background; the zoom buttons and label under it follow it.
void TPrintPreviewForm::SetUpPreview(QWidget& Frame) {
  // A plain QWidget paints the border and background from its style sheet only with this
  // attribute.
  Frame.setAttribute(Qt::WA_StyledBackground, true);
  Frame.setStyleSheet(QStringLiteral("QWidget#PreviewBackground { border: 1px solid %1; background: %2; }")
                          .arg(ToQColor(GetStyleColor(StyleColor::PreviewBorder)).name(),
                               ToQColor(GetStyleColor(StyleColor::PreviewBackground)).name()));
  FPreview->SetColor(GetStyleColor(StyleColor::PreviewBackground));
  FPreview->SetUserZoom(true);
  // The panel reads its size, clip and pixel rows from the page image held by FPagePreview.
  FPreview->OnGetSourceSize = [this] { return TSize{FPagePreview.Size().width(), FPagePreview.Size().height()}; };
  FPreview->OnGetSourceClip = [this] { return TRect{0, 0, FPagePreview.Size().width(), FPagePreview.Size().height()}; };
  FPreview->OnGetSourceRow = [this](int32_t Y, TQDLPreviewPanelPixel* Data) { PageRow(Y, Data); };
  FPreview->OnZoomChanged = [this](TQDLPreviewPanel*) { ShowZoom(); };
  // The wheel zooms too, the page drags, and a double click on it fits it again.
  for (TQDLButton* button : {FZoomInBtn, FZoomOutBtn}) {
    // The zoom buttons take no focus, so clicking them leaves focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Small square buttons: the set's padding would hide their sign.
    button->setStyleSheet(QStringLiteral("padding: 0px; min-height: 0px; min-width: 0px;"));
  }
  // Centres the zoom text between the two buttons.
  FZoomLabel->setAlignment(Qt::AlignCenter);
}

// Print stores the settings and returns true. Done stores the settings but returns false, so the
// caller does not print. Any other close leaves the document's settings untouched.
bool TPrintPreviewForm::Execute(TDocumentData& Document, std::shared_ptr<ILocalization> Localization,
                                std::shared_ptr<IColorDialog> ColorDialog, std::shared_ptr<IDocumentPrinter> Printer,
                                QWidget* Parent) {
  TPrintPreviewForm form(std::move(Localization), std::move(ColorDialog), std::move(Printer), Parent);
  form.Load(Document);
  form.ShowModal();
  const int result = form.result();
  if (result == QDialog::Accepted || result == DoneResult) Document.PrintSettings()->Assign(&form.FSettings);
  return result == QDialog::Accepted;
}

// The document's size is clamped to at least 1 like the miniature's, so scale and size conversions
// never divide by zero.
void TPrintPreviewForm::Load(TDocumentData& Document) {
  FDocumentName = ExtractFileName(Document.FileName());
  FDocumentSize = QSize(std::max(1, Document.Width()), std::max(1, Document.Height()));
  FDocumentDpi = Document.Dpi();
  FPagePreview.Initialize(Document);
  FSettings.Assign(Document.PrintSettings());
  // Settings that are not valid are replaced by the defaults before any control reads them.
  if (!FSettings.Valid()) FSettings.SetDefaults();
  // The scale to return to if "Scale to fit media" is turned off again.
  FOriginalScale = FSettings.Scale();
  ReadPrinterPage();
}

void TPrintPreviewForm::ReadPrinterPage() {
  // Without a printer service the page is a portrait A4 at 600 dpi.
  TPrinterPageInfo page{TSize{4960, 7016}, 600, 600};
  // The printer's page replaces the A4 default when a printer service is given.
  if (FPrinter) page = FPrinter->PageInfo();
  QPointF dpi(page.DpiX, page.DpiY);
  // Falls back to 600 only when both DPIs are missing; a single missing axis later becomes 72
  // through Dpi().
  if (dpi.x() <= 0 && dpi.y() <= 0) dpi = QPointF(600, 600);
  SetPage(QSize(page.Size.Width, page.Size.Height), dpi);
}

// Order matters here: the page image is made first, then the miniature is placed, then the
// controls are set under the guard (which may centre or refit and so change the settings), and
// finally the page is repainted with the result.
void TPrintPreviewForm::SetPage(QSize PageSize, QPointF PageDpi) {
  FPageSize = PageSize;
  FPageDpi = PageDpi;
  FPagePreview.Update(PageSize, PageDpi);
  FPagePreview.Rebuild(FSettings);
  FPreview->InitPreview();
  {
    const TUpdateGuard guard(FUpdateCount);
    // Under the guard these setChecked calls do not reach the handlers, so the settings are
    // applied here directly.
    FCenterDocumentBox->setChecked(HasOption(O::Center));
    if (HasOption(O::Center)) Center(true);
    FCutMarksBox->setChecked(HasOption(O::CutMarks));
    FCaptionBox->setChecked(HasOption(O::Caption));
    FNegativeBox->setChecked(HasOption(O::Negative));
    // A set Scale option means a manual scale, so the fit box shows that option's absence.
    FScaleToPaperBox->setChecked(!HasOption(O::Scale));
    if (FScaleToPaperBox->isChecked()) ScaleToPaper(true);
    RefreshPositionEdits(true);
    RefreshSizeEdits(true);
  }
  RefreshPreview();
}

// Each axis falls back to 72 dpi on its own when its value is zero or negative.
QPointF TPrintPreviewForm::Dpi() const { return QPointF(OrDefault(FPageDpi.x()), OrDefault(FPageDpi.y())); }

bool TPrintPreviewForm::HasOption(O Option) const { return FSettings.Options().Contains(Option); }

// Works on a copy of the option set and stores it back whole.
void TPrintPreviewForm::SetOption(O Option, bool Value) {
  TDocumentDataPrintSettingsOptions options = FSettings.Options();
  if (Value)
    options.Include(Option);
  else
    options.Exclude(Option);
  FSettings.SetOptions(options);
}

// The document's size at Scale percent, in page pixels. For example, 1000 x 750 at 72 dpi and 100%
// on a 600 dpi page gives 8333 x 6250.
QSize TPrintPreviewForm::PrintSize(int32_t Scale) const {
  const float dpi = float(OrDefault(FDocumentDpi));
  const int32_t w = int32_t(int64_t(FDocumentSize.width()) * Scale / 100);
  const int32_t h = int32_t(int64_t(FDocumentSize.height()) * Scale / 100);
  return QSize(int32_t(float(w) * float(FPageDpi.x()) / dpi), int32_t(float(h) * float(FPageDpi.y()) / dpi));
}

// Centring is stored as an option and also written into the position. Turning it off keeps the
// last centred position.
void TPrintPreviewForm::Center(bool Value) {
  SetOption(O::Center, Value);
  if (!Value) return;
  const QSize size = PrintSize(FSettings.Scale());
  // Half of the space left on each axis, which is negative when the print is larger than the page.
  // For example, a 4960-pixel page and a 3000-pixel print give x = 980, and at 600 dpi that is 41
  // mm after truncation.
  const int32_t x = (FPageSize.width() - size.width()) / 2, y = (FPageSize.height() - size.height()) / 2;
  FSettings.SetPosition(TPoint{int32_t(x * MillimetresPerInch / Dpi().x()), int32_t(y * MillimetresPerInch / Dpi().y())});
}

// Fitting removes the manual Scale option and sets FitToPaper; turning it off restores the scale
// saved at the last fit. Either way the document is then centred.
void TPrintPreviewForm::ScaleToPaper(bool Value) {
  SetOption(O::Scale, !Value);
  SetOption(O::FitToPaper, Value);
  if (Value) {
    FOriginalScale = FSettings.Scale();
    const QSize size = PrintSize(100);
    // The smaller factor keeps the whole document on the paper, as the printer does.
    const double byWidth = double(FPageSize.width()) / std::max(1, size.width());
    const double byHeight = double(FPageSize.height()) / std::max(1, size.height());
    // For example, a print of 8333 x 6250 at 100% on a 4960 x 7016 page gives factors 0.595 and
    // 1.12, so the scale becomes 59%, within 1 to 1000.
    FSettings.SetScale(std::clamp(int32_t(std::min(byWidth, byHeight) * 100), 1, 1000));
  } else {
    FSettings.SetScale(FOriginalScale);
  }
  Center(true);
}

// Only the width box is read; SizeUnitBoxChange keeps the height box on the same index. The clamp
// turns "no selection" (-1) into the first unit.
TMeasurementUnit TPrintPreviewForm::SizeUnit() const { return TMeasurementUnit(std::clamp(FWidthUnitBox->currentIndex(), 0, 3)); }
TMeasurementUnit TPrintPreviewForm::PositionUnit() const {
  return TMeasurementUnit(std::clamp(FLeftUnitBox->currentIndex(), 0, 3));
}

// Pixels show as whole numbers and other units with two decimals.
void TPrintPreviewForm::SetUnitValue(TQDLComboTrackBar* Edit, TMeasurementUnit Unit, float Value) {
  Edit->SetDecimals(Unit == TMeasurementUnit::Pixel ? 0 : 2);
  Edit->SetValue(Value);
}

// Converts millimetres to rounded page pixels and then to the chosen unit. With Enabling false,
// only the values change and the enabled states stay as they were.
void TPrintPreviewForm::RefreshPositionEdits(bool Enabling) {
  const TUpdateGuard guard(FUpdateCount);
  const float x = float(std::lround(FSettings.Position().X * Dpi().x() / MillimetresPerInch));
  const float y = float(std::lround(FSettings.Position().Y * Dpi().y() / MillimetresPerInch));
  SetUnitValue(FTopEdit, PositionUnit(), PixelsToMeasurementUnit(y, float(Dpi().y()), PositionUnit()));
  SetUnitValue(FLeftEdit, PositionUnit(), PixelsToMeasurementUnit(x, float(Dpi().x()), PositionUnit()));
  if (!Enabling) return;
  // The position can be typed only when the document is neither centred nor fitted to the paper.
  const bool free = !HasOption(O::Center) && !FScaleToPaperBox->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{FTopEdit, FLeftEdit, FTopUnitBox, FLeftUnitBox}) w->setEnabled(free);
}

// The width and height show the document's own pixels at the current scale, converted with the
// document's DPI rather than the page's.
void TPrintPreviewForm::RefreshSizeEdits(bool Enabling) {
  const TUpdateGuard guard(FUpdateCount);
  FScaleEdit->SetValue(FSettings.Scale());
  const float dpi = float(OrDefault(FDocumentDpi));
  const float w = float(int64_t(FDocumentSize.width()) * FSettings.Scale() / 100);
  const float h = float(int64_t(FDocumentSize.height()) * FSettings.Scale() / 100);
  SetUnitValue(FWidthEdit, SizeUnit(), PixelsToMeasurementUnit(w, dpi, SizeUnit()));
  SetUnitValue(FHeightEdit, SizeUnit(), PixelsToMeasurementUnit(h, dpi, SizeUnit()));
  if (!Enabling) return;
  // While fitting to paper, the scale, size and centring controls are disabled, since fitting sets
  // all three.
  const bool scaled = !FScaleToPaperBox->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{FScaleEdit, FWidthEdit, FHeightEdit, FWidthUnitBox,
                                                         FHeightUnitBox, FCenterDocumentBox})
    widget->setEnabled(scaled);
  RefreshPositionEdits(true);
}

void TPrintPreviewForm::RefreshPreview() {
  FPagePreview.Rebuild(FSettings);
  // The miniature is rebuilt first, so the panel re-reads rows that already show the new settings.
  FPreview->ResetPreview(true);
  FPreview->DrawPreview();
}

// Rows outside the page leave the buffer as it is. The page is ARGB32, so each scan line copies
// straight into 32-bit pixels.
void TPrintPreviewForm::PageRow(int32_t Y, void* Data) const {
  const QImage& page = FPagePreview.Page();
  auto* row = static_cast<uint32_t*>(Data);
  if (Y < 0 || Y >= page.height()) return;
  const int width = page.width();
  // The first and last rows and the first and last pixel of each row draw the grey frame.
  if (Y == 0 || Y == page.height() - 1) {
    std::fill_n(row, width, PageEdge);
    return;
  }
  std::copy_n(reinterpret_cast<const uint32_t*>(page.constScanLine(Y)), width, row);
  row[0] = row[width - 1] = PageEdge;
}

void TPrintPreviewForm::ShowZoom() {
  FZoomLabel->setText(QStringLiteral("%1%").arg(FPreview->Zoom()));
  // Each button is disabled at its end of the zoom range.
  FZoomOutBtn->setEnabled(FPreview->Zoom() > MinPreviewZoom);
  FZoomInBtn->setEnabled(FPreview->Zoom() < MaxPreviewZoom);
}

// Zooms to the next step, keeping the view's centre in place.
void TPrintPreviewForm::ZoomInBtnClick() { FPreview->ZoomCentered(PreviewZoomIn(FPreview->Zoom())); }

void TPrintPreviewForm::ZoomOutBtnClick() { FPreview->ZoomCentered(PreviewZoomOut(FPreview->Zoom())); }

// These handlers return while the code sets controls itself; the guard then blocks the signals
// their own changes cause.
void TPrintPreviewForm::CenterDocumentBoxChange() {
  if (FUpdateCount > 0) return;
  const TUpdateGuard guard(FUpdateCount);
  Center(FCenterDocumentBox->isChecked());
  RefreshPositionEdits(true);
  RefreshPreview();
}

void TPrintPreviewForm::ScaleToPaperBoxChange() {
  if (FUpdateCount > 0) return;
  const TUpdateGuard guard(FUpdateCount);
  ScaleToPaper(FScaleToPaperBox->isChecked());
  // ScaleToPaper has already centred; under the guard, this setChecked only updates the box.
  FCenterDocumentBox->setChecked(true);
  RefreshPositionEdits(true);
  RefreshSizeEdits(true);
  RefreshPreview();
}

void TPrintPreviewForm::OptionBoxChange() {
  if (FUpdateCount > 0) return;
  const TUpdateGuard guard(FUpdateCount);
  SetOption(O::CutMarks, FCutMarksBox->isChecked());
  SetOption(O::Caption, FCaptionBox->isChecked());
  SetOption(O::Negative, FNegativeBox->isChecked());
  RefreshPreview();
}

void TPrintPreviewForm::MoreOptionsBoxChange() {
  // The Output group is shown only in the taller layout, and the dialog's fixed size follows.
  FClientHeight = FMoreOptionsBox->isChecked() ? ClientHeightMore : ClientHeight;
  FOutputGroup->setVisible(FMoreOptionsBox->isChecked());
  setFixedSize(FClientWidth, FClientHeight);
}

void TPrintPreviewForm::ScaleEditChange() {
  // Ignored while fitting to paper, when the Scale option is off.
  if (FUpdateCount > 0 || !HasOption(O::Scale)) return;
  const TUpdateGuard guard(FUpdateCount);
  FSettings.SetScale(int32_t(FScaleEdit->Value()));
  Center(FCenterDocumentBox->isChecked());
  // Enabled states cannot change from a scale edit, so both refreshes skip them.
  RefreshPositionEdits(false);
  RefreshSizeEdits(false);
  RefreshPreview();
}

void TPrintPreviewForm::WidthEditChange() {
  if (FUpdateCount > 0 || !HasOption(O::Scale)) return;
  const TUpdateGuard guard(FUpdateCount);
  // Converts the typed width to document pixels and then to a truncated, clamped percentage. For
  // example, 500 pixels of a 1000-pixel document gives 50%.
  const int32_t pixels = MeasurementUnitToPixels(SizeUnit(), float(FWidthEdit->Value()), float(OrDefault(FDocumentDpi)));
  FSettings.SetScale(std::clamp(int32_t(double(pixels) / FDocumentSize.width() * 100), 1, 1000));
  FScaleEdit->SetValue(FSettings.Scale());
  Center(FCenterDocumentBox->isChecked());
  RefreshPositionEdits(false);
  RefreshPreview();
}

void TPrintPreviewForm::HeightEditChange() {
  if (FUpdateCount > 0 || !HasOption(O::Scale)) return;
  const TUpdateGuard guard(FUpdateCount);
  // Works like the width: 300 pixels of a 750-pixel document gives 40%.
  const int32_t pixels =
      MeasurementUnitToPixels(SizeUnit(), float(FHeightEdit->Value()), float(OrDefault(FDocumentDpi)));
  FSettings.SetScale(std::clamp(int32_t(double(pixels) / FDocumentSize.height() * 100), 1, 1000));
  FScaleEdit->SetValue(FSettings.Scale());
  Center(FCenterDocumentBox->isChecked());
  RefreshPositionEdits(false);
  RefreshPreview();
}

void TPrintPreviewForm::SizeUnitBoxChange(TQDLComboBox* Box) {
  if (FUpdateCount > 0) return;
  const TUpdateGuard guard(FUpdateCount);
  (Box == FWidthUnitBox ? FHeightUnitBox : FWidthUnitBox)->setCurrentIndex(Box->currentIndex());
  RefreshSizeEdits(false);
}

void TPrintPreviewForm::PositionUnitBoxChange(TQDLComboBox* Box) {
  if (FUpdateCount > 0) return;
  const TUpdateGuard guard(FUpdateCount);
  (Box == FLeftUnitBox ? FTopUnitBox : FLeftUnitBox)->setCurrentIndex(Box->currentIndex());
  RefreshPositionEdits(false);
}

void TPrintPreviewForm::PositionEditChange() {
  // A centred document has its position set by Center, so typed values are ignored.
  if (FUpdateCount > 0 || HasOption(O::Center)) return;
  const TUpdateGuard guard(FUpdateCount);
  const auto mm = [this](TQDLComboTrackBar* Edit, double Dpi) {
    // Converts to millimetres and truncates, since the settings keep whole millimetres.
    return int32_t(MeasurementUnitToMillimeters(PositionUnit(), float(Edit->Value()), float(Dpi)));
  };
  FSettings.SetPosition(TPoint{mm(FLeftEdit, Dpi().x()), mm(FTopEdit, Dpi().y())});
  RefreshPreview();
}

void TPrintPreviewForm::BackgroundBtnClick() {
  if (FUpdateCount > 0 || !FColorDialog) return;
  TColorRGB8 color = FSettings.Background();
  // The colour dialog edits a copy, so cancelling it leaves the background as it was.
  if (!FColorDialog->Show(_("Select background color:"), color, {})) return;
  FSettings.SetBackground(color);
  RefreshPreview();
}

void TPrintPreviewForm::PageSetupBtnClick() {
  // After a confirmed printer setup, the page is read again, which resets the preview and every
  // control from the settings.
  if (FUpdateCount > 0 || !FPrinter || !FPrinter->ExecutePrintSetupDialog()) return;
  ReadPrinterPage();
}

// Closes with DoneResult, so Execute stores the settings without printing.
void TPrintPreviewForm::DoneBtnClick() { done(DoneResult); }

}  // namespace velvorin
