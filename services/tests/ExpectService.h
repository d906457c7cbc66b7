#pragma once
// Checks one container registration: the service resolves to its class, as one
// shared object for a singleton and as a new one on each call otherwise.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "platform/Container.h"

namespace velvorin::testing {

template <class TService, class TClass>
void ExpectService(TContainer& Container, bool Singleton, const std::string& Name = {}) {
  SCOPED_TRACE(typeid(TClass).name());
  const auto first = Container.Resolve<TService>(Name), second = Container.Resolve<TService>(Name);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<TClass*>(first.get()), nullptr);
  EXPECT_EQ(first == second, Singleton);
}

}  // namespace velvorin::testing
