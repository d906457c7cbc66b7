/*
 * Keeps the registered tools in a map keyed by name and tracks which one is active. Initialize
 * calls each tool's Initialize in enum order, then activates Brush. SetActive tells the old and
 * new tools about the change, then sends a message to all listeners through the messenger. The
 * active name is written to and read from the session's "Active" value.
 */
#include "tools/Tools.h"

#include <stdexcept>

#include "platform/Format.h"

namespace velvorin {

TTools::TTools(std::shared_ptr<IMessenger> Messenger, std::vector<std::shared_ptr<ITool>> Tools)
    : FMessenger(std::move(Messenger)) {
  for (auto& tool : Tools) {
    // Null entries are skipped. A second tool with the same name fails emplace and aborts
    // construction.
    if (!tool) continue;
    const TToolName name = tool->Name();
    if (!FTools.emplace(name, std::move(tool)).second)
      throw std::invalid_argument(Format("Duplicate tool %s", EnumName(name).c_str()));
  }
}

void TTools::Initialize() {
  for (size_t i = 0; i < EnumCount<TToolName>(); ++i)
    if (const auto tool = GetTool(static_cast<TToolName>(i))) tool->Initialize();
  // FActive starts as Unknown, so this always differs and activates Brush if Brush is registered.
  SetActive(TToolName::Brush);
}

std::shared_ptr<ITool> TTools::GetTool(TToolName Name) {
  const auto it = FTools.find(Name);
  // Unknown never yields a tool, even if one were stored under it.
  return it == FTools.end() || Name == TToolName::Unknown ? nullptr : it->second;
}

std::vector<std::shared_ptr<ITool>> TTools::GetTools() {
  std::vector<std::shared_ptr<ITool>> result;
  for (const auto& [name, tool] : FTools) result.push_back(tool);
  return result;
}

void TTools::SetActive(TToolName Name) {
  if (Name == FActive || Name == TToolName::Unknown) return;
  const std::shared_ptr<ITool> next = GetTool(Name);
  if (!next) return;
  const TToolName old = FActive;
  // The old tool is deactivated before FActive changes and the new one activated after; with no
  // previous tool, GetTool returns null and nothing is called.
  if (auto events = std::dynamic_pointer_cast<IToolEvents>(GetTool(old))) events->Deactivated();
  FActive = Name;
  if (auto events = std::dynamic_pointer_cast<IToolEvents>(next)) events->Activated();
  FMessenger->Send<TToolsActiveChangedMessage>(this, old, Name);
}

bool TTools::LoadFrom(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    const auto it = Values->find("Active");
    // An unrecognised name falls back to the current FActive, which SetActive ignores.
    if (it != Values->end()) SetActive(EnumFromNameDef<TToolName>(it->second, FActive));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TTools::SaveTo(TSessionValues* Values) {
  if (!Values) return false;
  try {
    (*Values)["Active"] = EnumName(FActive);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace velvorin
