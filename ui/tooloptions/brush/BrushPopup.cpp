/*
 * Builds and runs the floating brush panel: a colour wheel inside a rotation ring, a zoom slider,
 * three buttons and two history strips, each at fixed coordinates in a fixed-size frame. User
 * edits go out from the controls' callbacks to IColors, to the brush library, or through
 * ICommandFactory to the view tools. UpdateControls and MessageListener bring state back into the
 * controls. The shared counter FUpdateCount is raised around every change the frame makes itself,
 * so the controls' own change callbacks ignore that echo instead of writing the value straight
 * back. TBrushPopupFrameAccess builds a new popup window holding one frame at each Show and closes
 * it on Hide.
 */
#include "ui/tooloptions/brush/BrushPopup.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Thread.h"
#include "platform/TypeName.h"
#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/ColorsHistory.h"
#include "presets/interfaces/PresetPreview.h"
#include "platform/ui/SvgImageList.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/AngleEdit.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSetView.h"
#include "ui/controls/PresetHistory.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TrackBar.h"
#include "ui/tooloptions/OptionRows.h"
#include "ui/tooloptions/PresetBoxBinding.h"

namespace velvorin {

namespace {

constexpr int ResetRotationImage = 70;
constexpr int SwapColorsImage = 71;
constexpr int ActualPixelsImage = 72;

// Makes a 23 by 22 transparent button at At with a translated tooltip; the icon is set only when
// the shared resources exist, otherwise the button has no image.
QAbstractButton* PopupButton(QWidget* Parent, const char* Name, int Image, const char* Hint, QPoint At) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setGeometry(At.x(), At.y(), 23, 22);
  button->setToolTip(QString::fromStdString(TranslateText(Hint)));
  if (TSharedResources* shared = TSharedResources::Instance()) {
    button->setIcon(shared->ButtonImages->Icon(Image));
    button->setIconSize(QSize(16, 16));
  }
  return button;
}

// Packs an RGB colour into 32 bits with the top byte full and red, green and blue below it, e.g. R
// 0x12, G 0x34, B 0x56 gives 0xFF123456.
TAlphaColor Opaque(const TColorRGB8& Color) {
  return 0xFF000000u | (TAlphaColor(Color.R) << 16) | (TAlphaColor(Color.G) << 8) | TAlphaColor(Color.B);
}

}  // namespace

TBrushPopupFrame::TBrushPopupFrame(std::shared_ptr<IDocuments> Documents, std::shared_ptr<TToolsHelper> Tools,
                                   std::shared_ptr<IColors> Colors, std::shared_ptr<ICommandFactory> CommandFactory,
                                   QWidget* Parent, TBrushPopupHistories Histories)
    : QFrame(Parent),
      FDocuments(std::move(Documents)),
      FToolsHelper(std::move(Tools)),
      FColors(std::move(Colors)),
      FCommandFactory(std::move(CommandFactory)),
      FHistories(std::move(Histories)) {
  setObjectName(QStringLiteral("BrushPopupFrame"));
  setFixedSize(FrameWidth, FrameHeight);
  FSwapColorsBtn = PopupButton(this, "SwapColorsBtn", SwapColorsImage, "Switch colors", {8, 8});
  FResetRotationBtn = PopupButton(this, "ResetRotationBtn", ResetRotationImage, "Reset view rotation", {209, 8});
  // The ring around the wheel turns the view; the wheel inside sets the colour.
  FRotationEdit = new TQDLAngleEdit(this);
  FRotationEdit->setObjectName(QStringLiteral("RotationEdit"));
  // The angle edit covers the whole 224 by 224 square; the picker is created after it and inset 20
  // pixels on each side, so as the later sibling it lies over the ring's centre.
  FRotationEdit->setGeometry(8, 8, 224, 224);
  FColorPicker = new TQDLColorPicker(this);
  FColorPicker->setObjectName(QStringLiteral("ColorPicker"));
  FColorPicker->SetStyle(TQDLColorPickerStyle::Wheel);
  FColorPicker->setGeometry(28, 28, 184, 184);
  FZoomBar = new TQDLTrackBar(this);
  FZoomBar->setObjectName(QStringLiteral("ZoomBar"));
  FZoomBar->setOrientation(Qt::Horizontal);
  FZoomBar->setRange(ZoomMin, ZoomMax);
  FZoomBar->setGeometry(8, 239, 197, 19);
  FResetZoomBtn = PopupButton(this, "ResetZoomBtn", ActualPixelsImage, "Actual pixels", {209, 237});
  FBrushHistory = new TQDLPresetHistory(this);
  FBrushHistory->setObjectName(QStringLiteral("BrushHistory"));
  FBrushHistory->setGeometry(8, 262, 224, 26);
  FBrushHistory->SetItemSize(26);
  FColorsHistory = new TQDLColorSetView(this);
  FColorsHistory->setObjectName(QStringLiteral("ColorsHistory"));
  FColorsHistory->setGeometry(8, 293, 224, 15);
  FColorsHistory->SetSwatchSize(TQDLColorSetViewSwatchSize::Tiny);
  BindHistories();
  connect(FSwapColorsBtn, &QAbstractButton::clicked, this, [this] {
    GuardFramework("TBrushPopupFrame", [&] {
      // Ignored while the frame is applying values itself or when there is no colour service;
      // after the scope closes, UpdateControls (which raises the counter on its own) reloads the
      // wheel from the swapped foreground.
      if (FUpdateCount != 0 || !FColors) return;
      {
        TUpdateCountScope guard(FUpdateCount);
        FColors->SwapColors();
        // This flag makes the destructor record the active colour in the colours history.
        FColorChanged = true;
      }
      UpdateControls();
    });
  });

  FColorPicker->OnChanged = [this](TQDLColorPicker* Picker) {
    GuardFramework("TBrushPopupFrame", [&] {
      // Skips the callback that SetValue fires from UpdateControls or MessageListener, so a colour
      // loaded into the wheel is not taken as a user choice.
      if (FUpdateCount != 0 || !FColors) return;
      TUpdateCountScope guard(FUpdateCount);
      const TAlphaColor c = Picker->Value();
      FColors->SetActiveColor(TColorRGB8{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)});
      FColorChanged = true;
    });
  };
  FRotationEdit->OnChanged = [this](TQDLAngleEdit* Edit) {
    GuardFramework("TBrushPopupFrame", [&] {
      // Only user drags reach the document, and each one dims the panel.
      if (FUpdateCount == 0) RotateDocument(Edit->Value(), true);
    });
  };
  connect(FZoomBar, &QSlider::valueChanged, this, [this](int Position) {
    GuardFramework("TBrushPopupFrame", [&] {
      // The slider position is turned into a percentage by FZoomMapping; ZoomDocument then turns
      // the percentage into a scale factor.
      if (FUpdateCount == 0) ZoomDocument(FZoomMapping.ValueOf(Position), true);
    });
  });
  connect(FResetRotationBtn, &QAbstractButton::clicked, this, [this] {
    GuardFramework("TBrushPopupFrame", [&] {
      if (FUpdateCount != 0) return;
      {
        // The ring goes back to 0 under the scope, so its OnChanged neither rotates nor dims; the
        // view is then reset directly, without dimming.
        TUpdateCountScope guard(FUpdateCount);
        FRotationEdit->SetValue(0);
      }
      RotateDocument(0, false);
    });
  });
  connect(FResetZoomBtn, &QAbstractButton::clicked, this, [this] {
    GuardFramework("TBrushPopupFrame", [&] {
      if (FUpdateCount != 0) return;
      {
        TUpdateCountScope guard(FUpdateCount);
        // The zoom reset works the same way: the slider moves to the position of 100 %, then the
        // view goes to actual pixels without dimming.
        FZoomBar->setValue(FZoomMapping.PositionOf(100));
      }
      ZoomDocument(100, false);
    });
  });
  // Every 250 ms the timer checks whether the left button is still held; see DimResetTimerTimer.
  FDimResetTimer.setInterval(250);
  connect(&FDimResetTimer, &QTimer::timeout, this,
          [this] { GuardFramework("TBrushPopupFrame", [this] { DimResetTimerTimer(); }); });
  if (FHistories.Messenger) {
    TMessageListener listener;
    listener.Method = [this](const void* Sender, const TMessage& Message) { MessageListener(Sender, Message); };
    // Only these two message classes arrive, and MessageListener tells them apart.
    FMessageSubscriptions.Subscribe(*FHistories.Messenger, listener,
                                    {MessageClassOf<TColorsColorChanged>(), MessageClassOf<TColorsHistoryChanged>()});
  }
  UpdateControls();
}

TBrushPopupFrame::~TBrushPopupFrame() {
  // Unsubscribing first stops later messages from reaching a frame that is being destroyed.
  if (FHistories.Messenger) FMessageSubscriptions.Unsubscribe(*FHistories.Messenger);
  // Runs once per popup, so many wheel moves in one session add a single entry: the colour that is
  // active at close.
  if (FColorChanged && FColors && FHistories.ColorsHistory)
    GuardFramework("TBrushPopupFrame", [this] { FHistories.ColorsHistory->AddItem(FColors->GetActiveColor()); });
}

void TBrushPopupFrame::BindHistories() {
  // Reports 0 items when no brush history is set, which leaves the strip empty.
  FBrushHistory->OnGetItemsCount = [this] {
    return FHistories.BrushHistory ? int(FHistories.BrushHistory->ItemCount()) : 0;
  };
  FBrushHistory->OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
    // ID is reset first, so an index outside the history yields an empty ID rather than leftover
    // data.
    ID = {};
    if (FHistories.BrushHistory && Index >= 0 && Index < int(FHistories.BrushHistory->ItemCount()))
      ID = FHistories.BrushHistory->GetItem(Index);
  };
  FBrushHistory->OnGetItemPreview = [this](TQDLPresetHistoryItem* Item, QSize& Size) -> QImage {
    if (!FHistories.Preview) return {};
    TPreviewSettings settings = TPreviewSettings::Default();
    // A zero or negative requested size keeps the default preview size.
    if (Size.width() > 0 && Size.height() > 0) settings.Size = {Size.width(), Size.height()};
    // The picture of the brush in the first category that holds it.
    if (FHistories.Brushes)
      for (const auto& category : FHistories.Brushes->Categories())
        if (category->GetVariant(Item->ID))
          return PresetImage(FHistories.Preview->GetBrushPreview(category->Id(), Item->ID, settings));
    return PresetImage(FHistories.Preview->GetBrushVariantPreview(Item->ID, settings));
  };
  FBrushHistory->OnItemClick = [this](TQDLPresetHistoryItem* Item) {
    GuardFramework("TBrushPopupFrame", [&] {
      // A click on a brush that the library no longer holds is dropped.
      if (FUpdateCount != 0 || !FHistories.Brushes || !FHistories.Brushes->GetVariant(Item->ID)) return;
      TUpdateCountScope guard(FUpdateCount);
      FHistories.Brushes->SetActiveVariant(Item->ID);
    });
  };
  FColorsHistory->OnGetSwatch = [this](TQDLColorSetView*, int Index) -> TAlphaColor {
    const auto& history = FHistories.ColorsHistory;
    // A missing history or an out-of-range index gives 0, a value whose alpha byte is empty.
    if (!history || Index < 0 || Index >= history->ItemCount()) return 0;
    return Opaque(history->GetItem(Index));
  };
  FColorsHistory->OnSelectSwatch = [this](TQDLColorSetView*, int Index) {
    GuardFramework("TBrushPopupFrame", [&] {
      const auto& history = FHistories.ColorsHistory;
      if (FUpdateCount != 0 || !FColors || !history || Index < 0 || Index >= history->ItemCount()) return;
      // Copied before AddItem, which may reorder the history so that Index no longer points at
      // this colour.
      const TColorRGB8 color = history->GetItem(Index);
      {
        TUpdateCountScope guard(FUpdateCount);
        FColors->SetActiveColor(color);
        // Chosen again, it moves to the front.
        history->AddItem(color);
      }
      UpdateControls();
    });
  };
}

void TBrushPopupFrame::MessageListener(const void*, const TMessage& Message) {
  // The only other subscribed class is the colours history change, for which just the swatch count
  // is reset.
  const bool color = dynamic_cast<const TColorsColorChanged*>(&Message) != nullptr;
  // The work may run later; the QPointer turns null if the frame is deleted first, and the work
  // then does nothing.
  QPointer<TBrushPopupFrame> self(this);
  auto work = [self, color] {
    if (!self) return;
    GuardFramework("TBrushPopupFrame", [&] {
      // Held so that loading the wheel does not fire its OnChanged and mark the colour as chosen
      // in the popup.
      TUpdateCountScope guard(self->FUpdateCount);
      if (color && self->FColors)
        self->FColorPicker->SetValue(Opaque(self->FColors->GetForegroundColor()));
      else if (self->FHistories.ColorsHistory)
        self->FColorsHistory->SetSwatchCount(self->FHistories.ColorsHistory->ItemCount());
    });
  };
  // The widgets are touched only on the main thread; calls from other threads hand the work to
  // Synchronize.
  if (IsMainThread())
    work();
  else
    Synchronize(work);
}

void TBrushPopupFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // While dimmed, the panel is also painted at half opacity, on top of the half window opacity
  // that Dim sets.
  painter.setOpacity(FDimmed ? 0.5 : 1.0);
  painter.setPen(GetStyleQColor(StyleColor::PanelBorder));
  painter.setBrush(GetStyleQColor(StyleColor::WindowBackground));
  // Shrunk by one pixel because drawRect with a pen covers the right and bottom edge pixels, which
  // would otherwise fall outside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TBrushPopupFrame::UpdateControls() {
  // Every control below is set by the frame itself; the scope keeps their callbacks from sending
  // the values back to the document or the colours.
  TUpdateCountScope guard(FUpdateCount);
  const auto document = FDocuments ? FDocuments->GetActive() : nullptr;
  FRotationEdit->SetValue(document ? float(document->GetAngle()) : 0.0f);
  // The document scale is a factor and the slider works in percent: scale 0.5 gives 50, which is
  // then mapped to a slider position; with no document the slider shows 100.
  FZoomBar->setValue(FZoomMapping.PositionOf(document ? document->GetScale() * 100.0 : 100.0));
  if (FColors) FColorPicker->SetValue(Opaque(FColors->GetForegroundColor()));
  FBrushHistory->BuildItems();
  FColorsHistory->SetSwatchCount(FHistories.ColorsHistory ? FHistories.ColorsHistory->ItemCount() : 0);
}

void TBrushPopupFrame::Dim() {
  FDimmed = true;
  setWindowOpacity(0.5);
  update();
  // start restarts a running timer, so continued dragging keeps pushing the first check 250 ms
  // further away.
  FDimResetTimer.start();
}

void TBrushPopupFrame::DimResetTimerTimer() {
  // While the left button is down the panel stays dimmed and the timer keeps running; the first
  // tick after release restores full opacity.
  if (QApplication::mouseButtons() & Qt::LeftButton) return;
  FDimResetTimer.stop();
  FDimmed = false;
  setWindowOpacity(1.0);
  update();
}

void TBrushPopupFrame::RotateDocument(double Value, bool DimPanel) {
  if (DimPanel) Dim();
  if (!FCommandFactory || !FToolsHelper) return;
  auto tools = FToolsHelper;
  // Rounded to whole degrees, with halves away from zero: 44.5 gives 45 and -44.5 gives -45.
  const auto angle = static_cast<int32_t>(std::lround(Value));
  // The tool call runs inside the command with the counter raised, so control callbacks fired
  // while the view turns are ignored.
  FCommandFactory->Execute(false, [this, tools, angle] {
    TUpdateCountScope guard(FUpdateCount);
    if (const auto tool = tools->GetTool<IRotateViewTool>()) tool->RotateTo(angle);
  });
}

void TBrushPopupFrame::ZoomDocument(double Value, bool DimPanel) {
  if (DimPanel) Dim();
  if (!FCommandFactory || !FToolsHelper) return;
  auto tools = FToolsHelper;
  FCommandFactory->Execute(false, [this, tools, Value] {
    TUpdateCountScope guard(FUpdateCount);
    // Percent to factor: 250 becomes 2.5; nothing happens if the helper has no zoom tool.
    if (const auto tool = tools->GetTool<IZoomTool>()) tool->ZoomTo(float(Value / 100.0));
  });
}

// Closing the popup here also deletes the frame, so its colour history entry is still written.
TBrushPopupFrameAccess::~TBrushPopupFrameAccess() { Hide(); }

void TBrushPopupFrameAccess::Show() {
  // At most one popup exists: an open one is closed before the new one is built.
  Hide();
  auto* popup = new QFrame(nullptr, Qt::Popup | Qt::FramelessWindowHint);
  popup->setObjectName(QStringLiteral("BrushPopup"));
  // Closing deletes the window and, as its child, the frame, which then runs its destructor.
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new TBrushPopupFrame(FDocuments, FTools, FColors, FCommandFactory, popup, FHistories);
  layout->addWidget(frame);
  popup->adjustSize();
  // Centred on the pointer, kept on its screen.
  QPoint at = QCursor::pos() - QPoint(popup->width() / 2, popup->height() / 2);
  // Example: a pointer at x 50 with a 240 wide popup gives x -70, which the clamp below lifts to
  // the screen's left edge.
  if (const QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
    const QRect area = screen->availableGeometry();
    // max keeps the upper bound at least as large as the lower one when the popup is wider or
    // taller than the area; clamp then always gets a valid range and the popup keeps to the left
    // or top edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - popup->height())));
  }
  popup->move(at);
  popup->show();
  // FPopup is a QPointer, so it turns null by itself once the popup is deleted, and Hide and Frame
  // then see no popup.
  FPopup = popup;
}

void TBrushPopupFrameAccess::Hide() {
  // WA_DeleteOnClose deletes the window after close, possibly later, so the pointer is cleared at
  // once.
  if (FPopup) FPopup->close();
  FPopup = nullptr;
}

TBrushPopupFrame* TBrushPopupFrameAccess::Frame() const {
  return FPopup ? FPopup->findChild<TBrushPopupFrame*>() : nullptr;
}

}  // namespace velvorin
