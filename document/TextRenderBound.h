#pragma once
// How large a text layer can become when it is rendered, known before rendering: every
// reader of documents and every plug-in that re-renders a layer refuses a layer whose
// text could make it larger than the document can hold.
#include <cstdint>
#include <string>

namespace velvorin {

class TTextLayer;

// The largest width and height the text renderer can give a layer: every character at
// most two ems wide plus the tracking, every line at most two ems high plus its
// leading, with the margins the renderer adds.
struct TTextRenderBound {
  double Width = 0;
  double Height = 0;
};
TTextRenderBound TextRenderBound(const TTextLayer& Layer);

// No text layer side beyond this many pixels is rendered.
inline constexpr int64_t MaxTextRenderSide = 100000;

// True when the bound fits a document of that size: each side at most twice the
// document's (at least 4096 pixels, at most MaxTextRenderSide).
bool TextRenderFits(const TTextRenderBound& Bound, int32_t DocumentWidth, int32_t DocumentHeight);
// The most memory rendering within a bound that fits takes: the layer's pixels and the
// renderer's coverage mask, at the widest formats.
int64_t TextRenderBytes(const TTextRenderBound& Bound);
// The bound as "WxH" in whole pixels for the log, in the C locale; a side of a hostile
// layer beyond any real size reads as the largest 64-bit number.
std::string TextRenderSize(const TTextRenderBound& Bound);

}  // namespace velvorin
