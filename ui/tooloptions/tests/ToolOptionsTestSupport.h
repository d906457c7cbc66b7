#pragma once
// What the tool option tests share: an eraser that keeps its options and counts its
// resets, a tools registry of such tools, and a command factory that runs actions at
// once unless it is told the interface is blocked.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "commands/interfaces/Command.h"
#include "platform/ui/tests/TestApplication.h"
#include "tools/interfaces/EraserTool.h"
#include "tools/interfaces/Tools.h"

namespace velvorin::tooloptions_testing {

class TFakeEraser : public ITool, public IEraserTool, public IToolReset {
 public:
  TToolName Name() override { return TToolName::Eraser; }
  bool GetInUse() override { return InUse; }
  TEraserToolProfile GetProfile() override { return Profile; }
  void SetProfile(TEraserToolProfile Value) override { Profile = Value, ++Sets; }
  uint16_t GetSize() override { return Size; }
  void SetSize(uint16_t Value) override { Size = Value, ++Sets; }
  bool GetSizePressure() override { return SizePressure; }
  void SetSizePressure(bool Value) override { SizePressure = Value, ++Sets; }
  uint8_t GetOpacity() override { return Opacity; }
  void SetOpacity(uint8_t Value) override { Opacity = Value, ++Sets; }
  bool GetOpacityPressure() override { return OpacityPressure; }
  void SetOpacityPressure(bool Value) override { OpacityPressure = Value, ++Sets; }
  bool GetImpasto() override { return Impasto; }
  void SetImpasto(bool Value) override { Impasto = Value, ++Sets; }
  void Reset() override {
    ++Resets;
    Size = 30;
  }

  TEraserToolProfile Profile = TEraserToolProfile::Soft;
  uint16_t Size = 30;
  bool SizePressure = false;
  uint8_t Opacity = 100;
  bool OpacityPressure = false;
  bool Impasto = false;
  bool InUse = false;
  int Sets = 0, Resets = 0;
};

// A tool without options of its own and without a reset.
class TPlainTool : public ITool {
 public:
  explicit TPlainTool(TToolName Name) : FName(Name) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }

 private:
  TToolName FName;
};

class TFakeTools : public ITools {
 public:
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override {
    std::vector<std::shared_ptr<ITool>> tools;
    for (auto& [name, tool] : Tools) tools.push_back(tool);
    return tools;
  }
  std::shared_ptr<ITool> GetActive() override { return GetTool(Active); }
  void SetActive(TToolName Name) override { Active = Name; }
  std::shared_ptr<ITool> GetTool(TToolName Name) override {
    const auto it = Tools.find(Name);
    return it == Tools.end() ? nullptr : it->second;
  }
  std::map<TToolName, std::shared_ptr<ITool>> Tools;
  TToolName Active = TToolName::Unknown;
};

// Runs actions at once on the calling thread; refuses them while Blocked.
class TImmediateCommandFactory : public ICommandFactory {
 public:
  using ICommandFactory::Execute;
  void Execute(const std::string&, std::unique_ptr<TCommandParameter>, TCommandOptions) override {}
  void Execute(bool, TCommandAction Action, TCommandOptions Options) override {
    ++Requests;
    LastOptions = Options;
    if (Blocked && !Options.Contains(TCommandOption::IgnoreBlockedUserInteraction)) return;
    try {
      Action();
    } catch (const std::exception&) {
      ++Errors;
    }
  }
  std::vector<std::string> GetExecuting() override { return {}; }
  bool Blocked = false;
  int Requests = 0, Errors = 0;
  TCommandOptions LastOptions;
};

}  // namespace velvorin::tooloptions_testing
