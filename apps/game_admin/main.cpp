// ludo-game-admin: the game server's table records for an operator.
//   tables          one line per recent table, latest first: id, room, pool, members, state
//   replay TABLE    TABLE (an id, or a room name: its latest table) replayed on the rules' board;
//                   exits 0 only when every move was legal and the finishing order matches
// `record_dir` comes from the same settings as the game server's: --config FILE and LUDO_GAME_*.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "common/settings.h"
#include "server/game/ludo/record_replay.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every line of a record; an unreadable line becomes a null value (the replay reports it).
std::vector<json> ReadLines(const fs::path& path) {
  std::vector<json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    json j = json::parse(line, nullptr, false);
    out.push_back(j.is_discarded() ? json() : std::move(j));
  }
  return out;
}

// The record files of `dir`, latest first (ids begin with their UTC start time).
std::vector<fs::path> Records(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".jsonl") out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() > b.filename(); });
  return out;
}

json HeadOf(const std::vector<json>& lines) {
  for (const json& line : lines) {
    if (line.is_object() && line.value("event", "") == "table") return line;
  }
  return json::object();
}

bool Ended(const std::vector<json>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const json& l) { return l.is_object() && l.value("event", "") == "reveal"; });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ludo-game-admin: the game server's table records"};
  std::string config_file;
  app.add_option("--config", config_file, "the game server's settings file; LUDO_GAME_* variables override it");
  app.require_subcommand(1);
  auto* tables = app.add_subcommand("tables", "one line per recent table, latest first");
  std::size_t limit = 50;
  tables->add_option("--limit", limit, "at most this many tables (default 50)");
  auto* replay = app.add_subcommand("replay", "replay a table's record on the rules' board");
  std::string table;
  replay->add_option("TABLE", table, "a table id, or a room name (its latest table)")->required();
  CLI11_PARSE(app, argc, argv);

  ludo::Settings settings("LUDO_GAME_");
  std::string error;
  if (!config_file.empty() && !settings.LoadFile(config_file, &error)) {
    std::cerr << "ludo-game-admin: " << error << "\n";
    return 2;
  }
  std::string dir = settings.Get("record_dir").value_or("");
  if (dir.empty()) {
    std::cerr << "ludo-game-admin: the setting record_dir is not set\n";
    return 2;
  }

  if (*tables) {
    std::size_t shown = 0;
    for (const fs::path& path : Records(dir)) {
      if (shown++ >= limit) break;
      std::vector<json> lines = ReadLines(path);
      json head = HeadOf(lines);
      std::string members;
      if (head.contains("members") && head["members"].is_array()) {
        for (const json& m : head["members"]) members += (members.empty() ? "" : ",") + (m.is_string() ? m.get<std::string>() : "?");
      }
      std::cout << path.stem().string() << " room " << head.value("room", "?") << " pool " << head.value("pool", "?")
                << " members " << members << (Ended(lines) ? " over" : " not ended") << "\n";
    }
    return 0;
  }

  fs::path found;
  if (table.find('/') == std::string::npos && fs::is_regular_file(fs::path(dir) / (table + ".jsonl"))) {
    found = fs::path(dir) / (table + ".jsonl");
  } else {
    for (const fs::path& path : Records(dir)) {
      if (HeadOf(ReadLines(path)).value("room", "") == table) {
        found = path;
        break;
      }
    }
  }
  if (found.empty()) {
    std::cerr << "ludo-game-admin: no table " << table << " in " << dir << "\n";
    return 1;
  }
  ludo::online::ReplayVerdict v = ludo::online::ReplayRecord(ReadLines(found));
  std::cout << "table " << found.stem().string() << ": " << v.moves << " moves replayed\n"
            << "every move legal: " << (v.readable && v.moves_legal ? "yes" : "no") << "\n"
            << "finishing order matches: " << (v.order_matches ? "yes" : "no") << "\n";
  if (!v.reason.empty()) std::cout << v.reason << "\n";
  return v.ok() ? 0 : 1;
}
