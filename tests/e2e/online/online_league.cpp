/*
 * Runs an account server and a game server as child processes for one test and drives headless
 * clients against them. The constructor links the two through one settings text, which is also
 * saved as a file for the admin tool. A test makes members, turns their ids into scripts with the
 * two script builders, starts clients under distinct tags, and then reads results from each
 * client's output file or from the account server's HTTP API. The league's temporary folder holds
 * the settings, table records and client output, so it must outlive the processes.
 */
#include "tests/e2e/online/online_league.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/http_client.h"
#include "tests/support/http_exchange.h"

namespace ludo::testing {

// A constructor cannot return a failure, so it leaves one in error_; callers check error() before
// anything else. The timings are used twice: here for the zone, and later in StartClient for the
// client's own grace period.
OnlineLeague::OnlineLeague(int playcom_after_seconds, ZoneTimings timings)
    : folder_(MakeTempFolder("ludo-online-e2e")), timings_(timings) {
  // The account server makes the two secrets; the game server reads the same files.
  account_ = std::make_unique<AccountServerProcess>();
  // Returning here leaves game_ null, which is why gamePort() tests it and answers 0.
  if (!account_->ok()) {
    error_ = "account server: " + account_->error();
    return;
  }
  const std::string ticket = account_->ticketSecretFile(), report = account_->reportSecretFile();
  std::ostringstream settings;
  settings << "zones = LudoGame, BasicExamples\n"
           << "zone.LudoGame.extension = ludo\n"
           << "zone.LudoGame.turn_seconds = " << timings.turn << "\n"
           << "zone.LudoGame.playcom_after_seconds = " << playcom_after_seconds << "\n"
           << "zone.LudoGame.grace_seconds = " << timings.grace << "\n"
           << "zone.LudoGame.seed_seconds = " << timings.seed << "\n"
           << "zone.BasicExamples.extension = test\n"
           // Headless members play as fast as the CPU allows, far above a person's pace.
           << "requests_per_second = 5000\nrequest_burst = 10000\n"
           << "zone.BasicExamples.rooms = The Lobby\n"
           << "ticket_secret_file = " << ticket << "\n"
           << "report_secret_file = " << report << "\n"
           << "account_base_url = " << account_->BaseUrl() << "\n"
           << "record_dir = " << folder_ << "/records\n"
           << "log_level = " << (std::getenv("LUDO_E2E_GAME_LOG") ? std::getenv("LUDO_E2E_GAME_LOG") : "warn") << "\n";
  // ludo-game-admin reads the server's own settings file.
  std::ofstream(folder_ + "/game.conf") << settings.str();
  game_ = std::make_unique<GameServerProcess>(settings.str());
  if (game_->port() == 0) error_ = "the game server did not start";
}

// The processes are released by hand because members are otherwise destroyed only after this body,
// when their folder would already be gone. The game server goes first, since it reports to the
// account server.
OnlineLeague::~OnlineLeague() {
  game_.reset();
  account_.reset();
  std::filesystem::remove_all(folder_);
}

std::string OnlineLeague::MakeMember(const std::string& name) {
  std::string out;
  if (!account_->Admin("create-root --name " + name + " --password-file " + account_->folder() + "/root-password",
                       &out)) {
    return "";
  }
  // The id is the last non-empty line the tool printed: "created\nR7\n\n" gives "R7". No such line
  // leaves it empty, which counts as failure below.
  std::string id;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) id = line;
  }
  if (id.empty() || !account_->Admin("transfer-pins --to " + id + " --plan 1 --count 1", nullptr) ||
      !account_->Admin("activate --member " + id, nullptr)) {
    return "";
  }
  return id;
}

std::unique_ptr<ChildProcess> OnlineLeague::StartClient(const std::string& tag, const std::string& script,
                                                        const ClientStart& start) {
  ClientRunOptions options;
  options.accountUrl = account_->BaseUrl();
  options.secretFile = account_->folder() + "/secret";
  options.folder = folder_;
  options.name = tag;
  const int port = start.game_port > 0 ? start.game_port : gamePort();
  options.args = {"--game-host", "127.0.0.1", "--game-port", std::to_string(port)};
  options.env = {"LUDO_CLIENT_TABLE_GRACE_SECONDS=" + std::to_string(timings_.grace)};
  if (!start.data_folder.empty()) options.env.push_back("LUDO_CLIENT_DATA_FOLDER=" + start.data_folder);
  // The qualifier is needed: a plain StartClient would find this member function instead of the
  // free one.
  return testing::StartClient(script, options);
}

ProgramResult OnlineLeague::GameAdmin(std::vector<std::string> args) const {
  args.insert(args.begin(), {BinDir() + "/ludo-game-admin", "--config", folder_ + "/game.conf"});
  return RunProgram(args);
}

// May be called while the client is still running, as the polling tests do; a file that does not
// exist yet reads as "".
std::string OnlineLeague::ClientOutput(const std::string& tag) const {
  std::ifstream in(folder_ + "/" + tag + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Logs in for a bearer token, then asks for the history with it. A failure comes back as a single
// descriptive entry, so a caller counting "Winner" and "Loser" finds none and can poll again.
std::vector<std::string> OnlineLeague::GameStatuses(const std::string& member) {
  const HttpHeader secret{"SecretKey", account_->secret()};
  HttpRequest login;
  login.method = HttpMethod::kPost;
  login.url = account_->BaseUrl() + "/api/AccountAPI?userid=" + PercentEncodeQueryValue(member) +
              "&password=" + PercentEncodeQueryValue(password());
  login.headers = {secret};
  const HttpResponse logged = Exchange(login, 20).value_or(HttpResponse{});
  // With exceptions off, an empty or malformed body parses to a discarded value, which fails the
  // is_object() test.
  const auto token = nlohmann::json::parse(logged.body, nullptr, false);
  if (!token.is_object() || !token.contains("token")) return {"no login: " + logged.body};
  HttpRequest games;
  games.url = account_->BaseUrl() + "/api/MyTeam/GameDetails?record=1&userid=" + PercentEncodeQueryValue(member);
  games.headers = {secret, {"Authorization", "Bearer " + token["token"].get<std::string>()}};
  const HttpResponse answer = Exchange(games, 20).value_or(HttpResponse{});
  const auto rows = nlohmann::json::parse(answer.body, nullptr, false);
  std::vector<std::string> statuses;
  if (!rows.is_object() || !rows.contains("m") || !rows["m"].is_array()) return {"no history: " + answer.body};
  for (const auto& row : rows["m"]) statuses.push_back(row.value("Status", "?"));
  return statuses;
}

// The script ends at the save click, so callers append their own wait for the match scene. Any
// `seats` other than 2 picks the four-seat button.
std::string JoinOnlineTable(const std::string& member, const std::string& password, int seats) {
  return "wait-scene Login 6\n"
         "type Login/LoginPanel/UserId " + member + "\n"
         "type Login/LoginPanel/Password " + password + "\n"
         "click Login/LoginPanel/LoginButton\n"
         "wait-scene Lobby 10\n"
         "click Lobby/PlayOnlineButton\n"
         "wait-visible TableSetup/Panel 3\n" +
         std::string(seats == 2 ? "click TableSetup/Panel/Sizes/TwoButton\n" : "click TableSetup/Panel/Sizes/FourButton\n") +
         "click TableSetup/Panel/SaveButton\n";
}

// Tests cut this text after its first "end\n" and swap the first popup path for another object to
// stop at, so the loop must stay first and keep that path in its opening line.
std::string PlayUntilResult(const std::string& scene) {
  return "repeat 2000000 until-visible " + scene + "/ResultPopup/Panel\n"
         "try-click " + scene + "/Seats/*/Panel/Dice\n"
         "advance 0.4\n"
         "try-click " + scene + "/Board/Squares/*/*\n"
         "try-click " + scene + "/Board/Bases/*/*/*\n"
         "try-click " + scene + "/Board/Bases/*/*\n"
         "advance 0.1\n"
         "end\n"
         "expect-visible " + scene + "/ResultPopup/Panel\n"
         "dump\n";
}

std::vector<std::string> ResultRows(const std::string& output) {
  std::vector<std::string> rows;
  const std::regex row("Place \"([0-9]+)\"\\s+Name \"([^\"]+)\"");
  // Starting at the last mention keeps an earlier table's rows out when one client played several.
  // Place "1" followed by Name "R7" becomes "1 R7".
  const auto last_dump = output.rfind("ResultPopup");
  const std::string tail = last_dump == std::string::npos ? output : output.substr(last_dump);
  for (auto it = std::sregex_iterator(tail.begin(), tail.end(), row); it != std::sregex_iterator(); ++it) {
    rows.push_back((*it)[1].str() + " " + (*it)[2].str());
  }
  return rows;
}

}  // namespace ludo::testing
