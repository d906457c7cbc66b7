/*
 * Computes a worst-case pixel bound for a text layer from its font size, tracking, leading and
 * longest line. It then checks that bound against the document's size, prints it for the log and
 * turns it into a byte cost.
 */
#include "document/TextRenderBound.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "document/Layer.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

TTextRenderBound TextRenderBound(const TTextLayer& Layer) {
  // Font sizes below 1 count as 1, so an empty or zero size still gives a margin.
  const double em = std::max<double>(1, Layer.FontSize());
  size_t longest = 0;
  for (const std::string& line : Layer.TextData()) longest = std::max(longest, line.size());  // bytes >= characters
  const double lines = double(Layer.TextData().size());
  const double tracking = std::abs(double(Layer.FontTracking()));
  // Leading is taken as a percentage: 50 adds half an em per line.
  const double leading = std::abs(double(Layer.FontLeading())) / 100;
  TTextRenderBound bound;
  // For example, a longest line of 10 bytes at em 12 with no tracking gives 10 * 24 + 12 + 2 = 254
  // pixels.
  bound.Width = double(longest) * (2 * em + tracking) + em + 2;
  // For example, 3 lines at em 12 with no leading give 3 * 24 + 24 + 2 = 98 pixels.
  bound.Height = lines * 2 * em * (1 + leading) + 2 * em + 2;
  return bound;
}

bool TextRenderFits(const TTextRenderBound& Bound, int32_t DocumentWidth, int32_t DocumentHeight) {
  const auto side = [](int32_t Document) {
    // The 64-bit product avoids overflow; a 1000-pixel side allows 4096, and a 60000-pixel side
    // allows 120000, which is capped to 100000.
    return double(std::min<int64_t>(MaxTextRenderSide, std::max<int64_t>(2 * int64_t(Document), 4096)));
  };
  return Bound.Width <= side(DocumentWidth) && Bound.Height <= side(DocumentHeight);
}

std::string TextRenderSize(const TTextRenderBound& Bound) {
  const auto side = [](double Value) {
    // 9.2e18 sits just under INT64_MAX, so the cast cannot overflow; negative values and NaN fall
    // through to 0.
    const int64_t whole = Value >= 9.2e18 ? INT64_MAX : Value > 0 ? static_cast<int64_t>(Value) : 0;
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof(text), whole).ptr);
  };
  return side(Bound.Width) + "x" + side(Bound.Height);
}

int64_t TextRenderBytes(const TTextRenderBound& Bound) {
  // One RGBA16 pixel plus one Gray16 coverage value per pixel of the bound.
  const int64_t bytesPerPixel = ColorFormatBpp(TTesselColorFormat::RGBA16) + ColorFormatBpp(TTesselColorFormat::Gray16);
  return int64_t(Bound.Width) * int64_t(Bound.Height) * bytesPerPixel;
}

}  // namespace velvorin
