// ludo-verify RECORD: checks the dice of one table record against its commitment and reveal. The
// record is the game server's (every throw), or a device's own, which may hold "resume" lines where
// the device came back after missing throws.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/fair_dice.h"

namespace {

using ludo::fair::MemberSeed;
using ludo::fair::SeenEvent;

// Filled by ReadRecord and then handed field by field to VerifyTable. Events and seeds keep the
// order of the file, and revealed turns true once a reveal line has been read whose seeds could
// all be parsed.
struct Record {
  std::string commit;
  std::string server_seed;
  bool revealed = false;
  std::vector<MemberSeed> seeds;
  std::vector<SeenEvent> events;
};

// Reads the lines the dice check needs; false with `error` set when the record is unreadable.
bool ReadRecord(std::istream& in, Record* record, std::string* error) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    // With exceptions off, malformed JSON comes back as a discarded value, for which is_object()
    // is false, so it ends in the same error as a line without an event name.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object() || !j.contains("event") || !j["event"].is_string()) {
      *error = "line " + std::to_string(number) + " is not a record line";
      return false;
    }
    const std::string event = j["event"];
    auto text = [&](const char* key, std::string* out) {
      if (!j.contains(key) || !j[key].is_string()) return false;
      *out = j[key].get<std::string>();
      return true;
    };
    // Stays true when no branch below matches, so lines with other event names are skipped without
    // an error.
    bool ok = true;
    if (event == "fair-dice") {
      ok = text("commit", &record->commit);
    } else if (event == "turn") {
      SeenEvent e{SeenEvent::Kind::Turn, "", 0};
      ok = text("member", &e.member);
      record->events.push_back(e);
    } else if (event == "throw") {
      SeenEvent e{SeenEvent::Kind::Throw, "", 0};
      // The order of this chain matters: operator[] on a const json must not be given an absent
      // key, so contains comes first.
      ok = text("member", &e.member) && j.contains("value") && j["value"].is_number_integer();
      if (ok) e.value = j["value"].get<int>();
      record->events.push_back(e);
    } else if (event == "resume") {
      // A device's own record: it came back to its table having missed throws.
      SeenEvent e{SeenEvent::Kind::Resume, "", 0};
      // The unsigned check refuses a negative throw count. The sixes of the turn travel in value,
      // the field that holds the dice value for a throw.
      ok = text("commit", &e.commitment) && j.contains("throws") && j["throws"].is_number_unsigned() &&
           j.contains("turnSixes") && j["turnSixes"].is_number_integer();
      if (ok) {
        e.next_throw = j["throws"].get<std::uint64_t>();
        e.value = j["turnSixes"].get<int>();
      }
      record->events.push_back(e);
    } else if (event == "reveal") {
      ok = text("serverSeed", &record->server_seed) && j.contains("seeds") && j["seeds"].is_array();
      // When the checks above failed, the loop runs over an empty array, so an absent seeds key is
      // not looked up.
      for (const auto& s : ok ? j["seeds"] : nlohmann::json::array()) {
        std::optional<MemberSeed> seed;
        if (s.is_string()) seed = ludo::fair::ParseMemberSeed(s.get<std::string>());
        if (!seed) {
          ok = false;
          break;
        }
        record->seeds.push_back(*seed);
      }
      record->revealed = ok;
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + " (" + event + ") lacks a field or has the wrong type";
      return false;
    }
  }
  // Checked after the whole file, because the commitment may stand on any line; an empty
  // commitment string counts as none.
  if (record->commit.empty()) {
    *error = "the record has no commitment";
    return false;
  }
  if (!record->revealed) {
    *error = "the record has no reveal (the table has not ended)";
    return false;
  }
  return true;
}

}  // namespace

// Exit codes: 0 when the dice verify, 1 when the record was read but fails the check, 2 for wrong
// usage or a record that cannot be opened or read.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ludo-verify TABLE-RECORD\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "ludo-verify: cannot open " << argv[1] << "\n";
    return 2;
  }
  Record record;
  std::string error;
  if (!ReadRecord(in, &record, &error)) {
    std::cerr << "ludo-verify: " << error << "\n";
    return 2;
  }
  const ludo::fair::Verdict verdict =
      ludo::fair::VerifyTable(record.commit, record.server_seed, record.seeds, record.events);
  if (!verdict.verified) {
    std::cout << "not verified: " << verdict.reason << "\n";
    return 1;
  }
  // Still a success with exit code 0; the message tells that the record covers part of the table's
  // throws.
  if (verdict.unseen > 0) {
    std::cout << "verified: every throw in the record; " << verdict.unseen << " throws of the table are not in it\n";
  } else {
    std::cout << "verified\n";
  }
  return 0;
}
