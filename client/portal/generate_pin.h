// GeneratePin: the pin generation screen. Shows the member's net e-wallet balance and orders a
// number of e-pins of one plan.
//
// Becoming visible: the balance load "GetData" restarts (a read request to
// "/api/Funds/BindEwelate?userid=<id>"; its "netbalance" goes into `netIncomeText` exactly as
// received; a failed transfer, a status error or an unreadable answer raises the no-record notice
// and leaves the label as it was), and the generate button is bound. Becoming hidden unbinds it and
// drops both routines' answers.
//
// A refused session token (either request) goes back to "Login" with its toast instead.
//
// Generate: with an empty count nothing happens. Otherwise the routine "GeneratePlayerPin" restarts
// with a form post of "noofpin" (the count as typed) and "planid" (`planId` in decimal) to
// "/api/Funds/CalculateAmountByPin". Whatever the transfer's outcome, the answer's "msg" is shown as
// a toast; an empty or unreadable answer shows "Error in API". Nothing else changes.
#pragma once

#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class InputField;
class Text;

class GeneratePin : public Component {
 public:
  struct LoadData {
    std::string netbalance;
    template <typename V>
    void Map(V& v) {
      v("netbalance", netbalance);
    }
  };
  struct Data {
    std::string msg;
    std::string netbalance;  // not shown
    template <typename V>
    void Map(V& v) {
      v("msg", msg);
      v("netbalance", netbalance);
    }
  };

  static constexpr const char* kApiError = "Error in API";

  Text* netIncomeText = nullptr;
  InputField* noOfPinText = nullptr;
  int planId = 0;  // the plan whose pins are ordered; set by the screen design
  Button* generateButton = nullptr;
  std::optional<LoadData> data;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGeneratePin();
  Routine GetData();
  Routine GeneratePlayerPin(std::string count);

  EventToken generateToken_ = 0;
};

}  // namespace ludo
