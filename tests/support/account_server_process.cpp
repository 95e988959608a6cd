/*
 * Sets up a throwaway league in a temporary folder and runs the real account server on it. The
 * constructor does the work in a fixed order: secret files, then the league through the admin
 * tool, then the server, then a wait for its port. A step that fails leaves its reason in error_
 * and port_ at 0, so ok() is false. The admin tool and the server share the store file and the
 * test environment, and the destructor ends the server before it deletes the folder.
 */
#include "tests/support/account_server_process.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace ludo::testing {
namespace {

// Cheap password hashing for tests: the store's hashes need not resist anything here.
std::vector<std::string> Environment() {
  // Tests register many accounts from the one loopback address, so the limit per address is set
  // far above what they use.
  return {"LUDO_ACCOUNT_PASSWORD_OPSLIMIT=1", "LUDO_ACCOUNT_PASSWORD_MEMLIMIT=8192", "LUDO_ACCOUNT_LOG_LEVEL=warn",
          "LUDO_ACCOUNT_REGISTER_MAX_PER_ADDRESS=100000"};
}

bool WritePrivate(const std::string& path, const std::string& text) {
  // The stream is a temporary that closes at the end of this statement, so the text is written out
  // before the mode is narrowed to the owner.
  std::ofstream(path) << text;
  return ::chmod(path.c_str(), 0600) == 0;
}

}  // namespace

std::string RandomText(std::size_t length, const std::string& alphabet) {
  std::random_device device;
  // Both bounds are inclusive, hence the - 1; the alphabet must not be empty, or the upper bound
  // would wrap around.
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out.push_back(alphabet[pick(device)]);
  return out;
}

bool AccountServerProcess::Admin(const std::string& args, std::string* out) {
  const std::string command = BinDir() + "/ludo-account-admin --store sqlite:" + dir_ + "/league.db " + args;
  // The shell splits `args` into words, so a value with spaces or special characters has to be
  // quoted by the caller. On failure `out` is left as it was.
  ProgramResult result = RunProgram({"/bin/sh", "-c", command}, Environment());
  std::cerr << result.err;
  if (!result.exited || result.exit_code != 0) return false;
  if (out) *out = result.out;
  return true;
}

std::string AccountServerProcess::Credential(const std::string& key) const {
  auto it = credentials_.find(key);
  return it == credentials_.end() ? std::string() : it->second;
}

AccountServerProcess::AccountServerProcess(League league) {
  dir_ = MakeTempFolder("ludo-account-client-e2e");
  if (dir_.empty()) {
    error_ = "no temporary folder";
    return;
  }
  secret_ = RandomText(28, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  root_password_ = RandomText(20, "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
  const std::string hex = "0123456789abcdef";
  if (!WritePrivate(dir_ + "/secret", secret_) || !WritePrivate(dir_ + "/root-password", root_password_) ||
      !WritePrivate(ticketSecretFile(), RandomText(64, hex)) || !WritePrivate(reportSecretFile(), RandomText(64, hex))) {
    error_ = "cannot write the secret files";
    return;
  }
  std::string out;
  if (league == League::kDemo) {
    // "key = value" lines, as the demo prints them.
    if (!Admin("seed-demo --out " + dir_ + "/credentials.txt", &out)) {
      error_ = "seed-demo failed";
      return;
    }
    std::ifstream in(dir_ + "/credentials.txt");
    for (std::string line; std::getline(in, line);) {
      // Splits at the first " = ": in "root_id = 7" it is found at 7, so the key is the first 7
      // characters and the value starts at 10. Lines without it are skipped.
      auto eq = line.find(" = ");
      if (eq != std::string::npos) credentials_[line.substr(0, eq)] = line.substr(eq + 3);
    }
    root_id_ = Credential("root_id");
    // seed-demo chooses its own root password, so the one generated above is replaced.
    root_password_ = Credential("root_password");
  } else {
    if (!Admin("create-root --name Root --password-file " + dir_ + "/root-password", &out)) {
      error_ = "create-root failed";
      return;
    }
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      // The last line that is not empty wins, so anything printed before the id is passed over.
      if (!line.empty()) root_id_ = line;
    }
  }

  const std::string port_file = dir_ + "/port";
  const std::string binary = BinDir() + "/ludo-account-server";
  // Port 0 lets the system pick a free port, so tests can run side by side; the port file is how
  // the choice gets back here.
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{binary, "--listen", "127.0.0.1:0", "--store", "sqlite:" + dir_ + "/league.db",
                               "--secret-file", dir_ + "/secret", "--port-file", port_file},
      ChildProcess::Options{.env = [&] {
        std::vector<std::string> env = Environment();
        env.push_back("LUDO_ACCOUNT_TICKET_SECRET_FILE=" + ticketSecretFile());
        env.push_back("LUDO_ACCOUNT_REPORT_SECRET_FILE=" + reportSecretFile());
        return env;
      }()});
  if (!process_->started()) {
    process_.reset();
    error_ = "cannot start " + binary;
    return;
  }
  // The server writes its port once it listens. Give a slow (sanitized) build time to start.
  for (int i = 0; i < 3000 && port_ == 0; ++i) {
    // Opened anew in each round, since a file that is missing or still empty just fails the
    // extraction. 3000 rounds of 10 ms make about 30 seconds.
    std::ifstream in(port_file);
    int port = 0;
    if (in >> port && port > 0) {
      port_ = port;
      break;
    }
    // A server that has ended will never write a port, so the wait stops early.
    if (!process_->Running()) {
      process_.reset();
      error_ = "the server ended at start";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (port_ == 0) error_ = "the server reported no port";
}

void AccountServerProcess::Stop() {
  // The process object is kept, so a second Stop finds the child already waited for and does
  // nothing.
  if (process_) process_->Terminate();
}

AccountServerProcess::~AccountServerProcess() {
  Stop();
  // The server must be gone before its folder is removed, because its store lives there.
  process_.reset();
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

}  // namespace ludo::testing
