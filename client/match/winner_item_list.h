// WinnerItemList: one row of the result list: the finisher's name, place and colour. Setting a value
// also writes the row's label or picture when the row has it. Rows are copies of a template, so the
// row copies with its object and points at the copy's own labels.
#pragma once

#include <string>

#include "client/match/token_color.h"
#include "engine/component.h"

namespace ludo {

class Image;
class Text;

class WinnerItemList : public Copyable<WinnerItemList> {
 public:
  Text* usernameText = nullptr;
  Text* winPlaceText = nullptr;
  Text* winnerText = nullptr;       // present on the row; nothing writes it
  Image* tokenColorImage = nullptr;

  const std::string& username() const { return username_; }
  void set_username(const std::string& value);
  int winPlace() const { return winPlace_; }
  // Shows the place as a bare decimal number: "1", "2", "3".
  void set_winPlace(int value);
  TokenColor tokenColor() const { return tokenColor_; }
  // Shows the colour's picture from the colour table (CommonData::instance).
  void set_tokenColor(TokenColor value);

  void RemapReferences(const CloneMap& map) override;

 private:
  std::string username_;
  int winPlace_ = 0;
  TokenColor tokenColor_ = TokenColor::RED;
};

}  // namespace ludo
