/*
 * Takes a saved selection's mask, brings it to this document's colour mode, optionally inverts it
 * over the whole canvas, and combines it into the active selection inside one selection update.
 */
#include "document/operations/Loader.h"

#include "document/operations/Saver.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

bool TSelectionLoader::LoadFrom(TDocumentData* SrcDocument, int32_t SelectionsIndex, TTesselSelectionAddMode Mode,
                                bool Invert) {
  if (!SrcDocument) return false;
  // Whatever Get returns for the index goes to the other overload, which refuses a null item.
  return LoadFrom(SrcDocument->Selections()->Get(SelectionsIndex), Mode, Invert);
}

bool TSelectionLoader::LoadFrom(TSelectionItem* Item, TTesselSelectionAddMode Mode, bool Invert) {
  if (!Item || Item->Mask()->Empty()) return false;
  TTesselSelection& selection = *FDocument->Data()->Selection();
  InsideUpdate(selection, [&] {
    TTesselBitmap copy;
    copy.Assign(Item->Mask());
    TRect rect = Item->Location();
    if (copy.ColorMode() != FDocument->Mode()) ConvertMaskToMode(copy, FDocument->Mode());
    if (Invert) {
      const TFloatRect from{float(rect.Left), float(rect.Top), float(rect.Right), float(rect.Bottom)};
      const TFloatRect whole{0, 0, float(FDocument->Width()), float(FDocument->Height())};
      // The mask is first stretched from the item's rectangle onto the whole canvas, so that areas
      // outside the item become selected after inverting. The trimmed bounds then become the new
      // rect.
      const TFloatRect location = ResizeMaskBitmap(copy, from, whole, true);
      InvertMaskBitmap(copy);
      rect = RoundedRect(TrimMaskBitmap(copy, location));
    }
    if (copy.Empty()) {
      // Inverting a selection of everything leaves nothing: replacing or cutting with
      // nothing leaves no selection, adding or subtracting it changes nothing.
      if (Mode == TTesselSelectionAddMode::Normal || Mode == TTesselSelectionAddMode::Cut) selection.ReleaseMask();
      return;
    }
    selection.AddMask(copy, rect, Mode);
    // Combining can leave empty margins, so it is trimmed; a plain replace keeps the mask as
    // given.
    if (Mode != TTesselSelectionAddMode::Normal) selection.TrimMask();
  });
  // The result is also true when an empty inverted mask changed nothing.
  return true;
}

}  // namespace velvorin
