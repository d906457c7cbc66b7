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

TStrokeBox::TStrokeBox(const char* element, QWidget* parent) : QWidget(parent), FElement(element) {}

void TStrokeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(ToQColor(StyleElementColor(FElement, GetStyleColor(StyleColor::PanelBorder))));
  painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}

TQDLColorPicker::TQDLColorPicker(QWidget* parent) : QWidget(parent) {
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

  FQuadSelector->OnChange = [this](TQDLColorQuad* q) { ChildChanged(q); };
  FQuadSelector->OnColorPreview = [this](TQDLColorQuad*, TAlphaColor c) {
    if (OnPreview) OnPreview(this, c);
  };
  FQuadTrackbar->OnChanged = [this](TQDLColorHueBar* b) { ChildChanged(b); };
  FQuadTrackbar->OnPreview = [this](TQDLColorHueBar*, float v) {
    if (!OnPreview) return;
    OnPreview(this, v >= 0 ? HSLtoRGB(v, FQuadSelector->Sat(), FQuadSelector->Lum()) : 0);
  };
  FWheelSelector->OnChange = [this](TQDLColorQuad* w) { ChildChanged(w); };
  FWheelSelector->OnColorPreview = [this](TQDLColorQuad*, TAlphaColor c) {
    if (OnPreview) OnPreview(this, c);
  };
  FMessageId =
      TDefaultMessageManager::Instance().Subscribe<TStyleChangedMessage>([this](const TStyleChangedMessage&) { StyleChanged(); });
  StyleChanged();
  FQuad->setVisible(FStyle == TQDLColorPickerStyle::Quad);
  FWheel->setVisible(FStyle == TQDLColorPickerStyle::Wheel);
  UpdateParts();
}

TQDLColorPicker::~TQDLColorPicker() { TDefaultMessageManager::Instance().Unsubscribe(FMessageId); }

void TQDLColorPicker::StyleChanged() { FWheelSelector->SetFrameColor(GetStyleColor(StyleColor::HandleBorder)); }

void TQDLColorPicker::ChildChanged(QObject* sender) {
  if (FUpdateCount != 0) return;
  ++FUpdateCount;
  if (sender == FWheelSelector) {
    SetValue(FWheelSelector->Color());
  } else if (sender == FQuadSelector) {
    SetValue(FQuadSelector->Color());
  } else if (sender == FQuadTrackbar) {
    FQuadSelector->SetHue(FQuadTrackbar->Value());
    SetValue(FQuadSelector->Color());
  }
  --FUpdateCount;
}

void TQDLColorPicker::UpdateParts() {
  ++FUpdateCount;
  if (!FWheel->isHidden()) FWheelSelector->SetColor(FValue);
  if (!FQuad->isHidden()) {
    FQuadSelector->SetColor(FValue);
    FQuadTrackbar->SetColor(FValue);
  }
  --FUpdateCount;
}

void TQDLColorPicker::SetValue(TAlphaColor value) {
  if (value == FValue) return;
  FValue = value;
  if (OnChanged) OnChanged(this);
  if (FUpdateCount == 0) UpdateParts();
}

void TQDLColorPicker::SetStyle(TQDLColorPickerStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  FQuad->setVisible(FStyle == TQDLColorPickerStyle::Quad);
  FWheel->setVisible(FStyle == TQDLColorPickerStyle::Wheel);
  UpdateParts();
}

}  // namespace velvorin
