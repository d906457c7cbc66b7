#pragma once
// Checks a document's selection after an operation computed it: warns when it selects
// nothing or too little to show its edges, and drops one that selects nothing.
#include <memory>

#include "services/interfaces/Messenger.h"

namespace velvorin {

class IDocument;

// The selection tool's warnings (its option panel shows them).
class TSelectionToolNoneSelectedMessage : public TNotifyMessage {};
class TSelectionToolInvisibleMessage : public TNotifyMessage {};

class ISelectionValidator {
 public:
  virtual ~ISelectionValidator() = default;
  // Main thread. Document null: the active one. ForceValidation also warns when the
  // document has no selection.
  virtual void Validate(const std::shared_ptr<IDocument>& Document, bool ForceValidation) = 0;
};

}  // namespace velvorin
