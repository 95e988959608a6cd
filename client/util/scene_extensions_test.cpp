/*
 * Builds small object trees under one root and checks the order of the component search, the
 * clearing of children, and the parent and contents of copies. Each test starts with a fresh
 * runtime and root.
 */
#include "client/util/scene_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

using ::testing::ElementsAre;

// The id tells tags apart in the expected order, and Copyable lets Duplicate carry the tag to the
// copy.
struct Tag : Copyable<Tag> {
  explicit Tag(int id_) : id(id_) {}
  int id;
};

std::vector<int> Ids(const std::vector<Tag*>& tags) {
  std::vector<int> ids;
  for (const Tag* tag : tags) ids.push_back(tag->id);
  return ids;
}

class SceneExtensionsTest : public ::testing::Test {
 protected:
  // Declared before root because members are initialized in this order and root is created in the
  // runtime.
  testing::TestRuntime rt;
  GameObject* root = GameObject::Create("Root");
};

TEST_F(SceneExtensionsTest, ComponentsInChildrenListsDescendantsBeforeEachChild) {
  root->AddComponent<Tag>(0);  // t itself is left out
  GameObject* a = GameObject::Create("A", root);
  GameObject* a1 = GameObject::Create("A1", a);
  GameObject* a2 = GameObject::Create("A2", a);
  GameObject* b = GameObject::Create("B", root);
  a->AddComponent<Tag>(1);
  a1->AddComponent<Tag>(11);
  a2->AddComponent<Tag>(12);
  a2->AddComponent<Tag>(13);
  b->AddComponent<Tag>(2);
  b->SetActive(false);  // inactive objects count too
  // A comes first: 11 from A1, 12 and 13 from A2 in the order added, then A's own 1. B has nothing
  // below it and gives 2.
  EXPECT_THAT(Ids(Extensions::ComponentsInChildren<Tag>(root->transform())),
              ElementsAre(11, 12, 13, 1, 2));
}

TEST_F(SceneExtensionsTest, ClearChildrenDestroysEveryChild) {
  for (int i = 0; i < 3; ++i) GameObject::Create("Row", root);
  Extensions::ClearChildren(root->transform());
  // Destroys take effect at the end of the frame, so a step must pass before counting.
  rt.Step();
  EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(SceneExtensionsTest, DuplicateCopiesUnderTheSameOrAGivenParent) {
  GameObject* row = GameObject::Create("Row", root);
  row->transform().localPosition = {5, 6, 0};
  row->AddComponent<Tag>(3);
  GameObject* other = GameObject::Create("Other");

  Transform* same = Extensions::Duplicate(row->transform());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->parent(), &root->transform());
  EXPECT_EQ(same->localPosition, (Vec3{5, 6, 0}));
  ASSERT_NE(same->gameObject().GetComponent<Tag>(), nullptr);
  EXPECT_EQ(same->gameObject().GetComponent<Tag>()->id, 3);

  Transform* moved = Extensions::Duplicate(row->transform(), &other->transform());
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->parent(), &other->transform());
  // Root holds the row and its first copy; the second copy went under Other.
  EXPECT_EQ(root->childCount(), 2u);
}

}  // namespace
}  // namespace ludo
