// A headless Ludo member for the table benchmark: one WebSocket connection that logs into the Ludo
// zone with its ticket, asks for a four-seat table, joins it and plays as fast as the server
// answers: on its turn it throws, moves its first movable token (judged on its own copy of the
// board, kept from the table's broadcasts) and ends the turn; when the table is over it asks for
// the next one. Every handler runs on the bot's strand.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "base/data_object.h"
#include "proto/realtime.pb.h"
#include "rules/table.h"

namespace ludo::bench {

struct TableShared {
  int port = 0;
  std::atomic<int> seated{0};       // bots that have had a first turn dealt to their table
  std::atomic<int> failed{0};
  std::atomic<bool> measuring{false};
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> throws{0};    // turns played (one throw each), while measuring
  std::atomic<std::uint64_t> tables_over{0};
};

class TableBot : public std::enable_shared_from_this<TableBot> {
 public:
  TableBot(boost::asio::io_context& ioc, std::string name, std::string ticket, TableShared& shared);
  void Start();
  // "DiceNumber" round trips (request sent to the value received) in microseconds, while measuring.
  const std::vector<std::uint32_t>& samples() const { return samples_; }

 private:
  void Read();
  void OnFrame(const wire::ServerMessage& m);
  void OnCommand(const std::string& cmd, const DataObject& params);
  void OnMove(const std::string& member, int token);
  void Send(const wire::ClientMessage& m);
  void Write();
  void AskTable();
  void Fail();
  int ColourOf(const std::string& member) const;

  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> out_;
  TableShared& shared_;
  std::string name_, ticket_;
  int room_id_ = 0;
  bool counted_ = false;
  std::map<std::string, int> colours_;     // member -> board colour, from "Info"
  std::map<std::string, int> last_throw_;  // member -> its last "DiceNumber"
  rules::Table board_;
  std::chrono::steady_clock::time_point thrown_at_;
  std::vector<std::uint32_t> samples_;
};

}  // namespace ludo::bench
