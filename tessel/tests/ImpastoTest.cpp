/*
 * Tests the impasto lighting tables and the TTesselImpasto object that chooses between them.
 * Helpers build reference tables with CalculateLightTables and compare them byte for byte against
 * what an object exposes. The tests cover the shared default tables and the slope-to-level lookup.
 * They then cover the object's state machine. A parameter change sets Modified. Once the object is
 * initialised and outside BeginUpdate/EndUpdate, the change makes it compute its own tables, which
 * CustomLight reports. Calculate, Initialize or the next parameter write clears a pending change.
 * A final fixture checks that own tables are charged to the tile cache.
 */
#include "tessel/Impasto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin {
namespace {

// Compares whole tables with memcmp, so any difference in any row counts, not just the sampled
// entries.
bool SameTables(const TTesselImpastoLightTable8* A8, const TTesselImpastoLightTable16* A16,
                const TTesselImpastoLightTable8* B8, const TTesselImpastoLightTable16* B16) {
  return std::memcmp(A8, B8, sizeof(*A8)) == 0 && std::memcmp(A16, B16, sizeof(*A16)) == 0;
}

struct TTablePair {
  // Both tables are heap-allocated, so a pair can be returned by value and each caller owns a
  // fresh, independent copy.
  TTablePair() : T8(new TTesselImpastoLightTable8), T16(new TTesselImpastoLightTable16) {}
  std::unique_ptr<TTesselImpastoLightTable8> T8;
  std::unique_ptr<TTesselImpastoLightTable16> T16;
};

TTablePair Build(float Ambient, float Diffuse, float Specular, float Highlight) {
  TTablePair pair;
  CalculateLightTables(Ambient, Diffuse, Specular, Highlight, TVector3{-0.5f, -0.5f, 1.0f},
                       pair.T8.get(), pair.T16.get());
  return pair;
}

// The object's tables hold what the builder makes of these parameters.
bool HasTablesOf(const TTesselImpasto& Impasto, float Ambient, float Diffuse, float Specular,
                 float Highlight) {
  auto expected = Build(Ambient, Diffuse, Specular, Highlight);
  return SameTables(Impasto.LightTable8(), Impasto.LightTable16(), expected.T8.get(), expected.T16.get());
}

// Checks contents only; an object with its own tables can pass this while IsShared fails.
bool HasDefaultContents(const TTesselImpasto& Impasto) {
  return SameTables(Impasto.LightTable8(), Impasto.LightTable16(), &ImpastoDefaultLightTable8(),
                    &ImpastoDefaultLightTable16());
}

// Checks pointer identity with the shared tables: true only while the object has not switched to
// own tables.
bool IsShared(const TTesselImpasto& Impasto) {
  return Impasto.LightTable8() == &ImpastoDefaultLightTable8() &&
         Impasto.LightTable16() == &ImpastoDefaultLightTable16();
}

// ---- Default tables --------------------------------------------------------------

struct TRow8Case {
  // Row index into the table, from 0 to 200. Row 100 sits near the identity, lower rows darken,
  // and row 200 is fully lit.
  int Level;
  int J[7];
  int Expected[7];
};

// The J columns sample each row at its ends and quarters. For example, row 100 maps 128 to 129,
// close to identity, and row 150 already saturates at 255 from 64 upward.
TEST(ImpastoTablesTest, DefaultLightTable8HoldsTheDocumentedRows) {
  TTesselImpasto::InitImpastoGlobals();
  const TRow8Case cases[] = {
      {0, {0, 1, 64, 128, 192, 254, 255}, {0, 0, 0, 33, 81, 128, 129}},
      {50, {0, 1, 64, 128, 192, 254, 255}, {0, 0, 6, 59, 111, 162, 163}},
      {100, {0, 1, 64, 128, 192, 254, 255}, {1, 2, 65, 129, 193, 255, 255}},
      {150, {0, 1, 64, 128, 192, 254, 255}, {227, 229, 255, 255, 255, 255, 255}},
  };
  const auto& table = ImpastoDefaultLightTable8();
  for (const auto& c : cases)
    for (int k = 0; k < 7; ++k)
      EXPECT_EQ(table.Rows[c.Level][c.J[k]], c.Expected[k]) << "level " << c.Level << " j " << c.J[k];
  // The brightest row is constant at the channel maximum over the whole 0..255 range.
  for (int j = 0; j <= 255; ++j) EXPECT_EQ(table.Rows[200][j], 255) << j;
}

struct TRow16Case {
  int Level;
  int J[5];
  int Expected[5];
};

// The 16-bit table spans 0..32768 inclusive, so 32768 is the full-scale value and 16384 is half.
// Row 100 maps 16384 to 16507 and reaches 32768 at the top.
TEST(ImpastoTablesTest, DefaultLightTable16HoldsTheDocumentedRows) {
  TTesselImpasto::InitImpastoGlobals();
  const TRow16Case cases[] = {
      {0, {0, 1, 16384, 32767, 32768}, {0, 0, 4219, 16547, 16548}},
      {50, {0, 1, 16384, 32767, 32768}, {0, 0, 7483, 20899, 20900}},
      {100, {0, 1, 16384, 32767, 32768}, {82, 83, 16507, 32768, 32768}},
      {150, {0, 1, 16384, 32767, 32768}, {29138, 29140, 32768, 32768, 32768}},
  };
  const auto& table = ImpastoDefaultLightTable16();
  for (const auto& c : cases)
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(table.Rows[c.Level][c.J[k]], c.Expected[k]) << "level " << c.Level << " j " << c.J[k];
  // ASSERT stops at the first wrong entry instead of flooding output across 32769 columns.
  for (int j = 0; j <= 32768; ++j) ASSERT_EQ(table.Rows[200][j], 32768) << j;
}

// The shared tables are built by whoever reads them first: objects made before, and
// threads reading at once, all see the same finished tables.
TEST(ImpastoTablesTest, SharedTablesAreBuiltOnceByTheirFirstReaders) {
  // These objects exist before any table is read in this test. The reads then happen concurrently
  // on four threads.
  std::vector<std::unique_ptr<TTesselImpasto>> objects;
  for (int i = 0; i < 4; ++i) objects.push_back(std::make_unique<TTesselImpasto>());
  std::vector<const void*> seen(objects.size() * 4);
  std::vector<std::thread> readers;
  // Each thread writes only its own four slots of seen, so no locking is needed. join publishes
  // the results before they are checked.
  for (size_t i = 0; i < objects.size(); ++i)
    readers.emplace_back([&, i] {
      seen[4 * i] = objects[i]->LightTable8();
      seen[4 * i + 1] = objects[i]->LightTable16();
      seen[4 * i + 2] = objects[i]->VertexTable8();
      seen[4 * i + 3] = objects[i]->VertexTable16();
    });
  for (std::thread& reader : readers) reader.join();
  // Slot i % 4 is object 0's pointer of the same kind. Every object must return the identical
  // table address for each of the four tables.
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i % 4]) << i;
  auto expected = Build(TTesselImpasto::DefaultAmbient, TTesselImpasto::DefaultDiffuse,
                        TTesselImpasto::DefaultSpecular, TTesselImpasto::DefaultHighlight);
  EXPECT_TRUE(SameTables(objects[0]->LightTable8(), objects[0]->LightTable16(), expected.T8.get(), expected.T16.get()));
  // The 16-bit vertex table maps index 16384 to a zero slope and 32768 to +1.
  EXPECT_EQ(objects[0]->VertexTable16()->Values[16384], 0.0f);
  EXPECT_EQ(objects[0]->VertexTable16()->Values[32768], 1.0f);
}

TEST(ImpastoTablesTest, LightFactorAtTheDefaults) {
  struct TCase {
    int Level;
    float Expected;
  };
  // Arguments after the level are ambient 0.01, diffuse 0.5, specular 0.5 and highlight 5, the
  // object's defaults. Level 100, the flat slope, gives 0.005, and the factor grows steeply
  // towards level 200.
  const TCase cases[] = {{0, -0.495f}, {50, -0.3621875f}, {100, 0.005f}, {150, 1.7784f}, {200, 8.005f}};
  for (const auto& c : cases)
    EXPECT_NEAR(ImpastoLightFactor(c.Level, 0.01f, 0.5f, 0.5f, 5.0f), c.Expected, 5e-5f) << c.Level;
}

TEST(ImpastoTablesTest, VertexTablesMapSlopesOntoMinusOneToOne) {
  TTesselImpasto::InitImpastoGlobals();
  const auto& v8 = ImpastoVertexTable8().Values;
  const auto& v16 = ImpastoVertexTable16().Values;
  struct TCase {
    float Actual;
    float Expected;
  };
  // The 8-bit table runs from -1 at 0 to +1 at 255 with no exact zero: 127 and 128 are equal and
  // opposite. The 16-bit table has zero at 16384, and each step of 64 above it adds 64/16384 =
  // 0.00390625.
  const TCase cases[] = {
      {v8[0], -1.0f},
      {v8[127], static_cast<float>(-0.5 * 0.00784313725490196)},
      {v8[128], static_cast<float>(0.5 * 0.00784313725490196)},
      {v8[255], 1.0f},
      {v16[0], -1.0f},
      {v16[16384], 0.0f},
      {v16[16448], 0.00390625f},
      {v16[32768], 1.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Actual, c.Expected);
  // Cross-checks the same entry with a tolerance, as a readable decimal value.
  EXPECT_NEAR(v8[128], 0.0039216f, 1e-7f);
}

TEST(ImpastoTablesTest, BuilderSkipsNullTablesAndHandlesPowerEdges) {
  // Highlight 0: every level's power is 1, also 0^0, so level 0 equals a model
  // without the specular factor: l = (0 + 0 + 1 - 1) / 2 = 0, the identity row.
  auto pair = Build(0.0f, 0.0f, 1.0f, 0.0f);
  for (int j = 0; j <= 255; ++j) EXPECT_EQ(pair.T8->Rows[0][j], j) << j;
  for (int j = 0; j <= 32768; j += 4096) EXPECT_EQ(pair.T16->Rows[0][j], j) << j;

  // A null 16-bit pointer must be skipped while the 8-bit table is still filled normally.
  TTesselImpastoLightTable8 only8;
  CalculateLightTables(0.01f, 0.5f, 0.5f, 5.0f, TVector3{}, &only8, nullptr);
  EXPECT_EQ(std::memcmp(&only8, &ImpastoDefaultLightTable8(), sizeof only8), 0);
}

TEST(ImpastoTablesTest, ExtremeParametersStayInsideTheChannelRange) {
  // Extreme or NaN ambient values must give clamped channel values, not wraparound. Maximum
  // ambient saturates, its negative floors at 0, and NaN yields 0.
  auto bright = Build(std::numeric_limits<float>::max(), 0, 0, 1);
  auto dark = Build(-std::numeric_limits<float>::max(), 0, 0, 1);
  auto nan = Build(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1);
  EXPECT_EQ(bright.T8->Rows[0][0], 255);
  EXPECT_EQ(bright.T16->Rows[100][7], 32768);
  EXPECT_EQ(dark.T8->Rows[200][255], 0);
  EXPECT_EQ(dark.T16->Rows[0][32768], 0);
  EXPECT_EQ(nan.T8->Rows[100][128], 0);
}

// ---- Light level -----------------------------------------------------------------

TEST(ImpastoLightLevelTest, SlopesGiveLevelsWithinTheTables) {
  TTesselImpasto::InitImpastoGlobals();
  const auto& v8 = ImpastoVertexTable8().Values;
  const auto& v16 = ImpastoVertexTable16().Values;
  const TVector3 def = TTesselImpasto::DefaultLightPosition;
  struct TCase {
    float NX, NY;
    TVector3 Light;
    int Expected;
  };
  // Slopes come straight from the vertex tables. Full negative slopes against the default light
  // give level 200, full positive give 0, and the flat centre gives 100. 16448 also lands on 100,
  // which is why Reset uses it.
  const TCase cases[] = {
      {v8[0], v8[0], def, 200},
      {v8[255], v8[255], def, 0},
      {v8[128], v8[128], def, 100},
      {v16[16384], v16[16384], def, 100},
      {v16[16448], v16[16448], def, 100},
      {v16[0], v16[0], def, 200},
      {0.005f, 0.0f, {1.0f, 0.0f, 1.0f}, 100},   // 100.5 rounds to even
      {0.015f, 0.0f, {1.0f, 0.0f, 1.0f}, 102},   // 101.5 rounds to even
      // A light outside |X| + |Y| <= 1 would reach past the last row.
      {-1.0f, -1.0f, {-1.0f, -1.0f, 1.0f}, 200},
      {-1.0f, -1.0f, {-100.0f, -100.0f, 1.0f}, 200},
      {1.0f, 1.0f, {-1.0f, -1.0f, 1.0f}, 0},
      {1.0f, 1.0f, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImpastoLightLevel(c.NX, c.NY, c.Light), c.Expected) << c.NX << "," << c.NY;
}

// ---- The lighting object ---------------------------------------------------------

TEST(ImpastoObjectTest, NewObjectUsesSharedTablesAtTheDefaults) {
  // A fresh object has not been initialised yet still points at the shared tables, so it can be
  // read at once.
  TTesselImpasto impasto;
  EXPECT_TRUE(IsShared(impasto));
  EXPECT_EQ(impasto.VertexTable8(), &ImpastoVertexTable8());
  EXPECT_EQ(impasto.VertexTable16(), &ImpastoVertexTable16());
  EXPECT_FALSE(impasto.Initialized());
  EXPECT_FALSE(impasto.Modified());
  EXPECT_FALSE(impasto.CustomLight());
  EXPECT_TRUE(impasto.Visible());
  EXPECT_TRUE(impasto.HasDefaultLight());
  EXPECT_EQ(impasto.Ambient(), 0.0099999998f);
  EXPECT_EQ(impasto.Diffuse(), 0.5f);
  EXPECT_EQ(impasto.Specular(), 0.5f);
  EXPECT_EQ(impasto.Highlight(), 5.0f);
  EXPECT_EQ(impasto.GetLightPosition(0), -0.5f);
  EXPECT_EQ(impasto.GetLightPosition(1), -0.5f);
  EXPECT_EQ(impasto.GetLightPosition(2), 1.0f);
  // Only indices 0..2 (X, Y, Z) exist; any other index throws.
  EXPECT_THROW(impasto.GetLightPosition(3), std::out_of_range);
  impasto.Initialize();
  EXPECT_TRUE(impasto.Initialized());
  // Initialising with default values computes nothing and keeps the shared tables.
  EXPECT_TRUE(IsShared(impasto));
}

TEST(ImpastoObjectTest, EqualValueChangesNothing) {
  TTesselImpasto impasto;
  impasto.Initialize();
  // Writing a value equal to the current one is a no-op: Modified stays false and no tables are
  // allocated.
  impasto.SetDiffuse(0.5f);
  impasto.SetLightPositionX(-0.5f);
  EXPECT_FALSE(impasto.Modified());
  EXPECT_TRUE(IsShared(impasto));
}

TEST(ImpastoObjectTest, ChangeOnInitializedObjectComputesOwnTables) {
  TTesselImpasto impasto;
  impasto.Initialize();
  // On an initialised object outside an update, a real change computes own tables immediately and
  // leaves Modified false.
  impasto.SetDiffuse(0.6f);
  EXPECT_TRUE(impasto.CustomLight());
  EXPECT_FALSE(IsShared(impasto));
  EXPECT_FALSE(impasto.Modified());
  EXPECT_TRUE(HasTablesOf(impasto, 0.01f, 0.6f, 0.5f, 5.0f));
}

TEST(ImpastoObjectTest, ChangeBeforeInitializeOnlyMarksModified) {
  TTesselImpasto impasto;
  // Before Initialize a change only flags Modified; tables stay shared until Initialize computes
  // them.
  impasto.SetSpecular(0.25f);
  EXPECT_TRUE(impasto.Modified());
  EXPECT_TRUE(IsShared(impasto));
  impasto.Calculate();  // not initialised: nothing, Modified stays
  EXPECT_TRUE(impasto.Modified());
  EXPECT_TRUE(IsShared(impasto));
  impasto.Initialize();
  EXPECT_TRUE(impasto.CustomLight());
  EXPECT_FALSE(impasto.Modified());
  EXPECT_TRUE(HasTablesOf(impasto, 0.01f, 0.5f, 0.25f, 5.0f));
}

TEST(ImpastoObjectTest, ChangesInsideUpdateComputeOnlyOnCalculate) {
  TTesselImpasto impasto;
  impasto.Initialize();
  // While the update count is above zero, changes accumulate. EndUpdate does not compute either,
  // so Calculate is needed to apply them.
  impasto.BeginUpdate();
  impasto.SetAmbient(0.2f);
  impasto.SetHighlight(2.0f);
  impasto.SetLightPositionY(0.3f);
  EXPECT_TRUE(IsShared(impasto));
  impasto.EndUpdate();
  EXPECT_TRUE(IsShared(impasto));
  EXPECT_TRUE(impasto.Modified());
  impasto.Calculate();
  EXPECT_FALSE(impasto.Modified());
  EXPECT_TRUE(HasTablesOf(impasto, 0.2f, 0.5f, 0.5f, 2.0f));
}

TEST(ImpastoObjectTest, PendingModificationIsComputedByTheNextParameterWrite) {
  TTesselImpasto impasto;
  impasto.Initialize();
  impasto.BeginUpdate();
  impasto.SetDiffuse(0.7f);
  impasto.EndUpdate();
  ASSERT_TRUE(impasto.Modified());
  // The pending Modified flag makes even an equal write trigger computation, which clears the
  // flag.
  impasto.SetDiffuse(0.7f);  // equal value, but an earlier change is pending
  EXPECT_FALSE(impasto.Modified());
  EXPECT_TRUE(impasto.CustomLight());
}

TEST(ImpastoObjectTest, LightPositionZAloneGivesOwnTablesWithDefaultContents) {
  TTesselImpasto impasto;
  impasto.Initialize();
  // Z does not affect the light table contents, but a non-default position still switches the
  // object to own tables.
  impasto.SetLightPositionZ(0.5f);
  EXPECT_TRUE(impasto.CustomLight());
  EXPECT_TRUE(HasDefaultContents(impasto));
}

TEST(ImpastoObjectTest, ReturnToDefaultsKeepsOwnTablesAndRefillsThem) {
  TTesselImpasto impasto;
  impasto.Initialize();
  impasto.SetDiffuse(0.9f);
  const auto* own8 = impasto.LightTable8();
  // Going back to the defaults keeps the allocated own tables, refilled with default contents,
  // rather than swapping back to the shared pointers.
  impasto.SetDiffuse(0.5f);
  EXPECT_TRUE(impasto.HasDefaultLight());
  EXPECT_TRUE(impasto.CustomLight());
  EXPECT_EQ(impasto.LightTable8(), own8);
  EXPECT_TRUE(HasDefaultContents(impasto));
}

TEST(ImpastoObjectTest, NaNCountsAsDifferent) {
  TTesselImpasto impasto;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN never compares equal to itself, so each NaN write counts as a change and the value never
  // matches a default.
  impasto.SetLightPositionX(nan);
  EXPECT_TRUE(impasto.Modified());
  impasto.SetModified(false);
  impasto.SetLightPositionX(nan);
  EXPECT_TRUE(impasto.Modified());
  EXPECT_FALSE(impasto.HasDefaultLight());
}

TEST(ImpastoObjectTest, DefaultTestTolerance) {
  struct TCase {
    int Parameter;  // 0..3 light parameter, 4..6 light position
    float Value;
    bool Default;
  };
  // The cases bound an absolute tolerance. 0.99999994, about 6e-8 below 1, passes and 1.0000001,
  // about 1.2e-7 above, fails. A difference of 5e-7 at 5.0 fails, so the bound does not scale with
  // the value.
  const TCase cases[] = {
      {0, 0.01f + 5e-8f, true},  {0, 0.0100003f, false}, {1, 0.50000005f, true},
      {3, 5.0000005f, false},     {4, -0.50000005f, true}, {4, -0.5000003f, false},
      {6, 0.99999994f, true},     {6, 1.0000001f, false},
  };
  for (const auto& c : cases) {
    TTesselImpasto impasto;
    if (c.Parameter < 4)
      impasto.SetLightParameter(c.Parameter, c.Value);
    else
      impasto.SetLightPosition(c.Parameter - 4, c.Value);
    EXPECT_EQ(impasto.HasDefaultLight(), c.Default) << c.Parameter << " " << c.Value;
  }
}

TEST(ImpastoObjectTest, InitializeWithoutCalculationLeavesOwnTablesToTheCaller) {
  TTesselImpasto impasto;
  impasto.SetDiffuse(0.1f);
  // Passing false sets up own tables but leaves their filling to a later Calculate, so Modified
  // stays true.
  impasto.Initialize(false);
  EXPECT_TRUE(impasto.Initialized());
  EXPECT_TRUE(impasto.CustomLight());
  EXPECT_TRUE(impasto.Modified());
  EXPECT_FALSE(IsShared(impasto));
}

TEST(ImpastoObjectTest, AssignCopiesValuesAndTablesWithoutBuilding) {
  TTesselImpasto source;
  source.Initialize();
  source.SetDiffuse(0.8f);
  source.SetLightPositionX(0.25f);
  source.SetVisible(false);
  source.SetAmbient(0.05f);

  TTesselImpasto target;
  // Assign copies parameters, visibility and initialised state. It copies own tables by content
  // into the target's own storage, so the two objects never share buffers, and it leaves the
  // update count at 0.
  target.Assign(&source);
  EXPECT_EQ(target.Ambient(), 0.05f);
  EXPECT_EQ(target.Diffuse(), 0.8f);
  EXPECT_EQ(target.LightPositionX(), 0.25f);
  EXPECT_FALSE(target.Visible());
  EXPECT_TRUE(target.Initialized());
  EXPECT_TRUE(target.CustomLight());
  EXPECT_EQ(target.UpdateCount(), 0);
  EXPECT_TRUE(SameTables(target.LightTable8(), target.LightTable16(), source.LightTable8(),
                         source.LightTable16()));
  EXPECT_NE(target.LightTable8(), source.LightTable8());
}

TEST(ImpastoObjectTest, AssignFromUninitializedSourceCopiesOnlyValues) {
  TTesselImpasto source;
  source.SetHighlight(3.0f);
  TTesselImpasto target;
  // An uninitialised source gives only its values; the target stays uninitialised and shared until
  // its own Initialize.
  target.Assign(&source);
  EXPECT_EQ(target.Highlight(), 3.0f);
  EXPECT_FALSE(target.Initialized());
  EXPECT_TRUE(IsShared(target));
}

TEST(ImpastoObjectTest, AssignOfDefaultsKeepsSharedTables) {
  TTesselImpasto source;
  source.Initialize();
  TTesselImpasto target;
  target.Assign(&source);
  EXPECT_TRUE(target.Initialized());
  EXPECT_TRUE(IsShared(target));
}

TEST(ImpastoObjectTest, AssignFromAnotherClassRaises) {
  struct TOther : TTesselPersistent {};
  TOther other;
  TTesselImpasto target;
  // Both a foreign class and null are rejected with invalid_argument. The update count must be
  // back at 0 afterwards, so a failed Assign leaves no open update.
  EXPECT_THROW(target.Assign(&other), std::invalid_argument);
  EXPECT_THROW(target.Assign(nullptr), std::invalid_argument);
  EXPECT_EQ(target.UpdateCount(), 0);
}

TEST(ImpastoObjectTest, ResetAndZeroPixels) {
  TColorImp8 p8{1, 2, 3};
  TColorImp16 p16{1, 2, 3};
  // Reset puts the slopes at the flat middle (128, or 16448 for 16-bit, both light level 100) and
  // M at 0. Zero sets only M to the channel maximum and leaves X and Y as they were.
  TTesselImpasto::Reset(p8);
  TTesselImpasto::Reset(p16);
  EXPECT_EQ(p8.X, 128);
  EXPECT_EQ(p8.Y, 128);
  EXPECT_EQ(p8.M, 0);
  EXPECT_EQ(p16.X, 16448);
  EXPECT_EQ(p16.Y, 16448);
  EXPECT_EQ(p16.M, 0);
  TTesselImpasto::Zero(p8);
  TTesselImpasto::Zero(p16);
  EXPECT_EQ(p8.M, 255);
  EXPECT_EQ(p16.M, 32768);
  EXPECT_EQ(p16.X, 16448);
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

// Reuses the shared memory fixture, which provides StartManager and the tile cache under test.
class ImpastoMemoryTest : public TesselMemoryTest {};

TEST_F(ImpastoMemoryTest, OwnTablesAreChargedToTheTileCacheAndReturned) {
  StartManager(64 << 20);
  const int64_t before = Cache().LockedMemoryReserved();
  {
    TTesselImpasto impasto;
    impasto.Initialize();
    // An object at the default values must not reserve any locked memory while it uses the shared
    // tables.
    EXPECT_EQ(Cache().LockedMemoryReserved(), before);  // defaults share the tables
    impasto.SetDiffuse(0.6f);
    EXPECT_EQ(Cache().LockedMemoryReserved(), before + 13224594);
    impasto.SetDiffuse(0.7f);  // recomputed in place, charged once
    EXPECT_EQ(Cache().LockedMemoryReserved(), before + 13224594);
  }
  // Destroying the object returns every byte it reserved.
  EXPECT_EQ(Cache().LockedMemoryReserved(), before);
}

}  // namespace
}  // namespace velvorin
