#pragma once
// The brush popup: a small floating panel that a right click with the brush tool opens
// at the pointer. A colour wheel sets the active colour, a ring around it turns the
// view, a slider zooms it (6 % to 3200 %, a third of the way is 100 %), buttons swap
// the colours, reset the rotation and show actual pixels, and two strips offer the
// recently used brushes and colours. While the ring or the slider is dragged the panel
// turns half transparent so the document shows through.
#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/Subscriptions.h"
#include "tools/ToolsHelper.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"
#include "ui/tooloptions/brush/ZoomMapping.h"

class QAbstractButton;

namespace velvorin {

class IBrushHistory;
class IBrushLibrary;
class IColorsHistory;
class IMessenger;
class IPresetPreview;
class TQDLColorSetView;
class TQDLPresetHistory;
class TQDLColorPicker;
class TQDLAngleEdit;
class TQDLTrackBar;

class IBrushPopup {
 public:
  virtual ~IBrushPopup() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// The recently used brushes and colours the popup offers; any may be missing.
struct TBrushPopupHistories {
  std::shared_ptr<IBrushLibrary> Brushes;
  std::shared_ptr<IBrushHistory> BrushHistory;
  std::shared_ptr<IPresetPreview> Preview;
  std::shared_ptr<IColorsHistory> ColorsHistory;
  // Colour and colour-history changes made elsewhere while the popup is open.
  std::shared_ptr<IMessenger> Messenger;
};

class TBrushPopupFrame : public QFrame {
  Q_OBJECT
 public:
  static constexpr int FrameWidth = 240;
  static constexpr int FrameHeight = 316;
  static constexpr int ZoomMin = 6, ZoomMax = 3200;

  TBrushPopupFrame(std::shared_ptr<IDocuments> Documents, std::shared_ptr<TToolsHelper> Tools,
                   std::shared_ptr<IColors> Colors, std::shared_ptr<ICommandFactory> CommandFactory,
                   QWidget* Parent = nullptr, TBrushPopupHistories Histories = {});
  // A colour chosen while the popup was open joins the recent colours.
  ~TBrushPopupFrame() override;

  TQDLColorPicker* ColorPicker() const { return FColorPicker; }
  TQDLAngleEdit* RotationEdit() const { return FRotationEdit; }
  TQDLTrackBar* ZoomBar() const { return FZoomBar; }
  QAbstractButton* ResetRotationButton() const { return FResetRotationBtn; }
  QAbstractButton* ResetZoomButton() const { return FResetZoomBtn; }
  QAbstractButton* SwapColorsButton() const { return FSwapColorsBtn; }
  TQDLPresetHistory* BrushHistory() const { return FBrushHistory; }
  TQDLColorSetView* ColorsHistory() const { return FColorsHistory; }
  const TMapping& ZoomMapping() const { return FZoomMapping; }
  bool Dimmed() const { return FDimmed; }
  bool ColorChanged() const { return FColorChanged; }
  void UpdateControls();
  void DimResetTimerTimer();

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  void Dim();
  void RotateDocument(double Value, bool DimPanel);
  void ZoomDocument(double Value, bool DimPanel);
  void BindHistories();
  void MessageListener(const void* Sender, const TMessage& Message);

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<TToolsHelper> FToolsHelper;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  TMapping FZoomMapping{ZoomMin, ZoomMax, 100};
  TQDLColorPicker* FColorPicker;
  TQDLAngleEdit* FRotationEdit;
  TQDLTrackBar* FZoomBar;
  QAbstractButton* FResetRotationBtn;
  QAbstractButton* FResetZoomBtn;
  QAbstractButton* FSwapColorsBtn;
  TQDLPresetHistory* FBrushHistory;
  TQDLColorSetView* FColorsHistory;
  TBrushPopupHistories FHistories;
  TMessengerSubscriptions FMessageSubscriptions;
  QTimer FDimResetTimer;
  int FUpdateCount = 0;
  bool FColorChanged = false;
  bool FDimmed = false;
};

// Opens a fresh panel at the pointer at every Show and frees it when it closes.
class TBrushPopupFrameAccess : public IBrushPopup {
 public:
  using TInject = velvorin::TInject<IDocuments, TToolsHelper, IColors, ICommandFactory, IBrushLibrary, IBrushHistory,
                                    IPresetPreview, IColorsHistory, IMessenger>;
  TBrushPopupFrameAccess(std::shared_ptr<IDocuments> Documents, std::shared_ptr<TToolsHelper> Tools,
                         std::shared_ptr<IColors> Colors, std::shared_ptr<ICommandFactory> CommandFactory,
                         std::shared_ptr<IBrushLibrary> Brushes, std::shared_ptr<IBrushHistory> BrushHistory,
                         std::shared_ptr<IPresetPreview> Preview, std::shared_ptr<IColorsHistory> ColorsHistory,
                         std::shared_ptr<IMessenger> Messenger)
      : FDocuments(std::move(Documents)),
        FTools(std::move(Tools)),
        FColors(std::move(Colors)),
        FCommandFactory(std::move(CommandFactory)),
        FHistories{std::move(Brushes), std::move(BrushHistory), std::move(Preview), std::move(ColorsHistory),
                   std::move(Messenger)} {}
  ~TBrushPopupFrameAccess() override;
  void Show() override;
  void Hide() override;
  TBrushPopupFrame* Frame() const;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<TToolsHelper> FTools;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  TBrushPopupHistories FHistories;
  QPointer<QWidget> FPopup;
};

}  // namespace velvorin
