#include "ui/tooloptions/brush/BrushSectionFrame.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "ui/base/Common.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ExpressionComboBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

namespace {

QString Translated(std::string_view Text) { return QString::fromStdString(TranslateText(std::string(Text))); }
QString Named(std::string_view Stem, const char* Suffix) {
  return QString::fromUtf8(Stem.data(), int(Stem.size())) + QString::fromLatin1(Suffix);
}

}  // namespace

TBrushSectionFrame::TBrushSectionFrame(std::unique_ptr<TBrushSectionModel> Model, QWidget* Parent,
                                       TBrushPickerFactory Pickers)
    : QWidget(Parent), FModel(std::move(Model)), FPickers(std::move(Pickers)) {
  setObjectName(Named(FModel->Section().Name, "BrushFrame"));
  FGrid = new QGridLayout(this);
  FGrid->setContentsMargins(8, 4, 8, 6);
  FGrid->setHorizontalSpacing(6);
  FGrid->setVerticalSpacing(2);
  FGrid->setColumnMinimumWidth(0, LabelWidth);
  FGrid->setColumnStretch(1, 1);
  FControls.assign(FModel->RowCount(), nullptr);
  FInvertBoxes.assign(FModel->RowCount(), nullptr);
  FRowWidgets.assign(FModel->RowCount(), {});
  FRefresh.assign(FModel->RowCount(), nullptr);
  {
    // Setting up a control's range may report a change: none of it reaches the variant.
    TUpdateCountScope building(FModel->UpdateCount);
    for (size_t i = 0; i < FModel->RowCount(); ++i) BuildRow(i, static_cast<int>(i));
  }
  UpdateControls();
}

void TBrushSectionFrame::BuildRow(size_t Index, int GridRow) {
  const TBrushSectionRow& row = FModel->Row(Index);
  auto& widgets = FRowWidgets[Index];
  auto addLabel = [&](QWidget* Scrubbed) {
    auto* label = new TQDLLabel(Translated(row.Caption), this);
    label->setObjectName(Named(row.Name, "Label"));
    label->setFixedHeight(22);
    if (Scrubbed) label->SetScrubControl(Scrubbed);
    FGrid->addWidget(label, GridRow, 0);
    widgets.push_back(label);
  };
  auto addChoice = [&](const char* Suffix) {
    auto* box = new TQDLComboBox(this);
    box->setObjectName(Named(row.Name, Suffix));
    box->setFixedHeight(22);
    // The list narrows with the palette instead of pushing the row past its edge.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    for (const std::string& item : FModel->Items(Index)) box->addItem(Translated(item));
    connect(box, &QComboBox::activated, this, [this, Index](int Item) { Changed(Index, Item); });
    widgets.push_back(box);
    return box;
  };
  switch (row.Kind) {
    case TBrushRowKind::Separator: {
      auto* line = new TQDLSeparator(this);
      line->setObjectName(Named(row.Name, ""));
      line->SetLineType(TLineType::Top);
      line->setFixedHeight(6);
      FGrid->addWidget(line, GridRow, 0, 1, 2);
      widgets.push_back(line);
      return;
    }
    case TBrushRowKind::Slider: {
      auto* place = new QWidget(this);
      place->setObjectName(Named(row.Name, "Layout"));
      auto* layout = new QHBoxLayout(place);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(4);
      auto* edit = new TQDLTrackBarEdit(place);
      edit->setObjectName(Named(row.Name, "Edit"));
      edit->SetMinValue(FModel->Min(Index));
      edit->SetMaxValue(FModel->Max(Index));
      edit->SetEditWidth(FModel->Max(Index) >= 1000 ? 36 : 30);
      edit->setFixedHeight(22);
      layout->addWidget(edit, 1);
      auto* unit = new TQDLLabel(Translated(row.Unit), place);
      unit->setObjectName(Named(row.Name, "UnitLabel"));
      unit->setFixedWidth(14);
      layout->addWidget(unit);
      edit->OnChange = [this, Index](TQDLTrackBarEdit* Sender) { Changed(Index, Sender->Value()); };
      addLabel(edit);
      FGrid->addWidget(place, GridRow, 1);
      widgets.push_back(place);
      FControls[Index] = edit;
      return;
    }
    case TBrushRowKind::Check: {
      auto* box = new TQDLCheckBox(Translated(row.Caption), this);
      box->setObjectName(Named(row.Name, "Box"));
      // A long caption is cut at the palette's edge rather than widening every row;
      // the tooltip keeps it whole.
      box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
      box->setToolTip(Translated(row.Caption));
      connect(box, &QAbstractButton::clicked, this, [this, Index](bool Checked) { Changed(Index, Checked ? 1 : 0); });
      FGrid->addWidget(box, GridRow, 1);
      widgets.push_back(box);
      FControls[Index] = box;
      return;
    }
    case TBrushRowKind::Expression: {
      auto* place = new QWidget(this);
      place->setObjectName(Named(row.Name, "Layout"));
      auto* layout = new QHBoxLayout(place);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(4);
      // The pen input as its picture; the drop-down names each input beside its picture.
      auto* box = new TQDLExpressionComboBox(place);
      box->setObjectName(Named(row.Name, "Box"));
      box->setFixedSize(39, 22);
      box->SetItemWidth(152);
      if (TSharedResources* shared = TSharedResources::Instance()) box->SetImages(shared->ExpressionImages);
      QStringList items;
      for (const std::string& item : FModel->Items(Index)) items.append(Translated(item));
      box->SetItems(items);
      box->setToolTip(Translated("Expression"));
      box->OnChanged = [this, Index](TQDLPresetComboBox* Sender) {
        Changed(Index, static_cast<TQDLExpressionComboBox*>(Sender)->ItemIndex());
      };
      widgets.push_back(box);
      layout->addWidget(box);
      auto* invert = new TQDLExpressionInvertBox(place);
      invert->setObjectName(Named(row.Name, "InvertBox"));
      invert->setToolTip(Translated("Invert expression"));
      invert->setFixedSize(19, 22);
      connect(invert, &QAbstractButton::clicked, this, [this, Index](bool Checked) {
        GuardFramework("TBrushSectionFrame", [&] {
          FModel->ChangeInvert(Index, Checked);
          UpdateControls();
        });
      });
      layout->addWidget(invert);
      layout->addStretch(1);
      addLabel(nullptr);
      FGrid->addWidget(place, GridRow, 1);
      widgets.push_back(place);
      FControls[Index] = box;
      FInvertBoxes[Index] = invert;
      return;
    }
    case TBrushRowKind::Preset: {
      QWidget* box = FPickers ? FPickers(row.Picker, this, FRefresh[Index]) : nullptr;
      if (!box) return;
      if (box->objectName().isEmpty()) box->setObjectName(Named(row.Name, "Box"));
      addLabel(nullptr);
      // The box keeps the size of the option bars' boxes, left in its column.
      FGrid->addWidget(box, GridRow, 1, Qt::AlignLeft | Qt::AlignVCenter);
      widgets.push_back(box);
      return;
    }
    case TBrushRowKind::Choice:
    case TBrushRowKind::Type:
    case TBrushRowKind::Method:
    case TBrushRowKind::Category: {
      QComboBox* box = addChoice("Box");
      addLabel(nullptr);
      FGrid->addWidget(box, GridRow, 1);
      FControls[Index] = box;
      return;
    }
  }
}

void TBrushSectionFrame::Changed(size_t Index, int32_t Value) {
  if (FModel->UpdateCount != 0) return;
  GuardFramework("TBrushSectionFrame", [&] {
    if (!FModel->Change(Index, Value)) return;
    // A clamped value, a new method's categories and the enabled states show at once.
    UpdateControls();
  });
}

void TBrushSectionFrame::UpdateControls() {
  TUpdateCountScope guard(FModel->UpdateCount);
  FModel->Refresh();
  for (size_t i = 0; i < FModel->RowCount(); ++i) {
    const TBrushSectionRow& row = FModel->Row(i);
    const bool enabled = FModel->Enabled(i);
    for (QWidget* widget : FRowWidgets[i]) widget->setEnabled(enabled || row.Kind == TBrushRowKind::Separator);
    if (FRefresh[i]) FRefresh[i]();
    QWidget* control = FControls[i];
    if (!control) continue;
    const int32_t value = FModel->Value(i);
    if (auto* edit = qobject_cast<TQDLTrackBarEdit*>(control)) {
      edit->SetValue(value);
    } else if (auto* expression = qobject_cast<TQDLExpressionComboBox*>(control)) {
      expression->SetItemIndex(value);
    } else if (auto* box = qobject_cast<QComboBox*>(control)) {
      if (row.Kind == TBrushRowKind::Category) {
        // The categories are the current method's.
        box->clear();
        for (const std::string& item : FModel->Items(i)) box->addItem(Translated(item));
      }
      box->setCurrentIndex(value);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
      check->setChecked(value != 0);
    }
    if (QCheckBox* invert = FInvertBoxes[i]) invert->setChecked(FModel->Inverted(i));
  }
}

}  // namespace velvorin
