/*
 * The form adds nine anchor buttons to TSizeForm, held in an array indexed by TResizeAnchor, plus
 * the extension colour box. It keeps the injected documents, dialogs and colours services for
 * reading the active document, asking before clipping and fetching the fill colour. Dpi and done
 * override the base.
 */
#pragma once
// The canvas size dialog: a new canvas size around one of nine anchors, the new area
// filled with the foreground or the background colour.
#include <array>

#include "document/operations/Resizer.h"
#include "platform/Container.h"
#include "services/interfaces/Dialogs.h"
#include "ui/dialogs/SizeForm.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TDocumentData;
class TQDLSpeedButton;

class TResizeDocumentForm : public TSizeForm {
  Q_OBJECT
 public:
  static constexpr int ClientHeight = 292;
  using TInject = velvorin::TInject<ILocalization, IDocuments, IPreferences, IDialogs, IColors>;
  TResizeDocumentForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                      std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IDialogs> Dialogs,
                      std::shared_ptr<IColors> Colors);

  std::unique_ptr<TCommandParameter> GetParameter() override;
  TResizeAnchor Anchor() const;
  // Indexes the array directly by the anchor's value, so every TResizeAnchor must lie in 0..8.
  TQDLSpeedButton* AnchorButton(TResizeAnchor Anchor) const { return FAnchorButtons[size_t(Anchor)]; }
  TQDLComboBox* FillBox() const { return FFillBox; }

 protected:
  float Dpi() const override;
  void done(int Result) override;

 private:
  void UpdateAnchorImages();

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IColors> FColors;
  // Borrowed from the active document when the form is built. It is null when there is none, in
  // which case Dpi() returns 72.
  TDocumentData* FDocumentData = nullptr;
  std::array<TQDLSpeedButton*, 9> FAnchorButtons{};
  TQDLComboBox* FFillBox = nullptr;
};

}  // namespace velvorin
