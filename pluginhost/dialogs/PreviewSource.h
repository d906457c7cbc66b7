#pragma once
// Where a filter preview takes its pixels: the active document (flattened) or a
// layer, through the host's document, layer, data-access and selection blocks, and
// how one source row becomes 32-bit pixels (blue, green, red, alpha).
#include <cstdint>

#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

class TPluginDlgMgrSession;

// Null when the blocks give no data (no document, no layer, a group layer, no memory).
// Options: 1 the flattened document, 2 clipped to the selection.
void* GetPreviewSourceData(TPluginDlgMgrSession& Session, void* Document, void* Layer, TPluginFlattenMode FlattenMode,
                           uint32_t Options, TSize& Size, TRect& Clip);

// Converts source row Y of a data object into Buffer (its width in 32-bit pixels).
// Formats other than RGB8, RGBA8, RGB16 and RGBA16 leave Buffer as it is.
void GetPreviewRowRGBA(void* Source, int32_t Y, void* Buffer);

}  // namespace velvorin
