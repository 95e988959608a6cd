// Builds a list screen for tests: the screen's object (inactive until the test shows it), a row
// container holding a column header as its first child, and a row template carrying the row class
// with one label per column.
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
  // The label texts of row `row` (0 for the first after the header), in column order.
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
ListScreenParts<Screen> MakeListScreen(GameObject* root, const std::string& name) {
  ListScreenParts<Screen> parts;
  parts.object = GameObject::Create(name, root);
  parts.object->SetActive(false);
  parts.container = GameObject::Create("Rows", parts.object);
  GameObject* container = parts.container;
  GameObject* header = GameObject::Create("Header", container);
  header->AddComponent<Text>()->text = "header";
  parts.rowTemplate = GameObject::Create("Template", parts.object);
  parts.rowTemplate->SetActive(false);
  Row* row = parts.rowTemplate->template AddComponent<Row>();
  int i = 0;
  for (auto* column : row->Columns()) {
    GameObject* rowTemplate = parts.rowTemplate;
    GameObject* cell = GameObject::Create("Col" + std::to_string(i++), rowTemplate);
    column->label = cell->AddComponent<Text>();
    column->label->text = "template";
  }
  parts.screen = parts.object->template AddComponent<Screen>();
  parts.screen->rowTemplate = parts.rowTemplate;
  parts.screen->parent = parts.container;
  return parts;
}

}  // namespace ludo::testing
