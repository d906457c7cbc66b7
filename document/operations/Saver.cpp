/*
 * Copies the document's active selection mask into a saved selection of a destination document,
 * either combining it into an existing item by an add mode or appending a new named item. The
 * index overload dispatches between the two: an item found at the index wins, otherwise a new one
 * is created. Masks are brought to the destination's grey depth through ConvertMaskToMode, so a
 * 16-bit source fits an 8-bit destination.
 */
#include "document/operations/Saver.h"

#include "document/bitmap/ColorFormatConverter.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

namespace {

TFloatRect ToFloat(const TRect& R) { return TFloatRect{float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)}; }

}  // namespace

void ConvertMaskToMode(TTesselBitmap& Mask, TTesselColorMode Mode) {
  // AdjustColorFormat gives the format the mode calls for; when it equals the mask's own format
  // nothing is converted.
  const TTesselColorFormat format = TTesselDocument::AdjustColorFormat(Mode, Mask.ColorFormat());
  if (format == Mask.ColorFormat()) return;
  TColorFormatConverter converter(&Mask);
  converter.ChangeFormat(format);
}

bool TSelectionSaver::SaveTo(TDocumentData* DstDocument, int32_t SelectionsIndex, const std::string& Name,
                             TTesselSelectionAddMode Mode) {
  if (!DstDocument) return false;
  // When Get finds no item at the index, the selection becomes a new saved selection named Name
  // instead.
  if (TSelectionItem* item = DstDocument->Selections()->Get(SelectionsIndex)) return SaveTo(item, Mode);
  return SaveTo(DstDocument, Name);
}

bool TSelectionSaver::SaveTo(TSelectionItem* Item, TTesselSelectionAddMode Mode) {
  TSelectionAccess* selection = FDocument->Selection();
  if (!selection->IsPresent() || !Item) return false;
  // The active mask is copied so that converting its depth leaves the document's own selection
  // untouched.
  TTesselBitmap copy;
  copy.Assign(selection->Mask());
  TTesselBitmap& mask = *Item->Mask();
  // An empty item takes the copy as it is.
  if (!mask.Empty() && copy.ColorMode() != mask.ColorMode()) ConvertMaskToMode(copy, mask.ColorMode());
  // AddMaskBitmap combines the copy into the item's mask at both positions and returns the
  // combined location, which is rounded back to integers for the item.
  const TFloatRect location =
      AddMaskBitmap(mask, copy, ToFloat(Item->Location()), RoundedRect(selection->Location()), Mode, true);
  Item->SetLocation(RoundedRect(location));
  return true;
}

bool TSelectionSaver::SaveTo(TDocumentData* DstDocument, const std::string& Name) {
  TSelectionAccess* selection = FDocument->Selection();
  if (!selection->IsPresent() || !DstDocument) return false;
  TSelectionItem* item = DstDocument->Selections()->Add(Name, selection->Mask(), RoundedRect(selection->Location()));
  // Add stores the mask in the source's depth; it is converted afterwards only when Add returned
  // an item and the two documents' modes differ.
  if (item && FDocument->Mode() != DstDocument->Mode()) ConvertMaskToMode(*item->Mask(), DstDocument->Mode());
  return item != nullptr;
}

}  // namespace velvorin
