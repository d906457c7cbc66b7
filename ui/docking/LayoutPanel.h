#pragma once
// Layout panels arrange other panels. The split layout panel stands its children in
// one row (left to right) or one column (top to bottom) with a splitter between each
// two neighbours, and owns the arithmetic that turns stored sizes into rectangles,
// the size limits of a row and the preview rectangles of drag and drop. The root of
// the main tree and of every floating window is a split layout panel.
#include <vector>

#include "ui/docking/DockPanel.h"

namespace velvorin {

class TFireDockPanelSplitter;

class TFireDockLayoutPanel : public TFireDockPanelBase {
  Q_OBJECT
 public:
  enum class Kind : uint8_t { Split, Tabbed, AutoHide, Document };

  TFireDockLayoutPanel(TFireDockPanelManager* Manager, const char* ClassName);
  ~TFireDockLayoutPanel() override;

  int GetChildCount() const { return int(FChildPanelList.size()); }
  TFireDockPanelBase* Child(int Index) const { return FChildPanelList[size_t(Index)]; }
  const std::vector<TFireDockPanelBase*>& Children() const { return FChildPanelList; }

  // True when every child is empty (also without children).
  bool IsEmpty() override;
  TFireDockPanelArray FindPanels(const char* ClassName) override;
  void ParentLayoutChanged() override;
  void ChildLayoutChanged() override;
  // Layout panels have no frame: the limits come out unchanged.
  void AdjustMinMaxClientSize(TFireDockMinMaxSize& MinMaxSize, bool Caption) {}

  virtual Kind GetLayoutType() const = 0;
  // The base drop rule: Area must be allowed by the dragged control panels, and a
  // layout panel other than the root accepts only drags of its own dock id.
  virtual bool CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center);

  // Over the control panels of class ClassName in PanelBase's subtree: the union of
  // their allowed areas, of their allowed inside areas, and the first one's dock id
  // (-1 without one).
  static TFireDockPanelAreas GetAllowedAreas(TFireDockPanelBase* PanelBase, const char* ClassName);
  static TFireDockInsideDockAreas GetAllowedInsideAreas(TFireDockPanelBase* PanelBase, const char* ClassName);
  static int GetDockId(TFireDockPanelBase* PanelBase, const char* ClassName);

 protected:
  // Detaches every child without telling anyone: the children belong to the engine.
  void ReleaseChildren();

  std::vector<TFireDockPanelBase*> FChildPanelList;
};

// True when Panel is a layout panel of that kind (false for null).
bool IsLayoutPanelType(const TFireDockPanelBase* Panel, TFireDockLayoutPanel::Kind Kind);

class TFireDockSplitLayoutPanel : public TFireDockLayoutPanel {
  Q_OBJECT
 public:
  explicit TFireDockSplitLayoutPanel(TFireDockPanelManager* Manager,
                                     const char* ClassName = DockClassName::SplitLayoutPanel);
  ~TFireDockSplitLayoutPanel() override;

  Kind GetLayoutType() const override { return Kind::Split; }
  // PanelBase becomes the only child; the row takes its dock size.
  void Init(TFireDockPanelBase* PanelBase, bool IsHorizontal);
  bool GetHorizontal() const { return FHorizontal; }
  void SetIsHorizontal(bool Value) { FHorizontal = Value; }
  // Where the next child lands: right before Next (After false) or right after it;
  // with Next null, first or last. Used once.
  void SetExtraInsertParam(TFireDockPanelBase* Next, bool After);
  // Whether PanelBase is among the children at positions 0 to IndexPosition - 1.
  bool IsPanelBeforePosition(TFireDockPanelBase* PanelBase, int IndexPosition) const;
  // PanelBase takes OldPanel's position; OldPanel is detached.
  void ReplacePanel(TFireDockPanelBase* OldPanel, TFireDockPanelBase* PanelBase);
  // 1 for the panel itself, else the position of the child containing PanelBase, else -1.
  int ContainsPanel(TFireDockPanelBase* PanelBase) override;
  // The current pixel sizes become the stored sizes.
  void AdjustSize();
  void UpdateSplitters();
  void ArrangePanels(const QRectF& Rect, const TFireDockPanelArray& PanelList);
  // Removes a redundant level: this panel's only child takes its place in a parent
  // split whose only child it is. The caller frees this panel.
  bool ReplaceByChild();

  // Turns the stored lengths of PanelList into working lengths for Rect: positive
  // weights sharing LengthAvail in proportion to TotalLength, negative fixed lengths.
  // The panel holding the central panel takes the spare room.
  static void AdjustPanesLength(TFireDockPanelManager* Manager, const TFireDockPanelArray& PanelList,
                                const QRectF& Rect, bool Horizontal, bool Apply, double& TotalLength,
                                double& LengthAvail);
  // The rectangle Panel would get in a row of List laid out in Rect.
  static void CalculatePanelRect(TFireDockPanelManager* Manager, QRectF& R, bool Horizontal,
                                 const TFireDockPanelArray& List, const QRectF& Rect, TFireDockPanelBase* Panel);
  // Screen rectangle PanelBase would get as a new child beside Near.
  QRect CalculatePanelsRect(TFireDockPanelBase* PanelBase, TFireDockPanelArea Area, TFireDockPanelBase* Near);
  // Screen rectangle PanelBase would get when Near is split in two along Area.
  static QRect CalculatePanelsRectChild(TFireDockPanelBase* Near, TFireDockPanelBase* PanelBase,
                                        TFireDockPanelArea Area);

  TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap) override;
  void Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) override;
  void GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) override;
  void SetGeometry(const QRectF& Rect) override;
  void ChildLayoutChanged() override;
  bool CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) override;

  const std::vector<TFireDockPanelSplitter*>& Splitters() const { return FSplitterList; }

 protected:
  void AddChildPanel(TFireDockPanelBase* Panel) override;
  void RemoveChildPanel(TFireDockPanelBase* Panel) override;
  void FreeSplitters();
  TFireDockPanelArray NonEmptyChildren();

  std::vector<TFireDockPanelSplitter*> FSplitterList;
  bool FRecalcLayout = false;
  bool FHorizontal = false;
  TFireDockPanelBase* FNext = nullptr;
  bool FAfter = false;
  bool FReplaceParent = false;
};

}  // namespace velvorin
