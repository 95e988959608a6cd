// The nine report lists of the portal: the member's e-pins, activation history, fund transfers made
// by the administrator, withdrawal requests, direct members, downline, game history, member counts
// per level and level income. Each is a ReportListScreen (see report_list_screen.h) described by a
// report below: its answer record (field names are the JSON members), its row class, its request
// and how an entry fills a row. Values are shown exactly as the server sent them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "client/account/json_record.h"
#include "client/portal/report_list_screen.h"
#include "client/portal/report_rows.h"

namespace ludo {

class InputField;

// --- e-pins ---------------------------------------------------------------------------------------
struct ActivateEPinReport {
  // One entry of the answer. Map hands each member with its JSON key to whatever visitor it is
  // given, so the key text is part of the contract with the server while the member name is not. A
  // key missing from the answer leaves its string empty: {"epin":"P2"} as second entry gives a row
  // of 2, P2 and two empty cells.
  struct Data {
    std::string epin, edate, plan_amount;
    template <typename V>
    void Map(V& v) {
      v("epin", epin);
      v("edate", edate);
      v("plan_amount", plan_amount);
    }
  };
  struct LoadData {
    std::string message;  // not shown
    std::vector<Data> a;
    template <typename V>
    void Map(V& v) {
      v("message", message);
      v("a", a);
    }
  };
  using Row = ActivateEPinItemList;
  static constexpr const char* kRoutine = "GetEpinList";
  static constexpr bool kDemoBase = false;
  // The member's login id is appended directly to this text, so userid= has to stay the last query
  // parameter: for LL100001 the address ends in activateEpinList?userid=LL100001.
  static constexpr const char* kPath = "/api/Activation/activateEpinList?userid=";
  // With the emptiness test on, an empty list raises the notice and the earlier rows stay; with it
  // off, an empty list clears the rows quietly. kBareArray false means the entries sit in a member
  // of a root object. kJsonContentType adds Content-Type: application/json to the request.
  static constexpr bool kEmptinessTest = true, kBareArray = false, kJsonContentType = true, kBareLog = true;
  // Returns a reference into the answer, not a copy, so the list is usable just as long as d
  // lives.
  static const std::vector<Data>& Entries(const LoadData& d) { return d.a; }
  // position counts from zero while the number shown counts from one, so entry 0 fills a row
  // headed 1. Cells go by column order, not member order: the amount comes before the date.
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class ActivateEPin : public ReportListScreen<ActivateEPinReport> {};

// --- activation history (the answer is a bare array) ----------------------------------------------
struct ActivationHistoryReport {
  struct Data {
    std::string name, date, plan_name, remark;
    template <typename V>
    void Map(V& v) {
      v("name", name);
      v("date", date);
      v("plan_name", plan_name);
      v("remark", remark);
    }
  };
  using LoadData = ListAnswer<Data>;
  using Row = ActivateHistoryItemList;
  static constexpr const char* kRoutine = "GetHistory";
  static constexpr bool kDemoBase = false;
  static constexpr const char* kPath = "/api/Activation/Activation_History?userid=";
  // The answer's root is the array itself, hence ListAnswer with its Items instead of a record
  // with a keyed list. A root object is taken as an empty list, and as the emptiness test is off,
  // that clears the rows without a notice.
  static constexpr bool kEmptinessTest = false, kBareArray = true, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.Items; }
  // These rows have no number cell: the first cell is the name, so position does not show up in
  // the row.
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class ActivationHistory : public ReportListScreen<ActivationHistoryReport> {
 public:
  using DataEntry = ActivationHistoryReport::Data;
  bool PopulateData() { return Populate(); }
};

// --- fund transfers made by the administrator ------------------------------------------------------
struct AdminFundTransferReport {
  struct Data {
    std::string noofpin, planid, amount, id, uid, userid, plan_name, remark, edate, fname;
    template <typename V>
    void Map(V& v) {
      v("noofpin", noofpin);
      v("planid", planid);
      v("amount", amount);
      v("id", id);
      v("uid", uid);  // read, not shown
      v("userid", userid);
      v("plan_name", plan_name);
      v("remark", remark);
      v("edate", edate);
      v("fname", fname);
    }
  };
  struct LoadData {
    std::vector<Data> f;
    template <typename V>
    void Map(V& v) {
      v("f", f);
    }
  };
  using Row = AdminTransferItemList;
  static constexpr const char* kRoutine = "GetDate";
  static constexpr bool kDemoBase = false;
  static constexpr const char* kPath = "/api/Funds/DisplayFundsTransferByAdmin?userid=";
  static constexpr bool kEmptinessTest = false, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.f; }
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class AdminFundTransfer : public ReportListScreen<AdminFundTransferReport> {
 public:
  bool PopulateData() { return Populate(); }
};

// --- withdrawal requests (the root record is `Data`, its entries `LoadData`) ----------------------
struct BankTransferReport {
  struct Entry {
    std::string userID, requestAmt, fname, status, requestdate;
    template <typename V>
    void Map(V& v) {
      v("userID", userID);
      v("requestAmt", requestAmt);
      v("fname", fname);
      v("status", status);
      v("requestdate", requestdate);
    }
  };
  // The aliases below give Root and Entry the names LoadData and Data, which the other reports use
  // for the same two roles, so code written against those names fits this report too.
  struct Root {
    // An answer without "w" reads as an empty list, not as an unreadable one: with no emptiness
    // test here, {"message":"none"} clears the rows and raises no notice, while malformed text
    // keeps them and raises it.
    std::vector<Entry> w;
    template <typename V>
    void Map(V& v) {
      v("w", w);
    }
  };
  using LoadData = Root;
  using Data = Entry;
  using Row = BankTransferItemList;
  static constexpr const char* kRoutine = "GetGameDetails";
  static constexpr bool kDemoBase = false;
  static constexpr const char* kPath = "/api/BankTransferDetails/WithdrawlHistoryList?userid=";
  static constexpr bool kEmptinessTest = false, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Entry>& Entries(const Root& d) { return d.w; }
  static void Fill(Row& row, const Entry& e, std::size_t position);
};
class BankTransfer : public ReportListScreen<BankTransferReport> {
 public:
  bool PopulateData() { return Populate(); }
};

// --- direct members (from the demo base), with a search by login id -------------------------------
struct DirectMemberReport {
  struct Data {
    std::string uid, user_id, sponser_id, direct_upid, position, name, edate, package, top_updates, mobile,
        topupamount;
    template <typename V>
    void Map(V& v) {
      v("uid", uid);
      v("user_id", user_id);
      v("sponser_id", sponser_id);
      v("direct_upid", direct_upid);
      v("position", position);
      v("name", name);
      v("edate", edate);
      v("package", package);
      v("top_updates", top_updates);
      v("mobile", mobile);
      v("topupamount", topupamount);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    template <typename V>
    void Map(V& v) {
      v("m", m);
    }
  };
  using Row = DirectMemberItemList;
  static constexpr const char* kRoutine = "GetDirectMember";
  // Sends the request to the demo server instead of the account server. The session token stays
  // out of it, since it goes just to the server that issued it; the SecretKey header is sent to
  // both.
  static constexpr bool kDemoBase = true;
  static constexpr const char* kPath = "/api/MyTeam/BindDirectMembers?record=&userid=";
  static constexpr bool kEmptinessTest = true, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.m; }
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class DirectMember : public ReportListScreen<DirectMemberReport> {
 public:
  InputField* searchText = nullptr;

  // Shows the rows whose login id holds the search text (ordinal, case-sensitive) and hides the
  // others, over every row of the last load, rows hidden by an earlier search included; each row
  // keeps its number. An empty search text changes nothing.
  void OnSearch();
};

// --- downline ------------------------------------------------------------------------------------
struct DownlineReport {
  struct Data {
    // Key spellings differ between reports: the login id is userID here, user_id in
    // DirectMemberReport and userid in AdminFundTransferReport. Take the key from the server's
    // answer for this path, not from a sibling record.
    std::string userID, name, regDate, activeDate, sponserID, status, Date, level;
    template <typename V>
    void Map(V& v) {
      v("userID", userID);
      v("name", name);
      v("regDate", regDate);
      v("activeDate", activeDate);
      v("sponserID", sponserID);
      v("status", status);
      v("Date", Date);
      v("level", level);
    }
  };
  struct LoadData {
    std::vector<Data> l;
    template <typename V>
    void Map(V& v) {
      v("l", l);
    }
  };
  using Row = DownlineItemList;
  static constexpr const char* kRoutine = "GetDownline";
  static constexpr bool kDemoBase = false;
  // searchTerm is sent without a value and pageIndex is fixed at 1, so each load asks for the same
  // page; userid= must stay last for the appended login id.
  static constexpr const char* kPath = "/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=";
  static constexpr bool kEmptinessTest = false, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.l; }
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class Downline : public ReportListScreen<DownlineReport> {};

// --- game history (the server numbers the rows) ----------------------------------------------------
struct GameDetailsReport {
  struct Data {
    // RowNo is text from the server and takes the place of the computed number. The keys follow
    // the server's spelling, EndDatev included, so tidying a key string would leave its cell
    // empty.
    std::string RowNo, id, uid, user_id, name, StartDate, EndDatev, edate, Status, Pool;
    template <typename V>
    void Map(V& v) {
      v("RowNo", RowNo);
      v("id", id);
      v("uid", uid);
      v("user_id", user_id);
      v("name", name);
      v("StartDate", StartDate);
      v("EndDatev", EndDatev);
      v("edate", edate);
      v("Status", Status);
      v("Pool", Pool);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    template <typename V>
    void Map(V& v) {
      v("m", m);
    }
  };
  using Row = GameDetailItemList;
  static constexpr const char* kRoutine = "GetGameDetails";
  static constexpr bool kDemoBase = false;
  static constexpr const char* kPath = "/api/MyTeam/GameDetails?record=1&userid=";
  static constexpr bool kEmptinessTest = true, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.m; }
  // Entries keep the order of the answer and are not sorted by RowNo: entries numbered 7 and 3
  // give rows showing 7, then 3. position does not decide the number shown.
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class GameDetails : public ReportListScreen<GameDetailsReport> {
 public:
  bool PopulateData() { return Populate(); }
};

// --- member counts per level (levels 6 to 10 are read, not shown) ----------------------------------
struct LevelCountReport {
  struct Data {
    std::string uid, Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8, Level9, Level10;
    template <typename V>
    void Map(V& v) {
      v("uid", uid);
      v("Level1", Level1);
      v("Level2", Level2);
      v("Level3", Level3);
      v("Level4", Level4);
      v("Level5", Level5);
      v("Level6", Level6);
      v("Level7", Level7);
      v("Level8", Level8);
      v("Level9", Level9);
      v("Level10", Level10);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    template <typename V>
    void Map(V& v) {
      v("m", m);
    }
  };
  using Row = LevelCountItemList;
  // The same text as in DirectMemberReport, as BankTransferReport and GameDetailsReport also share
  // one, so this value alone does not tell two reports apart.
  static constexpr const char* kRoutine = "GetDirectMember";
  static constexpr bool kDemoBase = false;
  static constexpr const char* kPath = "/api/MyTeam/LevelCountList?userid=";
  static constexpr bool kEmptinessTest = false, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.m; }
  // A missing count shows as an empty cell, not as 0: {"uid":"2"} as second entry gives 2, 2 and
  // five empty cells, the first 2 being the row number.
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class LevelCount : public ReportListScreen<LevelCountReport> {};

// --- level income (read from the level-income path, whose entries carry the income fields) ---------
struct LevelIncomeReport {
  struct Data {
    std::string userID, name, income, level, fromId, fromName, edate;
    template <typename V>
    void Map(V& v) {
      v("userID", userID);
      v("name", name);
      v("income", income);
      v("level", level);
      v("fromId", fromId);
      v("fromName", fromName);
      v("edate", edate);
    }
  };
  struct LoadData {
    std::vector<Data> m;
    template <typename V>
    void Map(V& v) {
      v("m", m);
    }
  };
  using Row = LevelIncomeitemList;
  static constexpr const char* kRoutine = "GetIncome";
  static constexpr bool kDemoBase = false;
  static constexpr const char* kPath = "/api/MyTeam/LevelIncome?userid=";
  static constexpr bool kEmptinessTest = true, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.m; }
  // One label between level and fromId keeps the template's text, so the cells from fromId on sit
  // one place further along than the order of the members suggests.
  static void Fill(Row& row, const Data& e, std::size_t position);
};
class LevelIncome : public ReportListScreen<LevelIncomeReport> {
 public:
  bool PopulateData() { return Populate(); }
};

}  // namespace ludo
