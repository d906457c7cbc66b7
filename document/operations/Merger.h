#pragma once
// Combines layers of a document: a pixel layer into the one below, a group into one
// new pixel layer, all visible layers into one, or everything into one background.
// The layer commands record the undo entries themselves.
#include <cstdint>
#include <string>

namespace velvorin {

class TDocumentData;
class TPixelLayer;

class TLayerMerger {
 public:
  TLayerMerger(TDocumentData* Document, int32_t LayerIndex);

  // MergeGroupDown for a group, MergePixelDown otherwise.
  bool MergeDown();
  bool MergePixelDown();
  bool MergeGroupDown();
  bool MergeVisible(const std::string& NewName);
  bool Flatten(const std::string& NewName);

 private:
  bool MergeAll(const std::string& NewName, bool VisibleOnly);
  TPixelLayer* NewBackgroundLayer(const std::string& Name);

  TDocumentData* FDocument;
  TPixelLayer* FLayer;
};

}  // namespace velvorin
