#pragma once
// The chooser of the active brush. Brushes come in two levels, a category and a
// variant within it. The box shows the chosen brush's picture; its drop-down shows a
// strip of recently used brushes at the top, the categories on the left and the
// variants of the chosen category on the right, each list with an optional column of
// Menu, Up and Down buttons. Like the preset boxes it knows brushes only by
// identifier: the owner answers counts, identifiers, captions and pictures.
#include <QImage>
#include <functional>

#include "ui/controls/PresetComboBox.h"
#include "ui/controls/PresetHistory.h"

class QToolButton;

namespace velvorin {

class TQDLSplitter;

enum class TQDLBrushComboBoxPart : uint8_t { Category, Variant };

struct TQDLBrushComboBoxHistoryInfo {
  bool Visible = false;
  QString Prompt;
  friend bool operator==(const TQDLBrushComboBoxHistoryInfo&, const TQDLBrushComboBoxHistoryInfo&) = default;
};

class TQDLBrushComboBox;

// The item events of the recent-brushes strip; OnGetViewItem names the category and
// the variant a clicked thumbnail stands for (either left empty: nothing happens).
struct TQDLBrushComboBoxHistoryEvents {
  std::function<int()> OnGetItemsCount;
  std::function<void(int Index, TQDLPresetViewItemID& ID)> OnCreateItem;
  std::function<QImage(TQDLPresetHistoryItem* Item, QSize& Size)> OnGetItemPreview;
  std::function<void(TQDLPresetHistoryItem* Item, TQDLPresetViewItemID& CategoryID, TQDLPresetViewItemID& VariantID)>
      OnGetViewItem;
};

// The item events of one list and the clicks of its button column.
struct TQDLBrushComboBoxViewEvents {
  std::function<int()> OnGetItemsCount;
  std::function<void(TQDLPresetViewItem* Item)> OnUpdateItem;
  std::function<void(int Index, TQDLPresetViewItemID& ID)> OnCreateItem;
  std::function<QImage(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source, QSize& Size)>
      OnGetItemPreview;
  std::function<void(TQDLBrushComboBox* Sender, TQDLPresetComboBoxButton Button)> OnButtonClick;
};

class TQDLBrushComboBox : public TQDLCustomPresetComboBox {
  Q_OBJECT
 public:
  using TPart = TQDLBrushComboBoxPart;
  static constexpr QSize DropDownStartSize{400, 300};
  static constexpr QSize DropDownMinimum{300, 140};

  explicit TQDLBrushComboBox(QWidget* Parent = nullptr);

  const TQDLPresetViewItemID& Selected(TPart Part) const { return FSelected[size_t(Part)]; }
  // Nothing for the current identifier; otherwise selects it in the open list, fires
  // OnChanged and refreshes the picture.
  void SetSelected(TPart Part, const TQDLPresetViewItemID& ID);
  TQDLPresetViewStyle Style(TPart Part) const;
  void SetStyle(TPart Part, TQDLPresetViewStyle Value);
  const TQDLPresetComboBoxButtonInfo& Buttons(TPart Part) const { return FButtons[size_t(Part)]; }
  void SetButtons(TPart Part, const TQDLPresetComboBoxButtonInfo& Value);
  const TQDLBrushComboBoxHistoryInfo& History() const { return FHistory; }
  void SetHistory(const TQDLBrushComboBoxHistoryInfo& Value);
  // One menu button right of the strip of recent brushes in place of each list's own.
  bool CommonMenu() const { return FCommonMenu; }
  void SetCommonMenu(bool Value);
  // Whether the one menu button is in use: the strip shows and a list asks for a menu.
  bool CommonMenuInUse() const;

  // Build the open drop-down's strip or list again (the items changed).
  void RebuildHistoryView();
  void RebuildCategoryView();
  void RebuildVariantView();
  // Asks OnGetPreview for the box's picture; none clears it.
  void UpdatePreview();

  TQDLPresetView* View(TPart Part) const { return FViews[size_t(Part)]; }
  TQDLPresetHistory* HistoryStrip() const { return FHistoryStrip; }
  QWidget* ButtonColumn(TPart Part) const { return FColumns[size_t(Part)]; }
  QToolButton* Button(TPart Part, TQDLPresetComboBoxButton Which) const {
    return FButtonControls[size_t(Part)][size_t(Which)];
  }
  QToolButton* CommonMenuButton() const { return FCommonMenuButton; }
  QWidget* TopArea() const { return FTop; }

  TQDLBrushComboBoxHistoryEvents HistoryEvents;
  TQDLBrushComboBoxViewEvents CategoryEvents;
  TQDLBrushComboBoxViewEvents VariantEvents;
  std::function<void(TQDLBrushComboBox* Sender)> OnChanged;
  std::function<void(TQDLBrushComboBox* Sender)> OnShowDropDown;
  std::function<void(TQDLBrushComboBox* Sender)> OnCloseDropDown;
  std::function<QImage(TQDLBrushComboBox* Sender, QSizeF Size)> OnGetPreview;
  // Either one makes the picture take the clicks instead of opening the drop-down.
  std::function<void(TQDLBrushComboBox* Sender)> OnPreviewClick;
  std::function<void(TQDLBrushComboBox* Sender)> OnPreviewDblClick;

 protected:
  void CreateDropDownContent() override;
  void PrepareDropDown() override;
  void DropDownOpened() override;
  void DropDownClosed() override;
  const QImage& PreviewImage() const override { return FPreview; }
  bool PreviewTakesClicks() const override { return OnPreviewClick || OnPreviewDblClick; }
  void PreviewClicked() override;
  void PreviewDoubleClicked() override;
  void changeEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  TQDLBrushComboBoxViewEvents& Events(TPart Part) { return Part == TPart::Category ? CategoryEvents : VariantEvents; }
  QWidget* CreatePane(TPart Part);
  void BuildView(TPart Part);
  void ViewChanged(TPart Part);
  void HistoryClicked(TQDLPresetHistoryItem* Item);
  void ApplyButtons();
  void ApplyTopArea();

  TQDLPresetViewItemID FSelected[2];
  TQDLPresetComboBoxButtonInfo FButtons[2];
  TQDLBrushComboBoxHistoryInfo FHistory;
  bool FCommonMenu = true;
  QWidget* FTop = nullptr;
  TQDLPresetHistory* FHistoryStrip = nullptr;
  QToolButton* FCommonMenuButton = nullptr;
  TQDLSplitter* FSplitter = nullptr;
  TQDLPresetView* FViews[2] = {};
  QWidget* FColumns[2] = {};
  QToolButton* FButtonControls[2][3] = {};
  QImage FPreview;
};

// The control option bars and palettes place: a brush box followed by two lines of
// text naming the chosen category and variant. The selector's box lives as long as
// the selector; its item events are set on ComboBox().
class TQDLBrushSelector : public QWidget {
  Q_OBJECT
 public:
  using TPart = TQDLBrushComboBoxPart;
  explicit TQDLBrushSelector(QWidget* Parent = nullptr);

  TQDLBrushComboBox* ComboBox() const { return FComboBox; }
  const TQDLPresetViewItemID& Selected(TPart Part) const { return FComboBox->Selected(Part); }
  // Nothing when unchanged; otherwise the box takes it and the change step follows.
  void SetSelected(TPart Part, const TQDLPresetViewItemID& ID) { FComboBox->SetSelected(Part, ID); }
  int ComboBoxWidth() const { return FComboBoxWidth; }
  void SetComboBoxWidth(int Value);

  const QString& CategoryText() const { return FTexts[0]; }
  const QString& VariantText() const { return FTexts[1]; }
  // Asks OnUpdateText for the two texts and shows them.
  void UpdateText();
  void UpdatePreview() { FComboBox->UpdatePreview(); }
  // Where the two texts are painted.
  QRect TextRect(TPart Part) const;

  std::function<void(TQDLBrushSelector* Sender)> OnChanged;
  std::function<void(QString& CategoryText, QString& VariantText)> OnUpdateText;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  QSize sizeHint() const override { return {150, 28}; }

 private:
  void ComboBoxChanged();

  TQDLBrushComboBox* FComboBox;
  int FComboBoxWidth = 46;
  TQDLPresetViewItemID FLastCategory;
  QString FTexts[2];
};

}  // namespace velvorin
