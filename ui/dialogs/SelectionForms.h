#pragma once
// The dialogs of the selection commands: renaming and duplicating a saved selection,
// feathering, contracting or expanding the active selection, and loading or saving
// it from or into a saved selection of the same or another open document. Document
// identifier -1 stands for a new document, -2 for the active one.
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "tessel/Types.h"
#include "ui/dialogs/DialogForm.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TQDLCheckBox;
class TQDLComboBox;
class TQDLEdit;
class TQDLLabel;
class TQDLRadioButton;
class TQDLTrackBarEdit;
class TSelectionItem;

// What the list boxes of documents hold: the identifier of each item.
using TDocumentIdentifiers = std::vector<int32_t>;

class TSelectionPropertiesForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TSelectionPropertiesForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLEdit* NameEdit() const { return FNameEdit; }

 private:
  int32_t FSelectionIndex = -1;
  TQDLEdit* FNameEdit;
};

class TDuplicateSelectionForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TDuplicateSelectionForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  void TargetDocumentBoxChange();

  TQDLLabel* OriginalNameLabel() const { return FOriginalNameLabel; }
  TQDLEdit* NewNameEdit() const { return FNewNameEdit; }
  TQDLComboBox* TargetDocumentBox() const { return FTargetDocumentBox; }
  TQDLEdit* TargetNameEdit() const { return FTargetNameEdit; }
  TQDLCheckBox* InvertBox() const { return FInvertBox; }

 private:
  std::string CopyName() const;
  std::string UntitledName() const;

  std::shared_ptr<IDocuments> FDocuments;
  TSelectionItem* FSelection = nullptr;
  int32_t FSelectionIndex = -1;
  TDocumentIdentifiers FTargetDocuments;
  QWidget* FLabel2;
  QWidget* FLabel4;
  TQDLLabel* FOriginalNameLabel;
  TQDLEdit* FNewNameEdit;
  TQDLComboBox* FTargetDocumentBox;
  TQDLEdit* FTargetNameEdit;
  TQDLCheckBox* FInvertBox;
};

class TFeatherSelectionForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TFeatherSelectionForm(std::shared_ptr<ILocalization> Localization);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLTrackBarEdit* RadiusEdit() const { return FRadiusEdit; }

 private:
  TQDLTrackBarEdit* FRadiusEdit;
};

class TModifySelectionForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization>;
  explicit TModifySelectionForm(std::shared_ptr<ILocalization> Localization);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  TQDLRadioButton* ContractBtn() const { return FContractBtn; }
  TQDLRadioButton* ExpandBtn() const { return FExpandBtn; }
  TQDLTrackBarEdit* ValueEdit() const { return FValueEdit; }

 private:
  TQDLRadioButton* FContractBtn;
  TQDLRadioButton* FExpandBtn;
  TQDLTrackBarEdit* FValueEdit;
};

// The load and save dialogs: a document box, a box of its saved selections, and the
// four ways to combine with the active selection.
class TSelectionStoreForm : public TCommandDialogForm {
  Q_OBJECT
 public:
  TQDLComboBox* DocumentBox() const { return FDocumentBox; }
  TQDLComboBox* SelectionBox() const { return FSelectionBox; }
  TQDLRadioButton* OperationBtn(TTesselSelectionAddMode Mode) const;

 protected:
  TSelectionStoreForm(const char* Name, const char* Caption, int ClientHeight,
                      std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents,
                      bool Destination);
  // Only documents of the active one's size with saved selections join it.
  void FillDocuments();
  // The chosen document's saved selections; Save adds "New".
  void FillSelections();
  // The chosen identifier, -2 for the active document.
  int32_t ChosenDocument() const;
  TTesselSelectionAddMode Mode() const;

  std::shared_ptr<IDocuments> FDocuments;
  TDocumentIdentifiers FIdentifiers;
  bool FDestination;
  TQDLComboBox* FDocumentBox;
  TQDLComboBox* FSelectionBox;
  std::vector<TQDLRadioButton*> FOperationBtns;
  QWidget* FGroupBox1;
  QWidget* FGroupBox2;
};

class TLoadSelectionForm : public TSelectionStoreForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TLoadSelectionForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  void SourceDocumentBoxChange();
  TQDLCheckBox* InvertBox() const { return FInvertBox; }

 private:
  TQDLCheckBox* FInvertBox;
};

class TSaveSelectionForm : public TSelectionStoreForm {
  Q_OBJECT
 public:
  using TInject = velvorin::TInject<ILocalization, IDocuments>;
  TSaveSelectionForm(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDocuments> Documents);
  std::unique_ptr<TCommandParameter> GetParameter() override;
  void DestinationDocumentBoxChange();
  void DestinationSelectionBoxChange();
  TQDLEdit* DestinationNameEdit() const { return FDestinationNameEdit; }

 private:
  int32_t ChosenSelection() const;
  void ApplyEnabling();

  QWidget* FLabel2;
  TQDLEdit* FDestinationNameEdit;
};

}  // namespace velvorin
