#include "tests/support/account_server_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace ludo::testing {
namespace {

std::string BinDir() {
  const char* dir = std::getenv("LUDO_BIN_DIR");
  return dir ? dir : "build/bin";
}

// Cheap password hashing for tests: the store's hashes need not resist anything here.
std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("LUDO_ACCOUNT_PASSWORD_OPSLIMIT=1");
  env.emplace_back("LUDO_ACCOUNT_PASSWORD_MEMLIMIT=8192");
  env.emplace_back("LUDO_ACCOUNT_LOG_LEVEL=warn");
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

bool WritePrivate(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  return ::chmod(path.c_str(), 0600) == 0;
}

}  // namespace

std::string RandomText(std::size_t length, const std::string& alphabet) {
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out.push_back(alphabet[pick(device)]);
  return out;
}

bool AccountServerProcess::Admin(const std::string& args, std::string* out) {
  std::string command = BinDir() + "/ludo-account-admin --store sqlite:" + dir_ + "/league.db " + args;
  std::vector<std::string> env = Environment();
  std::vector<std::string> argv_text = {"/bin/sh", "-c", command};
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr, Pointers(argv_text).data(), Pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  std::string text;
  if (rc == 0) {
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (out) *out = text;
  return true;
}

AccountServerProcess::AccountServerProcess() {
  char dir_template[] = "/tmp/ludo-account-client-e2e.XXXXXX";
  if (!::mkdtemp(dir_template)) {
    error_ = "no temporary folder";
    return;
  }
  dir_ = dir_template;
  secret_ = RandomText(28, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  root_password_ = RandomText(20, "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
  if (!WritePrivate(dir_ + "/secret", secret_) || !WritePrivate(dir_ + "/root-password", root_password_)) {
    error_ = "cannot write the secret files";
    return;
  }
  std::string out;
  if (!Admin("create-root --name Root --password-file " + dir_ + "/root-password", &out)) {
    error_ = "create-root failed";
    return;
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) root_id_ = line;
  }

  const std::string port_file = dir_ + "/port";
  std::string binary = BinDir() + "/ludo-account-server";
  std::vector<std::string> args = {binary,         "--listen",      "127.0.0.1:0", "--store",
                                   "sqlite:" + dir_ + "/league.db", "--secret-file", dir_ + "/secret",
                                   "--port-file",  port_file};
  std::vector<std::string> env = Environment();
  if (posix_spawn(&pid_, binary.c_str(), nullptr, nullptr, Pointers(args).data(), Pointers(env).data()) != 0) {
    pid_ = -1;
    error_ = "cannot start " + binary;
    return;
  }
  // The server writes its port once it listens. Give a slow (sanitized) build time to start.
  for (int i = 0; i < 3000 && port_ == 0; ++i) {
    std::ifstream in(port_file);
    int port = 0;
    if (in >> port && port > 0) {
      port_ = port;
      break;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "the server ended at start";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (port_ == 0) error_ = "the server reported no port";
}

void AccountServerProcess::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

AccountServerProcess::~AccountServerProcess() {
  Stop();
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

}  // namespace ludo::testing
