/*
 * Captures and restores the text attributes of text layers, keyed by layer ID. AsText narrows a
 * layer to a text layer. Push copies a layer's attributes once. Restore, through RestoreRecords,
 * pushes each layer's current state into the snapshot's record and writes the stored attributes
 * back. A record that carries RenderOnPop also re-renders the text and reports the layer bounds
 * for invalidation.
 */
#include "document/history/TextLayerData.h"

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/history/ItemHelper.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<THistoryItemTextLayerDataData>;

namespace {

TTextLayer* AsText(TPixelLayer* Layer) {
  auto* text = dynamic_cast<TTextLayer*>(Layer);
  // A layer counts only if it is a TTextLayer and also reports the Text style; otherwise nullptr
  // comes back, and Push and Restore log it and skip it.
  return text && text->Style() == TLayerStyle::Text ? text : nullptr;
}

}  // namespace

void THistoryItemTextLayerDataData::Push(TPixelLayer* Layer, TTextDataItemOptions Options) {
  TTextLayer* text = AsText(Layer);
  if (!text) {
    Log::Warning("Invalid layer pushed");
    return;
  }
  // A repeated push of the same layer is ignored without a log line, so the first capture is kept.
  if (FItems.count(text->ID())) return;
  TTextDataItem item;
  item.Options = Options;
  item.FontName = text->FontName();
  item.FontSize = text->FontSize();
  item.FontStyle = text->FontStyle();
  item.FontOptions = text->FontOptions();
  item.FontColor = text->FontColor();
  item.FontLeading = text->FontLeading();
  item.FontTracking = text->FontTracking();
  item.TextData = text->TextData();
  item.TextAlignment = text->TextAlignment();
  item.Displacement = text->Displacement();
  FItems.emplace(text->ID(), std::move(item));
}

void THistoryItemTextLayerDataData::Restore(TDocumentData* Document, THistoryItem* Snapshot,
                                            TRestoreDirection Direction) {
  if (FItems.empty()) return;
  TDocumentData& document = AsDocumentData(Document);
  RestoreRecords<THistoryItemTextLayerDataData>(
      FItems, Snapshot, THistoryItemData::TextLayerData, Direction,
      [&](THistoryItemTextLayerDataData& Other, int32_t Id, const auto& Item) { Other.Push(document.Layer()->GetByID(Id), Item.Options); },
      [&](int32_t Id, const auto& Item) {
        // The layer is looked up by ID when the restore runs, because the layer that was pushed
        // may be gone by now.
        TTextLayer* text = AsText(document.Layer()->GetByID(Id));
        if (!text) {
          Log::Warning("Invalid layer popped");
          return;
        }
        {
          // Document, layer and pixel-bitmap scopes stay open while every attribute is set and
          // while the optional render runs.
          TUpdateScope documentScope(document.Data());
          TUpdateScope layerScope(text);
          TUpdateScope bitmapScope(text->Pixel());
          text->SetFontName(Item.FontName);
          text->SetFontSize(Item.FontSize);
          text->SetFontStyle(Item.FontStyle);
          text->SetFontOptions(Item.FontOptions);
          text->SetFontColor(Item.FontColor);
          text->SetFontLeading(Item.FontLeading);
          text->SetFontTracking(Item.FontTracking);
          // The text lines are copied straight into the layer's vector; there is no setter for
          // them.
          text->TextData() = Item.TextData;
          text->SetTextAlignment(Item.TextAlignment);
          text->SetDisplacement(Item.Displacement);
          // The render runs after every attribute is set, so it uses the restored font and text.
          if (Item.Options.Contains(TTextDataItemOption::RenderOnPop)) text->UpdateText();
        }
        // The bounds are read after the scopes close, so they are the ones the render produced. In
        // the RenderOnPop test the renderer sets 0,0,30,10, and that same rect is the reported
        // area.
        if (Item.Options.Contains(TTextDataItemOption::RenderOnPop))
          UpdateRestoreOptions(text->Bounds(), {TRestoreOptionsFlag::Invalidate});
      });
}

}  // namespace velvorin
