/*
 * Fetches one dashboard record, copies it into labelled fields and binds a button to the link that
 * came with it. Showing the screen starts Load, which sends what Request builds, waits for the
 * transfer and gives the answer to RecordAnswer, whose callback passes the record on to Fill.
 * OnReferral reads the `href` that Fill sets.
 */
#include "client/portal/get_user_detail.h"

#include "client/account/answer_treatments.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "engine/debug.h"
#include "engine/ui/button.h"
#include "platform/services.h"
#include "platform/url_opener.h"

namespace ludo {

void GetUserDetail::OnEnable() {
  // Stopping by name first keeps an earlier load that is still waiting from filling the fields
  // beside the new one.
  StopRoutine(kRoutineName);
  StartRoutine(Load(), kRoutineName);
  if (refralLink) referralToken_ = refralLink->onClick.Add([this] { OnReferral(); });
}

void GetUserDetail::OnDisable() {
  // Token 0 means not bound, so the removal is skipped when OnEnable found no button.
  if (refralLink && referralToken_) refralLink->onClick.Remove(referralToken_);
  referralToken_ = 0;
}

HttpRequest GetUserDetail::Request(const std::string& secretKey) {
  return ReadRequest(AccountUrl("/api/Dashboard/Details") + Query({{"userid", AccountId()}}), secretKey,
                     Member::kNamed);
}

Routine GetUserDetail::Load() {
  HttpResponse answer;
  co_await Transfer(Request(SecretKey), &answer);
  // Returning false reports a readable answer without `income`, so the optional is not
  // dereferenced when empty.
  RecordAnswer<UerDetail>(answer, [this](const UerDetail& record) {
    if (!record.income) return false;
    Fill(*record.income);
    return true;
  });
}

void GetUserDetail::Fill(const Data& data) {
  userId.Set(data.UserID);
  username.Set(data.Username);
  email.Set(data.Email);
  mobile.Set(data.Mobile);
  dOJ.Set(data.DOJ);
  packageName.Set(data.PackageName);
  packageAmount.Set(data.PackageAmount);
  dataOfActivation.Set(data.DateofActivate);
  href.Set(data.hreferral);
  levelIncome.Set(data.LevelIncome);
  WithdrawIncome.Set(data.WithdrawIncome);
  netIncome.Set(data.NetIncome);
  totalIncome.Set(data.TotalIncome);
  totalTeam.Set(data.TotalTeam);
  totalDirect.Set(data.TotalDirect);
}

void GetUserDetail::OnReferral() {
  if (href.value.empty()) return;
  UrlOpener* urls = Services::Get().urls;
  std::string error;
  // The null test runs first; without a URL service the warning ends after the colon, as `error`
  // is still empty.
  if (!urls || !urls->Open(href.value, &error)) Debug::LogWarning("The referral link could not be opened: " + error);
}

}  // namespace ludo
