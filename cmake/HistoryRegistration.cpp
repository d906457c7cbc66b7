// Linked into every program besides the application that links the undo history
// (test programs, benchmarks, generators): it registers the history before main, as
// the application does at entry, so their documents get one too.
#include "document/history/Registration.h"

namespace {

[[gnu::constructor]] void RegisterHistory() { velvorin::RegisterDocumentHistoryTypes(); }

}  // namespace
