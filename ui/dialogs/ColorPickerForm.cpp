/*
 * Builds the colour picker window from a control table and keeps its colour control, six channel
 * bars and hexadecimal field in step with one new colour, shown beside the unchanged current
 * colour. Every edit goes through SetNewColor, which stores the colour in the new-colour panel;
 * SyncControls then rewrites every control under the update guard, so the change handlers those
 * writes fire return at once. Shortly after the window shows, a timer starts polling the cursor.
 * While the cursor is outside the frame, the cursor is overridden and a left press picks the
 * active document's colour under it. TColorPickerFormAccess runs the window modally on the main
 * thread and converts between TColorRGB8 and the opaque framework colour; TColorDialog forwards to
 * it.
 */
#include "ui/dialogs/ColorPickerForm.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

#include "document/DocumentData.h"
#include "platform/Thread.h"
#include "platform/ui/CursorTable.h"
#include "tessel/EngineNames.h"
#include "tools/painting/dropper/Picker.h"
#include "ui/controls/ColorConversions.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Panel.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace {

using namespace DialogMetrics;

// The pick mode starts a moment after the window shows, so the click that opened it
// is not taken as a pick.
constexpr int MouseCaptureDelay = 500;
// Milliseconds between two polls of the cursor position and mouse buttons once pick mode runs.
constexpr int MouseCaptureInterval = 100;

// The picker on the left; beside it the new and current colours, then the channel
// bars in two columns (R, G, B and H, S, V) and the hexadecimal code.
constexpr int PickerTop = 28, PickerSide = 250, SwatchWidth = 130, SwatchHeight = 30;
constexpr int BarLeft = 282, BarLabelWidth = 14, BarWidth = 76, BarColumn = 118, BarTop = 124;
// The hexadecimal row sits under the three bar rows, 8 pixels lower than a fourth row would be.
constexpr int HexTop = BarTop + 3 * RowSpacing + 8;

// Column 0 holds R, G, B and column 1 holds H, S, V; for example, column 1, row 2 gives x = 282 +
// 118 = 400 and y = 124 + 2 * RowSpacing.
constexpr TFormPlace BarLabel(int Column, int Row) { return {BarLeft + Column * BarColumn, BarTop + Row * RowSpacing}; }
// The bar starts after its label: column 1 gives x = 400 + 14 = 414, with width 76.
constexpr TFormPlace Bar(int Column, int Row) {
  return {BarLeft + Column * BarColumn + BarLabelWidth, BarTop + Row * RowSpacing, BarWidth};
}
// The unit label follows the bar with a 3-pixel gap: column 1 gives x = 414 + 76 + 3 = 493.
constexpr TFormPlace BarUnit(int Column, int Row) {
  return {BarLeft + Column * BarColumn + BarLabelWidth + BarWidth + 3, BarTop + Row * RowSpacing};
}

using K = TFormControlKind;
// clang-format off
constexpr TFormControl Controls[] = {
    {K::Label, "Label3", {Margin, Margin - 4}, "Select color:"},
    {K::ColorPicker, "ColorPicker", {Margin, PickerTop, PickerSide, PickerSide}},
    {K::Label, "Label1", {BarLeft, Margin - 4}, "new"},
    {K::Panel, "ColorBackground", {BarLeft, PickerTop, SwatchWidth, 2 * SwatchHeight}},
    {K::ColorPanel, "ColorNew", {0, 0, SwatchWidth, SwatchHeight}, nullptr, "ColorBackground"},
    {K::ColorPanel, "ColorCurrent", {0, SwatchHeight, SwatchWidth, SwatchHeight}, nullptr, "ColorBackground"},
    {K::Label, "Label2", {BarLeft, PickerTop + 2 * SwatchHeight + 2}, "current"},
    {K::Label, "RBarLabel", BarLabel(0, 0), "R"},
    {K::ComboTrackBar, "RBar", Bar(0, 0)},
    {K::Label, "GBarLabel", BarLabel(0, 1), "G"},
    {K::ComboTrackBar, "GBar", Bar(0, 1)},
    {K::Label, "BBarLabel", BarLabel(0, 2), "B"},
    {K::ComboTrackBar, "BBar", Bar(0, 2)},
    {K::Label, "HBarLabel", BarLabel(1, 0), "H"},
    {K::ComboTrackBar, "HBar", Bar(1, 0)},
    {K::Label, "HBarUnit", BarUnit(1, 0), "°"},
    {K::Label, "SBarLabel", BarLabel(1, 1), "S"},
    {K::ComboTrackBar, "SBar", Bar(1, 1)},
    {K::Label, "SBarUnit", BarUnit(1, 1), "%"},
    {K::Label, "VBarLabel", BarLabel(1, 2), "V"},
    {K::ComboTrackBar, "VBar", Bar(1, 2)},
    {K::Label, "VBarUnit", BarUnit(1, 2), "%"},
    {K::Label, "HexLabel", {BarLeft, HexTop}, "#"},
    {K::Edit, "HexEdit", {BarLeft + BarLabelWidth, HexTop, BarWidth}, "000000"},
};
// clang-format on

// Each bar's label and largest value.
struct TBarRow {
  // Object name of the bar, as given in Controls.
  const char* Name;
  // Object name of the label that is made the bar's scrub control.
  const char* Label;
  // Top of the bar's range: 255 for an 8-bit channel, 360 degrees for hue, 100 percent for
  // saturation and value.
  double Max;
};
constexpr TBarRow Bars[] = {{"RBar", "RBarLabel", 255}, {"GBar", "GBarLabel", 255}, {"BBar", "BBarLabel", 255},
                            {"HBar", "HBarLabel", 360}, {"SBar", "SBarLabel", 100}, {"VBar", "VBarLabel", 100}};

// Replaces the byte at Shift and keeps the others and alpha; Value is clamped to 0..255. For
// example, 0xFF102030 with Shift 8 and Value 300 becomes 0xFF10FF30.
TAlphaColor WithChannel(TAlphaColor Color, int Shift, int Value) {
  return (Color & ~(0xFFu << Shift)) | (uint32_t(std::clamp(Value, 0, 255)) << Shift);
}

// A pair that does not parse, including an empty one past the end of short text, counts as 0; for
// example, "AB1" gives pairs AB, 1 and 0.
int HexPair(const QString& Text, int At) {
  bool ok = false;
  const int value = Text.mid(At, 2).toInt(&ok, 16);
  return ok ? value : 0;
}

}  // namespace

TColorPickerForm::TColorPickerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                                   std::shared_ptr<ICustomCursor> CustomCursor, QWidget* Parent)
    : TDialogForm("ColorPickerForm", "Color Picker", ClientWidth, ClientHeight, std::move(Localization), Parent),
      FDocuments(std::move(Documents)),
      FCustomCursor(std::move(CustomCursor)) {
  // The named lookups below depend on the object names in Controls.
  const TFormControls controls = Build(Controls);
  FLabel3 = controls.Get<TQDLLabel>("Label3");
  FColorPicker = controls.Get<TQDLColorPicker>("ColorPicker");
  FColorBackground = controls.Get<TQDLPanel>("ColorBackground");
  FColorNew = controls.Get<TQDLColorPanel>("ColorNew");
  FColorCurrent = controls.Get<TQDLColorPanel>("ColorCurrent");
  FHexEdit = controls.Get<TQDLEdit>("HexEdit");
  // Each bar gets its range from Bars, whole numbers only, and dragging on its label scrubs it.
  for (const TBarRow& row : Bars) {
    auto* bar = controls.Get<TQDLComboTrackBar>(row.Name);
    bar->SetRange(0, row.Max);
    bar->SetDecimals(0);
    controls.Get<TQDLLabel>(row.Label)->SetScrubControl(bar);
  }
  const auto bar = [&](const char* Name) { return controls.Get<TQDLComboTrackBar>(Name); };
  FRBar = bar("RBar");
  FGBar = bar("GBar");
  FBBar = bar("BBar");
  FHBar = bar("HBar");
  FSBar = bar("SBar");
  FVBar = bar("VBar");
  // Six digits, RRGGBB; alpha is never typed.
  FHexEdit->setMaxLength(6);

  FColorPicker->SetStyle(TQDLColorPickerStyle::Quad);
  // The guard matters because SyncControls sets the picker's value.
  FColorPicker->OnChanged = [this](TQDLColorPicker*) {
    if (FUpdateCount == 0) SetNewColor(FColorPicker->Value());
  };
  // A double-click copies the current colour into the new one; the current colour stays.
  FColorCurrent->OnDblClick = [this](TQDLColorPanel*) { SetNewColor(FColorCurrent->Value()); };
  // Shift selects the byte: 16 for red, 8 for green, 0 for blue.
  FRBar->OnChange = [this](TQDLComboTrackBar* S) { ChannelBarChange(16, S); };
  FGBar->OnChange = [this](TQDLComboTrackBar* S) { ChannelBarChange(8, S); };
  FBBar->OnChange = [this](TQDLComboTrackBar* S) { ChannelBarChange(0, S); };
  // Which indexes hue, saturation and value, in that order.
  FHBar->OnChange = [this](TQDLComboTrackBar* S) { HsvBarChange(0, S); };
  FSBar->OnChange = [this](TQDLComboTrackBar* S) { HsvBarChange(1, S); };
  FVBar->OnChange = [this](TQDLComboTrackBar* S) { HsvBarChange(2, S); };
  // Characters are checked as they are typed; the colour follows when the text is
  // confirmed (Enter or leaving the field), so a half-typed code never jumps.
  connect(FHexEdit, &QLineEdit::textChanged, this, [this] {
    // Only hexadecimal digits stay, whatever was typed or pasted.
    static const QRegularExpression notHex(QStringLiteral("[^0-9A-Fa-f]"));
    // Filtering runs only when a non-hex character is present, so ordinary typing leaves the
    // cursor alone.
    QString text = FHexEdit->text();
    if (text.contains(notHex)) {
      const int cursor = FHexEdit->cursorPosition();
      text.remove(notHex);
      // The blocker stops setText from firing this handler again.
      const QSignalBlocker block(FHexEdit);
      FHexEdit->setText(text);
      // The cursor is clamped to the shorter text; for example, typing "g" after "12" with the
      // cursor at 3 leaves "12" with the cursor at min(3, 2) = 2.
      FHexEdit->setCursorPosition(std::min(cursor, int(text.size())));
    }
  });
  connect(FHexEdit, &QLineEdit::editingFinished, this, [this] {
    if (FUpdateCount == 0) HexEditChange();
  });

  // The timer is only configured here; showEvent starts it after MouseCaptureDelay.
  FMouseCaptureTimer.setInterval(MouseCaptureInterval);
  connect(&FMouseCaptureTimer, &QTimer::timeout, this, [this] { MouseCaptureTimerTimer(); });
  // Comes after every control is built so that all texts are translated.
  FinishSetup();
  // Opaque black becomes both the current and the new colour until a caller sets another.
  SetColor(0xFF000000);
}

// Restores the cursor so an override cannot outlive the window.
TColorPickerForm::~TColorPickerForm() {
  FMouseCaptureTimer.stop();
  SetOutsideCursor(false);
}

// Returns the panel value, alpha included.
TAlphaColor TColorPickerForm::Color() const { return FColorNew->Value(); }

// Sets the current colour first; SetNewColor then syncs every control to the same value.
void TColorPickerForm::SetColor(TAlphaColor Value) {
  FColorCurrent->SetValue(Value);
  SetNewColor(Value);
}

// An empty value keeps "Select color:".
void TColorPickerForm::SetDescription(const std::string& Value) {
  if (!Value.empty()) FLabel3->setText(QString::fromStdString(Value));
}

// Any letter other than R, G, B, H or S returns the V bar.
TQDLComboTrackBar* TColorPickerForm::Bar(char Channel) const {
  switch (Channel) {
    case 'R': return FRBar;
    case 'G': return FGBar;
    case 'B': return FBBar;
    case 'H': return FHBar;
    case 'S': return FSBar;
    default: return FVBar;
  }
}

void TColorPickerForm::SetNewColor(TAlphaColor Value) {
  FColorNew->SetValue(Value);
  SyncControls();
}

// Reads back the stored panel value so that every control shows exactly what Color() returns.
void TColorPickerForm::SyncControls() {
  const TUpdateGuard guard(FUpdateCount);
  const TAlphaColor c = FColorNew->Value();
  FColorPicker->SetValue(c);
  FRBar->SetValue((c >> 16) & 0xFF);
  FGBar->SetValue((c >> 8) & 0xFF);
  FBBar->SetValue(c & 0xFF);
  float h = 0, s = 0, v = 0;
  AlphaColorToHSV(c, h, s, v);
  // Scaled by 360 and 100 to fit the bar ranges; HsvBarChange divides by the same numbers.
  FHBar->SetValue(h * 360);
  FSBar->SetValue(s * 100);
  FVBar->SetValue(v * 100);
  // Low 24 bits as six uppercase digits, zero-padded; for example, 0xFF00A0FF shows as "00A0FF".
  FHexEdit->setText(QStringLiteral("%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
}

// Rounds the bar value and replaces one byte, keeping the other channels and alpha.
void TColorPickerForm::ChannelBarChange(int Shift, TQDLComboTrackBar* Sender) {
  if (FUpdateCount != 0) return;
  SetNewColor(WithChannel(FColorNew->Value(), Shift, int(std::lround(Sender->Value()))));
}

// Converts the new colour to HSV, replaces one component with the bar value divided by its scale
// (S at 50 gives 0.5), then converts back.
void TColorPickerForm::HsvBarChange(int Which, TQDLComboTrackBar* Sender) {
  if (FUpdateCount != 0) return;
  float hsv[3] = {};
  AlphaColorToHSV(FColorNew->Value(), hsv[0], hsv[1], hsv[2]);
  hsv[Which] = float(Sender->Value() / (Which == 0 ? 360.0 : 100.0));
  SetNewColor(HSVToAlphaColor(hsv[0], hsv[1], hsv[2]));
}

// The result is always opaque; missing or unparsable pairs become 0.
void TColorPickerForm::HexEditChange() {
  const QString text = FHexEdit->text();
  SetNewColor(0xFF000000u | (uint32_t(HexPair(text, 0)) << 16) | (uint32_t(HexPair(text, 2)) << 8) |
              uint32_t(HexPair(text, 4)));
}

// The wait runs inside RunTask rather than in the event handler. The QPointer and the visibility
// check stop the timer from starting on a window that was destroyed or closed during the delay.
void TColorPickerForm::showEvent(QShowEvent* Event) {
  TDialogForm::showEvent(Event);
  const QPointer<TColorPickerForm> self(this);
  RunTask([self] {
    std::this_thread::sleep_for(std::chrono::milliseconds(MouseCaptureDelay));
    Queue([self] {
      if (self && self->isVisible()) self->FMouseCaptureTimer.start();
    });
  });
}

// Ends picking and restores the cursor before the base class closes the window with its result.
void TColorPickerForm::done(int Result) {
  FMouseCaptureTimer.stop();
  SetOutsideCursor(false);
  TDialogForm::done(Result);
}

// Acts only on a change of state, so every setOverrideCursor is matched by exactly one restore.
// Without a QApplication it does nothing.
void TColorPickerForm::SetOutsideCursor(bool Outside) {
  if (Outside == FOverrideCursor || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  FOverrideCursor = Outside;
  if (!Outside) {
    QApplication::restoreOverrideCursor();
    return;
  }
  // Uses the dropper cursor when the custom cursor service and the cursor table give one;
  // otherwise it falls back to a cross.
  const TCursor dropper = FCustomCursor ? FCustomCursor->Get(TCustomCursor::DropperTool) : TCursor(0);
  const TCursorTable* table = TCursorTable::Instance();
  QApplication::setOverrideCursor(dropper > 0 && table ? table->Cursor(dropper) : QCursor(Qt::CrossCursor));
}

// Polls only while this window is the active or modal one; inside the frame the normal cursor
// returns and buttons are ignored.
void TColorPickerForm::MouseCaptureTimerTimer() {
  if (QApplication::activeWindow() != this && QApplication::activeModalWidget() != this) return;
  const QPoint position = QCursor::pos();
  const bool outside = !frameGeometry().contains(position);
  SetOutsideCursor(outside);
  if (!outside) return;
  Qt::MouseButton button = Qt::NoButton;
  // Reacts to edges only: a new press reports a down at OutsidePosition, a release reports an up
  // with the stored button, and holding the button never repeats a pick.
  const bool down = GetPressedMouseButton(button);
  if (!FButtonPressed && down)
    FormMouseDown(button, QPoint(OutsidePosition, OutsidePosition));
  else if (FButtonPressed && !down)
    FormMouseUp(FButton);
}

// Only a left press reported at the OutsidePosition marker picks, and it picks at the live cursor
// position rather than at Position.
void TColorPickerForm::FormMouseDown(Qt::MouseButton Button, const QPoint& Position) {
  FButton = Button;
  FButtonPressed = true;
  if (Position == QPoint(OutsidePosition, OutsidePosition) && Button == Qt::LeftButton) PickAt(QCursor::pos());
}

void TColorPickerForm::FormMouseUp(Qt::MouseButton Button) {
  FButton = Button;
  FButtonPressed = false;
}

// Converts the screen point to document coordinates. Points outside the image, colours that fail
// to read and invisible colours leave the colour unchanged.
void TColorPickerForm::PickAt(const QPoint& ScreenPoint) {
  if (FUpdateCount != 0 || !FDocuments) return;
  const std::shared_ptr<IDocument> document = FDocuments->GetActive();
  TDocumentData* data = document ? document->Data() : nullptr;
  if (!data) return;
  const TPoint at = document->Convert(TPoint{ScreenPoint.x(), ScreenPoint.y()}, TDocumentConvertOption::ScreenToDocument);
  if (at.X < 0 || at.Y < 0 || at.X >= data->Width() || at.Y >= data->Height()) return;
  TDocumentColorPickerColor color;
  if (!GetDocumentColorAt(*data, at.X, at.Y, color)) return;
  if (!color.IsVisible()) return;
  TColorRGB8 picked{};
  // 16-bit channels are reduced to 8 bits with Channel16To8.
  if (color.Mode() == TTesselColorMode::RGB16) {
    const TColorRGBA16 c = color.GetRGB16();
    // TColorRGB8 fields are listed blue first, as ColorRGB8Of also fills them.
    picked = TColorRGB8{Channel16To8(c.B), Channel16To8(c.G), Channel16To8(c.R)};
  } else {
    const TColorRGBA8 c = color.GetRGB8();
    picked = TColorRGB8{c.B, c.G, c.R};
  }
  // The picked colour becomes both the current and the new colour.
  SetColor(OpaqueColor(picked));
}

// The form exists only inside the main-thread call. Color is written back only when the window
// closes with OK; otherwise it stays untouched and the result is false.
bool TColorPickerFormAccess::Show(const std::string& Caption, TColorRGB8& Color) {
  Log::Info("Showing");
  TAlphaColor color = OpaqueColor(Color);
  int modalResult = 2;
  RunOnMainThread([&] {
    TColorPickerForm form(FLocalization, FDocuments, FCursors, MainFormWidget());
    form.SetDescription(Caption);
    form.SetColor(color);
    if (form.ShowModal()) {
      color = form.Color();
      modalResult = 1;
    }
  });
  if (modalResult != 1) return false;
  Color = ColorRGB8Of(color);
  return true;
}

// Options are not used; without a picker form the result is false.
bool TColorDialog::Show(const std::string& Caption, TColorRGB8& Color, TColorDialogOptions) {
  return FColorPickerForm ? FColorPickerForm->Show(Caption, Color) : false;
}

}  // namespace velvorin
