#pragma once
// The paint engine as the rest of the program uses it: one-time start-up and the
// stroke calls. The start-up step, the painting tools and the brush previews hold it
// through this interface; the container gives all of them the one engine. Callers
// include paintcore/PaintInput.h for the samples they pass.
namespace velvorin {

struct TPaintCorePaintInput;
struct TPaintCorePaintSettings;
class TPaintCoreBrushData;

class IPaintCore {
 public:
  virtual ~IPaintCore() = default;
  // Once, before the first stroke.
  virtual void Initialize() = 0;
  virtual bool StartPainting(const TPaintCorePaintSettings& Settings, const TPaintCorePaintInput& StartPoint) = 0;
  virtual bool StartPainting(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData* Data,
                             const TPaintCorePaintInput& StartPoint) = 0;
  virtual bool PaintTo(const TPaintCorePaintInput& Point) = 0;
  virtual bool PaintTo(const TPaintCorePaintInput& StartPoint, const TPaintCorePaintInput& StopPoint) = 0;
  virtual bool StopPainting(const TPaintCorePaintInput& StopPoint) = 0;
  // Any thread; the stroke ends at its next sample.
  virtual bool CancelPainting() = 0;
  virtual bool IsPainting() const = 0;
};

}  // namespace velvorin
