#pragma once
// What every painting tool (brush, eraser, clone stamp) answers besides the tool model.
namespace velvorin {

class IPaintingTool {
 public:
  virtual ~IPaintingTool() = default;
  // A stroke is being processed: from its Start point until the queue is empty after
  // a Stop point. Any thread.
  virtual bool GetIsPainting() = 0;
};

}  // namespace velvorin
