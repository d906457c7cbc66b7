#pragma once
// The user's operations on presets, one service per kind, shared by the preset
// manager, the preset boxes' menus and the brush palette. Each operation asks its own
// questions (names, confirmations, the save and move dialogs), checks names for
// clashes, and hands the change to the kind's library; an id that names nothing, a
// read-only preset where the operation refuses it, Cancel or No change nothing.
// The Can* tests enable menu items and buttons. Called on the main thread.
#include "document/operations/Gradient.h"
#include "platform/GUID.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/PresetLibrary.h"

namespace velvorin {

// Brush categories and variants; Can* accept a category id as well as a variant id.
class IPresetManagerBrushesHelper {
 public:
  virtual ~IPresetManagerBrushesHelper() = default;
  virtual bool CanRename(const TGUID& PresetID) = 0;
  // Never the last category, nor the last variant of a category.
  virtual bool CanDelete(const TGUID& PresetID) = 0;
  virtual bool CanSave(const TGUID& PresetID) = 0;
  virtual void RenameCategory(const TGUID& CategoryID) = 0;
  virtual void RenameVariant(const TGUID& VariantID) = 0;
  virtual void DeleteCategory(const TGUID& CategoryID) = 0;
  virtual void DeleteVariant(const TGUID& VariantID) = 0;
  virtual void SetDefaultVariant(const TGUID& VariantID) = 0;
  // Without a question.
  virtual void RestoreDefaultVariant(const TGUID& VariantID) = 0;
  virtual void RestoreAllDefaultVariants() = 0;
  virtual void MoveVariant(const TGUID& VariantID) = 0;
  // A writable copy (of read-only variants too) under a new name; the copy becomes active.
  virtual void SaveVariantAs(const TGUID& VariantID) = 0;
  virtual void ArrangeCategory(const TGUID& CategoryID, TBrushLibraryArrangePosition NewPos) = 0;
  virtual void ArrangeVariant(const TGUID& VariantID, TBrushLibraryArrangePosition NewPos) = 0;
};

// Rename, delete and arrange, alike for every item library.
class IPresetManagerItemHelper {
 public:
  virtual ~IPresetManagerItemHelper() = default;
  virtual bool CanRename(const TGUID& PresetID) = 0;
  // Never the last item of a library.
  virtual bool CanDelete(const TGUID& PresetID) = 0;
  virtual void Rename(const TGUID& PresetID) = 0;
  virtual void Delete(const TGUID& PresetID) = 0;
  virtual void Arrange(const TGUID& PresetID, TPresetLibraryArrangePosition NewPos) = 0;
};

// Captured brush tips: captured from the active document's selection or generated.
class IPresetManagerCapturedHelper : public IPresetManagerItemHelper {
 public:
  // A selection on a pixel layer of the active document.
  virtual bool CanCapture() = 0;
  virtual void Capture() = 0;
  virtual void Generate() = 0;
};

class IPresetManagerPaperHelper : public IPresetManagerItemHelper {
 public:
  virtual bool CanCapture() = 0;
  virtual void Capture() = 0;
  // A copy (of read-only papers too) under a new name; the copy becomes active.
  virtual void SaveAs(const TGUID& PresetID) = 0;
};

class IPresetManagerImagestampHelper : public IPresetManagerItemHelper {
 public:
  // As for captured tips, and the layer's pixels in RGBA8 or RGBA16.
  virtual bool CanCapture() = 0;
  virtual void Capture() = 0;
};

class IPresetManagerGradientHelper : public IPresetManagerItemHelper {
 public:
  virtual bool CanCapture() = 0;
  // A pixel layer active in the active document, selection or not.
  virtual bool CanMap() = 0;
  virtual void Capture() = 0;
  virtual void SaveAs(const TGUID& PresetID) = 0;
  // The active layer's colours through the gradient, from the foreground to the background colour.
  virtual void Map(const TGUID& PresetID) = 0;
  // Through the gradient editor; read-only gradients too.
  virtual void Edit(const TGUID& PresetID) = 0;
};

class IPresetManagerCustomShapeHelper : public IPresetManagerItemHelper {};

// The gradient editor, modal on the main thread: edits Data in place; true on OK.
class IGradientEditorForm {
 public:
  virtual ~IGradientEditorForm() = default;
  virtual bool Show(TGradientData& Data) = 0;
};

}  // namespace velvorin
