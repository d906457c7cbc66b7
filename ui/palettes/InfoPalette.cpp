/*
 * Builds the Info palette's grid of glyphs, captions and value labels, and fills the labels from
 * values pushed by other parts of the program and from the active document. The frame registers
 * itself in TLiveFrame so that the IInfoFrame access can reach it. It follows the active document
 * through a handed-over message and caches that document's id and resolution for formatting
 * lengths. The display unit and colour mode come from the options window or the session, and the
 * measurement unit derived from them is recomputed before the size is shown again.
 */
#include "ui/palettes/InfoPalette.h"

#include <QGridLayout>
#include <QLocale>
#include <QMenu>
#include <cmath>

#include "document/DocumentData.h"
#include "document/SelectionAccess.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/SvgImageList.h"
#include "services/interfaces/Preferences.h"
#include "tessel/ChannelConversation.h"
#include "tools/painting/dropper/Picker.h"
#include "ui/controls/SharedResources.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/palettes/PaletteOptionsForm.h"

namespace velvorin {

QString FormatInfoLength(int32_t Pixels, int32_t Dpi, TMeasurementUnit Unit) {
  // Pixels show as the whole number. Other units are converted at Dpi, which falls back to 72 when
  // it is zero or negative.
  if (Unit == TMeasurementUnit::Pixel) return QString::number(Pixels);
  const float value = PixelsToMeasurementUnit(float(Pixels), float(Dpi > 0 ? Dpi : 72), Unit);
  QString text = QLocale().toString(double(value), 'f', 2);
  const QString point = QLocale().decimalPoint();
  // "0.##": at most two decimals, no trailing zeros.
  if (text.contains(point)) {
    while (text.endsWith('0')) text.chop(1);
    // With a '.' decimal point, "2.50" becomes "2.5", and "3.00" becomes "3." and then "3". Text
    // without a point is left alone, so "100" keeps its zeros.
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text;
}

namespace {

// One read-out: its tooltip title, a tool image index, and its pairs of caption and value-label
// name.
struct TCell {
  const char* Title;
  int Image;  // shared tool images
  std::vector<std::pair<const char*, const char*>> Rows;  // caption, value name
};

}  // namespace

TInfoFrame::TInfoFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("info"), QStringLiteral("Info")) {
  resize(230, 99);
  SetMinSize(QPoint(230, 99));
  SetMaxSize(QPoint(330, 99));
  FDocuments = Service<IDocuments>();
  FPreferences = Service<IPreferences>();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(0);
  // The value names here are the FValues keys that Set, Clear and Value look up.
  const std::vector<TCell> cells{{"Size", 5, {{"W:", "SizeW"}, {"H:", "SizeH"}, {"Dpi:", "SizeDpi"}}},
                                 {"Color", 12, {{"R:", "ColorR"}, {"G:", "ColorG"}, {"B:", "ColorB"}}},
                                 {"Position", 1, {{"X:", "PositionX"}, {"Y:", "PositionY"}}},
                                 {"Selection", 2, {{"W:", "SelectionW"}, {"H:", "SelectionH"}}}};
  TSharedResources* shared = TSharedResources::Instance();
  for (size_t c = 0; c < cells.size(); ++c) {
    // Cells 0 and 1 start at grid row 0 and cells 2 and 3 at row 3. Even cells start at column 0
    // and odd ones at column 3, each followed by a caption column and a value column. Position,
    // cell 2, lands on rows 3 and 4 with its values in column 2.
    const int top = c < 2 ? 0 : 3, column = int(c % 2) * 3;
    auto* glyph = new QLabel(this);
    glyph->setToolTip(Tr(cells[c].Title));
    if (shared) {
      const int image = cells[c].Image;
      // The pixmap is redrawn whenever the shared tool image list reports a change; without shared
      // resources the glyph stays empty.
      const auto draw = [glyph, shared, image] { glyph->setPixmap(shared->ToolImages->Pixmap(image, QSize(14, 14))); };
      draw();
      // A new style recolours the list; the label holds a picture of it.
      connect(shared->ToolImages, &TSvgImageList::Changed, glyph, draw);
    }
    grid->addWidget(glyph, top, column, Qt::AlignTop);
    for (size_t r = 0; r < cells[c].Rows.size(); ++r) {
      auto* caption = new QLabel(Tr(cells[c].Rows[r].first), this);
      auto* value = new QLabel(this);
      value->setObjectName(QString::fromLatin1(cells[c].Rows[r].second));
      value->setMinimumWidth(50);
      FValues[cells[c].Rows[r].second] = value;
      grid->addWidget(caption, top + int(r), column + 1);
      grid->addWidget(value, top + int(r), column + 2);
    }
  }
  // Columns 2 and 5 hold the value labels and take the spare width.
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(5, 1);

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("FramePopupMenu"));
  menu->addAction(Tr("Palette Options..."), this, [this] { ShowOptions(); })
      ->setObjectName(QStringLiteral("MenuFrameOptions"));
  SetMenu(menu);

  // TInfoFrameAccess reaches this frame through this pointer; when it holds no frame, the access
  // calls do nothing.
  TLiveFrame<TInfoFrame>::Frame = this;
  Subscribe({MessageClassOf<TDocumentsActiveChangedMessage>()}, [this](const void*, const TMessage& Message) {
    // ValueB is the id of the newly active document, and the change runs on the main thread
    // through HandOver.
    const int32_t next = static_cast<const TDocumentsActiveChangedMessage&>(Message).ValueB();
    HandOver([this, next] { DocumentChanged(next); });
  });
  UpdateMeasurementUnit();
}

QString TInfoFrame::Value(const char* Name) const {
  // An unknown name gives empty text, and Set ignores it.
  const auto it = FValues.find(Name);
  return it == FValues.end() ? QString() : it->second->text();
}

void TInfoFrame::Set(const char* Name, const QString& Text) {
  if (const auto it = FValues.find(Name); it != FValues.end()) it->second->setText(Text);
}

void TInfoFrame::Clear(std::initializer_list<const char*> Names) {
  for (const char* name : Names) Set(name, QString());
}

TDocumentData* TInfoFrame::Data() const {
  // Returns null when no document is active (id below 0), when the documents service is missing,
  // or when the id is no longer found.
  const auto document = FDocumentID >= 0 && FDocuments ? FDocuments->Get(FDocumentID) : nullptr;
  return document ? document->Data() : nullptr;
}

void TInfoFrame::DocumentChanged(int32_t DocumentID) {
  // Passing the same id again changes nothing, so size and selection are not refreshed. Position
  // and colour wait for their next push.
  if (DocumentID == FDocumentID) return;
  FDocumentID = DocumentID;
  TDocumentData* data = Data();
  // The resolution is cached here and used by every length read-out until the document changes; it
  // is 0 when there is no document.
  FDocumentDpi = data ? data->Dpi() : 0;
  UpdateSize();
  if (data && data->Selection() && data->Selection()->IsPresent())
    UpdateSelection(true, data->Selection()->Mask()->Width(), data->Selection()->Mask()->Height());
  else
    UpdateSelection(false, 0, 0);
}

void TInfoFrame::UpdateMeasurementUnit() {
  switch (FDisplayUnit) {
    case TInfoFrameDisplayUnit::Default:
      // Default follows the preferred unit, which is read only when this method runs (on
      // construction, from the options and from the session). It falls back to pixels when there
      // is no preferences service.
      FMeasurementUnit = FPreferences ? FPreferences->GetValueAs<TMeasurementUnit>(TPreferencesEntry::DefaultUnit,
                                                                                    TMeasurementUnit::Pixel)
                                      : TMeasurementUnit::Pixel;
      break;
    case TInfoFrameDisplayUnit::Pixel: FMeasurementUnit = TMeasurementUnit::Pixel; break;
    case TInfoFrameDisplayUnit::Inch: FMeasurementUnit = TMeasurementUnit::Inch; break;
    case TInfoFrameDisplayUnit::Centimeter: FMeasurementUnit = TMeasurementUnit::Centimeter; break;
    case TInfoFrameDisplayUnit::Millimeter: FMeasurementUnit = TMeasurementUnit::Millimeter; break;
  }
}

void TInfoFrame::UpdateSize() {
  TDocumentData* data = Data();
  // With no document, all three size labels are cleared.
  if (!data) return Clear({"SizeW", "SizeH", "SizeDpi"});
  Set("SizeW", FormatInfoLength(data->Width(), FDocumentDpi, FMeasurementUnit));
  Set("SizeH", FormatInfoLength(data->Height(), FDocumentDpi, FMeasurementUnit));
  // The Dpi label shows the document's own value, not the 72 fallback used for lengths.
  Set("SizeDpi", QString::number(data->Dpi()));
}

void TInfoFrame::UpdatePosition(bool Show, int32_t X, int32_t Y) {
  // Nothing shows unless the push asks to show it and a document is active.
  if (!Show || FDocumentID < 0) return Clear({"PositionX", "PositionY"});
  Set("PositionX", FormatInfoLength(X, FDocumentDpi, FMeasurementUnit));
  Set("PositionY", FormatInfoLength(Y, FDocumentDpi, FMeasurementUnit));
}

void TInfoFrame::UpdateSelection(bool Show, int32_t Width, int32_t Height) {
  if (!Show || FDocumentID < 0) return Clear({"SelectionW", "SelectionH"});
  Set("SelectionW", FormatInfoLength(Width, FDocumentDpi, FMeasurementUnit));
  Set("SelectionH", FormatInfoLength(Height, FDocumentDpi, FMeasurementUnit));
}

void TInfoFrame::ShowColor(uint32_t R, uint32_t G, uint32_t B) {
  Set("ColorR", QString::number(R));
  Set("ColorG", QString::number(G));
  Set("ColorB", QString::number(B));
}

void TInfoFrame::UpdateColor(bool Show, int32_t X, int32_t Y) {
  TDocumentData* data = Data();
  TDocumentColorPickerColor color;
  // The labels are cleared when the colour is hidden, when there is no document, when picking at
  // X,Y fails, or when the picked colour is not visible.
  if (!Show || !data || !GetDocumentColorAt(*data, X, Y, color) || !color.IsVisible())
    return Clear({"ColorR", "ColorG", "ColorB"});
  if (color.Mode() == TTesselColorMode::RGB16) {
    const TColorRGBA16 c = color.GetRGB16();
    // 16-bit samples stay 16-bit in Auto and Always16Bit and are narrowed through the table only
    // in Always8Bit.
    if (FColorMode == TInfoFrameColorMode::Always8Bit)
      ShowColor(Channel16To8Table[c.R], Channel16To8Table[c.G], Channel16To8Table[c.B]);
    else
      ShowColor(c.R, c.G, c.B);
  } else {
    const TColorRGBA8 c = color.GetRGB8();
    // 8-bit samples go to the other overload, where Always16Bit widens them.
    UpdateColor(true, TColorRGB8{c.B, c.G, c.R});
  }
}

void TInfoFrame::UpdateColor(bool Show, const TColorRGB8& Color) {
  if (!Show) return Clear({"ColorR", "ColorG", "ColorB"});
  // Colours given directly are 8-bit. Only Always16Bit widens them; Auto and Always8Bit show them
  // as they are.
  if (FColorMode == TInfoFrameColorMode::Always16Bit)
    ShowColor(Channel8To16Table[Color.R], Channel8To16Table[Color.G], Channel8To16Table[Color.B]);
  else
    ShowColor(Color.R, Color.G, Color.B);
}

void TInfoFrame::ShowOptions() {
  // Does nothing while the palette is blocked, and cancelling the window keeps the current
  // options.
  if (Blocked()) return;
  TInfoOptionsForm form(window());
  form.SetDisplayUnit(int(FDisplayUnit));
  form.SetColorMode(int(FColorMode));
  if (ExecModal(form) != QDialog::Accepted) return;
  // The form's indices are cast straight to the enums, so its choices must follow the enum order.
  SetOptions(TInfoFrameDisplayUnit(form.DisplayUnit()), TInfoFrameColorMode(form.ColorMode()));
}

void TInfoFrame::SetOptions(TInfoFrameDisplayUnit Unit, TInfoFrameColorMode Mode) {
  FDisplayUnit = Unit;
  FColorMode = Mode;
  // The size follows at once; the position at the next pointer move.
  UpdateMeasurementUnit();
  UpdateSize();
}

bool TInfoFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  if (const auto it = Values->find("Info.DisplayUnit"); it != Values->end())
    FDisplayUnit = EnumFromNameDef(it->second, FDisplayUnit);
  if (const auto it = Values->find("Info.ColorMode"); it != Values->end())
    FColorMode = EnumFromNameDef(it->second, FColorMode);
  // The unit is derived again before the size is shown, so loaded options take effect at once.
  UpdateMeasurementUnit();
  UpdateSize();
  return true;
}

bool TInfoFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  (*Values)["Info.DisplayUnit"] = EnumName(FDisplayUnit);
  (*Values)["Info.ColorMode"] = EnumName(FColorMode);
  return true;
}

}  // namespace velvorin
