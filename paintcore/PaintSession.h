#pragma once
// The brush type, brush method and paint data of the open stroke; none of them owned.
namespace velvorin {

class TPaintCoreBrushType;
class TPaintCoreBrushMethod;
class TPaintCorePaintData;

struct TPaintCorePaintSession {
  TPaintCoreBrushType* BrushType = nullptr;
  TPaintCoreBrushMethod* BrushMethod = nullptr;
  TPaintCorePaintData* PaintData = nullptr;

  void Setup(TPaintCoreBrushType* ABrushType, TPaintCoreBrushMethod* ABrushMethod, TPaintCorePaintData* APaintData) {
    BrushType = ABrushType;
    BrushMethod = ABrushMethod;
    PaintData = APaintData;
  }
  void Clear() { *this = TPaintCorePaintSession{}; }
};

}  // namespace velvorin
