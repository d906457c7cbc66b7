/*
 * Serves four fake plug-in blocks (document, layer, data access and selection) from a private
 * TPluginInterface, then starts a TPluginHostSession over that interface. The block callbacks are
 * lambdas without captures, so they reach this object's data and RowsRead only through the static
 * Current() pointer. The constructor sets that pointer and the destructor clears it, so the newest
 * instance is the one served and only one should be alive at a time. Every active-object lookup
 * returns the same three objects, whatever document or layer is passed in.
 */
#pragma once
// Blocks 1007 to 1010 as a plug-in sees them, over one made-up RGB8 picture: a
// document of 300 x 200 whose pixel (x, y) has blue x, green y and red 200, one layer
// at (5, 5), and a selection whose bounding rectangle is (50, 40) to (150, 120).
#include <memory>

#include "document/DocumentData.h"
#include "pluginhost/api/PluginObjectsApi.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/host/PluginHostSession.h"

namespace velvorin::testing {

class TFakeDocumentBlocks {
 public:
  static constexpr int Width = 300, Height = 200;

  TFakeDocumentBlocks() {
    // Set before any callback is installed; a second instance takes the pointer over, and
    // destroying either one clears it.
    Current() = this;
    FDocument.GetSize = [](pPluginDocumentObject) { return TPluginSize{Width, Height}; };
    FLayer.GetPosition = [](pPluginLayerObject) { return TPluginPoint{5, 5}; };
    FData.GetSize = [](pPluginDataObject) { return TPluginSize{Width, Height}; };
    FData.GetColorFormat = [](pPluginDataObject) { return int32_t(1); };
    // Three bytes per pixel, matching the three bytes per pixel that GetRow writes.
    FData.GetBpp = [](pPluginDataObject) { return int32_t(3); };
    // The caller's buffer must hold 3 * Width = 900 bytes. A row outside 0..199 fails without
    // writing or counting anything.
    FData.GetRow = [](pPluginDataObject, int32_t Y, void* Out) {
      if (Y < 0 || Y >= Height) return int32_t(PLG_RESULT_FAILED);
      auto* bytes = static_cast<uint8_t*>(Out);
      for (int x = 0; x < Width; ++x) {
        // Truncated to eight bits, so blue wraps past 255: x = 260 gives 4.
        bytes[3 * x] = uint8_t(x);
        bytes[3 * x + 1] = uint8_t(Y);
        bytes[3 * x + 2] = 200;
      }
      // Only rows actually delivered are counted, so a test can tell how many rows a plug-in read.
      ++Current()->RowsRead;
      return int32_t(PLG_RESULT_OK);
    };
    FDocuments.BlockVersion = 1;
    FDocuments.GetActive = [] { return &Current()->FDocument; };
    FLayers.BlockVersion = 1;
    FLayers.GetActive = [](pPluginDocumentObject) { return &Current()->FLayer; };
    FAccess.BlockVersion = 1;
    // Layer data and image data are the same object, so both reads see identical pixels; the
    // int32_t argument is ignored.
    FAccess.GetLayerData = [](pPluginLayerObject, int32_t) { return &Current()->FData; };
    FAccess.GetImageData = [](pPluginDocumentObject, int32_t) { return &Current()->FData; };
    FSelection.BlockVersion = 1;
    FSelection.IsPresent = [](pPluginDocumentObject) { return TPLGBool(PLG_TRUE); };
    FSelection.GetPosition = [](pPluginDocumentObject) { return TPluginPoint{50, 40}; };
    FSelection.GetSize = [](pPluginDocumentObject) { return TPluginSize{100, 80}; };
    FInterface.Blocks().Add(PLG_BLOCK_DOCUMENT, &FDocuments, false);
    FInterface.Blocks().Add(PLG_BLOCK_LAYER, &FLayers, false);
    FInterface.Blocks().Add(PLG_BLOCK_DATA_ACCESS, &FAccess, false);
    FInterface.Blocks().Add(PLG_BLOCK_SELECTION, &FSelection, false);
    Session = std::make_shared<TPluginHostSession>();
    Session->Initialize(&FInterface);
  }
  // Callbacks reached after this point would find a null Current().
  ~TFakeDocumentBlocks() { Current() = nullptr; }

  std::shared_ptr<TPluginHostSession> Session;
  int RowsRead = 0;

 private:
  // A function-local static, shared by all instances and read by every callback.
  static TFakeDocumentBlocks*& Current() {
    static TFakeDocumentBlocks* current = nullptr;
    return current;
  }
  TPluginInterface FInterface;
  TPluginDocumentObject FDocument{};
  TPluginLayerObject FLayer{};
  TPluginDataObject FData{};
  TPluginDocumentBlock FDocuments{};
  TPluginLayerBlock FLayers{};
  TPluginDataAccessBlock FAccess{};
  TPluginSelectionBlock FSelection{};
};

}  // namespace velvorin::testing
