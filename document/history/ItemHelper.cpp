#include "document/history/ItemHelper.h"

#include <stdexcept>

namespace velvorin {

TDocumentData& AsDocumentData(TDocumentData* Document) {
  if (!Document) throw std::invalid_argument("Self is not TDocumentData");
  return *Document;
}

const THistoryItemClassTable& StandardHistoryItemClasses() {
  static const THistoryItemClassTable classes{};
  return classes;
}

}  // namespace velvorin
