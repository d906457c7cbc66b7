#include "document/history/LayerDeletion.h"

// The deletion kind is the creation kind with the directions exchanged; see
// LayerCreation.cpp.
