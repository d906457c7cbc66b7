#pragma once
// How a document gets its undo history. The history library builds on the document,
// so the document owns this interface and the history library hands it an
// implementation when it registers (RegisterDocumentHistoryTypes); documents made
// before that, or in a program without the history library, have none.
#include <cstdint>
#include <string>

namespace velvorin {

class THistory;
class TDocumentData;

class IDocumentHistoryFactory {
 public:
  virtual ~IDocumentHistoryFactory() = default;
  // A started history of Count entries for Document, its first entry named Caption;
  // the document gives it back to FreeHistory when it goes.
  virtual THistory* NewHistory(TDocumentData* Document, int32_t Count, const std::string& Caption) = 0;
  virtual void FreeHistory(THistory* History) = 0;
};

}  // namespace velvorin
