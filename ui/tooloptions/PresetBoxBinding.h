#pragma once
// Binds a preset box of an option panel to a preset library: the box lists the
// library's items by identifier with their translated names and pictures, shows the
// active item, and a choice in the box makes its item the active one. The library is
// reached through a small table of functions, so one binding serves gradients,
// custom shapes and any other kind.
#include <QImage>
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GUID.h"
#include "presets/interfaces/PresetLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "ui/dialogs/interfaces/PresetSelector.h"

class QSize;

namespace velvorin {

class IColors;
class IGradientLibrary;
class TQDLPresetComboBox;
class TToolOptionsFrame;
struct TToolOptionServices;

// A preview surface (bytes blue, green, red, alpha) as an image; null for none.
QImage PresetImage(std::unique_ptr<TBitmapSurface> Surface);

struct TPresetBoxSource {
  // "gradient", "custom shape": the kind named in the log.
  std::string Kind;
  std::function<std::vector<TGUID>()> Ids;
  // The item's name; false for an identifier the library does not hold.
  std::function<bool(const TGUID&, std::string&)> Name;
  std::function<TGUID()> GetActive;
  std::function<void(const TGUID&)> SetActive;
  // The picture of one item with the given settings.
  std::function<std::unique_ptr<TBitmapSurface>(const TGUID&, const TPreviewSettings&)> Preview;
  // The settings of the picture on the box itself at the given size.
  std::function<TPreviewSettings(TPreviewSize)> BoxSettings;
};

// The items, names and active item of any preset library.
template <class TLibrary>
TPresetBoxSource LibrarySource(std::string Kind, std::shared_ptr<TLibrary> Library) {
  TPresetBoxSource source;
  source.Kind = std::move(Kind);
  source.Ids = [Library] {
    std::vector<TGUID> ids;
    if (Library)
      for (const auto& item : Library->Items()) ids.push_back(item->Id());
    return ids;
  };
  source.Name = [Library](const TGUID& Id, std::string& Name) {
    const auto item = Library ? Library->GetItem(Id) : nullptr;
    if (item) Name = item->GetName();
    return item != nullptr;
  };
  source.GetActive = [Library] { return Library ? Library->GetActiveItem() : TGUID{}; };
  source.SetActive = [Library](const TGUID& Id) {
    if (Library) Library->SetActiveItem(Id);
  };
  return source;
}

// What every box of one kind shares through the selector service: the drop-down's view
// style and size, the menu of the box's menu button, the hint and the minimum size.
struct TPresetBoxSelector {
  std::shared_ptr<IPresetManagerSelectorHelper> Helper;
  TPresetManagerSelector Selector = TPresetManagerSelector::Gradient;
  // A double-click on the box's picture adds a button choosing its preset to a custom
  // palette; custom shapes have no such command.
  bool DoubleClickAsCommand = false;
};

// The selector of a kind of box with the double-click the kind has.
TPresetBoxSelector PresetBoxSelector(std::shared_ptr<IPresetManagerSelectorHelper> Helper,
                                     TPresetManagerSelector Selector);

class TPresetBoxBinding : public QObject {
 public:
  // Made as the box's child; the box's item events are set here, and with a selector
  // helper its drop-down, menu button, double-click, hint and minimum size as well.
  TPresetBoxBinding(TQDLPresetComboBox* Box, TPresetBoxSource Source, TPresetBoxSelector Selector = {});

  // The box shows the library's active item and its picture again; reaches nothing back.
  void UpdateBox();

 private:
  void BindSelector();

  TQDLPresetComboBox* FBox;
  TPresetBoxSource FSource;
  TPresetBoxSelector FSelector;
  TPreviewSettings FItemSettings = TPreviewSettings::Default();
  int FUpdateCount = 0;
};

// A preset box of the option bars' look (list style, menu button only), bound to Source
// and Selector, in the panel's Custom row RowName; null when the panel has no such
// place. Hint is the tooltip when there is no selector helper to give it. Box, when
// given, is the box to place (a texture box); it is freed when there is no place.
TQDLPresetComboBox* AttachPresetBox(TToolOptionsFrame& Frame, const std::string& RowName, int Width,
                                    const std::string& Hint, TPresetBoxSource Source,
                                    TPresetBoxSelector Selector = {}, TQDLPresetComboBox* Box = nullptr);

// The gradients, whose box shows the chosen gradient in the current colours.
TPresetBoxSource GradientBoxSource(std::shared_ptr<IGradientLibrary> Library, std::shared_ptr<IPresetPreview> Preview,
                                   std::shared_ptr<IColors> Colors);

// Puts a bound preset box into each preset box place of the panel ("GradientBox",
// "CustomShapeBox") whose library the services hold; a place without one stays empty.
void AttachPresetBoxes(TToolOptionsFrame& Frame, const TToolOptionServices& Services);

}  // namespace velvorin
