#pragma once
// Names an image stamp about to be captured from the active layer and says whether
// the selected area is cut into several elements: the preview shows the area with
// the element grid over it, cells beyond the element count dimmed.
#include <memory>
#include <string>
#include <vector>

#include "services/interfaces/Preferences.h"
#include "tessel/Types.h"
#include "ui/base/Styles.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

class TDocumentData;
class TPixelLayer;
class TQDLCheckBox;
class TQDLEdit;
class TQDLLabel;
class TQDLPreviewPanel;
class TQDLTrackBarEdit;

class TSaveImagestampForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 750, ClientHeight = 418;
  // Document: the active document (its active layer is shown); may be null.
  TSaveImagestampForm(TDocumentData* Document, std::shared_ptr<IPreferences> Preferences,
                      std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);

  std::string Value() const;
  void SetValue(const std::string& Value);
  // (0, 0) for a single element, else the element size from the document's size.
  TSize SegmentSize() const;
  int32_t SegmentCount() const;

  TQDLEdit* NameEdit() const { return FNameEdit; }
  TQDLCheckBox* MultipleElementsBox() const { return FMultipleElementsBox; }
  TQDLTrackBarEdit* VerticalEdit() const { return FVerticalEdit; }
  TQDLTrackBarEdit* HorizontalEdit() const { return FHorizontalEdit; }
  TQDLTrackBarEdit* TotalEdit() const { return FTotalEdit; }
  TQDLPreviewPanel* Preview() const { return FPreview; }
  bool WarningShown() const;

 private:
  void SetUpPreview();
  int32_t Columns() const;
  int32_t Rows() const;
  void UpdateWarning();
  void RefreshPreview();
  void DrawOverlay();
  void ReadSourceRow(int32_t Y, void* Data) const;

  TDocumentData* FSourceDocument;
  TPixelLayer* FSourceLayer = nullptr;
  std::shared_ptr<IPreferences> FPreferences;
  TAlphaColor FOverlayColor = 0xFFFFB500;
  QWidget* FPreviewBackground;
  TQDLPreviewPanel* FPreview;
  TQDLEdit* FNameEdit;
  TQDLCheckBox* FMultipleElementsBox;
  std::vector<QWidget*> FElementRows;
  TQDLTrackBarEdit* FVerticalEdit;
  TQDLTrackBarEdit* FHorizontalEdit;
  TQDLTrackBarEdit* FTotalEdit;
  QWidget* FWarningGlyph;
  TQDLLabel* FWarningText;
  mutable std::vector<uint8_t> FRow;
};

}  // namespace velvorin
