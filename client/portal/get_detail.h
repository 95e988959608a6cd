// GetDetail: the profile screen: the member's stored profile in fields, and its update.
//
// Shown: binds the update button, stops a waiting load ("GetUser") and starts a new one: a read
// request to "/api/User/UserDetails?userid=<account id>", whose answer is a bare JSON array of
// profiles (list wrapping). A failed transfer, an error status or an unreadable answer shows the
// no-record notice; an empty list changes nothing; otherwise the first entry fills the properties
// (name, userId, sponser_id, packagename, packageAmount, email, adharNo, dob, panno, address,
// cityName, districtname, stateName, pincode, then userimg stored, then mobile). A property shown in
// a field writes its hint into the field when its value is empty (FieldText).
//
// Update ("Updating", restarted by each press): a form post to
// "/api/User/UpdateUserDetails?userid=<account id>" of the stored values (not the fields' texts, so a
// field showing its hint sends empty) in the order email, aadharno, mobile, name, dob, panno,
// address, cityname, districtname, statename, pincode, profileImg. The answer is logged and read as a
// success answer: a refusal shows the server's message, an accepted update shows its message too.
// Hidden: the button is unbound; pending answers are dropped.
#pragma once

#include <string>
#include <vector>

#include "client/portal/portal_requests.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;

class GetDetail : public Component {
 public:
  struct LoadData {
    std::string user_id, sponser_id, packagename, packageamount, email, aadharno, name, dob, panno, address, cityname,
        districtname, statename, pincode, userimg, mobile;
    template <typename V>
    void Map(V& v) {
      v("user_id", user_id);
      v("sponser_id", sponser_id);
      v("packagename", packagename);
      v("packageamount", packageamount);
      v("email", email);
      v("aadharno", aadharno);
      v("name", name);
      v("dob", dob);
      v("panno", panno);
      v("address", address);
      v("cityname", cityname);
      v("districtname", districtname);
      v("statename", statename);
      v("pincode", pincode);
      v("userimg", userimg);
      v("mobile", mobile);
    }
  };
  struct UpdateAnswer {
    std::string success, message;
    template <typename V>
    void Map(V& v) {
      v("success", success);
      v("message", message);
    }
  };

  static constexpr const char* kLoadRoutine = "GetUser";
  static constexpr const char* kUpdateRoutine = "Updating";

  FieldText userId{"Enter UserId.."};
  FieldText sponser_id{"Enter SponserId.."};
  FieldText packagename{"Enter PackageName.."};
  FieldText packageAmount{"Enter Package Amount.."};
  FieldText email{"Enter Email"};
  FieldText adharNo{"Enter Adhar Number"};
  FieldText mobile{"Enter Mobile Number"};
  FieldText name{"Enter Name .. "};
  FieldText dob{"Enter DOB .. "};
  FieldText panno{"Enter PAN Id .. "};
  FieldText address{"Enter Address.. "};
  FieldText cityName{"Enter City.. "};
  FieldText districtname{"Enter District .. "};
  FieldText stateName{"Enter State .. "};
  FieldText pincode{"Enter PinCode .. "};
  std::string userimg;
  Button* updateDetails = nullptr;

  // The form the update sends, from the stored values.
  std::vector<std::pair<std::string, std::string>> UpdateForm() const;
  void OnUpdate();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Load();
  Routine Update(std::vector<std::pair<std::string, std::string>> form);
  void Fill(const LoadData& data);
  EventToken updateToken_ = 0;
};

}  // namespace ludo
