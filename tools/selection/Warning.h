#pragma once
// The warnings after a selection operation: nothing is selected, or the selection
// exists but no pixel of it is selected to half or more, so its marching ants, drawn
// at the half level, would not show. The selection tool's option panel answers both
// messages by telling the user.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/SelectionValidator.h"

namespace velvorin {

enum class TSelectionContent : uint8_t { Normal, Hidden, None };

// None: no selection, or a mask whose highest value is 0. Hidden: the highest value
// is below what the marching ants trace (128 in a Gray8 mask, 16448 in a Gray16 one).
TSelectionContent ClassifySelection(TDocumentData& Data);

// Sends the selection tool's warning for the document's active selection.
class TSelectionToolWarning {
 public:
  explicit TSelectionToolWarning(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}
  // Main thread. The overrides force their warning whatever the content is; at most
  // one message per call. The result is the content found.
  TSelectionContent Show(TDocumentData& Data, bool NoneOverride, bool InvisibleOverride);

 private:
  std::shared_ptr<IMessenger> FMessenger;
};

}  // namespace velvorin
