// The load generator's client: one WebSocket connection that logs in, joins its room and then
// loops "set a user variable, send an extension echo, wait for the echo" as fast as it is answered.
//
// Against the bare echo server (`game_protocol` false) it sends the same two frames and waits for
// both to come back, skipping login and room. Many clients share one io_context run by a few
// threads; a client has one operation chain at a time, so it needs no lock. Round trips are
// counted, and timed, only while `LoadShared::measuring` is set.
//
// Under open load (`rate` > 0) a client starts its rounds at Poisson arrivals, `rate` a second on
// average, instead of as soon as it is answered; a round is timed from when it was due, so a round
// that had to wait for the one before counts its wait. Idle clients (`idle`) only set up and wait.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace ludo::bench {

struct LoadShared {
  int port = 0;
  bool game_protocol = true;
  int room_size = 4;
  double rate = 0;    // rounds per second per client; 0: closed loop
  bool idle = false;  // set up, then send nothing
  std::atomic<int> ready{0};        // clients past their setup
  std::atomic<int> failed{0};       // clients whose connection broke
  std::atomic<bool> measuring{false};
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> round_trips{0};
  std::atomic<std::uint64_t> frames_in{0};
};

class LoadClient : public std::enable_shared_from_this<LoadClient> {
 public:
  LoadClient(boost::asio::io_context& ioc, int index, LoadShared& shared);
  void Start();
  // Round-trip times in microseconds, measured while `measuring` was set.
  const std::vector<std::uint32_t>& samples() const { return samples_; }

 private:
  using Step = void (LoadClient::*)();
  void OnConnect(boost::beast::error_code ec);
  void OnHandshake(boost::beast::error_code ec);
  void SendFrame(std::string frame, Step next);
  // Reads frames until `accept` says one is what the client waits for, then runs `next`.
  void ReadUntil(bool (LoadClient::*accept)(const std::string&), Step next);
  bool IsWelcome(const std::string& frame);
  bool IsLoginOk(const std::string& frame);
  bool IsRoomJoined(const std::string& frame);
  bool IsEcho(const std::string& frame);
  bool IsSecondEcho(const std::string& frame);
  void Login();
  void AwaitLogin();
  void Join();
  void AwaitJoin();
  void Ready();
  void Round();
  // Waits for the next arrival (open load), or starts at once when it is already due.
  void AwaitArrival();
  void SendEcho();
  void AwaitAnswer();
  void Answered();
  void Fail();

  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::beast::flat_buffer buffer_;
  LoadShared& shared_;
  int index_;
  int room_id_ = 0;
  int echoes_ = 0;
  std::int64_t round_ = 0;
  std::string out_;
  std::chrono::steady_clock::time_point sent_;  // when the round was started, or due under open load
  std::chrono::steady_clock::time_point due_;
  boost::asio::steady_timer timer_;
  std::mt19937_64 random_;
  std::vector<std::uint32_t> samples_;
};

}  // namespace ludo::bench
