/*
 * Drives one connection through a chain of asynchronous steps, where each completion handler
 * starts the next operation. With the game protocol the chain is welcome, login, room join and
 * then rounds; against the echo server the rounds follow the handshake directly. SendFrame and
 * ReadUntil take the next step as a member pointer, so the small send and await methods spell out
 * the order. A chain ends when a handler starts nothing new: on an error, on stop or in idle mode.
 */
#include "bench/game/load_client.h"

#include "base/data_object.h"
#include "proto/data_codec.h"
#include "proto/frame_codec.h"

namespace ludo::bench {

namespace net = boost::asio;
namespace beast = boost::beast;

// The seed differs per client, so clients do not share one arrival pattern, yet a given index
// draws the same gaps in each run.
LoadClient::LoadClient(net::io_context& ioc, int index, LoadShared& shared)
    : ws_(ioc), shared_(shared), index_(index), timer_(ioc), random_(static_cast<std::uint64_t>(index) + 1) {}

void LoadClient::Start() {
  beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(30));
  beast::get_lowest_layer(ws_).async_connect(
      net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(shared_.port)),
      [self = shared_from_this()](beast::error_code ec) { self->OnConnect(ec); });
}

void LoadClient::OnConnect(beast::error_code ec) {
  if (ec) return Fail();
  beast::get_lowest_layer(ws_).socket().set_option(net::ip::tcp::no_delay(true));
  // The 30 second deadline is meant for the connect alone; left in force it would end the
  // long-lived connection in the middle of a run.
  beast::get_lowest_layer(ws_).expires_never();
  ws_.binary(true);
  ws_.async_handshake("127.0.0.1", "/", [self = shared_from_this()](beast::error_code e) { self->OnHandshake(e); });
}

void LoadClient::OnHandshake(beast::error_code ec) {
  if (ec) return Fail();
  if (shared_.game_protocol) {
    ReadUntil(&LoadClient::IsWelcome, &LoadClient::Login);
  } else {
    Ready();
  }
}

void LoadClient::SendFrame(std::string frame, Step next) {
  // async_write does not copy the bytes, so they stay in out_ until the handler runs. A second
  // SendFrame before that would overwrite a frame still being sent.
  out_ = std::move(frame);
  ws_.async_write(net::buffer(out_), [self = shared_from_this(), next](beast::error_code ec, std::size_t) {
    if (ec) return self->Fail();
    ((*self).*next)();
  });
}

void LoadClient::ReadUntil(bool (LoadClient::*accept)(const std::string&), Step next) {
  ws_.async_read(buffer_, [self = shared_from_this(), accept, next](beast::error_code ec, std::size_t) {
    if (ec) return self->Fail();
    std::string frame = beast::buffers_to_string(self->buffer_.data());
    self->buffer_.consume(self->buffer_.size());
    if (self->shared_.measuring) self->shared_.frames_in.fetch_add(1, std::memory_order_relaxed);
    if (((*self).*accept)(frame)) {
      ((*self).*next)();
    } else {
      self->ReadUntil(accept, next);
    }
  });
}

namespace {
wire::ServerMessage Parse(const std::string& frame) {
  wire::ServerMessage m;
  m.ParseFromString(frame);
  return m;
}
}  // namespace

bool LoadClient::IsWelcome(const std::string& frame) { return Parse(frame).has_welcome(); }
bool LoadClient::IsLoginOk(const std::string& frame) { return Parse(frame).has_login_ok(); }
// Besides testing the frame, this stores the room id that SendEcho puts into its requests.
bool LoadClient::IsRoomJoined(const std::string& frame) {
  wire::ServerMessage m = Parse(frame);
  if (!m.has_room_joined()) return false;
  room_id_ = m.room_joined().room().id();
  return true;
}
bool LoadClient::IsEcho(const std::string& frame) {
  wire::ServerMessage m = Parse(frame);
  return m.has_extension() && m.extension().cmd() == "echo";
}
// Counts frames without looking into them: the first of a round makes the count odd and reading
// goes on, the second makes it even and the round is answered.
bool LoadClient::IsSecondEcho(const std::string&) { return ++echoes_ % 2 == 0; }

void LoadClient::Login() {
  wire::ClientMessage m;
  m.mutable_login()->set_user_name("bench" + std::to_string(index_));
  m.mutable_login()->set_zone("LudoGame");
  SendFrame(codec::EncodeFrame(m), &LoadClient::AwaitLogin);
}

void LoadClient::AwaitLogin() { ReadUntil(&LoadClient::IsLoginOk, &LoadClient::Join); }

void LoadClient::Join() {
  wire::ClientMessage m;
  // Integer division groups neighbours: with rooms of 4, clients 0 to 3 join room0 and clients 4
  // to 7 join room1.
  m.mutable_join_room()->set_name("room" + std::to_string(index_ / shared_.room_size));
  SendFrame(codec::EncodeFrame(m), &LoadClient::AwaitJoin);
}

void LoadClient::AwaitJoin() { ReadUntil(&LoadClient::IsRoomJoined, &LoadClient::Ready); }

void LoadClient::Ready() {
  shared_.ready.fetch_add(1);
  if (shared_.idle) return;
  if (shared_.rate > 0) {
    due_ = std::chrono::steady_clock::now();
    return AwaitArrival();
  }
  Round();
}

void LoadClient::AwaitArrival() {
  std::exponential_distribution<double> gap(shared_.rate);
  // Exponential gaps make Poisson arrivals; at a rate of 2 the mean gap is 0.5 s. due_ advances
  // from the previous due time, not from now, so a slow answer does not thin out the schedule and
  // overdue rounds start back to back.
  due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(gap(random_)));
  if (due_ <= std::chrono::steady_clock::now()) return Round();
  timer_.expires_at(due_);
  timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (!ec) self->Round();
  });
}

void LoadClient::Round() {
  if (shared_.stop) return;
  ++round_;
  wire::ClientMessage m;
  auto* var = m.mutable_set_user_variables()->add_variables();
  var->set_name("Token");
  var->mutable_value()->set_int_value(static_cast<std::int32_t>(round_));
  sent_ = shared_.rate > 0 ? due_ : std::chrono::steady_clock::now();
  SendFrame(codec::EncodeFrame(m), &LoadClient::SendEcho);
}

void LoadClient::SendEcho() {
  wire::ClientMessage m;
  m.mutable_extension()->set_cmd("echo");
  m.mutable_extension()->set_room_id(room_id_);
  auto* entry = m.mutable_extension()->mutable_params()->add_entries();
  entry->set_key("seq");
  entry->mutable_value()->set_long_value(round_);
  SendFrame(codec::EncodeFrame(m), &LoadClient::AwaitAnswer);
}

void LoadClient::AwaitAnswer() {
  ReadUntil(shared_.game_protocol ? &LoadClient::IsEcho : &LoadClient::IsSecondEcho, &LoadClient::Answered);
}

void LoadClient::Answered() {
  // The flag is tested when the answer arrives, so a round begun before the window but answered
  // inside it counts.
  if (shared_.measuring) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - sent_);
    samples_.push_back(static_cast<std::uint32_t>(us.count()));
    shared_.round_trips.fetch_add(1, std::memory_order_relaxed);
  }
  if (shared_.rate > 0) return AwaitArrival();
  Round();
}

void LoadClient::Fail() {
  // Connections that break after stop is set belong to the shutdown and are not counted.
  if (!shared_.stop) shared_.failed.fetch_add(1);
}

}  // namespace ludo::bench
