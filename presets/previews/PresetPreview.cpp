/*
 * Every preset kind goes through the template Get: a cache lookup by group, ID and size, else a
 * generator lambda. An empty result is replaced by a placeholder, fitted kinds are scaled into the
 * requested size, and the result is stored in the cache. Stroke previews of brush variants can
 * instead be split in three: PrepareBrushVariantPreview returns a paint job, the job produces a
 * surface, and StoreBrushVariantPreview caches it. Get, PrepareBrushVariantPreview and
 * StoreBrushVariantPreview first check that they run on the application's thread. GetBrushPreview
 * overlays a half-size variant preview on the category preview.
 */
#include "presets/previews/PresetPreview.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QCoreApplication>
#include <stdexcept>

#include "input/GUIDText.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// Copied row by row at Width * 4 bytes, so the two row strides never need to match.
QImage ImageOf(const TBitmapSurface& Surface) {
  QImage image(Surface.Width, Surface.Height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < Surface.Height; ++y)
    std::copy_n(Surface.Scanline(y), size_t(Surface.Width) * 4, image.scanLine(y));
  return image;
}

// Converting to ARGB32 first makes every source format four bytes per pixel before the raw copy.
std::unique_ptr<TBitmapSurface> SurfaceOf(const QImage& Image) {
  const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
  auto surface = std::make_unique<TBitmapSurface>(argb.width(), argb.height());
  for (int32_t y = 0; y < argb.height(); ++y)
    std::copy_n(argb.constScanLine(y), size_t(argb.width()) * 4, surface->Scanline(y));
  return surface;
}

using Log = TLog<TPresetPreview>;

// The preset kind a cache group holds, as the log names it.
const char* KindName(TBitmapCacheGroup Group) {
  switch (Group) {
    case TBitmapCacheGroup::BrushCategory: return "category";
    case TBitmapCacheGroup::BrushVariantTip:
    case TBitmapCacheGroup::BrushVariantStroke: return "variant";
    case TBitmapCacheGroup::Captured: return "captured";
    case TBitmapCacheGroup::Paper: return "paper";
    case TBitmapCacheGroup::Imagestamp: return "imagestamp";
    case TBitmapCacheGroup::GradientIcon: return "gradient";
    case TBitmapCacheGroup::CustomShape: return "custom shape";
    case TBitmapCacheGroup::Deleted: break;
  }
  // Deleted, and any value outside the enumeration, are logged as a plain preset.
  return "preset";
}

void CheckThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  // Without a QCoreApplication instance the check is skipped; otherwise a call from any thread but
  // the application's throws std::logic_error.
  if (application && QThread::currentThread() != application->thread())
    throw std::logic_error("PresetPreview.Get invalid thread");
}

}  // namespace

// FPresets is declared before FGenerator, so it copies Presets before the generator's initializer
// moves it; swapping the two declarations would leave FPresets empty.
TPresetPreview::TPresetPreview(std::shared_ptr<IBitmapCache> BitmapCache, std::shared_ptr<IPresets> Presets,
                               std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IPreferences> Preferences)
    : FBitmapCache(std::move(BitmapCache)),
      FPresets(Presets),
      FGenerator(std::move(Resources), std::move(Presets), std::move(Preferences)) {}

std::unique_ptr<TBitmapSurface> TPresetPreview::Fitted(const TBitmapSurface& Source, const TPreviewSettings& Settings) {
  QImage target(Settings.Size.cx, Settings.Size.cy, QImage::Format_ARGB32);
  target.fill(QColor::fromRgba(Settings.Fill));
  if (!Source.Empty()) {
    const QImage source = ImageOf(Source);
    // Keeps the shape: a 100 x 50 picture asked at 64 x 64 becomes 64 x 32, drawn at (0, 16) with
    // smooth scaling.
    const QSize fitted = source.size().scaled(target.size(), Qt::KeepAspectRatio);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2),
                            fitted),
                      source);
  }
  return SurfaceOf(target);
}

std::unique_ptr<TBitmapSurface> TPresetPreview::Placeholder(TPreviewSize Size, const TPreviewSettings& Settings) {
  // A non-positive size gives an empty surface; Get relies on this so that kinds which are not
  // fitted get no placeholder.
  if (Size.cx <= 0 || Size.cy <= 0) return std::make_unique<TBitmapSurface>();
  QImage image(Size.cx, Size.cy, QImage::Format_ARGB32);
  image.fill(QColor::fromRgba(Settings.Fill));
  QPainter painter(&image);
  painter.setPen(QPen(QColor::fromRgba(Settings.Color), 1));
  const int w = Size.cx, h = Size.cy;
  // A frame 4 pixels in from each edge, with both diagonals; at 32 x 32 it runs from (4, 4) to
  // (28, 28).
  painter.drawRect(QRect(QPoint(4, 4), QPoint(w - 4, h - 4)));
  painter.drawLine(4, 4, w - 4, h - 4);
  painter.drawLine(w - 4, 4, 4, h - 4);
  painter.end();
  return SurfaceOf(image);
}

template <class TGenerate>
std::unique_ptr<TBitmapSurface> TPresetPreview::Get(TBitmapCacheGroup Group, const TGUID& ID,
                                                    const TPreviewSettings& Settings, bool Fit, bool Cache,
                                                    TGenerate Generate) {
  CheckThread();
  // Exists is asked first. If Get still returns null, the preview is generated as though it had
  // never been cached.
  if (Cache && FBitmapCache && FBitmapCache->Exists(Group, ID, Settings.Size))
    if (auto cached = FBitmapCache->Get(Group, ID, Settings.Size)) {
      Log::Info("Cached %s %s", KindName(Group), GUIDToString(ID));
      return cached;
    }
  Log::Info("Generating %s %s", KindName(Group), GUIDToString(ID));
  std::unique_ptr<TBitmapSurface> surface = Generate();
  // Placeholders return before the cache write, so they are never stored. Kinds without Fit pass
  // an empty size here and so get an empty surface.
  if (!surface || surface->Empty()) return Placeholder(Fit ? Settings.Size : TPreviewSize{}, Settings);
  // Fitting happens only when a size was asked and the generated picture differs from it, so a
  // generator that already drew at that size is not rescaled.
  if (Fit && !(Settings.Size == TPreviewSize{}) &&
      (surface->Width != Settings.Size.cx || surface->Height != Settings.Size.cy))
    surface = Fitted(*surface, Settings);
  // A paper at its own size is keyed by no size: it is made afresh each time.
  if (Cache && FBitmapCache && !(Settings.Size == TPreviewSize{})) FBitmapCache->Add(Group, ID, surface.get());
  return surface;
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetBrushPreview(const TGUID& CategoryID, const TGUID& VariantID,
                                                                const TPreviewSettings& Settings) {
  // The category preview is fitted, so it is empty only when the requested size is empty; in that
  // case nothing is overlaid.
  auto result = GetBrushCategoryPreview(CategoryID, Settings);
  if (result->Empty()) return result;
  // The variant is asked at half the size: 64 x 48 gives 32 x 24.
  const TPreviewSettings half =
      TPreviewSettings::CreateFrom(Settings, {float(Settings.Size.cx) / 2, float(Settings.Size.cy) / 2});
  const auto variant = GetBrushVariantPreview(VariantID, half);
  if (variant->Empty()) return result;
  QImage target = ImageOf(*result);
  QImage source = ImageOf(*variant);
  // A variant larger than the category preview is shrunk to fit, keeping its shape.
  if (source.width() > target.width() || source.height() > target.height())
    source = source.scaled(target.size(), Qt::KeepAspectRatio, Qt::FastTransformation);
  QPainter painter(&target);
  // The variant's bottom-right corner is placed on the category preview's bottom-right corner.
  painter.drawImage(QPoint(target.width() - source.width(), target.height() - source.height()), source);
  painter.end();
  return SurfaceOf(target);
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetBrushCategoryPreview(const TGUID& ID,
                                                                        const TPreviewSettings& Settings) {
  // The lambda captures by reference, and Get calls it before returning. A null brush library or
  // category gives null, and so a placeholder.
  return Get(TBitmapCacheGroup::BrushCategory, ID, Settings, true, true, [&] {
    const auto category = FPresets->Brushes() ? FPresets->Brushes()->GetCategory(ID) : nullptr;
    return FGenerator.GetPreview(category.get(), Settings);
  });
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetBrushVariantPreview(const TGUID& ID,
                                                                       const TPreviewSettings& Settings) {
  // Tips and strokes use separate groups, so both can be cached for the same ID and size.
  const TBitmapCacheGroup group = Settings.Flags.Contains(TPreviewFlag::Stroke) ? TBitmapCacheGroup::BrushVariantStroke
                                                                                : TBitmapCacheGroup::BrushVariantTip;
  // Not fitted: the tip and stroke generators draw at the requested size themselves, and a failure
  // comes back as an empty surface.
  return Get(group, ID, Settings, false, true, [&] {
    const auto variant = FPresets->Brushes() ? FPresets->Brushes()->GetVariant(ID) : nullptr;
    return FGenerator.GetPreview(variant.get(), Settings);
  });
}

IPresetPreview::TSurfaceJob TPresetPreview::PrepareBrushVariantPreview(const TGUID& ID,
                                                                      const TPreviewSettings& Settings) {
  CheckThread();
  // No job (null) is returned when the request is not a sized stroke, or when the stroke is
  // already cached.
  if (!Settings.Flags.Contains(TPreviewFlag::Stroke) || Settings.Size == TPreviewSize{}) return nullptr;
  if (FBitmapCache && FBitmapCache->Exists(TBitmapCacheGroup::BrushVariantStroke, ID, Settings.Size)) return nullptr;
  Log::Info("Generating %s %s", KindName(TBitmapCacheGroup::BrushVariantStroke), GUIDToString(ID));
  const auto variant = FPresets->Brushes() ? FPresets->Brushes()->GetVariant(ID) : nullptr;
  auto paint = FGenerator.PrepareStrokePreview(variant.get(), Settings);
  // Without a paint function the job still exists and yields an empty surface, which
  // StoreBrushVariantPreview does not store.
  if (!paint) return [] { return std::make_unique<TBitmapSurface>(); };
  return [paint = std::move(paint)] {
    std::unique_ptr<TBitmapSurface> surface = paint();
    // The job never returns null: a failed paint becomes an empty surface.
    return surface ? std::move(surface) : std::make_unique<TBitmapSurface>();
  };
}

void TPresetPreview::StoreBrushVariantPreview(const TGUID& ID, const TPreviewSettings& Settings,
                                              const TBitmapSurface& Surface) {
  CheckThread();
  // Same rule as Get: empty surfaces and unsized requests stay out of the cache.
  if (FBitmapCache && !Surface.Empty() && !(Settings.Size == TPreviewSize{}))
    FBitmapCache->Add(TBitmapCacheGroup::BrushVariantStroke, ID, &Surface);
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetCapturedPreview(const TGUID& ID, const TPreviewSettings& Settings) {
  return Get(TBitmapCacheGroup::Captured, ID, Settings, true, true, [&] {
    const auto item = FPresets->Captured() ? FPresets->Captured()->GetItem(ID) : nullptr;
    return FGenerator.GetPreview(item.get(), Settings);
  });
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetPaperPreview(const TGUID& ID, const TPreviewSettings& Settings) {
  // Not fitted: with an empty size the paper generator draws at the paper's own size.
  return Get(TBitmapCacheGroup::Paper, ID, Settings, false, true, [&] {
    const auto item = FPresets->Paper() ? FPresets->Paper()->GetItem(ID) : nullptr;
    return FGenerator.GetPreview(item.get(), Settings);
  });
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetImagestampPreview(const TGUID& ID,
                                                                     const TPreviewSettings& Settings) {
  return Get(TBitmapCacheGroup::Imagestamp, ID, Settings, true, true, [&] {
    const auto item = FPresets->Imagestamp() ? FPresets->Imagestamp()->GetItem(ID) : nullptr;
    return FGenerator.GetPreview(item.get(), Settings);
  });
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetGradientPreview(const TGUID& ID, const TPreviewSettings& Settings) {
  // NoCache skips both the lookup and the store for this call.
  const bool cache = !Settings.Flags.Contains(TPreviewFlag::NoCache);
  return Get(TBitmapCacheGroup::GradientIcon, ID, Settings, true, cache, [&] {
    const auto item = FPresets->Gradient() ? FPresets->Gradient()->GetItem(ID) : nullptr;
    return FGenerator.GetPreview(item.get(), Settings);
  });
}

std::unique_ptr<TBitmapSurface> TPresetPreview::GetCustomShapePreview(const TGUID& ID,
                                                                      const TPreviewSettings& Settings) {
  return Get(TBitmapCacheGroup::CustomShape, ID, Settings, true, true, [&] {
    const auto item = FPresets->CustomShape() ? FPresets->CustomShape()->GetItem(ID) : nullptr;
    return FGenerator.GetPreview(item.get(), Settings);
  });
}

}  // namespace velvorin
