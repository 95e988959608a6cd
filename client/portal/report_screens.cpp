/*
 * Copies one entry of a report's answer into the columns of its row, and narrows the direct-member
 * list by a search. ReportListScreen::BindRow calls Fill as a row comes into view, passing the
 * entry's position in the whole answer rather than its place on screen. Values are written as
 * received; a column that Fill leaves out keeps its text.
 */
#include "client/portal/report_screens.h"

#include "engine/ui/input_field.h"

namespace ludo {

void ActivateEPinReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.no.Set(RowNumber(position));
  row.amount.Set(e.plan_amount);
  row.epin.Set(e.epin);
  row.date.Set(e.edate);
}

void ActivationHistoryReport::Fill(Row& row, const Data& e, std::size_t) {
  row.name.Set(e.name);
  row.date.Set(e.date);
  row.planName.Set(e.plan_name);
  row.remark.Set(e.remark);
}

void AdminFundTransferReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.Set(RowNumber(position));
  row.noOfPin.Set(e.noofpin);
  row.planid.Set(e.planid);
  row.amount.Set(e.amount);
  row.id.Set(e.id);
  row.userId.Set(e.userid);
  row.planName.Set(e.plan_name);
  row.remark.Set(e.remark);
  row.edate.Set(e.edate);
  row.fname.Set(e.fname);
}

void BankTransferReport::Fill(Row& row, const Entry& e, std::size_t position) {
  row.index.Set(RowNumber(position));
  row.userId.Set(e.userID);
  row.amount.Set(e.requestAmt);
  row.reqDate.Set(e.requestdate);
  row.name.Set(e.fname);
  row.status.Set(e.status);
}

void DirectMemberReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.Set(RowNumber(position));
  row.uId.Set(e.uid);
  row.usrId.Set(e.user_id);
  row.sponserId.Set(e.sponser_id);
  row.directId.Set(e.direct_upid);
  // The entry's own `position` member, not the parameter of that name, which only feeds the row
  // number.
  row.position.Set(e.position);
  row.name.Set(e.name);
  row.edate.Set(e.edate);
  row.package.Set(e.package);
  row.topUpdates.Set(e.top_updates);
  row.mobile.Set(e.mobile);
  row.topupAmount.Set(e.topupamount);
}

void DirectMember::OnSearch() {
  // An absent or empty search text changes nothing: the rows of the last search stay.
  if (!searchText || searchText->text().empty()) return;
  std::vector<std::size_t> matching;
  // Searches all entries, not the rows now shown, so one search does not narrow the next. With ids
  // LL1, LL2 and LL12, searching "2" keeps positions 1 and 2, whose rows are numbered 2 and 3.
  for (std::size_t p = 0; p < entries().size(); ++p) {
    if (ContainsOrdinal(entries()[p].user_id, searchText->text())) matching.push_back(p);
  }
  // Without a match this shows zero rows, and no notice is raised.
  ShowOnly(std::move(matching));
}

void DownlineReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.Set(RowNumber(position));
  row.userId.Set(e.userID);
  row.name.Set(e.name);
  row.regDate.Set(e.regDate);
  row.activeDate.Set(e.activeDate);
  row.sponserID.Set(e.sponserID);
  row.status.Set(e.status);
  row.Date.Set(e.Date);
  row.level.Set(e.level);
}

// The position is unused, so the numbers follow the answer's RowNo even where it skips or repeats.
void GameDetailsReport::Fill(Row& row, const Data& e, std::size_t) {
  row.rowNum.Set(e.RowNo);
  row.id.Set(e.id);
  row.uId.Set(e.uid);
  row.userid.Set(e.user_id);
  row.name.Set(e.name);
  row.startDate.Set(e.StartDate);
  row.endDate.Set(e.EndDatev);
  row.eDate.Set(e.edate);
  row.status.Set(e.Status);
  row.pool.Set(e.Pool);
}

void LevelCountReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.Set(RowNumber(position));
  row.uid.Set(e.uid);
  row.level1.Set(e.Level1);
  row.level2.Set(e.Level2);
  row.level3.Set(e.Level3);
  row.level4.Set(e.Level4);
  row.level5.Set(e.Level5);
}

void LevelIncomeReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.Set(RowNumber(position));
  row.userId.Set(e.userID);
  row.name.Set(e.name);
  row.income.Set(e.income);
  row.level.Set(e.level);
  row.fromId.Set(e.fromId);
  row.fromName.Set(e.fromName);
  // This `date` column is fed from `edate`, while the activation history's comes from `date`.
  row.date.Set(e.edate);
}

}  // namespace ludo
