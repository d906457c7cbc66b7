#pragma once
// Custom shapes as data: a group of figures, each a grey level between foreground and
// background and a list of path items in the unit square (-1, -1)..(1, 1).
#include <cstdint>
#include <memory>
#include <vector>

#include "tessel/Types.h"

namespace velvorin {

enum class TVectorFigurePathKind : uint8_t { Unknown, Line, Bezier, Arc, Rect, Ellipse, Start, Stop };

struct TVectorFigurePath {
  TVectorFigurePathKind Kind = TVectorFigurePathKind::Unknown;
  TFloatPoint P1, P2, P3, P4, P5;

  static TVectorFigurePath Create(TVectorFigurePathKind Kind, TFloatPoint P1, TFloatPoint P2, TFloatPoint P3 = {},
                                  TFloatPoint P4 = {}, TFloatPoint P5 = {}) {
    return TVectorFigurePath{Kind, P1, P2, P3, P4, P5};
  }
};

struct TVectorFigure {
  uint8_t Color = 0;    // 0 foreground, 255 background, between a mix
  uint8_t Opacity = 0;  // carried, not used when drawing
  std::vector<TVectorFigurePath> Path;

  void AddPath(const TVectorFigurePath& Item) { Path.push_back(Item); }
  TVectorFigure Clone() const { return *this; }
};

// One custom shape; copies never share their figures.
class TVectorFigureGroup {
 public:
  void AddFigure(TVectorFigure Figure) { FFigures.push_back(std::move(Figure)); }
  TVectorFigureGroup Clone() const { return *this; }
  void Clear() { FFigures.clear(); }
  bool IsEmpty() const { return FFigures.empty(); }
  const std::vector<TVectorFigure>& Figures() const { return FFigures; }
  std::vector<TVectorFigure>& Figures() { return FFigures; }

 private:
  std::vector<TVectorFigure> FFigures;
};

}  // namespace velvorin
