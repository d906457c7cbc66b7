#pragma once
// A tool list of one tool, the active one, for tests of what reads the active tool.
#include <memory>
#include <vector>

#include "tools/interfaces/Tools.h"

namespace velvorin::testing {

class TNamedTool : public ITool {
 public:
  explicit TNamedTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }

 private:
  TToolName FName;
};

// One active tool, and others that are never active.
class TOneTool : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override {
    std::vector<std::shared_ptr<ITool>> tools{Active};
    tools.insert(tools.end(), Others.begin(), Others.end());
    return tools;
  }
  std::shared_ptr<ITool> GetActive() override { return Active; }
  std::shared_ptr<ITool> GetTool(TToolName Name) override {
    for (const auto& tool : GetTools())
      if (tool->Name() == Name) return tool;
    return nullptr;
  }
  void SetActive(TToolName) override {}
  std::shared_ptr<ITool> Active = std::make_shared<TNamedTool>(TToolName::Brush);
  // Tools besides the active one, reached by name only.
  std::vector<std::shared_ptr<ITool>> Others;
};

}  // namespace velvorin::testing
