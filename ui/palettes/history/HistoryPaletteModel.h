#pragma once
// What the History palette shows of a document's undo history: one row per entry
// (caption and the picture of the kind of operation), the entry the document is at,
// and which of the step and clear buttons apply. No Qt here.
#include <string>
#include <vector>

#include "document/history/History.h"

namespace velvorin {

struct THistoryRow {
  std::string Caption;
  THistoryEntryKind Kind = THistoryEntryKind::Default;
};

struct THistoryState {
  std::vector<THistoryRow> Rows;
  int32_t Current = -1;  // the entry the document is at; -1 for none
  bool CanStepBack() const { return Current > 0; }
  bool CanStepForward() const { return Current >= 0 && Current < int32_t(Rows.size()) - 1; }
  bool CanClear() const { return Rows.size() > 1; }
};

THistoryState ReadHistoryState(const THistory* History);
// The picture of an entry kind in the shared history images.
int HistoryKindImage(THistoryEntryKind Kind);

}  // namespace velvorin
