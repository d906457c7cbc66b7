#pragma once
// The registry of tools: one instance of every registered tool, the active one, and
// the active tool's name in the session. Main thread.
#include <map>
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/Messenger.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

class TTools : public ITools {
 public:
  using TInject = velvorin::TInject<IMessenger, TArrayOf<ITool>>;
  // Raises std::invalid_argument when two tools share a name.
  TTools(std::shared_ptr<IMessenger> Messenger, std::vector<std::shared_ptr<ITool>> Tools);

  void Initialize() override;
  bool LoadFrom(const TSessionValues* Values) override;
  bool SaveTo(TSessionValues* Values) override;
  void SetActive(TToolName Name) override;
  std::shared_ptr<ITool> GetActive() override { return GetTool(FActive); }
  std::shared_ptr<ITool> GetTool(TToolName Name) override;
  std::vector<std::shared_ptr<ITool>> GetTools() override;

 private:
  std::map<TToolName, std::shared_ptr<ITool>> FTools;
  TToolName FActive = TToolName::Unknown;
  std::shared_ptr<IMessenger> FMessenger;
};

}  // namespace velvorin
