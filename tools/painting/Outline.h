#pragma once
// The outline a painting tool shows under the pointer: a circle of the brush size
// (Basic) or the true contour of the current dab, scaled and turned like the view
// (Precise), drawn with inverted pixels. The tool keeps one outline object, which
// keeps at most one overlay on one document window. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "paintcore/PaintSettings.h"
#include "tools/Overlay.h"
#include "tools/painting/Preferences.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TPaintCore;

// What an outline needs of a tool: the paint settings of its dab for the cursor (no
// document, no pressure).
class IPaintingToolCursorSource {
 public:
  virtual ~IPaintingToolCursorSource() = default;
  virtual TPaintCorePaintSettings GetCursorSettings() = 0;
};

inline constexpr TPoint PaintingToolNoPosition{INT32_MAX, INT32_MAX};

class TPaintingToolOutlineOverlay : public TBaseToolOverlay {
 public:
  explicit TPaintingToolOutlineOverlay(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {}
  void Initialize(TPaintCore* PaintCore, IPaintingToolCursorSource* Source) {
    FPaintCore = PaintCore;
    FSource = Source;
  }
  void Draw(int32_t X, int32_t Y, bool DoRepaint);
  void Clear(bool DoRepaint);
  // The brush changed: the next Draw reads it anew.
  void Invalidate();
  void Repaint();
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;
  const TPoint& Position() const { return FPosition; }

 protected:
  virtual void CheckView() = 0;
  virtual TRect GetRect(const TPoint& P) const = 0;
  // Draws at FPosition; the returned area is what was drawn.
  virtual void PaintOutline(TTesselBackBuffer& Buffer) = 0;

  TPaintCore* FPaintCore = nullptr;
  IPaintingToolCursorSource* FSource = nullptr;
  TPoint FPosition = PaintingToolNoPosition;
  float FScale = -1;
  TRect FLastUpdateRect;
};

// A circle of the brush size at the view scale.
class TPaintingToolOutlineBasicOverlay : public TPaintingToolOutlineOverlay {
 public:
  using TPaintingToolOutlineOverlay::TPaintingToolOutlineOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TPaintingToolOutlineBasicOverlay>; }

 protected:
  void CheckView() override;
  TRect GetRect(const TPoint& P) const override;
  void PaintOutline(TTesselBackBuffer& Buffer) override;

 private:
  uint16_t FBrushSize = 0;
};

// The dab's contour, pixel by pixel.
class TPaintingToolOutlinePreciseOverlay : public TPaintingToolOutlineOverlay {
 public:
  using TPaintingToolOutlineOverlay::TPaintingToolOutlineOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TPaintingToolOutlinePreciseOverlay>; }
  const std::vector<TPoint>& Contour() const { return FPoints; }

 protected:
  void CheckView() override;
  TRect GetRect(const TPoint& P) const override;
  void PaintOutline(TTesselBackBuffer& Buffer) override;

 private:
  void BuildContour();

  int32_t FAngle = 0;
  std::vector<TPoint> FPoints;
  TSize FBrushSize;
};

// The contour of a 16-bit dab mask: the pixels above 4112 with at least one of their
// four neighbours not above it (a neighbour outside the mask counts as 0), row by row.
std::vector<TPoint> PaintingToolDabContour(const uint16_t* Mask, int32_t Width, int32_t Height);

class TPaintingToolOutline {
 public:
  // The overlay class of each style; the eraser and the clone stamp show the precise
  // outline for Basic too.
  using TStyleClasses = std::function<TTesselOverlayClass(TPaintingToolOutlineStyle Style)>;
  static TTesselOverlayClass BrushStyleClass(TPaintingToolOutlineStyle Style);
  static TTesselOverlayClass PreciseStyleClass(TPaintingToolOutlineStyle Style);

  TPaintingToolOutline(std::shared_ptr<IDocuments> Documents, TPaintCore* PaintCore,
                       IPaintingToolCursorSource* Source, TStyleClasses StyleClasses);
  ~TPaintingToolOutline();

  void SetStyle(TPaintingToolOutlineStyle Style);
  TPaintingToolOutlineStyle Style() const { return FStyle; }
  void Show(int32_t DocumentID);
  void Draw(int32_t DocumentID, int32_t X, int32_t Y);
  void Hide(int32_t DocumentID);
  void Rebuild(int32_t DocumentID);
  void Remove(int32_t DocumentID);
  int32_t DocumentID() const { return FDocumentID; }
  TPaintingToolOutlineOverlay* Overlay() const { return FOverlay; }

 private:
  void CreateOverlay(int32_t DocumentID);
  void FreeOverlay();

  TPaintingToolOutlineStyle FStyle = TPaintingToolOutlineStyle::None;
  TPaintingToolOutlineOverlay* FOverlay = nullptr;
  int32_t FDocumentID = -1;
  TPoint FLastUpdatePos{-2147483647, -2147483647};
  std::shared_ptr<IDocuments> FDocuments;
  TPaintCore* FPaintCore;
  IPaintingToolCursorSource* FSource;
  TStyleClasses FStyleClasses;
};

}  // namespace velvorin
