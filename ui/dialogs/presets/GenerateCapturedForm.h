#pragma once
// Makes a captured brush tip without a document: four numbers set a circle of
// bristles, the preview shows the tip at once, and OK hands back the grey tip.
#include <memory>
#include <string>

#include "paintcore/Buffer.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

class TQDLEdit;
class TQDLTrackBarEdit;

class TGenerateCapturedForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 354, ClientHeight = 394;
  explicit TGenerateCapturedForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);

  void SetName(const std::string& Value);
  // The typed name without leading and trailing blanks.
  std::string Name() const;
  // The Gray8 tip of the current settings; the caller owns it.
  TPaintCoreBuffer CreateMask() const;
  // What the preview shows: bristles dark on white, centred.
  const QImage& PreviewImage() const { return FPreviewImage; }

  TQDLEdit* NameEdit() const { return FNameEdit; }
  TQDLTrackBarEdit* NewSizeEdit() const { return FNewSizeEdit; }
  TQDLTrackBarEdit* AmountEdit() const { return FAmountEdit; }
  TQDLTrackBarEdit* SizeEdit() const { return FSizeEdit; }
  TQDLTrackBarEdit* ClumpinessEdit() const { return FClumpinessEdit; }

 private:
  TPaintCoreBuffer Generate() const;
  void EditChange();
  void UpdatePreview();

  TQDLEdit* FNameEdit;
  TQDLTrackBarEdit* FNewSizeEdit;
  TQDLTrackBarEdit* FAmountEdit;
  TQDLTrackBarEdit* FSizeEdit;
  TQDLTrackBarEdit* FClumpinessEdit;
  QWidget* FPreview;
  QImage FPreviewImage;
};

}  // namespace velvorin
