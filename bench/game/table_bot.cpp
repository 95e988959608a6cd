/*
 * Runs a bot as a chain of asynchronous callbacks: connect, handshake, then a read loop that
 * decodes a frame, passes it to OnFrame and reads again. OnFrame answers the login steps and hands
 * extension commands to OnCommand, which joins tables, throws and moves; replies leave through the
 * out_ queue. Replaying another member's move depends on order: "Info" must have given the colour
 * and "DiceNumber" the value.
 */
#include "bench/game/table_bot.h"

#include "proto/data_codec.h"
#include "proto/frame_codec.h"

namespace ludo::bench {

namespace net = boost::asio;
namespace beast = boost::beast;

TableBot::TableBot(net::io_context& ioc, std::string name, std::string ticket, TableShared& shared)
    : ws_(net::make_strand(ioc)),
      shared_(shared),
      name_(std::move(name)),
      ticket_(std::move(ticket)),
      board_(rules::Table::StandardSeats(4, 0)) {}

void TableBot::Start() {
  auto& tcp = beast::get_lowest_layer(ws_);
  // The 60 seconds cover the TCP connect alone. expires_never() lifts the deadline before the
  // handshake, as it would otherwise also cut off later reads that wait on other members.
  tcp.expires_after(std::chrono::seconds(60));
  tcp.async_connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(shared_.port)),
                    [self = shared_from_this()](beast::error_code ec) {
                      if (ec) return self->Fail();
                      // Small frames go out at once instead of being held for batching, which
                      // would distort the measured round trips.
                      beast::get_lowest_layer(self->ws_).socket().set_option(net::ip::tcp::no_delay(true));
                      beast::get_lowest_layer(self->ws_).expires_never();
                      self->ws_.binary(true);
                      self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code e) {
                        if (e) return self->Fail();
                        self->Read();
                      });
                    });
}

void TableBot::Read() {
  // The captured shared pointer keeps the bot alive while the read is pending, so the bot must
  // already be owned by a shared_ptr.
  ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return self->Fail();
    wire::ServerMessage m;
    m.ParseFromArray(self->buffer_.data().data(), static_cast<int>(self->buffer_.size()));
    // Reads append to buffer_, so the handled message has to go or the next parse would start with
    // its bytes.
    self->buffer_.consume(self->buffer_.size());
    self->OnFrame(m);
    if (!self->shared_.stop) self->Read();
  });
}

void TableBot::Send(const wire::ClientMessage& m) {
  out_.push_back(codec::EncodeFrame(m));
  // The front entry stays queued until its write completes, so size 1 means no write is running.
  // With a move and a turn end sent together, the first starts Write and the second, at size 2,
  // waits for the completion handler.
  if (out_.size() == 1) Write();
}

void TableBot::Write() {
  ws_.async_write(net::buffer(out_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec) return self->Fail();
    // The write only refers to the string's bytes, so the entry may be dropped no earlier than
    // here.
    self->out_.pop_front();
    if (!self->out_.empty()) self->Write();
  });
}

void TableBot::AskTable() {
  wire::ClientMessage m;
  m.mutable_extension()->set_cmd("JoinTable");
  auto* entry = m.mutable_extension()->mutable_params()->add_entries();
  entry->set_key("totalPlayer");
  entry->mutable_value()->set_int_value(4);
  Send(m);
}

int TableBot::ColourOf(const std::string& member) const {
  auto it = colours_.find(member);
  return it == colours_.end() ? -1 : it->second;
}

void TableBot::OnFrame(const wire::ServerMessage& m) {
  if (m.has_welcome()) {
    wire::ClientMessage login;
    login.mutable_login()->set_user_name(name_);
    login.mutable_login()->set_password(ticket_);
    login.mutable_login()->set_zone("LudoGame");
    Send(login);
  } else if (m.has_login_ok()) {
    AskTable();
  } else if (m.has_login_error()) {
    Fail();
  } else if (m.has_room_joined()) {
    room_id_ = m.room_joined().room().id();
  } else if (m.has_extension()) {
    OnCommand(m.extension().cmd(), codec::FromWire(m.extension().params()));
  } else if (m.has_user_variables()) {
    const auto& u = m.user_variables();
    // The -1 and the empty seat mark absent variables, so an update with just a turn flag is not
    // taken for a move. Token 0 is a real token.
    int token = -1;
    std::string seat;
    for (const auto& var : u.variables()) {
      if (var.name() == "Token") token = var.value().int_value();
      if (var.name() == "user") seat = var.value().text_value();
    }
    if (token >= 0 && !seat.empty()) OnMove(seat, token);
  }
}

void TableBot::OnMove(const std::string& member, int token) {
  int colour = ColourOf(member);
  auto value = last_throw_.find(member);
  // Without a known colour or a throw on record the move cannot be replayed and is skipped.
  if (colour < 0 || value == last_throw_.end()) return;
  // The copy of the board replays the move with the value the server rolled for it.
  board_.SetTurn(colour);
  rules::SeededDice unused(1);
  board_.Roll(value->second, unused);
  board_.Move(colour, token);
}

void TableBot::OnCommand(const std::string& cmd, const DataObject& params) {
  if (cmd == "JoinTable") {
    if (!params.GetBool("status")) return Fail();
    wire::ClientMessage join;
    join.mutable_join_room()->set_name(params.GetText("gamename"));
    join.mutable_join_room()->set_as_spectator(true);
    Send(join);
  } else if (cmd == "Info") {
    auto names = params.GetTextArray("username");
    auto indexes = params.GetIntArray("seatIndex");
    // Seat indexes count from 1 and board colours from 0, so seatIndex 3 becomes colour 2. Unequal
    // arrays are read up to the shorter length.
    for (std::size_t i = 0; i < names.size() && i < indexes.size(); ++i) colours_[names[i]] = indexes[i] - 1;
  } else if (cmd == "FairDice") {
    // The table waits for every member's own dice seed before its first turn.
    wire::ClientMessage seed;
    seed.mutable_extension()->set_cmd("ClientSeed");
    seed.mutable_extension()->set_room_id(room_id_);
    auto* entry = seed.mutable_extension()->mutable_params()->add_entries();
    entry->set_key("seed");
    entry->mutable_value()->set_text_value(name_);
    Send(seed);
  } else if (cmd == "TurnStatus") {
    // counted_ is not reset between tables, so a bot adds to seated once, on the first turn
    // announced to it, whoever's turn that is.
    if (!counted_) {
      counted_ = true;
      shared_.seated.fetch_add(1);
    }
    if (params.GetText("username") != name_ || shared_.stop) return;
    wire::ClientMessage dice;
    dice.mutable_extension()->set_cmd("DiceNumber");
    dice.mutable_extension()->set_room_id(room_id_);
    // Taken before Send, so the sample includes encoding and any wait in the queue.
    thrown_at_ = std::chrono::steady_clock::now();
    Send(dice);
  } else if (cmd == "DiceNumber") {
    std::string who = params.GetText("username");
    int value = params.GetInt("DiceNum");
    // Stored for every member before the own-name test, because OnMove needs the others' values
    // too.
    last_throw_[who] = value;
    if (who != name_) return;
    if (shared_.measuring) {
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - thrown_at_);
      samples_.push_back(static_cast<std::uint32_t>(us.count()));
      shared_.throws.fetch_add(1, std::memory_order_relaxed);
    }
    int colour = ColourOf(name_);
    board_.SetTurn(colour);
    rules::SeededDice unused(1);
    board_.Roll(value, unused);
    rules::TokenSet movable = board_.Movable(colour, value);
    bool again = false;
    // With no movable token nothing is moved, again stays false and the turn ends with "turnOver".
    if (!movable.empty()) {
      int token = movable.Nth(0);
      again = board_.Move(colour, token).throwsAgain;
      wire::ClientMessage move;
      auto* vars = move.mutable_set_user_variables();
      auto* t = vars->add_variables();
      t->set_name("Token");
      t->mutable_value()->set_int_value(token);
      auto* u = vars->add_variables();
      u->set_name("user");
      u->mutable_value()->set_text_value(name_);
      Send(move);
    }
    wire::ClientMessage end;
    auto* flag = end.mutable_set_user_variables()->add_variables();
    // A move that earns another throw asks for "RestartTurn" instead. The queue keeps this message
    // behind the move it belongs to.
    flag->set_name(again ? "RestartTurn" : "turnOver");
    flag->mutable_value()->set_bool_value(true);
    Send(end);
  } else if (cmd == "winner" || cmd == "PlayCom") {
    auto order = params.GetTextArray("winnerName");
    if (cmd == "winner" && !order.empty() && order.front() == name_) {
      shared_.tables_over.fetch_add(1, std::memory_order_relaxed);  // once per table: its winner counts it
    }
    // Board, colours and throws belong to the finished table; left over, they would mix into the
    // replay of the next one.
    board_ = rules::Table(rules::Table::StandardSeats(4, 0));
    colours_.clear();
    last_throw_.clear();
    // Zero means no room is held, so a leave is sent once for a joined room, and before the next
    // table is asked for.
    if (room_id_) {
      wire::ClientMessage leave;
      leave.mutable_leave_room()->set_room_id(room_id_);
      Send(leave);
      room_id_ = 0;
    }
    if (!shared_.stop) AskTable();
  }
}

void TableBot::Fail() {
  // Errors after stop are left out of the count, so connections dropping at the end do not show as
  // failures.
  if (!shared_.stop) shared_.failed.fetch_add(1);
}

}  // namespace ludo::bench
