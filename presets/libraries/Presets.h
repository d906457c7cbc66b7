/*
 * The presets facade holds nine library pointers and has no logic of its own. Its constructor
 * takes one shared pointer per library interface. TInject lists the same nine interface types in
 * the same order as the constructor's parameters. Each accessor hands out the pointer it stored.
 * Registration makes the facade a singleton, so every caller reaches the same library objects
 * through it.
 */
#pragma once
// The presets facade: keeps the one shared instance of every library for its life.
#include "platform/Container.h"
#include "presets/interfaces/Presets.h"

namespace velvorin {

// Adding a library takes four matching changes: an entry in TInject, a constructor parameter in
// the matching place, a field and an accessor.
class TPresets : public IPresets {
 public:
  using TInject = velvorin::TInject<IDocumentSizePresets, IBrushLibrary, ICapturedLibrary, IPaperLibrary,
                                    IImagestampLibrary, IGradientLibrary, IColorSetLibrary, IPalettesLayoutLibrary,
                                    ICustomShapeLibrary>;
  // Each pointer is moved into its field. A null pointer is stored as given and is later returned
  // unchanged by its accessor.
  TPresets(std::shared_ptr<IDocumentSizePresets> DocumentSizePresets, std::shared_ptr<IBrushLibrary> BrushLibrary,
           std::shared_ptr<ICapturedLibrary> CapturedLibrary, std::shared_ptr<IPaperLibrary> PaperLibrary,
           std::shared_ptr<IImagestampLibrary> ImagestampLibrary, std::shared_ptr<IGradientLibrary> GradientLibrary,
           std::shared_ptr<IColorSetLibrary> ColorSetLibrary, std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout,
           std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary)
      : FDocumentSizePresets(std::move(DocumentSizePresets)),
        FBrushLibrary(std::move(BrushLibrary)),
        FCapturedLibrary(std::move(CapturedLibrary)),
        FPaperLibrary(std::move(PaperLibrary)),
        FImagestampLibrary(std::move(ImagestampLibrary)),
        FGradientLibrary(std::move(GradientLibrary)),
        FColorSetLibrary(std::move(ColorSetLibrary)),
        FPalettesLayout(std::move(PalettesLayout)),
        FCustomShapeLibrary(std::move(CustomShapeLibrary)) {}

  // Each accessor returns a copy of the shared pointer, so the caller shares ownership of the same
  // library object and does not get a copy of the library.
  std::shared_ptr<IDocumentSizePresets> DocumentSizes() override { return FDocumentSizePresets; }
  std::shared_ptr<IBrushLibrary> Brushes() override { return FBrushLibrary; }
  std::shared_ptr<ICapturedLibrary> Captured() override { return FCapturedLibrary; }
  std::shared_ptr<IPaperLibrary> Paper() override { return FPaperLibrary; }
  std::shared_ptr<IImagestampLibrary> Imagestamp() override { return FImagestampLibrary; }
  std::shared_ptr<IGradientLibrary> Gradient() override { return FGradientLibrary; }
  std::shared_ptr<IColorSetLibrary> ColorSet() override { return FColorSetLibrary; }
  std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() override { return FPalettesLayout; }
  std::shared_ptr<ICustomShapeLibrary> CustomShape() override { return FCustomShapeLibrary; }

 private:
  std::shared_ptr<IDocumentSizePresets> FDocumentSizePresets;
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ICapturedLibrary> FCapturedLibrary;
  std::shared_ptr<IPaperLibrary> FPaperLibrary;
  std::shared_ptr<IImagestampLibrary> FImagestampLibrary;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
  std::shared_ptr<IColorSetLibrary> FColorSetLibrary;
  std::shared_ptr<IPalettesLayoutLibrary> FPalettesLayout;
  std::shared_ptr<ICustomShapeLibrary> FCustomShapeLibrary;
};

}  // namespace velvorin
