/*
 * Draws the picture of each preset kind. Brush category pictures are looked up by name in the
 * brush folders and decoded under the preset picture limits. Tips come from the brush mask the
 * engine builds. Strokes are a sine-shaped sample stroke painted into a throwaway document and
 * rendered over the transparency grid. Captured, paper, imagestamp, gradient and custom shape
 * previews are built from each item's data. Engine() creates the engine for direct calls lazily
 * under a lock, while stroke jobs share a second engine kept in TJobEngine and hold its lock for
 * the whole paint. PreparePaintSettings supplies every painting path with its settings, and preset
 * data is fetched through closures when the engine needs it.
 */
#include "presets/previews/PresetPreviewGenerator.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "paintcore/BrushData.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintInput.h"
#include "paintcore/PaintSettings.h"
#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/fonts/VectorShapeRenderer.h"
#include "document/operations/Renderer.h"
#include "tessel/Buffer.h"
#include "services/Common.h"
#include "tessel/BitmapHelper.h"
#include "platform/Folders.h"
#include "presets/previews/ImageReader.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/TransparencyGrid.h"
#include "tessel/BackBuffer.h"
#include "tessel/ChannelConversation.h"
#include "tessel/EngineNames.h"

namespace velvorin {

namespace {

using Log = TLog<TPresetPreviewGenerator>;

// Extracts one byte of a packed colour. For 0xFF336699, shift 0 gives 0x99, 8 gives 0x66, 16 gives
// 0x33 and 24 gives 0xFF.
uint8_t Channel(TAlphaColor Color, int Shift) { return uint8_t((Color >> Shift) & 0xFF); }

std::unique_ptr<TBitmapSurface> SurfaceOf(const QImage& Image) {
  const QImage argb = Image.convertToFormat(QImage::Format_ARGB32);
  auto surface = std::make_unique<TBitmapSurface>(argb.width(), argb.height());
  for (int32_t y = 0; y < argb.height(); ++y)
    std::copy_n(argb.constScanLine(y), size_t(argb.width()) * 4, surface->Scanline(y));
  return surface;
}

}  // namespace

// The colour's lowest byte goes to the first pixel byte, and alpha is forced to 255 whatever the
// mask.
void BlendMaskPixel(uint8_t* Pixel, TAlphaColor Color, uint8_t M) {
  Pixel[0] = PreviewMaskBlend(Pixel[0], Channel(Color, 0), M);
  Pixel[1] = PreviewMaskBlend(Pixel[1], Channel(Color, 8), M);
  Pixel[2] = PreviewMaskBlend(Pixel[2], Channel(Color, 16), M);
  Pixel[3] = 255;
}

// Unlike BlendMaskPixel, this copies Fill's top byte into alpha, so a translucent Fill stays
// translucent. The i + 3 bound stops at the last whole pixel.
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

// FPreferences copies Preferences before FGradient receives it by move, which relies on
// FPreferences being initialized first.
TPresetPreviewGenerator::TPresetPreviewGenerator(std::shared_ptr<IStandardResources> Resources,
                                                 std::shared_ptr<IPresets> Presets,
                                                 std::shared_ptr<IPreferences> Preferences)
    : FResources(std::move(Resources)),
      FPresets(std::move(Presets)),
      FPreferences(Preferences),
      FGradient(std::move(Preferences)) {}

TPresetPreviewGenerator::~TPresetPreviewGenerator() = default;

// The lock covers only creation. The returned reference is used after the lock is released, and
// the engine lives as long as the generator.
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
  // Text after the last dot is dropped, so "Pens.v2" is looked up as "Pens"; a name without a dot
  // is used whole.
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  std::string path;
  // Extensions are tried in order, and for each one the standard folder comes before the user
  // folder. So a user .jpg wins over a standard .png but loses to a standard .jpg.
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
  // The whole resource is read into memory; ReadPresetImage then enforces the side and allocation
  // limits.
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
  return Settings.Flags.Contains(TPreviewFlag::Stroke) ? GetStrokePreview(Variant, Settings)
                                                       : GetTipPreview(Variant, Settings);
}

void TPresetPreviewGenerator::PreparePaintSettings(IBrushVariant& Variant, const TPreviewSettings& Settings,
                                                   TPaintCorePaintSettings& Paint) {
  // Starting from the defaults each time keeps nothing from a previous preview.
  Paint = DefaultPaintSettings();
  Paint.Options = {TPaintCorePaintSettingsOption::ReleaseBrushData, TPaintCorePaintSettingsOption::ReleaseCapturedData,
                   TPaintCorePaintSettingsOption::ReleasePaperData,
                   TPaintCorePaintSettingsOption::ReleaseImagestampData};
  Paint.BrushSettings = Variant.GetSettings();
  Paint.ForegroundColor = TColorRGB8{Channel(Settings.Color, 0), Channel(Settings.Color, 8), Channel(Settings.Color, 16)};
  // Gives 255 - C, except that mid grey 128 maps to 255 instead of 127. A foreground byte of 0
  // gives 255, and 200 gives 55.
  const auto opposite = [](uint8_t C) { return uint8_t(C == 128 ? 255 : 255 - C); };
  Paint.BackgroundColor = TColorRGB8{opposite(Paint.ForegroundColor.B), opposite(Paint.ForegroundColor.G),
                                     opposite(Paint.ForegroundColor.R)};
  // The items are found now; their data is read when the engine first needs it (a
  // stroke job reads it on its own thread, through the items' own locks).
  const TGUID capturedId = Variant.GetPresets().CapturedId;
  const auto captured = FPresets ? FPresets->Captured() : nullptr;
  const auto capturedItem = captured ? captured->GetItem(capturedId) : nullptr;
  // The closure holds its own reference to the item. It hands the engine a copy of the buffer, or
  // an empty buffer when the item or its data is null.
  Paint.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([capturedItem] {
    const auto data = capturedItem ? capturedItem->GetData() : nullptr;
    return data ? CopyPaintCoreBuffer(*data) : TPaintCoreBuffer{};
  });
  // With Defaults the preview looks the same whatever paper and stamp are active.
  const bool defaults = Settings.Flags.Contains(TPreviewFlag::Defaults);
  const auto paper = FPresets ? FPresets->Paper() : nullptr;
  // With Defaults the fixed default paper is used, otherwise the active one.
  const auto paperItem = paper ? paper->GetItem(defaults ? DefaultPaperId : paper->GetActiveItem()) : nullptr;
  Paint.PaperData = TPaintCorePreset<TPaintCoreBuffer>([paperItem] {
    const auto data = paperItem ? paperItem->GetData() : nullptr;
    return data ? CopyPaintCoreBuffer(*data) : TPaintCoreBuffer{};
  });
  const auto stamps = FPresets ? FPresets->Imagestamp() : nullptr;
  const auto stampItem =
      stamps ? stamps->GetItem(defaults ? DefaultImagestampId : stamps->GetActiveItem()) : nullptr;
  Paint.ImagestampData = TPaintCorePreset<TPaintCoreImagestamp>([stampItem] {
    const auto data = stampItem ? stampItem->GetData() : nullptr;
    return data ? CopyPaintCoreImagestamp(*data) : TPaintCoreImagestamp{};
  });
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetTipPreview(IBrushVariant* Variant,
                                                                       const TPreviewSettings& Settings) {
  const int32_t w = Settings.Size.cx, h = Settings.Size.cy;
  if (!Variant || w <= 0 || h <= 0) return nullptr;
  TPaintCorePaintSettings paint;
  // The tip size is then capped at the smaller side minus 8. A 64 x 48 preview caps a size 100
  // brush at 40, and a 6 x 6 preview caps it at 1.
  PreparePaintSettings(*Variant, Settings, paint);
  // Room for the tip with a margin; never below one pixel.
  paint.BrushSettings.Size_Size =
      uint16_t(std::clamp<int32_t>(std::min<int32_t>(paint.BrushSettings.Size_Size, std::min(w, h) - 8), 1, 65535));
  // Releases the prepared data on every return from here on, including the early null returns.
  struct TReleased {
    TPaintCorePaintSettings& Settings;
    ~TReleased() { TPaintCorePaintSettingsHelper::Release(Settings); }
  } released{paint};
  TPaintCore& engine = Engine();
  // An unknown brush type has no operator and gives null, which Get turns into an empty surface.
  TPaintCoreBrushType* type = engine.BrushOperators().GetType(paint.BrushSettings.General_BrushType);
  if (!type) return nullptr;
  const std::unique_ptr<TPaintCoreBrushData> data = type->BuildBrushData(paint, true);
  if (!data || !data->IsValid(paint)) return nullptr;
  const TPaintCoreBuffer& mask = data->Mask();
  auto surface = FilledSurface(w, h, Settings.Fill);
  // Centring works both ways. A 30-pixel mask in 40 pixels is drawn at offset 5, while a 50-pixel
  // mask is cropped by reading from mask column 5.
  const int32_t coveredW = std::min(mask.Width, w), coveredH = std::min(mask.Height, h);
  const int32_t dx = (w - coveredW) / 2, dy = (h - coveredH) / 2;
  const int32_t mx = std::max(0, (mask.Width - w) / 2), my = std::max(0, (mask.Height - h) / 2);
  for (int32_t y = 0; y < coveredH; ++y) {
    uint8_t* row = surface->Scanline(dy + y) + size_t(dx) * 4;
    for (int32_t x = 0; x < coveredW; ++x) {
      // A Gray16 mask is narrowed to 8 bits; any other format is read as one byte per pixel.
      const uint8_t m = mask.Format == TTesselColorFormat::Gray16
                            ? Channel16To8(mask.Row<uint16_t>(my + y)[mx + x])
                            : mask.Row(my + y)[mx + x];
      BlendMaskPixel(row + size_t(x) * 4, Settings.Color, m);
    }
  }
  return surface;
}

namespace {

// Vertical lines one pixel wide every 6 pixels (x = 6, 12, ...), opaque.
void DrawStripes(TTesselBitmap& Bitmap, uint8_t Grey) {
  // PaintStroke creates its layer as RGBA16, so it takes the deep branch. The 8-bit branch packs
  // Grey into three bytes under an opaque top byte.
  const bool deep = Bitmap.ColorFormat() == TTesselColorFormat::RGBA16;
  const uint16_t wide = Channel8To16Table[Grey];
  for (int32_t x = 6; x < Bitmap.Width(); x += 6) {
    if (deep)
      TTesselBitmapHelper::FillRect16(Bitmap, x, 0, x + 1, Bitmap.Height(), TColorRGBA16{wide, wide, wide, 32768});
    else
      TTesselBitmapHelper::FillRect8(Bitmap, x, 0, x + 1, Bitmap.Height(),
                                     0xFF000000u | uint32_t(Grey) << 16 | uint32_t(Grey) << 8 | Grey);
  }
}

// Paints the sample stroke with Paint (prepared, its data released here) on Engine.
std::unique_ptr<TBitmapSurface> PaintStroke(TPaintCorePaintSettings& Paint, const TPreviewSettings& Settings,
                                            const TStrokeGround& Ground, TPaintCore& Engine) {
  // Once StartPainting has succeeded, the destructor leaves the settings alone. Before that,
  // including every early null return, it releases them.
  struct TReleased {
    TPaintCorePaintSettings& Settings;
    bool Started = false;
    ~TReleased() {
      if (!Started) TPaintCorePaintSettingsHelper::Release(Settings);
    }
  } released{Paint};
  TPaintCorePaintSettings& paint = Paint;
  TPaintCore& engine = Engine;
  const int32_t w = Settings.Size.cx, h = Settings.Size.cy;
  // The stroke's own page: nothing of it is a user's document, and no undo is kept. Its
  // one layer holds Fill with Fill's alpha, so an eraser shows the checkerboard.
  TDocumentData document("", w, h, 96, TTesselColorMode::RGB8, "Preview", 0, false, "Velvorin");
  const TColorRGBA8 fill{Channel(Settings.Fill, 0), Channel(Settings.Fill, 8), Channel(Settings.Fill, 16),
                         Channel(Settings.Fill, 24)};
  // A layer that cannot be made gives null, and the destructor still releases the prepared data.
  if (!document.Layer()->NewPixel("Preview", w, h, TTesselColorFormat::RGBA16, fill, 100, TLayerColor::Default(),
                                  TTesselBlendMode::Blend, false, 0))
    return nullptr;
  TPixelLayer* layer = document.Layer()->Active();
  if (!layer || !layer->Pixel()) return nullptr;
  // Stripes go onto the layer before painting, so a smearing or warping brush has something to
  // move.
  if (Ground.Stripes) DrawStripes(*layer->Pixel(), Ground.Colors.First);
  paint.Document = &document;
  // The brush is capped at a third of the smaller side: 90 x 60 caps it at 20, and a size below 1
  // becomes 1.
  paint.BrushSettings.Size_Size =
      uint16_t(std::clamp<int32_t>(std::min<int32_t>(paint.BrushSettings.Size_Size, std::min(w / 3, h / 3)), 1, 65535));

  // The sample stroke: a sine wave with pressure and speed rising and falling at the ends.
  const int32_t length = w - w / 4, amplitude = h / 6, x0 = w / 6, y0 = h / 2;
  // With w 120 and h 60, the stroke has 90 samples from x 20 to 109, swinging 10 pixels around y
  // 30. The step makes one full sine period over those samples.
  const float step = float(2 * M_PI) / float(std::max(length, 1));
  float angle = 0, direction = 0;
  int32_t refX = -1, refY = -1;
  // Inputs are 16.16 fixed point, so 1.5 becomes 98304.
  const auto fixed = [](double V) { return TPaintCoreFixed(std::nearbyint(V * 65536)); };
  bool& started = released.Started;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t dy = int32_t(std::nearbyint(std::sin(angle) * float(amplitude)));
    // For 300 samples, pressure rises from 0 to 1 over the first 101, holds, then falls from 1.0
    // at i 199 to 0 at i 299. Speed rises the same way but falls only over the last 26 samples.
    const double pressure = i <= 100 ? i / 100.0 : (i >= length - 101 ? (length - i - 1) / 100.0 : 1.0);
    const double speed = i <= 100 ? i / 100.0 : (i >= length - 26 ? (length - i - 1) / 25.0 : 1.0);
    if (refX == -1 || refY == -1) {
      refX = i;
      refY = dy;
    } else if (i - refX != 0 && dy - refY != 0) {
      CalcAngle(i - refX, dy - refY, direction);
      refX = i;
      refY = dy;
    }
    const TPaintCorePaintInput input = InitPaintInput(TPaintCorePaintSpacing::Default, fixed(x0 + i), fixed(y0 + dy),
                                                      fixed(pressure), fixed(direction), fixed(speed));
    if (i == 0) {
      // If the engine refuses to start, the loop ends with Started false, so the destructor
      // releases the settings.
      started = engine.StartPainting(paint, input);
      if (!started) break;
    } else if (i == length - 1) {
      engine.StopPainting(input);
    } else {
      engine.PaintTo(input);
    }
    angle += step;
  }
  // The document is local to this call, so the settings must not keep pointing at it.
  paint.Document = nullptr;

  // The page over the checkerboard, as the document window shows transparent pixels.
  TTesselBackBuffer buffer;
  buffer.SetSize(w, h, TTesselColorFormat::RGBA8);
  for (int32_t y = 0; y < h; ++y) FillTransparencyGridRow(buffer.GetScanLine(y), w, y, Ground.Shift, Ground.Colors);
  TDocumentDataRenderer(&document).RenderTo(buffer, TRenderOptions::AutoImpasto, 255);
  auto surface = std::make_unique<TBitmapSurface>(w, h);
  for (int32_t y = 0; y < h; ++y) {
    std::copy_n(buffer.GetScanLine(y), size_t(w) * 4, surface->Scanline(y));
    // Alpha is forced to 255 so the stored preview is opaque.
    for (int32_t x = 0; x < w; ++x) surface->Scanline(y)[size_t(x) * 4 + 3] = 255;
  }
  return surface;
}

}  // namespace

bool NeedsPreviewCloneSource(TPaintCore& Engine, const TPaintCoreBrushSettings& Brush) {
  const bool method =
      Engine.BrushOperators().Features(Brush.General_BrushType, -1, 0).Contains(TPaintCoreFeature::Method);
  // A clone source is needed when the clone colour option is set, or when the brush type has a
  // method and that method is clone.
  return Brush.Color_Clone != 0 || (method && Brush.General_BrushMethod == PaintCoreMethodID::Clone);
}

std::unique_ptr<TDocumentData> NewPreviewCloneSource() {
  // A picture that fails to load is logged and gives null; PrepareStroke then paints without a
  // clone document.
  QImage picture(QStringLiteral(":/previews/RESCLONEPREVIMG.png"));
  if (picture.isNull()) {
    TLog<TPresetPreviewGenerator>::Error("Clone preview picture is missing");
    return nullptr;
  }
  picture = picture.convertToFormat(QImage::Format_RGB32);
  auto document = std::make_unique<TDocumentData>("", picture.width(), picture.height(), 72, TTesselColorMode::RGB8,
                                                  "Preview", 1, false, "Velvorin");
  if (!document->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default())) return nullptr;
  // The picture goes into the background row by row. The first three bytes of each pixel take
  // blue, green and red, and any further bytes stay at the 255 the row buffer started with.
  document->Layer()->SetActiveIndex(0);
  TTesselBitmap& bitmap = *document->Layer()->Active()->Pixel();
  const int32_t bpp = bitmap.Bpp();
  std::vector<uint8_t> row(size_t(picture.width()) * size_t(bpp), 255);
  for (int32_t y = 0; y < picture.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int32_t x = 0; x < picture.width(); ++x) {
      uint8_t* to = &row[size_t(x) * size_t(bpp)];
      to[0] = uint8_t(qBlue(from[x]));
      to[1] = uint8_t(qGreen(from[x]));
      to[2] = uint8_t(qRed(from[x]));
    }
    TTesselBitmapHelper::WriteHorzLine(bitmap, 0, y, picture.width(), row.data());
  }
  return document;
}

// One engine and lock shared by every stroke job, separate from the engine for direct calls, so
// jobs paint one at a time.
struct TPresetPreviewGenerator::TJobEngine {
  std::mutex Lock;
  std::unique_ptr<TPaintCore> Core;
};

void TPresetPreviewGenerator::PrepareStroke(IBrushVariant& Variant, const TPreviewSettings& Settings,
                                            TPaintCorePaintSettings& Paint, TStrokeGround& Ground) {
  PreparePaintSettings(Variant, Settings, Paint);
  const TPaintCoreBrushSettings& brush = Paint.BrushSettings;
  const bool method = Engine().BrushOperators().Features(brush.General_BrushType, -1, 0).Contains(
      TPaintCoreFeature::Method);
  const TPaintCoreMethod kind = brush.General_BrushMethod;
  // The previewed variant decides (not the active one), so every clone brush of a list
  // shows what it paints.
  if (NeedsPreviewCloneSource(Engine(), brush)) {
    // Ownership passes to the paint settings. The ReleaseCloneDocument option is added only when a
    // document was actually made.
    Paint.CloneDocument = NewPreviewCloneSource().release();
    if (Paint.CloneDocument) Paint.Options.Include(TPaintCorePaintSettingsOption::ReleaseCloneDocument);
  }
  // Without preferences, the ground keeps its default shift and colours.
  if (FPreferences) {
    Ground.Shift = GetTransparencyGridShift(*FPreferences);
    Ground.Colors = GetTransparencyGridColors(*FPreferences);
  }
  // Stripes are drawn only for brush types with a method, and only when that method smears, warps,
  // or is Other outside category 4.
  Ground.Stripes = method && (kind == PaintCoreMethodID::Smear || kind == PaintCoreMethodID::Warp ||
                              (kind == PaintCoreMethodID::Other && brush.General_BrushCategory != 4));
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetStrokePreview(IBrushVariant* Variant,
                                                                          const TPreviewSettings& Settings) {
  // The stroke needs a width of at least 2 and a positive height.
  if (!Variant || Settings.Size.cx < 2 || Settings.Size.cy <= 0) return nullptr;
  TPaintCorePaintSettings paint;
  TStrokeGround ground;
  PrepareStroke(*Variant, Settings, paint, ground);
  return PaintStroke(paint, Settings, ground, Engine());
}

std::function<std::unique_ptr<TBitmapSurface>()> TPresetPreviewGenerator::PrepareStrokePreview(
    IBrushVariant* Variant, const TPreviewSettings& Settings) {
  if (!Variant) return nullptr;
  // An unusable size still returns a job, one that yields null; TPresetPreview turns that into an
  // empty surface.
  if (Settings.Size.cx < 2 || Settings.Size.cy <= 0) return [] { return std::unique_ptr<TBitmapSurface>(); };
  // The settings live in a shared pointer so the std::function holding them stays copyable. They
  // are prepared here, on the calling thread.
  auto paint = std::make_shared<TPaintCorePaintSettings>();
  TStrokeGround ground;
  PrepareStroke(*Variant, Settings, *paint, ground);
  if (!FJobEngine) FJobEngine = std::make_shared<TJobEngine>();
  // The job holds the shared engine, paint settings, preview settings and ground. The engine is
  // created by the first job that runs and reused by later ones.
  return [engine = FJobEngine, paint, Settings, ground]() -> std::unique_ptr<TBitmapSurface> {
    std::lock_guard lock(engine->Lock);
    if (!engine->Core) {
      engine->Core = std::make_unique<TPaintCore>();
      engine->Core->Initialize();
    }
    return PaintStroke(*paint, Settings, ground, *engine->Core);
  };
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(ICapturedItem* Item,
                                                                    const TPreviewSettings& Settings) {
  const auto data = Item ? Item->GetData() : nullptr;
  // The mask is drawn at its own size, in Color over Fill, using the first byte of each pixel.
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
  // An empty size means the paper's own size; otherwise the grain is tiled. With a 100-pixel
  // grain, preview column 150 reads grain column 50.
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
  // With Segment, only the top-left segment is shown, clipped to the stamp: a 64 x 64 segment of a
  // 48 x 200 stamp gives 48 x 64.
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
      // Fully transparent pixels keep Fill unchanged, alpha included.
      if (a == 0) continue;
      // The stamp's red, green, blue order is swapped into the surface's blue, green, red order.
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
  // The Icon flag chooses the stored icon; otherwise the gradient is rendered.
  return Settings.Flags.Contains(TPreviewFlag::Icon) ? FGradient.GetIconPreview(*Item, Settings)
                                                     : FGradient.GetRenderedPreview(*Item, Settings);
}

std::unique_ptr<TBitmapSurface> TPresetPreviewGenerator::GetPreview(ICustomShapeItem* Item,
                                                                    const TPreviewSettings& Settings) {
  const auto figures = Item ? Item->GetData() : nullptr;
  if (!figures || figures->IsEmpty()) return nullptr;
  // A shape has no size of its own: without one asked, the chooser's thumbnail size.
  const int32_t width = Settings.Size.cx > 0 ? Settings.Size.cx : TPreviewSettings::Default().Size.cx;
  const int32_t height = Settings.Size.cy > 0 ? Settings.Size.cy : TPreviewSettings::Default().Size.cy;
  auto surface = std::make_unique<TBitmapSurface>(width, height);
  // The renderer draws straight into the surface's B, G, R, A rows.
  TTesselBuffer buffer(width, height, TTesselColorFormat::RGBA8, surface->Pixels.data());
  const auto color = [](TAlphaColor C) {
    // The colour's lowest byte goes to the first field, with full alpha.
    return TColorRGBA8{uint8_t(C & 0xFF), uint8_t((C >> 8) & 0xFF), uint8_t((C >> 16) & 0xFF), 255};
  };
  TVectorFigureRenderer renderer(TVectorShapeRendererMode::FillAndStroke);
  renderer.SetAntiAlias(true);
  renderer.SetLineWidth(1);
  renderer.Attach(&buffer);
  renderer.Clear(color(Settings.Fill));
  renderer.Figure(*figures, 2, 2, float(width - 2), float(height - 2), color(Settings.Color), color(Settings.Fill));
  renderer.Detach();
  // Alpha is forced to 255 after rendering, so the preview is opaque everywhere.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) surface->Scanline(y)[size_t(x) * 4 + 3] = 255;
  return surface;
}

}  // namespace velvorin
