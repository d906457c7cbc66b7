#pragma once
// Copy and paste between documents and clipboard data: the selected area of one layer
// or of the merged document becomes clipboard data, and held data becomes a new layer.
// Both run on the calling command's thread inside the document's update bracket.
#include <memory>
#include <string>

#include "commands/interfaces/Clipboard.h"
#include "document/DocumentData.h"
#include "tools/interfaces/TextTool.h"

namespace velvorin {

// Null for no layer or a group; data with content None when the area misses the layer.
std::shared_ptr<IClipboardData> CopyLayer(TDocumentData& Document, TPixelLayer* Layer);
std::shared_ptr<IClipboardData> CopyDocument(TDocumentData& Document);
// Area of Pixel (and Impasto) through the selection mask at MaskArea (no selection:
// as it is); Origin + Area's corner is where it sat in the document. Null for an
// empty area.
std::shared_ptr<IClipboardData> CopyArea(TDocumentData& Document, const TPoint& Origin, const TRect& Area,
                                         const TRect& MaskArea, TTesselBitmap* Pixel, TTesselBitmap* Impasto);
// The rectangle of the selection mask under Area of the layer.
TRect SelectionMaskArea(TDocumentData& Document, const TPixelLayer& Layer, const TRect& Area);

// A new layer at stack position Index made from Data; it becomes the active layer.
// TextTool (may be null) gives a pasted text its font. Raises for content None.
bool PasteData(TDocumentData& Document, int32_t Index, const std::string& Name, const IClipboardData& Data,
               ITextTool* TextTool);
// Where a pasted layer of Size goes: back where it was copied from when the document
// has the size of the one it came from, else centred.
TRect PasteLocation(const TDocumentData& Document, const TClipboardLocation& Location, const TSize& Size);
// A non-empty bitmap converted in place to NewFormat.
void ChangeBitmapFormat(TTesselBitmap& Bitmap, TTesselColorFormat NewFormat);

}  // namespace velvorin
