/*
 * Finds the pixel source for a preview through the session's host blocks, and turns its rows into
 * four-byte pixels for the preview widget. GetPreviewSourceData picks the data object and fills
 * Size and Clip. The pointer it returns is later handed back to GetPreviewRowRGBA once per row.
 */
#include "pluginhost/dialogs/PreviewSource.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/dialogs/DlgMgrSession.h"
#include "tessel/EngineNames.h"

namespace velvorin {

void* GetPreviewSourceData(TPluginDlgMgrSession& Session, void* Document, void* Layer, TPluginFlattenMode FlattenMode,
                           uint32_t Options, TSize& Size, TRect& Clip) {
  auto* documents = static_cast<TPluginDocumentBlock*>(Session.GetHostBlock(PLG_BLOCK_DOCUMENT));
  auto* layers = static_cast<TPluginLayerBlock*>(Session.GetHostBlock(PLG_BLOCK_LAYER));
  auto* access = static_cast<TPluginDataAccessBlock*>(Session.GetHostBlock(PLG_BLOCK_DATA_ACCESS));
  auto* selection = static_cast<TPluginSelectionBlock*>(Session.GetHostBlock(PLG_BLOCK_SELECTION));
  // Missing document, layer or data-access blocks throw; a missing selection block only skips
  // clipping.
  if (!documents || !layers || !access) throw EDlgMgrError("The document blocks are not available");
  auto* document = static_cast<pPluginDocumentObject>(Document);
  if (!document) document = documents->GetActive();
  if (!document) return nullptr;
  auto* layer = static_cast<pPluginLayerObject>(Layer);
  TPluginPoint origin{0, 0};
  pPluginDataObject data = nullptr;
  if (Options & 1) {
    data = access->GetImageData(document, static_cast<int32_t>(FlattenMode));
  } else {
    if (!layer) layer = layers->GetActive(document);
    if (!layer) return nullptr;
    // The layer's position is kept so that the selection, given in document coordinates, can be
    // moved into the layer's own coordinates.
    origin = layer->GetPosition(layer);
    data = access->GetLayerData(layer, PLG_DATA_SOURCE_PIXELS);
  }
  if (!data) return nullptr;
  const TPluginSize size = data->GetSize(data);
  Size = {size.Width, size.Height};
  Clip = {0, 0, size.Width, size.Height};
  if ((Options & 2) && selection && selection->IsPresent(document)) {
    const TPluginPoint p = selection->GetPosition(document);
    const TPluginSize s = selection->GetSize(document);
    // Example: a layer at (100, 50) with 300 by 200 pixels and a selection at (80, 60) sized 50 by
    // 40 give a cut of (-20, 10, 30, 50), which clamps to (0, 10, 30, 50), so Clip becomes 30 by
    // 40.
    TRect cut{p.X - origin.X, p.Y - origin.Y, p.X - origin.X + s.Width, p.Y - origin.Y + s.Height};
    cut.Left = std::max(0, cut.Left);
    cut.Top = std::max(0, cut.Top);
    cut.Right = std::min(cut.Right, Size.Width);
    cut.Bottom = std::min(cut.Bottom, Size.Height);
    // A selection wholly outside the data leaves the clip at the full size.
    if (cut.Width() > 0 && cut.Height() > 0) Clip = cut;
  }
  return data;
}

void GetPreviewRowRGBA(void* Source, int32_t Y, void* Buffer) {
  auto* data = static_cast<pPluginDataObject>(Source);
  if (!data || !Buffer) return;
  const int32_t format = data->GetColorFormat(data);
  // Format 2 is read by GetRow straight into Buffer, with no conversion.
  if (format == 2) {
    data->GetRow(data, Y, Buffer);
    return;
  }
  const int32_t width = data->GetSize(data).Width;
  const int32_t bpp = data->GetBpp(data);
  // The bytes a pixel of each readable format needs; a data object that claims fewer
  // is not read past its row.
  const int32_t needed = format == 1 ? 3 : format == 5 ? 6 : format == 6 ? 8 : 0;
  // Other formats, empty widths and byte counts outside needed..16 leave Buffer untouched.
  if (needed == 0 || width <= 0 || bpp < needed || bpp > 16) return;
  std::vector<uint8_t> row(size_t(width) * size_t(bpp));
  // A failed read leaves Buffer as it was.
  if (data->GetRow(data, Y, row.data()) != PLG_RESULT_OK) return;
  auto* out = static_cast<uint8_t*>(Buffer);
  // Reads one 16-bit channel by memcpy, which avoids an unaligned access, and narrows it with
  // Channel16To8.
  auto wide = [&row](size_t Index) {
    uint16_t v;
    std::memcpy(&v, row.data() + Index * 2, 2);
    return Channel16To8(v);
  };
  for (int32_t x = 0; x < width; ++x) {
    uint8_t* o = out + size_t(x) * 4;
    switch (format) {
      case 1:  // RGB8
        std::copy_n(row.data() + size_t(x) * 3, 3, o);
        o[3] = 255;
        break;
      case 5:  // RGB16
        for (int c = 0; c < 3; ++c) o[c] = wide(size_t(x) * 3 + size_t(c));
        o[3] = 255;
        break;
      case 6:  // RGBA16
        for (int c = 0; c < 4; ++c) o[c] = wide(size_t(x) * 4 + size_t(c));
        break;
      default:
        return;
    }
  }
}

}  // namespace velvorin
