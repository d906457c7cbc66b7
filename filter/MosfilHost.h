#pragma once
// The filter host object: its settings (on/off switch and up to four folders, kept
// in the program's plug-in settings), the filters found in those folders and their
// registration as menu entries. Lives from registration to host quit.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "filter/PSFilterHost.h"
#include "filter/PSPluginList.h"
#include "filter/PluginFilter.h"
#include "pluginhost/api/PluginObjectsApi.h"

namespace velvorin::filter {

inline constexpr const char* MosfilPluginName = "VELVORIN_DEFAULT_EXTENSION_MOSFIL";
inline constexpr const char* MosfilPreferencesName = "VELVORIN_DEFAULT_EXTENSION_MOSFIL_PREFERENCES";
inline constexpr const char* MosfilItemPrefix = "VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM";

// The name of the filter item at a list position.
std::string MakeItemName(int32_t Index);
// The position an item name carries: the exact prefix followed by decimal digits
// only, without a leading zero, within the list's range of int32; -1 otherwise.
int32_t ParseItemIndex(const std::string& Name);
// The filter's name without any "." and without surrounding blanks.
std::u16string MakeFilterCaption(const std::string& FilterName);
// Whether the filter is registered, with the colour modes it gets.
bool GetFilterColorModes(const TPIPLManager& Filter, uint32_t& Mask);
// The program's own folder followed by "Plugins".
std::string DefaultFilterFolder();

// The filter host bound to the program: the active layer's pixels as kept for undo
// are what a filter reads, its current pixels what the result goes to, through the
// program's data-access block; progress goes to the program's progress bar.
class TMosfilHost : public TPSFilterHost {
 public:
  TMosfilHost();

  bool Enabled = true;
  std::array<std::string, 4> PluginFolders;
  TPSPluginList PluginList;

  void LoadSettings(TPluginFilterBlocks& Blocks);
  void SaveSettings(TPluginFilterBlocks& Blocks);
  bool LoadPlugIns();

  void RegisterFilters(TPluginFilterBlocks& Blocks, TPluginFilterHelper& Helper);
  int32_t RegisterPreferencesPage(TPluginFilterBlocks& Blocks, TPluginFilterHelper& Helper);

  // Runs the filter item Name on the active layer: 0 done, -2 cancelled or not
  // possible, -1 failed. Without ShowDialog the filter repeats with the parameters of
  // its last run, when there was one.
  int32_t ExecuteFilterItem(const std::string& Name, TPluginFilterBlocks& Blocks, TPluginFilterHelper& Helper,
                            bool ShowDialog);
  void AboutFilter(const std::string& Name, TPluginFilterBlocks& Blocks);

 protected:
  void GetImageSize(int32_t& Rows, int32_t& Columns) override;
  void GetColors(uint8_t Foreground[3], uint8_t Background[3]) override;
  TPIRect32 GetImageBounds() override;
  void ReadData(TDataBlock& Block, const TPIRect32& Rect, int32_t Step) override;
  void WriteData(TDataBlock& Block, const TPIRect32& Rect) override;
  void GetTileSize(int32_t& Height, int32_t& Width) override;
  int32_t GetPlanes() override;
  int32_t GetDepth() override;
  bool GetTransparencyLocked() override;
  int64_t FreeMemory() override;
  void GetCheckerColors(uint32_t& Color1, uint32_t& Color2) override;
  bool ChooseColor(const std::string& Prompt, uint8_t Color[3]) override;

 private:
  TPIResult AnswerProperty(uint32_t Signature, uint32_t Key, TPIHandle& Complex);
  void InitExecuteAbout(TPluginFilterBlocks& Blocks);
  bool InitExecuteFilter(TPluginFilterBlocks& Blocks);
  bool CheckMemory();
  void ResetLayer();
  void ReportProgress(int32_t Done, int32_t Total);
  // Writes the held rows into the layer; DropHeldRows forgets them.
  void WriteHeldRows();
  void DropHeldRows();
  // Bytes a pixel, whether samples are 16 bits, and the colour channels of a data object.
  void PixelLayout(pPluginDataObject Data, int32_t& Bpp, bool& Deep, int32_t& Channels);

  TPluginFilterBlocks* FBlocks = nullptr;
  pPluginDocumentObject FActiveDocument = nullptr;
  pPluginLayerObject FActiveLayer = nullptr;
  pPluginDataObject FSrcData = nullptr;
  pPluginDataObject FDstData = nullptr;
  bool FSelectionPresent = false;
  TPluginRect FSelectionBounds{};
  bool FProgressEnabled = false;
  // The parameters each filter item ran with last, kept for its repeated runs.
  std::map<int32_t, std::vector<uint8_t>> FLastParameters;
  // Pixels of the area being read or written, kept from band to band.
  TByteBuffer FArea;
  // Finished rows held until they fill whole rows of the engine's tiles (FHeld, over
  // FHeldRect, empty when none): a tile the undo step shares is then written over
  // whole instead of copied for a band of a few rows first. Only while the module
  // reads the undo copy, never the layer it writes.
  TByteBuffer FHeld;
  TPluginRect FHeldRect{};
};

}  // namespace velvorin::filter
