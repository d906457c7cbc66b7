/*
 * Answers every preview request with null, so any list or box using it gets no bitmap for a brush,
 * category, variant, capture, paper, stamp, gradient or custom shape.
 */
#pragma once
// A preset preview service without pictures, for lists and boxes that show names only.
#include <memory>

#include "presets/interfaces/PresetPreview.h"

namespace velvorin::testing {

// No pictures: the lists show names only.
class TNoPreviews : public IPresetPreview {
 public:
  // The identifiers and settings are never read, and the empty pointer leaves the caller no
  // surface to own or free.
  std::unique_ptr<TBitmapSurface> GetBrushPreview(const TGUID&, const TGUID&, const TPreviewSettings&) override {
    return nullptr;
  }
  std::unique_ptr<TBitmapSurface> GetBrushCategoryPreview(const TGUID&, const TPreviewSettings&) override {
    return nullptr;
  }
  std::unique_ptr<TBitmapSurface> GetBrushVariantPreview(const TGUID&, const TPreviewSettings&) override {
    return nullptr;
  }
  std::unique_ptr<TBitmapSurface> GetCapturedPreview(const TGUID&, const TPreviewSettings&) override { return nullptr; }
  std::unique_ptr<TBitmapSurface> GetPaperPreview(const TGUID&, const TPreviewSettings&) override { return nullptr; }
  std::unique_ptr<TBitmapSurface> GetImagestampPreview(const TGUID&, const TPreviewSettings&) override {
    return nullptr;
  }
  std::unique_ptr<TBitmapSurface> GetGradientPreview(const TGUID&, const TPreviewSettings&) override { return nullptr; }
  std::unique_ptr<TBitmapSurface> GetCustomShapePreview(const TGUID&, const TPreviewSettings&) override {
    return nullptr;
  }
};

}  // namespace velvorin::testing
