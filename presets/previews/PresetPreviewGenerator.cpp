#include "presets/previews/PresetPreviewGenerator.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "paintcore/BrushData.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintSettings.h"
#include "platform/Folders.h"
#include "presets/previews/ImageReader.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "tessel/EngineNames.h"

namespace velvorin {

namespace {

using Log = TLog<TPresetPreviewGenerator>;

uint8_t Channel(TAlphaColor Color, int Shift) { return uint8_t((Color >> Shift) & 0xFF); }

std::unique_ptr<TBitmapSurface> SurfaceOf(const QImage& Image) {
  const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
  auto surface = std::make_unique<TBitmapSurface>(argb.width(), argb.height());
  for (int32_t y = 0; y < argb.height(); ++y)
    std::copy_n(argb.constScanLine(y), size_t(argb.width()) * 4, surface->Scanline(y));
  return surface;
}

}  // namespace

void BlendMaskPixel(uint8_t* Pixel, TAlphaColor Color, uint8_t M) {
  Pixel[0] = PreviewMaskBlend(Pixel[0], Channel(Color, 0), M);
  Pixel[1] = PreviewMaskBlend(Pixel[1], Channel(Color, 8), M);
  Pixel[2] = PreviewMaskBlend(Pixel[2], Channel(Color, 16), M);
  Pixel[3] = 255;
}

std::unique_ptr<TBitmapSurface> FilledSurface(int32_t Width, int32_t Height, TAlphaColor Fill) {
  auto surface = std::make_unique<TBitmapSurface>(Width, Height);
  for (size_t i = 0; i + 3 < surface->Pixels.size(); i += 4) {
    surface->Pixels[i] = Channel(Fill, 0);
    surface->Pixels[i + 1] = Channel(Fill, 8);
    surface->Pixels[i + 2] = Channel(Fill, 16);
    surface->Pixels[i + 3] = Channel(Fill, 24);
  }
  return surface;
}

TPresetPreviewGenerator::TPresetPreviewGenerator(std::shared_ptr<IStandardResources> Resources,
                                                 std::shared_ptr<IPresets> Presets,
                                                 std::shared_ptr<IPreferences> Preferences)
    : FResources(std::move(Resources)),
      FPresets(std::move(Presets)),
      FPreferences(Preferences),
      FGradient(std::move(Preferences)) {}

TPresetPreviewGenerator::~TPresetPreviewGenerator() = default;

TPaintCore& TPresetPreviewGenerator::Engine() {
  std::lock_guard lock(FEngineLock);
  if (!FPaintCore) {
    FPaintCore = std::make_unique<TPaintCore>();
    FPaintCore->Initialize();
  }
  return *FPaintCore;
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(IBrushCategory* Category,
                                                                    const TPreviewSettings&) {
  if (!Category) return nullptr;
  // The picture is named like the category, any text after its last dot replaced.
  std::string name = Category->GetName();
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  std::string path;
  for (const char* extension : {".jpg", ".jpeg", ".png"}) {
    path = PathCombine(GetStandardBrushesFolder(), name + extension);
    if (FResources->Exists(path)) break;
    path = PathCombine(GetUserBrushesFolder(), name + extension);
    if (FResources->Exists(path)) break;
    path.clear();
  }
  if (path.empty()) return nullptr;
  const auto stream = FResources->Load(path);
  if (!stream) return nullptr;
  std::ostringstream bytes;
  bytes << stream->rdbuf();
  const std::string data = bytes.str();
  const TPresetImageResult decoded = ReadPresetImage(QByteArray(data.data(), qsizetype(data.size())));
  if (!decoded.Error.empty()) {
    Log::Warning("Category picture %s: %s", path, decoded.Error);
    return nullptr;
  }
  return SurfaceOf(decoded.Image);
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(IBrushVariant* Variant,
                                                                    const TPreviewSettings& Settings) {
  const int32_t w = Settings.Size.cx, h = Settings.Size.cy;
  if (!Variant || w <= 0 || h <= 0) return nullptr;
  TPaintCorePaintSettings paint = DefaultPaintSettings();
  paint.Options = {TPaintCorePaintSettingsOption::ReleaseCapturedData};
  paint.BrushSettings = Variant->GetSettings();
  // Room for the tip with a margin; never below one pixel.
  paint.BrushSettings.Size_Size =
      uint16_t(std::clamp<int32_t>(std::min<int32_t>(paint.BrushSettings.Size_Size, std::min(w, h) - 8), 1, 65535));
  const TGUID capturedId = Variant->GetPresets().CapturedId;
  const auto captured = FPresets ? FPresets->Captured() : nullptr;
  paint.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([captured, capturedId] {
    const auto item = captured ? captured->GetItem(capturedId) : nullptr;
    const auto data = item ? item->GetData() : nullptr;
    return data ? CopyPaintCoreBuffer(*data) : TPaintCoreBuffer{};
  });
  struct TReleased {
    TPaintCorePaintSettings& Settings;
    ~TReleased() { TPaintCorePaintSettingsHelper::Release(Settings); }
  } released{paint};
  TPaintCore& engine = Engine();
  TPaintCoreBrushType* type = engine.BrushOperators().GetType(paint.BrushSettings.General_BrushType);
  if (!type) return nullptr;
  const std::unique_ptr<TPaintCoreBrushData> data = type->BuildBrushData(paint, true);
  if (!data || !data->IsValid(paint)) return nullptr;
  const TPaintCoreBuffer& mask = data->Mask();
  auto surface = FilledSurface(w, h, Settings.Fill);
  const int32_t coveredW = std::min(mask.Width, w), coveredH = std::min(mask.Height, h);
  const int32_t dx = (w - coveredW) / 2, dy = (h - coveredH) / 2;
  const int32_t mx = std::max(0, (mask.Width - w) / 2), my = std::max(0, (mask.Height - h) / 2);
  for (int32_t y = 0; y < coveredH; ++y) {
    uint8_t* row = surface->Scanline(dy + y) + size_t(dx) * 4;
    for (int32_t x = 0; x < coveredW; ++x) {
      const uint8_t m = mask.Format == TTesselColorFormat::Gray16
                            ? Channel16To8(mask.Row<uint16_t>(my + y)[mx + x])
                            : mask.Row(my + y)[mx + x];
      BlendMaskPixel(row + size_t(x) * 4, Settings.Color, m);
    }
  }
  return surface;
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(ICapturedItem* Item,
                                                                    const TPreviewSettings& Settings) {
  const auto data = Item ? Item->GetData() : nullptr;
  if (!data || IsPaintCoreBufferEmpty(*data)) return nullptr;
  auto surface = FilledSurface(data->Width, data->Height, Settings.Fill);
  for (int32_t y = 0; y < data->Height; ++y)
    for (int32_t x = 0; x < data->Width; ++x)
      BlendMaskPixel(surface->Scanline(y) + size_t(x) * 4, Settings.Color, data->Row(y)[x * data->Bpp]);
  return surface;
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(IPaperItem* Item,
                                                                    const TPreviewSettings& Settings) {
  const auto data = Item ? Item->GetData() : nullptr;
  if (!data || IsPaintCoreBufferEmpty(*data)) return nullptr;
  const int32_t w = Settings.Size == TPreviewSize{} ? data->Width : Settings.Size.cx;
  const int32_t h = Settings.Size == TPreviewSize{} ? data->Height : Settings.Size.cy;
  if (w <= 0 || h <= 0) return nullptr;
  auto surface = std::make_unique<TBitmapSurface>(w, h);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* grain = data->Row(y % data->Height);
    uint8_t* row = surface->Scanline(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t v = grain[(x % data->Width) * data->Bpp];
      row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
      row[4 * x + 3] = 255;
    }
  }
  return surface;
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(IImagestampItem* Item,
                                                                    const TPreviewSettings& Settings) {
  const auto stamp = Item ? Item->GetData() : nullptr;
  if (!stamp || IsPaintCoreBufferEmpty(stamp->Stamp)) return nullptr;
  const bool segment = Settings.Flags.Contains(TPreviewFlag::Segment);
  const int32_t w = segment ? std::min(stamp->SegmentSize.Width, stamp->Stamp.Width) : stamp->Stamp.Width;
  const int32_t h = segment ? std::min(stamp->SegmentSize.Height, stamp->Stamp.Height) : stamp->Stamp.Height;
  if (w <= 0 || h <= 0) return nullptr;
  auto surface = FilledSurface(w, h, Settings.Fill);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* source = stamp->Stamp.Row(y);
    uint8_t* row = surface->Scanline(y);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = source + size_t(x) * 4;  // red, green, blue, alpha
      const uint8_t a = p[3];
      if (a == 0) continue;
      row[4 * x] = PreviewMaskBlend(row[4 * x], p[2], a);
      row[4 * x + 1] = PreviewMaskBlend(row[4 * x + 1], p[1], a);
      row[4 * x + 2] = PreviewMaskBlend(row[4 * x + 2], p[0], a);
      row[4 * x + 3] = 255;
    }
  }
  return surface;
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(IGradientItem* Item,
                                                                    const TPreviewSettings& Settings) {
  if (!Item) return nullptr;
  return Settings.Flags.Contains(TPreviewFlag::Icon) ? FGradient.GetIconPreview(*Item, Settings)
                                                     : FGradient.GetRenderedPreview(*Item, Settings);
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(ICustomShapeItem*, const TPreviewSettings&) {
  // Custom shapes are not drawn yet; the caller shows the placeholder.
  return nullptr;
}

}  // namespace velvorin
