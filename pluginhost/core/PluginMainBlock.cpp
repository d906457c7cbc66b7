/*
 * Builds the main block plug-ins receive and publishes its factory in a process-wide atomic, so
 * the block's plain function pointers can reach the block table. The constructor fills the block,
 * files it under PLG_BLOCK_MAIN and then publishes itself. Until a factory is published, GetBlock
 * answers null and SetBlock answers PLG_RESULT_EXCEPTION.
 */
#include "pluginhost/core/PluginMainBlock.h"

#include <atomic>

#include "pluginhost/core/PluginBlocks.h"

namespace velvorin {

namespace {

std::atomic<TPluginMainBlockFactory*> MainBlockFactory{nullptr};

// A table lookup without a handler: it cannot raise.
void* GetBlock(int32_t ID) {
  TPluginMainBlockFactory* factory = MainBlockFactory.load();
  // Asking for the main block through the main block itself answers null.
  if (factory == nullptr || ID == PLG_BLOCK_MAIN) return nullptr;
  return factory->Blocks().GetBlockPtr(ID);
}

int32_t SetBlock(int32_t ID, void* Block) {
  TPluginMainBlockFactory* factory = MainBlockFactory.load();
  // IDs below PLG_BLOCK_FIRST_CUSTOM are refused, so a plug-in can only add blocks in the custom
  // range.
  if (factory == nullptr || ID < PLG_BLOCK_FIRST_CUSTOM) return PLG_RESULT_EXCEPTION;
  return factory->Blocks().Add(ID, Block, false) ? PLG_RESULT_OK : PLG_RESULT_EXCEPTION;
}

}  // namespace

TPluginMainBlockFactory::TPluginMainBlockFactory(TPluginBlocks& Blocks) : FBlocks(Blocks) {
  FBlock.BlockVersion = 1;
  FBlock.GetBlock = &GetBlock;
  FBlock.SetBlock = &SetBlock;
  FBlocks.Add(PLG_BLOCK_MAIN, &FBlock, false);
  MainBlockFactory.store(this);
}

TPluginMainBlockFactory::~TPluginMainBlockFactory() {
  TPluginMainBlockFactory* self = this;
  // Clears the pointer only if it still names this object, so a factory published later stays
  // reachable.
  MainBlockFactory.compare_exchange_strong(self, nullptr);
}

TPluginMainBlockFactory* TPluginMainBlockFactory::Instance() { return MainBlockFactory.load(); }

}  // namespace velvorin
