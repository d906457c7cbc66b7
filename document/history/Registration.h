#pragma once
// The undo history's registration.
namespace velvorin {

// Hands documents the history factory of this library, so every document made from
// then on has an undo history; the program calls it at entry in subsystem order.
void RegisterDocumentHistoryTypes();

}  // namespace velvorin
