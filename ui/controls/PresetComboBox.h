#pragma once
// A box showing the preview of the chosen preset; a click opens a resizable drop-down
// with a preset view and up to three buttons (Menu, Up, Down). Like the view, the box
// knows presets only by identifier and asks its owner for everything else.
#include <QImage>
#include <QSizeF>
#include <QWidget>
#include <functional>

#include "platform/EnumSet.h"
#include "ui/controls/PresetView.h"

class QToolButton;
class QVBoxLayout;

namespace velvorin {

class TQDLPopup;
class TSvgImageList;

enum class TQDLPresetComboBoxPlacement : uint8_t { Bottom, Absolute };

// The box with its drop-down; the drop-down's content comes from the derived box.
class TQDLCustomPresetComboBox : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLCustomPresetComboBox(QWidget* Parent = nullptr);
  ~TQDLCustomPresetComboBox() override;

  // Opens the drop-down (below the box, or at the mouse for Absolute); closes it when open.
  void DropDown(TQDLPresetComboBoxPlacement Placement);
  void DropDown() { DropDown(FPlacement); }
  void CloseDropDown();
  bool DropDownOpen() const;
  TQDLPresetComboBoxPlacement Placement() const { return FPlacement; }
  void SetPlacement(TQDLPresetComboBoxPlacement Value) { FPlacement = Value; }

  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  QSizeF DropDownSize() const;
  // Each side at least the minimum size.
  void SetDropDownSize(QSizeF Value);
  QSize DropDownMinSize() const;
  void SetDropDownMinSize(QSize Value);
  TQDLPopup* DropDownWindow() const { return FDropDown; }

  // Where the preview is painted: the box less its frame and button.
  QRect PreviewRect() const;
  QRect ButtonRect() const;

 protected:
  // Called once from the derived constructor.
  virtual void CreateDropDownContent() {}
  virtual void PrepareDropDown() {}
  virtual void DropDownOpened() {}
  virtual void DropDownClosed() {}
  virtual const QImage& PreviewImage() const;
  virtual bool PreviewTakesClicks() const { return false; }
  virtual void PreviewClicked() {}
  virtual void PreviewDoubleClicked() {}

  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  QSize sizeHint() const override { return {60, 22}; }

  TQDLPopup* FDropDown;

 private:
  TQDLPresetComboBoxPlacement FPlacement = TQDLPresetComboBoxPlacement::Bottom;
  int FButtonWidth = 18;
  bool FPreviewPressed = false;
};

enum class TQDLPresetComboBoxButton : uint8_t { Menu, Up, Down };
using TQDLPresetComboBoxButtons = TEnumSet<TQDLPresetComboBoxButton>;

struct TQDLPresetComboBoxButtonInfo {
  TQDLPresetComboBoxButtons Visible;
  // Without images the buttons show the built-in menu and arrow shapes.
  TSvgImageList* Images = nullptr;
  int MenuIndex = -1;
  int UpIndex = -1;
  int DownIndex = -1;
};

class TQDLPresetComboBox : public TQDLCustomPresetComboBox {
  Q_OBJECT
 public:
  explicit TQDLPresetComboBox(QWidget* Parent = nullptr);

  const TQDLPresetComboBoxButtonInfo& Buttons() const { return FButtons; }
  void SetButtons(const TQDLPresetComboBoxButtonInfo& Value);
  // The inner view's style (kept for the next opening).
  TQDLPresetViewStyle Style() const;
  void SetStyle(TQDLPresetViewStyle Value);

  const TQDLPresetViewItemID& Selected() const { return FSelected; }
  // Nothing for the current identifier; otherwise selects, repaints and fires OnChanged.
  void SetSelected(const TQDLPresetViewItemID& ID);
  void UpdatePreview();

  TQDLPresetView* View() const { return FView; }
  QToolButton* Button(TQDLPresetComboBoxButton Which) const { return FButtonControls[size_t(Which)]; }
  QWidget* ButtonGrid() const { return FButtonGrid; }

  std::function<void(TQDLPresetComboBox* Sender, TQDLPresetComboBoxButton Button)> OnButtonClick;
  std::function<void(TQDLPresetComboBox* Sender)> OnChanged;
  std::function<void(TQDLPresetComboBox* Sender)> OnShowDropDown;
  std::function<void(TQDLPresetComboBox* Sender)> OnCloseDropDown;
  // Handed to the inner view each time the drop-down opens.
  std::function<int()> OnGetItemsCount;
  std::function<void(TQDLPresetViewItem* Item)> OnUpdateItem;
  std::function<void(int Index, TQDLPresetViewItemID& ID)> OnCreateItem;
  std::function<QImage(TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource Source, QSize& Size)>
      OnGetItemPreview;
  // The picture of the chosen preset at the size the box shows it.
  std::function<QImage(TQDLPresetComboBox* Sender, QSizeF Size)> OnGetPreview;
  // Either one makes the preview take the clicks instead of opening the drop-down.
  std::function<void(TQDLPresetComboBox* Sender)> OnPreviewClick;
  std::function<void(TQDLPresetComboBox* Sender)> OnPreviewDblClick;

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
  void ViewChanged();
  void ApplyButtons();

  TQDLPresetView* FView = nullptr;
  QWidget* FButtonGrid = nullptr;
  QToolButton* FButtonControls[3] = {};
  QWidget* FSeparator = nullptr;
  TQDLPresetComboBoxButtonInfo FButtons;
  TQDLPresetViewItemID FSelected;
  QImage FPreview;
};

}  // namespace velvorin
