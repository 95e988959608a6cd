/*
 * Fills the profile screen from the server and posts the stored values back when the update button
 * is pressed. `Load` passes the first received profile to `Fill`, and `UpdateForm` later reads the
 * same members, so they are the shared state between both directions. Each direction is a named
 * routine that is stopped before it restarts.
 */
#include "client/portal/get_detail.h"

#include "client/account/answer_treatments.h"
#include "client/account/api_secret.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "engine/debug.h"
#include "engine/ui/button.h"

namespace ludo {

void GetDetail::OnEnable() {
  if (updateDetails) updateToken_ = updateDetails->onClick.Add([this] { OnUpdate(); });
  StopRoutine(kLoadRoutine);
  StartRoutine(Load(), kLoadRoutine);
}

void GetDetail::OnDisable() {
  if (updateDetails && updateToken_) updateDetails->onClick.Remove(updateToken_);
  // Zero marks the button as unbound, so a second call removes nothing.
  updateToken_ = 0;
}

Routine GetDetail::Load() {
  HttpRequest request =
      ReadRequest(AccountUrl("/api/User/UserDetails") + Query({{"userid", AccountId()}}), ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  // Comes before the outcome check, so a refused session doesn't show the no-record notice as
  // well.
  if (EndSessionIfRefused(answer)) co_return;
  if (OutcomeOf(answer) != TransferOutcome::kAnswered) {
    NoRecordFound::Show();
    co_return;
  }
  std::optional<ListAnswer<LoadData>> list = ReadList<LoadData>(answer.body);
  if (!list) {
    NoRecordFound::Show();
    co_return;
  }
  // An empty list is a valid answer, so earlier values stay and no notice appears. The guard also
  // keeps `front()` off an empty list, where it would be undefined.
  if (list->Items.empty()) co_return;
  Fill(list->Items.front());
}

void GetDetail::Fill(const LoadData& data) {
  name.Set(data.name);
  userId.Set(data.user_id);
  sponser_id.Set(data.sponser_id);
  packagename.Set(data.packagename);
  packageAmount.Set(data.packageamount);
  email.Set(data.email);
  adharNo.Set(data.aadharno);
  dob.Set(data.dob);
  panno.Set(data.panno);
  address.Set(data.address);
  cityName.Set(data.cityname);
  districtname.Set(data.districtname);
  stateName.Set(data.statename);
  pincode.Set(data.pincode);
  // A plain string with no field of its own. It is kept so that the update can send it back as
  // "profileImg".
  userimg = data.userimg;
  mobile.Set(data.mobile);
}

// The keys are the server's names and differ from some members, such as "aadharno" for `adharNo`.
// The user id, sponsor and package values are shown but not sent.
std::vector<std::pair<std::string, std::string>> GetDetail::UpdateForm() const {
  return {{"email", email.value},         {"aadharno", adharNo.value},         {"mobile", mobile.value},
          {"name", name.value},           {"dob", dob.value},                  {"panno", panno.value},
          {"address", address.value},     {"cityname", cityName.value},        {"districtname", districtname.value},
          {"statename", stateName.value}, {"pincode", pincode.value},          {"profileImg", userimg}};
}

void GetDetail::OnUpdate() {
  StopRoutine(kUpdateRoutine);
  // The form is built at the press and handed over by value, so a load that finishes meanwhile
  // can't alter what is sent.
  StartRoutine(Update(UpdateForm()), kUpdateRoutine);
}

Routine GetDetail::Update(std::vector<std::pair<std::string, std::string>> form) {
  HttpRequest request = FormPost(AccountUrl("/api/User/UpdateUserDetails") + Query({{"userid", AccountId()}}), form,
                                 ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  Debug::Log("profile update answer: " + answer.body);
  UpdateAnswer reply;
  std::string error;
  if (SuccessAnswer(answer, &reply, &error) == SuccessOutcome::kSucceeded) MessageManager::Show(reply.message);
  co_await NextFrame{};
}

}  // namespace ludo
