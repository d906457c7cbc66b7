/*
 * Hosts one open document: a TDocumentViewer fills the window, and this class wires the viewer's
 * mouse, scroll, zoom, rotate and layer events to the tools and the navigator. It also carries out
 * the document operations (update, scroll, select, grid, convert, zoom) through the viewer.
 * Services are resolved from the container in the constructor. InitData hands the document to the
 * frame and its handle, and InitDocumentViewer then applies preferences and shows it. A mouse
 * press picks a tool, possibly a temporary one, and keeps it in FMousePressedTool until release,
 * so the moves and the release reach that same tool.
 */
#include "ui/mainwindow/DocumentFrame.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLocale>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "document/DocumentData.h"
#include "document/GridAccess.h"
#include "document/ToolSettings.h"
#include "services/StartupShutdown.h"
#include "input/interfaces/PenTablet.h"
#include "platform/ui/CursorTable.h"
#include "services/Log.h"
#include "services/Preferences.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "tessel/display/GridGuidesOverlay.h"
#include "tessel/display/MarchingAnts.h"
#include "tools/BestTool.h"
#include "tools/EventHelper.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/mainwindow/DocumentHandle.h"
#include "ui/mainwindow/DocumentStatusBar.h"
#include "workspace/interfaces/Frames.h"
#include "ui/mainwindow/menucommands/SaveDocumentHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"

namespace velvorin {

namespace {
using Log = TLog<TDocumentFrame>;

// Atomic, so IDs stay unique even if frames are created from several threads. It starts at 0, so
// the first ID is 1.
std::atomic<int32_t> GDocumentIDCounter{0};

// Zoom steps of the wheel, as scales.
constexpr std::array<float, 19> ZoomSteps{0.0625f, 0.083333f, 0.125f, 0.166667f, 0.25f, 0.333333f, 0.5f,
                                          0.666667f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f,
                                          16.0f, 24.0f, 32.0f};

// Any button other than right or middle, including extra buttons, is treated as the left button.
TMouseButton ToolButton(Qt::MouseButton Button) {
  switch (Button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

// The modifiers and the held buttons, as the tools read them.
TShiftState ToolShift(Qt::KeyboardModifiers Modifiers) {
  // The event gives only keyboard modifiers, so the held buttons are read from the application's
  // current button state.
  TShiftState shift = ShiftStateFromModifiers(Modifiers);
  const Qt::MouseButtons buttons = QApplication::mouseButtons();
  if (buttons & Qt::LeftButton) shift.Include(TShiftStateItem::ssLeft);
  if (buttons & Qt::RightButton) shift.Include(TShiftStateItem::ssRight);
  if (buttons & Qt::MiddleButton) shift.Include(TShiftStateItem::ssMiddle);
  return shift;
}

// A preference colour "RRGGBB"; Fallback for any other text.
TColorRGB8 PreferenceColor(const TValue& Value, TColorRGB8 Fallback) {
  const std::string text = TValueHelper::AsText(Value);
  if (text.size() != 6) return Fallback;
  // Exactly six hex digits in either case are accepted, with no prefix. For example, "4A84FF"
  // gives 0x4A84FF, which is red 74, green 132 and blue 255. A text like "#4A84FF" has seven
  // characters and returns Fallback.
  unsigned value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return Fallback;
    value = value * 16 + unsigned(digit);
  }
  return TColorRGB8{uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

TTesselImageBoxOptions Bit(TTesselImageBoxOption Option) { return ImageBoxOptionBit(Option); }
}  // namespace

// Pre-increment, so IDs start at 1 and 0 never names a frame.
int32_t NextDocumentID() { return ++GDocumentIDCounter; }

TDocumentFrame::TDocumentFrame(std::shared_ptr<TContainer> Container, QWidget* Owner)
    : TQDLDocumentFrame(Owner), FContainer(std::move(Container)), FID(NextDocumentID()) {
  // Every service is resolved once here and used for the frame's whole life.
  FPreferences = FContainer->Resolve<IPreferences>();
  FDialogs = FContainer->Resolve<IDialogs>();
  FTools = FContainer->Resolve<ITools>();
  FToolsEventHelper = FContainer->Resolve<TToolsEventHelper>();
  FBestTool = FContainer->Resolve<TToolsHelperBestTool>();
  FErrorHandler = FContainer->Resolve<IErrorHandler>();
  FFrames = FContainer->Resolve<IFrames>();
  FPenTablet = FContainer->Resolve<IPenTablet>();
  SetFreeOnRemove(true);
  resize(320, 240);
  FViewer = new TDocumentViewer(this);
  FViewer->setObjectName("DocumentViewer");
  // The viewer fills the window; its scroll-bar row carries the status bar.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FViewer);
  // These placeholder settings are replaced by InitDocumentViewer once there is data.
  FViewer->SetBackgroundColor(0xFF808080u);
  FViewer->SetSquaresSize(TTesselImageSquaresSize::Medium);
  FViewer->SetOptions(FViewer->Options() | Bit(TTesselImageBoxOption::ExpandedViewport));
  // The filter routes the viewer's wheel and resize events to eventFilter below.
  FViewer->installEventFilter(this);
  // Tracking without a pressed button is needed so hover moves update the cursor and the position
  // info.
  FViewer->setAttribute(Qt::WA_TabletTracking, true);
  FViewer->setMouseTracking(true);
  // The handle exists from the start with this frame's ID; InitData gives it the data later.
  FHandle = std::make_shared<TDocumentHandle>(FID, this);
  FStatusBar = std::make_unique<TDocumentFrameStatusBar>(FContainer);
  FStatusBar->AttachToViewer(FViewer);
  AttachViewerEvents();
  // The frame host calls these on activation, deactivation, title requests and close requests.
  OnActivate = [this](QObject*) { FrameActivate(); };
  OnDeactivate = [this](QObject*) { FrameDeactivate(); };
  OnGetTitle = [this](QObject*) { return DocumentTitle(); };
  OnCloseQuery = [this](QObject*, bool& CanClose) { FrameCloseQuery(CanClose); };
}

TDocumentFrame::~TDocumentFrame() {
  // Handles outlive the window: from now on they answer as a window that is gone.
  FHandle->Detach();
  // Resetting the navigator for this ID makes it stop showing this document.
  FFrames->UpdateNavigator(FID, TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::Reset});
  FStatusBar->DetachFromViewer();
  FViewer->removeEventFilter(this);
  // The document is taken off the viewer before the viewer is deleted. The lambdas the viewer
  // holds capture this and die with it.
  FViewer->SetDocument(nullptr);
  // The viewer goes before the document it showed.
  delete FViewer;
  FViewer = nullptr;
  // Releasing this share leaves the document alive only as long as other holders keep it.
  FData.reset();
}

void TDocumentFrame::AttachViewerEvents() {
  FViewer->SetOnMouseDown([this](QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y) {
    ViewerMouseDown(Button, Shift, X, Y);
  });
  FViewer->SetOnMouseMove([this](QObject*, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y) { ViewerMouseMove(Shift, X, Y); });
  FViewer->SetOnMouseUp([this](QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y) {
    ViewerMouseUp(Button, Shift, X, Y);
  });
  FViewer->SetOnMouseEnter([this](QObject*) { FToolsEventHelper->SendMouseEnterToActive(FID); });
  // Reporting (-1, -1) counts as outside the document in UpdateInfoPosition, so the info panel is
  // told not to show a position.
  FViewer->SetOnMouseLeave([this](QObject*) {
    UpdateInfoPosition(TPoint{-1, -1});
    FToolsEventHelper->SendMouseLeaveToActive(FID);
  });
  // A zoom change refreshes three things: the zoom text in the status bar, the navigator's view
  // box and the active tool's idea of the scale.
  FViewer->SetOnScaleChange([this](QObject*) {
    FStatusBar->UpdateZoom();
    FFrames->UpdateNavigator(FID, TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::ViewBox});
    FToolsEventHelper->SendViewerScaledToActive(FID);
  });
  FViewer->SetOnScroll([this](QObject*) {
    FFrames->UpdateNavigator(FID, TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::ViewBox});
    FToolsEventHelper->SendViewerScrolledToActive(FID);
  });
  FViewer->SetOnAngleChange([this](QObject*) {
    FFrames->UpdateNavigator(FID, TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::ViewBox});
    FToolsEventHelper->SendViewerRotatedToActive(FID);
  });
  // A rebuilt projection also changes the navigator's preview picture, not just its view box.
  FViewer->SetOnProjectionRebuild([this](QObject*) {
    FFrames->UpdateNavigator(
        FID, TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::ViewBox, TFrameNavigatorUpdateOption::Preview});
  });
  FViewer->SetOnActiveLayerChanged([this](QObject*, int32_t OldIndex, int32_t NewIndex) {
    FToolsEventHelper->SendLayerChangedToActive(FID, OldIndex, NewIndex);
  });
}

// Default goes to ValueAs as the fallback for a stored value that does not give a bool.
bool TDocumentFrame::PreferenceBool(TPreferencesEntry Entry, bool Default) const {
  return ValueAs<bool>(FPreferences->GetValue(Entry), Default);
}

// ---------------------------------------------------------------------------------------
// Life cycle

void TDocumentFrame::InitData(std::unique_ptr<TDocumentData> Data) {
  // The unique pointer becomes shared so that the frame and its handle hold the same document.
  FData = std::shared_ptr<TDocumentData>(std::move(Data));
  FHandle->SetData(FData);
  // The grid colours and size come from preferences first. Rebuild then adds or drops the overlay
  // based on what is visible.
  Grid(TDocumentGridOption::Update);
  Grid(TDocumentGridOption::Rebuild);
}

TTesselImageBoxOptions TDocumentFrame::ComputeViewerOptions() const {
  // This starts from the viewer's current options, so bits set elsewhere are kept.
  TTesselImageBoxOptions options = FViewer->Options();
  for (TTesselImageBoxOption option :
       {TTesselImageBoxOption::AutoFocus, TTesselImageBoxOption::ExpandedViewport,
        TTesselImageBoxOption::CenteredViewport, TTesselImageBoxOption::NoSelectionChangedRepaint,
        TTesselImageBoxOption::AutoCapture, TTesselImageBoxOption::ProjectionLevels,
        TTesselImageBoxOption::BoundlessSelection, TTesselImageBoxOption::StatusBar,
        TTesselImageBoxOption::AverageProjection})
    options |= Bit(option);
  const bool overscroll = PreferenceBool(TPreferencesEntry::Overscroll, true);
  // Exactly one of ExpandedViewport and CenteredViewport remains. Overscroll on keeps Expanded;
  // off keeps Centered.
  if (!overscroll) options &= TTesselImageBoxOptions(~Bit(TTesselImageBoxOption::ExpandedViewport));
  if (overscroll) options &= TTesselImageBoxOptions(~Bit(TTesselImageBoxOption::CenteredViewport));
  if (!PreferenceBool(TPreferencesEntry::ViewportLevels, true))
    options &= TTesselImageBoxOptions(~Bit(TTesselImageBoxOption::ProjectionLevels));
  return options;
}

void TDocumentFrame::InitDocumentViewer() {
  // Does nothing until both the viewer and InitData's document exist.
  if (!FViewer || !FData) return;
  FViewer->SetOptions(ComputeViewerOptions());
  FViewer->SetBackgroundColor(GetStyleColor(StyleColor::EmptyBackground));
  const std::string gridSize = TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::TransparencyGridSize));
  // Any other text, including an empty one, gives Medium squares.
  FViewer->SetSquaresSize(gridSize == "None"    ? TTesselImageSquaresSize::None
                          : gridSize == "Small" ? TTesselImageSquaresSize::Small
                          : gridSize == "Large" ? TTesselImageSquaresSize::Large
                                                : TTesselImageSquaresSize::Medium);
  const std::string gridColor = TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::TransparencyGridColor));
  // Each pair holds the grey levels of the two square colours. Any text other than Medium or Dark
  // gives the light pair, 204 and 255.
  const std::pair<uint8_t, uint8_t> greys = gridColor == "Medium" ? std::pair<uint8_t, uint8_t>{102, 153}
                                            : gridColor == "Dark" ? std::pair<uint8_t, uint8_t>{0, 102}
                                                                  : std::pair<uint8_t, uint8_t>{204, 255};
  FViewer->SetSquaresFColor(TColorRGBA8{greys.first, greys.first, greys.first, 255});
  FViewer->SetSquaresBColor(TColorRGBA8{greys.second, greys.second, greys.second, 255});
  // The document is set first because centring and fitting need its size.
  FViewer->SetDocument(FData->Data());
  FViewer->CenterViewport();
  // Fit(false) only shrinks, so large documents are scaled to fit and small ones stay at 100 %.
  if (PreferenceBool(TPreferencesEntry::ScaleNewDocuments, true)) Fit(false);
  FStatusBar->UpdateZoom();
  FStatusBar->UpdateContent();
}

void TDocumentFrame::UpdateDocumentViewer() {
  if (!FViewer) return;
  FViewer->SetBackgroundColor(GetStyleColor(StyleColor::EmptyBackground));
  FStatusBar->UpdateContent();
  FViewer->update();
}

void TDocumentFrame::FrameActivate() {
  // Undoes the Disable from FrameDeactivate by bringing the marching-ants counter back to 0.
  Select(TDocumentSelectOption::Enable);
  FStatusBar->UpdateZoom();
  FStatusBar->UpdateContent();
}

void TDocumentFrame::FrameDeactivate() {
  // Losing focus ends any press that was in progress, so a release in another window cannot reach
  // this tool.
  FMousePressedTool.reset();
  FInputSource = TToolMouseEventSource::Mouse;
  FToolsEventHelper->ClearKeyboardState();
  // Both selection counters are reset before Disable, so Disable takes Y to 1 and really turns the
  // ants off. The next activation's Enable takes Y back to 0 and turns them on again.
  FSelectUpdateCount = TPoint{0, 0};
  Select(TDocumentSelectOption::Disable);
}

QString TDocumentFrame::DocumentTitle() const {
  // "---" is shown before data or a viewer exists.
  if (!FViewer || !FData) return "---";
  const QString name = QFileInfo(QString::fromStdString(FData->FileName())).fileName();
  // The zoom is shown as a percentage with two decimals, then trimmed. A scale of 1 gives
  // "100.00", then "100.", then "100"; a scale of 0.333333 gives "33.33".
  const QString zoom = QLocale().toString(double(FViewer->Scale()) * 100.0, 'f', 2);
  // "0.##": no trailing zeros, no lone separator.
  QString trimmed = zoom;
  const QString separator = QLocale().decimalPoint();
  // The separator check keeps whole numbers like "100" from losing real zeros.
  if (trimmed.contains(separator)) {
    while (trimmed.endsWith('0')) trimmed.chop(1);
    if (trimmed.endsWith(separator)) trimmed.chop(separator.size());
  }
  // Only RGB16 reports 16 bits; every other mode reports 8.
  const int bits = FData->Mode() == TTesselColorMode::RGB16 ? 16 : 8;
  const std::string bitsText = FContainer->Resolve<ILocalization>()->TranslateText("%d-bit");
  // This gives titles like "image.png @ 50% (8-bit)", with " *" added while the document is
  // modified.
  QString title = QString("%1 @ %2% (%3)").arg(name, trimmed, QString::fromStdString(bitsText).replace("%d", QString::number(bits)));
  if (FData->Modified()) title += " *";
  return title;
}

void TDocumentFrame::FrameCloseQuery(bool& CanClose) {
  // The active tool may veto the close by setting CanClose to false.
  CanClose = true;
  FToolsEventHelper->SendDocumentCloseToActive(FID, CanClose);
  const auto localization = FContainer->Resolve<ILocalization>();
  auto translate = [&](const std::string& Text) { return localization->TranslateText(Text); };
  if (!CanClose) {
    FDialogs->MessageBox(translate("Could not complete your request because a tool is still in use."),
                         TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
    return;
  }
  // No question is asked when there is no data, when the document is unmodified, or while the
  // protection of its events is enabled.
  if (!FData || !FData->Modified() || FData->Events()->Protection().Enabled()) return;
  const std::string name = QFileInfo(QString::fromStdString(FData->FileName())).fileName().toStdString();
  std::string question = translate("Save changes to \"%s\" before closing?");
  // Only the first "%s" in the translated text is replaced by the file name.
  if (const size_t at = question.find("%s"); at != std::string::npos) question.replace(at, 2, name);
  const TModalResult answer = FDialogs->MessageBox(
      question, TMsgDlgType::Confirmation, TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel});
  if (answer == mrCancel) {
    CanClose = false;
  } else if (answer == mrYes) {
    // After the save, the close is refused if the document is still modified, for example when the
    // save did not complete. "No" closes without saving.
    FContainer->Resolve<TSaveDocumentHelper>()->SaveSync();
    if (FData->Modified()) CanClose = false;
  }
}

// ---------------------------------------------------------------------------------------
// IDocument operations

float TDocumentFrame::GetScale() const { return FViewer ? FViewer->Scale() : 1.0f; }

void TDocumentFrame::SetScale(float Value) {
  // The comparison uses the unclamped value, so an out-of-range request is still clamped and
  // applied.
  if (!FViewer || Value == FViewer->Scale()) return;
  FViewer->SetScale(std::clamp(Value, MinScale, MaxScale));
}

int32_t TDocumentFrame::GetAngle() const { return FViewer ? FViewer->Angle() : 0; }

void TDocumentFrame::SetAngle(int32_t Value) {
  if (!FViewer || Value == FViewer->Angle()) return;
  // Negative angles are shifted by one turn, so -90 becomes 270.
  FViewer->SetAngle(Value < 0 ? Value + 360 : Value);
}

void TDocumentFrame::Fit(bool ZoomIn) {
  if (!FViewer || !FData) return;
  // Fits along the longer side, using the height for square documents. For example, a 2000 by 1000
  // document in a 1020-pixel-wide viewer with 20-pixel scroll bars gives (1020 - 20) / 2000 = 0.5.
  const bool wide = FData->Width() > FData->Height();
  const int32_t extent = wide ? FViewer->width() : FViewer->height();
  const int32_t size = wide ? FData->Width() : FData->Height();
  // Avoids dividing by zero for an empty document.
  if (size <= 0) return;
  float scale = float(extent - FViewer->ScrollBarSize()) / float(size);
  // Without ZoomIn the fit only shrinks; a document smaller than the view stays at scale 1.
  if (!ZoomIn && scale > 1.0f) scale = 1.0f;
  SetScale(scale);
}

void TDocumentFrame::Update(const TRect& Area, TDocumentUpdateOption Option) {
  Log::Verbose("Update: %s (Document: %d)", EnumName(Option), FID);
  // WholeDocumentArea means the whole document. Any other area must be non-empty, or the call is
  // logged and ignored.
  const bool whole = Area == WholeDocumentArea;
  if (!FViewer || (!whole && Area.IsEmpty())) {
    Log::Warning("Invalid update option %s (Document: %d)", EnumName(Option), FID);
    return;
  }
  // For the whole document, invalidate and rebuild get the real bounds. Without data, the
  // whole-document value itself is passed on.
  const TRect documentArea = whole && FData ? FData->Bounds() : Area;
  switch (Option) {
    case TDocumentUpdateOption::Repaint:
      // Repaint takes image coordinates, while Viewport below repaints the same way in viewport
      // coordinates.
      if (whole)
        FViewer->update();
      else
        FViewer->Repaint(Area, TTesselImageCoordinates::Image);
      break;
    case TDocumentUpdateOption::Invalidate: FViewer->Invalidate(documentArea); break;
    case TDocumentUpdateOption::Rebuild:
      FViewer->Rebuild(documentArea, RebuildOptionBit(TTesselImageRebuildOption::Repaint));
      break;
    case TDocumentUpdateOption::Resize:
      FViewer->DocumentResized();
      FViewer->update();
      // A canvas of another size (crop, canvas size, their undo) needs a new picture
      // and view box in the navigator; the view's own rebuild does not tell it.
      FFrames->UpdateNavigator(FID, TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::ViewBox,
                                                                 TFrameNavigatorUpdateOption::Preview});
      break;
    case TDocumentUpdateOption::Viewport:
      if (whole)
        FViewer->update();
      else
        FViewer->Repaint(Area, TTesselImageCoordinates::Viewport);
      break;
    case TDocumentUpdateOption::Cursor: UpdateCursor(); break;
    case TDocumentUpdateOption::StatusBar: FStatusBar->UpdateContent(); break;
    // An option not handled above throws instead of being ignored.
    default: throw ENotImplemented(Format("Unsupported update option %s", EnumName(Option)));
  }
}

void TDocumentFrame::Scroll(int32_t Dx, int32_t Dy, TDocumentScrollOption Option) {
  if (!FViewer) return;
  switch (Option) {
    case TDocumentScrollOption::ToPosition: FViewer->Scroll(Dx, Dy); break;
    case TDocumentScrollOption::ToCenter: FViewer->ScrollToCenter(Dx, Dy); break;
    case TDocumentScrollOption::ToCursor: FViewer->ScrollToCursor(Dx, Dy); break;
    default: throw ENotImplemented(Format("Unsupported scroll option %s", EnumName(Option)));
  }
}

// FSelectUpdateCount.X counts Hides and .Y counts Disables, so calls can nest. For example, Hide
// and Hide give X = 2 and hide the ants at the first call. One Show leaves them hidden at X = 1,
// and the second Show at X = 0 shows them again.
void TDocumentFrame::Select(TDocumentSelectOption Option) {
  Log::Info("Select: %s (Document: %d)", EnumName(Option), FID);
  if (!FViewer) return;
  TTesselMarchingAnts* ants = FViewer->MarchingAnts();
  // An extra Show or Enable would push the counter below zero; it is clamped back to 0 with a
  // warning.
  auto underflow = [this](int32_t& Count) {
    if (Count < 0) {
      Log::Warning("Invalid select update count (Document: %d)", FID);
      Count = 0;
    }
  };
  switch (Option) {
    case TDocumentSelectOption::Show:
      --FSelectUpdateCount.X;
      underflow(FSelectUpdateCount.X);
      // Shows the ants only when no Hide is still outstanding.
      if (FSelectUpdateCount.X <= 0 && ants) ants->SetVisible(true);
      break;
    case TDocumentSelectOption::Hide:
      if (++FSelectUpdateCount.X == 1 && ants) ants->SetVisible(false);
      break;
    case TDocumentSelectOption::Enable:
      --FSelectUpdateCount.Y;
      underflow(FSelectUpdateCount.Y);
      if (FSelectUpdateCount.Y <= 0 && ants) ants->SetMarchingAntsEnabled(true);
      break;
    case TDocumentSelectOption::Disable:
      // Only the first Disable of a nested run turns the ants off.
      if (++FSelectUpdateCount.Y == 1 && ants) ants->SetMarchingAntsEnabled(false);
      break;
    case TDocumentSelectOption::Rebuild:
      if (ants) ants->Rebuild();
      break;
    default: throw ENotImplemented(Format("Unsupported select option %s", EnumName(Option)));
  }
}

void TDocumentFrame::Grid(TDocumentGridOption Option) {
  Log::Info("Grid: %s (Document: %d)", EnumName(Option), FID);
  if (!FViewer || !FData) return;
  // Every option below needs the document's grid access, so both viewer and data are required.
  TGridAccess& grid = *FData->Grid();
  switch (Option) {
    case TDocumentGridOption::Rebuild: {
      TTesselGridGuidesOverlay* overlay = FViewer->Overlays()->Get<TTesselGridGuidesOverlay>();
      // The overlay exists only while the grid, the guides or the perspective grid is visible: it
      // is added when the first one shows and freed when none does.
      const bool shows = grid.GridVisible() || grid.GuidesVisible() || grid.PerspectiveVisible();
      if (shows && !overlay) FViewer->Overlays()->Add<TTesselGridGuidesOverlay>();
      if (!shows && overlay) overlay->Free();
      break;
    }
    case TDocumentGridOption::Update:
      grid.SetGridColor(PreferenceColor(FPreferences->GetValue(TPreferencesEntry::GridColor), TColorRGB8{74, 132, 255}));
      // The current grid size is passed to ValueAs as the fallback for a grid-size preference that
      // does not give a number.
      grid.SetGridSize(ValueAs<int32_t>(FPreferences->GetValue(TPreferencesEntry::GridSize), grid.GridSize()));
      grid.SetGuidesColor(PreferenceColor(FPreferences->GetValue(TPreferencesEntry::GuidesColor), TColorRGB8{74, 255, 255}));
      // Perspective colours come from preferences only while the document's tool settings say they
      // were not customized, so per-document choices survive.
      if (!FData->ToolSettings()->PerspectiveGridCustomized()) {
        grid.SetPerspectiveHColor(PreferenceColor(FPreferences->GetValue(TPreferencesEntry::PerspectiveGridHColor),
                                                  TColorRGB8{128, 128, 255}));
        grid.SetPerspectiveVColor(PreferenceColor(FPreferences->GetValue(TPreferencesEntry::PerspectiveGridVColor),
                                                  TColorRGB8{128, 0, 255}));
      }
      break;
    default: throw ENotImplemented(Format("Unsupported grid option %s", EnumName(Option)));
  }
}

void TDocumentFrame::Center() {
  if (FViewer) FViewer->CenterViewport();
}

TTesselCustomOverlay* TDocumentFrame::Overlay(TDocumentOverlayOption Option, TDocumentOverlayClass OverlayClass) {
  // Option is not used; a null class returns null before anything is logged.
  if (!OverlayClass) return nullptr;
  Log::Verbose("Adding overlay (Document: %d)", FID);
  if (!FViewer) return nullptr;
  return FViewer->Overlays()->Add(OverlayClass);
}

TPoint TDocumentFrame::Convert(const TPoint& P, TDocumentConvertOption Option) {
  if (!FViewer) {
    Log::Warning("No document viewer to convert point (Document: %d)", FID);
    // Without a viewer the point comes back unchanged.
    return P;
  }
  switch (Option) {
    case TDocumentConvertOption::DocumentToViewport: return FViewer->BitmapToControl(P, TRectRounding::Inside);
    case TDocumentConvertOption::ViewportToDocument: return FViewer->ControlToBitmap(P, TRectRounding::Inside);
    case TDocumentConvertOption::RotateViewport: return FViewer->RotateViewportPoint(P);
    case TDocumentConvertOption::ViewportToScreen: {
      const TRect v = FViewer->GetViewportRect();
      // The point is clamped into the viewport rectangle first, so the screen point always lies on
      // the viewport. For example, x = -50 maps from the viewport's left edge.
      const int32_t x = std::clamp(P.X, v.Left, v.Right);
      const int32_t y = std::clamp(P.Y, v.Top, v.Bottom);
      const QPoint screen = FViewer->mapToGlobal(QPoint(x, y));
      return TPoint{screen.x(), screen.y()};
    }
    case TDocumentConvertOption::ScreenToDocument: {
      const QPoint local = FViewer->mapFromGlobal(QPoint(P.X, P.Y));
      // This is the reverse path: from screen, to viewer coordinates, to document coordinates.
      return FViewer->ControlToBitmap(TPoint{local.x(), local.y()}, TRectRounding::Inside);
    }
    default: throw ENotImplemented(Format("Unsupported convert option %s", EnumName(Option)));
  }
}

TRect TDocumentFrame::Viewport() const { return FViewer ? FViewer->GetViewportRect() : TRect{}; }

void TDocumentFrame::ZoomStep(bool ZoomIn, const TPoint& At) {
  if (!FViewer) return;
  // The scale moves to the next entry of ZoomSteps, with a 0.1 % tolerance so float error does not
  // count as a step. Zooming in from 1.0 gives 1.5 and zooming out gives 0.666667, while 0.7 zooms
  // in to 1.0.
  const float scale = FViewer->Scale();
  float next = scale;
  if (ZoomIn) {
    for (float step : ZoomSteps)
      if (step > scale * 1.001f) {
        next = step;
        break;
      }
  } else {
    for (auto it = ZoomSteps.rbegin(); it != ZoomSteps.rend(); ++it)
      if (*it < scale * 0.999f) {
        next = *it;
        break;
      }
  }
  // There is no step beyond the ends of ZoomSteps, for example above 32, so the scale stays and no
  // scroll happens.
  if (next == scale) return;
  SetScale(next);
  // After the new scale is set, At, which is a document point, is handed to ScrollToCursor.
  FViewer->ScrollToCursor(At.X, At.Y);
}

// ---------------------------------------------------------------------------------------
// Input

IToolMouseEvents* TDocumentFrame::ActiveMouseTool() const {
  // Returns null when the active tool does not take mouse events.
  return dynamic_cast<IToolMouseEvents*>(FTools->GetActive().get());
}

std::shared_ptr<ITool> TDocumentFrame::PressTool(const TToolMouseEventData& Data) const {
  // The best-tool helper may pick a temporary tool from the event's buttons and keys. That tool is
  // used only if it exists and takes mouse events; otherwise the active tool handles the press.
  const TToolName temporary = FBestTool->GetTool(Data);
  if (temporary != TToolName::Unknown)
    if (std::shared_ptr<ITool> tool = FTools->GetTool(temporary); dynamic_cast<IToolMouseEvents*>(tool.get()))
      return tool;
  return FTools->GetActive();
}

IToolMouseEvents* TDocumentFrame::HoverTool(const TToolMouseEventData& Data) const {
  // Pretends there is a plain left press with the current keys, so the cursor already shows the
  // tool that a click would pick.
  TToolMouseEventData press = Data;
  press.Button = TMouseButton::mbLeft;
  press.Shift.Exclude(TShiftStateItem::ssRight);
  press.Shift.Exclude(TShiftStateItem::ssMiddle);
  press.Shift.Include(TShiftStateItem::ssLeft);
  if (FToolsEventHelper) press = press.WithKeyboard(FToolsEventHelper->LastKeyboardEventData());
  return dynamic_cast<IToolMouseEvents*>(PressTool(press).get());
}

void TDocumentFrame::ApplyCursor(IToolMouseEvents* Tool, const TToolMouseEventData& Data) {
  if (!FViewer) return;
  SetWidgetCursor(FViewer, FToolsEventHelper->GetMouseCursor(Tool, FID, Data));
}

void TDocumentFrame::ViewerMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y) {
  // The input source is fixed at the press and kept for every move until the release.
  FInputSource = FPenTablet->IsActive() ? TToolMouseEventSource::Tablet : TToolMouseEventSource::Mouse;
  // The pressed button is held, whatever the application has noted of it yet.
  TShiftState shift = ToolShift(Shift);
  // Example: a right press whose own button the application has not yet recorded still reaches the
  // tools with ssRight set.
  shift.Include(Button == Qt::RightButton    ? TShiftStateItem::ssRight
                : Button == Qt::MiddleButton ? TShiftStateItem::ssMiddle
                                             : TShiftStateItem::ssLeft);
  const TToolMouseEventData data =
      CreateToolMouseEventFromViewer(*FViewer, FInputSource, ToolButton(Button), shift, X, Y)
          .WithKeyboard(FToolsEventHelper->LastKeyboardEventData());
  FMousePressedTool = PressTool(data);
  // The active tool's name is remembered before the press is sent, so a switch made by the tool
  // can be detected after it.
  const std::shared_ptr<ITool> activeBefore = FTools->GetActive();
  const TToolName activeName = activeBefore ? activeBefore->Name() : TToolName::Unknown;
  FToolsEventHelper->SendMouseDown(dynamic_cast<IToolMouseEvents*>(FMousePressedTool.get()), FID, data);
  // A press that switched tools: the rest of the gesture goes to the new one.
  const std::shared_ptr<ITool> active = FTools->GetActive();
  // A press that changed the active tool hands the rest of the drag to the new tool.
  if (active && active->Name() != activeName) FMousePressedTool = active;
  ApplyCursor(dynamic_cast<IToolMouseEvents*>(FMousePressedTool.get()), data);
}

void TDocumentFrame::ViewerMouseMove(Qt::KeyboardModifiers Shift, int32_t X, int32_t Y) {
  const TToolMouseEventData data = CreateToolMouseMoveEventFromViewer(*FViewer, FInputSource, ToolShift(Shift), X, Y);
  // Every move updates the position info, including moves outside the document.
  UpdateInfoPosition(data.DocumentPos);
  // During a press, moves go to the pressing tool; otherwise they go to the active tool.
  IToolMouseEvents* tool =
      FMousePressedTool ? dynamic_cast<IToolMouseEvents*>(FMousePressedTool.get()) : ActiveMouseTool();
  FToolsEventHelper->SendMouseMove(tool, FID, data);
  // While dragging, the cursor comes from the pressing tool; otherwise from the tool a click would
  // pick.
  ApplyCursor(FMousePressedTool ? tool : HoverTool(data), data);
}

void TDocumentFrame::ViewerMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int32_t X, int32_t Y) {
  const TToolMouseEventData data =
      CreateToolMouseEventFromViewer(*FViewer, FInputSource, ToolButton(Button), ToolShift(Shift), X, Y);
  // The release goes to the tool that took the press, even if the active tool changed since then.
  FToolsEventHelper->SendMouseUp(dynamic_cast<IToolMouseEvents*>(FMousePressedTool.get()), FID, data);
  FMousePressedTool.reset();
  FInputSource = TToolMouseEventSource::Mouse;
  // The temporary tool's cursor goes with the press, unless its keys are still held.
  ApplyCursor(HoverTool(data), data);
}

void TDocumentFrame::UpdateInfoPosition(const TPoint& P) {
  if (!FData) return;
  // The position counts as inside only within 0 to width - 1 and 0 to height - 1. Outside points
  // still send position and colour, but without Show.
  const bool inside = P.X >= 0 && P.X <= FData->Width() - 1 && P.Y >= 0 && P.Y <= FData->Height() - 1;
  TFrameInfoUpdateOptions options{TFrameInfoUpdateOption::Position, TFrameInfoUpdateOption::Color};
  if (inside) options.Include(TFrameInfoUpdateOption::Show);
  FFrames->UpdateInfo(options, P.X, P.Y);
}

void TDocumentFrame::UpdateCursor() {
  if (!FViewer) return;
  const QPoint p = FViewer->mapFromGlobal(QCursor::pos());
  // Called after key changes too: the modifiers as they are now, not as the last
  // pointer event had them.
  const TToolMouseEventData data = CreateToolMouseMoveEventFromViewer(
      *FViewer, FInputSource, ToolShift(QGuiApplication::queryKeyboardModifiers()), p.x(), p.y());
  // Same cursor rule as in ViewerMouseMove, but it is run from a key change rather than a pointer
  // event.
  ApplyCursor(FMousePressedTool ? dynamic_cast<IToolMouseEvents*>(FMousePressedTool.get()) : HoverTool(data), data);
}

bool TDocumentFrame::ViewerWheel(QWheelEvent* Event) {
  const int delta = Event->angleDelta().y();
  // Only the vertical wheel delta is used. A purely sideways wheel returns false, so the event
  // goes on to default handling.
  if (delta == 0 || !FViewer) return false;
  Log::Verbose("Mouse wheel event (Document: %d)", FID);
  bool handled = false;
  try {
    if (!PreferenceBool(TPreferencesEntry::MouseWheelZoom, true)) {
      // The wheel scrolls the view.
      const bool sideways = Event->modifiers().testFlag(Qt::ShiftModifier);
      // Moves by half the delta, so a notch of +120 scrolls by -60 pixels. Shift turns the
      // vertical wheel into sideways scrolling.
      FViewer->Scroll(sideways ? -delta / 2 : 0, sideways ? 0 : -delta / 2);
      return true;
    }
    // A busy tool (in use, or still painting) keeps the view unless it lets a zoom act
    // while in use.
    const std::shared_ptr<ITool> active = FTools->GetActive();
    // A busy tool blocks the wheel zoom unless it is in use and supports the Zoom best tool while
    // in use.
    if (FBestTool->IsActiveToolBusy() &&
        !(active && active->GetInUse() && FBestTool->ActiveToolInUseSupportsBestTool(TBestToolName::Zoom)))
      return false;
    const QPoint local = Event->position().toPoint();
    const TPoint at = FViewer->ControlToBitmap(TPoint{local.x(), local.y()}, TRectRounding::Inside);
    // The invert preference flips the sign, so turning the wheel away zooms out instead.
    const int sign = PreferenceBool(TPreferencesEntry::MouseWheelInvert, false) ? -1 : 1;
    // Turning the wheel away from the user (positive delta) zooms in, as painting
    // programs do.
    ZoomStep(delta * sign > 0, at);
    handled = true;
  } catch (const std::exception& e) {
    // Any exception is reported as an ExecuteCommand error. handled stays false, so the event
    // continues to default handling.
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
  return handled;
}

bool TDocumentFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FViewer) {
    switch (Event->type()) {
      case QEvent::Wheel: {
        bool handled = false;
        // A handled wheel event is accepted and consumed. Otherwise it falls through to the base
        // class filter.
        GuardFramework("TDocumentFrame", [&] { handled = ViewerWheel(static_cast<QWheelEvent*>(Event)); });
        if (handled) {
          Event->accept();
          return true;
        }
        break;
      }
      case QEvent::Resize:
        // On a resize, the status bar width, the navigator view box and the active tool are
        // updated. The event is then still passed on to the base class.
        GuardFramework("TDocumentFrame", [&] {
          FStatusBar->UpdateWidth();
          FFrames->UpdateNavigator(FID, TFrameNavigatorUpdateOptions{TFrameNavigatorUpdateOption::ViewBox});
          FToolsEventHelper->SendViewerResizedToActive(FID);
        });
        break;
      default: break;
    }
  }
  return TQDLDocumentFrame::eventFilter(Watched, Event);
}

}  // namespace velvorin
