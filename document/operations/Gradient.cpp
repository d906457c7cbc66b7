/*
 * Converts 8- and 16-bit pixel colours to float gradient colours and edits a gradient's segment
 * list. The 16-bit channels are divided by 32768, and the 8-bit ones are first looked up in
 * Channel8To16Table and then divided the same way. The segment edits create the shared list when
 * it is missing, so a record without a list gets one on AddSegment or Assign. FindSegment is the
 * lookup that SplitSegment builds on.
 */
#include "document/operations/Gradient.h"

#include <algorithm>

#include "tessel/ChannelConversation.h"

namespace velvorin {

namespace {

float Channel8(uint8_t Value) { return float(Channel8To16Table[Value]) / 32768.0f; }

}  // namespace

TGradientColor TGradientColor::FromRGB8(const TColorRGB8& Color) {
  return TGradientColor{Channel8(Color.R), Channel8(Color.G), Channel8(Color.B), 1.0f};
}

TGradientColor TGradientColor::FromRGBA8(const TColorRGBA8& Color) {
  return TGradientColor{Channel8(Color.R), Channel8(Color.G), Channel8(Color.B), Channel8(Color.A)};
}

TGradientColor TGradientColor::FromRGBA16(const TColorRGBA16& Color) {
  return TGradientColor{Color.R / 32768.0f, Color.G / 32768.0f, Color.B / 32768.0f, Color.A / 32768.0f};
}

// Each uint8_t cast keeps only the low byte after the shift, so one packed word yields the four
// channels.
TGradientColor TGradientColor::FromAlphaColor(uint32_t Color) {
  return TGradientColor{Channel8(uint8_t(Color >> 16)), Channel8(uint8_t(Color >> 8)), Channel8(uint8_t(Color)),
                        Channel8(uint8_t(Color >> 24))};
}

TGradientData TGradientData::Create(TGradientType Typ, int32_t Angle, TGradientBlendMode BlendMode) {
  TGradientData result;
  result.Typ = Typ;
  result.Angle = Angle;
  result.BlendMode = BlendMode;
  result.Segments = std::make_shared<TGradientSegmentList>();
  return result;
}

TGradientData TGradientData::Clone(const TGradientData& Source) {
  // Clone starts from Default so that the result owns a fresh list of its own; a plain copy of the
  // record would share Source's list instead.
  TGradientData result = Default();
  result.Assign(Source);
  return result;
}

void TGradientData::Assign(const TGradientData& Source) {
  Typ = Source.Typ;
  Angle = Source.Angle;
  BlendMode = Source.BlendMode;
  // The copy is taken before this record's list is touched, and a source without a list gives an
  // empty one. The segments are written into the existing list, so every other record sharing that
  // list sees them too.
  const TGradientSegmentList copy = Source.Segments ? *Source.Segments : TGradientSegmentList{};
  if (!Segments) Segments = std::make_shared<TGradientSegmentList>();
  *Segments = copy;
}

void TGradientData::AddSegment(float Left, float Middle, float Right, const TGradientColor& LeftColor,
                               const TGradientColor& RightColor, TGradientSegmentStyle Style) {
  if (!Segments) Segments = std::make_shared<TGradientSegmentList>();
  Segments->push_back(TGradientDataSegment{Left, Middle, Right, LeftColor, RightColor, Style});
}

void TGradientData::SplitSegment(float Pos, const TGradientColor& Color, TGradientSegmentStyle Style) {
  // SplitSegment ignores where Pos lies inside the segment. Left 0, Middle 0.4, Right 1 becomes
  // 0..0.2..0.4 ending in Color, followed by 0.4..0.7..1 starting in Color and keeping the old
  // right colour.
  const int32_t i = FindSegment(Pos);
  // No list, or no segment holds Pos: nothing changes.
  if (i < 0) return;
  TGradientDataSegment& s = (*Segments)[size_t(i)];
  TGradientDataSegment added;
  added.Left = s.Middle;
  added.Right = s.Right;
  added.Middle = float((double(s.Middle) + s.Right) / 2);
  added.LeftColor = Color;
  added.RightColor = s.RightColor;
  added.Style = Style;
  // Every edit of s comes before the insert, because the insert may reallocate and leave the
  // reference dangling.
  s.Right = s.Middle;
  s.Middle = float((double(s.Left) + s.Middle) / 2);
  s.RightColor = Color;
  Segments->insert(Segments->begin() + i + 1, added);
}

void TGradientData::ClearSegments() {
  if (Segments) Segments->clear();
}

int32_t TGradientData::FindSegment(float Pos) const {
  if (!Segments) return -1;
  // Pos 1.3 is looked up at 1. Both ends are inclusive, so a shared boundary belongs to the
  // earlier segment in list order.
  Pos = std::clamp(Pos, 0.0f, 1.0f);
  for (size_t i = 0; i < Segments->size(); ++i) {
    const TGradientDataSegment& s = (*Segments)[i];
    if (s.Left <= Pos && Pos <= s.Right) return int32_t(i);
  }
  return -1;
}

}  // namespace velvorin
