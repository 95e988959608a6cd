// GetUserDetail: the dashboard, the portal's summary screen.
//
// Each time it is shown it stops a waiting load ("GetUser") and starts a new one: a read request to
// "/api/Dashboard/Details?userid=<account id>" with SecretKey and the session token, treated as a
// record answer onto UerDetail. A failed transfer, an error status, an unreadable answer or one
// without `income` shows the no-record notice and changes nothing; otherwise the fifteen values are
// set from `income`, userId first and totalDirect last, exactly as the server sent them.
//
// The referral button opens `href` in the browser (the platform's URL opener) when it is not empty;
// before a load has succeeded it does nothing. It is bound while the screen is shown.
#pragma once

#include <optional>
#include <string>

#include "client/portal/portal_requests.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;

class GetUserDetail : public Component {
 public:
  struct Data {
    std::string LevelIncome, WithdrawIncome, NetIncome, TotalIncome, TotalTeam, TotalDirect, hreferral, UserID,
        Username, Email, Mobile, DOJ, PackageName, PackageAmount, DateofActivate, IDType;
    template <typename V>
    void Map(V& v) {
      v("LevelIncome", LevelIncome);
      v("WithdrawIncome", WithdrawIncome);
      v("NetIncome", NetIncome);
      v("TotalIncome", TotalIncome);
      v("TotalTeam", TotalTeam);
      v("TotalDirect", TotalDirect);
      v("hreferral", hreferral);
      v("UserID", UserID);
      v("Username", Username);
      v("Email", Email);
      v("Mobile", Mobile);
      v("DOJ", DOJ);
      v("PackageName", PackageName);
      v("PackageAmount", PackageAmount);
      v("DateofActivate", DateofActivate);
      v("IDType", IDType);
    }
  };
  struct UerDetail {
    std::optional<Data> income;
    template <typename V>
    void Map(V& v) {
      v("income", income);
    }
  };

  static constexpr const char* kRoutineName = "GetUser";

  // The dashboard request for the session's member, carrying `secretKey`. The lobby's wallet line
  // sends the same request.
  static HttpRequest Request(const std::string& secretKey);

  std::string SecretKey;
  LabelledText userId, username, email, mobile, dOJ, packageName, packageAmount, dataOfActivation, href, levelIncome,
      WithdrawIncome, netIncome, totalIncome, totalTeam, totalDirect;
  Button* refralLink = nullptr;

  // Opens the referral link; nothing when it is empty.
  void OnReferral();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Load();
  void Fill(const Data& data);
  EventToken referralToken_ = 0;
};

}  // namespace ludo
