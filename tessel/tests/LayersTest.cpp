/*
 * Tests layer collections and guide collections. A TTesselLayerCollection owns its layers: adding,
 * inserting, reordering through SetIndex, deleting, freeing or moving a layer keeps the
 * collection's list and each layer's index consistent. Change, destroy, hit-test and mouse events
 * go through handlers set on a collection or a layer. Assign rebuilds the layers with the source's
 * classes through ClassType. TNamedLayer and TDerivedLayer show that this, and the destroy
 * notification, still work for subclasses. The guide tests cover index-checked reads and writes.
 */
#include "tessel/Layers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tessel/Guides.h"

namespace velvorin {
namespace {

// A layer kind of a higher subsystem, for class-preserving copies.
class TNamedLayer : public TTesselPositionedLayer {
 public:
  using TTesselPositionedLayer::TTesselPositionedLayer;
  TTesselLayerClass ClassType() const override { return &LayerClass<TNamedLayer>; }
  // Copies its own field only when the source is also a TNamedLayer, then lets the base class copy
  // and validate the rest.
  void Assign(const TTesselPersistent* Source) override {
    if (const auto* named = dynamic_cast<const TNamedLayer*>(Source)) Name = named->Name;
    TTesselPositionedLayer::Assign(Source);
  }
  std::string Name;
};

// Snapshot of the collection's current order, for comparing against an expected pointer list.
std::vector<TTesselCustomLayer*> Order(const TTesselLayerCollection& Layers) {
  std::vector<TTesselCustomLayer*> order;
  for (int32_t i = 0; i < Layers.Count(); ++i) order.push_back(Layers.Items(i));
  return order;
}

TEST(LayerCollectionTest, LayersJoinAtTheEndAndKnowTheirIndex) {
  TTesselLayerCollection layers;
  auto* a = layers.Add<TTesselCustomLayer>();
  auto* b = layers.Add<TTesselPositionedLayer>();
  EXPECT_EQ(layers.Count(), 2);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_TRUE(a->Visible());
  EXPECT_EQ(a->LayerCollection(), &layers);
  // A layer made with a null collection has index -1, and index changes on it are ignored.
  TTesselCustomLayer loose(nullptr);
  EXPECT_EQ(loose.Index(), -1);
  loose.SetIndex(3);  // nothing without a collection
  EXPECT_EQ(loose.Index(), -1);
}

TEST(LayerCollectionTest, IndexIsClamped) {
  struct TCase {
    int32_t Layer, Value;
    std::vector<int> Expected;  // original positions in the new order
  };
  // Out-of-range targets clamp: 99 moves layer 0 to the last slot and -4 moves layer 2 to the
  // first. Moving a layer to its own index changes nothing.
  const TCase cases[] = {
      {0, 99, {1, 2, 0}}, {2, -4, {2, 0, 1}}, {1, 1, {0, 1, 2}}, {0, 1, {1, 0, 2}},
  };
  for (const auto& c : cases) {
    TTesselLayerCollection layers;
    std::vector<TTesselCustomLayer*> original;
    for (int i = 0; i < 3; ++i) original.push_back(layers.Add<TTesselCustomLayer>());
    original[size_t(c.Layer)]->SetIndex(c.Value);
    std::vector<TTesselCustomLayer*> expected;
    for (int i : c.Expected) expected.push_back(original[size_t(i)]);
    EXPECT_EQ(Order(layers), expected) << c.Layer << " to " << c.Value;
  }
}

TEST(LayerCollectionTest, BringToFrontAndSendToBack) {
  TTesselLayerCollection layers;
  auto* a = layers.Add<TTesselCustomLayer>();
  auto* b = layers.Add<TTesselCustomLayer>();
  auto* c = layers.Add<TTesselCustomLayer>();
  a->BringToFront();
  EXPECT_EQ(Order(layers), (std::vector<TTesselCustomLayer*>{b, c, a}));
  a->SendToBack();
  EXPECT_EQ(Order(layers), (std::vector<TTesselCustomLayer*>{a, b, c}));
  // Insert creates a layer of the given class at position 1 and shifts later layers back.
  auto* d = layers.Insert(1, &LayerClass<TTesselCustomLayer>);
  EXPECT_EQ(Order(layers), (std::vector<TTesselCustomLayer*>{a, d, b, c}));
  EXPECT_EQ(layers.UpdateCount(), 0);
}

TEST(LayerCollectionTest, FreeingLayersAndCollections) {
  int destroyed = 0;
  std::vector<int64_t> order;
  {
    TTesselLayerCollection layers;
    for (int i = 0; i < 3; ++i) {
      auto* layer = layers.Add<TTesselCustomLayer>();
      layer->SetTag(i);
      // The handler captures the layer pointer to check that the sender is that same layer while
      // it is being destroyed.
      layer->SetOnDestroy([&, layer](TTesselPersistent* Sender) {
        EXPECT_EQ(Sender, layer);
        ++destroyed;
        order.push_back(layer->Tag());
      });
    }
    layers.Delete(1);
    EXPECT_EQ(layers.Count(), 2);
    EXPECT_EQ(destroyed, 1);
    // Deleting a layer directly unlinks it from its collection, so Count drops without going
    // through Delete.
    delete layers.Items(0);  // a freed layer leaves its collection
    EXPECT_EQ(layers.Count(), 1);
    EXPECT_THROW(layers.Delete(5), std::out_of_range);
  }
  EXPECT_EQ(destroyed, 3);
  // Layer 1 went by Delete, layer 0 by delete, and layer 2 when the collection left scope.
  EXPECT_EQ(order, (std::vector<int64_t>{1, 0, 2}));

  TTesselLayerCollection layers;
  for (int i = 0; i < 3; ++i) layers.Add<TTesselCustomLayer>()->SetTag(i);
  order.clear();
  for (int i = 0; i < 3; ++i)
    layers.Items(i)->SetOnDestroy([&](TTesselPersistent* S) {
      order.push_back(static_cast<TTesselCustomLayer*>(S)->Tag());
    });
  // Clear destroys layers from the last index to the first.
  layers.Clear();
  EXPECT_EQ(order, (std::vector<int64_t>{2, 1, 0}));
  EXPECT_EQ(layers.Count(), 0);
}

// A layer of a derived class, whose own part must still be there when OnDestroy fires.
class TDerivedLayer : public TTesselCustomLayer {
 public:
  using TTesselCustomLayer::TTesselCustomLayer;
  TTesselLayerClass ClassType() const override { return &LayerClass<TDerivedLayer>; }
};

// The handlers see the whole layer, as a derived class, before its destruction starts.
TEST(LayerCollectionTest, OnDestroyFiresBeforeDestructionStarts) {
  TTesselLayerCollection layers;
  int whole = 0;
  auto watch = [&](TTesselCustomLayer* Layer) {
    // dynamic_cast succeeds only while the TDerivedLayer part still exists. Counting successes
    // proves each handler ran before the derived destructor.
    Layer->SetOnDestroy([&](TTesselPersistent* Sender) { whole += dynamic_cast<TDerivedLayer*>(Sender) != nullptr; });
  };
  for (int i = 0; i < 4; ++i) watch(layers.Add<TDerivedLayer>());
  layers.Delete(0);
  layers.Items(0)->Free();
  EXPECT_EQ(whole, 2);
  layers.Clear();
  EXPECT_EQ(whole, 4);
}

TEST(LayerCollectionTest, MovingALayerBetweenCollections) {
  TTesselLayerCollection first, second;
  auto* a = first.Add<TTesselCustomLayer>();
  auto* b = first.Add<TTesselCustomLayer>();
  second.Add<TTesselCustomLayer>();
  // Moving a layer removes it from the first collection and appends it to the second. Moving it
  // again to the collection it is already in changes nothing.
  a->SetLayerCollection(&second);
  EXPECT_EQ(Order(first), (std::vector<TTesselCustomLayer*>{b}));
  EXPECT_EQ(second.Count(), 2);
  EXPECT_EQ(a->Index(), 1);
  a->SetLayerCollection(&second);
  EXPECT_EQ(second.Count(), 2);
}

TEST(LayerCollectionTest, ChangeNotifications) {
  TTesselLayerCollection layers;
  int changes = 0;
  layers.SetOnChange([&](TTesselPersistent* Sender) {
    EXPECT_EQ(Sender, &layers);
    ++changes;
  });
  // Adding a layer does not fire the collection's change handler.
  auto* layer = layers.Add<TTesselPositionedLayer>();
  EXPECT_EQ(changes, 0);
  layer->SetLocation({1, 2, 3, 4});
  EXPECT_EQ(changes, 1);
  layer->SetScaled(true);
  layer->SetScaled(true);  // unchanged: nothing
  EXPECT_EQ(changes, 2);
  layer->SetVisible(false);  // no notification of its own
  EXPECT_EQ(changes, 2);
  layer->SetLocation({0, 0, 1, 1});  // invisible layers do not notify
  EXPECT_EQ(changes, 2);
  TTesselPositionedLayer loose(nullptr);
  loose.SetLocation({0, 0, 1, 1});
  EXPECT_EQ(changes, 2);
}

TEST(LayerCollectionTest, LocationIsNormalised) {
  TTesselPositionedLayer layer(nullptr);
  // The two corners are swapped as needed so that left <= right and top <= bottom.
  layer.SetLocation({10, 20, 0, 5});
  EXPECT_EQ(layer.Location(), (TFloatRect{0, 5, 10, 20}));
}

TEST(LayerCollectionTest, HitTestInViewCoordinates) {
  TTesselLayerCollection layers;
  TTesselCoordXForm xform{131072, 131072, 5, 7, 32768, 32768};
  layers.SetCoordXForm(&xform);
  auto* layer = layers.Add<TTesselPositionedLayer>();
  layer->SetLocation({1, 1, 3, 3});
  EXPECT_TRUE(layer->HitTest(2, 2));  // unscaled: the location itself
  EXPECT_FALSE(layer->HitTest(8, 10));
  layer->SetScaled(true);
  // The expected rectangle maps each corner x to 2x + 5 and y to 2y + 7, so (1,1)-(3,3) becomes
  // (7,9)-(11,13).
  EXPECT_EQ(layer->GetAdjustedLocation(), (TFloatRect{7, 9, 11, 13}));
  struct TCase {
    int32_t X, Y;
    bool Hit;
  };
  // Hits include the left and top edges (7, 9) but exclude the right and bottom (11 and 13). The
  // test is half-open.
  const TCase cases[] = {{8, 10, true}, {11, 10, false}, {7, 9, true}, {10, 12, true}, {6, 10, false}, {8, 13, false}};
  for (const auto& c : cases) EXPECT_EQ(layer->HitTest(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
  // Without a transform a scaled layer falls back to its plain location.
  layers.SetCoordXForm(nullptr);
  EXPECT_TRUE(layer->HitTest(2, 2));
}

TEST(LayerCollectionTest, HitTestHandlerMayOverrule) {
  TTesselCustomLayer layer(nullptr);
  // With no location and no handler a plain layer accepts any point. A handler gets the final say
  // through its Passed argument.
  EXPECT_TRUE(layer.HitTest(-100, 5));
  layer.SetOnHitTest([](TTesselPersistent*, int32_t X, int32_t, bool& Passed) { Passed = X > 0; });
  EXPECT_FALSE(layer.HitTest(-100, 5));
  EXPECT_TRUE(layer.HitTest(1, 5));
}

TEST(LayerCollectionTest, MouseHandlersReceiveFloats) {
  TTesselCustomLayer layer(nullptr);
  std::vector<std::string> calls;
  layer.SetOnMouseDown([&](TTesselPersistent* S, TTesselMouseButton B, TTesselShiftState Sh, float X, float Y) {
    calls.push_back("down " + std::to_string(int(B)) + " " + std::to_string(Sh) + " " + std::to_string(X) + " " +
                    std::to_string(Y));
  });
  layer.SetOnMouseMove([&](TTesselPersistent*, TTesselShiftState, float X, float Y) {
    calls.push_back("move " + std::to_string(X + Y));
  });
  // Integer coordinates reach the handlers as floats, and the button reaches them as its enum
  // value: Right is 1.
  layer.MouseDown(TTesselMouseButton::Right, 3, 4, -5);
  layer.MouseMove(0, 1, 2);
  layer.MouseUp(TTesselMouseButton::Left, 0, 1, 2);  // no handler: nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"down 1 3 4.000000 -5.000000", "move 3.000000"}));
}

TEST(LayerCollectionTest, AssignRecreatesLayersOfTheSameClasses) {
  TTesselLayerCollection source;
  auto* named = source.Add<TNamedLayer>();
  named->Name = "Paper";
  named->SetLocation({1, 2, 3, 4});
  named->SetBorder(2);
  named->SetTag(42);
  auto* plain = source.Add<TTesselCustomLayer>();
  plain->SetVisible(false);
  source.Add<TTesselPositionedLayer>()->SetScaled(true);

  TTesselLayerCollection target;
  // The target's existing layer is dropped; afterwards it holds only copies of the source's three
  // layers.
  target.Add<TTesselCustomLayer>();
  target.Assign(&source);
  ASSERT_EQ(target.Count(), 3);
  auto* copy = dynamic_cast<TNamedLayer*>(target.Items(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "Paper");
  EXPECT_EQ(copy->Location(), (TFloatRect{1, 2, 3, 4}));
  EXPECT_EQ(copy->Border(), 2);
  EXPECT_EQ(copy->Tag(), 42);
  EXPECT_EQ(typeid(*target.Items(1)), typeid(TTesselCustomLayer));
  EXPECT_FALSE(target.Items(1)->Visible());
  ASSERT_NE(dynamic_cast<TTesselPositionedLayer*>(target.Items(2)), nullptr);
  EXPECT_TRUE(static_cast<TTesselPositionedLayer*>(target.Items(2))->Scaled());
  EXPECT_EQ(target.UpdateCount(), 0);

  // SetItems copies the source layer's values into the existing item rather than replacing the
  // pointer, so the item now has tag 42 and is visible.
  target.SetItems(1, named);  // the write accessor assigns
  EXPECT_EQ(target.Items(1)->Tag(), 42);
  EXPECT_TRUE(target.Items(1)->Visible());
  TTesselGuidesCollection guides;
  EXPECT_THROW(target.Assign(&guides), std::invalid_argument);
  EXPECT_THROW(plain->Assign(&guides), std::invalid_argument);
}

// ---- Guides ----------------------------------------------------------------------

TEST(GuidesCollectionTest, AddReadWriteDelete) {
  TTesselGuidesCollection guides;
  EXPECT_EQ(guides.Add(TTesselGuideOrientation::Vertical, 10), 0);
  EXPECT_EQ(guides.Add(TTesselGuideOrientation::Horizontal, -3), 1);
  EXPECT_EQ(guides.Count(), 2);
  EXPECT_EQ(guides.Items(1), (TTesselGuideItem{TTesselGuideOrientation::Horizontal, -3}));
  guides.SetItems(0, {TTesselGuideOrientation::Horizontal, 99});
  EXPECT_EQ(guides.Items(0).Position, 99);

  // Deleting an out-of-range index on guides is silently ignored, unlike layers.Delete.
  guides.Delete(5);
  guides.Delete(-1);
  EXPECT_EQ(guides.Count(), 2);
  for (int32_t index : {5, 2, -1}) {
    try {
      guides.Items(index);
      ADD_FAILURE() << index;
    } catch (const std::out_of_range& e) {
      // The same message is expected for indices above the range as for -1.
      EXPECT_STREQ(e.what(), "Argument, Index, must be >= 0");
    }
    EXPECT_THROW(guides.SetItems(index, {}), std::out_of_range);
  }
  guides.Delete(0);
  EXPECT_EQ(guides.Items(0).Position, -3);
  guides.Clear();
  EXPECT_EQ(guides.Count(), 0);
}

}  // namespace
}  // namespace velvorin
