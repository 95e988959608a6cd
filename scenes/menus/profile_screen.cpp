// The profile: the stored profile in fields named after the answer's members (ids and package read
// only), and the update button.
#include "client/portal/get_detail.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

// One table drives the form: each row ties an object name and caption to a FieldText of the
// controller, and the loop creates the field, stores it and makes it editable or read only.
void BuildProfileScreen(GameObject& screen) {
  auto* detail = screen.AddComponent<GetDetail>();
  struct Row {
    const char* name;
    const char* caption;
    // A pointer to member, so the table names a field of the class and the loop applies it to this
    // screen's controller.
    FieldText GetDetail::*value;
    bool editable;
  };
  const Row rows[] = {
      {"user_id", "User ID", &GetDetail::userId, false},
      {"sponser_id", "Sponsor ID", &GetDetail::sponser_id, false},
      {"packagename", "Package", &GetDetail::packagename, false},
      {"packageamount", "Package amount", &GetDetail::packageAmount, false},
      {"name", "Name", &GetDetail::name, true},
      {"email", "E-mail", &GetDetail::email, true},
      {"mobile", "Mobile", &GetDetail::mobile, true},
      {"dob", "Date of birth", &GetDetail::dob, true},
      {"aadharno", "Aadhaar number", &GetDetail::adharNo, true},
      {"panno", "PAN", &GetDetail::panno, true},
      {"address", "Address", &GetDetail::address, true},
      {"cityname", "City", &GetDetail::cityName, true},
      {"districtname", "District", &GetDetail::districtname, true},
      {"statename", "State", &GetDetail::stateName, true},
      {"pincode", "PIN code", &GetDetail::pincode, true},
  };
  float y = PortalLayout::kContentTop;
  for (const Row& row : rows) {
    FieldText& value = detail->*row.value;
    // The field must be stored before Connect is called, which takes no argument and so has just
    // this FieldText to work from.
    value.field = PortalLayout::FieldRow(screen, row.name, row.caption, y);
    if (row.editable) {
      value.Connect();
    } else {
      value.field->readOnly = true;
      // Grey replaces the white that FieldRow gives, marking the four rows the member cannot edit.
      value.field->gameObject().GetComponent<Image>()->color = Color::Rgb(230, 228, 222);
    }
    y += PortalLayout::kRowHeight;
  }
  // After 15 rows y is 90 + 15 * 60 = 990, so the button covers 1010 to 1094 and fits in the 1170
  // units of the screen. Two more rows would push it past the bottom.
  detail->updateDetails = PortalLayout::WideButton(screen, "UpdateButton", "Update profile", y + 20);
}

}  // namespace ludo
