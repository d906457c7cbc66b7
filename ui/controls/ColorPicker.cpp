/*
 * Chooses one colour with either a colour wheel or a saturation/lightness quad with a hue bar,
 * showing only the page that matches the style. Child callbacks go to ChildChanged, which turns
 * the child's colour into SetValue. SetValue in turn pushes the value back into the visible
 * children through UpdateParts. FUpdateCount breaks this loop: while it is nonzero, child changes
 * are ignored and SetValue leaves the children alone, so a child being dragged keeps its own
 * components. Previews from any child are passed on as colours, with 0 meaning the preview has
 * ended.
 */
#include "ui/controls/ColorPicker.h"

#include <QPainter>

#include "platform/ui/AlignLayout.h"
#include "platform/ui/MessageManager.h"
#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/ColorConversions.h"
#include "ui/controls/ColorHueBar.h"
#include "ui/controls/ColorWheel.h"

namespace velvorin {

TStrokeBox::TStrokeBox(const char* Element, QWidget* Parent) : QWidget(Parent), FElement(Element) {}

void TStrokeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(ToQColor(StyleElementColor(FElement, GetStyleColor(StyleColor::PanelBorder))));
  painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

TQDLColorPicker::TQDLColorPicker(QWidget* Parent) : QWidget(Parent) {
  InitializeFramework();
  auto* layout = new TAlignLayout(this);
  FQuad = new QWidget(this);
  FQuad->setObjectName(QStringLiteral("quad"));
  auto* quadLayout = new TAlignLayout(FQuad);
  auto* trackBackground = new TStrokeBox("colorpickerstyle.trackbackground.stroke", FQuad);
  trackBackground->setObjectName(QStringLiteral("quadtrackbarbackground"));
  trackBackground->resize(15, 15);
  FQuadTrackbar = new TQDLColorHueBar(trackBackground);
  FQuadTrackbar->setObjectName(QStringLiteral("quadtrackbar"));
  (new TAlignLayout(trackBackground))->AddWidget(FQuadTrackbar, TAlign::Contents, QMargins(1, 1, 1, 1));
  quadLayout->AddWidget(trackBackground, TAlign::MostRight);
  auto* quadBackground = new TStrokeBox("colorpickerstyle.trackbackground.stroke", FQuad);
  quadBackground->setObjectName(QStringLiteral("quadselectorbackground"));
  FQuadSelector = new TQDLColorQuad(quadBackground);
  FQuadSelector->setObjectName(QStringLiteral("quadselector"));
  (new TAlignLayout(quadBackground))->AddWidget(FQuadSelector, TAlign::Contents, QMargins(1, 1, 1, 1));
  quadLayout->AddWidget(quadBackground, TAlign::Client, QMargins(0, 0, 4, 0));
  FWheel = new QWidget(this);
  FWheel->setObjectName(QStringLiteral("wheel"));
  FWheelSelector = new TQDLColorWheel(FWheel);
  FWheelSelector->setObjectName(QStringLiteral("wheelselector"));
  (new TAlignLayout(FWheel))->AddWidget(FWheelSelector, TAlign::Contents);
  layout->AddWidget(FQuad, TAlign::Contents);
  layout->AddWidget(FWheel, TAlign::Contents);

  FQuadSelector->OnChange = [this](TQDLColorQuad* Q) { ChildChanged(Q); };
  FQuadSelector->OnColorPreview = [this](TQDLColorQuad*, TAlphaColor C) {
    if (OnPreview) OnPreview(this, C);
  };
  FQuadTrackbar->OnChanged = [this](TQDLColorHueBar* B) { ChildChanged(B); };
  FQuadTrackbar->OnPreview = [this](TQDLColorHueBar*, float V) {
    if (!OnPreview) return;
    // A hue bar preview of -1 (the pointer has left) becomes colour 0. Otherwise the hovered hue
    // is combined with the quad's current saturation and lightness.
    OnPreview(this, V >= 0 ? HSLtoRGB(V, FQuadSelector->Sat(), FQuadSelector->Lum()) : 0);
  };
  FWheelSelector->OnChange = [this](TQDLColorQuad* W) { ChildChanged(W); };
  FWheelSelector->OnColorPreview = [this](TQDLColorQuad*, TAlphaColor C) {
    if (OnPreview) OnPreview(this, C);
  };
  FMessageId =
      TDefaultMessageManager::Instance().Subscribe<TStyleChangedMessage>([this](const TStyleChangedMessage&) { StyleChanged(); });
  // Called once here so the wheel frame has the style colour before any style change message
  // arrives.
  StyleChanged();
  FQuad->setVisible(FStyle == TQDLColorPickerStyle::Quad);
  FWheel->setVisible(FStyle == TQDLColorPickerStyle::Wheel);
  UpdateParts();
}

TQDLColorPicker::~TQDLColorPicker() { TDefaultMessageManager::Instance().Unsubscribe(FMessageId); }

void TQDLColorPicker::StyleChanged() { FWheelSelector->SetFrameColor(GetStyleColor(StyleColor::HandleBorder)); }

void TQDLColorPicker::ChildChanged(QObject* Sender) {
  if (FUpdateCount != 0) return;
  ++FUpdateCount;
  if (Sender == FWheelSelector) {
    SetValue(FWheelSelector->Color());
  } else if (Sender == FQuadSelector) {
    SetValue(FQuadSelector->Color());
  } else if (Sender == FQuadTrackbar) {
    FQuadSelector->SetHue(FQuadTrackbar->Value());
    SetValue(FQuadSelector->Color());
  }
  --FUpdateCount;
}

void TQDLColorPicker::UpdateParts() {
  ++FUpdateCount;
  // Only visible parts are updated; a hidden part is brought up to date by SetStyle when it is
  // shown.
  if (!FWheel->isHidden()) FWheelSelector->SetColor(FValue);
  if (!FQuad->isHidden()) {
    FQuadSelector->SetColor(FValue);
    FQuadTrackbar->SetColor(FValue);
  }
  --FUpdateCount;
}

void TQDLColorPicker::SetValue(TAlphaColor Value) {
  if (Value == FValue) return;
  FValue = Value;
  if (OnChanged) OnChanged(this);
  if (FUpdateCount == 0) UpdateParts();
}

void TQDLColorPicker::SetStyle(TQDLColorPickerStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  FQuad->setVisible(FStyle == TQDLColorPickerStyle::Quad);
  FWheel->setVisible(FStyle == TQDLColorPickerStyle::Wheel);
  UpdateParts();
}

}  // namespace velvorin
