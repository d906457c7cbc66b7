/*
 * Builds the small status bar that sits in a document viewer's scroll-bar row: a zoom edit box, a
 * label showing one chosen piece of document or program information, and a button that opens a
 * menu to pick which piece. The widgets live in one frame that this object owns; AttachToViewer
 * moves it into the viewer's status area and DetachFromViewer takes it back out. The caller must
 * call UpdateWidth, UpdateZoom and UpdateContent to refresh it. Zoom text the user types goes to
 * the viewer through CommitZoomText. The content choice is shared through a file-level variable,
 * so a new status bar opens with the last choice made.
 */
#include "ui/mainwindow/DocumentStatusBar.h"

#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <array>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "services/UnitConversion.h"
#include "services/interfaces/Localization.h"
#include "tessel/BitmapLayer.h"
#include "tessel/Layers.h"
#include "tessel/MemoryManager.h"
#include "tessel/display/ImageRotatingViewer.h"
#include "tools/interfaces/Tools.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"

namespace velvorin {

namespace {
// Shared by every status bar: SetContent writes it and the constructor reads it, so a newly built
// bar starts with the choice made last.
TStatusBarContent GLastContent = TStatusBarContent::CurrentTool;
// Listed in the order of TStatusBarContent, because ShowMenu turns the menu index straight into
// the enum value.
constexpr std::array<const char*, 5> ContentTitles{"File Sizes", "Document Dimensions", "Current Tool",
                                                   "Memory Usage", "Layer Count"};
constexpr int MinZoomBoxWidth = 46;
constexpr int MenuButtonWidth = 16;

// "0.##" in the user's locale.
QString ShortNumber(double Value) {
  QString text = QLocale().toString(Value, 'f', 2);
  const QString separator = QLocale().decimalPoint();
  // Zeros are trimmed only when a decimal separator exists, so the zeros of a whole number such as
  // "100" are kept; "150.00" becomes "150." and then "150", while "66.67" stays as it is.
  if (text.contains(separator)) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith(separator)) text.chop(separator.size());
  }
  return text;
}

// Replaces only the first "%s", so text with two placeholders needs two calls in order; text
// without "%s" comes back unchanged.
std::string Replace(std::string Text, const std::string& Value) {
  if (const size_t at = Text.find("%s"); at != std::string::npos) Text.replace(at, 2, Value);
  return Text;
}
}  // namespace

TStatusBarContent TDocumentFrameStatusBar::LastContent() { return GLastContent; }

// Wide enough for the longest zoom the box shows ("66.67%") in the font it has,
// plus the line edit's own side margins.
int TDocumentFrameStatusBar::ZoomBoxWidth() const {
  const QString widest = ShortNumber(88.88) + "%";
  // The text "88.88%" is measured in the box's current font, with 8 pixels added for side margins,
  // and the result is never less than MinZoomBoxWidth.
  return std::max(MinZoomBoxWidth, FEdit->fontMetrics().horizontalAdvance(widest) + 8);
}

TDocumentFrameStatusBar::TDocumentFrameStatusBar(std::shared_ptr<TContainer> Container)
    : FContainer(std::move(Container)), FContent(GLastContent) {
  // Created without a parent so the frame can exist before any viewer; this object owns it and the
  // destructor deletes it.
  FBackground = new QFrame();
  FBackground->setObjectName("DocumentStatusBar");
  auto* layout = new QHBoxLayout(FBackground);
  layout->setContentsMargins(0, 1, 1, 0);
  layout->setSpacing(0);
  FEdit = new QLineEdit(FBackground);
  FEdit->setObjectName("ZoomBox");
  FEdit->setFixedWidth(ZoomBoxWidth());
  // Six characters are enough for shown text such as "66.67%".
  FEdit->setMaxLength(6);
  FEdit->setAlignment(Qt::AlignCenter);
  FEdit->setFrame(false);
  // Digits, the decimal separator and "%" only.
  FEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QString("[0-9%1%]*").arg(QRegularExpression::escape(QLocale().decimalPoint()))), FEdit));
  FLabel = new QLabel(FBackground);
  FLabel->setObjectName("ContentLabel");
  FLabel->setAlignment(Qt::AlignCenter);
  FMenuBtn = new QToolButton(FBackground);
  FMenuBtn->setObjectName("ContentMenuButton");
  FMenuBtn->setArrowType(Qt::UpArrow);
  FMenuBtn->setAutoRaise(true);
  FMenuBtn->setFixedWidth(MenuButtonWidth);
  for (QWidget* small : std::initializer_list<QWidget*>{FEdit, FLabel}) {
    QFont font = small->font();
    // The box and label use a font 2 points smaller than the default, and never below 6 points.
    font.setPointSizeF(std::max(font.pointSizeF() - 2.0, 6.0));
    small->setFont(font);
  }
  layout->addWidget(FEdit);
  layout->addWidget(FLabel, 1);
  layout->addWidget(FMenuBtn);
  // editingFinished fires on Return and on losing focus; only a user edit sets the modified flag,
  // so leaving the box after UpdateZoom has set its text does not commit anything.
  QObject::connect(FEdit, &QLineEdit::editingFinished, FBackground, [this] {
    GuardFramework("TDocumentFrameStatusBar", [&] {
      if (FEdit->isModified()) CommitZoomText(FEdit->text());
      FEdit->setModified(false);
    });
  });
  QObject::connect(FMenuBtn, &QToolButton::clicked, FBackground,
                   [this] { GuardFramework("TDocumentFrameStatusBar", [&] { ShowMenu(); }); });
}

TDocumentFrameStatusBar::~TDocumentFrameStatusBar() { delete FBackground; }

std::string TDocumentFrameStatusBar::Translate(const std::string& Text) const {
  return FContainer->Resolve<ILocalization>()->TranslateText(Text);
}

void TDocumentFrameStatusBar::AttachToViewer(TTesselImageRotatingViewer* Viewer) {
  FViewer = Viewer;
  // The viewer is still stored when it has no scroll bars, but later updates then do nothing.
  if (!Viewer || !Viewer->ScrollBars()) return;
  Viewer->ScrollBars()->SetStatusBarSize(FullWidth);
  QWidget* area = Viewer->ScrollBars()->StatusBar();
  FBackground->setParent(area);
  // The area gets a margin-free layout only the first time, so attaching again reuses it.
  if (!area->layout()) {
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  area->layout()->addWidget(FBackground);
  FBackground->show();
}

void TDocumentFrameStatusBar::DetachFromViewer() {
  // With no parent, the frame is removed from the viewer's area and stays owned by this object.
  FBackground->setParent(nullptr);
  FViewer = nullptr;
}

void TDocumentFrameStatusBar::UpdateWidth() {
  if (!FViewer || !FViewer->ScrollBars()) return;
  const int width = FViewer->width();
  // At 300 pixels, for example, only the zoom box shows and the area is sized to the box's width
  // minus 1; below 250 the area is set to zero width.
  if (width < 250) {
    FEdit->hide();
    FViewer->ScrollBars()->SetStatusBarSize(0);
  } else if (width < 500) {
    FMenuBtn->hide();
    FLabel->hide();
    FEdit->show();
    FViewer->ScrollBars()->SetStatusBarSize(ZoomBoxWidth() - 1);
  } else {
    FMenuBtn->show();
    FLabel->show();
    FEdit->show();
    FViewer->ScrollBars()->SetStatusBarSize(FullWidth);
  }
}

QString TDocumentFrameStatusBar::ZoomText() const {
  // A scale of 1.5 gives "150%"; with no viewer the text is "100%".
  return ShortNumber(double(FViewer ? FViewer->Scale() : 1.0f) * 100.0) + "%";
}

void TDocumentFrameStatusBar::UpdateZoom() {
  if (!FViewer || !FViewer->Document()) return;
  // FUpdateCount makes CommitZoomText ignore any commit that happens while this text is being set.
  ++FUpdateCount;
  FEdit->setText(ZoomText());
  FEdit->setModified(false);
  --FUpdateCount;
}

std::string TDocumentFrameStatusBar::ContentText(TStatusBarContent Value) const {
  const TTesselDocument* engine = FViewer ? FViewer->Document() : nullptr;
  if (!engine) return {};
  const auto localization = FContainer->Resolve<ILocalization>();
  const int32_t width = engine->Width(), height = engine->Height();
  switch (Value) {
    case TStatusBarContent::FileSizes: {
      // Bytes per pixel are 6 for RGB16 and 3 for RGB8; any other colour mode counts as 0, so the
      // flat size is 0.
      const int bytes = engine->ColorMode() == TTesselColorMode::RGB16 ? 6 : engine->ColorMode() == TTesselColorMode::RGB8 ? 3 : 0;
      // The multiplication is done in 64 bits: 20000 × 20000 × 6 = 2.4e9, which is more than a
      // 32-bit int holds.
      const int64_t flat = int64_t(width) * height * bytes;
      int64_t layered = 0;
      for (int32_t i = 0; i < engine->Layers()->Count(); ++i)
        if (auto* layer = dynamic_cast<TTesselBitmapLayer*>(engine->Layers()->Items(i))) {
          // Each bitmap layer counts its pixel and impasto bitmaps at their own size and bytes per
          // pixel; missing or empty bitmaps add nothing.
          for (TTesselBitmap* bitmap : {layer->Pixel(), layer->Impasto()})
            if (bitmap && !bitmap->Empty())
              layered += int64_t(bitmap->Width()) * bitmap->Height() * bitmap->Bpp();
        }
      // The first "%s" gets the flat size and the second gets the layered total.
      std::string text = Translate("Doc: %s/%s");
      text = Replace(text, FormatFileSize(flat, localization));
      return Replace(text, FormatFileSize(layered, localization));
    }
    case TStatusBarContent::DocumentSizes:
      return Format(Translate("%d pixels x %d pixels, Res. %d dpi").c_str(), width, height, engine->DPI());
    case TStatusBarContent::CurrentTool: {
      const auto tool = FContainer->Resolve<ITools>()->GetActive();
      return tool ? Translate(EnumName(tool->Name())) : std::string();
    }
    case TStatusBarContent::MemoryUsage: {
      TTesselCustomMemoryManager* memory = TTesselCustomMemoryManager::Instance();
      if (!memory || !memory->Initialized()) return {};
      const int64_t maximum = memory->MaxMemoryByte();
      // Used memory is the maximum minus the free physical memory, floored at 0.
      const int64_t used = std::max<int64_t>(0, maximum - memory->AvailableFreeMemory(TTesselMemoryManagerMemory::Physical));
      std::string text = Translate("Memory: %s/%s");
      text = Replace(text, FormatFileSize(used, localization));
      return Replace(text, FormatFileSize(maximum, localization));
    }
    case TStatusBarContent::LayerCount:
      return Format(Translate("Layers: %d").c_str(), engine->Layers()->Count());
  }
  // Reached only for a value outside the enum, which gives an empty label.
  return {};
}

void TDocumentFrameStatusBar::UpdateContent() {
  if (!FViewer || !FViewer->Document()) return;
  // A widget's own style sheet costs a re-polish of it and its children: set it only
  // when the style's frame colour differs.
  const QString sheet = QString("#DocumentStatusBar { border-top: 1px solid %1; border-right: 1px solid %1; }")
                            .arg(GetStyleQColor(StyleColor::ItemFrame).name());
  // The frame colour is drawn on the top and right borders only.
  if (FBackground->styleSheet() != sheet) FBackground->setStyleSheet(sheet);
  FLabel->setText(QString::fromStdString(ContentText(FContent)));
}

void TDocumentFrameStatusBar::SetContent(TStatusBarContent Value) {
  // Picking the current content again changes nothing, and the label is not refreshed.
  if (Value == FContent) return;
  FContent = Value;
  GLastContent = Value;
  UpdateContent();
}

void TDocumentFrameStatusBar::ShowMenu() {
  // No menu opens while the active tool is in use.
  if (const auto tool = FContainer->Resolve<ITools>()->GetActive(); tool && tool->GetInUse()) return;
  auto* menu = new QMenu(FMenuBtn);
  // The menu deletes itself once it is closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int i = 0; i < int(ContentTitles.size()); ++i) {
    QAction* action = menu->addAction(QString::fromStdString(Translate(ContentTitles[size_t(i)])));
    action->setObjectName(QString("MenuStatusBarContent%1").arg(i));
    action->setCheckable(true);
    action->setChecked(i == int(FContent));
    // Each action captures its index, which becomes the enum value when it is triggered.
    QObject::connect(action, &QAction::triggered, FBackground, [this, i] {
      GuardFramework("TDocumentFrameStatusBar", [&] { SetContent(TStatusBarContent(i)); });
    });
  }
  menu->popup(QCursor::pos());
}

void TDocumentFrameStatusBar::CommitZoomText(const QString& Text) {
  // Returns early while UpdateZoom or SetScale below is running, and when no viewer is attached.
  if (FUpdateCount > 0 || !FViewer) return;
  QString value = Text;
  while (value.endsWith('%')) value.chop(1);
  bool ok = false;
  const double percent = QLocale().toDouble(value, &ok);
  const auto tool = FContainer->Resolve<ITools>()->GetActive();
  const bool busy = tool && tool->GetInUse() && !tool->GetOptions().Contains(TToolOption::SupportsZoomWhileInUse);
  // Unreadable, empty or non-positive text, or a busy tool that cannot zoom, puts the current zoom
  // back in the box.
  if (!ok || value.isEmpty() || percent <= 0 || busy) {
    UpdateZoom();
    return;
  }
  ++FUpdateCount;
  // The scale is kept between 0.0625 and 32: typing "5000" sets 32, and the box then shows
  // "3200%".
  FViewer->SetScale(std::clamp(float(percent / 100.0), 0.0625f, 32.0f));
  --FUpdateCount;
  // Shows the scale actually applied, which may differ from the typed value after clamping.
  UpdateZoom();
}

}  // namespace velvorin
