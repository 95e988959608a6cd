/*
 * Gives portal tests a seeded account server, direct access to its answers and a way to run the
 * client against it. SetUp fills `demo`, whose credentials feed Login and OpenPortal. Get,
 * PostForm and PostQuery build requests that end in the blocking Call, so a test can fix its
 * expected data before it hands a script to Run. ToastsInDump then reads the text that the run
 * printed. `folder` holds the files of one test, including the credentials and the fake browser
 * with its log.
 */
#include "tests/e2e/portal_lists/portal_e2e.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/http_client.h"
#include "tests/support/http_exchange.h"

namespace ludo::e2e {
namespace {


// No answer and a broken transfer both come out as status 0, even if a status line had arrived; a
// body received before the break is still kept for failure messages.
ApiAnswer Call(HttpRequest request) {
  ApiAnswer out;
  if (std::optional<HttpResponse> answer = testing::Exchange(std::move(request))) {
    out.status = answer->transfer_failed ? 0 : answer->status;
    out.body = std::move(answer->body);
  }
  return out;
}

}  // namespace

// Text that is not JSON gives a discarded value instead of an exception. is_object() and
// is_array() are false for it, which Login, Register and Entries rely on.
nlohmann::json ApiAnswer::Json() const { return nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false); }

PortalE2eTest::PortalE2eTest() : folder(testing::MakeTempFolder("ludo-portal-e2e")) {}

PortalE2eTest::~PortalE2eTest() { std::filesystem::remove_all(folder); }

// A fatal failure here makes the test framework skip the test body, so tests can read `demo`
// without checking it again.
void PortalE2eTest::SetUp() {
  ASSERT_TRUE(server.ok()) << server.error();
  const std::string file = folder + "/demo.txt";
  ASSERT_TRUE(server.Admin("seed-demo --out " + file, nullptr));
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first '=', so a value may itself contain one; lines without any are skipped.
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    auto trim = [](std::string s) {
      s.erase(0, s.find_first_not_of(' '));
      // For a string of spaces the first erase empties it, then npos + 1 wraps to 0 and this erase
      // is harmless.
      s.erase(s.find_last_not_of(' ') + 1);
      return s;
    };
    demo[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
  // operator[] inserts an empty string for a missing key, so an absent id fails the same way as a
  // blank one.
  ASSERT_FALSE(demo["member_id"].empty()) << "the demo league's credentials";
}

ApiAnswer PortalE2eTest::Get(const std::string& target, const std::string& token) const {
  HttpRequest request;
  request.url = server.BaseUrl() + target;
  request.headers = {{"SecretKey", server.secret()}};
  // An empty token leaves the header out, as Login and Register need before a session exists.
  if (!token.empty()) request.headers.push_back({"Authorization", "Bearer " + token});
  return Call(std::move(request));
}

ApiAnswer PortalE2eTest::PostForm(const std::string& target, const std::string& form, const std::string& token) const {
  HttpRequest request;
  request.method = HttpMethod::kPost;
  request.url = server.BaseUrl() + target;
  request.headers = {{"SecretKey", server.secret()}};
  if (!token.empty()) request.headers.push_back({"Authorization", "Bearer " + token});
  request.body = form;
  request.content_type = "application/x-www-form-urlencoded";
  return Call(std::move(request));
}

ApiAnswer PortalE2eTest::PostQuery(const std::string& target, const std::string& token) const {
  return PostForm(target, "", token);
}

std::string PortalE2eTest::Login(const std::string& id, const std::string& password) const {
  ApiAnswer answer = PostQuery("/api/AccountAPI?userid=" + id + "&password=" + password, "");
  nlohmann::json json = answer.Json();
  // is_object() comes first because value() throws on anything but an object.
  EXPECT_TRUE(json.is_object() && json.value("success", "") == "true") << answer.body;
  return json.is_object() ? json.value("token", "") : "";
}

// The arguments enter the query unescaped, so callers pass URL-safe text such as solo_member. The
// username also serves as first name and mailbox name.
std::string PortalE2eTest::Register(const std::string& sponsor, const std::string& username,
                                    const std::string& password) const {
  ApiAnswer answer = PostQuery("/api/AccountAPI/User_Register?username=" + username + "&sponser_id=" + sponsor +
                                   "&firstname=" + username + "&lastname=Test&password=" + password +
                                   "&email=" + username + "@test.invalid&mobile=9876500000",
                               "");
  nlohmann::json json = answer.Json();
  EXPECT_TRUE(json.is_object() && json.value("success", "") == "true") << answer.body;
  return json.is_object() && json.contains("Data") ? json["Data"].value("userid", "") : "";
}

std::string PortalE2eTest::Admin(const std::string& args) {
  std::string out;
  EXPECT_TRUE(server.Admin(args, &out)) << args;
  return out;
}

std::string PortalE2eTest::OpenPortal(const std::string& id, const std::string& password) {
  return "wait-scene Login 6\ntype Login/LoginPanel/UserId " + id + "\ntype Login/LoginPanel/Password " + password +
         "\nclick Login/LoginPanel/LoginButton\nwait-scene Lobby 10\nclick Lobby/PortalButton\nwait-scene Menus 10\n";
}

ClientRun PortalE2eTest::Run(const std::string& script, const RunOptions& options,
                             const std::function<void(const OutputSoFar&)>& whileRunning) {
  // Works on a copy and fills just the empty fields, so a test can point accountUrl at a scripted
  // server and still get the real server's secret file.
  testing::ClientRunOptions run = options;
  if (run.accountUrl.empty()) run.accountUrl = server.BaseUrl();
  if (run.secretFile.empty()) run.secretFile = server.folder() + "/secret";
  if (run.folder.empty()) run.folder = folder;
  return testing::RunClient(script, run, whileRunning);
}

std::vector<std::string> PortalE2eTest::ToastsInDump(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto indent = [](const std::string& line) { return line.find_first_not_of(' '); };
  std::vector<std::string> toasts;
  // Searches from the end, so the first match belongs to the last dump; testing i-- > 0 keeps the
  // unsigned index from wrapping.
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::string& line = lines[i];
    const std::size_t at = indent(line);
    if (at == std::string::npos || line.compare(at, std::string::npos, "Toasts") != 0) continue;
    // Deeper indentation marks the children of Toasts. A blank line, or one indented no deeper
    // than the heading, ends the block.
    for (std::size_t k = i + 1; k < lines.size() && indent(lines[k]) != std::string::npos && indent(lines[k]) > at; ++k) {
      const std::string& entry = lines[k];
      const std::size_t text = entry.find("Text \"");
      // The entry must begin with Text, so a line that merely contains that word further on is not
      // taken for a toast.
      if (text == std::string::npos || text != indent(entry)) continue;
      // The first and last quotes delimit the text, so inner quotes survive: Text "{"a":1}" yields
      // {"a":1}.
      const std::size_t open = entry.find('"'), close = entry.rfind('"');
      toasts.push_back(close > open ? entry.substr(open + 1, close - open - 1) : std::string());
    }
    break;
  }
  return toasts;
}

std::string PortalE2eTest::FakeBrowserPath() {
  const std::string bin = folder + "/bin";
  std::filesystem::create_directories(bin);
  const std::string program = bin + "/xdg-open";
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is made executable.
  std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << folder << "/opened.txt'\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  return "PATH=" + bin + ":" + (path ? path : "/usr/bin:/bin");
}

// A log that was never created reads as an empty list, meaning no address was opened.
std::vector<std::string> PortalE2eTest::OpenedAddresses() const {
  std::vector<std::string> out;
  std::ifstream in(folder + "/opened.txt");
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace ludo::e2e
