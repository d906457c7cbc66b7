/*
 * Tests a dependency-injection container: types are registered against an interface, optionally
 * under a name, and Resolve builds them on demand, passing constructor arguments listed in each
 * class's TInject alias. A TArrayOf entry in that alias receives every registration of the
 * interface. RegisterType returns an index that AsSingleton takes to turn that registration from a
 * fresh object per Resolve into one shared object. Some tests call Build before resolving and
 * others resolve straight away.
 */
#include "platform/Container.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace velvorin {
namespace {

// One interface with two implementations, so that name-keyed registrations can be told apart by
// the Name each object returns.
struct IGreeter {
  virtual ~IGreeter() = default;
  virtual std::string Name() const = 0;
};
struct TEnglish : IGreeter {
  std::string Name() const override { return "TEnglish"; }
};
struct TGerman : IGreeter {
  std::string Name() const override { return "TGerman"; }
};

struct IChoir {
  virtual ~IChoir() = default;
  virtual size_t Size() const = 0;
};
// The TArrayOf<IGreeter> in TInject asks the container to pass one vector holding every IGreeter
// registration; Size reports how many arrived.
struct TChoir : IChoir {
  using TInject = velvorin::TInject<TArrayOf<IGreeter>>;
  explicit TChoir(std::vector<std::shared_ptr<IGreeter>> Members) : Members(std::move(Members)) {}
  size_t Size() const override { return Members.size(); }
  std::vector<std::shared_ptr<IGreeter>> Members;
};

// The destructors below push through this pointer without checking it, so it must point at a live
// vector whenever a TFirst or TSecond is destroyed.
std::vector<std::string>* GDestroyed = nullptr;
struct ICounter {
  virtual ~ICounter() = default;
};
struct TFirst : ICounter {
  ~TFirst() override { GDestroyed->push_back("first"); }
};
// Resolving TSecond makes the container create its ICounter argument first, which here is the
// TFirst registration.
struct TSecond : ICounter {
  using TInject = velvorin::TInject<ICounter>;
  explicit TSecond(std::shared_ptr<ICounter> First) : First(std::move(First)) {}
  ~TSecond() override { GDestroyed->push_back("second"); }
  std::shared_ptr<ICounter> First;
};

TEST(Container, NamesResolveTheirOwnImplementation) {
  TContainer c;
  c.RegisterType<IGreeter, TEnglish>("TEnglish");
  c.RegisterType<IGreeter, TGerman>("TGerman");
  c.Build();
  EXPECT_EQ(c.Resolve<IGreeter>("TGerman")->Name(), "TGerman");
  EXPECT_EQ(c.Resolve<IGreeter>("TEnglish")->Name(), "TEnglish");
  EXPECT_TRUE(c.IsRegistered<IGreeter>("TGerman"));
  EXPECT_FALSE(c.IsRegistered<IGreeter>("TFrench"));
  EXPECT_THROW(c.Resolve<IGreeter>("TFrench"), EContainerError);
  // IChoir is not registered in this test, so an unnamed lookup fails as well.
  EXPECT_THROW(c.Resolve<IChoir>(), EContainerError);
}

TEST(Container, ArrayParameterReceivesEveryImplementationInOrder) {
  TContainer c;
  c.RegisterType<IGreeter, TEnglish>("TEnglish");
  c.RegisterType<IGreeter, TGerman>("TGerman");
  c.RegisterType<IChoir, TChoir>();
  // Members come in registration order: TEnglish was registered first, so it is at index 0.
  auto choir = std::dynamic_pointer_cast<TChoir>(c.Resolve<IChoir>());
  ASSERT_EQ(choir->Size(), 2u);
  EXPECT_EQ(choir->Members[0]->Name(), "TEnglish");
  EXPECT_EQ(choir->Members[1]->Name(), "TGerman");
}

TEST(Container, TransientGivesNewObjectsSingletonOne) {
  TContainer c;
  c.RegisterType<IGreeter, TEnglish>();
  const size_t index = c.RegisterType<IChoir, TChoir>();
  c.AsSingleton(index);
  // Comparing the shared_ptrs compares object identity: two transient resolves give two objects.
  EXPECT_NE(c.Resolve<IGreeter>(), c.Resolve<IGreeter>());
  EXPECT_EQ(c.Resolve<IChoir>(), c.Resolve<IChoir>());
}

TEST(Container, InstancesResolveAsRegistered) {
  TContainer c;
  auto english = std::make_shared<TEnglish>();
  c.RegisterInstance<IGreeter>(english);
  EXPECT_EQ(c.Resolve<IGreeter>().get(), english.get());
}

TEST(Container, SingletonsReleasedNewestFirst) {
  std::vector<std::string> destroyed;
  GDestroyed = &destroyed;
  {
    TContainer c;
    c.AsSingleton(c.RegisterType<ICounter, TFirst>());
    c.AsSingleton(c.RegisterType<TSecond, TSecond>());
    // Leaving this scope destroys the container and with it both singletons.
    c.Resolve<TSecond>();  // creates TFirst, then TSecond
  }
  ASSERT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(destroyed[0], "second");
  EXPECT_EQ(destroyed[1], "first");
  GDestroyed = nullptr;
}

TEST(Container, ConcurrentResolutionMakesOneSingleton) {
  TContainer c;
  c.AsSingleton(c.RegisterType<IGreeter, TEnglish>());
  c.Build();
  std::vector<std::thread> threads;
  // One slot per thread, so no two threads write the same element.
  std::vector<IGreeter*> seen(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 1000; ++i) seen[t] = c.Resolve<IGreeter>().get();
    });
  for (auto& t : threads) t.join();
  // Every thread must have seen the same singleton, so concurrent first resolves created only one.
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
}  // namespace velvorin
