/* A plug-in module for the tests of the document, layer, data, selection and
 * channel blocks, built by every C compiler present from this one source. Each
 * registered filter entry runs one scenario on the active document and reports what
 * the blocks answered through the report block. PLUGIN_NAME is the prefix of the
 * entry names. */
#define _GNU_SOURCE
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xmmintrin.h>

#include "pluginhost/api/PluginApi.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/blocks/tests/plugins/BlocksReport.h"

#ifndef PLUGIN_NAME
/* Each compiler's build can pass its own name, so the entries of several builds loaded together do
   not clash. */
#define PLUGIN_NAME BLOCKS
#endif
/* Two levels so the argument is macro-expanded before it is turned into a string:
   PLUGIN_STRING(PLUGIN_NAME) gives "BLOCKS", one level would give "PLUGIN_NAME". */
#define PLUGIN_STRING2(x) #x
#define PLUGIN_STRING(x) PLUGIN_STRING2(x)
#define PLUGIN_PREFIX PLUGIN_STRING(PLUGIN_NAME)
/* Keeps PLGMain visible to the host's symbol lookup even when the module is built with hidden
   visibility by default. */
#define EXPORT __attribute__((visibility("default")))

/* Block pointers filled by Setup on each execute call; Main is also set by PLGMain before
   registration. */
static TPluginMainBlock* Main;
static TBlocksReportBlock* Report;
static TPluginDocumentBlock* Documents;
static TPluginLayerBlock* Layers;
static TPluginDataAccessBlock* DataAccess;
static TPluginSelectionBlock* Selection;
static TPluginSelectionChannelBlock* Channels;
static TPluginAreaIteratorBlock* Iterator;
static TPluginPixelFetcherBlock* Fetchers;
static TPluginConvertBlock* Convert;
static TPluginGuidesBlock* Guides;
static TPluginSettingsStorageBlock* Settings;

/* Sends one named result to the report block; every scenario reports only through this. */
static void Put(const char* Key, int64_t Value) { Report->Value(Key, Value); }
/* A value the test supplies for this run, or Default when it supplies none. */
static int64_t Param(const char* Key, int64_t Default) { return Report->Parameter(Key, Default); }
/* Packs a colour as 0xRRGGBB: {1, 2, 3} gives 0x010203. */
static int64_t RGB(TColorRGB8 C) { return (int64_t)C.R << 16 | (int64_t)C.G << 8 | C.B; }
/* Packs four bytes with byte 0 lowest: {1, 2, 3, 4} gives 0x04030201. */
static int64_t Color4(const uint8_t* C) { return (int64_t)C[3] << 24 | (int64_t)C[2] << 16 | (int64_t)C[1] << 8 | C[0]; }

/* Nonzero only when every block used by the scenarios was found; a missing one fails the entry
   before any scenario runs. */
static int Setup(void* Data) {
  Main = (TPluginMainBlock*)Data;
  Report = (TBlocksReportBlock*)Main->GetBlock(BLOCKS_REPORT_BLOCK);
  Documents = (TPluginDocumentBlock*)Main->GetBlock(PLG_BLOCK_DOCUMENT);
  Layers = (TPluginLayerBlock*)Main->GetBlock(PLG_BLOCK_LAYER);
  DataAccess = (TPluginDataAccessBlock*)Main->GetBlock(PLG_BLOCK_DATA_ACCESS);
  Selection = (TPluginSelectionBlock*)Main->GetBlock(PLG_BLOCK_SELECTION);
  Channels = (TPluginSelectionChannelBlock*)Main->GetBlock(PLG_BLOCK_SELECTION_CHANNEL);
  Iterator = (TPluginAreaIteratorBlock*)Main->GetBlock(PLG_BLOCK_AREA_ITERATOR);
  Fetchers = (TPluginPixelFetcherBlock*)Main->GetBlock(PLG_BLOCK_PIXEL_FETCHER);
  Convert = (TPluginConvertBlock*)Main->GetBlock(PLG_BLOCK_CONVERT);
  Guides = (TPluginGuidesBlock*)Main->GetBlock(PLG_BLOCK_GUIDES);
  Settings = (TPluginSettingsStorageBlock*)Main->GetBlock(PLG_BLOCK_SETTINGS_STORAGE);
  return Report && Documents && Layers && DataAccess && Selection && Channels && Iterator && Fetchers && Convert &&
         Guides && Settings;
}

static int32_t DocumentScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  /* Reported before the null check, so version and count are known even when no document is
     active. */
  Put("version", Documents->BlockVersion);
  Put("count", Documents->GetCount());
  if (doc == NULL) return PLG_RESULT_FAILED;
  TPluginSize size = doc->GetSize(doc);
  Put("width", size.Width);
  Put("height", size.Height);
  Put("mode", doc->GetColorMode(doc));
  Put("paper", RGB(doc->GetPaperColor(doc)));
  Put("setPaper", doc->SetPaperColor(doc, (TColorRGB8){1, 2, 3}));
  Put("setDpi0", doc->SetDPI(doc, 0));
  Put("dpi0", doc->GetDPI(doc));
  doc->SetDPI(doc, 5000);
  Put("dpi5000", doc->GetDPI(doc));
  Put("identActive", doc->GetIdentID(doc));
  /* Indices below zero and past the end; the identities of what the host hands back are reported. */
  pPluginDocumentObject first = Documents->Get(-5), last = Documents->Get(99);
  Put("firstIdent", first->GetIdentID(first));
  Put("lastIdent", last->GetIdentID(last));
  /* Two calls for the same index, compared as pointers: reports whether each call gives a separate
     object record. */
  Put("twoObjects", Documents->Get(0) != Documents->Get(0));
  /* A null colour buffer, to see what result the host gives. */
  Put("colorNull", doc->GetColorAt(doc, (TPluginPoint){5, 5}, PLG_FALSE, NULL));
  uint8_t color[4] = {0, 0, 0, 0};
  /* The position defaults to (5, 5) and can be moved by the test's "x" and "y". */
  Put("colorResult", doc->GetColorAt(doc, (TPluginPoint){(int32_t)Param("x", 5), (int32_t)Param("y", 5)}, PLG_FALSE, color));
  Put("color", Color4(color));
  Put("repaintEx2", doc->RepaintEx(doc, (TPluginRect){0, 0, 10, 10}, 2));
  Put("repaint", doc->Repaint(doc));
  TPluginRect bounds = doc->GetVisibleBounds(doc, NULL);
  Put("boundsRight", bounds.X2);
  doc->SetModified(doc, PLG_TRUE);
  Put("modified", doc->GetModified(doc));

  /* An 80 x 60 document in format 4, then one in format 6 whose creation is only reported. */
  pPluginDocumentObject made = Documents->CreateNew(NULL, 80, 60, 4);
  Put("made", made != NULL);
  if (made == NULL) return PLG_RESULT_FAILED;
  Put("madeMode", made->GetColorMode(made));
  Put("madeIdent", made->GetIdentID(made));
  Put("madeRepaint", made->Repaint(made));
  Put("madeLayers", Layers->GetCount(made));
  Put("badFormat", Documents->CreateNew(NULL, 80, 60, 6) != NULL);
  /* The record is still read after Close, so its ID, width and layer count show what the host
     answers for a closed document. */
  Put("close", made->Close(made));
  Put("closedId", (int64_t)made->ID);
  Put("closedWidth", made->GetSize(made).Width);
  Put("closedLayers", Layers->GetCount(made));
  return PLG_RESULT_OK;
}

static int32_t LayerScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  if (doc == NULL) return PLG_RESULT_FAILED;
  Put("count", Layers->GetCount(doc));
  /* Indices outside the layer list; bottom is kept for the grouping and SetActive calls further
     down. */
  pPluginLayerObject bottom = Layers->Get(doc, -1), top = Layers->Get(doc, 7);
  Put("bottomStyle", bottom->GetStyle(bottom));
  Put("topStyle", top->GetStyle(top));
  Put("bottomProperties", bottom->GetProperties(bottom));
  Put("bottomPosition", bottom->GetPosition(bottom).X);
  Put("bottomOpacity", bottom->SetOpacity(bottom, 10));
  pPluginLayerObject layer = Layers->GetActive(doc);
  /* Writes and reads back, so a host that scales opacity shows its rounding here. */
  Put("setOpacity", layer->SetOpacity(layer, 128));
  Put("opacity", layer->GetOpacity(layer));
  /* An unknown blend mode first, then mode 2, each read back. */
  Put("setBlend", layer->SetBlendMode(layer, 99));
  Put("blend", layer->GetBlendMode(layer));
  layer->SetBlendMode(layer, 2);
  Put("blend2", layer->GetBlendMode(layer));
  layer->SetName(layer, u"Renamed");
  Put("setNameNull", layer->SetName(layer, NULL));
  layer->SetPosition(layer, (TPluginPoint){3, 4});
  Put("positionY", layer->GetPosition(layer).Y);
  layer->SetColor(layer, (TColorRGB8){30, 20, 10});
  Put("colorTag", RGB(layer->GetColor(layer)));
  /* Text and grouping calls on the active layer, which the keys name a pixel layer. */
  Put("antiAliasPixel", layer->GetTextAntiAlias(layer));
  Put("fontSizePixel", layer->SetTextFontSize(layer, 12));
  Put("groupingPixel", layer->SetGrouping(layer, bottom));
  /* Style 0 and a width of 0, where only whether an object comes back is reported. */
  Put("style0", Layers->CreateNew(doc, NULL, 10, 10, 0) != NULL);
  Put("width0", Layers->CreateNew(doc, u"x", 0, 10, 1) != NULL);
  pPluginLayerObject made = Layers->CreateNew(doc, NULL, 20, 10, 1);
  Put("made", made != NULL);
  Put("countAfter", Layers->GetCount(doc));
  pPluginLayerObject active = Layers->GetActive(doc);
  /* The new layer is expected to become the active one; IDs are compared because each Get may give
     a new record. */
  Put("madeIsActive", active->ID == made->ID);
  /* A style 2 layer made with a size of 0 x 0; its position and blend mode are reported. */
  pPluginLayerObject group = Layers->CreateNew(doc, u"G", 0, 0, 2);
  Put("group", group != NULL);
  Put("groupPosition", group->GetPosition(group).X);
  Put("groupBlend", group->GetBlendMode(group));
  Put("grouping", made->SetGrouping(made, group));
  Put("madeGrouped", (made->GetProperties(made) & PLG_LAYER_PROPERTY_GROUPED) != 0);
  pPluginDocumentObject other = Documents->CreateNew(NULL, 30, 30, 1);
  /* A layer of another document, offered as the active layer of this one. */
  pPluginLayerObject foreign = Layers->Get(other, 0);
  Put("setActiveForeign", Layers->SetActive(doc, foreign));
  Put("setActive", Layers->SetActive(doc, bottom));
  Put("extend", layer->ExtendToDocument(layer));
  Put("extendGroup", group->ExtendToDocument(group));
  return PLG_RESULT_OK;
}

/* Inverts the colour channels of the active layer row by row, at either depth. */
static int32_t InvertScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  pPluginLayerObject layer = doc ? Layers->GetActive(doc) : NULL;
  pPluginDataObject data = layer ? DataAccess->GetLayerData(layer, PLG_DATA_SOURCE_PIXELS) : NULL;
  if (data == NULL) return PLG_RESULT_FAILED;
  TPluginSize size = data->GetSize(data);
  int32_t bpp = data->GetBpp(data), format = data->GetColorFormat(data);
  Put("format", format);
  /* Formats from 4 up store 16-bit channels, so an 8-byte pixel has 4 channels and a 4-byte 8-bit
     pixel also has 4. */
  int deep = format >= 4;
  int channels = deep ? bpp / 2 : bpp;
  /* At most three channels are inverted, so a fourth one is left as it is and a one-channel image
     has just that channel inverted. */
  int colors = channels >= 3 ? 3 : channels;
  uint8_t* row = malloc((size_t)size.Width * bpp);
  for (int32_t y = 0; y < size.Height; ++y) {
    data->GetRow(data, y, row);
    for (int32_t x = 0; x < size.Width; ++x)
      for (int c = 0; c < colors; ++c) {
        if (deep) {
          /* 16-bit values are inverted against 32768: 0 becomes 32768 and 32768 becomes 0. */
          uint16_t* v = (uint16_t*)(row + (size_t)x * bpp) + c;
          *v = (uint16_t)(32768 - *v);
        } else {
          uint8_t* v = row + (size_t)x * bpp + c;
          *v = (uint8_t)(255 - *v);
        }
      }
    /* A refused row ends the scenario with failure, after the rows before it were already written. */
    if (data->SetRow(data, y, row) != PLG_RESULT_OK) {
      free(row);
      return PLG_RESULT_FAILED;
    }
  }
  free(row);
  /* Read after the writes: reports whether undo pixels exist, their first byte, and whether the
     host accepts writing into them. */
  pPluginDataObject before = DataAccess->GetLayerData(layer, PLG_DATA_SOURCE_UNDO_PIXELS);
  Put("undoData", before != NULL);
  if (before) {
    uint8_t pixel[8] = {0};
    before->GetArea(before, (TPluginRect){0, 0, 1, 1}, pixel);
    Put("undoPixel0", pixel[0]);
    Put("undoSetRow", before->SetRow(before, 0, pixel));
  }
  uint8_t color[4] = {0};
  Put("layerColorResult", layer->GetColorAt(layer, (TPluginPoint){20, 20}, PLG_FALSE, color));
  Put("layerColor", Color4(color));
  /* The "fail" parameter ends the entry with failure after the pixels were changed. */
  return Param("fail", 0) ? PLG_RESULT_FAILED : PLG_RESULT_OK;
}

static int32_t DataScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  pPluginLayerObject layer = doc ? Layers->GetActive(doc) : NULL;
  if (layer == NULL) return PLG_RESULT_FAILED;
  /* Source 4 is asked for as well, to report whether the host gives data for it. */
  Put("source4", DataAccess->GetLayerData(layer, 4) != NULL);
  Put("undoWithout", DataAccess->GetLayerData(layer, PLG_DATA_SOURCE_UNDO_PIXELS) != NULL);
  pPluginDataObject made = DataAccess->CreateNewData(10, 10, 2);
  Put("newBpp", made->GetBpp(made));
  /* Prefilled with 9s so a read that writes nothing shows as 0x09090909. */
  uint8_t px[4] = {9, 9, 9, 9};
  made->GetArea(made, (TPluginRect){0, 0, 1, 1}, px);
  Put("newPixel", Color4(px));
  pPluginDataObject imp = DataAccess->CreateNewData(4, 4, 3);
  uint8_t ip[3] = {0};
  imp->GetArea(imp, (TPluginRect){1, 1, 2, 2}, ip);
  /* Three bytes of the format 3 object at (1, 1), packed as 0xXXYYZZ in buffer order. */
  Put("impasto", ip[0] << 16 | ip[1] << 8 | ip[2]);
  /* Format 8, reported only as whether an object came back. */
  Put("badFormat", DataAccess->CreateNewData(10, 10, 8) != NULL);
  pPluginDataObject image = DataAccess->GetImageData(doc, PLG_IMAGE_REDUCE_64);
  TPluginSize is = image->GetSize(image);
  Put("imageWidth", is.Width);
  Put("imageHeight", is.Height);
  /* Writing into the reduced image copy, to report whether it is accepted. */
  Put("imageSetRow", image->SetRow(image, 0, px));
  pPluginDataObject image16 = DataAccess->GetImageData(doc, PLG_IMAGE_ALPHA | PLG_IMAGE_16BIT);
  Put("image16Format", image16->GetColorFormat(image16));
  /* The lower right quarter only: the rest of the buffer keeps its bytes. */
  pPluginDataObject data = DataAccess->GetLayerData(layer, PLG_DATA_SOURCE_PIXELS);
  int32_t bpp = data->GetBpp(data);
  /* 20 x 20 pixels of bpp bytes, filled with 0xAB so that bytes the host does not write keep that
     value. */
  uint8_t* area = malloc((size_t)20 * 20 * bpp);
  memset(area, 0xAB, (size_t)20 * 20 * bpp);
  Put("area", data->GetArea(data, (TPluginRect){-10, -10, 10, 10}, area));
  Put("areaOutside", area[0]);
  /* Byte 3 of buffer pixel (10, 10), which is layer pixel (0, 0); with bpp 4 the offset is (10 *
     20 + 10) * 4 + 3 = 843. */
  Put("areaInside", area[(size_t)(10 * 20 + 10) * bpp + 3]);
  free(area);
  /* Reset is given the document. */
  Put("reset", data->Reset(data, doc));
  return PLG_RESULT_OK;
}

static int32_t SelectionScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  pPluginLayerObject layer = doc ? Layers->GetActive(doc) : NULL;
  if (layer == NULL) return PLG_RESULT_FAILED;
  /* Reported before any selection is made, then Remove, so the create calls start from no
     selection. */
  Put("present", Selection->IsPresent(doc));
  Put("width", Selection->GetSize(doc).Width);
  Put("x", Selection->GetPosition(doc).X);
  Put("y", Selection->GetPosition(doc).Y);
  TPluginRect bounds = Selection->GetBounds(layer);
  Put("boundsX1", bounds.X1);
  Put("boundsX2", bounds.X2);
  Put("setPosition", Selection->SetPosition(doc, (TPluginPoint){1, 1}));
  Put("remove", Selection->Remove());
  /* X1 equals X2, a selection of width 0. */
  Put("zeroWidth", Selection->CreateNew(doc, (TPluginRect){10, 10, 10, 50}, 255));
  Put("create", Selection->CreateNew(doc, (TPluginRect){0, 0, 100, 50}, 255));
  Put("presentAfter", Selection->IsPresent(doc));
  Put("widthAfter", Selection->GetSize(doc).Width);
  Put("heightAfter", Selection->GetSize(doc).Height);
  pPluginDataObject mask = DataAccess->GetSelectionData(doc);
  Put("maskFormat", mask->GetColorFormat(mask));
  if (Param("clearRow", 0)) {
    /* 400 zero bytes cover a 100-pixel row at up to 4 bytes per pixel. */
    uint8_t zeros[400] = {0};
    Put("clearRow", mask->SetRow(mask, 0, zeros));
  }
  return PLG_RESULT_OK;
}

static int32_t ChannelScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  if (doc == NULL) return PLG_RESULT_FAILED;
  Put("count", Channels->GetCount(doc));
  /* Index 0 asked for before this scenario makes any channel. */
  Put("getNone", Channels->Get(doc, 0) == NULL);
  /* Width 0 with a name, then 200 x 100 with a null name. */
  Put("zero", Channels->CreateNew(doc, u"Mask", 0, 100) != NULL);
  pPluginSelectionChannelObject made = Channels->CreateNew(doc, NULL, 200, 100);
  Put("made", made != NULL);
  Put("countAfter", Channels->GetCount(doc));
  made->SetPosition(made, (TPluginPoint){10, 20});
  Put("positionY", made->GetPosition(made).Y);
  Put("setNameNull", made->SetName(made, NULL));
  pPluginDataObject mask = DataAccess->GetSelectionChannelData(made);
  Put("maskWidth", mask->GetSize(mask).Width);
  uint16_t ones[200];
  /* 32768 as the full value of each of the 200 16-bit mask entries in the first row. */
  for (int i = 0; i < 200; ++i) ones[i] = 32768;
  Put("maskRow", mask->SetRow(mask, 0, ones));
  if (Param("indices", 0)) {
    /* A second channel lower down; each index reports the top of the channel it gave. */
    pPluginSelectionChannelObject last = Channels->CreateNew(doc, u"Last", 50, 50);
    last->SetPosition(last, (TPluginPoint){0, 40});
    static const struct {
      const char* Key;
      int32_t Index;
    } indices[] = {{"getBefore", -1}, {"getFirst", 0}, {"getLast", 1}, {"getAtEnd", 2}, {"getPastEnd", 9}};
    for (size_t i = 0; i < sizeof indices / sizeof indices[0]; ++i) {
      pPluginSelectionChannelObject channel = Channels->Get(doc, indices[i].Index);
      /* -1 marks an index that gave no channel. */
      Put(indices[i].Key, channel ? channel->GetPosition(channel).Y : -1);
    }
  }
  return PLG_RESULT_OK;
}

/* Everything a careless or hostile plug-in might hand the host. */
static int32_t HostileScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  pPluginLayerObject layer = doc ? Layers->GetActive(doc) : NULL;
  if (layer == NULL) return PLG_RESULT_FAILED;
  pPluginDataObject data = DataAccess->GetLayerData(layer, PLG_DATA_SOURCE_PIXELS);
  /* Objects of the previous call: the module is unloaded between calls, so the
   * test hands their addresses back. */
  pPluginDocumentObject keptDocument = (pPluginDocumentObject)(uintptr_t)Param("keptDocument", 0);
  pPluginLayerObject keptLayer = (pPluginLayerObject)(uintptr_t)Param("keptLayer", 0);
  pPluginDataObject keptData = (pPluginDataObject)(uintptr_t)Param("keptData", 0);
  if (keptDocument) {
    /* The functions are the host's and stay put; the records are gone. */
    Put("staleDocument", doc->GetDPI(keptDocument));
    Put("staleLayers", Layers->GetCount(keptDocument));
    Put("staleLayer", layer->SetOpacity(keptLayer, 0));
    uint8_t buffer[64];
    Put("staleData", data->GetRow(keptData, 0, buffer));
  }
  /* Sent back so the next run can hand them in as kept records. */
  Put("keptDocument", (int64_t)(uintptr_t)doc);
  Put("keptLayer", (int64_t)(uintptr_t)layer);
  Put("keptData", (int64_t)(uintptr_t)data);
  /* A copy of a real object, a pointer into the host's block record, a made-up address. */
  TPluginDocumentObject copy = *doc;
  /* A byte-for-byte copy of the live record, not the record the host gave. */
  Put("forgedDocument", doc->GetDPI(&copy));
  Put("forgedLayers", Layers->GetCount(&copy));
  /* Four bytes into the layer block, an address inside host memory that is no object. */
  Put("intoBlock", Layers->GetCount((pPluginDocumentObject)((char*)Layers + 4)));
  Put("madeUp", Layers->GetCount((pPluginDocumentObject)(uintptr_t)0x10));
  /* Objects of one kind passed where the other is expected. */
  Put("layerAsDocument", Layers->GetCount((pPluginDocumentObject)layer));
  Put("documentAsLayer", layer->GetOpacity((pPluginLayerObject)doc));
  Put("nullData", data->GetRow(NULL, 0, NULL));
  /* A plug-in overwrote the ID of its record: the host does not read it. */
  doc->ID = 0x1234;
  /* The ID field is written before the call, and the answer is reported as whether a positive DPI
     came back. */
  Put("overwrittenId", doc->GetDPI(doc) > 0);
  /* Rectangles no buffer can hold, inverted ones, and rows far outside. */
  uint8_t small[64];
  /* Spans the whole int32 range while the buffer holds only 64 bytes. */
  Put("hugeArea", data->GetArea(data, (TPluginRect){INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, small));
  Put("invertedArea", data->SetArea(data, (TPluginRect){10, 10, 5, 5}, small));
  /* The || 1 makes both values always 1: these entries only record that the call came back. */
  Put("farRow", data->GetRow(data, INT32_MAX, small) == PLG_RESULT_OK || 1);
  Put("farCol", data->SetCol(data, INT32_MIN, small) == PLG_RESULT_OK || 1);
  Put("hugeSelection", Selection->CreateNew(doc, (TPluginRect){INT32_MIN, 0, INT32_MAX, 10}, 255));
  Put("hugeLayer", Layers->CreateNew(doc, NULL, INT32_MAX, INT32_MAX, 1) != NULL);
  /* Negative width, maximal height and format 0 in one call. */
  Put("hugeDocument", Documents->CreateNew(NULL, -5, INT32_MAX, 0) != NULL);
  /* A text without terminator, longer than the host reads. */
  size_t units = 70000;
  /* 70000 units and no terminating zero. */
  char16_t* text = malloc(units * sizeof(char16_t));
  for (size_t i = 0; i < units; ++i) text[i] = u'A';
  Put("longName", layer->SetName(layer, text));
  free(text);
  /* A null layer with source 0. */
  Put("sourceGroup", DataAccess->GetLayerData(NULL, 0) != NULL);
  return PLG_RESULT_OK;
}

/* Sizes the host must bound: a text layer whose text could render beyond any document,
 * and a block of new data far larger than what the plug-in touches. */
static int32_t BoundsScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  TPluginMemoryBlock* memory = (TPluginMemoryBlock*)Main->GetBlock(PLG_BLOCK_MEMORY);
  if (doc == NULL || memory == NULL) return PLG_RESULT_FAILED;
  /* A 10 x 10 text layer whose content is then made very long at size 255, then set back to two
     letters at size 12. */
  pPluginLayerObject text = Layers->CreateNew(doc, u"Huge", 10, 10, PLG_LAYER_STYLE_TEXT);
  if (text == NULL) return PLG_RESULT_FAILED;
  size_t units = 5000;
  /* One unit more than the letters for the terminating zero. */
  char16_t* content = malloc((units + 1) * sizeof(char16_t));
  for (size_t i = 0; i < units; ++i) content[i] = u'W';
  content[units] = 0;
  text->SetTextFontSize(text, 255);
  text->SetTextContent(text, content);
  free(content);
  Put("hugeText", text->TextRenderContent(text));
  text->SetTextFontSize(text, 12);
  text->SetTextContent(text, u"Hi");
  Put("smallText", text->TextRenderContent(text));
  const uint64_t before = memory->Available();
  /* At 4 bytes per pixel, as the pixels scenario's format 2 object is described, 30000 x 30000
     comes to 3,600,000,000 bytes; the drop in available memory is reported next to that. */
  pPluginDataObject big = DataAccess->CreateNewData(30000, 30000, 2);
  Put("bigData", big != NULL);
  /* A refusal is a valid answer here, so the scenario still succeeds. */
  if (big == NULL) return PLG_RESULT_OK;
  Put("bigDataCost", (int64_t)(before - memory->Available()));
  const uint8_t written[4] = {1, 2, 3, 4};
  /* The single last pixel, (29999, 29999), as a 1 x 1 rectangle. */
  Put("bigSet", big->SetArea(big, (TPluginRect){29999, 29999, 30000, 30000}, written));
  uint8_t read[4] = {0};
  big->GetArea(big, (TPluginRect){29999, 29999, 30000, 30000}, read);
  Put("bigRead", Color4(read));
  /* A pixel never written, to show what a fresh pixel holds. */
  big->GetArea(big, (TPluginRect){5, 5, 6, 6}, read);
  Put("bigUntouched", Color4(read));
  return PLG_RESULT_OK;
}

/* Leaves the floating-point unit in a state the host must not keep: round toward
 * zero, flush-to-zero, single precision, an unmasked exception. */
static int32_t FpuScenario(void) {
  uint16_t cw = 0x0C7F & ~0x0001; /* truncate, single precision, invalid unmasked */
  __asm__ __volatile__("fldcw %0" : : "m"(cw));
  /* Sets the MXCSR rounding field to round toward zero and the flush-to-zero bit. */
  _mm_setcsr((_mm_getcsr() & ~0x6000u) | 0x6000u | 0x8000u);
  pPluginDocumentObject doc = Documents->GetActive();
  pPluginLayerObject layer = doc ? Layers->GetActive(doc) : NULL;
  if (layer == NULL) return PLG_RESULT_FAILED;
  /* 130 / 2.55 is 50.98: stored as 51 and read as 130 only when the host rounds to
   * nearest inside its call; truncation would give 50 and 127. */
  layer->SetOpacity(layer, 130);
  Put("opacity", layer->GetOpacity(layer));
  /* 0xE000 is the two rounding bits and flush-to-zero together: reports whether the plug-in's own
     MXCSR setting is still in place after the host calls. */
  Put("mxcsrKept", (_mm_getcsr() & 0xE000u) == 0xE000u);
  return PLG_RESULT_OK;
}

/* The iterator's routine: inverts the colour channels of the clip, counts clips,
 * keeps the first three clips in visiting order and checks the thread record. */
typedef struct TIterateState {
  /* Counted with atomic adds because clips may be handled on several threads at once. */
  volatile int32_t Clips;
  /* Filled in claiming order, one slot per clip, for the first three claims only. */
  TPluginRect First[3];
  /* Format code of the last clip handled. */
  int32_t Format;
  /* Clips whose thread record named another thread than the one running. */
  volatile int32_t BadThread;
} TIterateState;

static uint32_t CurrentThread(void);
/* Set by IterateScenario before processing; when set, the routine's data pointer is a
   TPluginIteratorThread whose Data is the state. */
static int ThreadRecordMode;

static void InvertClip(TPluginRect R, uint8_t* B, int32_t C, void* D) {
  TIterateState* state = (TIterateState*)D;
  if (ThreadRecordMode) {
    TPluginIteratorThread* thread = (TPluginIteratorThread*)D;
    state = (TIterateState*)thread->Data;
    if (thread->ThreadID != CurrentThread()) __atomic_fetch_add(&state->BadThread, 1, __ATOMIC_SEQ_CST);
  }
  /* The previous count gives each clip its own index, so two threads never write the same First
     slot. */
  int32_t n = __atomic_fetch_add(&state->Clips, 1, __ATOMIC_SEQ_CST);
  if (n < 3) state->First[n] = R;
  state->Format = C;
  /* Bytes per pixel by format code: 2 is 3, 3 is 4, 6 is 6 and 7 is 8, with codes from 5 up
     holding 16-bit channels; any other code gives 0, so its clip is counted but left unchanged. */
  int deep = C >= 5, bpp = C == 3 ? 4 : C == 7 ? 8 : C == 2 ? 3 : C == 6 ? 6 : 0;
  /* The clip is taken as packed: a 64 x 32 clip gives 2048 pixels. */
  size_t pixels = (size_t)(R.X2 - R.X1) * (size_t)(R.Y2 - R.Y1);
  for (size_t i = 0; i < pixels && bpp; ++i)
    for (int c = 0; c < 3; ++c) {
      if (deep) {
        uint16_t* v = (uint16_t*)(B + i * bpp) + c;
        *v = (uint16_t)(32768 - *v);
      } else {
        B[i * bpp + c] = (uint8_t)(255 - B[i * bpp + c]);
      }
    }
  Iterator->UpdateProgressBar();
  /* A routine that leaves the unit in round-toward-zero. */
  _mm_setcsr(_mm_getcsr() | 0x6000u);
}

static int32_t IterateScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  pPluginLayerObject layer = doc ? Layers->GetActive(doc) : NULL;
  if (layer == NULL) return PLG_RESULT_FAILED;
  /* Zeroed so that counts start at 0 and unused First slots report 0. */
  TIterateState state;
  memset(&state, 0, sizeof state);
  /* The test may pass any option bits; PLG_ITERATE_PIXELS when it passes none. */
  uint32_t options = (uint32_t)Param("options", PLG_ITERATE_PIXELS);
  ThreadRecordMode = (options & PLG_ITERATE_THREAD_RECORD) != 0;
  int32_t result = Param("withSelection", 0) ? Iterator->ProcessWithSel(layer, options, InvertClip, &state)
                                             : Iterator->ProcessNoSel(layer, options, InvertClip, &state);
  Put("result", result);
  Put("clips", state.Clips);
  Put("format", state.Format);
  Put("badThread", state.BadThread);
  /* Builds "clipX0" then "clipY0", "clipX1" then "clipY1", and so on: byte 5 is the index, byte 4
     turns X into Y after the X value is sent. */
  for (int i = 0; i < 3; ++i) {
    char key[16] = "clipX0";
    key[5] = (char)('0' + i);
    Put(key, state.First[i].X1);
    key[4] = 'Y';
    Put(key, state.First[i].Y1);
  }
  Put("maxThreads", Iterator->GetMaxThreads());
  Put("lock", Iterator->LockUnLockData(PLG_TRUE));
  /* A document passed as the layer; only the result is reported. */
  Put("badLayer", Iterator->ProcessNoSel((pPluginLayerObject)doc, options, InvertClip, &state));
  return PLG_RESULT_OK;
}

static int64_t Pixel4(pPluginPixelFetcherObject F, int32_t X, int32_t Y) {
  /* Prefilled with 7s so a fetch that writes nothing reports 0x07070707. */
  uint8_t p[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  F->GetPixel(F, X, Y, p);
  return Color4(p);
}

static int32_t PixelsScenario(void) {
  pPluginDocumentObject doc = Documents->GetActive();
  if (doc == NULL) return PLG_RESULT_FAILED;
  /* A 100 x 50 RGBA8 scratch object with a marked pixel at (99, 0), (0, 0) and (0, 49). */
  pPluginDataObject data = DataAccess->CreateNewData(100, 50, 2);
  pPluginPixelFetcherObject f = Fetchers->CreateNew(data, PLG_FALSE);
  uint8_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8}, c[4] = {9, 10, 11, 12};
  f->SetPixel(f, 99, 0, a);
  f->SetPixel(f, 0, 0, b);
  f->SetPixel(f, 0, 49, c);
  Put("setGet", Pixel4(f, 99, 0));
  /* Outside the object under the edge mode the fetcher starts with, before any SetEdgeMode. */
  Put("default", Pixel4(f, -1, 0));
  f->SetEdgeMode(f, PLG_EDGE_WRAP);
  Put("wrap", Pixel4(f, -1, 0));
  Put("wrap2", Pixel4(f, 100, 50));
  f->SetEdgeMode(f, PLG_EDGE_SMEAR);
  Put("smear", Pixel4(f, -7, 60));
  f->SetEdgeMode(f, PLG_EDGE_BLACK);
  Put("black", Pixel4(f, -1, -1));
  f->SetEdgeMode(f, PLG_EDGE_BACKGROUND);
  f->SetBGColor(f, (TPluginColorRGBA8){255, 0, 0, 255});
  Put("background", Pixel4(f, 500, 0));
  /* Mode 9 is not one of the modes used above; the result is reported. */
  Put("badMode", f->SetEdgeMode(f, 9));
  pPluginPixelFetcherObject ro = Fetchers->CreateNew(data, PLG_TRUE);
  /* A read-only fetcher asked to write, then read at the same never-written pixel. */
  Put("readonlySet", ro->SetPixel(ro, 1, 1, a));
  Put("readonlyGet", Pixel4(ro, 1, 1));
  Put("nullData", Fetchers->CreateNew(NULL, PLG_FALSE) != NULL);
  /* Conversions. */
  uint8_t g8 = 255;
  uint16_t g16 = 0;
  Convert->Gray8To16(&g8, &g16);
  Put("gray8To16", g16);
  uint16_t w4[4] = {32768, 16384, 65, 64};
  uint8_t b4[4] = {0};
  Convert->RGBA16To8(w4, b4);
  Put("rgba16To8", Color4(b4));
  uint8_t in3[3] = {0, 1, 128};
  /* 0xBEEF in the fourth slot shows whether a conversion of three values writes past them. */
  uint16_t out4[4] = {1, 1, 1, 0xBEEF};
  Put("buffer0", Convert->Buffer8To16(in3, out4, 0));
  Put("bufferNegative", Convert->Buffer8To16(in3, out4, -1));
  /* Prefilled with 9s so counts of 0 and -1 must leave all four bytes as they are. */
  uint8_t b4Kept[4] = {9, 9, 9, 9};
  Put("buffer16Zero", Convert->Buffer16To8(w4, b4Kept, 0));
  Put("buffer16Negative", Convert->Buffer16To8(w4, b4Kept, -1));
  Put("buffer16Kept", Color4(b4Kept));
  /* Three values converted, so byte 3 should still hold 9. */
  Put("buffer16", Convert->Buffer16To8(w4, b4Kept, 3));
  Put("buffer16Out", Color4(b4Kept));
  Convert->Buffer8To16(in3, out4, 3);
  Put("buffer1", out4[1]);
  Put("buffer2", out4[2]);
  Put("bufferAfter", out4[3]);
  Put("impasto0", Convert->Impasto8ToRGB8(in3, b4, 0));
  Put("nullConvert", Convert->Gray8To16(NULL, &g16));
  /* Guides. */
  Guides->CreateNew(doc, 0, 10);
  Guides->CreateNew(doc, 1, 20);
  Put("guidePosition2", Guides->GetPosition(doc, 2));
  Put("guideOrientation", Guides->SetOrientation(doc, 0, 2));
  /* The third guide; its orientation is read back as index 2. */
  Put("guideCreate", Guides->CreateNew(doc, 1, 300));
  Put("guideCount", Guides->GetCount(doc));
  Put("guideOrientation2", Guides->GetOrientation(doc, 2));
  Guides->SetPosition(doc, 0, 15);
  Put("guidePosition0", Guides->GetPosition(doc, 0));
  /* A data object passed as a document. */
  Put("guideBadDoc", Guides->GetCount((pPluginDocumentObject)data));
  return PLG_RESULT_OK;
}

/* -1 marks a missing text. */
static int64_t FirstUnit(const char16_t* Text) { return Text ? Text[0] : -1; }

static int32_t SettingsScenario(void) {
  /* One run writes with "write" set, a later run reads without it. */
  if (Param("write", 0)) {
    Put("setInteger", Settings->SetInteger(u"Width", 640));
    Put("setBool", Settings->SetBool(u"On", 5));
    /* The value holds an ampersand and a double quote. */
    Put("setString", Settings->SetString(u"Key", u"a&\"b"));
    Put("badName", Settings->SetString(u"bad name", u"x"));
    Put("emptyName", Settings->SetInteger(NULL, 1));
    return PLG_RESULT_OK;
  }
  Put("width", Settings->GetInteger(u"Width", 0));
  Put("missing", Settings->GetInteger(u"Height", 42));
  Put("on", Settings->GetBool(u"On", 0));
  Put("offDefault", Settings->GetBool(u"Off", PLG_TRUE));
  const char16_t* key = Settings->GetString(u"Key", u"zzz");
  Put("key0", FirstUnit(key));
  /* Each unit is read only when the ones before it are non-zero, so the reads stop at the
     terminator. */
  Put("key1", key && key[0] ? key[1] : -1);
  Put("key2", key && key[0] && key[1] ? key[2] : -1);
  /* Looks up "key" against the stored "Key" to report whether names ignore case. */
  Put("keyLower", FirstUnit(Settings->GetString(u"key", NULL)));
  /* Names this module never writes. */
  Put("twice", Settings->GetInteger(u"Twice", 0));
  Put("yes", Settings->GetBool(u"Yes", 0));
  return PLG_RESULT_OK;
}

static int32_t DialogsScenario(void) {
  TPluginDialogsBlock* dialogs = (TPluginDialogsBlock*)Main->GetBlock(PLG_BLOCK_DIALOGS);
  TPluginMemoryBlock* memory = (TPluginMemoryBlock*)Main->GetBlock(PLG_BLOCK_MEMORY);
  TPluginFileOpenSaveBlock* file = (TPluginFileOpenSaveBlock*)Main->GetBlock(PLG_BLOCK_FILE_OPEN_SAVE);
  if (dialogs == NULL || memory == NULL || file == NULL) return PLG_RESULT_FAILED;
  Put("mainDialogs", Main->DialogsBlock == (void*)dialogs);
  /* A message key, then a plain message. */
  Put("error", dialogs->ErrorDialog(u"ERRORMESSAGE_READERROR"));
  dialogs->ErrorDialog(u"Disk full");
  Put("confirm", dialogs->ConfirmationDialog(u"Sure?"));
  const char16_t* input = dialogs->InputDialog(u"Caption", u"Prompt", u"ab");
  Put("input2", input ? input[2] : -1);
  const char16_t* folder = dialogs->SelectFolderDialog(u"/start");
  Put("folder1", folder ? folder[1] : -1);
  Put("about", dialogs->AboutDialog(u"Title", u"(c)", u"More"));
  /* Set to 1 first, so that a NULL afterwards shows the host wrote it for a zero-byte request. */
  void* p = (void*)1;
  Put("alloc0", memory->Alloc(&p, 0));
  Put("alloc0Null", p == NULL);
  Put("alloc", memory->Alloc(&p, 1000));
  memset(p, 7, 1000);
  /* After growing, byte 999 should still hold the 7 written before. */
  Put("realloc", memory->Realloc(&p, 100000));
  Put("kept", ((uint8_t*)p)[999]);
  void* copy = p;
  Put("release", memory->Release(&p));
  Put("releasedNull", p == NULL);
  /* A second Release of the same block, and blocks the host never handed out. */
  Put("releaseTwice", memory->Release(&copy));
  Put("twiceKept", copy != NULL);
  int local = 0;
  void* foreign = &local;
  Put("releaseForeign", memory->Release(&foreign));
  Put("reallocForeign", memory->Realloc(&foreign, 64));
  Put("foreignKept", foreign == (void*)&local);
  /* 2^62 bytes, a request no allocation can meet. */
  Put("huge", memory->Alloc(&p, (uint64_t)1 << 62));
  Put("available", memory->Available() > 0);
  const char16_t* name = file->GetFileName();
  Put("fileNameEmpty", name != NULL && name[0] == 0);
  TPluginNotificationDialogBlock* notes = (TPluginNotificationDialogBlock*)Main->GetBlock(PLG_BLOCK_NOTIFICATION_DIALOG);
  void* note = notes->CreateNew(u"Caption", 2);
  notes->AddText(note, u"  First\r\nline  ");
  notes->AddText(note, u"Second");
  Put("noteShow", notes->ShowModal(note));
  /* The dialogs block passed as a note. */
  Put("noteBad", notes->ShowModal((void*)dialogs));
  Put("noteChecked", notes->IsCheckBoxChecked(note));
  Put("options", file->GetOptions());
  return PLG_RESULT_OK;
}

static int32_t FontsExifScenario(void) {
  TPluginFontsBlock* fonts = (TPluginFontsBlock*)Main->GetBlock(PLG_BLOCK_FONTS);
  TPluginExifBlock* exif = (TPluginExifBlock*)Main->GetBlock(PLG_BLOCK_EXIF);
  pPluginDocumentObject doc = Documents->GetActive();
  if (fonts == NULL || exif == NULL || doc == NULL) return PLG_RESULT_FAILED;
  Put("fontCount", fonts->GetCount());
  TPluginFont beta = fonts->GetFont(1);
  Put("betaFirst", beta.FaceName ? beta.FaceName[0] : -1);
  Put("betaStyles", beta.Styles);
  TPluginFont none = fonts->GetFont(2);
  Put("noneNull", none.FaceName == NULL && none.Styles == 0);
  Put("hasExif", exif->HasExif(doc));
  /* Static, so the 64 KiB buffer does not sit on the stack. */
  static uint8_t buffer[65536];
  /* A capacity of 10, to report the result and the capacity the host writes back when the buffer
     is too small. */
  int32_t capacity = 10;
  Put("getSmall", exif->GetExif(doc, buffer, &capacity));
  Put("capacitySmall", capacity);
  capacity = (int32_t)sizeof buffer;
  Put("get", exif->GetExif(doc, buffer, &capacity));
  Put("sizeBelow", capacity < (int32_t)sizeof buffer && capacity > 10);
  Put("delete", exif->DeleteExif(doc));
  Put("hasAfterDelete", exif->HasExif(doc));
  Put("deleteAgain", exif->DeleteExif(doc));
  /* Writes back the bytes read before the delete, so the document ends with its EXIF again. */
  Put("set", exif->SetExif(doc, buffer, capacity));
  Put("hasAfterSet", exif->HasExif(doc));
  Put("setNull", exif->SetExif(doc, NULL, 10));
  Put("saveMissing", exif->SaveExifToFile(doc, u"/nonexistent/file.jpg"));
  /* The fonts block passed as a document. */
  Put("badDoc", exif->HasExif((pPluginDocumentObject)fonts));
  return PLG_RESULT_OK;
}

static int32_t MenuScenario(void) {
  TPluginMenuItemBlock* menu = (TPluginMenuItemBlock*)Main->GetBlock(PLG_BLOCK_MENU_ITEM);
  if (menu == NULL) return PLG_RESULT_FAILED;
  /* "_MENU" is the menu name Register ties to the invert entry. */
  Put("disable", menu->SetEnabled(PLUGIN_PREFIX "_MENU", PLG_FALSE));
  Put("enabled", menu->GetEnabled(PLUGIN_PREFIX "_MENU"));
  /* The filter name instead of the menu name. */
  Put("byFilterName", menu->SetEnabled(PLUGIN_PREFIX "_INVERT", PLG_FALSE));
  Put("captionNull", menu->SetCaption(PLUGIN_PREFIX "_MENU", NULL));
  Put("caption", menu->SetCaption(PLUGIN_PREFIX "_MENU", u"Renamed"));
  const char16_t* text = menu->GetCaption(PLUGIN_PREFIX "_MENU");
  Put("captionFirst", text ? text[0] : -1);
  Put("unknownCaption", menu->GetCaption("NO_SUCH_MENU") == NULL);
  return PLG_RESULT_OK;
}

/* Whether Text holds Part. */
static int Holds16(const char16_t* Text, const char16_t* Part) {
  /* Tests each start position of Text in turn: "ab;NameEdit;" holds "NameEdit;" from position 3.
     An empty Text never matches, even for an empty Part. */
  if (Text == NULL || Part == NULL) return 0;
  for (; *Text; ++Text) {
    const char16_t *a = Text, *b = Part;
    while (*a && *b && *a == *b) ++a, ++b;
    if (*b == 0) return 1;
  }
  return 0;
}

/* Drives the window the test opened: "AutomationForm" with "NameEdit", "SizeEdit"
 * and "OKBtn". */
static int32_t AutomationScenario(void) {
  TPluginUIAutomationBlock* ui = (TPluginUIAutomationBlock*)Main->GetBlock(PLG_BLOCK_UI_AUTOMATION);
  if (ui == NULL) return PLG_RESULT_FAILED;
  Put("version", ui->BlockVersion);
  Put("windows", Holds16(ui->GetWindows(), u"AutomationForm"));
  const char16_t* controls = ui->GetControls(u"automationform");
  /* The semicolons pin whole entries, so a longer name that only starts with these letters does
     not count. */
  Put("controls", Holds16(controls, u"NameEdit;") && Holds16(controls, u";SizeEdit;") && Holds16(controls, u";OKBtn"));
  Put("setText", ui->SetValue(u"AutomationForm", u"nameedit", u"typed by a plug-in"));
  Put("getText", Holds16(ui->GetValue(u"AutomationForm", u"NameEdit"), u"typed by a plug-in"));
  Put("setSize", ui->SetValue(u"AutomationForm", u"SizeEdit", u"77"));
  const char16_t* size = ui->GetValue(u"AutomationForm", u"SizeEdit");
  /* Exactly "77" with nothing after. */
  Put("getSize", size != NULL && size[0] == u'7' && size[1] == u'7' && size[2] == 0);
  Put("click", ui->ClickEvent(u"AutomationForm", u"OKBtn"));
  Put("visible", ui->GetVisible(u"AutomationForm", u"OKBtn"));
  Put("enabled", ui->GetEnabled(u"AutomationForm", u"OKBtn"));
  /* 65 is passed as a key code. */
  Put("key", ui->KeyEvent(u"AutomationForm", 65));
  Put("press", ui->MouseEvent(u"AutomationForm", 5, 5, 1));
  Put("release", ui->MouseEvent(u"AutomationForm", 6, 6, 0));
  Put("badButton", ui->MouseEvent(u"AutomationForm", 6, 6, 4));
  Put("noWindow", ui->ClickEvent(u"NoSuchForm", u"OKBtn"));
  Put("noValue", ui->GetValue(u"AutomationForm", u"NoSuchControl") == NULL);
  Put("nullValue", ui->SetValue(u"AutomationForm", u"NameEdit", NULL));
  return PLG_RESULT_OK;
}

static int32_t Register(void) {
  TPluginRegisterBlock* reg = (TPluginRegisterBlock*)Main->RegisterBlock;
  if (reg == NULL) return PLG_RESULT_FAILED;
  /* Sixteen entries, each registered as prefix plus suffix. */
  static const char* const Names[] = {"_DOCUMENT",  "_LAYER", "_INVERT",     "_DATA",   "_SELECTION", "_CHANNEL",
                                      "_HOSTILE",   "_FPU",   "_ITERATE",    "_PIXELS", "_SETTINGS",  "_DIALOGS",
                                      "_FONTSEXIF", "_MENUS", "_AUTOMATION", "_BOUNDS"};
  for (size_t i = 0; i < sizeof Names / sizeof Names[0]; ++i) {
    /* Prefix and suffix together must fit in 63 characters plus the terminator. */
    char name[64];
    strcpy(name, PLUGIN_PREFIX);
    strcat(name, Names[i]);
    reg->RegisterFilter(name, u"Test", u"Blocks", 0xFF);
  }
  /* The invert entry's menu item is this module's to control, under a menu name. */
  TPluginMenuItemBlock* menu = (TPluginMenuItemBlock*)Main->GetBlock(PLG_BLOCK_MENU_ITEM);
  if (menu) {
    menu->RegisterToFilter(PLUGIN_PREFIX "_MENU", PLUGIN_PREFIX "_INVERT");
    /* Refused: an unknown filter, a name already registered. */
    if (menu->RegisterToFilter(PLUGIN_PREFIX "_MENU2", "NO_SUCH_FILTER") == 0) return PLG_RESULT_FAILED;
    if (menu->RegisterToFilter(PLUGIN_PREFIX "_DATA", PLUGIN_PREFIX "_INVERT") == 0) return PLG_RESULT_FAILED;
  }
  return PLG_RESULT_OK;
}

/* Kernel thread ID of the caller, compared with the ID in the iterator's thread record. */
static uint32_t CurrentThread(void) { return (uint32_t)syscall(SYS_gettid); }

/* The prefix must match and the rest must equal Scenario exactly: "BLOCKS_DATA" matches "_DATA",
   "BLOCKS_DATAX" does not. */
static int Is(const char* Name, const char* Scenario) {
  size_t n = strlen(PLUGIN_PREFIX);
  return strncmp(Name, PLUGIN_PREFIX, n) == 0 && strcmp(Name + n, Scenario) == 0;
}

EXPORT int32_t PLGMain(const char* Name, uint32_t Selector, void* Data) {
  /* Set before registration because Register reads RegisterBlock from it; Setup runs only for
     execute calls. */
  Main = (TPluginMainBlock*)Data;
  if (Selector == PLG_SELECTOR_REGISTER) return Register();
  if (Selector != PLG_SELECTOR_EXECUTE && Selector != PLG_SELECTOR_EXECUTE_SILENT) return PLG_RESULT_UNSUPPORTED;
  if (Name == NULL || !Setup(Data)) return PLG_RESULT_FAILED;
  if (Is(Name, "_DOCUMENT")) return DocumentScenario();
  if (Is(Name, "_LAYER")) return LayerScenario();
  if (Is(Name, "_INVERT")) return InvertScenario();
  if (Is(Name, "_DATA")) return DataScenario();
  if (Is(Name, "_SELECTION")) return SelectionScenario();
  if (Is(Name, "_CHANNEL")) return ChannelScenario();
  if (Is(Name, "_HOSTILE")) return HostileScenario();
  if (Is(Name, "_FPU")) return FpuScenario();
  if (Is(Name, "_ITERATE")) return IterateScenario();
  if (Is(Name, "_PIXELS")) return PixelsScenario();
  if (Is(Name, "_SETTINGS")) return SettingsScenario();
  if (Is(Name, "_DIALOGS")) return DialogsScenario();
  if (Is(Name, "_FONTSEXIF")) return FontsExifScenario();
  if (Is(Name, "_MENUS")) return MenuScenario();
  if (Is(Name, "_AUTOMATION")) return AutomationScenario();
  if (Is(Name, "_BOUNDS")) return BoundsScenario();
  return PLG_RESULT_UNSUPPORTED;
}
