#pragma once
// Lighting of impasto relief: a fixed light model with four parameters and a
// light position, compiled into lookup tables that the Merge compositors read.
// Documents at the default lighting share one pair of process-wide tables; a
// document whose lighting differs gets its own pair, charged to the tile cache.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "tessel/ColorTypes.h"
#include "tessel/ThreadPersistent.h"

namespace velvorin {

class TTesselTileCache;

struct TVector3 {
  float X;
  float Y;
  float Z;
};

constexpr int ImpastoMaxLightLevel = 200;  // light levels run 0..200: 201 rows

// First index: light level; second: the channel value to be lit.
struct TTesselImpastoLightTable8 {
  uint8_t Rows[ImpastoMaxLightLevel + 1][256];
};
struct TTesselImpastoLightTable16 {
  uint16_t Rows[ImpastoMaxLightLevel + 1][32769];
};
// Slope component (0..255 or 0..32768) to -1..+1.
struct TTesselImpastoVertextTable8 {
  float Values[256];
};
struct TTesselImpastoVertextTable16 {
  float Values[32769];
};
static_assert(sizeof(TTesselImpastoLightTable8) == 51456);
static_assert(sizeof(TTesselImpastoLightTable16) == 13173138);
static_assert(sizeof(TTesselImpastoVertextTable8) == 1024);
static_assert(sizeof(TTesselImpastoVertextTable16) == 131076);

using pTesselImpastoLightTable8 = TTesselImpastoLightTable8*;
using pTesselImpastoLightTable16 = TTesselImpastoLightTable16*;
using pTesselImpastoVertextTable8 = const TTesselImpastoVertextTable8*;
using pTesselImpastoVertextTable16 = const TTesselImpastoVertextTable16*;

// The shared tables, built on first use. Never written after they are built.
const TTesselImpastoLightTable8& ImpastoDefaultLightTable8();
const TTesselImpastoLightTable16& ImpastoDefaultLightTable16();
const TTesselImpastoVertextTable8& ImpastoVertexTable8();
const TTesselImpastoVertextTable16& ImpastoVertexTable16();

// The light model at a level (0..200): l = (Ambient + Diffuse * f + Specular *
// f^Highlight - 1) / 2 with f = level / 100. A lit channel c becomes
// c + l * (c + full) / 2, so a negative l darkens and a positive l brightens.
float ImpastoLightFactor(int Level, float Ambient, float Diffuse, float Specular, float Highlight);

// Fills the tables from the light model; a null table is skipped. The light
// position does not enter the tables.
void CalculateLightTables(float Ambient, float Diffuse, float Specular, float Highlight,
                          const TVector3& LightPosition, TTesselImpastoLightTable8* Table8,
                          TTesselImpastoLightTable16* Table16);

// Light level 0..200 of a relief slope (nx, ny in -1..+1) under the light
// position. A level above 200 (possible when |X| + |Y| of the light exceeds 1)
// is clamped to the last table row.
int ImpastoLightLevel(float Nx, float Ny, const TVector3& LightPosition);

class TTesselImpasto : public TTesselPersistent {
 public:
  static constexpr float DefaultAmbient = 0.01f;
  static constexpr float DefaultDiffuse = 0.5f;
  static constexpr float DefaultSpecular = 0.5f;
  static constexpr float DefaultHighlight = 5.0f;
  static constexpr TVector3 DefaultLightPosition{-0.5f, -0.5f, 1.0f};
  // Bytes charged to the tile cache for one pair of own light tables.
  static constexpr int64_t OwnTablesSize =
      int64_t(sizeof(TTesselImpastoLightTable8)) + int64_t(sizeof(TTesselImpastoLightTable16));

  TTesselImpasto();
  ~TTesselImpasto() override;

  void Initialize(bool DoCalculate = true);
  void Calculate();

  // Copies another impasto object's lighting (tables copied, never rebuilt).
  // Any other source cannot be assigned and raises.
  void Assign(const TTesselPersistent* Source);

  float GetLightPosition(int Index) const;
  void SetLightPosition(int Index, float Value);
  void SetLightParameter(int Index, float Value);

  float Ambient() const { return FAmbient; }
  float Diffuse() const { return FDiffuse; }
  float Specular() const { return FSpecular; }
  float Highlight() const { return FHighlight; }
  void SetAmbient(float V) { SetLightParameter(0, V); }
  void SetDiffuse(float V) { SetLightParameter(1, V); }
  void SetSpecular(float V) { SetLightParameter(2, V); }
  void SetHighlight(float V) { SetLightParameter(3, V); }

  const TVector3& LightPosition() const { return FLightPosition; }
  float LightPositionX() const { return FLightPosition.X; }
  float LightPositionY() const { return FLightPosition.Y; }
  float LightPositionZ() const { return FLightPosition.Z; }
  void SetLightPositionX(float V) { SetLightPosition(0, V); }
  void SetLightPositionY(float V) { SetLightPosition(1, V); }
  void SetLightPositionZ(float V) { SetLightPosition(2, V); }

  bool Modified() const { return FModified; }
  void SetModified(bool V) { FModified = V; }
  bool Initialized() const { return FInitialized; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool V) { FVisible = V; }
  bool CustomLight() const { return FCustomLight; }

  // Own tables, or the shared ones, built by the first call that reads them (after
  // that a plain load per call: the compositors ask for every pixel).
  const TTesselImpastoLightTable8* LightTable8() const {
    if (FCustomLight) return FLightTable8;
    static const TTesselImpastoLightTable8* const shared = &ImpastoDefaultLightTable8();
    return shared;
  }
  const TTesselImpastoLightTable16* LightTable16() const {
    if (FCustomLight) return FLightTable16;
    static const TTesselImpastoLightTable16* const shared = &ImpastoDefaultLightTable16();
    return shared;
  }
  pTesselImpastoVertextTable8 VertexTable8() const {
    static const pTesselImpastoVertextTable8 shared = &ImpastoVertexTable8();
    return shared;
  }
  pTesselImpastoVertextTable16 VertexTable16() const {
    static const pTesselImpastoVertextTable16 shared = &ImpastoVertexTable16();
    return shared;
  }

  bool HasDefaultLight() const;

  // The pixel without relief.
  static void Reset(TColorImp8& Color);
  static void Reset(TColorImp16& Color);
  // A flat relief of full coverage.
  static void Zero(TColorImp8& Color);
  static void Zero(TColorImp16& Color);

  // Builds the shared tables once per process (a start-up worker warms them); later
  // calls do nothing.
  static void InitImpastoGlobals();

 private:
  void AllocateLightTables();
  void FreeLightTables();
  void Recalculate();

  float FAmbient = DefaultAmbient;
  float FDiffuse = DefaultDiffuse;
  float FSpecular = DefaultSpecular;
  float FHighlight = DefaultHighlight;
  TVector3 FLightPosition = DefaultLightPosition;
  bool FModified = false;
  bool FInitialized = false;
  pTesselImpastoLightTable8 FLightTable8 = nullptr;
  pTesselImpastoLightTable16 FLightTable16 = nullptr;
  bool FVisible = true;
  bool FCustomLight = false;
  // What this object charged to which tile cache, returned when its tables go.
  TTesselTileCache* FChargedCache = nullptr;
  int64_t FChargedMemory = 0;
};

}  // namespace velvorin
