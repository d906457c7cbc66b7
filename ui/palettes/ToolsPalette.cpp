#include "ui/palettes/ToolsPalette.h"

#include <QVBoxLayout>

#include "platform/ui/SvgImageList.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/interfaces/StartupShutdown.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/palettes/interfaces/Colors.h"

namespace velvorin {

const std::vector<TToolButtonInfo>& ToolButtons() {
  using T = TToolName;
  static const std::vector<TToolButtonInfo> buttons{
      {"BrushToolBtn", 0, T::Brush, "Brush tool"},
      {"MoveToolBtn", 1, T::Move, "Move tool"},
      {"SelectionToolBtn", 2, T::Selection, "Shape Selection tool"},
      {"MagicWandToolBtn", 3, T::MagicWand, "Magic Wand tool"},
      {"LassoToolBtn", 4, T::Lasso, "Lasso tool"},
      {"CropToolBtn", 5, T::Crop, "Crop tool"},
      {"PerspectiveGridToolBtn", 6, T::PerspectiveGrid, "Perspective Grid tool"},
      {"TextToolBtn", 7, T::Text, "Text tool"},
      {"ShapeToolBtn", 9, T::Shape, "Shape tool"},
      {"GradientToolBtn", 8, T::Gradient, "Gradient tool"},
      {"EraserToolBtn", 10, T::Eraser, "Eraser tool"},
      {"StampToolBtn", 11, T::Stamp, "Stamp tool"},
      {"DropperToolBtn", 12, T::Dropper, "Dropper tool"},
      {"PaintBucketToolBtn", 13, T::PaintBucket, "Paint Bucket tool"},
      {"ZoomToolBtn", 14, T::Zoom, "Zoom tool"},
      {"HandToolBtn", 15, T::Hand, "Hand tool"},
      {"RotateViewToolBtn", 16, T::RotateView, "Rotate View tool"}};
  return buttons;
}

TToolsFrame::TToolsFrame(std::shared_ptr<TContainer> Container)
    : TPaletteFrame(std::move(Container), QStringLiteral("tools"), QStringLiteral("Tools"), TQDLDockFrameStyle::ToolBar) {
  FTools = Service<ITools>();
  FColors = Service<IColors>();
  FDocuments = Service<IDocuments>();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(3, 2, 3, 2);
  column->setSpacing(0);
  TSharedResources* shared = TSharedResources::Instance();
  for (const TToolButtonInfo& info : ToolButtons()) {
    auto* button = new TQDLTransparentSpeedButton(this);
    button->setObjectName(QString::fromLatin1(info.Name));
    button->setCheckable(true);
    button->setAutoExclusive(false);
    button->setFixedSize(30, 24);
    button->setToolTip(Tr(info.Hint));
    if (shared) button->setIcon(shared->ToolImages->Icon(info.Image));
    const TToolName tool = info.Tool;
    connect(button, &QToolButton::clicked, this, [this, tool] { SetActiveTool(tool); });
    FButtons[tool] = button;
    column->addWidget(button, 0, Qt::AlignHCenter);
  }
  column->addSpacing(8);
  FColorSelector = new TQDLColorSelector(this);
  FColorSelector->setObjectName(QStringLiteral("ColorSelector"));
  FColorSelector->setFixedSize(32, 32);
  column->addWidget(FColorSelector, 0, Qt::AlignHCenter);
  column->addStretch(1);
  FSelectorBinding = std::make_unique<TColorSelectorBinding>(FColorSelector, FColors, Service<IColorsHistory>(),
                                                             [this] { return !Updating() && !Blocked(); });
  // The bar cannot be resized.
  SetMinSize(QPoint(ToolBarWidth, 558));
  SetMaxSize(QPoint(ToolBarWidth, 558));
  resize(ToolBarWidth, 558);

  TLiveFrame<TToolsFrame>::Frame = this;
  Subscribe({MessageClassOf<TToolsActiveChangedMessage>(), MessageClassOf<TColorsColorChanged>(),
             MessageClassOf<TColorsActiveChanged>(), MessageClassOf<TColorsCloneModeChanged>(),
             MessageClassOf<TStartupShutdownTaskExecutedMessage>()},
            [this](const void*, const TMessage& Message) { Listen(Message); });
  UpdateToolButtons();
  UpdateColors();
}

void TToolsFrame::Listen(const TMessage& Message) {
  const auto& type = typeid(Message);
  if (type == typeid(TToolsActiveChangedMessage)) {
    HandOver([this] {
      // The pointer and the status bar follow the new tool.
      if (const auto document = FDocuments ? FDocuments->GetActive() : nullptr) {
        document->Update(WholeDocumentArea, TDocumentUpdateOption::Cursor);
        document->Update(WholeDocumentArea, TDocumentUpdateOption::StatusBar);
      }
      UpdateToolButtons();
    });
  } else if (type == typeid(TStartupShutdownTaskExecutedMessage)) {
    if (static_cast<const TStartupShutdownTaskExecutedMessage&>(Message).Value() == TStartupShutdownTask::SessionInit)
      HandOver([this] {
        UpdateToolButtons();
        UpdateColors();
      });
  } else {
    HandOver([this] { UpdateColors(); });
  }
}

TQDLSpeedButton* TToolsFrame::Button(TToolName Tool) const {
  const auto it = FButtons.find(Tool);
  return it == FButtons.end() ? nullptr : it->second;
}

void TToolsFrame::SetActiveTool(TToolName Tool) {
  if (Updating() || !FTools) return;
  {
    TUpdateScope update(this);
    FTools->SetActive(Tool);
  }
  // The registry's message presses the button; a refused change releases it again.
  UpdateToolButtons();
}

void TToolsFrame::UpdateToolButtons() {
  const auto active = FTools ? FTools->GetActive() : nullptr;
  if (!active) return;
  TUpdateScope update(this);
  for (const auto& [tool, button] : FButtons) button->SetIsPressed(tool == active->Name());
}

void TToolsFrame::UpdateColors() {
  TUpdateScope update(this);
  FSelectorBinding->Show();
  FSelectorBinding->ShowCloneMode();
}

}  // namespace velvorin
