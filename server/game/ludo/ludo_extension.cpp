/*
 * Runs Ludo tables inside the game server: it admits members by ticket, seats them by pool and
 * table size, passes their commands to the table's rules, and turns the notices the table produces
 * into messages, record lines and timers. Events find their table through the member or room map
 * and then go through `WithTable`, which flushes the notices afterwards. A table is forming until
 * its last seat is taken, is then dealt and played, and ends in `CloseTable`, which clears the
 * maps that lead to it. There are no locks: callbacks and timers must run on the world's thread.
 */
#include "server/game/ludo/ludo_extension.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>

#include <sodium.h>
#include <spdlog/spdlog.h>

#include "common/ticket.h"
#include "server/game/ludo/crypto_dice.h"
#include "server/game/ludo/online_table.h"
#include "server/game/ludo/record_lines.h"
#include "server/game/ludo/table_record.h"

namespace ludo::online {
namespace {

using game::ExtensionApi;
using game::ExtensionCall;
using game::LeaveCause;
using game::LoginAttempt;
using game::LoginVerdict;
using game::RoomId;
using game::TimerId;
using game::UserId;
using std::chrono::seconds;

// A table with what the server keeps for it.
struct TableEntry {
  TableEntry(std::string id, std::string pool, int seats, rules::Dice& dice, const fair::Seed& seed,
             ThrowSourceFactory throws)
      : table(std::move(id), std::move(pool), seats, dice, seed, std::move(throws)) {}
  OnlineTable table;
  RoomId room = game::kNoRoom;
  // One-second ticks left before a forming table gives up waiting for more members.
  int wait_left = 0;
  // For this and the timers below, 0 means not running. The callbacks reset their id before doing
  // anything else, so `CloseTable` does not cancel a timer that has already fired.
  TimerId wait_timer = 0;
  TimerId turn_timer = 0;
  TimerId gather_timer = 0;
  TimerId seed_timer = 0;
  std::string record_id;  // the table's id for good (its room name may come again)
  std::unique_ptr<TableRecord> record;  // none without record_dir
  std::chrono::steady_clock::time_point turn_ends;  // when the running turn's clock runs out
  std::map<std::string, TimerId> grace;  // members away, by name
};

std::string NewTableId() {
  unsigned char bytes[6];
  randombytes_buf(bytes, sizeof bytes);
  static const char* kHex = "0123456789abcdef";
  std::string id = "table-";
  for (unsigned char b : bytes) {
    // High half of the byte first: 175 becomes "af", so six bytes give twelve digits.
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

// A ticket's claims move in stages: `CheckLogin` keeps them by name, `OnUserLoggedIn` moves them
// to the user id, `JoinTable` copies them to the member's seat, and `CloseTable` forgets that
// copy.
class LudoExtension final : public game::Extension {
 public:
  explicit LudoExtension(LudoDependencies deps) : deps_(std::move(deps)) {
    // Whatever the caller left unset gets its live default here. The reporter has to wait for
    // `Init`, because the choice depends on the settings.
    if (!deps_.dice) deps_.dice = std::make_unique<CryptoDice>();
    if (!deps_.new_seed) deps_.new_seed = [] { return fair::NewSeed(); };
    if (!deps_.throws) deps_.throws = FairThrows();
    if (!deps_.now_seconds) {
      deps_.now_seconds = [] {
        return std::chrono::duration_cast<seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      };
    }
  }

  ~LudoExtension() override = default;

  bool Init(ExtensionApi& api, std::string* error) override {
    api_ = &api;
    // Returns 1 when the library is already initialised, so only a negative result is a failure.
    // It has to come before any dice or table id is drawn.
    if (sodium_init() < 0) {
      *error = "libsodium did not start";
      return false;
    }
    if (!LoadLudoSettings(api, &settings_, error)) return false;
    // A factory passed in wins over the configured address. With neither, `reporter_` stays null
    // and the places that report test for that.
    if (deps_.make_reporter) {
      reporter_ = deps_.make_reporter(settings_);
    } else if (!settings_.account_base_url.empty()) {
      reporter_ = std::make_unique<HttpTableReporter>(settings_.account_base_url, settings_.report_secret);
    }
    if (!reporter_) spdlog::warn("zone {}: account_base_url is not set; finished tables are not reported", api.ZoneName());
    return true;
  }

  LoginVerdict CheckLogin(const LoginAttempt& a) override {
    TicketCheck check = CheckTicket(settings_.ticket_secret, a.password, a.user_name, deps_.now_seconds());
    // Only an expired ticket gets this second look; any other refusal stands.
    if (check.status == TicketStatus::kExpired && HoldsSeatWith(check.claims)) {
      // A table outlasts the ticket it was joined with: the member coming back to its seat may use
      // that ticket (or the last one it logged in with) for as long as it holds the seat.
      check.status = TicketStatus::kValid;
    }
    if (check.status != TicketStatus::kValid) {
      spdlog::info("zone {}: login of '{}' refused: {}", api_->ZoneName(), a.user_name, TicketRefusalText(check.status));
      return LoginVerdict::Refuse(TicketRefusalText(check.status));
    }
    // A later attempt under the same name replaces claims that were not yet collected.
    ticket_pools_[std::string(a.user_name)] = check.claims;
    return LoginVerdict::Proven();
  }

  void OnUserLoggedIn(UserId user) override {
    auto info = api_->FindUser(user);
    if (!info) return;
    auto it = ticket_pools_.find(info->name);
    // Without claims the user gets no pool, and `JoinTable` will refuse it.
    if (it == ticket_pools_.end()) return;
    user_pools_[user] = it->second.pool;
    user_tickets_[user] = it->second;
    // Only a member with a stored seat ticket has it refreshed. `HoldsSeatWith` then compares
    // later logins with this newest ticket.
    if (seat_tickets_.count(info->name)) seat_tickets_[info->name] = it->second;
    ticket_pools_.erase(it);
    // A member back from a lost connection is put into its table's room again (once the login has
    // been answered and the stale session is gone).
    std::string name = info->name;
    api_->StartTimer(std::chrono::milliseconds(0), [this, user, name] {
      WithMemberTable(name, [&](TableEntry& e) {
        const TableMember* m = e.table.Find(name);
        auto now = api_->FindUser(user);
        // Checked again when the timer fires: the member must still be away, and the user id must
        // still be logged in under the same name.
        if (m && m->state == MemberState::kAway && now && now->name == name) api_->JoinUserToRoom(user, e.room, true);
      });
    });
  }

  void OnUserLoggedOut(UserId user, std::string_view name) override {
    user_pools_.erase(user);
    user_tickets_.erase(user);
    std::string member(name);
    WithMemberTable(member, [&](TableEntry& e) {
      // Still counted as in the room: the connection ended before the member's device joined it.
      const TableMember* m = e.table.Find(member);
      if (!m || m->state != MemberState::kDealt) return;
      // A forming table frees the seat for somebody else; a dealt one keeps it for the grace time.
      if (e.table.phase() == TablePhase::kForming) {
        e.table.Unseat(member);
        member_table_.erase(member);
      } else {
        StartGrace(e, member);
      }
    });
  }

  // An empty string lets the user in; any other text is the reason for turning it away. Membership
  // is decided by name, so a member returning under a new user id is still recognised.
  std::string CheckJoin(UserId user, RoomId room, bool) override {
    auto it = room_tables_.find(room);
    if (it == room_tables_.end()) {
      // A table room whose table is over (or was closed) only waits for its members to leave.
      auto info = api_->FindRoom(room);
      return info && info->is_game ? "room " + info->name + " is closed" : "";
    }
    auto info = api_->FindUser(user);
    auto table = tables_.find(it->second);
    if (info && table != tables_.end() && table->second->table.Find(info->name)) return {};
    return "room " + it->second + " is dealt to other members";
  }

  void OnUserJoinedRoom(UserId user, RoomId room) override {
    auto name = NameOf(user);
    WithRoomTable(room, [&](TableEntry& e) {
      // The countdown is stopped before the table marks the member as joined, so it cannot take
      // the seat from someone who is back.
      CancelGrace(e, name);
      e.table.Joined(name);
    });
  }

  void OnUserLeftRoom(UserId user, RoomId room, LeaveCause cause) override {
    // The room going away is no decision of the member's, so it costs no seat.
    if (cause == LeaveCause::kRoomRemoved) return;
    auto name = NameOf(user);
    WithRoomTable(room, [&](TableEntry& e) {
      if (e.table.phase() == TablePhase::kForming) {
        // The map is touched only if a seat was really freed here: someone who was in the room
        // without a seat may be seated at another table.
        if (e.table.Unseat(name)) member_table_.erase(name);
      } else if (cause == LeaveCause::kConnectionLost) {
        // A lost connection keeps the seat for the grace time, while any other cause gives it up
        // at once.
        e.table.Away(name);
        StartGrace(e, name);
      } else {
        spdlog::info("table {}: {} left the table", e.table.id(), name);
        e.table.Leave(name);
      }
    });
  }

  // Updates with neither key pass untouched. A move needs both, each of the expected type, and the
  // table decides on it; `allowed` stays false when the user has no table.
  bool AllowVariables(UserId user, const DataObject& update) override {
    bool has_token = update.Contains("Token"), has_user = update.Contains("user");
    if (!has_token && !has_user) return true;
    std::string name = NameOf(user);
    const std::int32_t* token = update.Get<std::int32_t>("Token");
    const std::string* seat = update.Get<std::string>("user");
    bool allowed = false;
    if (token && seat) {
      WithMemberTable(name, [&](TableEntry& e) { allowed = e.table.Move(name, *seat, *token); });
    }
    if (!allowed) {
      spdlog::info("zone {}: move of '{}' (Token {}, user '{}') refused", api_->ZoneName(), name,
                   token ? std::to_string(*token) : "?", seat ? *seat : "?");
    }
    return allowed;
  }

  void OnUserVariablesChanged(UserId user, const std::vector<std::string>& changed) override {
    bool ends = false;
    for (const std::string& var : changed) {
      if (var == "turnOver" || var == "RestartTurn") {
        const DataValue* value = api_->UserVariable(user, var);
        // Only a true value counts, so setting a flag back to false does not end a turn. Both
        // flags fold into one `ends`, so an update that carries both ends the turn once.
        ends = ends || (value && value->As<bool>() && *value->As<bool>());
      }
    }
    if (!ends) return;
    std::string name = NameOf(user);
    WithMemberTable(name, [&](TableEntry& e) {
      if (!e.table.EndTurn(name)) spdlog::debug("table {}: turn end from {} ignored", e.table.id(), name);
    });
  }

  void OnRequest(const ExtensionCall& call) override {
    // The acting member comes from the connection, not from the parameters, so a command cannot be
    // sent in another member's name.
    std::string name = NameOf(call.user);
    if (call.cmd == "JoinTable") {
      JoinTable(call, name);
    } else if (call.cmd == "DiceNumber") {
      WithMemberTable(name, [&](TableEntry& e) {
        // A call that names no room is taken for the member's own table; one that names a
        // different room is passed over.
        if (call.room != game::kNoRoom && call.room != e.room) return;
        // 0 means the table refused the throw. An accepted one reaches the room as a `kDice`
        // notice when `WithTable` flushes.
        if (e.table.Throw(name) == 0) spdlog::info("table {}: throw by {} refused", e.table.id(), name);
      });
    } else if (call.cmd == "ClientSeed") {
      const std::string* seed = call.params.Get<std::string>("seed");
      WithMemberTable(name, [&](TableEntry& e) {
        if (call.room != game::kNoRoom && call.room != e.room) return;
        if (!seed || !e.table.ClientSeed(name, *seed)) spdlog::info("table {}: seed from {} ignored", e.table.id(), name);
      });
    } else if (call.cmd == "OnPlayerWin") {
      const std::string* winner = call.params.Get<std::string>("winPlayer");
      const std::int32_t* place = call.params.Get<std::int32_t>("winCount");
      WithMemberTable(name, [&](TableEntry& e) {
        // The claim is only compared with the board. The result is announced from the table's own
        // `kWinner` notice, whatever the device says.
        if (!winner || !place || !e.table.FinishedAt(*winner, *place)) {
          spdlog::warn("table {}: {} claims '{}' finished at place {}, which the board does not show; ignored",
                       e.table.id(), name, winner ? *winner : "?", place ? *place : 0);
        }
      });
    } else if (call.cmd == "BetPlaced") {
      // Logged and nothing more; no table changes.
      spdlog::info("zone {}: BetPlaced from {}: username '{}', tokenIndex {}, lastDiceNumber {}, isPlayer {}",
                   api_->ZoneName(), name, call.params.GetText("username"), call.params.GetInt("tokenIndex", -1),
                   call.params.GetInt("lastDiceNumber", -1), call.params.GetBool("isPlayer"));
    } else {
      spdlog::info("zone {}: unknown command '{}' from {} dropped", api_->ZoneName(), call.cmd, name);
    }
  }

 private:
  // Whether `claims` (a ticket with a good signature) are those of the last ticket its member logged
  // in with while it holds a seat at a table that is still being played.
  bool HoldsSeatWith(const TicketClaims& claims) const {
    auto ticket = seat_tickets_.find(claims.member);
    auto seated = member_table_.find(claims.member);
    if (ticket == seat_tickets_.end() || seated == member_table_.end()) return false;
    // Both must match the stored ticket. Once a member has logged in with a newer ticket, its
    // older one stays expired, even while the seat is held.
    if (ticket->second.expires_at != claims.expires_at || ticket->second.pool != claims.pool) return false;
    auto table = tables_.find(seated->second);
    // A forming table does not count: its seats are not yet dealt, so an expired ticket gains
    // nothing from them.
    if (table == tables_.end() || table->second->table.phase() == TablePhase::kForming) return false;
    const TableMember* m = table->second->table.Find(claims.member);
    return m && (m->state == MemberState::kDealt || m->state == MemberState::kPresent || m->state == MemberState::kAway);
  }

  std::string NameOf(UserId user) const {
    auto info = api_->FindUser(user);
    return info ? info->name : std::string();
  }

  // Every path sends exactly one "JoinTable" answer: status false with a message, or status true
  // with the table's id as "gamename".
  void JoinTable(const ExtensionCall& call, const std::string& name) {
    DataObject out;
    const std::int32_t* seats = call.params.Get<std::int32_t>("totalPlayer");
    auto pool = user_pools_.find(call.user);
    if (!seats || (*seats != 2 && *seats != 4) || pool == user_pools_.end()) {
      out.PutBool("status", false);
      out.PutText("message", pool == user_pools_.end() ? "no matchmaking pool for this login"
                                                       : "totalPlayer must be 2 or 4");
      api_->Send(call.user, "JoinTable", out);
      return;
    }
    // The pool a device asks for has no effect beyond this log line.
    if (const std::string* asked = call.params.Get<std::string>("pool"); asked && *asked != pool->second) {
      spdlog::info("zone {}: {} asked for pool '{}' but its ticket names '{}'; the ticket's is used",
                   api_->ZoneName(), name, *asked, pool->second);
    }
    // Already queued or seated: the same table again. One that left its table (or finished) and
    // watches the others play on may sit at a new one.
    if (auto seated = member_table_.find(name); seated != member_table_.end()) {
      auto table = tables_.find(seated->second);
      const TableMember* m = table == tables_.end() ? nullptr : table->second->table.Find(name);
      // Dropping the old entry makes the lookup below miss, so the request goes on to a new table.
      if (!m || m->state == MemberState::kLeft || m->state == MemberState::kFinished) member_table_.erase(seated);
    }
    // Asking again is harmless: the answer names the same table and no second seat is taken.
    if (auto seated = member_table_.find(name); seated != member_table_.end()) {
      out.PutBool("status", true);
      out.PutText("gamename", seated->second);
      api_->Send(call.user, "JoinTable", out);
      return;
    }
    // The size is part of the key, so a pool's tables for two and for four fill separately.
    auto key = std::make_pair(pool->second, *seats);
    TableEntry* entry = nullptr;
    // `at` relies on `forming_` naming open tables only; `CloseTable` clears both maps together.
    if (auto forming = forming_.find(key); forming != forming_.end()) entry = tables_.at(forming->second).get();
    if (!entry) entry = OpenTable(pool->second, *seats);
    if (!entry) {
      out.PutBool("status", false);
      out.PutText("message", "no table can be opened now");
      api_->Send(call.user, "JoinTable", out);
      return;
    }
    // A copy, because the timer callbacks below need the id and look the table up again when they
    // fire.
    std::string id = entry->table.id();
    entry->table.Seat(name);
    member_table_[name] = id;
    if (auto ticket = user_tickets_.find(call.user); ticket != user_tickets_.end()) seat_tickets_[name] = ticket->second;
    out.PutBool("status", true);
    out.PutText("gamename", id);
    // Sent before `WithTable`, so the device knows its table before the first "WaitCounter" or any
    // flushed notice arrives.
    api_->Send(call.user, "JoinTable", out);
    WithTable(id, [&](TableEntry& e) {
      if (e.table.phase() == TablePhase::kForming) {
        // Only the newcomer is told now; the others hear the count at the next tick.
        SendWait(e, e.wait_left, name);
        return;
      }
      // The last seat is taken: the table is dealt.
      forming_.erase(key);
      api_->CancelTimer(e.wait_timer);
      e.wait_timer = 0;
      // A count of 0 tells the members that the waiting is over.
      for (const TableMember& m : e.table.members()) SendWait(e, 0, m.name);
      // Has to come before the report, which carries `record_id`, and before the flush that
      // follows this function, whose notices are appended to the record.
      OpenRecord(e);
      spdlog::info("table {} ({}): dealt in pool '{}' to {} members", e.record_id, id, e.table.pool(), e.table.seats());
      if (reporter_) {
        TableReport dealt{"dealt", e.record_id, e.table.pool(), {}, {}};
        for (const TableMember& m : e.table.members()) dealt.members.push_back(m.name);
        reporter_->Report(std::move(dealt));
      }
      // Limits how long the table waits for its dealt members to come into the room. If the table
      // is gone by then, `WithTable` finds nothing and the callback has no effect.
      e.gather_timer = api_->StartTimer(seconds(settings_.grace_seconds), [this, id] {
        WithTable(id, [](TableEntry& t) {
          t.gather_timer = 0;
          t.table.GatherOver();
        });
      });
    });
  }

  TableEntry* OpenTable(const std::string& pool, int seats) {
    game::RoomSpec spec;
    // The room carries the table's id as its name; `CloseTable` relies on that to recognise the
    // room later.
    spec.name = NewTableId();
    spec.max_users = seats;
    spec.max_spectators = seats;
    spec.is_game = true;
    spec.remove_when_empty = true;
    std::string error;
    RoomId room = api_->CreateRoom(spec, &error);
    // The room is made before any map is changed, so a failure leaves nothing to undo.
    if (room == game::kNoRoom) {
      spdlog::error("zone {}: no room for a new table: {}", api_->ZoneName(), error);
      return nullptr;
    }
    auto entry = std::make_unique<TableEntry>(spec.name, pool, seats, *deps_.dice, deps_.new_seed(), deps_.throws);
    entry->room = room;
    entry->wait_left = settings_.playcom_after_seconds;
    std::string id = spec.name;
    entry->wait_timer = api_->StartTimer(seconds(1), [this, id] { WaitTick(id); });
    // Stays valid when the `unique_ptr` moves into the map, because the entry itself does not
    // move.
    TableEntry* raw = entry.get();
    tables_.emplace(id, std::move(entry));
    room_tables_[room] = id;
    forming_[{pool, seats}] = id;
    return raw;
  }

  void WaitTick(const std::string& id) {
    WithTable(id, [&](TableEntry& e) {
      e.wait_timer = 0;
      if (e.table.phase() != TablePhase::kForming) return;
      // Each tick starts the next timer. With `playcom_after_seconds` at 3 the members are told 2,
      // then 1, and the third tick hands them over. A setting of 0 hands them over at the first
      // tick.
      if (--e.wait_left > 0) {
        for (const TableMember& m : e.table.members()) SendWait(e, e.wait_left, m.name);
        e.wait_timer = api_->StartTimer(seconds(1), [this, id] { WaitTick(id); });
        return;
      }
      // Nobody else came: the waiting members go to a table against computer seats.
      DataObject out;
      out.PutBool("status", true);
      for (const TableMember& m : e.table.members()) {
        if (auto user = api_->FindUserByName(m.name)) api_->Send(user->id, "PlayCom", out, e.room);
      }
      spdlog::info("table {}: not filled in {} s; {} members handed to computer seats", id,
                   settings_.playcom_after_seconds, e.table.members().size());
      // This destroys the entry `e` refers to, so nothing may use it afterwards; `WithTable` looks
      // the id up again before flushing.
      CloseTable(id);
    });
  }

  // The table is dealt: its id for good, and its record from the first line.
  void OpenRecord(TableEntry& e) {
    if (!settings_.record_dir.empty()) {
      std::string error;
      e.record = TableRecord::Create(settings_.record_dir, &error);
      // The table is played without a record if none can be created, and the next step still gives
      // it an id of its own.
      if (!e.record) spdlog::error("table {}: no record: {}", e.table.id(), error);
    }
    e.record_id = e.record ? e.record->id() : NewTableRecordId();
    Record(e, TableLine(e.table, e.record_id, e.table.id()));
  }

  void Record(TableEntry& e, const nlohmann::json& line) {
    if (e.record && !e.record->Append(line)) {
      spdlog::error("table {}: the record {} cannot be written; it stops here", e.record_id, e.record->path());
      // After a failed write the record is dropped, so later lines are skipped and the file has no
      // gap in its middle. The game goes on.
      e.record.reset();
    }
  }

  void SendWait(TableEntry& e, int count, const std::string& member) {
    DataObject out;
    out.PutInt("Count", count);
    if (auto user = api_->FindUserByName(member)) api_->Send(user->id, "WaitCounter", out, e.room);
  }

  void StartGrace(TableEntry& e, const std::string& name) {
    // A countdown already running is not extended, so a second lost connection gains no time.
    if (e.grace.count(name)) return;
    std::string id = e.table.id();
    e.grace[name] = api_->StartTimer(seconds(settings_.grace_seconds), [this, id, name] {
      WithTable(id, [&](TableEntry& t) {
        t.grace.erase(name);
        const TableMember* m = t.table.Find(name);
        // The state is read again when the time is up: only a member still away, or one that never
        // arrived, loses its seat.
        if (m && (m->state == MemberState::kAway || m->state == MemberState::kDealt)) {
          spdlog::info("table {}: {} did not come back in time and left the table", id, name);
          t.table.Leave(name);
        }
      });
    });
  }

  void CancelGrace(TableEntry& e, const std::string& name) {
    auto it = e.grace.find(name);
    if (it == e.grace.end()) return;
    api_->CancelTimer(it->second);
    e.grace.erase(it);
  }

  // Runs `fn` on the table `id` (if it still exists), sends what the table asks for, and closes the
  // table when `fn` throws or the table is over.
  template <class Fn>
  void WithTable(const std::string& id, Fn&& fn) {
    auto it = tables_.find(id);
    // Normal for a timer or event that arrives after its table was closed.
    if (it == tables_.end()) return;
    TableEntry& e = *it->second;
    try {
      fn(e);
      // `fn` may have closed the table, and `e` would then refer to a destroyed entry.
      if (tables_.count(id)) Flush(e);
    } catch (const std::exception& ex) {
      spdlog::error("table {}: closed after a fault: {}", id, ex.what());
      // A fault costs this one table; the others and the server carry on.
      CloseTable(id);
    }
  }

  template <class Fn>
  void WithMemberTable(const std::string& name, Fn&& fn) {
    auto it = member_table_.find(name);
    // The id is copied because `CloseTable` may erase the map entry that holds it while
    // `WithTable` still needs it.
    if (it != member_table_.end()) WithTable(std::string(it->second), std::forward<Fn>(fn));
  }

  template <class Fn>
  void WithRoomTable(RoomId room, Fn&& fn) {
    auto it = room_tables_.find(room);
    if (it != room_tables_.end()) WithTable(std::string(it->second), std::forward<Fn>(fn));
  }

  void Flush(TableEntry& e) {
    std::vector<Notice> notices = e.table.TakeNotices();
    // Only noted during the loop, so that the remaining notices of the batch still go out before
    // the table is destroyed.
    bool over = false;
    for (const Notice& n : notices) {
      // On record before anyone is told.
      if (auto line = RecordLineFor(e.table, n)) Record(e, *line);
      switch (n.kind) {
        case Notice::Kind::kInfo:
          for (const TableMember& m : e.table.members()) {
            // An empty `to` addresses everyone who has not left; otherwise just the named member
            // gets it.
            if (n.to.empty() ? m.state != MemberState::kLeft : m.name == n.to) SendInfo(e, m.name);
          }
          // Somebody named in the notice who holds no seat here is sent it as well.
          if (!n.to.empty() && !e.table.Find(n.to)) SendInfo(e, n.to);
          break;
        case Notice::Kind::kTurn: {
          DataObject out;
          out.PutText("username", n.member);
          out.PutInt("turnTimer", settings_.turn_seconds);
          if (!n.to.empty()) {
            // A member back at the table: the running turn with the time it has left.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(e.turn_ends - std::chrono::steady_clock::now());
            // Rounds up to whole seconds: 4200 ms left gives 5199 / 1000 = 5. The clamp shows at
            // least 1 when the clock has just run out, and never more than a full turn.
            out.PutInt("turnTimer", static_cast<std::int32_t>(std::clamp<std::int64_t>((left.count() + 999) / 1000, 1, settings_.turn_seconds)));
            if (auto user = api_->FindUserByName(n.to)) api_->Send(user->id, "TurnStatus", out, e.room);
            break;
          }
          api_->SendToRoom(e.room, "TurnStatus", out);
          // Only the announcement to the whole room starts the clock; telling a returning member
          // leaves the running one alone.
          StartTurnClock(e);
          break;
        }
        case Notice::Kind::kDice: {
          DataObject out;
          out.PutText("username", n.member);
          out.PutInt("DiceNum", n.value);
          api_->SendToRoom(e.room, "DiceNumber", out);
          break;
        }
        case Notice::Kind::kWinner:
          over = true;
          break;
        case Notice::Kind::kTableState:
          SendTableState(e, n.to);
          break;
        // No message is sent for these; at most they leave a line in the record.
        case Notice::Kind::kMove:
        case Notice::Kind::kCapture:
        case Notice::Kind::kTimeOut:
        case Notice::Kind::kLeave:
        case Notice::Kind::kAway:
        case Notice::Kind::kBack:
          break;
        case Notice::Kind::kFairDice: {
          DataObject out;
          out.PutText("commit", e.table.commitment());
          if (!n.to.empty()) {
            if (auto user = api_->FindUserByName(n.to)) api_->Send(user->id, "FairDice", out, e.room);
            break;
          }
          api_->SendToRoom(e.room, "FairDice", out);
          std::string id = e.table.id();
          // Only the first announcement opens the time for the players' seeds; repeating the
          // commitment to one member does not restart it.
          e.seed_timer = api_->StartTimer(seconds(settings_.seed_seconds), [this, id] {
            WithTable(id, [](TableEntry& t) {
              t.seed_timer = 0;
              t.table.SeedsOver();
            });
          });
          break;
        }
      }
    }
    // Comes last because it closes the table and destroys `e`.
    if (over) FinishTable(e);
  }

  void SendInfo(TableEntry& e, const std::string& recipient) {
    auto user = api_->FindUserByName(recipient);
    if (!user) return;
    std::vector<std::string> names;
    std::vector<int> indexes;
    e.table.InfoFor(recipient, &names, &indexes);
    DataObject out;
    out.PutTextArray("username", names);
    out.PutIntArray("seatIndex", indexes);
    out.PutInt("totalPlayer", e.table.seats());
    api_->Send(user->id, "Info", out, e.room);
  }

  // Where the table stands, for a member's device that redraws it: the members still playing (as
  // in "Info") and four token steps each, -1 in the base; and where its dice stand, so the device's
  // check goes on from there: the commitment, the number of the next throw and the running turn's
  // sixes.
  void SendTableState(TableEntry& e, const std::string& recipient) {
    auto user = api_->FindUserByName(recipient);
    if (!user) return;
    std::vector<std::string> names;
    std::vector<int> indexes;
    e.table.InfoFor(recipient, &names, &indexes);
    std::vector<std::int32_t> tokens;
    for (const std::string& name : names) {
      const TableMember* m = e.table.Find(name);
      // A flat list in the order of `names`: token t of the member at index i stands at i *
      // `kTokens` + t.
      for (int token = 0; token < rules::kTokens; ++token) tokens.push_back(m ? e.table.board().Step(m->colour, token) : -1);
    }
    DataObject out;
    out.PutTextArray("username", names);
    out.PutIntArray("tokens", tokens);
    out.PutText("commit", e.table.commitment());
    out.PutInt("throws", static_cast<std::int32_t>(e.table.throws_made()));
    out.PutInt("turnSixes", e.table.turn_sixes());
    api_->Send(user->id, "TableState", out, e.room);
  }

  void StartTurnClock(TableEntry& e) {
    e.turn_ends = std::chrono::steady_clock::now() + seconds(settings_.turn_seconds);
    // A turn has begun, so the time for collecting seeds is over.
    if (e.seed_timer) {
      api_->CancelTimer(e.seed_timer);
      e.seed_timer = 0;
    }
    // At most one turn clock runs for a table; the previous turn's is stopped here.
    if (e.turn_timer) api_->CancelTimer(e.turn_timer);
    std::string id = e.table.id();
    // Tells the table which turn this timer belongs to, so a late time-out can be told apart from
    // the turn now running.
    std::uint64_t serial = e.table.turn_serial();
    e.turn_timer = api_->StartTimer(seconds(settings_.turn_seconds), [this, id, serial] {
      WithTable(id, [&](TableEntry& t) {
        t.turn_timer = 0;
        t.table.TurnTimedOut(serial);
      });
    });
  }

  void FinishTable(TableEntry& e) {
    const std::vector<std::string>& order = e.table.FinishingOrder();
    std::vector<std::int32_t> places, colours;
    // Builds lists parallel to `order`: the name at index 0 gets place 1, the next place 2. A
    // colour of -1 stands for a name the table no longer finds.
    for (std::size_t i = 0; i < order.size(); ++i) {
      places.push_back(static_cast<std::int32_t>(i) + 1);
      const TableMember* m = e.table.Find(order[i]);
      colours.push_back(m ? m->colour : -1);
    }
    // The record is on the disk before the seed it ends with is revealed.
    Record(e, RevealLine(e.table));
    // A failed sync is logged, and the result and the seed still go out.
    if (e.record && !e.record->Sync()) spdlog::error("table {}: the record {} cannot be synced", e.record_id, e.record->path());
    DataObject out;
    out.PutTextArray("winnerName", order);
    out.PutIntArray("winnerCount", places);
    out.PutIntArray("colorIndex", colours);
    api_->SendToRoom(e.room, "winner", out);
    DataObject reveal;
    reveal.PutText("serverSeed", e.table.RevealedServerSeed());
    reveal.PutTextArray("seeds", e.table.RevealedSeeds());
    api_->SendToRoom(e.room, "FairDiceReveal", reveal);
    // `record_id` is empty if the table ended without having been dealt; its room name serves
    // instead.
    TableReport report{"over", e.record_id.empty() ? e.table.id() : e.record_id, e.table.pool(), {}, order};
    for (const TableMember& m : e.table.members()) report.members.push_back(m.name);
    spdlog::info("table {} ({}): over; winner {}", e.record_id, e.table.id(), order.empty() ? "(none)" : order.front());
    if (reporter_) reporter_->Report(std::move(report));
    CloseTable(e.table.id());
  }

  // Forgets the table and its timers; its room goes when its last member leaves, or after the grace
  // time at the latest.
  void CloseTable(const std::string& id) {
    auto it = tables_.find(id);
    if (it == tables_.end()) return;
    // Held here to the end of the function: `id` may refer to a string inside this entry, and the
    // lines below still read it.
    std::unique_ptr<TableEntry> e = std::move(it->second);
    // Removed before the room is touched, so an event that the removal sets off finds no table to
    // act on.
    tables_.erase(it);
    for (TimerId t : {e->wait_timer, e->turn_timer, e->gather_timer, e->seed_timer}) {
      if (t) api_->CancelTimer(t);
    }
    for (auto& [name, timer] : e->grace) api_->CancelTimer(timer);
    for (auto f = forming_.begin(); f != forming_.end();) f = f->second == id ? forming_.erase(f) : std::next(f);
    for (const TableMember& m : e->table.members()) {
      auto seated = member_table_.find(m.name);
      // A member that left early may already sit at another table; that newer entry and its ticket
      // must stay.
      if (seated != member_table_.end() && seated->second == id) {
        member_table_.erase(seated);
        seat_tickets_.erase(m.name);
      }
    }
    // From here on `CheckJoin` treats the room as closed and lets nobody in.
    room_tables_.erase(e->room);
    RoomId room = e->room;
    auto info = api_->FindRoom(room);
    if (info && info->players.empty() && info->spectators.empty()) {
      api_->RemoveRoom(room);
    } else if (info) {
      api_->StartTimer(seconds(settings_.grace_seconds), [this, room, id] {
        auto still = api_->FindRoom(room);
        // The name is compared as well as the number, so the delayed removal cannot hit a room
        // that belongs to another table.
        if (still && still->name == id) api_->RemoveRoom(room);
      });
    }
  }

  ExtensionApi* api_ = nullptr;
  // Declared before `tables_` and so destroyed after it; the tables are built with a reference to
  // the dice held here.
  LudoDependencies deps_;
  LudoSettings settings_;
  std::unique_ptr<TableReporter> reporter_;
  std::map<std::string, std::unique_ptr<TableEntry>> tables_;   // by id
  std::map<RoomId, std::string> room_tables_;
  std::map<std::string, std::string> member_table_;             // member -> table, until it is over
  std::map<std::pair<std::string, int>, std::string> forming_;  // (pool, seats) -> forming table
  std::map<std::string, TicketClaims> ticket_pools_;            // checked, not yet logged in
  std::map<UserId, std::string> user_pools_;
  std::map<UserId, TicketClaims> user_tickets_;                 // the ticket each login used
  std::map<std::string, TicketClaims> seat_tickets_;            // member -> its last ticket, while seated
};

}  // namespace

// Members of `deps` may be left empty: the constructor fills in the defaults, and `Init` chooses
// the reporter.
std::unique_ptr<game::Extension> MakeLudoExtension(LudoDependencies deps) {
  return std::make_unique<LudoExtension>(std::move(deps));
}

}  // namespace ludo::online
