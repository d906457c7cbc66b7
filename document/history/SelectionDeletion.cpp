#include "document/history/SelectionDeletion.h"

// The deletion kind is the creation kind with the directions exchanged; see
// SelectionCreation.cpp.
