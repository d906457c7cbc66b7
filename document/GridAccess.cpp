/*
 * Reads and writes the engine document's grid settings and guide list. Every setter goes through
 * Change, which opens an update bracket on the document and passes the lambda its grid. Setters
 * that call other setters, such as AddGuide turning guides on, open nested brackets inside it. The
 * constructor resets the perspective grid from the size the document has at that moment.
 */
#include "document/GridAccess.h"

#include "platform/Scope.h"

namespace velvorin {

template <class TProc>
void TGridAccess::Change(TProc&& Proc) {
  TUpdateScope update(*FDocument);
  Proc(*FDocument->Grid());
}

TGridAccess::TGridAccess(TTesselDocument* Document) : FDocument(Document) { ResetPerspective(); }

void TGridAccess::SetElements(TTesselGridElements Value) {
  Change([&](TTesselGrid& G) { G.SetElements(Value); });
}

void TGridAccess::SetElement(TTesselGridElement Element, bool Value) {
  Change([&](TTesselGrid& G) {
    const TTesselGridElements bit = GridElementBit(Element);
    // Sets or clears one element's bit and leaves the other bits as they are.
    G.SetElements(Value ? TTesselGridElements(G.Elements() | bit) : TTesselGridElements(G.Elements() & ~bit));
  });
}

void TGridAccess::SetGuidesLocked(bool Value) {
  Change([&](TTesselGrid& G) { G.SetGuidesLocked(Value); });
}
void TGridAccess::SetGuidesColor(const TColorRGB8& Value) {
  Change([&](TTesselGrid& G) { G.SetGuidesColor(Value); });
}
void TGridAccess::SetGridSize(int32_t Value) {
  Change([&](TTesselGrid& G) { G.SetGridSize(Value); });
}
void TGridAccess::SetGridColor(const TColorRGB8& Value) {
  Change([&](TTesselGrid& G) { G.SetGridColor(Value); });
}
void TGridAccess::SetPerspectivePoint1(const TPoint& Value) {
  Change([&](TTesselGrid& G) { G.SetPerspectivePoint1(Value); });
}
void TGridAccess::SetPerspectivePoint2(const TPoint& Value) {
  Change([&](TTesselGrid& G) { G.SetPerspectivePoint2(Value); });
}
void TGridAccess::SetPerspectiveSpacing(int32_t Value) {
  Change([&](TTesselGrid& G) { G.SetPerspectiveSpacing(Value); });
}
void TGridAccess::SetPerspectiveHColor(const TColorRGB8& Value) {
  Change([&](TTesselGrid& G) { G.SetPerspectiveHColor(Value); });
}
void TGridAccess::SetPerspectiveVColor(const TColorRGB8& Value) {
  Change([&](TTesselGrid& G) { G.SetPerspectiveVColor(Value); });
}

void TGridAccess::SetGuide(int32_t Index, const TTesselGuideItem& Guide) {
  if (Index < 0 || Index >= GuidesCount()) return;
  Change([&](TTesselGrid&) { FDocument->Guides()->SetItems(Index, Guide); });
}

void TGridAccess::AddGuide(int32_t Position, TTesselGuideOrientation Orientation) {
  Change([&](TTesselGrid&) {
    FDocument->Guides()->Add(Orientation, Position);
    // Adding a guide also turns guides on, so the new guide shows.
    SetGuidesVisible(true);
  });
}

void TGridAccess::DeleteGuide(int32_t Index) {
  Change([&](TTesselGrid&) {
    // The guide list ignores an index it does not hold; say so like a read would.
    if (Index < 0 || Index >= GuidesCount()) FDocument->Guides()->Items(Index);
    FDocument->Guides()->Delete(Index);
    // Removing the last guide turns guides off, as ClearGuides does.
    if (GuidesCount() == 0) SetGuidesVisible(false);
  });
}

void TGridAccess::ClearGuides() {
  Change([&](TTesselGrid&) {
    FDocument->Guides()->Clear();
    SetGuidesVisible(false);
  });
}

void TGridAccess::ResetPerspective() {
  Change([&](TTesselGrid& G) {
    SetPerspectiveHVisible(true);
    SetPerspectiveVVisible(true);
    // Point 1 goes at the centre and point 2 at the bottom-right corner. Division truncates, so a
    // 101x80 document gives (50, 40) and (101, 80).
    G.SetPerspectivePoint1(TPoint{FDocument->Width() / 2, FDocument->Height() / 2});
    G.SetPerspectivePoint2(TPoint{FDocument->Width(), FDocument->Height()});
    G.SetPerspectiveSpacing(100);
  });
}

int32_t TGridAccess::GetGuideIndexAt(int32_t X, int32_t Y, int32_t Tolerance) const {
  const TTesselGuidesCollection* guides = FDocument->Guides();
  for (int32_t i = 0; i < guides->Count(); ++i) {
    const TTesselGuideItem& g = guides->Items(i);
    // A vertical guide is compared with X and a horizontal one with Y; 64 bits keep c plus or
    // minus Tolerance from overflowing.
    const int64_t c = g.Orientation == TTesselGuideOrientation::Vertical ? X : Y;
    // A vertical guide at 100 with X 97 and Tolerance 3 gives 94 <= 100 <= 100, so it matches.
    // Guides are tried in list order.
    if (c - Tolerance <= g.Position && g.Position <= c + Tolerance) return i;
  }
  return -1;
}

}  // namespace velvorin
