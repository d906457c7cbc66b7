#pragma once
// The content-aware scale dialog: a new size for the active layer's bitmap, reached
// by seam carving; the document size dialog without resolution and resampling.
#include "platform/Container.h"
#include "ui/dialogs/SizeForm.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TPixelLayer;

class TSeamCarveLayerForm : public TSizeForm {
  Q_OBJECT
 public:
  static constexpr int ClientHeight = 242;
  using TInject = velvorin::TInject<ILocalization, IDocuments, IPreferences>;
  TSeamCarveLayerForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                      std::shared_ptr<IPreferences> Preferences);

  std::unique_ptr<TCommandParameter> GetParameter() override;

 protected:
  float Dpi() const override { return float(FDocumentDpi); }

 private:
  TPixelLayer* FLayer = nullptr;
  int32_t FDocumentDpi = 72;
};

}  // namespace velvorin
