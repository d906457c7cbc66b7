/*
 * Converts between layer blend modes or colour tags and the item positions of the controls that
 * show them, by a linear search over two constant tables. Each lookup takes the first match in
 * table order, so the order of the entries settles every ambiguous case.
 */
#include "ui/palettes/layers/LayerTables.h"

#include <utility>

namespace velvorin {

namespace {

using M = TTesselBlendMode;

// Every mode and its item index, in this order: the first match wins both ways, so
// "Linear burn" stands for Substractive and -1 reads back as Raw.
constexpr std::pair<M, int> LayerBlendModes[] = {
    {M::Raw, -1},         {M::Blend, 0},      {M::Multiply, 2},     {M::Darken, 1},      {M::ColorBurn, 7},
    {M::LinearBurn, -1},  {M::Lighten, 3},    {M::Screen, 4},       {M::ColorDodge, 9},  {M::LinearDodge, -1},
    {M::Overlay, 17},     {M::SoftLight, 11}, {M::HardLight, 10},   {M::VividLight, -1}, {M::LinearLight, -1},
    {M::PinLight, -1},    {M::HardMix, -1},   {M::Difference, 5},   {M::Exclusion, 6},   {M::Additive, -1},
    {M::Reflect, -1},     {M::Glow, -1},      {M::Heat, -1},        {M::Freeze, -1},     {M::Average, 16},
    {M::BrightLight, -1}, {M::Negation, -1},  {M::Substractive, 8}, {M::Color, 12},      {M::Hue, 13},
    {M::Saturation, 14},  {M::Luminance, 15}, {M::Custom, -1}};

// The colour tags by tag index; the ten entries line up with the ten names of LayerColorNames, so
// one tag picks both its colour and its text.
constexpr TLayerColor LayerColors[] = {
    {false, 0, 0, 0},     {true, 74, 132, 255}, {true, 255, 74, 74},  {true, 74, 255, 74},   {true, 74, 74, 255},
    {true, 255, 255, 74}, {true, 255, 74, 255}, {true, 74, 255, 255}, {true, 230, 230, 230}, {true, 0, 0, 0}};

}  // namespace

const std::vector<std::string>& LayerBlendModeNames() {
  // Built once, on the first call, and kept for the program's life. A text's position is the item
  // index that LayerBlendModes pairs with a mode: 2 is "Multiply".
  static const std::vector<std::string> names{"Normal",     "Darken",     "Multiply",   "Lighten",     "Screen",
                                              "Difference", "Exclusion",  "Color burn", "Linear burn", "Color dodge",
                                              "Hard light", "Soft light", "Color",      "Hue",         "Saturation",
                                              "Luminosity", "Average",    "Overlay"};
  return names;
}

const std::vector<std::string>& LayerColorNames() {
  static const std::vector<std::string> names{"None",   "Light blue", "Red",  "Green",      "Blue",
                                              "Yellow", "Magenta",    "Cyan", "Light gray", "Black"};
  return names;
}

// Multiply gives 2; a mode listed with -1, such as Custom, gives -1; only a mode absent from the
// table reaches the 0.
int BlendModeToIndex(TTesselBlendMode Mode) {
  for (const auto& [mode, index] : LayerBlendModes)
    if (mode == Mode) return index;
  return 0;
}

// Index 4 gives Screen; an index no entry carries, such as 18, falls through to Blend.
TTesselBlendMode IndexToBlendMode(int Index) {
  for (const auto& [mode, index] : LayerBlendModes)
    if (index == Index) return mode;
  return M::Blend;
}

int LayerColorToIndex(const TLayerColor& Color) {
  for (int tag = 0; tag < int(std::size(LayerColors)); ++tag)
    if (LayerColors[tag] == Color) return tag;
  return -1;
}

// Both 10 and -1 give LayerColors[0].
TLayerColor IndexToLayerColor(int Index) {
  return Index >= 0 && Index < int(std::size(LayerColors)) ? LayerColors[Index] : LayerColors[0];
}

}  // namespace velvorin
