/*
 * Adds the presets migrator, importer and exporter services, their file formats and the preset
 * events types to the types registry. Every format is registered under one shared format
 * interface.
 */
#include "presets/transfer/Registration.h"

#include "presets/transfer/PresetsExporter.h"
#include "presets/transfer/PresetsExporterFormats.h"
#include "presets/transfer/PresetsExporterPBVFormat.h"
#include "presets/transfer/PresetsImporter.h"
#include "presets/transfer/PresetsImporterABRFormat.h"
#include "presets/transfer/PresetsImporterFormats.h"
#include "presets/transfer/PresetsImporterPBVFormat.h"
#include "presets/transfer/PresetEventsItem.h"
#include "presets/transfer/PresetsMigrator.h"
#include "services/TypesRegistry.h"

namespace velvorin {

namespace {

// Each format is registered as a singleton under its own type name, so several share one service
// interface.
template <class TService, class TFormat>
void AddFormat() {
  TTypesRegistry::Add<TService, TFormat>(TypeNameOf<TFormat>()).AsSingleton();
}

}  // namespace

void RegisterPresetsTransferTypes() {
  // Not shared: the start-up step holds the one it is given.
  TTypesRegistry::Add<IPresetsMigrator, TPresetsMigrator>();

  TTypesRegistry::Add<IPresetsImporter, TPresetsImporter>().AsSingleton();
  // Seven import formats are registered. The exporter gets five, with no ABR or custom shape
  // format.
  AddFormat<IPresetsImporterFormat, TPresetsImporterPBVFormat>();
  AddFormat<IPresetsImporterFormat, TPresetsImporterABRFormat>();
  AddFormat<IPresetsImporterFormat, TPresetsImporterCBRFormat>();
  AddFormat<IPresetsImporterFormat, TPresetsImporterPAPFormat>();
  AddFormat<IPresetsImporterFormat, TPresetsImporterIMSFormat>();
  AddFormat<IPresetsImporterFormat, TPresetsImporterGRDFormat>();
  AddFormat<IPresetsImporterFormat, TPresetsImporterVSHFormat>();

  TTypesRegistry::Add<IPresetsExporter, TPresetsExporter>().AsSingleton();
  AddFormat<IPresetsExporterFormat, TPresetsExporterPBVFormat>();
  AddFormat<IPresetsExporterFormat, TPresetsExporterPAPFormat>();
  AddFormat<IPresetsExporterFormat, TPresetsExporterIMSFormat>();
  AddFormat<IPresetsExporterFormat, TPresetsExporterCBRFormat>();
  AddFormat<IPresetsExporterFormat, TPresetsExporterGRDFormat>();

  RegisterPresetEventsItems();
  // The executor is registered under its type name but not as a singleton.
  TTypesRegistry::Add<IEventsExecutor, TPresetEventsExecutor>(TypeNameOf<TPresetEventsExecutor>());
  TTypesRegistry::Add<IEventsPresetSource, TPresetEventsSource>().AsSingleton();
}

}  // namespace velvorin
