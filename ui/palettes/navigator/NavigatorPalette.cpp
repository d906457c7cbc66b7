/*
 * Builds the Navigator palette. TNavigatorView paints a document picture centred in itself, with
 * the view box drawn over it, and turns left-button drags and wheel turns into callbacks.
 * TNavigatorFrame wires those callbacks, the zoom and angle bars, the zoom buttons, the two glyph
 * labels and custom keyboard shortcuts to the zoom and rotate-view tools, which it runs through
 * the command factory inside TOwnWritesScope. The frame follows one document through FDocumentID:
 * a change resets the preview worker, clears the picture and requests a new one, and OnReady drops
 * any picture for another ID. UpdateControls writes the bars inside TOwnWritesScope, and the bar
 * handlers do nothing while Updating() holds.
 */
#include "ui/palettes/navigator/NavigatorPalette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "document/DocumentData.h"
#include "platform/ui/ModalPolicy.h"
#include "platform/ui/SvgImageList.h"
#include "commands/interfaces/Command.h"
#include "services/interfaces/Preferences.h"
#include "tools/interfaces/Tools.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/colors/ColorsPaletteView.h"
#include "ui/palettes/PaletteOptionsForm.h"
#include "ui/palettes/PaletteButton.h"

namespace velvorin {

// --- view ---

TNavigatorView::TNavigatorView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("DocumentViewer"));
  setMinimumHeight(60);
  setCursor(Qt::OpenHandCursor);
}

void TNavigatorView::SetPicture(const QImage& Picture) {
  // Only the picture is replaced; the stored view box is rescaled to the new picture's size at the
  // next paint.
  FPicture = Picture;
  update();
}

void TNavigatorView::ClearPicture() {
  FPicture = QImage();
  // The view box is emptied too, so nothing is drawn until SetViewBox is called again.
  FViewBox = QRectF();
  update();
}

void TNavigatorView::SetViewBox(const QRectF& Box, QSizeF DocumentSize) {
  if (Box == FViewBox && DocumentSize == FDocumentSize) return;  // nothing moved: no repaint
  FViewBox = Box;
  FDocumentSize = DocumentSize;
  update();
}

QRect TNavigatorView::PictureRect() const {
  if (FPicture.isNull()) return {};
  // The picture is centred with integer division: a 200x100 picture in a 220x120 view stands at
  // (10,10). A picture larger than the view gets negative offsets.
  return QRect((width() - FPicture.width()) / 2, (height() - FPicture.height()) / 2, FPicture.width(),
               FPicture.height());
}

QRect TNavigatorView::ViewBoxRect() const {
  const QRect picture = PictureRect();
  if (picture.isEmpty() || FViewBox.isEmpty() || FDocumentSize.isEmpty()) return {};
  // These are picture pixels per document pixel: a 4000x2000 document in a 200x100 picture gives
  // 0.05 for both.
  const double sx = picture.width() / FDocumentSize.width(), sy = picture.height() / FDocumentSize.height();
  // The origin is floored and the size is ceiled, so the box covers every partly visible pixel.
  // Example: a view box left of 1000 at 0.05 in a picture at x=10 lands at x=60.
  const QRect box(int(std::floor(picture.left() + FViewBox.left() * sx)),
                  int(std::floor(picture.top() + FViewBox.top() * sy)), int(std::ceil(FViewBox.width() * sx)),
                  int(std::ceil(FViewBox.height() * sy)));
  // Clipped to the view so that a box reaching past it still shows its inner edges.
  return box.intersected(rect().adjusted(0, 0, -1, -1));
}

void TNavigatorView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The background is painted before the early return, so a cleared picture leaves an empty view.
  p.fillRect(rect(), palette().window());
  if (FPicture.isNull()) return;
  p.drawImage(PictureRect(), FPicture);
  const QRect box = ViewBoxRect();
  if (box.isEmpty()) return;
  p.setPen(QPen(ViewBoxColor, 1));
  p.setBrush(Qt::NoBrush);
  // A 1-pixel pen outline covers one pixel more than the rectangle, so the rectangle is shrunk to
  // keep the line inside the box.
  p.drawRect(box.adjusted(0, 0, -1, -1));
  // A thick line is a second outline one pixel inside the first.
  if (ViewBoxLineWidth == TViewBoxLineWidth::Thick) p.drawRect(box.adjusted(1, 1, -2, -2));
}

void TNavigatorView::mousePressEvent(QMouseEvent* Event) {
  // A drag starts only with the left button, only over a picture, and only when no drag is already
  // running.
  if (Event->button() != Qt::LeftButton || FPicture.isNull() || FDragging) return;
  // A failing callback goes to the application's handler, which reports it.
  if (OnCanDrag && !OnCanDrag()) return;
  FDragging = true;
  // Moves report the difference from this point, not from the press.
  FLast = Event->position().toPoint();
  setCursor(Qt::ClosedHandCursor);
}

void TNavigatorView::mouseMoveEvent(QMouseEvent* Event) {
  if (!FDragging) return;
  const QPoint at = Event->position().toPoint();
  // Each move reports only the step since the last one, so the steps add up to the whole drag; a
  // move that lands on the same pixel sends nothing.
  const QPoint last = std::exchange(FLast, at);
  if (OnDrag && at != last) OnDrag(at - last);
}

void TNavigatorView::mouseReleaseEvent(QMouseEvent*) {
  // A release of any button ends the drag.
  FDragging = false;
  setCursor(Qt::OpenHandCursor);
}

void TNavigatorView::wheelEvent(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y();
  Event->setAccepted(false);  // left to the parent should the zoom fail
  // The event is accepted only when the turn is non-zero and OnWheel took it; otherwise Qt passes
  // it on to the parent.
  Event->setAccepted(delta != 0 && OnWheel && OnWheel(delta));
}

// --- frame ---

namespace {

QRectF ViewBoxOf(IDocument& Document) {
  const TDocumentArea area = VisibleArea(Document);
  // An empty area gives an empty box, which the view hides.
  if (area.Empty()) return {};
  return QRectF(QPointF(area.Left, area.Top), QPointF(area.Right, area.Bottom));
}

QColor ToQColor(const TColorRGB8& Color) { return QColor(Color.R, Color.G, Color.B); }
TColorRGB8 ToColorRGB8(const QColor& Color) {
  return TColorRGB8{uint8_t(Color.blue()), uint8_t(Color.green()), uint8_t(Color.red())};
}

}  // namespace

TNavigatorFrame::TNavigatorFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("navigator"), QStringLiteral("Navigator")) {
  resize(230, 160);
  SetMinSize(QPoint(230, 130));
  FDocuments = Service<IDocuments>();
  FTools = Service<ITools>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(3);
  FView = new TNavigatorView(this);
  column->addWidget(FView, 1);
  FBottom = new QWidget(this);
  FBottom->setObjectName(QStringLiteral("BottomLayout"));
  auto* row = new QHBoxLayout(FBottom);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  FZoomBar = new TQDLComboTrackBar(FBottom);
  FZoomBar->setObjectName(QStringLiteral("ZoomBar"));
  // The values are percent, so a bar at 150 means a scale of 1.5.
  FZoomBar->SetRange(6, 3200);
  FZoomBar->SetDecimals(2);
  FZoomBar->SetValue(100);
  FZoomBar->setFixedWidth(72);
  FZoomOutBtn = PaletteButton(FBottom, "ZoomOutBtn", Tr("Zoom out"), 15, QSize(22, 22));
  FZoomInBtn = PaletteButton(FBottom, "ZoomInBtn", Tr("Zoom in"), 14, QSize(22, 22));
  FAngleBar = new TQDLComboTrackBar(FBottom);
  FAngleBar->setObjectName(QStringLiteral("AngleBar"));
  FAngleBar->SetRange(0, 360);
  FAngleBar->SetDecimals(0);
  FAngleBar->SetValue(0);
  FAngleBar->setFixedWidth(56);
  // The two pictures before the bars: a double click resets, a right click offers
  // what the view shows.
  TSharedResources* shared = TSharedResources::Instance();
  // Each glyph label redraws its pixmap whenever the shared image list changes. The label reports
  // to this frame's eventFilter, which handles double clicks and right clicks on it.
  const auto glyph = [&](const char* Name, int Image) {
    auto* label = new QLabel(FBottom);
    label->setObjectName(QString::fromLatin1(Name));
    label->setFixedSize(14, 22);
    label->setAlignment(Qt::AlignCenter);
    if (shared) {
      const auto draw = [label, shared, Image] { label->setPixmap(shared->ToolImages->Pixmap(Image, QSize(14, 14))); };
      draw();
      // The label is the connection's context, so the connection ends when the label is destroyed.
      connect(shared->ToolImages, &TSvgImageList::Changed, label, draw);
    }
    label->installEventFilter(this);
    return label;
  };
  FZoomGlyph = glyph("ZoomGlyph", 14);
  FAngleGlyph = glyph("AngleGlyph", 16);
  row->addWidget(FZoomGlyph);
  row->addWidget(FZoomBar);
  row->addWidget(FZoomOutBtn);
  row->addWidget(FZoomInBtn);
  row->addStretch(1);
  row->addWidget(FAngleGlyph);
  row->addWidget(FAngleBar);
  column->addWidget(FBottom);
  // The menu is built after both labels exist, since either label can open it.
  BuildGlyphMenu();

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("FramePopupMenu"));
  menu->addAction(Tr("Palette Options..."), this, [this] { ShowOptions(); })
      ->setObjectName(QStringLiteral("MenuFrameOptions"));
  SetMenu(menu);

  // A drag needs a document, an unblocked program and an active tool that allows dragging while in
  // use.
  FView->OnCanDrag = [this] { return Document() && !Blocked() && CanNavigate(TToolOption::SupportsDragWhileInUse); };
  FView->OnDrag = [this](QPoint Delta) { DragViewBox(Delta); };
  FView->OnWheel = [this](int Delta) { return WheelZoom(Delta); };
  FZoomBar->OnChange = [this](TQDLComboTrackBar* Sender) {
    // Percent becomes a scale: 200 gives 2.0.
    const float value = float(Sender->Value() / 100);
    if (!Updating()) WithZoomTool([value](IZoomTool& Zoom) { Zoom.ZoomTo(value); });
  };
  FAngleBar->OnChange = [this](TQDLComboTrackBar* Sender) {
    // The angle is rounded to whole degrees: 44.6 gives 45.
    const int32_t value = int32_t(std::lround(Sender->Value()));
    if (!Updating()) WithRotateTool([value](IRotateViewTool& Rotate) { Rotate.RotateTo(value); });
  };
  connect(FZoomInBtn, &QToolButton::clicked, this, [this] { WithZoomTool([](IZoomTool& Zoom) { Zoom.ZoomIn(); }); });
  connect(FZoomOutBtn, &QToolButton::clicked, this, [this] { WithZoomTool([](IZoomTool& Zoom) { Zoom.ZoomOut(); }); });

  FPreview.OnReady = [this](int32_t DocumentID, const QImage& Picture) {
    // The ID is compared again here, since the palette may have moved to another document after
    // the request.
    if (DocumentID != FDocumentID) return;
    FView->SetPicture(Picture);
    // A new picture may come at a new size, so the box is recomputed against it.
    UpdateViewBox(DocumentID);
  };
  // The picture is drawn again a little after the last size change.
  FResizeTimer = new QTimer(this);
  FResizeTimer->setSingleShot(true);
  // The timer is single-shot and restarts on every resize, so resizing the palette continuously
  // renders only once, 500 ms after the last change.
  FResizeTimer->setInterval(500);
  connect(FResizeTimer, &QTimer::timeout, this, [this] { UpdatePreview(FDocumentID); });

  // This registers the frame for TNavigatorFrameAccess, whose calls do nothing when no frame is
  // registered.
  TLiveFrame<TNavigatorFrame>::Frame = this;
  Subscribe({MessageClassOf<TDocumentsActiveChangedMessage>(), MessageClassOf<TKeyboardShortcutPressed>()},
            [this](const void*, const TMessage& Message) {
              if (const auto* pressed = dynamic_cast<const TKeyboardShortcutPressed*>(&Message)) {
                // Only custom shortcuts are handled here; NavigatorShortcut maps their IDs to
                // steps.
                if (pressed->ValueA() != TKeyboardShortcutKind::Custom) return;
                const TKeyboardShortcutId id = pressed->ValueB();
                return HandOver([this, id] { ShortcutPressed(id); });
              }
              // For an active-document change, ValueB carries the new document's ID.
              const int32_t next = static_cast<const TDocumentsActiveChangedMessage&>(Message).ValueB();
              HandOver([this, next] { SetDocument(next); });
            });
  UpdateControls();
}

std::shared_ptr<IDocument> TNavigatorFrame::Document() const {
  // A negative ID or a missing documents service yields no document.
  return FDocumentID >= 0 && FDocuments ? FDocuments->Get(FDocumentID) : nullptr;
}

// The bound is the whole view, so the fitted picture never spills out of it.
TSize TNavigatorFrame::PictureBound() const { return TSize{FView->width(), FView->height()}; }

void TNavigatorFrame::SetDocument(int32_t DocumentID) {
  // A repeat of the same ID changes nothing, so a repeated activation keeps the current picture.
  if (DocumentID == FDocumentID) return;
  FDocumentID = DocumentID;
  // The order matters here: the reset makes a picture still in flight for the old document fail
  // its generation check before the new request goes out.
  FPreview.Reset();
  FView->ClearPicture();
  UpdatePreview(DocumentID);
  UpdateControls();
}

void TNavigatorFrame::UpdatePreview(int32_t DocumentID) {
  // When disabled, no picture is requested and the controls are not refreshed here.
  if (DocumentID != FDocumentID || !FPreviewEnabled) return;
  const auto document = Document();
  if (document && document->Data())
    FPreview.Request(FDocumentID, *document->Data(), PictureBound(), document->Projection());
  UpdateControls();
}

void TNavigatorFrame::UpdateViewBox(int32_t DocumentID) {
  if (DocumentID != FDocumentID) return;
  const auto document = Document();
  TDocumentData* data = document ? document->Data() : nullptr;
  // Without document data, the old box stays as it is.
  if (data) FView->SetViewBox(ViewBoxOf(*document), QSizeF(data->Width(), data->Height()));
  UpdateControls();
}

void TNavigatorFrame::Reset(int32_t DocumentID) {
  // Calls for any other document are ignored.
  if (DocumentID == FDocumentID) FPreview.Reset();
}

// This gates only later UpdatePreview calls; the current picture stays.
void TNavigatorFrame::Enable(bool Value) { FPreviewEnabled = Value; }

void TNavigatorFrame::BuildGlyphMenu() {
  FGlyphMenu = new QMenu(this);
  FGlyphMenu->setObjectName(QStringLiteral("GlyphPopupMenu"));
  // There is one action per entry, in entry order; UpdateGlyphMenu matches states to actions by
  // that index.
  for (const TGlyphMenuEntry& entry : GlyphMenuEntries)
    FGlyphMenu
        ->addAction(Tr(entry.Show), this,
                    [this, command = entry.Command] {
                      // Blocked is checked when the action fires, not when the menu is built.
                      if (const auto commands = Service<IMenuCommandFactory>(); commands && !Blocked())
                        commands->Execute(command);
                    })
        ->setObjectName(QString::fromLatin1(entry.Name));
  // Enabled states and texts are refreshed just before each showing.
  connect(FGlyphMenu, &QMenu::aboutToShow, this, [this] { UpdateGlyphMenu(); });
}

void TNavigatorFrame::UpdateGlyphMenu() {
  const auto document = Document();
  const auto states = GlyphMenuStates(document ? document->Data() : nullptr);
  const QList<QAction*> actions = FGlyphMenu->actions();
  // The loop stops at the shorter of the action list and the state list.
  for (int i = 0; i < actions.size() && i < int(states.size()); ++i) {
    actions[i]->setEnabled(states[i].Enabled);
    // The text switches to the entry's Hide label while the item is shown.
    actions[i]->setText(Tr(states[i].Shown ? GlyphMenuEntries[i].Hide : GlyphMenuEntries[i].Show));
  }
}

bool TNavigatorFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FZoomGlyph || Watched == FAngleGlyph) {
    // A double click resets the glyph's control (zoom to actual pixels, rotation reset), and
    // returning true consumes the event.
    if (Event->type() == QEvent::MouseButtonDblClick && !Updating()) {
      if (Watched == FZoomGlyph)
        WithZoomTool([](IZoomTool& Zoom) { Zoom.ActualPixels(); });
      else
        WithRotateTool([](IRotateViewTool& Rotate) { Rotate.Reset(); });
      return true;
    }
    // The menu opens on release of the right button, at the cursor's screen position.
    if (Event->type() == QEvent::MouseButtonRelease && !Updating() && !Blocked() &&
        static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton) {
      FGlyphMenu->popup(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint());
      return true;
    }
  }
  return TPaletteFrame::eventFilter(Watched, Event);
}

void TNavigatorFrame::ShowOptions() {
  if (Blocked()) return;
  TNavigatorOptionsForm form(Service<IColorDialog>(), window());
  form.SetViewBoxLineColor(FView->ViewBoxColor);
  form.SetThick(FView->ViewBoxLineWidth == TViewBoxLineWidth::Thick);
  // A cancelled form leaves the line as it was.
  if (ExecModal(form) != QDialog::Accepted) return;
  SetViewBoxLine(form.ViewBoxLineColor(), form.Thick() ? TViewBoxLineWidth::Thick : TViewBoxLineWidth::Thin);
}

void TNavigatorFrame::SetViewBoxLine(const QColor& Color, TViewBoxLineWidth Width) {
  FView->ViewBoxColor = Color;
  FView->ViewBoxLineWidth = Width;
  FView->update();
}

void TNavigatorFrame::DragViewBox(QPoint Delta) {
  const auto document = Document();
  TDocumentData* data = document ? document->Data() : nullptr;
  const QRect picture = FView->PictureRect();
  // A null document, a picture with no width or a blocked program leaves the scroll untouched.
  if (!data || picture.width() <= 0 || Blocked()) return;
  // ViewBoxDragScroll gets the document and picture widths together with the window's scale, and
  // turns the picture-pixel step into a scroll position.
  const TPoint scroll = ViewBoxDragScroll(Delta.x(), Delta.y(), data->Width(), picture.width(), document->GetScale());
  document->Scroll(scroll.X, scroll.Y, TDocumentScrollOption::ToPosition);
  // The window is repainted whole, and the box follows at once rather than waiting for a new
  // picture.
  document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  UpdateViewBox(FDocumentID);
}

bool TNavigatorFrame::CanNavigate(TToolOption WhileInUse) const {
  const std::shared_ptr<ITool> tool = FTools ? FTools->GetActive() : nullptr;
  return velvorin::CanNavigate(tool.get(), WhileInUse);
}

void TNavigatorFrame::Navigate(const std::function<void()>& Work) { Service<ICommandFactory>()->Execute(false, Work); }

void TNavigatorFrame::WithZoomTool(const std::function<void(IZoomTool&)>& Work) {
  if (Updating() || Blocked() || !FTools || !Document() || !CanNavigate(TToolOption::SupportsZoomWhileInUse)) return;
  Navigate([this, &Work] {
    if (const auto zoom = std::dynamic_pointer_cast<IZoomTool>(FTools->GetTool(TToolName::Zoom))) {
      // Tool work runs inside TOwnWritesScope, the same scope UpdateControls uses when it writes
      // the bars.
      TOwnWritesScope update(this);
      Work(*zoom);
    }
  });
  // The box is refreshed even when no zoom tool was found.
  UpdateViewBox(FDocumentID);
}

void TNavigatorFrame::WithRotateTool(const std::function<void(IRotateViewTool&)>& Work) {
  if (Updating() || Blocked() || !FTools || !Document() || !CanNavigate(TToolOption::SupportsRotateViewWhileInUse))
    return;
  Navigate([this, &Work] {
    if (const auto rotate = std::dynamic_pointer_cast<IRotateViewTool>(FTools->GetTool(TToolName::RotateView))) {
      TOwnWritesScope update(this);
      Work(*rotate);
    }
  });
  UpdateViewBox(FDocumentID);
}

bool TNavigatorFrame::WheelZoom(int Delta) {
  const auto preferences = Service<IPreferences>();
  const auto wheelPreference = [&preferences](TPreferencesEntry Entry, bool Default) {
    return preferences->GetValueAs<bool>(Entry, Default);
  };
  // Every refusal returns false, so the wheel event goes on to the parent.
  if (Delta == 0 || Updating() || Blocked() || !Document() ||
      !wheelPreference(TPreferencesEntry::MouseWheelZoom, true) || !CanNavigate(TToolOption::SupportsZoomWhileInUse))
    return false;
  // This is checked here because WithZoomTool does nothing silently when no zoom tool exists; the
  // turn would then count as taken with no effect.
  if (!FTools || !std::dynamic_pointer_cast<IZoomTool>(FTools->GetTool(TToolName::Zoom))) return false;
  // The invert preference flips which direction zooms in.
  const bool in = WheelZoomsIn(Delta, wheelPreference(TPreferencesEntry::MouseWheelInvert, false));
  WithZoomTool([in](IZoomTool& Zoom) { in ? Zoom.ZoomIn() : Zoom.ZoomOut(); });
  return true;
}

void TNavigatorFrame::RotateToAngle(int Degrees) { FAngleBar->SetValue(Degrees); }

// TurnedAngle works from the bar's current value, not from the document.
void TNavigatorFrame::RotateBy(int Degrees) { RotateToAngle(TurnedAngle(FAngleBar->Value(), Degrees)); }

void TNavigatorFrame::ShortcutPressed(TKeyboardShortcutId Id) {
  using S = TNavigatorStep;
  // FBottom is disabled whenever no document is followed (see UpdateControls), so shortcuts do
  // nothing then.
  if (!FBottom->isEnabled() || Blocked()) return;
  const TNavigatorShortcut shortcut = NavigatorShortcut(Id);
  switch (shortcut.Step) {
    case S::None:
      return;
    case S::ZoomIn:
      return WithZoomTool([](IZoomTool& Zoom) { Zoom.ZoomIn(); });
    case S::ZoomOut:
      return WithZoomTool([](IZoomTool& Zoom) { Zoom.ZoomOut(); });
    case S::RotateBy:
    case S::RotateTo:
      // The tool is checked before the bar is set; otherwise a refused turn would leave the bar
      // showing an angle the view never took.
      if (!CanNavigate(TToolOption::SupportsRotateViewWhileInUse)) return;
      return shortcut.Step == S::RotateBy ? RotateBy(shortcut.Degrees) : RotateToAngle(shortcut.Degrees);
  }
}

void TNavigatorFrame::UpdateControls() {
  TOwnWritesScope update(this);
  const auto document = Document();
  FBottom->setEnabled(document != nullptr);
  // The scale is shown as percent; with no document the bars rest at 100 and 0.
  FZoomBar->SetValue(document ? document->GetScale() * 100 : 100);
  FAngleBar->SetValue(document ? document->GetAngle() : 0);
  // The picture is also cleared when the followed document is gone.
  if (!document) FView->ClearPicture();
}

void TNavigatorFrame::resizeEvent(QResizeEvent* Event) {
  TPaletteFrame::resizeEvent(Event);
  // The picture is redrawn only while a document is followed.
  if (FDocumentID >= 0) FResizeTimer->start();
}

bool TNavigatorFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // The current line is passed as the default, so entries missing from Values keep their present
  // values.
  const TViewBoxLine line = LoadViewBoxLine(*Values, {ToColorRGB8(FView->ViewBoxColor), FView->ViewBoxLineWidth});
  FView->ViewBoxColor = ToQColor(line.Color);
  FView->ViewBoxLineWidth = line.Width;
  return true;
}

bool TNavigatorFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  // The line is saved in the same form that LoadSession reads back.
  SaveViewBoxLine(*Values, {ToColorRGB8(FView->ViewBoxColor), FView->ViewBoxLineWidth});
  return true;
}

}  // namespace velvorin
