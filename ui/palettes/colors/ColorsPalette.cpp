/*
 * Keeps the Colors palette's controls and the current-colours service in step, in both directions.
 * The constructor builds the view and hands the colour pair to a TColorSelectorBinding. It wires
 * the wheel, cube and channel bars to SetActiveColor and the clone button to the service's clone
 * mode, then subscribes to colour, start-up, brush and shortcut messages. Listen turns each
 * message into a HandOver of UpdateColors, UpdateCloneMode or UpdateCloneModeEnabled. Refreshes
 * run inside TOwnWritesScope, and the control callbacks act only while Updating() is false. The
 * history timer turns each run of changes into one recent-colours entry.
 */
#include "ui/palettes/colors/ColorsPalette.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>

#include "paintcore/BrushOperators.h"
#include "paintcore/PaintCore.h"
#include "platform/AsciiText.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/Log.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/controls/ColorPicker.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/ColorTrackBar.h"
#include "ui/controls/SpeedButton.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/Colors.h"

namespace velvorin {

TColorsFrame::TColorsFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("colors"), QStringLiteral("Colors")) {
  // The starting size is 230 by 230, while the minimum of 230 by 170 matches the view's own
  // minimum, so the view is never squeezed below the size its fixed bottom rows need.
  resize(230, 230);
  SetMinSize(QPoint(230, 170));
  FColors = Service<IColors>();
  FColorsHistory = Service<IColorsHistory>();
  FFrames = Service<IFrames>();
  FView = new TColorsPaletteView(this);
  FView->setGeometry(rect());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  FSelectorBinding =
      std::make_unique<TColorSelectorBinding>(FView->ColorSelector, FColors, FColorsHistory, Service<IColorDialog>(),
                                              [this] { return !Updating() && !Blocked(); });
  for (TQDLColorTrackBarEdit* bar : {FView->ColorRedBar, FView->ColorGreenBar, FView->ColorBlueBar})
    bar->OnChange = [this](TQDLTrackBarEdit* Sender) {
      // The bar's whole Color() becomes the active colour, not just its channel value; a refresh
      // that moves the bar is ignored through Updating().
      if (!Updating()) SetActiveColor(static_cast<TQDLColorTrackBarEdit*>(Sender)->Color());
    };
  FView->ColorPicker->OnChanged = [this](TQDLColorPicker* Sender) {
    if (!Updating()) SetActiveColor(Sender->Value());
  };
  // The preview only feeds the Info palette; it never changes the active colour.
  FView->ColorPicker->OnPreview = [this](TQDLColorPicker*, TAlphaColor Color) { ColorPickerPreview(Color); };
  connect(FView->CloneModeBtn, &QToolButton::clicked, this, [this] {
    if (!Updating() && FColors) {
      // The scope keeps the resulting clone-mode message from pressing the button back while the
      // service is being set.
      TOwnWritesScope update(this);
      FColors->SetCloneMode(FView->CloneModeBtn->IsPressed());
    }
  });

  // Every SetActiveColor restarts this 250 ms timer. The tick only stops it once no mouse button
  // is down, so a drag is polled every 250 ms until release.
  FHistoryTimer.setInterval(250);
  connect(&FHistoryTimer, &QTimer::timeout, this, [this] { ColorsHistoryTimerTick(); });

  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName(QStringLiteral("FramePopupMenu"));
  // The two style actions are checkable but not grouped. Their checks are set from the picker's
  // real style each time the menu opens, as wired below.
  QAction* wheel = FPopupMenu->addAction(Tr("Color Wheel"));
  wheel->setObjectName(QStringLiteral("MenuColorPickerWheel"));
  wheel->setCheckable(true);
  QAction* quad = FPopupMenu->addAction(Tr("Hue Cube"));
  quad->setObjectName(QStringLiteral("MenuColorPickerQuad"));
  quad->setCheckable(true);
  FPopupMenu->addSeparator();
  FPopupMenu->addAction(Tr("Copy Color as HTML"), this, [this] { CopyColor(true); })
      ->setObjectName(QStringLiteral("MenuCopyColorAsHtml"));
  FPopupMenu->addAction(Tr("Copy Color as Hex Code"), this, [this] { CopyColor(false); })
      ->setObjectName(QStringLiteral("MenuCopyColorAsHex"));
  connect(wheel, &QAction::triggered, this, [this] { FView->ColorPicker->SetStyle(TQDLColorPickerStyle::Wheel); });
  connect(quad, &QAction::triggered, this, [this] { FView->ColorPicker->SetStyle(TQDLColorPickerStyle::Quad); });
  connect(FPopupMenu, &QMenu::aboutToShow, this, [this, wheel, quad] {
    wheel->setChecked(FView->ColorPicker->Style() == TQDLColorPickerStyle::Wheel);
    quad->setChecked(FView->ColorPicker->Style() == TQDLColorPickerStyle::Quad);
  });
  setContextMenuPolicy(Qt::CustomContextMenu);
  // A blocked palette shows no context menu.
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    if (!Blocked()) FPopupMenu->popup(mapToGlobal(At));
  });
  SetMenu(FPopupMenu);

  // Publishes this frame as the live Colors frame that TColorsFrameBlockablePalette blocks and
  // unblocks.
  TLiveFrame<TColorsFrame>::Frame = this;
  Subscribe({MessageClassOf<TColorsColorChanged>(), MessageClassOf<TColorsActiveChanged>(),
             MessageClassOf<TColorsCloneModeChanged>(), MessageClassOf<TStartupShutdownTaskExecutedMessage>(),
             MessageClassOf<TBrushVariantChangedMessage>(), MessageClassOf<TBrushLibraryActiveChangedMessage>(),
             MessageClassOf<TKeyboardShortcutPressed>()},
            [this](const void*, const TMessage& Message) { Listen(Message); });
  // Initial sync; both calls return at once when no colour service is registered.
  UpdateColors();
  UpdateCloneMode();
}

TColorsFrame::~TColorsFrame() = default;

void TColorsFrame::Listen(const TMessage& Message) {
  const auto& type = typeid(Message);
  if (type == typeid(TColorsColorChanged) || type == typeid(TColorsActiveChanged)) {
    HandOver([this] { UpdateColors(); });
  } else if (type == typeid(TColorsCloneModeChanged)) {
    HandOver([this] { UpdateCloneMode(); });
  } else if (type == typeid(TStartupShutdownTaskExecutedMessage)) {
    // Only the session-init task re-syncs the colours and the clone mode; other start-up and
    // shutdown tasks are ignored.
    if (static_cast<const TStartupShutdownTaskExecutedMessage&>(Message).Value() == TStartupShutdownTask::SessionInit)
      HandOver([this] {
        UpdateColors();
        UpdateCloneMode();
      });
  } else if (type == typeid(TBrushLibraryActiveChangedMessage)) {
    HandOver([this] { UpdateCloneModeEnabled(); });
  } else if (type == typeid(TBrushVariantChangedMessage)) {
    // Only a change of the variant's settings can change its brush type, method or category, which
    // decide whether cloning is offered.
    if (static_cast<const TBrushVariantChangedMessage&>(Message).ValueB() == TBrushVariantChangedContent::Settings)
      HandOver([this] { UpdateCloneModeEnabled(); });
  } else if (type == typeid(TKeyboardShortcutPressed)) {
    const auto& pressed = static_cast<const TKeyboardShortcutPressed&>(Message);
    if (pressed.ValueA() != TKeyboardShortcutKind::Custom) return;
    // The id is copied because the message reference does not outlive this call, while the
    // handed-over lambda runs later.
    const TKeyboardShortcutId id = pressed.ValueB();
    HandOver([this, id] {
      // Blocking is checked when the handed-over work runs, not when the shortcut arrives.
      if (Blocked()) return;
      if (id == GetCustomShortcutId(TKeyboardShortcutsCustom::SwapColors)) SwapColors();
      if (id == GetCustomShortcutId(TKeyboardShortcutsCustom::ShowForegroundColorSelector)) EditColor(true);
      if (id == GetCustomShortcutId(TKeyboardShortcutsCustom::ShowBackgroundColorSelector)) EditColor(false);
    });
  }
}

void TColorsFrame::UpdateColors() {
  if (!FColors) return;
  TOwnWritesScope update(this);
  FSelectorBinding->Show();
  // Service colours gain alpha 255 here, e.g. R 255, G 128, B 0 becomes 0xFFFF8000, which sets the
  // picker and the bars (red 255, green 128, blue 0).
  const TAlphaColor active = ToAlphaColor(FColors->GetActiveColor());
  FView->ColorPicker->SetValue(active);
  for (TQDLColorTrackBarEdit* bar : {FView->ColorRedBar, FView->ColorGreenBar, FView->ColorBlueBar})
    bar->SetColor(active);
}

void TColorsFrame::UpdateCloneMode() {
  if (!FColors) return;
  TOwnWritesScope update(this);
  const bool clone = FColors->GetCloneMode();
  FView->CloneModeBtn->SetIsPressed(clone);
  // Painting takes its colour from the clone source: the colours are drawn faded.
  FSelectorBinding->ShowCloneMode();
  // With clone mode on, a new effect parented to the picker draws it at half opacity. With it off,
  // nullptr removes the effect, and Qt deletes the previous effect it owned.
  auto* effect = clone ? new QGraphicsOpacityEffect(FView->ColorPicker) : nullptr;
  if (effect) effect->setOpacity(0.5);
  FView->ColorPicker->setGraphicsEffect(effect);
}

void TColorsFrame::UpdateCloneModeEnabled() {
  TOwnWritesScope update(this);
  const auto library = Service<IBrushLibrary>();
  const auto variant = library->GetVariant(library->GetActiveVariant());
  const auto paintCore = Service<IPaintCore>();
  // Without an initialized paint core, or without a variant, clones stays false and the button is
  // disabled.
  TPaintCore* engine = InitializedPaintCore(paintCore.get());
  bool clones = false;
  if (variant && engine) {
    const TPaintCoreBrushSettings settings = variant->GetSettings();
    // Cloning is offered only when the feature set for the brush's type, method and category
    // contains CloneColor.
    clones = engine->BrushOperators()
                 .Features(settings.General_BrushType, settings.General_BrushMethod, settings.General_BrushCategory)
                 .Contains(TPaintCoreFeature::CloneColor);
  }
  FView->CloneModeBtn->setEnabled(clones);
}

void TColorsFrame::ColorPickerPreview(TAlphaColor Color) {
  // 0 means no colour under the pointer: only the colour field is reset, without asking the Info
  // palette to show.
  if (Color != 0)
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Color}, ToColorRGB8(Color));
  else
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Color}, TColorRGB8{});
}

void TColorsFrame::SetActiveColor(TAlphaColor Color) {
  if (!FColors) return;
  {
    // The change message refreshes the other controls, not this one back.
    TOwnWritesScope update(this);
    // ToColorRGB8 drops the alpha, so the service keeps only red, green and blue.
    FColors->SetActiveColor(ToColorRGB8(Color));
  }
  // Runs after the scope closes and refreshes every control from the service. A green-bar change
  // to 200 thus also moves the picker to 0xFF00C800.
  UpdateColors();
  StartColorsHistoryTimer();
}

void TColorsFrame::ColorsHistoryTimerTick() {
  // One entry per drag: only once the mouse button is up.
  if (QApplication::mouseButtons() != Qt::NoButton) return;
  FHistoryTimer.stop();
  // The entry is the active colour at release time, not each intermediate drag colour.
  if (FColorsHistory && FColors) FColorsHistory->AddItem(FColors->GetActiveColor());
}

void TColorsFrame::SwapColors() { FSelectorBinding->Swap(); }

void TColorsFrame::ResetColors() { FSelectorBinding->Reset(); }

void TColorsFrame::EditColor(bool Foreground) { FSelectorBinding->Edit(Foreground); }

std::string TColorsFrame::ActiveColorText(bool Html) {
  // Without a service the text falls back to black. Html wraps it as color="#102030", plain gives
  // 102030.
  const std::string hex = FColors ? ColorToHex(FColors->GetActiveColor()) : std::string("000000");
  return Html ? "color=\"#" + hex + "\"" : hex;
}

void TColorsFrame::CopyColor(bool Html) {
  // If the application has no clipboard, only a warning is logged and nothing is copied.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(ActiveColorText(Html)));
  else
    TLog<TColorsFrame>::Warning("Clipboard service is not supported");
}

bool TColorsFrame::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // The match ignores case, so "qUaD" selects the cube. Any other value, e.g. "Triangle", selects
  // the wheel, and a missing key leaves the style unchanged.
  if (const auto it = Values->find("Colors.ColorPicker"); it != Values->end())
    FView->ColorPicker->SetStyle(SameAsciiText(it->second, "Quad") ? TQDLColorPickerStyle::Quad
                                                                   : TQDLColorPickerStyle::Wheel);
  // True even when the key is absent; only a null map fails.
  return true;
}

bool TColorsFrame::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  (*Values)["Colors.ColorPicker"] = FView->ColorPicker->Style() == TQDLColorPickerStyle::Quad ? "Quad" : "Wheel";
  return true;
}

}  // namespace velvorin
