#pragma once
// Quick-info contents the tools hand to IQuickInfo: a fixed text, or a text fetched
// afresh at every show and update.
#include <functional>
#include <memory>
#include <string>

#include "platform/Format.h"
#include "services/interfaces/Localization.h"
#include "tessel/Types.h"
#include "workspace/interfaces/QuickInfo.h"

namespace velvorin {

class TToolQuickInfoText : public IQuickInfoContent {
 public:
  explicit TToolQuickInfoText(std::function<std::string()> GetText) : FGetText(std::move(GetText)) {}
  std::string GetText() override { return FGetText ? FGetText() : std::string(); }

 private:
  std::function<std::string()> FGetText;
};

inline std::shared_ptr<IQuickInfoContent> MakeQuickInfoText(std::function<std::string()> GetText) {
  return std::make_shared<TToolQuickInfoText>(std::move(GetText));
}
inline std::shared_ptr<IQuickInfoContent> MakeStaticQuickInfoText(std::string Text) {
  return MakeQuickInfoText([Text = std::move(Text)] { return Text; });
}

// "W: <n> pixels" and "H: <n> pixels" of a dragged size (magnitudes), one per line; a
// language file's format is used only when it asks for the same arguments.
inline std::string ToolSizeQuickInfoText(ILocalization& Localization, const TSize& Size) {
  const std::string pixels = Localization.TranslateText("pixels");
  const auto line = [&](const char* Source, int32_t Value) {
    return FormatTranslated(Localization.TranslateText(Source), Source, Value, pixels);
  };
  return line("W: %d %s", Size.Width < 0 ? -Size.Width : Size.Width) + "\r\n" +
         line("H: %d %s", Size.Height < 0 ? -Size.Height : Size.Height);
}
// "X: <n> pixels" and "Y: <n> pixels" of a point, one per line.
inline std::string ToolPointQuickInfoText(ILocalization& Localization, const TPoint& Point) {
  const std::string pixels = Localization.TranslateText("pixels");
  const auto line = [&](const char* Source, int32_t Value) {
    return FormatTranslated(Localization.TranslateText(Source), Source, Value, pixels);
  };
  return line("X: %d %s", Point.X) + "\r\n" + line("Y: %d %s", Point.Y);
}
// The origin's lines, then the size lines.
inline std::string ToolFrameQuickInfoText(ILocalization& Localization, const TPoint& Origin, const TSize& Size) {
  return ToolPointQuickInfoText(Localization, Origin) + "\r\n" + ToolSizeQuickInfoText(Localization, Size);
}

}  // namespace velvorin
