/*
 * Builds the content-aware scale dialog from TSizeForm's current size group, new size rows and
 * scale row. The current size comes from the active layer's pixel bitmap, while the resolution
 * comes from the document. The constructor fills everything under the update guard and leaves
 * constraint off. GetParameter passes the layer pointer captured here together with the new size.
 */
#include "ui/dialogs/SeamCarveLayerForm.h"

#include "commands/LayerContentCommands.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/LayerAccess.h"
#include "tessel/Bitmap.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/GroupBox.h"

namespace velvorin {

using namespace DialogMetrics;

TSeamCarveLayerForm::TSeamCarveLayerForm(std::shared_ptr<ILocalization> Localization,
                                         std::shared_ptr<IDocuments> Documents,
                                         std::shared_ptr<IPreferences> Preferences)
    : TSizeForm("SeamCarveLayerForm", "Content-Aware Scale", ClientHeight, std::move(Localization),
                std::move(Preferences)) {
  BuildCurrentGroup(Margin, 0);
  BuildNewSizeRows(FGroupBox1->geometry().bottom() + 8, 22 + 3 * RowSpacing, true);
  BuildScaleRow(2);
  FinishSetup();

  TDocumentData* data = nullptr;
  if (Documents)
    if (const std::shared_ptr<IDocument> document = Documents->GetActive()) data = document->Data();
  const TUpdateGuard guard(FUpdateCount);
  // With no active document both FDocumentDpi (72) and FLayer (null) keep their defaults.
  if (data) {
    FDocumentDpi = data->Dpi();
    FLayer = data->Layer()->Active();
  }
  // An active layer without a pixel bitmap leaves FCurrent at its default size.
  if (FLayer && FLayer->Pixel()) {
    FCurrent = TSize{FLayer->Pixel()->Width(), FLayer->Pixel()->Height()};
    // The pixel depth is taken from the bitmap itself rather than from the document's colour mode.
    FBytesPerPixel = FLayer->Pixel()->Bpp();
  }
  FillCurrentLabels(FCurrent, float(FDocumentDpi));
  TakeDefaultUnit();
  SetSize(FCurrent.Width, FCurrent.Height);
  FScaleEdit->SetValue(100);
  // Constraint starts off, so width and height change independently.
  SetConstrain(false);
  ArrangeColumns();
  UpdateSizes();
}

std::unique_ptr<TCommandParameter> TSeamCarveLayerForm::GetParameter() {
  return std::make_unique<TSeamCarveLayerCommandParameter>(FLayer, FSize.Width, FSize.Height);
}

}  // namespace velvorin
