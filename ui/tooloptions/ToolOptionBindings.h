#pragma once
// Readers and writers that bind an option row to one option of a tool: the tool is
// asked for through the tools helper at every call, so a row keeps no tool alive.
// Without the tool a reader gives 0 and a writer or runner does nothing.
#include <cstdint>
#include <functional>
#include <memory>

#include "tessel/ColorTypes.h"
#include "tools/ToolsHelper.h"

namespace velvorin {

// A colour as a colour row's value, 0xRRGGBB, and back.
inline int32_t PackColor(const TColorRGB8& C) { return (int32_t(C.R) << 16) | (int32_t(C.G) << 8) | int32_t(C.B); }
inline TColorRGB8 UnpackColor(int32_t V) { return TColorRGB8{uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16)}; }

template <class I, class G>
std::function<int32_t()> ToolReader(const std::shared_ptr<TToolsHelper>& H, G Get) {
  return [H, Get] {
    const auto tool = H->template GetTool<I>();
    return tool ? static_cast<int32_t>(Get(*tool)) : 0;
  };
}

template <class I, class S>
std::function<void(int32_t)> ToolWriter(const std::shared_ptr<TToolsHelper>& H, S Set) {
  return [H, Set](int32_t Value) {
    if (const auto tool = H->template GetTool<I>()) Set(*tool, Value);
  };
}

template <class I, class R>
std::function<void()> ToolRunner(const std::shared_ptr<TToolsHelper>& H, R Run) {
  return [H, Run] {
    if (const auto tool = H->template GetTool<I>()) Run(*tool);
  };
}

// Whether the tool behind I answers Test with true; false without the tool.
template <class I, class T>
std::function<bool()> ToolTest(const std::shared_ptr<TToolsHelper>& H, T Test) {
  return [H, Test] {
    const auto tool = H->template GetTool<I>();
    return tool && Test(*tool);
  };
}

}  // namespace velvorin
