// The engine's registration: one engine for every caller.
#include <gtest/gtest.h>

#include "paintcore/PaintCore.h"
#include "paintcore/Registration.h"
#include "platform/Container.h"
#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

// The singleton registry is cleared first so that types registered by other tests cannot decide
// what resolves; two Resolve calls returning the same pointer show that the engine is registered
// as one shared instance of TPaintCore.
TEST(PaintCoreRegistrationTest, TheContainerGivesOneEngine) {
  TTypesRegistry::Instance().Clear();
  RegisterPaintCoreTypes();
  TContainer container;
  TTypesRegistry::Instance().CopyInto(container);
  const std::shared_ptr<IPaintCore> first = container.Resolve<IPaintCore>();
  const std::shared_ptr<IPaintCore> second = container.Resolve<IPaintCore>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_FALSE(first->IsPainting());
  EXPECT_NE(dynamic_cast<TPaintCore*>(first.get()), nullptr);
}

}  // namespace
}  // namespace velvorin
