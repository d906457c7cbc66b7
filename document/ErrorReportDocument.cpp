/*
 * Builds the error report's text about one document from its engine data: size, resolution, colour
 * mode and layer count, the active layer, the file path and recent event kinds. Each method
 * returns empty output when the document has no data.
 */
#include "document/ErrorReportDocument.h"

#include <algorithm>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/bitmap/ColorNames.h"
#include "files/events/ItemKinds.h"
#include "platform/Format.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

std::vector<std::string> TErrorReportDocument::DocumentLines(IDocument& Document) {
  std::vector<std::string> lines;
  const TDocumentData* data = Document.Data();
  if (!data) return lines;
  TLayerAccess& layers = *data->Layer();
  lines.push_back(Format("%-17s%dx%d@%d (%s), Layers: %d", "Active Document:", data->Width(), data->Height(),
                         data->Dpi(), ColorModeName(data->Mode()), layers.Count()));
  // Only when a layer is active and has a bitmap; the label column is padded to 17 characters, as
  // in the line above.
  if (const TPixelLayer* layer = layers.Active(); layer && layer->Pixel())
    lines.push_back(Format("%-17s%dx%d (%s), Index: %d", "Active Layer:", layer->Pixel()->Width(),
                           layer->Pixel()->Height(), EnumName(layer->Style()), layers.ActiveIndex()));
  return lines;
}

std::string TErrorReportDocument::FilePath(IDocument& Document) {
  const TDocumentData* data = Document.Data();
  return data ? data->FileName() : std::string();
}

std::vector<std::string> TErrorReportDocument::HistoryLines(IDocument& Document) {
  std::vector<std::string> lines;
  const TDocumentData* data = Document.Data();
  if (!data || !data->Events()) return lines;
  const TEvents& events = *data->Events();
  const int32_t count = events.Count();
  auto add = [&](int32_t Index) {
    const TEventsItem* item = events.GetItem(Index);
    const TEventsItemID id = item ? GetEventsItemID(*item) : EventsItemNoID;
    lines.push_back(Format("%d: %s", Index + 1, EventsItemKindText(id)));
  };
  // Newest first, at most four: with 10 events this adds indexes 9 down to 6, printed as 10: to
  // 7:.
  for (int32_t index = count - 1; index >= std::max(0, count - 4); --index) add(index);
  // With five or more events the first one is added as well, printed as 1:; with four or fewer the
  // loop has already reached it.
  if (count >= 5) add(0);
  return lines;
}

}  // namespace velvorin
