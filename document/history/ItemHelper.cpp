/*
 * Implements the document cast, the edge rounding and the standard class table declared in
 * ItemHelper.h. The table maps each THistoryItemData ordinal to a factory that makes that kind's
 * data object for a given item, which is what lets THistoryItem::GetData build an object on first
 * access.
 */
#include "document/history/ItemHelper.h"

#include <cmath>
#include <stdexcept>

#include "tessel/ThreadPersistent.h"

namespace velvorin {

TDocumentData& AsDocumentData(TDocumentData* Document) {
  // A Restore that reaches this with no document raises here instead of dereferencing null, and
  // THistoryItem::Restore still restores the other kinds before raising again.
  if (!Document) throw std::invalid_argument("Self is not TDocumentData");
  return *Document;
}

// For example, 1.5 becomes 2 and 2.5 also becomes 2, while -0.5 becomes 0.
TRect RoundRect(const TFloatRect& Rect) {
  // nearbyint rounds halves to even in the default rounding mode.
  return TRect{static_cast<int32_t>(std::nearbyint(Rect.Left)), static_cast<int32_t>(std::nearbyint(Rect.Top)),
               static_cast<int32_t>(std::nearbyint(Rect.Right)), static_cast<int32_t>(std::nearbyint(Rect.Bottom))};
}

const THistoryItemClassTable& StandardHistoryItemClasses() {
  // Built once on the first call. The entries must follow THistoryItemData's enumerator order,
  // because the kind's ordinal indexes this array; two swapped entries would make Data<T> cast an
  // object to the wrong class.
  static const THistoryItemClassTable classes{
      &MakeHistoryItemData<THistoryItemActiveLayerData>,
      &MakeHistoryItemData<THistoryItemLayerPropertiesData>,
      &MakeHistoryItemData<THistoryItemPixelLayerDataData>,
      &MakeHistoryItemData<THistoryItemLayerCreationData>,
      &MakeHistoryItemData<THistoryItemGroupLayerDataData>,
      &MakeHistoryItemData<THistoryItemTextLayerDataData>,
      &MakeHistoryItemData<THistoryItemLayerDeletionData>,
      &MakeHistoryItemData<THistoryItemLayerArrangementData>,
      &MakeHistoryItemData<THistoryItemDocumentSnapshotData>,
      &MakeHistoryItemData<THistoryItemSelectionSnapshotData>,
      &MakeHistoryItemData<THistoryItemActiveSelectionData>,
      &MakeHistoryItemData<THistoryItemSelectionsPropertiesData>,
      &MakeHistoryItemData<THistoryItemSelectionsDataData>,
      &MakeHistoryItemData<THistoryItemSelectionsCreationData>,
      &MakeHistoryItemData<THistoryItemSelectionsDeletionData>,
      &MakeHistoryItemData<THistoryItemSelectionCreationData>,
      &MakeHistoryItemData<THistoryItemSelectionDeletionData>,
      &MakeHistoryItemData<THistoryItemSelectionDataData>,
      &MakeHistoryItemData<THistoryItemColorModeData>,
      &MakeHistoryItemData<THistoryItemImpastoPropertiesData>,
      &MakeHistoryItemData<THistoryItemGuideDataData>,
      &MakeHistoryItemData<THistoryItemGuideCreationData>,
      &MakeHistoryItemData<THistoryItemGuideSnapshotData>,
      &MakeHistoryItemData<THistoryItemGuideClearData>,
      &MakeHistoryItemData<THistoryItemPersGridPropertiesData>,
  };
  return classes;
}

}  // namespace velvorin
