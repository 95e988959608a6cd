// The row classes of the report lists: one per report, each a set of text columns (see
// list_row.h). Columns are listed in the row's label order; the comment after each names the
// label the scene gives it. Some labels are never written by the lists' logic (they keep what the
// row template shows): AdminTransferItemList::uId, DownlineItemList::state,
// GameDetailItemList::index and LevelIncomeitemList::status.
#pragma once

#include <vector>

#include "client/portal/list_row.h"

namespace ludo {

class Button;

class ActivateEPinItemList : public Copyable<ActivateEPinItemList, ListRow> {
 public:
  LabelledText no;      // noText: the row's number
  LabelledText epin;    // ePinText
  LabelledText amount;  // amountText
  LabelledText date;    // dateText
  Button* activateButton = nullptr;  // its action is the scene's, not the list's

  std::vector<LabelledText*> Columns() override { return {&no, &epin, &amount, &date}; }
  void RemapReferences(const CloneMap& map) override;
};

class ActivateHistoryItemList : public Copyable<ActivateHistoryItemList, ListRow> {
 public:
  LabelledText name;      // nameText
  LabelledText date;      // dateText
  LabelledText planName;  // planNameText
  LabelledText remark;    // remarkText

  std::vector<LabelledText*> Columns() override { return {&name, &date, &planName, &remark}; }
};

class AdminTransferItemList : public Copyable<AdminTransferItemList, ListRow> {
 public:
  LabelledText index;     // indextext
  LabelledText noOfPin;   // pinText
  LabelledText planid;    // planIdText
  LabelledText amount;    // amountText
  LabelledText id;        // idText
  LabelledText uId;       // uIdText (never written)
  LabelledText userId;    // useridText
  LabelledText planName;  // planNameText
  LabelledText remark;    // remarkText
  LabelledText edate;     // edateText
  LabelledText fname;     // fnameText

  std::vector<LabelledText*> Columns() override {
    return {&index, &noOfPin, &planid, &amount, &id, &uId, &userId, &planName, &remark, &edate, &fname};
  }
};

class BankTransferItemList : public Copyable<BankTransferItemList, ListRow> {
 public:
  LabelledText index;    // indexText
  LabelledText userId;   // userIdText
  LabelledText name;     // nameText
  LabelledText amount;   // amountText
  LabelledText reqDate;  // reqDateText
  LabelledText status;   // statusText

  std::vector<LabelledText*> Columns() override { return {&index, &userId, &name, &amount, &reqDate, &status}; }
};

class DirectMemberItemList : public Copyable<DirectMemberItemList, ListRow> {
 public:
  LabelledText index;        // indexText
  LabelledText uId;          // uidText
  LabelledText usrId;        // userIdText: the member's login id, which the search tests
  LabelledText sponserId;    // sponsertext
  LabelledText directId;     // directidText
  LabelledText position;     // positionText
  LabelledText name;         // nameText
  LabelledText edate;        // edateText
  LabelledText package;      // packageText
  LabelledText topUpdates;   // topupdatesText
  LabelledText mobile;       // mobileText
  LabelledText topupAmount;  // topupAmountText

  std::vector<LabelledText*> Columns() override {
    return {&index, &uId, &usrId, &sponserId, &directId, &position, &name, &edate, &package, &topUpdates, &mobile,
            &topupAmount};
  }
};

class DownlineItemList : public Copyable<DownlineItemList, ListRow> {
 public:
  LabelledText index;       // indexText
  LabelledText userId;      // userIdText
  LabelledText name;        // nameText
  LabelledText regDate;     // regDateText
  LabelledText activeDate;  // activateDateText
  LabelledText sponserID;   // sponserIdText
  LabelledText state;       // stateText (never written)
  LabelledText status;      // statusText
  LabelledText Date;        // dateText
  LabelledText level;       // levelText

  std::vector<LabelledText*> Columns() override {
    return {&index, &userId, &name, &regDate, &activeDate, &sponserID, &state, &status, &Date, &level};
  }
};

class GameDetailItemList : public Copyable<GameDetailItemList, ListRow> {
 public:
  LabelledText index;      // indexText (never written: the server's RowNo is shown instead)
  LabelledText rowNum;     // rowNumberText
  LabelledText id;         // idText
  LabelledText uId;        // uIdText
  LabelledText userid;     // userIdText
  LabelledText name;       // nameText
  LabelledText startDate;  // startDateText
  LabelledText endDate;    // endDateText
  LabelledText eDate;      // eDateText
  LabelledText status;     // statusText
  LabelledText pool;       // poolText

  std::vector<LabelledText*> Columns() override {
    return {&index, &rowNum, &id, &uId, &userid, &name, &startDate, &endDate, &eDate, &status, &pool};
  }
};

class LevelCountItemList : public Copyable<LevelCountItemList, ListRow> {
 public:
  LabelledText index;   // indexText
  LabelledText uid;     // uidText
  LabelledText level1;  // level1Text
  LabelledText level2;  // level2Text
  LabelledText level3;  // level3Text
  LabelledText level4;  // level4Text
  LabelledText level5;  // level5Text

  std::vector<LabelledText*> Columns() override { return {&index, &uid, &level1, &level2, &level3, &level4, &level5}; }
};

class LevelIncomeitemList : public Copyable<LevelIncomeitemList, ListRow> {
 public:
  LabelledText index;     // indexText
  LabelledText userId;    // userIdText
  LabelledText name;      // nametext
  LabelledText income;    // incomeText
  LabelledText level;     // levelText
  LabelledText status;    // statusText (never written)
  LabelledText fromId;    // fromIdText
  LabelledText fromName;  // fromNameText
  LabelledText date;      // dateText

  std::vector<LabelledText*> Columns() override {
    return {&index, &userId, &name, &income, &level, &status, &fromId, &fromName, &date};
  }
};

}  // namespace ludo
