#pragma once
// The gradient editor: the gradient drawn as a bar, a strip of markers under it (a
// square per colour stop, a dot per segment midpoint) and the colour, position and
// opacity of the selected marker. A press on a marker selects it, a second press on
// the selected one drags it, a press in the strip adds a stop and a press on the bar
// takes the colour drawn there. The first and the last stop stay at the ends; a stop
// never passes its neighbouring midpoints, and moving it keeps both midpoints at the
// same relative place in their segments. A Plain gradient is edited as one segment
// from the foreground to the background colour. The editor works on its own copy; its
// access object copies the result back only on OK.
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "document/operations/Gradient.h"
#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "tessel/Types.h"
#include "ui/base/Styles.h"
#include "ui/controls/interfaces/CustomCursor.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TQDLButton;
class TQDLColorPanel;
class TQDLComboTrackBar;
class TQDLGroupBox;
class TQDLLabel;

// Draws the bar and the markers off screen and keeps every marker's rectangle for hit
// tests: marker 2k is stop k, marker 2k + 1 the midpoint of segment k.
class IGradientEditorPreview {
 public:
  virtual ~IGradientEditorPreview() = default;
  virtual void Initialize(QSize Size) = 0;
  // Redraws everything; ActiveSegment is the number of the marker drawn as selected.
  virtual void Build(const TGradientData& Gradient, int32_t ActiveSegment) = 0;
  // A point of the image control in bitmap pixels.
  virtual QPointF ImageToBitmap(double X, double Y) const = 0;
  virtual TRect GetGradientArea() const = 0;
  virtual const QImage& GetBitmap() const = 0;
  virtual const std::vector<TRect>& GetSegments() const = 0;
  // The drawn pixel inside the gradient area, opaque black elsewhere.
  virtual TAlphaColor GetColorAt(QPointF Pos) const = 0;
};

class TGradientEditorPreview : public IGradientEditorPreview {
 public:
  using TInject = velvorin::TInject<IPreferences>;
  explicit TGradientEditorPreview(std::shared_ptr<IPreferences> Preferences) : FPreferences(std::move(Preferences)) {}

  static constexpr TRect GradientArea{6, 6, 346, 30};
  // The anchor of every marker sits this far below the bar.
  static constexpr int32_t MarkerGap = 3;

  void Initialize(QSize Size) override;
  void Build(const TGradientData& Gradient, int32_t ActiveSegment) override;
  QPointF ImageToBitmap(double X, double Y) const override;
  TRect GetGradientArea() const override { return GradientArea; }
  const QImage& GetBitmap() const override { return FBuffer; }
  const std::vector<TRect>& GetSegments() const override { return FSegments; }
  TAlphaColor GetColorAt(QPointF Pos) const override;

  // The x of a marker at position P of the gradient.
  static int32_t MarkerX(float P);

 private:
  std::shared_ptr<IPreferences> FPreferences;
  QImage FBuffer;
  std::vector<TRect> FSegments;
};

// The picture of the gradient with its markers; hands the pointer to its owner.
class TGradientEditorImage : public QWidget {
  Q_OBJECT
 public:
  explicit TGradientEditorImage(QWidget* Parent = nullptr);
  void SetBitmap(const QImage& Value);
  std::function<void(Qt::MouseButton Button, QPointF Position)> OnMouseDown, OnMouseMove, OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  QImage FBitmap;
};

// The services the editor reads; any may be missing.
struct TGradientEditorServices {
  std::shared_ptr<ILocalization> Localization;
  std::shared_ptr<IGradientEditorPreview> EditorPreview;
  std::shared_ptr<ICustomCursor> CustomCursor;
  std::shared_ptr<IColorDialog> ColorDialog;
  std::shared_ptr<IColors> Colors;
};

class TGradientEditorForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 484, ClientHeight = 163;
  static constexpr int ImageWidth = 352, ImageHeight = 54;

  explicit TGradientEditorForm(TGradientEditorServices Services, QWidget* Parent = nullptr);
  ~TGradientEditorForm() override;

  // The gradient being edited (sharing the form's list); writing it loads a copy.
  const TGradientData& Gradient() const { return FGradient; }
  void SetGradient(const TGradientData& Value);
  int32_t ActiveSegment() const { return FActiveSegment; }
  bool Dragging() const { return FDragging; }

  // The handlers, public so tests drive them as the controls do (positions in the
  // image control's pixels).
  void PreviewImgMouseDown(Qt::MouseButton Button, QPointF Position);
  void PreviewImgMouseMove(QPointF Position);
  void PreviewImgMouseUp();
  void PositionEditChange();
  void OpacityEditChange();
  void ColorPanelClick();
  void DeleteBtnClick();

  TGradientEditorImage* PreviewImg() const { return FPreviewImg; }
  TQDLColorPanel* ColorPanel() const { return FColorPanel; }
  TQDLComboTrackBar* PositionEdit() const { return FPositionEdit; }
  TQDLComboTrackBar* OpacityEdit() const { return FOpacityEdit; }
  TQDLButton* DeleteBtn() const { return FDeleteBtn; }
  const IGradientEditorPreview& EditorPreview() const { return *FEditorPreview; }

 private:
  void ArrangeEditorControls();
  void ConvertPlainGradient();
  void RefreshPreview();
  void SelectMarker(int32_t Index);
  void ApplyControls();
  void AddStop(double X);
  void DeleteStop();
  void SetRowEnabled(std::initializer_list<QWidget*> Row, bool Value);

  TGradientEditorServices FServices;
  std::shared_ptr<IGradientEditorPreview> FEditorPreview;
  TGradientData FGradient = TGradientData::Default();
  int32_t FActiveSegment = -1;
  bool FDragging = false;

  TGradientEditorImage* FPreviewImg;
  TQDLGroupBox* FSegmentBox;
  TQDLLabel* FLabel1;
  TQDLLabel* FLabel2;
  TQDLLabel* FLabel3;
  TQDLLabel* FLabel4;
  TQDLLabel* FLabel5;
  TQDLColorPanel* FColorPanel;
  TQDLComboTrackBar* FPositionEdit;
  TQDLComboTrackBar* FOpacityEdit;
  TQDLButton* FDeleteBtn;
};

// The editor as the gradient operations open it: modal on the main thread, from any
// thread; the caller's gradient changes only on OK.
class TGradientEditorFormAccess : public IGradientEditorForm {
 public:
  using TInject = velvorin::TInject<ILocalization, IGradientEditorPreview, ICustomCursor, IColorDialog, IColors>;
  TGradientEditorFormAccess(std::shared_ptr<ILocalization> Localization,
                            std::shared_ptr<IGradientEditorPreview> EditorPreview,
                            std::shared_ptr<ICustomCursor> CustomCursor, std::shared_ptr<IColorDialog> ColorDialog,
                            std::shared_ptr<IColors> Colors)
      : FServices{std::move(Localization), std::move(EditorPreview), std::move(CustomCursor), std::move(ColorDialog),
                  std::move(Colors)} {}
  bool Show(TGradientData& Data) override;

 private:
  using Log = TLog<TGradientEditorFormAccess>;
  TGradientEditorServices FServices;
};

}  // namespace velvorin
