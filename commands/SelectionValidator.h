#pragma once
// The check a command's Update step runs after it computed a new active selection:
// the user is warned when the selection selects nothing or only pixels less than
// half selected (no marching ants would show), and one that selects nothing goes.
//
// The classification and the two warnings stay here until the selection tool's
// option panel, which shows them, has its own home for them.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/SelectionValidator.h"
#include "ui/mainwindow/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/Frames.h"

namespace velvorin {

enum class TSelectionContent : uint8_t { Normal, Hidden, None };

// None: no selection, or a mask whose highest value is 0. Hidden: the highest value
// is below what the marching ants trace (128 in a Gray8 mask, 16448 in a Gray16 one).
TSelectionContent ClassifySelection(TDocumentData& Data);

// Sends the selection tool's warning for the document's active selection.
class TSelectionToolWarning {
 public:
  explicit TSelectionToolWarning(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}
  // Main thread. The overrides force their warning whatever the class is.
  TSelectionContent Show(TDocumentData& Data, bool NoneOverride, bool InvisibleOverride);

 private:
  std::shared_ptr<IMessenger> FMessenger;
};

class TSelectionValidator : public ISelectionValidator {
 public:
  using TInject = velvorin::TInject<IMessenger, IDocuments, IFrames>;
  TSelectionValidator(std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IDocuments> Documents,
                      std::shared_ptr<IFrames> Frames)
      : FWarning(std::move(Messenger)), FDocuments(std::move(Documents)), FFrames(std::move(Frames)) {}
  void Validate(const std::shared_ptr<IDocument>& Document, bool ForceValidation) override;

 private:
  TSelectionToolWarning FWarning;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
