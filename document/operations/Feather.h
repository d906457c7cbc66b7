#pragma once
// Softens the edge of the active selection with a Gaussian blur of its mask.
#include <cstdint>

#include "document/operations/SelectionEdit.h"

namespace velvorin {

class TSelectionFeather : public TSelectionEdit {
 public:
  using TSelectionEdit::TSelectionEdit;
  // False, nothing changed, without an active selection.
  bool Feather(int32_t Radius);
};

}  // namespace velvorin
