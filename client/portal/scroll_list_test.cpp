// The scrolling list: only what is in view exists, rows show the right entries wherever the list is
// scrolled, the offset stays inside the content, and drags and the wheel move it.
#include "client/portal/scroll_list.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

struct ScrollListTest : ::testing::Test {
  testing::TestRuntime rt;
  ScrollList* list = nullptr;
  int binds = 0;

  ScrollListTest() {
    GameObject* object = GameObject::Create("List");
    object->transform().Place({0.5f, 0.5f}, {600, 500});
    list = object->AddComponent<ScrollList>();
    list->rowHeight = 90;
    list->spacing = 10;  // a pitch of 100: five rows fill the view
    list->makeRow = [](GameObject& row) { GameObject::Create("Label", &row)->AddComponent<Text>(); };
    list->bindRow = [this](GameObject& row, int index) {
      ++binds;
      row.FindChild("Label")->GetComponent<Text>()->text = "entry " + std::to_string(index);
    };
  }
  std::string Shown(int index) const {
    GameObject* row = list->RowFor(index);
    return row ? row->FindChild("Label")->GetComponent<Text>()->text : "(not in view)";
  }
};

TEST_F(ScrollListTest, AThousandEntriesCostAScreenful) {
  list->SetCount(1000);
  EXPECT_EQ(list->rowObjects(), 6u);
  EXPECT_EQ(Shown(0), "entry 0");
  EXPECT_EQ(Shown(4), "entry 4");
  EXPECT_EQ(Shown(6), "(not in view)");
  EXPECT_FLOAT_EQ(list->maxOffset(), 1000 * 100 - 10 - 500);

  // Scrolling one row rebinds one row object; a jump rebinds what came into view.
  binds = 0;
  list->ScrollTo(100);
  EXPECT_EQ(binds, 1);
  EXPECT_EQ(Shown(1), "entry 1");
  EXPECT_EQ(Shown(6), "entry 6");
  EXPECT_EQ(list->RowFor(0), nullptr);
  list->ScrollToIndex(500);
  EXPECT_EQ(Shown(500), "entry 500");
  EXPECT_FLOAT_EQ(list->RowFor(500)->transform().localPosition.y, 0);
  EXPECT_FLOAT_EQ(list->RowFor(502)->transform().localPosition.y, 200);
  EXPECT_EQ(list->RowFor(502)->name(), "Row502");
  EXPECT_LE(binds, 1 + 6);

  // The end: the last entry stands at the bottom and no row shows past it.
  list->ScrollTo(1e9f);
  EXPECT_FLOAT_EQ(list->offset(), list->maxOffset());
  EXPECT_EQ(Shown(999), "entry 999");
  EXPECT_EQ(list->RowFor(1000), nullptr);
  list->ScrollTo(-50);
  EXPECT_FLOAT_EQ(list->offset(), 0);
}

TEST_F(ScrollListTest, FewerEntriesThanTheViewNeitherScrollNorShowSpareRows) {
  list->SetCount(3);
  list->OnDrag({0, -300});
  EXPECT_FLOAT_EQ(list->offset(), 0);
  EXPECT_EQ(Shown(2), "entry 2");
  EXPECT_EQ(list->RowFor(3), nullptr);
  int active = 0;
  for (const auto& row : list->gameObject().FindChild("Content")->children()) active += row->activeSelf();
  EXPECT_EQ(active, 3);

  // A shorter list pulls the offset back; an empty one shows nothing.
  list->SetCount(100);
  list->ScrollTo(5000);
  list->SetCount(10);
  EXPECT_FLOAT_EQ(list->offset(), 10 * 100 - 10 - 500);
  EXPECT_EQ(Shown(9), "entry 9");
  list->SetCount(0);
  EXPECT_EQ(list->RowFor(0), nullptr);
}

TEST_F(ScrollListTest, DragsFollowThePointerAndTheWheelScrolls) {
  list->SetCount(50);
  list->OnDrag({0, -250});  // the finger moves up: the content follows it up
  EXPECT_FLOAT_EQ(list->offset(), 250);
  EXPECT_EQ(Shown(2), "entry 2");
  EXPECT_FLOAT_EQ(list->RowFor(3)->transform().localPosition.y, 50);
  list->OnScroll({0, 90});  // a notch towards the top
  EXPECT_FLOAT_EQ(list->offset(), 160);
}

TEST_F(ScrollListTest, AListFilledBeforeItWasEverShownShowsItsRowsWhenShown) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  hidden->transform().Place({0.5f, 0.5f}, {600, 300});
  auto* other = hidden->AddComponent<ScrollList>();
  other->rowHeight = 100;
  other->spacing = 0;
  other->bindRow = list->bindRow;
  other->makeRow = list->makeRow;
  other->SetCount(20);
  hidden->SetActive(true);
  ASSERT_NE(other->RowFor(2), nullptr);
  EXPECT_TRUE(other->RowFor(2)->activeInHierarchy());
  EXPECT_EQ(other->RowFor(4), nullptr) << "three in view and one spare";
}

}  // namespace
}  // namespace ludo
