#pragma once
// How the document area arranges its document windows, as the Window menu sets it.
#include "ui/controls/DocumentAreaArrangement.h"

namespace velvorin {

class IDocumentArea {
 public:
  virtual ~IDocumentArea() = default;
  virtual TQDLDocumentAreaArrangement GetArrangement() = 0;
  virtual void SetArrangement(TQDLDocumentAreaArrangement Arrangement) = 0;
  // True when the area holds at least the document windows the arrangement needs.
  virtual bool SupportsArrangement(TQDLDocumentAreaArrangement Arrangement) = 0;
};

}  // namespace velvorin
