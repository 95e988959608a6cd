// Builds a list screen for tests: the screen's object (inactive until the test shows it) and a
// plain row container that makes every row at once: a copy of a row template (the row class with one
// label per column) per row, named "Row<i>", bound through the screen. A column header stays first.
#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace ludo::testing {

template <typename Screen>
struct ListScreenParts {
  GameObject* object = nullptr;
  Screen* screen = nullptr;
  GameObject* container = nullptr;
  GameObject* rowTemplate = nullptr;
  int shows = 0;  // how many times the screen asked the container to show rows

  void Show() { object->SetActive(true); }
  void Hide() { object->SetActive(false); }
  // The rows after the header that are not being destroyed.
  std::vector<GameObject*> Rows() const {
    std::vector<GameObject*> out;
    for (std::size_t i = 1; i < container->childCount(); ++i) {
      if (!container->GetChild(i)->destroyed()) out.push_back(container->GetChild(i));
    }
    return out;
  }
  // The label texts of row `row`, in column order.
  std::vector<std::string> Cells(std::size_t row) const {
    std::vector<std::string> out;
    GameObject* object = Rows().at(row);
    for (std::size_t i = 0; i < object->childCount(); ++i) {
      if (auto* text = object->GetChild(i)->GetComponent<Text>()) out.push_back(text->text);
    }
    return out;
  }
};

template <typename Screen, typename Row>
ListScreenParts<Screen>* MakeListScreen(GameObject* root, const std::string& name) {
  static std::vector<std::unique_ptr<ListScreenParts<Screen>>> kept;  // outlive the rows' callbacks
  kept.push_back(std::make_unique<ListScreenParts<Screen>>());
  ListScreenParts<Screen>* parts = kept.back().get();
  parts->object = GameObject::Create(name, root);
  parts->object->SetActive(false);
  GameObject* container = GameObject::Create("Rows", parts->object);
  parts->container = container;
  GameObject* header = GameObject::Create("Header", container);
  header->AddComponent<Text>()->text = "header";
  GameObject* rowTemplate = GameObject::Create("Template", parts->object);
  parts->rowTemplate = rowTemplate;
  rowTemplate->SetActive(false);
  Row* row = rowTemplate->AddComponent<Row>();
  int i = 0;
  for (auto* column : row->Columns()) {
    GameObject* cell = GameObject::Create("Col" + std::to_string(i++), rowTemplate);
    column->label = cell->AddComponent<Text>();
    column->label->text = "template";
  }
  Screen* screen = parts->object->template AddComponent<Screen>();
  parts->screen = screen;
  screen->parent = [parts](std::size_t count) {
    ++parts->shows;
    for (GameObject* old : parts->Rows()) GameObject::Destroy(old);
    for (std::size_t k = 0; k < count; ++k) {
      GameObject* copy = GameObject::Instantiate(*parts->rowTemplate, parts->container);
      copy->set_name("Row" + std::to_string(k));
      copy->SetActive(true);
      parts->screen->BindRow(*copy, k);
    }
  };
  return parts;
}

}  // namespace ludo::testing
