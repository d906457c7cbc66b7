/*
 * Builds and serves the light and vertex lookup tables that impasto compositing reads, and manages
 * whether each TTesselImpasto uses the process-wide tables or its own. The shared tables live in
 * static storage and are filled once, on first read, under std::call_once. An object points at the
 * shared tables until its lighting leaves the default. AllocateLightTables then gives it its own
 * pair, charged to the tile cache, and FreeLightTables returns them and the charge. Initialize
 * must run before Calculate does anything. Setters recalculate at once unless an update is in
 * progress.
 */
#include "tessel/Impasto.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "tessel/Logger.h"
#include "tessel/LowLevel.h"
#include "tessel/MemoryManager.h"
#include "tessel/TileCache.h"

namespace velvorin {

namespace {

// Process-wide tables. Static storage: the 16-bit light table alone is 13 MB,
// and untouched pages cost nothing until the tables are built.
TTesselImpastoLightTable8 GDefaultLightTable8;
TTesselImpastoLightTable16 GDefaultLightTable16;
TTesselImpastoVertextTable8 GVertexTable8;
TTesselImpastoVertextTable16 GVertexTable16;
// Each built on its first reader (or by the start-up worker that warms them): a
// document made, or painted without relief, pays for none, and an 8-bit one never for
// the 16-bit table.
std::once_flag GDefaultLight8Built;
std::once_flag GDefaultLight16Built;
std::once_flag GVertexTablesBuilt;

// Round half to even of a double, clamped into 0..full (NaN gives 0).
inline int RoundClamped(double V, int Full) {
  // std::nearbyint uses the current rounding mode, round-to-nearest-even by default, so 2.5 gives
  // 2 and 3.5 gives 4; the negated test sends both negatives and NaN to 0.
  const double r = std::nearbyint(V);
  if (!(r > 0.0)) return 0;
  if (r > Full) return Full;
  return static_cast<int>(r);
}

// Charges go to the tile cache of the process-wide memory manager, so that
// the cache shrinks instead of overrunning the memory limit. Without an
// initialised manager (tools, tests) nothing is charged.
TTesselTileCache* ChargedCache() {
  TTesselCustomMemoryManager* manager = TTesselCustomMemoryManager::Instance();
  return manager ? manager->Cache() : nullptr;
}

bool Differs(float A, float B) { return !(A == B); }  // NaN on either side differs

// Absolute tolerances used by HasDefaultLight; Near64 compares the float coordinates widened to
// double.
bool Near32(float A, float B) { return std::fabs(A - B) <= 1e-7f; }
bool Near64(double A, double B) { return std::fabs(A - B) <= 1e-7; }

}  // namespace

namespace {

void BuildDefaultLightTable(std::once_flag& Built, TTesselImpastoLightTable8* Table8,
                            TTesselImpastoLightTable16* Table16) {
  // Only the non-null table is filled, so the 8-bit and 16-bit shared tables each have their own
  // once_flag and neither build pays for the other. Concurrent first readers wait for the one
  // build. If it exits by exception the flag stays unset and the next reader builds again.
  std::call_once(Built, [&] {
    CalculateLightTables(TTesselImpasto::DefaultAmbient, TTesselImpasto::DefaultDiffuse,
                         TTesselImpasto::DefaultSpecular, TTesselImpasto::DefaultHighlight,
                         TTesselImpasto::DefaultLightPosition, Table8, Table16);
  });
}

void BuildVertexTables() {
  std::call_once(GVertexTablesBuilt, [] {
    // (i - 127.5) * 2/255 maps 0 to -1, 255 to +1 and 128 to about +0.0039; no entry is exactly 0.
    for (int i = 0; i <= 255; ++i) GVertexTable8.Values[i] = static_cast<float>((i - 127.5) * 0.00784313725490196);
    // The odd-sized 16-bit range has a true centre: 0 gives -1, 16384 gives 0 and 32768 gives +1,
    // in steps of 1/16384.
    for (int i = 0; i <= 32768; ++i) GVertexTable16.Values[i] = static_cast<float>((i - 16384) * 0.00006103515625);
  });
}

}  // namespace

// Each accessor builds before returning, so a reference obtained here always points at a filled
// table.
const TTesselImpastoLightTable8& ImpastoDefaultLightTable8() {
  BuildDefaultLightTable(GDefaultLight8Built, &GDefaultLightTable8, nullptr);
  return GDefaultLightTable8;
}
const TTesselImpastoLightTable16& ImpastoDefaultLightTable16() {
  BuildDefaultLightTable(GDefaultLight16Built, nullptr, &GDefaultLightTable16);
  return GDefaultLightTable16;
}
const TTesselImpastoVertextTable8& ImpastoVertexTable8() {
  BuildVertexTables();
  return GVertexTable8;
}
const TTesselImpastoVertextTable16& ImpastoVertexTable16() {
  BuildVertexTables();
  return GVertexTable16;
}

float ImpastoLightFactor(int Level, float Ambient, float Diffuse, float Specular, float Highlight) {
  // Worked at level 100 with the default parameters: f = 1, f^5 = 1, sum 0.01 + 0.5 + 0.5 = 1.01,
  // minus 1 gives 0.01, halved gives 0.005, a slight brightening. Each step runs in double and is
  // rounded to float before the next.
  const float f = static_cast<float>(Level / 100.0);
  const float p = PowerSingle(f, Highlight);
  float s = static_cast<float>(double(Ambient) + double(Diffuse) * double(f) + double(Specular) * double(p));
  s = static_cast<float>(double(s) - 1.0);
  return static_cast<float>(double(s) * 0.5);
}

void CalculateLightTables(float Ambient, float Diffuse, float Specular, float Highlight,
                          const TVector3& /*lightPosition*/, TTesselImpastoLightTable8* Table8,
                          TTesselImpastoLightTable16* Table16) {
  // One row per light level, 201 in all; the factor l is computed once per row and shared by every
  // channel value in it.
  for (int i = 0; i <= ImpastoMaxLightLevel; ++i) {
    const double l = ImpastoLightFactor(i, Ambient, Diffuse, Specular, Highlight);
    if (Table8) {
      uint8_t* row = Table8->Rows[i];
      for (int j = 0; j <= 255; ++j) {
        // m is the channel scaled to 0..1 (j / 255), rounded to float as v is. With l = 0.005 and
        // j = 128, m ≈ 0.50196 and v ≈ 0.50196 + 0.005 × 0.75098 ≈ 0.50572, and v × 255 ≈ 128.96
        // rounds to 129.
        const double m = static_cast<float>(j * 0.00392156862745098);
        const double v = static_cast<float>(m + l * ((m + 1.0) / 2.0));
        // Values above full scale are clamped: j = 255 at l = 0.005 gives v = 1.005, about 256.3
        // before clamping, stored as 255.
        row[j] = static_cast<uint8_t>(RoundClamped(v * 255.0, 255));
      }
    }
    if (Table16) {
      uint16_t* row = Table16->Rows[i];
      for (int j = 0; j <= 32768; ++j) {
        // The 16-bit scale tops out at 32768, so m = j / 32768 and full is 32768.
        const double m = static_cast<float>(j * 0.000030517578125);
        const double v = static_cast<float>(m + l * ((m + 1.0) / 2.0));
        row[j] = static_cast<uint16_t>(RoundClamped(v * 32768.0, 32768));
      }
    }
  }
}

int ImpastoLightLevel(float Nx, float Ny, const TVector3& LightPosition) {
  const float v = EngineLightLevel(TVector2{Nx, Ny}, TVector2{LightPosition.X, LightPosition.Y});
  // Rounded as in RoundClamped but limited to the row range 0..200; negatives and NaN give row 0.
  const double level = std::nearbyint(static_cast<double>(v));
  if (!(level > 0.0)) return 0;
  if (level > ImpastoMaxLightLevel) return ImpastoMaxLightLevel;
  return static_cast<int>(level);
}

// --- TTesselImpasto ---

// The shared tables are not built here but by their first reader.
TTesselImpasto::TTesselImpasto() {
  // Pointers only: the shared tables may still be unbuilt, and LightTable8/LightTable16 ignore
  // these fields until the object owns tables.
  FLightTable8 = &GDefaultLightTable8;
  FLightTable16 = &GDefaultLightTable16;
}

// Returns this object's own tables and their charge, if it has any; shared tables are left alone.
TTesselImpasto::~TTesselImpasto() { FreeLightTables(); }

void TTesselImpasto::InitImpastoGlobals() {
  ImpastoDefaultLightTable8();
  ImpastoDefaultLightTable16();
  // The two accessor calls build the light tables; the vertex tables share one flag, so both are
  // built together.
  BuildVertexTables();
}

// All four parameters and all three coordinates must lie within 1e-7 of their defaults; any larger
// difference rules out the shared tables.
bool TTesselImpasto::HasDefaultLight() const {
  return Near32(FAmbient, DefaultAmbient) && Near32(FDiffuse, DefaultDiffuse) &&
         Near32(FSpecular, DefaultSpecular) && Near32(FHighlight, DefaultHighlight) &&
         Near64(FLightPosition.X, DefaultLightPosition.X) &&
         Near64(FLightPosition.Y, DefaultLightPosition.Y) &&
         Near64(FLightPosition.Z, DefaultLightPosition.Z);
}

void TTesselImpasto::AllocateLightTables() {
  // Without own tables the pointers lead to the shared ones, which are not ours
  // to keep. Both blocks are obtained before anything changes, so a failed
  // allocation leaves the object as it was.
  std::unique_ptr<TTesselImpastoLightTable8> table8;
  std::unique_ptr<TTesselImpastoLightTable16> table16;
  // A table is allocated when the object does not own tables yet (its pointers then lead to the
  // shared ones) or when it owns tables but lacks this one.
  if (!FCustomLight || !FLightTable8) table8.reset(new TTesselImpastoLightTable8);
  if (!FCustomLight || !FLightTable16) table16.reset(new TTesselImpastoLightTable16);
  if (TTesselTileCache* cache = ChargedCache()) {
    const int64_t size = (table8 ? int64_t(sizeof(TTesselImpastoLightTable8)) : 0) +
                         (table16 ? int64_t(sizeof(TTesselImpastoLightTable16)) : 0);
    // Charged only for the blocks just allocated and added to any earlier charge, so
    // FreeLightTables returns the whole sum at once.
    cache->LockMemory(size);
    FChargedCache = cache;
    FChargedMemory += size;
  }
  // Ownership passes to the fields only after charging; an exception from LockMemory frees both
  // blocks through unique_ptr.
  if (table8) FLightTable8 = table8.release();
  if (table16) FLightTable16 = table16.release();
  FCustomLight = true;
}

void TTesselImpasto::FreeLightTables() {
  if (FCustomLight) {
    delete FLightTable8;
    delete FLightTable16;
    FLightTable8 = nullptr;
    FLightTable16 = nullptr;
    // Returned only to the cache that was charged, should the engine's memory
    // manager have been replaced meanwhile.
    if (FChargedMemory > 0 && FChargedCache == ChargedCache()) {
      try {
        // A failed return is logged and swallowed, so it cannot escape the destructor that calls
        // this.
        FChargedCache->UnLockMemory(FChargedMemory);
      } catch (const std::exception& e) {
        TTesselLogger::Error(&e, "TTesselImpasto.FreeLightTables");
      }
    }
    FChargedCache = nullptr;
    FChargedMemory = 0;
  }
  // Afterwards LightTable8/LightTable16 fall back to the shared tables.
  FCustomLight = false;
}

void TTesselImpasto::Recalculate() {
  // Only own tables are rewritten; the shared tables are never recomputed after their first build,
  // so an object at default lighting just clears FModified.
  if (FCustomLight)
    CalculateLightTables(FAmbient, FDiffuse, FSpecular, FHighlight, FLightPosition, FLightTable8,
                         FLightTable16);
  FModified = false;
}

void TTesselImpasto::Initialize(bool DoCalculate) {
  // Runs once per object; a later call, including the one from Assign, leaves the tables as they
  // are.
  if (FInitialized) return;
  // An object that already owns tables keeps them even when its lighting is back at the default.
  if (!HasDefaultLight() || FCustomLight) {
    AllocateLightTables();
    FInitialized = true;
    if (DoCalculate) Recalculate();
  } else {
    // Points at the shared tables without building them; the first LightTable8/LightTable16 call
    // builds them.
    FLightTable8 = &GDefaultLightTable8;
    FLightTable16 = &GDefaultLightTable16;
    FInitialized = true;
  }
}

void TTesselImpasto::Calculate() {
  // Before Initialize, changes only mark the object modified; Initialize(true) computes the tables
  // later.
  if (!FInitialized) return;
  // Lighting has left the default: own tables are made so the shared ones are never written.
  if (!HasDefaultLight() && !FCustomLight) AllocateLightTables();
  Recalculate();
}

float TTesselImpasto::GetLightPosition(int Index) const {
  switch (Index) {
    case 0: return FLightPosition.X;
    case 1: return FLightPosition.Y;
    case 2: return FLightPosition.Z;
    default: throw std::out_of_range("TTesselImpasto.GetLightPosition: index out of range");
  }
}

void TTesselImpasto::SetLightPosition(int Index, float Value) {
  float* component = nullptr;
  switch (Index) {
    case 0: component = &FLightPosition.X; break;
    case 1: component = &FLightPosition.Y; break;
    case 2: component = &FLightPosition.Z; break;
    default: throw std::out_of_range("TTesselImpasto.SetLightPosition: index out of range");
  }
  // An equal value sets no flag and starts no recalculation. Differs treats NaN as unequal, so
  // writing NaN always counts as a change.
  if (!Differs(*component, Value)) return;
  *component = Value;
  FModified = true;
  // Inside an update the recalculation waits, and FModified stays set for a later call.
  if (UpdateCount() == 0) Calculate();
}

void TTesselImpasto::SetLightParameter(int Index, float Value) {
  float* parameter = nullptr;
  switch (Index) {
    case 0: parameter = &FAmbient; break;
    case 1: parameter = &FDiffuse; break;
    case 2: parameter = &FSpecular; break;
    case 3: parameter = &FHighlight; break;
    default: throw std::out_of_range("TTesselImpasto.SetLightParameter: index out of range");
  }
  if (Differs(*parameter, Value)) {
    *parameter = Value;
    FModified = true;
  }
  // Also fires when an earlier change left FModified set, such as a value set during an update,
  // even if this call changes nothing.
  if (FModified && UpdateCount() == 0) Calculate();
}

void TTesselImpasto::Assign(const TTesselPersistent* Source) {
  const auto* other = dynamic_cast<const TTesselImpasto*>(Source);
  if (!other) throw std::invalid_argument("Cannot assign to a TTesselImpasto");
  if (other == this) return;
  // Fields are written directly, not through the setters, so the copy starts no Calculate of its
  // own.
  InsideUpdate(*this, [&] {
    FAmbient = other->FAmbient;
    FDiffuse = other->FDiffuse;
    FSpecular = other->FSpecular;
    FHighlight = other->FHighlight;
    FLightPosition = other->FLightPosition;
    FVisible = other->FVisible;
    if (other->FInitialized) {
      // Without calculation: own tables are filled by the copy that follows.
      Initialize(false);
      if (FCustomLight) {
        std::memcpy(FLightTable8, other->FLightTable8, sizeof(TTesselImpastoLightTable8));
        std::memcpy(FLightTable16, other->FLightTable16, sizeof(TTesselImpastoLightTable16));
      }
    }
  });
}

void TTesselImpasto::Reset(TColorImp8& Color) { Color = TColorImp8{128, 128, 0}; }
void TTesselImpasto::Reset(TColorImp16& Color) { Color = TColorImp16{16448, 16448, 0}; }
void TTesselImpasto::Zero(TColorImp8& Color) { Color = TColorImp8{128, 128, 255}; }
void TTesselImpasto::Zero(TColorImp16& Color) { Color = TColorImp16{16448, 16448, 32768}; }

}  // namespace velvorin
