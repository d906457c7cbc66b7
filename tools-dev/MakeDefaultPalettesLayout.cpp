// Writes the shipped default palette layout, "Palettes Layouts/Default.xml", into the
// standard folder named on the command line. The arrangement is made by the docking
// framework itself on an offscreen window, so the file always matches what the
// program's layout loader reads.
#include <QApplication>
#include <filesystem>
#include <iostream>

#include "presets/libraries/PalettesLayoutXMLWriter.h"
#include "ui/palettes/DefaultLayout.h"

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::cerr << "usage: velvorin_make_default_palettes_layout <Standard folder>\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(Argc, Argv);
  const velvorin::TPalettesLayoutValues layout = velvorin::MakeDefaultPalettesLayout();
  if (layout.empty()) {
    std::cerr << "the default palette layout came out empty\n";
    return 1;
  }
  const std::filesystem::path folder = std::filesystem::path(Argv[1]) / "Palettes Layouts";
  std::filesystem::create_directories(folder);
  velvorin::TPalettesLayoutXMLWriter writer("Default", velvorin::DefaultPalettesLayoutID(), layout);
  if (!writer.WriteFile((folder / "Default.xml").string())) {
    std::cerr << "cannot write " << (folder / "Default.xml").string() << "\n";
    return 1;
  }
  return 0;
}
