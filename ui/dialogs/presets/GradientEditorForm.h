#pragma once
// The gradient editor: the gradient drawn as a bar over the transparency grid, and a
// row per segment with its left, middle and right positions, its two colours and its
// blend style. Stops are added by splitting the selected segment and removed by
// joining it with its neighbour. Result() is the edited gradient.
#include <QDialog>
#include <memory>

#include "document/operations/Gradient.h"
#include "services/interfaces/Localization.h"
#include "platform/Container.h"
#include "ui/dialogs/interfaces/PresetManagerHelpers.h"

class QLabel;
class QTableWidget;

namespace velvorin {

class TGradientEditorForm : public QDialog {
  Q_OBJECT
 public:
  TGradientEditorForm(const TGradientData& Data, std::shared_ptr<ILocalization> Localization, QWidget* Parent = nullptr);
  ~TGradientEditorForm() override;

  // A copy the caller releases.
  TGradientData Result() const { return TGradientData::Clone(FData); }
  QTableWidget* Segments() const { return FSegments; }

  // Changes that the table's editors make.
  void SetPosition(int Segment, int Column, float Value);
  void SetColor(int Segment, bool Right, const TGradientColor& Color);
  void SplitSelected();
  void RemoveSelected();

  // The bar as drawn, Width x Height (for tests and the picture).
  QImage Bar(int Width, int Height) const;

 private:
  void Fill();
  void UpdateBar();

  TGradientData FData;
  std::shared_ptr<ILocalization> FLocalization;
  QLabel* FBar;
  QTableWidget* FSegments;
  int FUpdating = 0;
};

// The editor as the gradient operations open it: modal, on the main thread.
class TGradientEditorFormAccess : public IGradientEditorForm {
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TGradientEditorFormAccess(std::shared_ptr<ILocalization> Localization)
      : FLocalization(std::move(Localization)) {}
  bool Show(TGradientData& Data) override;

 private:
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
