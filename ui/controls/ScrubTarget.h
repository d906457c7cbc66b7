#pragma once
// A control whose value a label can drive by dragging (scrubbing): the track bar, the
// track bar edit, the combo track bar and the dials.
namespace velvorin {

class IScrubTarget {
 public:
  virtual ~IScrubTarget() = default;
  virtual double ScrubValue() const = 0;
  // Sets the value through the control's own value property.
  virtual void SetScrubValue(double Value) = 0;
};

}  // namespace velvorin
