/*
 * Builds the host's parts in dependency order, each later one holding references to earlier ones,
 * and publishes the object through an atomic pointer for Instance.
 */
#include "pluginhost/core/PluginInterface.h"

#include <atomic>

namespace velvorin {

namespace {
std::atomic<TPluginInterface*> PluginInterface{nullptr};
}  // namespace

TPluginInterface::TPluginInterface()
    : FBlocks(std::make_unique<TPluginBlocks>()),
      FRegistry(std::make_unique<TPluginRegistry>()),
      FLoader(std::make_unique<TPluginLoader>(*FRegistry, *FBlocks)),
      FMainBlock(std::make_unique<TPluginMainBlockFactory>(*FBlocks)),
      FRegisterBlock(std::make_unique<TPluginRegisterBlockFactory>(*FBlocks, *FRegistry, *FLoader, *FMainBlock)) {
  PluginInterface.store(this);
}

TPluginInterface::~TPluginInterface() {
  // Freed in reverse order of construction, so no part outlives what it references.
  FRegisterBlock.reset();
  FMainBlock.reset();
  FLoader.reset();
  FRegistry.reset();
  FBlocks.reset();
  TPluginInterface* self = this;
  // Clears the global only if it still points at this object, leaving a newer instance published.
  PluginInterface.compare_exchange_strong(self, nullptr);
}

TPluginInterface* TPluginInterface::Instance() { return PluginInterface.load(); }

}  // namespace velvorin
