#pragma once
// Typed access to the data objects of a history item, the document cast the data
// kinds use, and the few look-ups they share.
#include <cstdint>

#include "document/history/ActiveLayer.h"
#include "document/history/ActiveSelection.h"
#include "document/history/ColorMode.h"
#include "document/history/DocumentSnapshot.h"
#include "document/history/GroupLayerData.h"
#include "document/history/GuideClear.h"
#include "document/history/GuideCreation.h"
#include "document/history/GuideData.h"
#include "document/history/GuideSnapshot.h"
#include "document/history/ImpastoProperties.h"
#include "document/history/Item.h"
#include "document/history/LayerArrangement.h"
#include "document/history/LayerCreation.h"
#include "document/history/LayerDeletion.h"
#include "document/history/LayerProperties.h"
#include "document/history/PersGridProperties.h"
#include "document/history/PixelLayerData.h"
#include "document/history/SelectionCreation.h"
#include "document/history/SelectionData.h"
#include "document/history/SelectionDeletion.h"
#include "document/history/SelectionSnapshot.h"
#include "document/history/SelectionsCreation.h"
#include "document/history/SelectionsData.h"
#include "document/history/SelectionsDeletion.h"
#include "document/history/SelectionsProperties.h"
#include "document/history/TextLayerData.h"
#include "platform/Scope.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselPersistent;

// The document a data kind works on; raises std::invalid_argument ("Self is not
// TDocumentData") for a missing one.
TDocumentData& AsDocumentData(TDocumentData* Document);

// A float rectangle with each edge taken to the nearest integer, halves to even.
TRect RoundRect(const TFloatRect& Rect);

#define VELVORIN_HISTORY_ACCESSOR(Kind)                                          \
  inline THistoryItem##Kind##Data& Kind(THistoryItem& Item) {                    \
    return Item.Data<THistoryItem##Kind##Data>(THistoryItemData::Kind);          \
  }
VELVORIN_HISTORY_ACCESSOR(ActiveLayer)
VELVORIN_HISTORY_ACCESSOR(LayerProperties)
VELVORIN_HISTORY_ACCESSOR(PixelLayerData)
VELVORIN_HISTORY_ACCESSOR(LayerCreation)
VELVORIN_HISTORY_ACCESSOR(GroupLayerData)
VELVORIN_HISTORY_ACCESSOR(TextLayerData)
VELVORIN_HISTORY_ACCESSOR(LayerDeletion)
VELVORIN_HISTORY_ACCESSOR(LayerArrangement)
VELVORIN_HISTORY_ACCESSOR(DocumentSnapshot)
VELVORIN_HISTORY_ACCESSOR(SelectionSnapshot)
VELVORIN_HISTORY_ACCESSOR(ActiveSelection)
VELVORIN_HISTORY_ACCESSOR(SelectionsProperties)
VELVORIN_HISTORY_ACCESSOR(SelectionsData)
VELVORIN_HISTORY_ACCESSOR(SelectionsCreation)
VELVORIN_HISTORY_ACCESSOR(SelectionsDeletion)
VELVORIN_HISTORY_ACCESSOR(SelectionCreation)
VELVORIN_HISTORY_ACCESSOR(SelectionDeletion)
VELVORIN_HISTORY_ACCESSOR(SelectionData)
VELVORIN_HISTORY_ACCESSOR(ColorMode)
VELVORIN_HISTORY_ACCESSOR(ImpastoProperties)
VELVORIN_HISTORY_ACCESSOR(GuideData)
VELVORIN_HISTORY_ACCESSOR(GuideCreation)
VELVORIN_HISTORY_ACCESSOR(GuideSnapshot)
VELVORIN_HISTORY_ACCESSOR(GuideClear)
VELVORIN_HISTORY_ACCESSOR(PersGridProperties)
#undef VELVORIN_HISTORY_ACCESSOR

}  // namespace velvorin
