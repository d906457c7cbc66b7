#pragma once
// Moves the edge of the active selection outwards by dilating its mask with a disk.
#include <cstdint>

#include "document/operations/SelectionEdit.h"

namespace velvorin {

class TSelectionExpand : public TSelectionEdit {
 public:
  using TSelectionEdit::TSelectionEdit;
  // False, nothing changed, without an active selection.
  bool Expand(int32_t Radius);
};

}  // namespace velvorin
