/*
 * Answers the portal's screens by running SQL inside a store transaction and mapping columns by
 * position to fixed JSON keys, so a change to a SELECT list must be matched in the indexes beneath
 * it. Amounts are read as integers and pass through FormatMoney, while most other columns are
 * copied as text. Unpaged lists share Newest and Limit, paged ones share Offset and the configured
 * page size, and the dashboard and wallet share SumsAt. Dashboard, Profile and Wallet take their
 * member row with at(0), so an unknown id throws there, while the list reports come back empty.
 */
#include "server/account/reports.h"

#include <algorithm>
#include <string>

#include "server/account/json_text.h"
#include "server/account/money.h"

namespace ludo::account {
namespace {

// Amounts in paise. `withdrawn` has its sign turned for display: a withdrawal of -50000 and a
// refund of 20000 sum to -30000 in the ledger and are held here as 30000, shown as "300.00".
struct Sums {
  std::int64_t level_income = 0, withdrawn = 0, net = 0;
};

// The three ledger sums of one member ($1): level income, withdrawals (net of refunds, as a negative
// amount) and the balance.
const std::string kLedgerSums =
    "SELECT COALESCE(SUM(CASE WHEN kind = 'level_income' THEN amount ELSE 0 END), 0), "
    "COALESCE(SUM(CASE WHEN kind IN ('withdrawal', 'withdrawal_refund') THEN amount ELSE 0 END), 0), "
    "COALESCE(SUM(amount), 0) FROM ledger WHERE member_id = $1";

// The dashboard in one statement: the member's row, the ledger sums (one pass over the member's
// ledger rows, no temporary table) and the two team counts.
const std::string kDashboard =
    "SELECT m.login_id, m.username, m.email, m.mobile, m.joined_at, m.plan_name, m.package_amount, "
    "m.activated_at, m.active, "
    "COALESCE(SUM(CASE WHEN l.kind = 'level_income' THEN l.amount ELSE 0 END), 0), "
    "COALESCE(SUM(CASE WHEN l.kind IN ('withdrawal', 'withdrawal_refund') THEN l.amount ELSE 0 END), 0), "
    "COALESCE(SUM(l.amount), 0), "
    "(SELECT COUNT(*) FROM upline WHERE ancestor_id = $1), "
    "(SELECT COUNT(*) FROM members WHERE sponsor_id = $1) "
    "FROM members m LEFT JOIN ledger l ON l.member_id = m.id WHERE m.id = $1 GROUP BY m.id";

// Reads three adjacent columns starting at `first`: 0 for kLedgerSums, 9 for kDashboard. Both
// statements must keep the order level income, withdrawals, balance, since nothing but the
// position tells them apart.
Sums SumsAt(const Row& r, std::size_t first) { return {r.Int(first), -r.Int(first + 1), r.Int(first + 2)}; }

// An aggregate without GROUP BY returns exactly one row, so at(0) holds even for a member with no
// ledger entries, and COALESCE turns the empty sums into 0.
Sums LedgerSums(Tx& tx, std::int64_t member_id) { return SumsAt(tx.Exec(kLedgerSums, {member_id}).rows.at(0), 0); }

// Pages count from 1, and anything below that is taken as the first page: page 3 with a size of 20
// skips 40 rows, page 0 or -5 skips none.
std::int64_t Offset(std::int64_t page, std::int64_t size) { return (page < 1 ? 0 : page - 1) * size; }

// The rows of an unpaged list: the newest `limit` (the statement orders newest first and ends in
// "LIMIT $n"), given back oldest first, as the lists have always been ordered.
std::vector<Row> Newest(Tx& tx, const char* sql, std::initializer_list<Value> params) {
  // Sorting upwards in SQL would make the LIMIT keep the oldest rows instead. With ids 1 to 5 and
  // a limit of 3 the statement yields 5, 4, 3, and the reversal gives 3, 4, 5.
  std::vector<Row> rows = tx.Exec(sql, params).rows;
  std::reverse(rows.begin(), rows.end());
  return rows;
}

}  // namespace

std::string Reports::Dashboard(std::int64_t id) {
  std::string answer;
  store_.Run(TxKind::kReadStatement, [&](Tx& tx) {
    // The LEFT JOIN keeps a member who has no ledger rows yet. GROUP BY m.id makes an unknown id
    // yield no row at all, where a plain aggregate would still give one.
    auto m = tx.Exec(kDashboard, {id}).rows.at(0);
    // Columns 0 to 8 belong to the member, 9 to 11 are the sums, and 12 and 13 are the two team
    // counts. A column added before the ninth moves this index and all later ones.
    Sums s = SumsAt(m, 9);
    const std::string& prefix = league_.config().league.referral_url_prefix;
    JsonText out;
    // The fields come out in the order they are written here. TotalIncome repeats the level
    // income, while NetIncome is the sum over every kind of ledger entry. Without a configured
    // prefix hreferral is empty, so the client never gets a bare login id in place of an address.
    out.Begin("income")
        .Field("LevelIncome", FormatMoney(s.level_income))
        .Field("WithdrawIncome", FormatMoney(s.withdrawn))
        .Field("NetIncome", FormatMoney(s.net))
        .Field("TotalIncome", FormatMoney(s.level_income))
        .Field("TotalTeam", m.Text(12))
        .Field("TotalDirect", m.Text(13))
        .Field("hreferral", prefix.empty() ? std::string() : prefix + m.Text(0))
        .Field("UserID", m.Text(0))
        .Field("Username", m.Text(1))
        .Field("Email", m.Text(2))
        .Field("Mobile", m.Text(3))
        .Field("DOJ", m.Text(4))
        .Field("PackageName", m.Text(5))
        .Field("PackageAmount", FormatMoney(m.Int(6)))
        .Field("DateofActivate", m.Text(7))
        .Field("IDType", m.Int(8) ? "Paid" : "Free")
        .End();
    answer = out.Take();
  });
  return answer;
}

Json Reports::Profile(std::int64_t id) {
  Json out = Json::array();
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    // The second join on members turns the sponsor's row id into a login id. It is a LEFT JOIN
    // with COALESCE so that a member without a sponsor still gets a profile, with an empty
    // sponser_id.
    auto m = tx.Exec("SELECT m.login_id, COALESCE(s.login_id, ''), m.plan_name, m.package_amount, m.email, m.aadharno, "
                     "m.name, m.dob, m.panno, m.address, m.cityname, m.districtname, m.statename, m.pincode, m.userimg, m.mobile "
                     "FROM members m LEFT JOIN members s ON s.id = m.sponsor_id WHERE m.id = $1", {id}).rows.at(0);
    // The single object is wrapped in an array because that is the shape the client reads. Only
    // column 3 is an amount; the other indexes follow the SELECT list one by one.
    out.push_back(Json{{"user_id", m.Text(0)}, {"sponser_id", m.Text(1)}, {"packagename", m.Text(2)},
                       {"packageamount", FormatMoney(m.Int(3))}, {"email", m.Text(4)}, {"aadharno", m.Text(5)},
                       {"name", m.Text(6)}, {"dob", m.Text(7)}, {"panno", m.Text(8)}, {"address", m.Text(9)},
                       {"cityname", m.Text(10)}, {"districtname", m.Text(11)}, {"statename", m.Text(12)},
                       {"pincode", m.Text(13)}, {"userimg", m.Text(14)}, {"mobile", m.Text(15)}});
  });
  return out;
}

Json Reports::Bank(std::int64_t id) {
  // These empty texts are the answer when the member has saved no bank details, so the five keys
  // are present either way. They must match the keys of the object assigned below.
  Json out{{"AccountNumber", ""}, {"HolderName", ""}, {"IFSC", ""}, {"BankName", ""}, {"BranchName", ""}};
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    auto rows = tx.Exec("SELECT account_number, holder_name, ifsc, bank_name, branch_name FROM bank_details WHERE member_id = $1",
                        {id}).rows;
    if (rows.empty()) return;
    const Row& b = rows[0];
    out = Json{{"AccountNumber", b.Text(0)}, {"HolderName", b.Text(1)}, {"IFSC", b.Text(2)},
               {"BankName", b.Text(3)}, {"BranchName", b.Text(4)}};
  });
  return out;
}

// Gathers the member, the ledger sums, the bank details and the latest withdrawal into one flat
// object. The bank row and the withdrawal may both be missing; the member row may not.
Json Reports::Wallet(std::int64_t id) {
  Json balance;
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    auto m = tx.Exec("SELECT login_id, firstname, name, active, activated_at FROM members WHERE id = $1", {id}).rows.at(0);
    Sums s = LedgerSums(tx, id);
    auto b = tx.Exec("SELECT holder_name, bank_name, account_number, branch_name, ifsc FROM bank_details WHERE member_id = $1",
                     {id}).rows;
    // The highest id picks the latest request whatever its status, so a rejected or pending one is
    // shown even if an earlier one was paid.
    auto w = tx.Exec("SELECT request_amt, tds, admin_charge, withdraw_amt, request_date, status, paid_date, paid_amt, remark "
                     "FROM withdrawals WHERE member_id = $1 ORDER BY id DESC LIMIT 1", {id}).rows;
    // These three helpers stand in for a missing row, so the key set never changes. A member who
    // has never withdrawn gets "" for the request's amounts, not "0.00", which would read as a
    // request for nothing.
    auto wt = [&](std::size_t i) { return w.empty() ? std::string() : w[0].Text(i); };
    auto wm = [&](std::size_t i) { return w.empty() ? std::string() : FormatMoney(w[0].Int(i)); };
    auto bt = [&](std::size_t i) { return b.empty() ? std::string() : b[0].Text(i); };
    // Two pairs of keys differ only in letter case: userID is the login id and UserID the numeric
    // row id, while status belongs to the withdrawal and Status to the member. The request date is
    // given twice, as date and as requestdate. paidAmt stays empty until the status is exactly
    // "Paid", whatever amount the row holds.
    balance = Json{{"userID", m.Text(0)}, {"requestAmt", wm(0)}, {"TDS", wm(1)}, {"adminCharge", wm(2)},
                   {"withdrawAmt", wm(3)}, {"type", w.empty() ? "" : "Bank transfer"}, {"date", wt(4)},
                   {"status", wt(5)}, {"paidDate", wt(6)}, {"paidAmt", wt(5) == "Paid" ? wm(7) : std::string()},
                   {"totalIncome", FormatMoney(s.level_income)}, {"totalWithdraw", FormatMoney(s.withdrawn)},
                   {"netIncome", FormatMoney(s.net)}, {"otp", ""}, {"hdnotp", ""}, {"fname", m.Text(1)},
                   {"shoppingcharge", "0.00"}, {"othercharge", "0.00"}, {"remark", wt(8)}, {"requestdate", wt(4)},
                   {"UserID", std::to_string(id)}, {"Name", m.Text(2)}, {"AcHolderName", bt(0)}, {"BankName", bt(1)},
                   {"AccNo", bt(2)}, {"Status", m.Int(3) ? "Active" : "Inactive"}, {"ActiveDate", m.Text(4)},
                   {"InactiveDate", ""}, {"branch", bt(3)}, {"ifsc", bt(4)}};
  });
  return Json{{"balance", balance}};
}

Json Reports::AcceptedWithdrawal(std::int64_t id) {
  Json answer = Wallet(id);
  // Assigning to a key that exists keeps its place in an ordered_json, so the answer has the same
  // layout as Wallet(). A text typed by the member that is added to Wallet() has to be listed here
  // as well.
  for (const char* key : {"fname", "Name", "AcHolderName", "BankName", "branch", "remark"}) answer["balance"][key] = "";
  return answer;
}

Json Reports::EpinList(std::int64_t id) {
  Json a = Json::array();
  std::int64_t total = 0;
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    // The owner must still hold the pin unused: once used_by is set, it leaves both this list and
    // the count below.
    for (const Row& r : Newest(tx, "SELECT code, created_at, plan_amount FROM pins WHERE owner_id = $1 AND used_by IS NULL "
                                   "ORDER BY id DESC LIMIT $2", {id, Limit()})) {
      a.push_back(Json{{"epin", r.Text(0)}, {"edate", r.Text(1)}, {"plan_amount", FormatMoney(r.Int(2))}});
    }
    // Counted separately because the list stops at Limit(): with 130 unused pins and a limit of
    // 100, the message says 130 beside 100 entries. Both statements need the same WHERE clause, or
    // the message and the list would speak of different pins.
    total = tx.Exec("SELECT COUNT(*) FROM pins WHERE owner_id = $1 AND used_by IS NULL", {id}).rows.at(0).Int(0);
  });
  std::string message = total == 0 ? "No unused e-pins" : std::to_string(total) + " unused e-pins";
  return Json{{"message", message}, {"a", a}};
}

Json Reports::ActivationHistory(std::int64_t id) {
  Json out = Json::array();
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    // The plan name comes from the activation's own row, not from the member's current plan, so
    // each entry names the plan recorded with it.
    for (const Row& r : Newest(tx, "SELECT m.name, a.created_at, a.plan_name, a.remark FROM activations a "
                                   "JOIN members m ON m.id = a.member_id WHERE a.member_id = $1 ORDER BY a.id DESC LIMIT $2",
                               {id, Limit()})) {
      out.push_back(Json{{"name", r.Text(0)}, {"date", r.Text(1)}, {"plan_name", r.Text(2)}, {"remark", r.Text(3)}});
    }
  });
  return out;
}

Json Reports::FundTransfers(std::int64_t id) {
  Json f = Json::array();
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    for (const Row& r : Newest(tx, "SELECT t.pin_count, t.plan_id, t.amount, t.id, m.id, m.login_id, t.plan_name, t.remark, "
                                   "t.created_at, m.firstname FROM fund_transfers t JOIN members m ON m.id = t.member_id "
                                   "WHERE t.member_id = $1 ORDER BY t.id DESC LIMIT $2", {id, Limit()})) {
      // Three identifiers go out side by side: id is the transfer's, uid the member's row id and
      // userid the login id. The plan and the pin count are passed on as texts, and only the
      // amount is formatted as money.
      f.push_back(Json{{"noofpin", r.Text(0)}, {"planid", r.Text(1)}, {"amount", FormatMoney(r.Int(2))},
                       {"id", r.Text(3)}, {"uid", r.Text(4)}, {"userid", r.Text(5)}, {"plan_name", r.Text(6)},
                       {"remark", r.Text(7)}, {"edate", r.Text(8)}, {"fname", r.Text(9)}});
    }
  });
  return Json{{"f", f}};
}

Json Reports::Withdrawals(std::int64_t id) {
  Json w = Json::array();
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    // The join only adds the member's login id and first name, so these repeat in every entry.
    // Ordering by the withdrawal's id is what lets Newest keep the latest requests.
    for (const Row& r : Newest(tx, "SELECT m.login_id, w.request_amt, m.firstname, w.status, w.request_date FROM withdrawals w "
                                   "JOIN members m ON m.id = w.member_id WHERE w.member_id = $1 ORDER BY w.id DESC LIMIT $2",
                               {id, Limit()})) {
      w.push_back(Json{{"userID", r.Text(0)}, {"requestAmt", FormatMoney(r.Int(1))}, {"fname", r.Text(2)},
                       {"status", r.Text(3)}, {"requestdate", r.Text(4)}});
    }
  });
  return Json{{"w", w}};
}

Json Reports::DirectMembers(std::int64_t id, std::int64_t page) {
  Json m = Json::array();
  std::int64_t size = league_.config().league.page_size;
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    // The database does the paging here, so the order has to be fixed: without ORDER BY d.id a
    // member could appear on two pages or on none. A page past the end gives an empty list.
    for (const Row& r : tx.Exec("SELECT d.id, d.login_id, s.login_id, d.direct_position, d.name, d.joined_at, d.plan_name, "
                                "d.activated_at, d.mobile, d.package_amount FROM members d JOIN members s ON s.id = d.sponsor_id "
                                "WHERE d.sponsor_id = $1 ORDER BY d.id LIMIT $2 OFFSET $3",
                                {id, size, Offset(page, size)}).rows) {
      // The sponsor's login id fills both sponser_id and direct_upid, since these members stand
      // directly under the member asked for.
      m.push_back(Json{{"uid", r.Text(0)}, {"user_id", r.Text(1)}, {"sponser_id", r.Text(2)}, {"direct_upid", r.Text(2)},
                       {"position", r.Text(3)}, {"name", r.Text(4)}, {"edate", r.Text(5)}, {"package", r.Text(6)},
                       {"top_updates", r.Text(7)}, {"mobile", r.Text(8)}, {"topupamount", FormatMoney(r.Int(9))}});
    }
  });
  return Json{{"m", m}};
}

// Lists everyone below the member at any depth, nearest level first. Unlike the other paged
// reports it filters and pages in code, so that a page counts matches and not rows.
Json Reports::Downline(std::int64_t id, const std::string& search, std::int64_t page) {
  Json l = Json::array();
  std::int64_t size = league_.config().league.page_size;
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    const char* sql =
        "SELECT d.login_id, d.name, d.joined_at, d.activated_at, COALESCE(s.login_id, ''), d.active, u.level "
        "FROM upline u JOIN members d ON d.id = u.member_id LEFT JOIN members s ON s.id = d.sponsor_id "
        "WHERE u.ancestor_id = $1 ORDER BY u.level, d.id";
    std::int64_t skip = Offset(page, size), seen = 0;
    for (const Row& r : tx.Exec(sql, {id}).rows) {
      // The search is a case-sensitive substring of the member's login id or name.
      if (!search.empty() && r.Text(0).find(search) == std::string::npos && r.Text(1).find(search) == std::string::npos) continue;
      // Counted after the search, so the skipped entries are matches too. For page 2 with a size
      // of 20 the first 20 matches pass by, the next 20 are added and the 41st ends the loop.
      // Moving this above the search would make pages come out short or empty.
      if (seen++ < skip) continue;
      if (static_cast<std::int64_t>(l.size()) >= size) break;
      // The joining date is sent twice, as regDate and as Date. A member whose sponsor is missing
      // is kept, with an empty sponserID.
      l.push_back(Json{{"userID", r.Text(0)}, {"name", r.Text(1)}, {"regDate", r.Text(2)}, {"activeDate", r.Text(3)},
                       {"sponserID", r.Text(4)}, {"status", r.Int(5) ? "Active" : "Inactive"}, {"Date", r.Text(2)},
                       {"level", r.Text(6)}});
    }
  });
  return Json{{"l", l}};
}

Json Reports::Games(std::int64_t id, std::int64_t page) {
  Json m = Json::array();
  std::int64_t size = league_.config().league.page_size, offset = Offset(page, size);
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    // Numbering goes on across pages: with a size of 20, page 2 starts at RowNo 21. The same
    // offset feeds the query, which keeps the numbers and the rows in step.
    std::int64_t row = offset;
    // Newest first and left that way, unlike the lists that go through Newest, so RowNo 1 is the
    // latest game.
    for (const Row& r : tx.Exec("SELECT g.id, m.id, m.login_id, m.name, g.start_date, g.end_date, g.status, g.pool "
                                "FROM games g JOIN members m ON m.id = g.member_id WHERE g.member_id = $1 "
                                "ORDER BY g.id DESC LIMIT $2 OFFSET $3", {id, size, offset}).rows) {
      m.push_back(Json{{"RowNo", std::to_string(++row)}, {"id", r.Text(0)}, {"uid", r.Text(1)}, {"user_id", r.Text(2)},
                       {"name", r.Text(3)}, {"StartDate", r.Text(4)}, {"EndDatev", r.Text(5)}, {"edate", r.Text(4)},
                       {"Status", r.Text(6)}, {"Pool", r.Text(7)}});
    }
  });
  return Json{{"m", m}};
}

Json Reports::LevelCounts(std::int64_t id) {
  Json entry{{"uid", std::to_string(id)}};
  // GROUP BY returns no row for a level without members, so every level starts as "0". Filling
  // them in advance also fixes the key order, whatever order the rows arrive in.
  for (int level = 1; level <= 10; ++level) entry["Level" + std::to_string(level)] = "0";
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    for (const Row& r : tx.Exec("SELECT level, COUNT(*) FROM upline WHERE ancestor_id = $1 GROUP BY level", {id}).rows) {
      // Deeper levels are left out of the answer; without the range check they would add keys such
      // as Level11.
      if (r.Int(0) >= 1 && r.Int(0) <= 10) entry["Level" + r.Text(0)] = r.Text(1);
    }
  });
  return Json{{"m", Json::array({entry})}};
}

Json Reports::LevelIncome(std::int64_t id) {
  Json m = Json::array();
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    // `me` is the member who earned the income and `f` the member it came from. The inner join on
    // from_member_id leaves out an entry that names no such member.
    for (const Row& r : Newest(tx, "SELECT me.login_id, me.name, l.amount, l.level, f.login_id, f.name, l.created_at "
                                   "FROM ledger l JOIN members me ON me.id = l.member_id JOIN members f ON f.id = l.from_member_id "
                                   "WHERE l.member_id = $1 AND l.kind = 'level_income' ORDER BY l.id DESC LIMIT $2",
                               {id, Limit()})) {
      m.push_back(Json{{"userID", r.Text(0)}, {"name", r.Text(1)}, {"income", FormatMoney(r.Int(2))}, {"level", r.Text(3)},
                       {"fromId", r.Text(4)}, {"fromName", r.Text(5)}, {"edate", r.Text(6)}});
    }
  });
  return Json{{"m", m}};
}

Json Reports::EwalletBalance(std::int64_t id) {
  std::int64_t balance = 0;
  // The figure comes from the league's own balance, not from LedgerSums, so this answer follows
  // whatever the league counts as the balance.
  store_.Run(TxKind::kRead, [&](Tx& tx) { balance = league_.Balance(tx, id); });
  return Json{{"netbalance", FormatMoney(balance)}};
}

Json Reports::HelpDesk(std::int64_t id) {
  Json model = Json::array();
  std::int64_t total = 0;
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    int row = 0;
    for (const Row& r : Newest(tx, "SELECT t.query, m.login_id, t.file_name, t.status, t.reply_message, t.reply_date, "
                                   "t.created_at FROM tickets t JOIN members m ON m.id = t.member_id WHERE t.member_id = $1 "
                                   "ORDER BY t.id DESC LIMIT $2", {id, Limit()})) {
      // The row number counts within the listed tickets, starting at the oldest one shown: with
      // 130 tickets and a limit of 100, row 1 is the 31st ticket. fileupload is derived from
      // file_name, where an empty name means that nothing was attached.
      model.push_back(Json{{"row", std::to_string(++row)}, {"query", r.Text(0)}, {"uid", r.Text(1)},
                           {"fileupload", r.Text(2).empty() ? "No" : "Yes"}, {"file_name", r.Text(2)},
                           {"status", r.Text(3)}, {"reply_message", r.Text(4)}, {"reply_date", r.Text(5)},
                           {"edate", r.Text(6)}});
    }
    // Takes in tickets of any status, answered ones too, and those beyond the list's limit.
    total = tx.Exec("SELECT COUNT(*) FROM tickets WHERE member_id = $1", {id}).rows.at(0).Int(0);
  });
  std::string message = total == 0 ? "No tickets yet" : std::to_string(total) + " tickets";
  return Json{{"message", message}, {"model", model}};
}

}  // namespace ludo::account
