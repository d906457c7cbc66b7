/*
 * The base layout panel keeps an ordered list of child panels that it places but does not own, and
 * derives emptiness, class searches, layout notices and drop rules from that list. The split
 * layout panel adds insertion state used by AddChildPanel, one splitter between each two
 * neighbouring non-empty children, and the length arithmetic. Layout runs SetGeometry, which hides
 * empty children and hands the rest to ArrangePanels; that calls AdjustPanesLength and then walks
 * the row with StepRow and NextInRow. Drag previews run the same arithmetic on an imagined row
 * through CalculatePanelRect, which leaves stored sizes alone, and map the result to the screen.
 * FRecalcLayout keeps UpdateSplitters and ArrangePanels from running again while a layout pass is
 * under way.
 */
#include "ui/docking/LayoutPanel.h"

#include <algorithm>
#include <cmath>

#include "ui/base/FireGraphics.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/Splitters.h"

namespace velvorin {

// --- TFireDockLayoutPanel ---

TFireDockLayoutPanel::TFireDockLayoutPanel(TFireDockPanelManager* Manager, const char* ClassName)
    : TFireDockPanelBase(Manager, ClassName) {
  RegisterWithEngine();
}

// This body runs before the QWidget base destructor, which deletes child widgets; releasing first
// keeps the engine's panels alive.
TFireDockLayoutPanel::~TFireDockLayoutPanel() { ReleaseChildren(); }

void TFireDockLayoutPanel::ReleaseChildren() {
  // The children belong to the engine, not to this widget: they must outlive it.
  const std::vector<TFireDockPanelBase*> children = FChildPanelList;
  FChildPanelList.clear();
  for (TFireDockPanelBase* child : children) {
    child->FParentPanel = nullptr;
    child->setParent(nullptr);
    child->hide();
  }
}

// This recurses, so a layout panel whose children are only empty layout panels is empty too.
bool TFireDockLayoutPanel::IsEmpty() {
  return std::all_of(FChildPanelList.begin(), FChildPanelList.end(), [](TFireDockPanelBase* C) { return C->IsEmpty(); });
}

// The search is depth-first: this panel comes before its descendants, and siblings keep their
// child order.
TFireDockPanelArray TFireDockLayoutPanel::FindPanels(const char* ClassName) {
  TFireDockPanelArray result;
  if (IsPanelClass(this, ClassName) && !IsEmpty()) result.push_back(this);
  // The loop runs over a copy, so a change to the list during the walk does not break it.
  for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(FChildPanelList)) {
    const TFireDockPanelArray found = child->FindPanels(ClassName);
    result.insert(result.end(), found.begin(), found.end());
  }
  return result;
}

void TFireDockLayoutPanel::ParentLayoutChanged() {
  // Every child is told, empty or not.
  for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(FChildPanelList)) child->ParentLayoutChanged();
}

// The notice climbs through each parent to the root, and each level also tells its hosting
// floating window if it has one.
void TFireDockLayoutPanel::ChildLayoutChanged() {
  if (FParentPanel) FParentPanel->ChildLayoutChanged();
  if (auto* window = dynamic_cast<TFireDockWindow*>(FDockWindow)) window->ChildLayoutChanged();
}

// Each area value from 0 up to InsideDockPanelArea is tested. An area is kept when at least one
// control panel allows it, so the result is a union. It is empty for a null panel or for a subtree
// with no control panels.
TFireDockPanelAreas TFireDockLayoutPanel::GetAllowedAreas(TFireDockPanelBase* PanelBase, const char* ClassName) {
  TFireDockPanelAreas result;
  if (!PanelBase) return result;
  for (TFireDockPanelBase* p : PanelBase->FindPanels(ClassName))
    if (auto* panel = dynamic_cast<TFireDockControlPanel*>(p))
      for (uint8_t a = 0; a <= uint8_t(TFireDockPanelArea::InsideDockPanelArea); ++a)
        if (panel->IsAreaAllowed(TFireDockPanelArea(a))) result.Include(TFireDockPanelArea(a));
  return result;
}

TFireDockInsideDockAreas TFireDockLayoutPanel::GetAllowedInsideAreas(TFireDockPanelBase* PanelBase,
                                                                     const char* ClassName) {
  TFireDockInsideDockAreas result;
  if (!PanelBase) return result;
  for (TFireDockPanelBase* p : PanelBase->FindPanels(ClassName))
    if (auto* panel = dynamic_cast<TFireDockControlPanel*>(p))
      for (uint8_t a = 0; a <= uint8_t(TFireDockInsideDockArea::HorizontalCentralPanelArea); ++a)
        if (panel->IsInsideAreaAllowed(TFireDockInsideDockArea(a))) result.Include(TFireDockInsideDockArea(a));
  return result;
}

// The first control panel in FindPanels order decides the id.
int TFireDockLayoutPanel::GetDockId(TFireDockPanelBase* PanelBase, const char* ClassName) {
  if (!PanelBase) return -1;
  for (TFireDockPanelBase* p : PanelBase->FindPanels(ClassName))
    if (auto* panel = dynamic_cast<TFireDockControlPanel*>(p)) return panel->DockId();
  return -1;
}

// If neither side has a control panel, both ids are -1 and match, so a non-root layout panel
// without control panels accepts such a drag.
bool TFireDockLayoutPanel::CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) {
  if (!GetAllowedAreas(DragPanel, DockClassName::ControlPanel).Contains(Area)) return false;
  if (FManager && FManager->GetLayoutPanel() == this) return true;
  return GetDockId(this, DockClassName::ControlPanel) == GetDockId(DragPanel, DockClassName::ControlPanel);
}

bool IsLayoutPanelType(const TFireDockPanelBase* Panel, TFireDockLayoutPanel::Kind Kind) {
  auto* layout = dynamic_cast<const TFireDockLayoutPanel*>(Panel);
  return layout && layout->GetLayoutType() == Kind;
}

// --- TFireDockSplitLayoutPanel ---

TFireDockSplitLayoutPanel::TFireDockSplitLayoutPanel(TFireDockPanelManager* Manager, const char* ClassName)
    : TFireDockLayoutPanel(Manager, ClassName) {}

// The hosting window is told before the splitters are handed to deferred deletion.
TFireDockSplitLayoutPanel::~TFireDockSplitLayoutPanel() {
  if (auto* window = dynamic_cast<TFireDockWindow*>(FDockWindow)) window->CheckToFinalize();
  FreeSplitters();
}

// A null PanelBase leaves the orientation and the size unchanged. The row copies the dock size of
// the panel it wraps, so it first claims the same room.
void TFireDockSplitLayoutPanel::Init(TFireDockPanelBase* PanelBase, bool IsHorizontal) {
  if (!PanelBase) return;
  FHorizontal = IsHorizontal;
  PanelBase->SetParentPanel(this);
  FDockSize = PanelBase->DockSize();
}

// Both values are read by the next AddChildPanel only, which then resets them.
void TFireDockSplitLayoutPanel::SetExtraInsertParam(TFireDockPanelBase* Next, bool After) {
  FNext = Next;
  FAfter = After;
}

bool TFireDockSplitLayoutPanel::IsPanelBeforePosition(TFireDockPanelBase* PanelBase, int IndexPosition) const {
  for (int i = 0; i < IndexPosition && i < GetChildCount(); ++i)
    if (FChildPanelList[size_t(i)] == PanelBase) return true;
  return false;
}

// Example: with children [A,B,C] and Next = B, After gives index 1 and inserts at 2, giving
// [A,B,X,C]; before gives [A,X,B,C]. If Next is null or not listed, After appends and before
// inserts at 0.
void TFireDockSplitLayoutPanel::AddChildPanel(TFireDockPanelBase* Panel) {
  if (FReplaceParent) {
    FChildPanelList.insert(FChildPanelList.begin(), Panel);
  } else {
    const auto it = FNext ? std::find(FChildPanelList.begin(), FChildPanelList.end(), FNext) : FChildPanelList.end();
    int index = it == FChildPanelList.end() ? -1 : int(it - FChildPanelList.begin());
    if (FAfter) {
      if (index == -1) index = GetChildCount() - 1;
      FChildPanelList.insert(FChildPanelList.begin() + (index + 1), Panel);
    } else {
      FChildPanelList.insert(FChildPanelList.begin() + std::max(index, 0), Panel);
    }
  }
  // After any add the default is to append. Before the first add FAfter starts false, so a first
  // add without parameters inserts at the front.
  FNext = nullptr;
  FAfter = true;
}

// While ReplaceByChild runs, the first entry is dropped whatever Panel is, because that entry is
// the single child being handed over.
void TFireDockSplitLayoutPanel::RemoveChildPanel(TFireDockPanelBase* Panel) {
  if (FReplaceParent) {
    if (!FChildPanelList.empty()) FChildPanelList.erase(FChildPanelList.begin());
    return;
  }
  const auto it = std::find(FChildPanelList.begin(), FChildPanelList.end(), Panel);
  if (it != FChildPanelList.end()) FChildPanelList.erase(it);
}

// If both panels are listed, PanelBase moves to OldPanel's old index. Example: [A,Old,B,New]
// becomes [A,New,Old,B], and then Old is detached. std::min keeps the insert inside the list when
// the erase shortened it. The child notice rebuilds the splitters, and the parent notice goes down
// into PanelBase.
void TFireDockSplitLayoutPanel::ReplacePanel(TFireDockPanelBase* OldPanel, TFireDockPanelBase* PanelBase) {
  PanelBase->SetParentPanel(this);
  const auto oldIt = std::find(FChildPanelList.begin(), FChildPanelList.end(), OldPanel);
  const auto newIt = std::find(FChildPanelList.begin(), FChildPanelList.end(), PanelBase);
  if (oldIt != FChildPanelList.end() && newIt != FChildPanelList.end()) {
    const size_t oldIndex = size_t(oldIt - FChildPanelList.begin());
    FChildPanelList.erase(newIt);
    FChildPanelList.insert(FChildPanelList.begin() + std::min(oldIndex, FChildPanelList.size()), PanelBase);
  }
  OldPanel->SetParentPanel(nullptr);
  ChildLayoutChanged();
  PanelBase->ParentLayoutChanged();
}

// 1 is returned both for this panel and for a child at position 1, so only -1 reliably means
// absence.
int TFireDockSplitLayoutPanel::ContainsPanel(TFireDockPanelBase* PanelBase) {
  if (PanelBase == this) return 1;
  for (int i = 0; i < GetChildCount(); ++i)
    if (FChildPanelList[size_t(i)]->ContainsPanel(PanelBase) != -1) return i;
  return -1;
}

TFireDockPanelArray TFireDockSplitLayoutPanel::NonEmptyChildren() {
  TFireDockPanelArray result;
  for (TFireDockPanelBase* child : FChildPanelList)
    if (!child->IsEmpty()) result.push_back(child);
  return result;
}

// Only the length along the row is copied from the pixel geometry; the cross-axis stored size
// stays as it was.
void TFireDockSplitLayoutPanel::AdjustSize() {
  if (FHorizontal)
    FDockSize.setWidth(FGeometry.width());
  else
    FDockSize.setHeight(FGeometry.height());
  for (TFireDockPanelBase* child : NonEmptyChildren()) {
    QSizeF size = child->DockSize();
    if (FHorizontal)
      size.setWidth(child->GetGeometry().width());
    else
      size.setHeight(child->GetGeometry().height());
    child->SetDockSize(size);
  }
}

void TFireDockSplitLayoutPanel::FreeSplitters() {
  // A splitter may be the sender of the event that changed the layout; it goes once
  // control is back in the event loop.
  for (TFireDockPanelSplitter* splitter : FSplitterList) {
    splitter->hide();
    splitter->deleteLater();
  }
  FSplitterList.clear();
}

// While ArrangePanels runs, the current splitters are in use, so no rebuild happens. Example:
// children [A, empty, B, C] give the splitters (A,B) and (B,C).
void TFireDockSplitLayoutPanel::UpdateSplitters() {
  if (FRecalcLayout) return;
  FreeSplitters();
  if (GetChildCount() < 2) return;
  TFireDockPanelBase* previous = nullptr;
  for (TFireDockPanelBase* child : FChildPanelList) {
    if (child->IsEmpty()) continue;
    if (previous) FSplitterList.push_back(new TFireDockPanelSplitter(this, previous, child));
    previous = child;
  }
}

void TFireDockSplitLayoutPanel::ChildLayoutChanged() {
  TFireDockLayoutPanel::ChildLayoutChanged();
  UpdateSplitters();
}

// Along the row, the minimum and maximum sizes add up; across it, the tightest bounds win.
// Example, horizontal: minimum widths 50 and 80 and minimum heights 20 and 30 give a minimum width
// of 130 + SplitterSize and a minimum height of 30. Without non-empty children, the base values
// stay.
void TFireDockSplitLayoutPanel::GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) {
  TFireDockPanelBase::GetMinMaxData(MinMaxSize);
  const bool h = FHorizontal;
  int k = 0;
  for (TFireDockPanelBase* child : FChildPanelList) {
    if (child->IsEmpty()) continue;
    TFireDockMinMaxSize c;
    child->GetMinMaxData(c);
    if (k == 0) {
      MinMaxSize = c;
    } else {
      MinMaxSize.SetMinSize(h, MinMaxSize.GetMinSize(h) + c.GetMinSize(h));
      MinMaxSize.SetMaxSize(h, MinMaxSize.GetMaxSize(h) + c.GetMaxSize(h));
      MinMaxSize.SetMinSize(!h, std::max(MinMaxSize.GetMinSize(!h), c.GetMinSize(!h)));
      MinMaxSize.SetMaxSize(!h, std::min(MinMaxSize.GetMaxSize(!h), c.GetMaxSize(!h)));
    }
    ++k;
  }
  if (k >= 1) {
    MinMaxSize.SetMinSize(h, MinMaxSize.GetMinSize(h) + SplitterSize * (k - 1));
    MinMaxSize.SetMaxSize(h, MinMaxSize.GetMaxSize(h) + SplitterSize * (k - 1));
  }
}

namespace {

qreal Along(const QSizeF& S, bool Horizontal) { return Horizontal ? S.width() : S.height(); }
qreal Along(const QRectF& R, bool Horizontal) { return Horizontal ? R.width() : R.height(); }

// Lengths are stored in single precision, as the layout file keeps them.
qreal Single(double V) { return qreal(float(V)); }

}  // namespace

// Example: there are two splitters, the room left is 590, and the panels are 100, the central one
// and 150. Then TotalLength is 250, the central one gets 340, and TotalLength becomes 590.
void TFireDockSplitLayoutPanel::AdjustPanesLength(TFireDockPanelManager* Manager, const TFireDockPanelArray& PanelList,
                                                  const QRectF& Rect, bool Horizontal, bool Apply,
                                                  double& TotalLength, double& LengthAvail) {
  TotalLength = 0;
  LengthAvail = 0;
  TFireDockPanelBase* central =
      Manager && Manager->LayoutEngine() ? Manager->LayoutEngine()->GetCentralPanel() : nullptr;
  TFireDockPanelBase* flex = nullptr;
  for (TFireDockPanelBase* p : PanelList) {
    // Each length starts from the stored size along the row, clamped to the child's limits.
    p->SetLength(Single(Along(p->DockSize(), Horizontal)));
    TFireDockMinMaxSize m;
    p->GetMinMaxData(m);
    p->SetLength(Single(std::max(m.GetMinSize(Horizontal), std::min(p->Length(), m.GetMaxSize(Horizontal)))));
    const bool visibleCentral = Manager && Manager->CentralPanelVisible();
    // Only the first panel holding the central panel flexes, and only when the central panel is
    // visible or that panel has no stored size yet. Its weight drops to 0 until the spare room is
    // known.
    if (!flex && central && p->ContainsPanel(central) != -1 &&
        (visibleCentral || (p->DockSize().width() == 0 && p->DockSize().height() == 0))) {
      flex = p;
      if (Apply) p->SetDockSize(QSizeF(0, 0));
      p->SetLength(0);
    }
    TotalLength += p->Length();
  }
  LengthAvail = Along(Rect, Horizontal) - SplitterSize * (double(PanelList.size()) - 1);
  if (flex && LengthAvail > TotalLength) {
    flex->SetLength(Single(LengthAvail - TotalLength));
    if (Apply) {
      QSizeF size = flex->DockSize();
      Horizontal ? size.setWidth(flex->Length()) : size.setHeight(flex->Length());
      flex->SetDockSize(size);
    }
    TotalLength = LengthAvail;
  }
  // A panel whose proportional share breaks a limit gets a fixed negative length, is taken out of
  // both pools, and the scan restarts because every other share changes. Example: with 300
  // available and weights 100 and 200 where the first has minimum 150, the first becomes -150; the
  // second then gets 150 × 200 / 200 = 150.
  if (LengthAvail <= 0) return;
  size_t i = 0;
  while (i < PanelList.size()) {
    TFireDockPanelBase* p = PanelList[i];
    ++i;
    // A zero TotalLength would divide by zero, so those panels keep their length.
    if (p->Length() < 0 || TotalLength == 0) continue;
    const double l = p->Length();
    const double share = LengthAvail * l / TotalLength;
    TFireDockMinMaxSize m;
    p->GetMinMaxData(m);
    if (m.GetMinSize(Horizontal) > share)
      p->SetLength(Single(-m.GetMinSize(Horizontal)));
    else if (share > m.GetMaxSize(Horizontal))
      p->SetLength(Single(-m.GetMaxSize(Horizontal)));
    if (p->Length() < 0) {
      LengthAvail += p->Length();
      TotalLength -= l;
      // When the fixed lengths exceed the room, the last one fixed is shrunk by the deficit, and
      // nothing is left to share.
      if (LengthAvail < 0) {
        p->SetLength(Single(p->Length() - LengthAvail));
        LengthAvail = 0;
        break;
      }
      i = 0;
    }
  }
}

namespace {

// One step of the walk along a row: the rectangle of the panel with working length
// Length, and the splitter rectangle after it. Shared by the layout and the preview.
QRectF StepRow(QRectF& Cur, const QRectF& Rect, bool Horizontal, bool Last, qreal Length, double& Total,
               double& Avail, QRectF& SplitterRect) {
  // A negative length is a fixed size. A positive one takes its share of what remains, and that
  // share is taken out of both pools, so the later shares stay in proportion. The last panel
  // stretches to the edge of Rect and absorbs any rounding.
  double size = -Length;
  if (Length > 0) {
    size = Total == 0 ? 0 : Avail * Length / Total;
    Total -= Length;
    Avail = std::max(0.0, Avail - size);
  }
  if (Horizontal) {
    if (Last)
      Cur.setRight(Rect.right());
    else
      Cur.setWidth(size);
    SplitterRect = QRectF(Cur.right(), Rect.top(), SplitterSize, Rect.height());
  } else {
    if (Last)
      Cur.setBottom(Rect.bottom());
    else
      Cur.setHeight(size);
    SplitterRect = QRectF(Rect.left(), Cur.bottom(), Rect.width(), SplitterSize);
  }
  return Cur;
}

// This leaves a zero-length rectangle just past the splitter; the next StepRow gives it its size.
void NextInRow(QRectF& Cur, bool Horizontal) {
  if (Horizontal) {
    const qreal right = Cur.right();
    Cur.setLeft(right + SplitterSize);
    Cur.setRight(std::max(Cur.left(), right + SplitterSize));
  } else {
    const qreal bottom = Cur.bottom();
    Cur.setTop(bottom + SplitterSize);
    Cur.setBottom(std::max(Cur.top(), bottom + SplitterSize));
  }
}

}  // namespace

// The splitter list was built from the same non-empty children, so each panel except the last gets
// the splitter after it. Clipping to Rect keeps a splitter inside the row.
void TFireDockSplitLayoutPanel::ArrangePanels(const QRectF& Rect, const TFireDockPanelArray& PanelList) {
  if (FRecalcLayout) return;
  FRecalcLayout = true;
  double total = 0, avail = 0;
  AdjustPanesLength(FManager, PanelList, Rect, FHorizontal, true, total, avail);
  QRectF cur = Rect;
  size_t s = 0;
  for (size_t j = 0; j < PanelList.size(); ++j) {
    TFireDockPanelBase* p = PanelList[j];
    QRectF splitterRect;
    const QRectF r = StepRow(cur, Rect, FHorizontal, j + 1 == PanelList.size(), p->Length(), total, avail, splitterRect);
    if (s < FSplitterList.size()) {
      FSplitterList[s]->setGeometry(RectFToRect(Rect.intersected(splitterRect)));
      FSplitterList[s]->show();
      FSplitterList[s]->raise();
      ++s;
    }
    p->SetGeometry(r);
    NextInRow(cur, FHorizontal);
  }
  FRecalcLayout = false;
}

// An empty Rect only stores the geometry; the children keep theirs. Children are laid out in this
// panel's own coordinates, starting at 0,0.
void TFireDockSplitLayoutPanel::SetGeometry(const QRectF& Rect) {
  TFireDockPanelBase::SetGeometry(Rect);
  if (Rect.isEmpty()) return;
  TFireDockPanelArray collected;
  bool holdsCentral = false;
  TFireDockPanelBase* central = FManager && FManager->LayoutEngine() ? FManager->LayoutEngine()->GetCentralPanel() : nullptr;
  for (TFireDockPanelBase* child : FChildPanelList) {
    if (child->IsEmpty()) {
      child->SetGeometry(QRectF());
      child->SetPanelVisible(false);
    } else {
      collected.push_back(child);
    }
    if (central && child->ContainsPanel(central) != -1) holdsCentral = true;
  }
  if (holdsCentral && FManager && !FManager->CentralPanelVisible()) {
    central->SetGeometry(QRectF());
    central->SetPanelVisible(false);
  }
  if (collected.empty()) return;
  SetPanelVisible(true);
  const QRectF local(0, 0, Rect.width(), Rect.height());
  if (collected.size() == 1) {
    for (TFireDockPanelSplitter* splitter : FSplitterList) splitter->hide();
    collected.front()->SetGeometry(local);
    collected.front()->SetPanelVisible(true);
  } else {
    ArrangePanels(local, collected);
    for (TFireDockPanelBase* p : collected) p->SetPanelVisible(true);
  }
}

// With Apply false, stored dock sizes stay unchanged. R stays untouched if Panel is not in List.
void TFireDockSplitLayoutPanel::CalculatePanelRect(TFireDockPanelManager* Manager, QRectF& R, bool Horizontal,
                                                   const TFireDockPanelArray& List, const QRectF& Rect,
                                                   TFireDockPanelBase* Panel) {
  double total = 0, avail = 0;
  AdjustPanesLength(Manager, List, Rect, Horizontal, false, total, avail);
  QRectF cur = Rect;
  for (size_t j = 0; j < List.size(); ++j) {
    QRectF splitterRect;
    const QRectF r = StepRow(cur, Rect, Horizontal, j + 1 == List.size(), List[j]->Length(), total, avail, splitterRect);
    if (List[j] == Panel) {
      R = r;
      return;
    }
    NextInRow(cur, Horizontal);
  }
}

namespace {

// Only the top-left corner is mapped; the size is rounded to whole pixels.
QRect ToScreen(const QWidget* Through, const QRectF& R) {
  const QPointF topLeft = Through->mapToGlobal(R.topLeft());
  return QRect(PointFToPoint(topLeft), QSize(int(std::lround(R.width())), int(std::lround(R.height()))));
}

}  // namespace

// Example: children [A,B], Near = B and the right area give the row [A,B,PanelBase]. If Near is
// not a non-empty child, PanelBase is not in the row and r stays an empty rectangle.
QRect TFireDockSplitLayoutPanel::CalculatePanelsRect(TFireDockPanelBase* PanelBase, TFireDockPanelArea Area,
                                                     TFireDockPanelBase* Near) {
  TFireDockPanelArray list;
  const bool after = Area == TFireDockPanelArea::RightDockPanelArea || Area == TFireDockPanelArea::BottomDockPanelArea;
  for (TFireDockPanelBase* child : FChildPanelList) {
    if (child == PanelBase || child->IsEmpty()) continue;
    if (child == Near && !after) list.push_back(PanelBase);
    list.push_back(child);
    if (child == Near && after) list.push_back(PanelBase);
  }
  QRectF r;
  CalculatePanelRect(FManager, r, FHorizontal, list, QRectF(0, 0, FGeometry.width(), FGeometry.height()), PanelBase);
  return ToScreen(this, r);
}

// The preview splits Near's own rectangle into a two-panel row whose orientation comes from Area.
QRect TFireDockSplitLayoutPanel::CalculatePanelsRectChild(TFireDockPanelBase* Near, TFireDockPanelBase* PanelBase,
                                                          TFireDockPanelArea Area) {
  const bool after = Area == TFireDockPanelArea::RightDockPanelArea || Area == TFireDockPanelArea::BottomDockPanelArea;
  const TFireDockPanelArray list = after ? TFireDockPanelArray{Near, PanelBase} : TFireDockPanelArray{PanelBase, Near};
  QRectF r;
  CalculatePanelRect(Near->DockManager(), r, IsHorizontalArea(Area), list,
                     QRectF(0, 0, Near->GetGeometry().width(), Near->GetGeometry().height()), PanelBase);
  return ToScreen(Near, r);
}

// While FReplaceParent is set, this class's RemoveChildPanel drops the parent's first entry and
// AddChildPanel inserts at the front, so the parent's single slot passes from this panel to its
// child.
bool TFireDockSplitLayoutPanel::ReplaceByChild() {
  auto* parent = dynamic_cast<TFireDockSplitLayoutPanel*>(FParentPanel);
  if (!parent || GetChildCount() != 1 || parent->GetChildCount() != 1) return false;
  TFireDockPanelBase* child = FChildPanelList.front();
  parent->FReplaceParent = true;
  SetParentPanel(nullptr);
  child->SetParentPanel(parent);
  parent->FReplaceParent = false;
  return true;
}

// Assign clones the descendants first, so they are in PanelMap before this panel's own entry.
TFireDockPanelBase* TFireDockSplitLayoutPanel::Clone(TFireDockPanelMap* PanelMap) {
  auto* clone = new TFireDockSplitLayoutPanel(FManager);
  clone->Assign(this, PanelMap);
  if (PanelMap) (*PanelMap)[this] = clone;
  return clone;
}

void TFireDockSplitLayoutPanel::Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) {
  TFireDockPanelBase::Assign(Source, PanelMap);
  auto* split = dynamic_cast<TFireDockSplitLayoutPanel*>(Source);
  if (!split) return;
  FHorizontal = split->FHorizontal;
  SetGeometry(split->GetGeometry());
  for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(split->FChildPanelList)) {
    // Without a map, empty children are not copied. With a map, every child is cloned, so every
    // source panel gets an entry.
    if (!PanelMap && child->IsEmpty()) continue;
    if (TFireDockPanelBase* copy = child->Clone(PanelMap)) copy->SetParentPanel(this);
  }
}

// Any area that passes the base rule is accepted for an inside drop. A drop on a side needs the
// manager's root layout panel and a drag that holds no document panel.
bool TFireDockSplitLayoutPanel::CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) {
  if (!TFireDockLayoutPanel::CanDock(Area, DragPanel, Center)) return false;
  if (Area == TFireDockPanelArea::InsideDockPanelArea) return true;
  return DragPanel->FindPanels(DockClassName::DocumentPanel).empty() && FManager && FManager->GetLayoutPanel() == this;
}

}  // namespace velvorin
