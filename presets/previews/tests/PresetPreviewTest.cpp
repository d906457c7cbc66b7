// The preview service: pictures of every kind from real libraries, made once and
// then served from the preview cache, fitted into the requested size, and a
// placeholder (never cached) for presets that cannot be shown.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <tuple>
#include <filesystem>
#include <thread>

#include "input/GUIDText.h"
#include "paintcore/Types.h"
#include "presets/brushes/BrushLibrary.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/CustomShapeLibrary.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/Presets.h"
#include "presets/libraries/VSHWriter.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "presets/previews/BitmapCache.h"
#include "presets/previews/PresetPreview.h"
#include "services/ApplicationFolders.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "services/StandardResources.h"
#include "services/TransparencyGrid.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;

// Counts what the cache is asked to add.
class TCountingCache : public TBitmapCache {
 public:
  // Counts each request to store a bitmap, then passes it to the real cache, so a test can tell
  // whether a preview was kept without reading the cache itself.
  bool Add(TBitmapCacheGroup Group, const TGUID& ID, const TBitmapSurface* Bitmap) override {
    ++Adds;
    return TBitmapCache::Add(Group, ID, Bitmap);
  }
  // Number of Add calls since the fixture was built; tests compare it before and after a request.
  int Adds = 0;
};

// Each test gets a fresh folder tree, a cache initialized inside it, and the libraries wired into
// one TPresets, which the TPresetPreview under test reads from.
class PresetPreviewTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    TesselMemoryTest::SetUp();
    StartManager(64 << 20);
    Root = fs::path(testing::FreshFolder("previews"));
    ::setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
    InitializeApplicationFolders();
    // The cache keeps its files under Root, so nothing cached by one test is found by the next.
    Cache->Initialize((Root / "Preview Cache").string());
    Captured = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
    Paper = std::make_shared<TPaperLibrary>(Resources, Messenger, Localization);
    Gradient = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
    Brushes = std::make_shared<TBrushLibrary>(Resources, Messenger);
    CustomShape = std::make_shared<TCustomShapeLibrary>(Resources, Messenger, Localization);
    // TPresets takes one library per kind of preset; the nullptr slots are kinds no test here asks
    // for.
    Presets =
        std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, nullptr, Gradient, nullptr, nullptr, CustomShape);
    // Built last, as it takes the cache, the presets and the preferences made above.
    Preview = std::make_shared<TPresetPreview>(Cache, Presets, Resources, Preferences);
  }
  void TearDown() override {
    // The service is released before Root, which holds its cache folder, is removed.
    Preview.reset();
    fs::remove_all(Root);
    TesselMemoryTest::TearDown();
  }

  // Pixels are 4 bytes in memory order blue, green, red, alpha, and the result packs them as
  // 0xAARRGGBB; bytes 00 00 FF FF give 0xFFFF0000, opaque red. So "& 0xFF" below picks blue and
  // ">> 24" picks alpha.
  static uint32_t Pixel(const TBitmapSurface& S, int32_t X, int32_t Y) {
    const uint8_t* p = S.Scanline(Y) + size_t(X) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

  fs::path Root;
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TStandardResources> Resources = std::make_shared<TStandardResources>();
  std::shared_ptr<testing::TPresetLocalization> Localization = std::make_shared<testing::TPresetLocalization>();
  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
  std::shared_ptr<TCountingCache> Cache = std::make_shared<TCountingCache>();
  std::shared_ptr<TCapturedLibrary> Captured;
  std::shared_ptr<TPaperLibrary> Paper;
  std::shared_ptr<TGradientLibrary> Gradient;
  std::shared_ptr<TBrushLibrary> Brushes;
  std::shared_ptr<TCustomShapeLibrary> CustomShape;
  std::shared_ptr<IPresets> Presets;
  std::shared_ptr<TPresetPreview> Preview;
};

// A 20 x 10 tip with one white row at y = 5, fitted into 40 x 40, scales by 2 into a 40 x 20
// picture on rows 10 to 29, so the row lands at y = 20 and 21, and row 1 shows only the fill.
TEST_F(PresetPreviewTest, CapturedTipIsBlendedFittedAndCachedOnce) {
  TPaintCoreBuffer tip = CreateZeroPaintCoreBuffer(20, 10, TTesselColorFormat::Gray8);
  TPaintCoreBufferHolder holder(tip);
  for (int32_t x = 0; x < 20; ++x) tip.Row(5)[x] = 255;
  const TGUID id = Captured->AddItem(CreateId(), "Line", tip);
  // The colours are foreground black and fill white; the tip's white row ends up in the foreground
  // colour.
  const TPreviewSettings settings = TPreviewSettings::Create({40, 40}, 0xFF000000u, 0xFFFFFFFFu, {});
  const auto first = Preview->GetCapturedPreview(id, settings);
  ASSERT_EQ(first->Width, 40);
  ASSERT_EQ(first->Height, 40);
  EXPECT_EQ(Pixel(*first, 20, 1), 0xFFFFFFFFu);   // above the fitted 40 x 20 picture
  EXPECT_LT(Pixel(*first, 20, 20) & 0xFF, 0x80u);  // the line, dark
  // The first request makes the picture and stores it once.
  EXPECT_EQ(Cache->Adds, 1);
  // The same id and settings again: no new Add and identical pixels, so the stored picture is
  // served.
  const auto second = Preview->GetCapturedPreview(id, settings);
  EXPECT_EQ(Cache->Adds, 1);
  EXPECT_EQ(second->Pixels, first->Pixels);
}

// The 4 x 4 grain goes into a 10 x 6 picture by repeating, so x = 1 and x = 5, four pixels apart,
// hold the same value.
TEST_F(PresetPreviewTest, PaperTilesAndUnknownPresetsGetPlaceholdersThatAreNotCached) {
  TPaintCoreBuffer grain = testing::GrayImage(4, 4, 0);
  TPaintCoreBufferHolder holder(grain);
  const TGUID id = Paper->AddItem(CreateId(), "Grain", grain);
  const auto paper = Preview->GetPaperPreview(id, TPreviewSettings::CreateSized({10, 6}, {}));
  ASSERT_EQ(paper->Width, 10);
  EXPECT_EQ(Pixel(*paper, 5, 0) & 0xFF, Pixel(*paper, 1, 0) & 0xFF);  // tiled every 4 pixels
  // Taken after the paper request, so the count below covers only the placeholder and the empty
  // picture.
  const int adds = Cache->Adds;
  // An id no library holds, with red as foreground and green as fill: the placeholder draws a red
  // frame and diagonals over green, so (15, 15) at the centre is red and (15, 6), between the
  // lines, is green.
  const auto missing = Preview->GetCapturedPreview(CreateId(), TPreviewSettings::Create({30, 30}, 0xFFFF0000u,
                                                                                       0xFF00FF00u, {}));
  ASSERT_EQ(missing->Width, 30);
  EXPECT_EQ(Pixel(*missing, 4, 4), 0xFFFF0000u);    // the frame's corner
  EXPECT_EQ(Pixel(*missing, 15, 15), 0xFFFF0000u);  // the diagonals cross
  EXPECT_EQ(Pixel(*missing, 15, 6), 0xFF00FF00u);
  // An unknown brush variant gives an empty surface rather than the placeholder.
  EXPECT_TRUE(Preview->GetBrushVariantPreview(CreateId(), TPreviewSettings::CreateSized({30, 30}, {}))->Empty());
  // Neither the placeholder nor the empty picture was stored.
  EXPECT_EQ(Cache->Adds, adds);
}

// A square from -1 to 1 with colour 0 and a hole from -0.4 to 0.4 with colour 255 are written as a
// shape file and loaded, then drawn into 40 x 40 with foreground black and fill white.
TEST_F(PresetPreviewTest, CustomShapesAreDrawnInsideATwoPixelMargin) {
  // A square with a square hole, in the shape file format.
  TVectorFigure square;
  square.Color = 0;
  square.Opacity = 255;
  square.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Rect, {-1, -1}, {1, 1}));
  TVectorFigure hole;
  hole.Color = 255;
  hole.Opacity = 255;
  hole.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Rect, {-0.4f, -0.4f}, {0.4f, 0.4f}));
  TVectorFigureGroup group;
  group.AddFigure(square);
  group.AddFigure(hole);
  const fs::path folder = Root / "Shapes";
  fs::create_directories(folder);
  const TGUID id = CreateId();
  TCustomShapeVSHWriter::WriteFile((folder / "Frames.vsh").string(), {{id, "Frame", group}});
  // LoadPresets reads the folder just written, so the shape with this id exists before the preview
  // is asked for.
  ASSERT_TRUE(CustomShape->LoadPresets(folder.string()));
  const TPreviewSettings settings = TPreviewSettings::Create({40, 40}, 0xFF000000u, 0xFFFFFFFFu, {});
  const auto shape = Preview->GetCustomShapePreview(id, settings);
  ASSERT_EQ(shape->Width, 40);
  EXPECT_EQ(Pixel(*shape, 0, 0), 0xFFFFFFFFu);      // the margin keeps the fill
  EXPECT_EQ(Pixel(*shape, 5, 5), 0xFF000000u);      // the square in the foreground
  EXPECT_EQ(Pixel(*shape, 20, 20), 0xFFFFFFFFu);    // its hole in the background
  // Every pixel on the diagonal, through margin, square and hole alike, is fully opaque.
  for (int32_t y = 0; y < 40; ++y) EXPECT_EQ(Pixel(*shape, y, y) >> 24, 0xFFu);
  EXPECT_EQ(Cache->Adds, 1);
  // An unknown shape gets the placeholder, which is not kept.
  const auto missing = Preview->GetCustomShapePreview(CreateId(), settings);
  EXPECT_EQ(missing->Width, 40);
  EXPECT_EQ(Cache->Adds, 1);
}

// A linear gradient from red at 0 to blue at 1, asked for twice at 24 x 24: once with NoCache and
// once as an icon.
TEST_F(PresetPreviewTest, GradientPreviewMatchesTheLibraryIconAndHonoursNoCache) {
  TGradientData data = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  data.AddSegment(0, 0.5f, 1, TGradientColor::Create(1, 0, 0, 1), TGradientColor::Create(0, 0, 1, 1),
                  TGradientSegmentStyle::Linear);
  const TGUID id = Gradient->AddItem(CreateId(), "RB", data);
  const auto rendered = Preview->GetGradientPreview(id, TPreviewSettings::CreateSized({24, 24}, {TPreviewFlag::NoCache}));
  const auto icon = Preview->GetGradientPreview(id, TPreviewSettings::CreateSized({24, 24}, {TPreviewFlag::Icon}));
  // Of the two requests only one was stored.
  EXPECT_EQ(Cache->Adds, 1);
  ASSERT_EQ(icon->Width, 24);
  // The stored icon is the same rendering in RGB: left red, right blue.
  EXPECT_EQ(Pixel(*icon, 0, 12) & 0xFFFFFF, Pixel(*rendered, 0, 12) & 0xFFFFFF);
  // Near the left edge the red channel is high, near the right edge the blue one.
  EXPECT_GT((Pixel(*icon, 1, 12) >> 16) & 0xFF, 200u);
  EXPECT_GT(Pixel(*icon, 22, 12) & 0xFF, 200u);
}

// A tip of size 200 in a 45 x 45 picture: the centre is painted while (1, 1) and (43, 22) keep the
// white fill, so the tip is scaled down to leave a margin instead of spilling over the edges.
TEST_F(PresetPreviewTest, BrushVariantTipIsCentredAndLimitedToTheSize) {
  const fs::path category = fs::path(GetUserBrushesFolder()) / "Round";
  fs::create_directories(category);
  TPaintCoreBrushSettings settings = DefaultBrushSettings();
  settings.Size_Size = 200;
  const TGUID id = CreateId();
  TBrushVariantXMLWriter((category / "Big.xml").string())
      .WriteFile(id, "Big", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), settings);
  // Brushes are read from the folder after the XML is written; the preview finds the variant only
  // through the library.
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  const auto tip = Preview->GetBrushVariantPreview(id, TPreviewSettings::Create({45, 45}, 0xFF000000u, 0xFFFFFFFFu, {}));
  ASSERT_EQ(tip->Width, 45);
  EXPECT_LT(Pixel(*tip, 22, 22) & 0xFF, 0x80u);       // the tip's centre is painted
  EXPECT_EQ(Pixel(*tip, 1, 1), 0xFFFFFFFFu);          // the margin stays clear
  EXPECT_EQ(Pixel(*tip, 43, 22), 0xFFFFFFFFu);
}

TEST_F(PresetPreviewTest, StrokePreviewPaintsASineWaveOnItsOwnPage) {
  const fs::path category = fs::path(GetUserBrushesFolder()) / "Round";
  fs::create_directories(category);
  TPaintCoreBrushSettings settings = DefaultBrushSettings();
  settings.Size_Size = 60;
  const TGUID id = CreateId();
  TBrushVariantXMLWriter((category / "Pen.xml").string())
      .WriteFile(id, "Pen", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), settings);
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  // Stroke asks for a painted stroke across the picture rather than the tip; the picture keeps the
  // requested 200 x 60.
  const TPreviewSettings stroke =
      TPreviewSettings::Create({200, 60}, 0xFF000000u, 0xFFFFFFFFu, {TPreviewFlag::Stroke, TPreviewFlag::Defaults});
  const auto picture = Preview->GetBrushVariantPreview(id, stroke);
  ASSERT_EQ(picture->Width, 200);
  ASSERT_EQ(picture->Height, 60);
  // The wave starts at x = 33 around y = 30; left of it and at the far right the
  // page is untouched, along it something is painted.
  EXPECT_EQ(Pixel(*picture, 5, 30), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(*picture, 197, 5), 0xFFFFFFFFu);
  int painted = 0;
  // Counts dark pixels in columns 40 to 169; more than 200 means a stroke was painted along the
  // middle.
  for (int32_t x = 40; x < 170; ++x)
    for (int32_t y = 0; y < 60; ++y) painted += (Pixel(*picture, x, y) & 0xFF) < 0x80;
  EXPECT_GT(painted, 200);
  // A second request is served from the cache, as the tip is under its own group.
  const int adds = Cache->Adds;
  // The same stroke settings again are served from the cache: equal pixels and no new Add.
  EXPECT_EQ(Preview->GetBrushVariantPreview(id, stroke)->Pixels, picture->Pixels);
  EXPECT_EQ(Cache->Adds, adds);
}

// What a stroke preview of a variant shows, by what the variant does: a smearing brush
// moves the stripes painted for it, a cloning brush paints the built-in picture, and a
// page left transparent shows the checkerboard the document window shows.
class StrokeGroundTest : public PresetPreviewTest {
 protected:
  // Writes a circular variant of size 40 with the given method and colour cloning into the Kinds
  // folder and returns its id; callers must call LoadBrushes once every variant is written.
  TGUID Variant(const char* Name, TPaintCoreMethod Method, bool CloneColor = false) {
    const fs::path category = fs::path(GetUserBrushesFolder()) / "Kinds";
    fs::create_directories(category);
    TPaintCoreBrushSettings settings = DefaultBrushSettings();
    settings.General_BrushType = PaintCoreTypeID::Circular;
    settings.General_BrushMethod = Method;
    settings.Size_Size = 40;
    settings.Color_Clone = CloneColor ? 1 : 0;
    const TGUID id = CreateId();
    TBrushVariantXMLWriter((category / (std::string(Name) + ".xml")).string())
        .WriteFile(id, Name, DefaultBrushVariantInput(), DefaultBrushVariantPresets(), settings);
    return id;
  }
  // A 200 x 60 stroke preview with black foreground on the given fill; a fill whose alpha is zero
  // leaves the page transparent.
  std::unique_ptr<TBitmapSurface> Stroke(const TGUID& Id, TAlphaColor Fill = 0xFFFFFFFFu) {
    return Preview->GetBrushVariantPreview(
        Id, TPreviewSettings::Create({200, 60}, 0xFF000000u, Fill, {TPreviewFlag::Stroke, TPreviewFlag::Defaults}));
  }
  // Pixels along the wave whose blue stands clearly above their red: the picture's sky.
  static int Bluish(const TBitmapSurface& S) {
    // Counts pixels in x 40 to 149, y 10 to 49 whose blue exceeds red by more than 40; 0xFF3060C0
    // counts, as blue 192 is more than red 48 plus 40.
    int count = 0;
    for (int32_t x = 40; x < 150; ++x)
      for (int32_t y = 10; y < 50; ++y) {
        const uint32_t p = Pixel(S, x, y);
        count += int(p & 0xFF) > int((p >> 16) & 0xFF) + 40;
      }
    return count;
  }
};

// At y = 2, above the wave, columns 6, 12, 18 and 192 hold the grid's first grey and their
// neighbours the white fill, so the stripes fall on multiples of 6.
TEST_F(StrokeGroundTest, SmearingBrushesGetStripesEverySixPixels) {
  const TGUID smear = Variant("Smear", PaintCoreMethodID::Smear);
  const TGUID cover = Variant("Cover", PaintCoreMethodID::Cover);
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  const auto picture = Stroke(smear);
  const uint8_t grey = GetTransparencyGridColors(*Preferences).First;
  for (const int32_t x : {6, 12, 18, 192})
    EXPECT_EQ(Pixel(*picture, x, 2), 0xFF000000u | grey << 16 | grey << 8 | grey) << x;
  for (const int32_t x : {5, 7, 11, 13}) EXPECT_EQ(Pixel(*picture, x, 2), 0xFFFFFFFFu) << x;
  // Along the wave the stripes are dragged sideways.
  int moved = 0;
  // On row 30, a pixel off the stripe columns that is not white means the smear dragged stripe
  // colour there; more than 10 of them are expected.
  for (int32_t x = 60; x < 140; ++x) {
    const uint32_t p = Pixel(*picture, x, 30);
    moved += x % 6 != 0 && p != 0xFFFFFFFFu;
  }
  EXPECT_GT(moved, 10);
  // A covering brush on the same spot: no stripes, only the fill.
  EXPECT_EQ(Pixel(*Stroke(cover), 6, 2), 0xFFFFFFFFu) << "a brush that lays paint gets a clean page";
}

TEST_F(StrokeGroundTest, CloningBrushesPaintTheBuiltInPicture) {
  const TGUID clone = Variant("Clone", PaintCoreMethodID::Clone);
  const TGUID colors = Variant("CloneColor", PaintCoreMethodID::Cover, true);
  const TGUID cover = Variant("Cover", PaintCoreMethodID::Cover);
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  // Whatever variant is active: a list of cloners shows every one.
  Brushes->SetActiveVariant(cover);
  EXPECT_GT(Bluish(*Stroke(clone)), 100) << "the picture's sky along the wave";
  EXPECT_GT(Bluish(*Stroke(colors)), 100) << "its colours, in the brush's own dabs";
  // No bluish pixel at all in the cover stroke, which paints only its black foreground.
  EXPECT_EQ(Bluish(*Stroke(cover)), 0) << "a brush that does not clone paints its own colour";
}

// The stroke previews of every kind, one under another, kept for a look:
// build/artifacts/previews-strokes.png.
TEST_F(StrokeGroundTest, KeepsAPictureOfEveryKindOfStroke) {
  // Six variants, one per kind of stroke, written before a single LoadBrushes call.
  std::vector<TGUID> ids;
  for (const auto& [name, method, cloneColor] :
       {std::tuple{"Cover", PaintCoreMethodID::Cover, false}, std::tuple{"Smear", PaintCoreMethodID::Smear, false},
        std::tuple{"Warp", PaintCoreMethodID::Warp, false}, std::tuple{"Clone", PaintCoreMethodID::Clone, false},
        std::tuple{"CloneColor", PaintCoreMethodID::Cover, true}, std::tuple{"Eraser", PaintCoreMethodID::Eraser, false}})
    ids.push_back(Variant(name, method, cloneColor));
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  // One 200 x 60 band per variant, stacked top to bottom.
  QImage sheet(200, int(60 * ids.size()), QImage::Format_ARGB32);
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto picture = Stroke(ids[i]);
    // Raw 4-byte pixels are copied row by row into the QImage scanlines, band i starting at row i
    // * 60.
    for (int32_t y = 0; y < picture->Height; ++y)
      std::copy_n(picture->Scanline(y), size_t(picture->Width) * 4, sheet.scanLine(int(i) * 60 + y));
  }
  // The folder comes from the build definition VELVORIN_ARTIFACT_DIR and is created if absent.
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  EXPECT_TRUE(sheet.save(folder + QStringLiteral("/previews-strokes.png")));
}

// A fill of 0x00FFFFFF, zero alpha, leaves the page transparent, and the picture shows the grid in
// the preference's greys.
TEST_F(StrokeGroundTest, ATransparentPageShowsTheCheckerboard) {
  const TGUID cover = Variant("Cover", PaintCoreMethodID::Cover);
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  const auto picture = Stroke(cover, 0x00FFFFFFu);
  const TTransparencyGridColors greys = GetTransparencyGridColors(*Preferences);
  // Side of one grid cell, 1 << shift; a shift of 3 gives 8 pixels.
  const int cell = 1 << GetTransparencyGridShift(*Preferences);
  const auto grey = [](uint8_t G) { return 0xFF000000u | uint32_t(G) << 16 | uint32_t(G) << 8 | G; };
  EXPECT_EQ(Pixel(*picture, 0, 0), grey(greys.First));
  EXPECT_EQ(Pixel(*picture, cell, 0), grey(greys.Second));
  // On the last row's cell start, 59 - 59 % cell (56 for a cell of 8), pixels two cells apart
  // share a colour, so the pattern repeats right up to the picture's edge.
  EXPECT_EQ(Pixel(*picture, 199, 59 - 59 % cell), Pixel(*picture, 199 - 2 * cell, 59 - 59 % cell));
}

// Each picture is logged as made or as found in the cache.
TEST_F(PresetPreviewTest, PreviewsSayWhetherTheyWereMadeOrFoundInTheCache) {
  // A variant is written and loaded so the first request must make the picture and the second can
  // find it.
  const fs::path category = fs::path(GetUserBrushesFolder()) / "Round";
  fs::create_directories(category);
  const TGUID id = CreateId();
  TBrushVariantXMLWriter((category / "Pen.xml").string())
      .WriteFile(id, "Pen", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), DefaultBrushSettings());
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  const TPreviewSettings tip = TPreviewSettings::Create({30, 30}, 0xFF000000u, 0xFFFFFFFFu, {});
  Preview->GetBrushVariantPreview(id, tip);
  Preview->GetBrushVariantPreview(id, tip);
  // A paper id no library holds is still logged as generating, with the id's braced text after it.
  Preview->GetPaperPreview(CreateId(), tip);
  const std::string name = GUIDToString(id);
  std::vector<std::string> lines;
  // Only lines tagged with the service's name are kept, in the order they were logged.
  for (const std::string& line : Logger->Snapshot())
    if (line.find("{TPresetPreview}") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("Generating variant " + name), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Cached variant " + name), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("Generating paper {"), std::string::npos) << lines[2];
}

// A list painting strokes off the main thread: the variant is read on the main
// thread, the job paints on another one the very picture the service makes itself,
// and once stored the cache answers and no job is offered.
TEST_F(PresetPreviewTest, AStrokeJobPaintsOnAnotherThreadWhatTheServicePaints) {
  // One variant of size 40 serves both the tip check and the stroke job.
  const fs::path category = fs::path(GetUserBrushesFolder()) / "Round";
  fs::create_directories(category);
  TPaintCoreBrushSettings settings = DefaultBrushSettings();
  settings.Size_Size = 40;
  const TGUID id = CreateId();
  TBrushVariantXMLWriter((category / "Pen.xml").string())
      .WriteFile(id, "Pen", DefaultBrushVariantInput(), DefaultBrushVariantPresets(), settings);
  ASSERT_TRUE(Brushes->LoadBrushes(GetUserBrushesFolder()));
  const TPreviewSettings stroke =
      TPreviewSettings::Create({160, 48}, 0xFF000000u, 0xFFFFFFFFu, {TPreviewFlag::Stroke, TPreviewFlag::Defaults});
  // For a tip request Prepare returns no job; such pictures are made at once.
  EXPECT_EQ(Preview->PrepareBrushVariantPreview(id, TPreviewSettings::CreateSized({22, 22}, {TPreviewFlag::Tip})),
            nullptr)
      << "tips are made at once";

  // For a stroke that is not yet cached Prepare returns a job that paints when called.
  const auto job = Preview->PrepareBrushVariantPreview(id, stroke);
  ASSERT_NE(job, nullptr);
  std::unique_ptr<TBitmapSurface> painted;
  // The job runs on another thread, joined before its result is read.
  std::thread([&] { painted = job(); }).join();
  ASSERT_NE(painted, nullptr);
  // A second service on a null cache paints the same stroke directly; as it never holds the
  // counting cache, nothing it does changes Cache->Adds.
  const auto direct = TPresetPreview(nullptr, Presets, Resources, Preferences).GetBrushVariantPreview(id, stroke);
  ASSERT_EQ(painted->Width, direct->Width);
  ASSERT_EQ(painted->Height, direct->Height);
  EXPECT_EQ(painted->Pixels, direct->Pixels) << "bit for bit";
  // Running the job stored nothing; storing is left to the caller.
  EXPECT_EQ(Cache->Adds, 0) << "the job keeps nothing";

  // The caller stores the job's picture; after that Prepare offers no job and Get serves these
  // very pixels.
  Preview->StoreBrushVariantPreview(id, stroke, *painted);
  EXPECT_EQ(Cache->Adds, 1);
  EXPECT_EQ(Preview->PrepareBrushVariantPreview(id, stroke), nullptr) << "cached now";
  EXPECT_EQ(Preview->GetBrushVariantPreview(id, stroke)->Pixels, painted->Pixels);

  // A variant the library does not hold gives an empty picture, as the service does.
  const auto missing = Preview->PrepareBrushVariantPreview(CreateId(), stroke);
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing()->Empty());
}

TEST_F(PresetPreviewTest, OnlyTheMainThreadIsServed) {
  int argc = 0;
  // A QCoreApplication lives on this thread for the whole test.
  QCoreApplication application(argc, nullptr);
  bool refused = false;
  // A request from another thread is expected to throw std::logic_error, which sets the flag.
  std::thread([&] {
    try {
      Preview->GetCapturedPreview(CreateId(), TPreviewSettings::Default());
    } catch (const std::logic_error&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace velvorin
