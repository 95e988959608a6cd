// The row classes of the report lists: one per report, each a set of text columns (see
// row_column.h). Columns are listed in the row's label order; the comment after each names the
// label the scene gives it. Some labels are never written by the lists' logic (they keep what the
// row template shows): AdminTransferItemList::uId, DownlineItemList::state,
// GameDetailItemList::index and LevelIncomeitemList::status.
#pragma once

#include <vector>

#include "client/portal/row_column.h"

namespace ludo {

class Button;

class ActivateEPinItemList : public Copyable<ActivateEPinItemList, ListRow> {
 public:
  RowColumn no;      // noText: the row's number
  RowColumn epin;    // ePinText
  RowColumn amount;  // amountText
  RowColumn date;    // dateText
  Button* activateButton = nullptr;  // its action is the scene's, not the list's

  std::vector<RowColumn*> Columns() override { return {&no, &epin, &amount, &date}; }
  void RemapReferences(const CloneMap& map) override;
};

class ActivateHistoryItemList : public Copyable<ActivateHistoryItemList, ListRow> {
 public:
  RowColumn name;      // nameText
  RowColumn date;      // dateText
  RowColumn planName;  // planNameText
  RowColumn remark;    // remarkText

  std::vector<RowColumn*> Columns() override { return {&name, &date, &planName, &remark}; }
};

class AdminTransferItemList : public Copyable<AdminTransferItemList, ListRow> {
 public:
  RowColumn index;     // indextext
  RowColumn noOfPin;   // pinText
  RowColumn planid;    // planIdText
  RowColumn amount;    // amountText
  RowColumn id;        // idText
  RowColumn uId;       // uIdText (never written)
  RowColumn userId;    // useridText
  RowColumn planName;  // planNameText
  RowColumn remark;    // remarkText
  RowColumn edate;     // edateText
  RowColumn fname;     // fnameText

  std::vector<RowColumn*> Columns() override {
    return {&index, &noOfPin, &planid, &amount, &id, &uId, &userId, &planName, &remark, &edate, &fname};
  }
};

class BankTransferItemList : public Copyable<BankTransferItemList, ListRow> {
 public:
  RowColumn index;    // indexText
  RowColumn userId;   // userIdText
  RowColumn name;     // nameText
  RowColumn amount;   // amountText
  RowColumn reqDate;  // reqDateText
  RowColumn status;   // statusText

  std::vector<RowColumn*> Columns() override { return {&index, &userId, &name, &amount, &reqDate, &status}; }
};

class DirectMemberItemList : public Copyable<DirectMemberItemList, ListRow> {
 public:
  RowColumn index;        // indexText
  RowColumn uId;          // uidText
  RowColumn usrId;        // userIdText: the member's login id, which the search tests
  RowColumn sponserId;    // sponsertext
  RowColumn directId;     // directidText
  RowColumn position;     // positionText
  RowColumn name;         // nameText
  RowColumn edate;        // edateText
  RowColumn package;      // packageText
  RowColumn topUpdates;   // topupdatesText
  RowColumn mobile;       // mobileText
  RowColumn topupAmount;  // topupAmountText

  std::vector<RowColumn*> Columns() override {
    return {&index, &uId, &usrId, &sponserId, &directId, &position, &name, &edate, &package, &topUpdates, &mobile,
            &topupAmount};
  }
};

class DownlineItemList : public Copyable<DownlineItemList, ListRow> {
 public:
  RowColumn index;       // indexText
  RowColumn userId;      // userIdText
  RowColumn name;        // nameText
  RowColumn regDate;     // regDateText
  RowColumn activeDate;  // activateDateText
  RowColumn sponserID;   // sponserIdText
  RowColumn state;       // stateText (never written)
  RowColumn status;      // statusText
  RowColumn Date;        // dateText
  RowColumn level;       // levelText

  std::vector<RowColumn*> Columns() override {
    return {&index, &userId, &name, &regDate, &activeDate, &sponserID, &state, &status, &Date, &level};
  }
};

class GameDetailItemList : public Copyable<GameDetailItemList, ListRow> {
 public:
  RowColumn index;      // indexText (never written: the server's RowNo is shown instead)
  RowColumn rowNum;     // rowNumberText
  RowColumn id;         // idText
  RowColumn uId;        // uIdText
  RowColumn userid;     // userIdText
  RowColumn name;       // nameText
  RowColumn startDate;  // startDateText
  RowColumn endDate;    // endDateText
  RowColumn eDate;      // eDateText
  RowColumn status;     // statusText
  RowColumn pool;       // poolText

  std::vector<RowColumn*> Columns() override {
    return {&index, &rowNum, &id, &uId, &userid, &name, &startDate, &endDate, &eDate, &status, &pool};
  }
};

class LevelCountItemList : public Copyable<LevelCountItemList, ListRow> {
 public:
  RowColumn index;   // indexText
  RowColumn uid;     // uidText
  RowColumn level1;  // level1Text
  RowColumn level2;  // level2Text
  RowColumn level3;  // level3Text
  RowColumn level4;  // level4Text
  RowColumn level5;  // level5Text

  std::vector<RowColumn*> Columns() override { return {&index, &uid, &level1, &level2, &level3, &level4, &level5}; }
};

class LevelIncomeitemList : public Copyable<LevelIncomeitemList, ListRow> {
 public:
  RowColumn index;     // indexText
  RowColumn userId;    // userIdText
  RowColumn name;      // nametext
  RowColumn income;    // incomeText
  RowColumn level;     // levelText
  RowColumn status;    // statusText (never written)
  RowColumn fromId;    // fromIdText
  RowColumn fromName;  // fromNameText
  RowColumn date;      // dateText

  std::vector<RowColumn*> Columns() override {
    return {&index, &userId, &name, &income, &level, &status, &fromId, &fromName, &date};
  }
};

}  // namespace ludo
