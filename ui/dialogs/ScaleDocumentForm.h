/*
 * The scale form reports its resolution edit as its Dpi, so the base's physical units follow the
 * edited resolution rather than the document's. ScaleRowEnabled ties the scale row to both
 * constraint and resampling. The public accessors expose the extra controls, and DpiEditChange and
 * ResampleBoxChange are the handlers the constructor wires.
 */
#pragma once
// The document size dialog: a new pixel size resampled with a chosen quality, or, with
// resampling off, a new resolution alone.
#include "document/bitmap/MappingTable.h"
#include "platform/Container.h"
#include "ui/dialogs/SizeForm.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TDocumentData;

class TScaleDocumentForm : public TSizeForm {
  Q_OBJECT
 public:
  static constexpr int ClientHeight = 357;
  using TInject = velvorin::TInject<ILocalization, IDocuments, IPreferences>;
  TScaleDocumentForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                     std::shared_ptr<IPreferences> Preferences);

  std::unique_ptr<TCommandParameter> GetParameter() override;
  int32_t Resolution() const;
  TBitmapScaleQuality Quality() const;

  void DpiEditChange();
  void ResampleBoxChange();

  TQDLComboTrackBar* DpiEdit() const { return FDpiEdit; }
  TQDLCheckBox* ResampleBox() const { return FResampleBox; }
  TQDLComboBox* ResampleQualityBox() const { return FResampleQualityBox; }
  TQDLLabel* DpiLabel() const { return FDpiLabel; }

 protected:
  float Dpi() const override { return float(Resolution()); }
  bool ScaleRowEnabled() const override;
  void done(int Result) override;

 private:
  void SetResample(bool Value);

  std::shared_ptr<IDocuments> FDocuments;
  TDocumentData* FDocumentData = nullptr;
  // Stays 72 when there is no active document. done compares it with Resolution() when resampling
  // is off.
  int32_t FDocumentDpi = 72;
  TQDLLabel* FDpiLabel = nullptr;
  TQDLComboTrackBar* FDpiEdit = nullptr;
  TQDLCheckBox* FResampleBox = nullptr;
  TQDLComboBox* FResampleQualityBox = nullptr;
};

}  // namespace velvorin
