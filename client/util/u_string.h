// uString: a text bound to any number of text labels.
//
// Promises: set_value(v) stores v and writes it to every present label of textComps.
// Labels are not owned. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace ludo {

class Text;

class uString {
 public:
  const std::string& value() const { return m_value; }
  void set_value(std::string v);

  std::vector<Text*> textComps;  // entries may be null

 private:
  std::string m_value;
};

}  // namespace ludo
