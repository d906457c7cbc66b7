#pragma once
// Moves the edge of the active selection inwards by eroding its mask with a disk.
#include <cstdint>

#include "document/operations/SelectionEdit.h"

namespace velvorin {

// The disk radius of a contract or expand value: half of it, at least 1.
int32_t ModifySelectionRadius(int32_t Value);

class TSelectionContract : public TSelectionEdit {
 public:
  using TSelectionEdit::TSelectionEdit;
  // False, nothing changed, without an active selection.
  bool Contract(int32_t Radius);
};

}  // namespace velvorin
