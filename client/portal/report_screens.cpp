#include "client/portal/report_screens.h"

#include "engine/ui/input_field.h"

namespace ludo {

void ActivateEPinReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.no.set(RowNumber(position));
  row.amount.set(e.plan_amount);
  row.epin.set(e.epin);
  row.date.set(e.edate);
}

void ActivationHistoryReport::Fill(Row& row, const Data& e, std::size_t) {
  row.name.set(e.name);
  row.date.set(e.date);
  row.planName.set(e.plan_name);
  row.remark.set(e.remark);
}

void AdminFundTransferReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.set(RowNumber(position));
  row.noOfPin.set(e.noofpin);
  row.planid.set(e.planid);
  row.amount.set(e.amount);
  row.id.set(e.id);
  row.userId.set(e.userid);
  row.planName.set(e.plan_name);
  row.remark.set(e.remark);
  row.edate.set(e.edate);
  row.fname.set(e.fname);
}

void BankTransferReport::Fill(Row& row, const Entry& e, std::size_t position) {
  row.index.set(RowNumber(position));
  row.userId.set(e.userID);
  row.amount.set(e.requestAmt);
  row.reqDate.set(e.requestdate);
  row.name.set(e.fname);
  row.status.set(e.status);
}

void DirectMemberReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.set(RowNumber(position));
  row.uId.set(e.uid);
  row.usrId.set(e.user_id);
  row.sponserId.set(e.sponser_id);
  row.directId.set(e.direct_upid);
  row.position.set(e.position);
  row.name.set(e.name);
  row.edate.set(e.edate);
  row.package.set(e.package);
  row.topUpdates.set(e.top_updates);
  row.mobile.set(e.mobile);
  row.topupAmount.set(e.topupamount);
}

void DirectMember::OnSearch() {
  if (!searchText || searchText->text().empty()) return;
  std::vector<std::size_t> matching;
  for (std::size_t p = 0; p < entries().size(); ++p) {
    if (ContainsOrdinal(entries()[p].user_id, searchText->text())) matching.push_back(p);
  }
  ShowOnly(std::move(matching));
}

void DownlineReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.set(RowNumber(position));
  row.userId.set(e.userID);
  row.name.set(e.name);
  row.regDate.set(e.regDate);
  row.activeDate.set(e.activeDate);
  row.sponserID.set(e.sponserID);
  row.status.set(e.status);
  row.Date.set(e.Date);
  row.level.set(e.level);
}

void GameDetailsReport::Fill(Row& row, const Data& e, std::size_t) {
  row.rowNum.set(e.RowNo);
  row.id.set(e.id);
  row.uId.set(e.uid);
  row.userid.set(e.user_id);
  row.name.set(e.name);
  row.startDate.set(e.StartDate);
  row.endDate.set(e.EndDatev);
  row.eDate.set(e.edate);
  row.status.set(e.Status);
  row.pool.set(e.Pool);
}

void LevelCountReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.set(RowNumber(position));
  row.uid.set(e.uid);
  row.level1.set(e.Level1);
  row.level2.set(e.Level2);
  row.level3.set(e.Level3);
  row.level4.set(e.Level4);
  row.level5.set(e.Level5);
}

void LevelIncomeReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.set(RowNumber(position));
  row.userId.set(e.userID);
  row.name.set(e.name);
  row.income.set(e.income);
  row.level.set(e.level);
  row.fromId.set(e.fromId);
  row.fromName.set(e.fromName);
  row.date.set(e.edate);
}

}  // namespace ludo
