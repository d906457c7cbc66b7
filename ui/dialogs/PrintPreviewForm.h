#pragma once
// The "Print" dialog of File > Print with Preview: the printer's page in miniature
// with the document placed on it, and where and how large the document prints,
// centred or fitted to the paper, the page colour, a negative, a label and crop
// marks. What it sets goes to the document's print settings, which the printer reads.
#include <QImage>
#include <memory>
#include <string>

#include "document/PrintSettings.h"
#include "services/Log.h"
#include "services/MeasurementUnit.h"
#include "services/interfaces/Localization.h"
#include "tessel/Types.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/dialogs/interfaces/DocumentPrinter.h"

namespace velvorin {

class TDocumentData;
class TQDLButton;
class TQDLCheckBox;
class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLGroupBox;
class TQDLLabel;
class TQDLPreviewPanel;

// The miniature page: the document rendered once at preview size, drawn where the
// settings place it on a page scaled to fit the preview area.
class TPagePreview {
 public:
  explicit TPagePreview(QSize PreviewSize) : FPreviewSize(PreviewSize) {}
  void Initialize(TDocumentData& Data);
  void Update(QSize PageSize, QPointF PageDpi);
  void Rebuild(const TDocumentDataPrintSettings& Settings);
  // The document's rectangle on the miniature after the last Rebuild.
  TRect DocumentArea() const { return FDocumentArea; }
  const QImage& Page() const { return FPage; }
  QSize Size() const { return FPage.size(); }
  double PageScale() const { return FPageScale; }

 private:
  QSize FPreviewSize;
  QImage FDocument;
  std::string FDocumentCaption;
  QSize FDocumentSize;
  int32_t FDocumentDpi = 72;
  QImage FPage;
  QPointF FPageDpi{600, 600};
  double FPageScale = 1;
  TRect FDocumentArea{};
};

class TPrintPreviewForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 770, ClientHeight = 333, ClientHeightMore = 423;
  static constexpr int PreviewSize = 280;
  // The modal result of "Done": settings kept, nothing printed.
  static constexpr int DoneResult = 8;

  // Printer is the session's printer, whose page is shown and set up.
  TPrintPreviewForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IColorDialog> ColorDialog,
                    std::shared_ptr<IDocumentPrinter> Printer, QWidget* Parent = nullptr);

  // Opens the dialog for the document; Print and Done store the settings in it. True
  // only for Print.
  static bool Execute(TDocumentData& Document, std::shared_ptr<ILocalization> Localization,
                      std::shared_ptr<IColorDialog> ColorDialog, std::shared_ptr<IDocumentPrinter> Printer,
                      QWidget* Parent = nullptr);

  // Loads the document and its settings, and reads the printer's page.
  void Load(TDocumentData& Document);
  // The page in device pixels at its resolution (tests set a page of their own).
  void SetPage(QSize PageSize, QPointF PageDpi);
  const TDocumentDataPrintSettings& Settings() const { return FSettings; }
  QSize PageSize() const { return FPageSize; }
  const TPagePreview& PagePreview() const { return FPagePreview; }

  // The handlers, public so tests drive them as the controls do.
  void CenterDocumentBoxChange();
  void ScaleToPaperBoxChange();
  void OptionBoxChange();
  void MoreOptionsBoxChange();
  void ScaleEditChange();
  void WidthEditChange();
  void HeightEditChange();
  void SizeUnitBoxChange(TQDLComboBox* Box);
  void PositionUnitBoxChange(TQDLComboBox* Box);
  void PositionEditChange();
  void BackgroundBtnClick();
  void PageSetupBtnClick();
  void DoneBtnClick();
  void ZoomInBtnClick();
  void ZoomOutBtnClick();

  TQDLCheckBox* CenterDocumentBox() const { return FCenterDocumentBox; }
  TQDLCheckBox* ScaleToPaperBox() const { return FScaleToPaperBox; }
  TQDLCheckBox* MoreOptionsBox() const { return FMoreOptionsBox; }
  TQDLCheckBox* CutMarksBox() const { return FCutMarksBox; }
  TQDLCheckBox* CaptionBox() const { return FCaptionBox; }
  TQDLCheckBox* NegativeBox() const { return FNegativeBox; }
  TQDLComboTrackBar* TopEdit() const { return FTopEdit; }
  TQDLComboTrackBar* LeftEdit() const { return FLeftEdit; }
  TQDLComboTrackBar* ScaleEdit() const { return FScaleEdit; }
  TQDLComboTrackBar* WidthEdit() const { return FWidthEdit; }
  TQDLComboTrackBar* HeightEdit() const { return FHeightEdit; }
  TQDLComboBox* TopUnitBox() const { return FTopUnitBox; }
  TQDLComboBox* LeftUnitBox() const { return FLeftUnitBox; }
  TQDLComboBox* WidthUnitBox() const { return FWidthUnitBox; }
  TQDLComboBox* HeightUnitBox() const { return FHeightUnitBox; }
  TQDLPreviewPanel* Preview() const { return FPreview; }
  TQDLLabel* ZoomLabel() const { return FZoomLabel; }

 private:
  using Log = TLog<TPrintPreviewForm>;
  void SetUpPreview(QWidget& Frame);
  void ReadPrinterPage();
  QSize PrintSize(int32_t Scale) const;
  void Center(bool Value);
  void ScaleToPaper(bool Value);
  void SetOption(TDocumentDataPrintSettingsOption Option, bool Value);
  bool HasOption(TDocumentDataPrintSettingsOption Option) const;
  void RefreshPositionEdits(bool Enabling);
  void RefreshSizeEdits(bool Enabling);
  void RefreshPreview();
  void ShowZoom();
  void PageRow(int32_t Y, void* Data) const;
  void SetUnitValue(TQDLComboTrackBar* Edit, TMeasurementUnit Unit, float Value);
  TMeasurementUnit SizeUnit() const;
  TMeasurementUnit PositionUnit() const;
  QPointF Dpi() const;

  std::shared_ptr<IColorDialog> FColorDialog;
  std::shared_ptr<IDocumentPrinter> FPrinter;
  std::string FDocumentName;
  QSize FDocumentSize{1, 1};
  int32_t FDocumentDpi = 72;
  QSize FPageSize;
  QPointF FPageDpi{600, 600};
  TDocumentDataPrintSettings FSettings;
  int32_t FOriginalScale = 100;
  TPagePreview FPagePreview{QSize(PreviewSize, PreviewSize)};

  TQDLPreviewPanel* FPreview;
  TQDLButton* FZoomOutBtn;
  TQDLLabel* FZoomLabel;
  TQDLButton* FZoomInBtn;
  TQDLCheckBox* FMoreOptionsBox;
  TQDLComboTrackBar* FTopEdit;
  TQDLComboTrackBar* FLeftEdit;
  TQDLComboBox* FTopUnitBox;
  TQDLComboBox* FLeftUnitBox;
  TQDLCheckBox* FCenterDocumentBox;
  TQDLComboTrackBar* FScaleEdit;
  TQDLComboTrackBar* FWidthEdit;
  TQDLComboTrackBar* FHeightEdit;
  TQDLComboBox* FWidthUnitBox;
  TQDLComboBox* FHeightUnitBox;
  TQDLCheckBox* FScaleToPaperBox;
  TQDLGroupBox* FOutputGroup;
  TQDLCheckBox* FCutMarksBox;
  TQDLCheckBox* FCaptionBox;
  TQDLCheckBox* FNegativeBox;
};

}  // namespace velvorin
