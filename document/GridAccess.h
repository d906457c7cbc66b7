#pragma once
// The program's view of a document's guides, square grid and two-point perspective
// grid. Keeps no state: every property reads or writes the engine document's guide
// list and grid settings, each write inside the document's update bracket so views
// redraw the grid overlay once. Records nothing in the undo history.
#include <cstdint>

#include "tessel/ColorTypes.h"
#include "tessel/Document.h"
#include "tessel/Grid.h"
#include "tessel/Guides.h"
#include "tessel/Types.h"

namespace velvorin {

class TGridAccess {
 public:
  // Starts with the horizontal and vertical perspective lines on and the default
  // perspective points and spacing.
  explicit TGridAccess(TTesselDocument* Document);

  TTesselGridElements Elements() const { return FDocument->Grid()->Elements(); }
  void SetElements(TTesselGridElements Value);
  bool GridVisible() const { return GetElement(TTesselGridElement::Grid); }
  void SetGridVisible(bool Value) { SetElement(TTesselGridElement::Grid, Value); }
  bool GuidesVisible() const { return GetElement(TTesselGridElement::Guides); }
  void SetGuidesVisible(bool Value) { SetElement(TTesselGridElement::Guides, Value); }
  bool PerspectiveVisible() const { return GetElement(TTesselGridElement::Perspective); }
  void SetPerspectiveVisible(bool Value) { SetElement(TTesselGridElement::Perspective, Value); }
  bool PerspectiveHVisible() const { return GetElement(TTesselGridElement::HPerspective); }
  void SetPerspectiveHVisible(bool Value) { SetElement(TTesselGridElement::HPerspective, Value); }
  bool PerspectiveVVisible() const { return GetElement(TTesselGridElement::VPerspective); }
  void SetPerspectiveVVisible(bool Value) { SetElement(TTesselGridElement::VPerspective, Value); }
  bool PerspectiveEditMode() const { return GetElement(TTesselGridElement::EPerspective); }
  void SetPerspectiveEditMode(bool Value) { SetElement(TTesselGridElement::EPerspective, Value); }

  int32_t GuidesCount() const { return FDocument->Guides()->Count(); }
  bool GuidesLocked() const { return FDocument->Grid()->GuidesLocked(); }
  void SetGuidesLocked(bool Value);
  const TColorRGB8& GuidesColor() const { return FDocument->Grid()->GuidesColor(); }
  void SetGuidesColor(const TColorRGB8& Value);
  int32_t GridSize() const { return FDocument->Grid()->GridSize(); }
  void SetGridSize(int32_t Value);
  const TColorRGB8& GridColor() const { return FDocument->Grid()->GridColor(); }
  void SetGridColor(const TColorRGB8& Value);
  const TPoint& PerspectivePoint1() const { return FDocument->Grid()->PerspectivePoint1(); }
  void SetPerspectivePoint1(const TPoint& Value);
  const TPoint& PerspectivePoint2() const { return FDocument->Grid()->PerspectivePoint2(); }
  void SetPerspectivePoint2(const TPoint& Value);
  int32_t PerspectiveSpacing() const { return FDocument->Grid()->PerspectiveSpacing(); }
  void SetPerspectiveSpacing(int32_t Value);
  const TColorRGB8& PerspectiveHColor() const { return FDocument->Grid()->PerspectiveHColor(); }
  void SetPerspectiveHColor(const TColorRGB8& Value);
  const TColorRGB8& PerspectiveVColor() const { return FDocument->Grid()->PerspectiveVColor(); }
  void SetPerspectiveVColor(const TColorRGB8& Value);

  // An Index out of range raises (the guide list's error).
  TTesselGuideItem GetGuide(int32_t Index) const { return FDocument->Guides()->Items(Index); }
  // Nothing for an Index out of range.
  void SetGuide(int32_t Index, const TTesselGuideItem& Guide);
  void AddGuide(int32_t Position, TTesselGuideOrientation Orientation);
  void DeleteGuide(int32_t Index);
  void ClearGuides();
  void ResetPerspective();
  // The first guide within Tolerance of the point, -1 when none is near.
  int32_t GetGuideIndexAt(int32_t X, int32_t Y, int32_t Tolerance) const;

 private:
  bool GetElement(TTesselGridElement Element) const { return FDocument->Grid()->Has(Element); }
  void SetElement(TTesselGridElement Element, bool Value);
  template <class TProc>
  void Change(TProc&& Proc);

  TTesselDocument* FDocument;
};

}  // namespace velvorin
