#pragma once
// Typed access to the data objects of a history item, and the document cast the
// data kinds use.
#include "document/history/Item.h"

namespace velvorin {

// The document a data kind works on; raises std::invalid_argument ("Self is not
// TDocumentData") for a missing one.
TDocumentData& AsDocumentData(TDocumentData* Document);

}  // namespace velvorin
