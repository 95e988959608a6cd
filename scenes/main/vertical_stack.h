// VerticalStack: lays its active children out top to bottom, `spacing` apart, each centred
// horizontally, once a frame (the result list's rows are copies that all start at the template's
// place).
#pragma once

#include "engine/component.h"

namespace ludo {

class VerticalStack : public Component {
 public:
  float spacing = 70;
  float top = 40;  // the first child's centre, from the top edge

  void Layout();

 protected:
  void Update() override { Layout(); }
};

}  // namespace ludo
