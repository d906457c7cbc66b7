/*
 * Lays out one section of the Brush palette as a grid with one row per model row; the per-row
 * vectors are indexed by the model's row index. Each control reports edits through Changed, which
 * writes them to the model and then rereads everything with UpdateControls. UpdateControls holds
 * the model's UpdateCount up while it fills the controls, so the change signals that filling them
 * fires are dropped by Changed and by the model itself. Picker rows get their box from the
 * factory, which also fills in the row's FRefresh entry; invert boxes write through the model's
 * ChangeInvert.
 */
#include "ui/tooloptions/brush/BrushSectionFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>

#include "ui/base/Common.h"
#include "ui/controls/ExpressionComboBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/SharedResources.h"
#include "ui/tooloptions/OptionRows.h"
#include "ui/tooloptions/RowKit.h"

namespace velvorin {

namespace {

// Joins the stem and the suffix, for example "Size" and "BrushFrame" into "SizeBrushFrame".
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
  // All four per-row vectors are sized before any row is built, because BuildRow writes them by
  // index and the factory takes FRefresh[Index] by reference.
  FControls.assign(FModel->RowCount(), nullptr);
  FInvertBoxes.assign(FModel->RowCount(), nullptr);
  FRowWidgets.assign(FModel->RowCount(), {});
  FRefresh.assign(FModel->RowCount(), nullptr);
  {
    // Setting up a control's range may report a change: none of it reaches the variant.
    TUpdateCountScope building(FModel->UpdateCount);
    // The grid row equals the model row's index.
    for (size_t i = 0; i < FModel->RowCount(); ++i) BuildRow(i, static_cast<int>(i));
  }
  // Shows the variant's values and enabled states once all rows exist.
  UpdateControls();
}

void TBrushSectionFrame::BuildRow(size_t Index, int GridRow) {
  const TBrushSectionRow& row = FModel->Row(Index);
  TGridPlace place(*FGrid, GridRow);
  const TRowKit kit{this, place, std::string(row.Name), std::string(row.Caption),
                    [this, Index](double Value) { Changed(Index, static_cast<int32_t>(Value)); }};
  FControls[Index] = BuildControl(kit, Index);
  // The place has collected every widget of the row, label included, so UpdateControls can enable
  // them together.
  FRowWidgets[Index] = std::move(place.Widgets);
}

QWidget* TBrushSectionFrame::BuildControl(const TRowKit& Kit, size_t Index) {
  const TBrushSectionRow& row = FModel->Row(Index);
  switch (row.Kind) {
    case TBrushRowKind::Separator:
      BuildSeparator(Kit);
      return nullptr;
    case TBrushRowKind::Slider: {
      TNumberLook look;
      look.Style = TNumberStyle::Slider;
      look.Min = FModel->Min(Index);
      look.Max = FModel->Max(Index);
      look.Unit = std::string(row.Unit);
      return BuildNumber(Kit, look);
    }
    case TBrushRowKind::Check:
      return BuildCheck(Kit, TCheckLook{});
    case TBrushRowKind::Expression:
      return BuildExpression(Kit, Index);
    case TBrushRowKind::Preset: {
      // The picker's box shows its library itself; the row has no value of its own.
      QWidget* box = FPickers ? FPickers(row.Picker, this, FRefresh[Index]) : nullptr;
      // A name set by the factory is kept; only an unnamed box gets the row's name.
      if (box && box->objectName().isEmpty()) box->setObjectName(Kit.ControlName("Box"));
      PlacePresetBox(Kit, box);
      return nullptr;
    }
    case TBrushRowKind::Choice:
    case TBrushRowKind::Type:
    case TBrushRowKind::Method:
    case TBrushRowKind::Category:
      return BuildChoice(Kit, TChoiceLook{ItemTexts(Index)});
  }
  // Reached only for a kind value that no case above handles.
  return nullptr;
}

QStringList TBrushSectionFrame::ItemTexts(size_t Index) {
  QStringList items;
  for (const std::string& item : FModel->Items(Index)) items.append(TranslatedCaption(item));
  return items;
}

QWidget* TBrushSectionFrame::BuildExpression(const TRowKit& Kit, size_t Index) {
  QHBoxLayout* layout = nullptr;
  QWidget* place = BuildInnerRow(Kit, layout);
  // The pen input as its picture; the drop-down names each input beside its picture.
  auto* box = new TQDLExpressionComboBox(place);
  box->setObjectName(Kit.ControlName("Box"));
  box->setFixedSize(39, 22);
  box->SetItemWidth(152);
  // Pictures are set only when the shared resources exist; otherwise the box shows no pictures.
  if (TSharedResources* shared = TSharedResources::Instance()) box->SetImages(shared->ExpressionImages);
  box->SetItems(ItemTexts(Index));
  box->setToolTip(TranslatedCaption("Expression"));
  box->OnChanged = [change = Kit.Change](TQDLPresetComboBox* Sender) {
    // The selected item's index is the value sent to the model.
    change(static_cast<TQDLExpressionComboBox*>(Sender)->ItemIndex());
  };
  layout->addWidget(box);
  auto* invert = new TQDLExpressionInvertBox(place);
  invert->setObjectName(Kit.ControlName("InvertBox"));
  invert->setToolTip(TranslatedCaption("Invert expression"));
  invert->setFixedSize(19, 22);
  // The invert box skips Changed. ChangeInvert itself refuses while UpdateCount is raised, and
  // setChecked in UpdateControls does not emit clicked.
  connect(invert, &QAbstractButton::clicked, this, [this, Index](bool Checked) {
    GuardFramework("TBrushSectionFrame", [&] {
      FModel->ChangeInvert(Index, Checked);
      UpdateControls();
    });
  });
  layout->addWidget(invert);
  layout->addStretch(1);
  // The list is added to the row's widgets by hand, so it is enabled along with the label and its
  // container.
  Kit.Place.Widgets.push_back(box);
  Kit.Place.AddLabel(BuildLabel(Kit));
  Kit.Place.AddControl(place);
  FInvertBoxes[Index] = invert;
  return box;
}

void TBrushSectionFrame::Changed(size_t Index, int32_t Value) {
  // Signals fired while UpdateControls fills the controls end here without writing anything.
  if (FModel->UpdateCount != 0) return;
  GuardFramework("TBrushSectionFrame", [&] {
    // If the model rejects the value, nothing is reread.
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
    // Separators stay enabled even when the section has no variant.
    for (QWidget* widget : FRowWidgets[i]) widget->setEnabled(enabled || row.Kind == TBrushRowKind::Separator);
    // A picker row shows its library's active item again.
    if (FRefresh[i]) FRefresh[i]();
    QWidget* control = FControls[i];
    if (!control) continue;
    // The category list is rebuilt on every update because its items come from the current method;
    // the clear fires no write, since UpdateCount is raised.
    if (auto* box = qobject_cast<QComboBox*>(control); box && row.Kind == TBrushRowKind::Category) {
      // The categories are the current method's.
      box->clear();
      box->addItems(ItemTexts(i));
    }
    // The value is shown after the items are refilled, so a category index falls inside the new
    // list.
    ShowValue(control, FModel->Value(i));
    if (QCheckBox* invert = FInvertBoxes[i]) invert->setChecked(FModel->Inverted(i));
  }
}

}  // namespace velvorin
