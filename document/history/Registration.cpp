/*
 * Gives documents a factory that makes and frees THistory objects. NewHistory starts each history
 * with the caption before handing it out. The unique_ptr frees the history if Start throws, and
 * FreeHistory deletes what NewHistory returned.
 */
#include "document/history/Registration.h"

#include <memory>

#include "document/DocumentData.h"
#include "document/history/History.h"

namespace velvorin {

namespace {

class THistoryFactory : public IDocumentHistoryFactory {
 public:
  THistory* NewHistory(TDocumentData* Document, int32_t Count, const std::string& Caption) override {
    auto history = std::make_unique<THistory>(Document, Count);
    history->Start(Caption);
    return history.release();
  }
  void FreeHistory(THistory* History) override { delete History; }
};

}  // namespace

void RegisterDocumentHistoryTypes() { SetDocumentHistoryFactory(std::make_shared<THistoryFactory>()); }

}  // namespace velvorin
