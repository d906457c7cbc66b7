#pragma once
// The check a command's Update step runs after it computed a new active selection:
// the user is warned when the selection selects nothing or only pixels less than
// half selected (no marching ants would show), and one that selects nothing goes.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/SelectionValidator.h"
#include "tools/selection/Warning.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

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
