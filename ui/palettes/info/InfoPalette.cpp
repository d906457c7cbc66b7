/*
 * Builds the Info palette's grid of labels from InfoGroups and keeps one value label per read-out.
 * It fills those labels from a TInfoPaletteModel. Changes arrive in two ways: the active-document
 * message, handed over to DocumentChanged, and the Update* calls that TInfoFrameAccess forwards to
 * the frame held in TLiveFrame. Each change updates the model first and then calls ShowValues,
 * which rewrites every read-out's label, so the labels only mirror the model. Options come from
 * the frame menu's window or from the session, and they also pass through the model.
 */
#include "ui/palettes/info/InfoPalette.h"

#include <QGridLayout>
#include <QLocale>
#include <QMenu>

#include "platform/ui/ModalPolicy.h"
#include "platform/ui/SvgImageList.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/SharedResources.h"
#include "workspace/interfaces/Documents.h"
#include "ui/palettes/PaletteOptionsForm.h"

namespace velvorin {

// Pixels print as the plain integer. Any other unit is converted at Dpi, rounded to two decimals
// in the current locale, then trimmed. Example: 1000 px at 300 dpi in centimetres is 8.4667, which
// shows as 8.47. 144 px at Dpi 0 in inches uses 72 dpi and gives 2.00, which trims to 2.
QString FormatInfoLength(int32_t Pixels, int32_t Dpi, TMeasurementUnit Unit) {
  if (Unit == TMeasurementUnit::Pixel) return QString::number(Pixels);
  const float value = PixelsToMeasurementUnit(float(Pixels), float(Dpi > 0 ? Dpi : 72), Unit);
  QString text = QLocale().toString(double(value), 'f', 2);
  // Trimming runs only when the text holds the locale's decimal point, so a whole number such as
  // 100 keeps its zeros. 10.00 loses both zeros and then the bare point.
  const QString point = QLocale().decimalPoint();
  // "0.##": at most two decimals, no trailing zeros.
  if (text.contains(point)) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  return text;
}

TInfoFrame::TInfoFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("info"), QStringLiteral("Info")),
      FModel(Service<IPreferences>()) {
  // The height is 99 at the start, minimum and maximum alike, so only the width can change, from
  // 230 up to 330.
  resize(230, 99);
  SetMinSize(QPoint(230, 99));
  SetMaxSize(QPoint(330, 99));
  FDocuments = Service<IDocuments>();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(0);
  const std::vector<TInfoGroup>& groups = InfoGroups();
  TSharedResources* shared = TSharedResources::Instance();
  for (size_t c = 0; c < groups.size(); ++c) {
    // The first two groups share row 0 and the last two start at row 3. Even groups sit at column
    // 0 and odd ones at column 3, each taking three columns: picture, caption, value. Example:
    // group 3 gets top 3 and column 3.
    const int top = c < 2 ? 0 : 3, column = int(c % 2) * 3;
    auto* glyph = new QLabel(this);
    glyph->setToolTip(Tr(groups[c].Title));
    if (shared) {
      const int image = groups[c].Image;
      // The lambda captures the label and image index so the same drawing can run again when the
      // image list changes.
      const auto draw = [glyph, shared, image] { glyph->setPixmap(shared->ToolImages->Pixmap(image, QSize(14, 14))); };
      draw();
      // A new style recolours the list; the label holds a picture of it.
      connect(shared->ToolImages, &TSvgImageList::Changed, glyph, draw);
    }
    grid->addWidget(glyph, top, column, Qt::AlignTop);
    for (size_t r = 0; r < groups[c].Rows.size(); ++r) {
      const TInfoRow& row = groups[c].Rows[r];
      auto* caption = new QLabel(Tr(row.Caption), this);
      auto* value = new QLabel(this);
      value->setObjectName(QString::fromLatin1(row.Name));
      value->setMinimumWidth(50);
      // Each label is indexed twice: by row name for Value() and by read-out for ShowValues. A
      // name or read-out repeated across rows would leave the earlier label unreachable.
      FValues[row.Name] = value;
      FLabels[size_t(row.Readout)] = value;
      grid->addWidget(caption, top + int(r), column + 1);
      grid->addWidget(value, top + int(r), column + 2);
    }
  }
  // Only the two value columns (2 and 5) stretch, so extra width goes to the numbers.
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(5, 1);

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("FramePopupMenu"));
  menu->addAction(Tr("Palette Options..."), this, [this] { ShowOptions(); })
      ->setObjectName(QStringLiteral("MenuFrameOptions"));
  SetMenu(menu);

  // TInfoFrameAccess forwards its calls to the frame stored here; while the slot holds no frame,
  // those calls do nothing.
  TLiveFrame<TInfoFrame>::Frame = this;
  Subscribe({MessageClassOf<TDocumentsActiveChangedMessage>()}, [this](const void*, const TMessage& Message) {
    // ValueB is taken as the newly active document's id; the tests send -1 followed by the active
    // id.
    const int32_t next = static_cast<const TDocumentsActiveChangedMessage&>(Message).ValueB();
    HandOver([this, next] { DocumentChanged(next); });
  });
  // The model starts with every read-out hidden, so the labels stay empty until the first document
  // message.
  ShowValues();
}

// An unknown name gives an empty string, the same as a hidden read-out.
QString TInfoFrame::Value(const char* Name) const {
  const auto it = FValues.find(Name);
  return it == FValues.end() ? QString() : it->second->text();
}

void TInfoFrame::ShowValues() {
  for (size_t i = 0; i < InfoReadoutCount; ++i) {
    const TInfoValue& value = FModel.Value(TInfoReadout(i));
    // A read-out with no label is skipped, and a hidden read-out empties its label.
    if (FLabels[i])
      FLabels[i]->setText(value.Shown ? FormatInfoLength(value.Number, value.Dpi, value.Unit) : QString());
  }
}

// Returns null when no document is active (id below 0), when the documents service is absent, or
// when the id no longer resolves.
TDocumentData* TInfoFrame::Data() const {
  const int32_t id = FModel.DocumentID();
  const auto document = id >= 0 && FDocuments ? FDocuments->Get(id) : nullptr;
  return document ? document->Data() : nullptr;
}

void TInfoFrame::DocumentChanged(int32_t DocumentID) {
  // An unchanged id changes nothing and skips the redraw.
  if (DocumentID == FModel.DocumentID()) return;
  const auto document = DocumentID >= 0 && FDocuments ? FDocuments->Get(DocumentID) : nullptr;
  FModel.SetDocument(DocumentID, document ? document->Data() : nullptr);
  ShowValues();
}

// Re-reads width, height and dpi from the active document; position, selection and colour keep
// their values.
void TInfoFrame::UpdateSize() {
  FModel.ShowSize(Data());
  ShowValues();
}

void TInfoFrame::UpdatePosition(bool Show, int32_t X, int32_t Y) {
  FModel.ShowPosition(Show, X, Y);
  ShowValues();
}

void TInfoFrame::UpdateSelection(bool Show, int32_t Width, int32_t Height) {
  FModel.ShowSelection(Show, Width, Height);
  ShowValues();
}

// Samples the active document at X, Y, or clears the colour when there is none.
void TInfoFrame::UpdateColor(bool Show, int32_t X, int32_t Y) {
  FModel.ShowColorAt(Show, Data(), X, Y);
  ShowValues();
}

void TInfoFrame::UpdateColor(bool Show, const TColorRGB8& Color) {
  FModel.ShowColor(Show, Color);
  ShowValues();
}

void TInfoFrame::ShowOptions() {
  // Returns without opening anything while Blocked() reports true.
  if (Blocked()) return;
  TInfoOptionsForm form(window());
  form.SetDisplayUnit(int(FModel.DisplayUnit()));
  form.SetColorMode(int(FModel.ColorMode()));
  // The form starts from the current options, and any result but OK leaves them as they were.
  if (ExecModal(form) != QDialog::Accepted) return;
  SetOptions(TInfoFrameDisplayUnit(form.DisplayUnit()), TInfoFrameColorMode(form.ColorMode()));
}

void TInfoFrame::SetOptions(TInfoFrameDisplayUnit Unit, TInfoFrameColorMode Mode) {
  FModel.SetOptions(Unit, Mode, Data());
  ShowValues();
}

// A null set returns false and changes nothing. Otherwise, missing or unknown keys keep the
// current options, and the size redraws in the loaded unit.
bool TInfoFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  FModel.LoadSession(*Values, Data());
  ShowValues();
  return true;
}

bool TInfoFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  FModel.SaveSession(*Values);
  return true;
}

}  // namespace velvorin
