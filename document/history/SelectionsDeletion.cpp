#include "document/history/SelectionsDeletion.h"

// The deletion kind is the creation kind with the directions exchanged; see
// SelectionsCreation.cpp.
