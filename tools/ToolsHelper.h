#pragma once
// Typed access to the tools: a tool by the interface it implements, and the active
// tool as one of its event interfaces. Which tool implements an interface is fixed at
// compile time by the interface's TToolInterface specialisation (each tool's interface
// header names its tool), so asking for an interface that no tool implements does not
// compile.
#include <memory>

#include "platform/Container.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

class TToolsHelper {
 public:
  using TInject = velvorin::TInject<ITools>;
  explicit TToolsHelper(std::shared_ptr<ITools> Tools) : FTools(std::move(Tools)) {}

  // The tool of the interface's tool name, null when it is not registered.
  template <class I>
  std::shared_ptr<I> GetTool() {
    return GetToolAs<I>(TToolInterface<I>::Name);
  }
  // That tool queried for I; null when there is none or it lacks I.
  template <class I>
  std::shared_ptr<I> GetToolAs(TToolName Name) {
    return std::dynamic_pointer_cast<I>(FTools->GetTool(Name));
  }
  // The active tool queried for I (an event interface or a tool interface).
  template <class I>
  std::shared_ptr<I> GetActiveTool() {
    return std::dynamic_pointer_cast<I>(FTools->GetActive());
  }
  bool IsActiveToolInUse() {
    const std::shared_ptr<ITool> tool = FTools->GetActive();
    return tool && tool->GetInUse();
  }
  ITools& Tools() const { return *FTools; }

 private:
  std::shared_ptr<ITools> FTools;
};

}  // namespace velvorin
