// What the portal's end-to-end tests share: the real account server with the seeded demo league, a
// blocking HTTP client to read the server's own answers (the data each screen is checked against),
// and runs of ludo-client (tests/support/client_run.h) pointed at that server.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/rgba_image.h"
#include "tests/support/account_server_process.h"
#include "tests/support/client_run.h"

namespace ludo::e2e {

struct ApiAnswer {
  int status = 0;  // 0: no answer
  std::string body;
  nlohmann::json Json() const;  // the body parsed; null when it is not JSON
};

using ClientRun = testing::ClientRunResult;
using testing::LoadPng;
using testing::OutputSoFar;

class PortalE2eTest : public ::testing::Test {
 protected:
  PortalE2eTest();
  ~PortalE2eTest() override;
  void SetUp() override;

  // Blocking requests to `base` (the real server by default) with the API secret.
  ApiAnswer Get(const std::string& target, const std::string& token) const;
  ApiAnswer PostForm(const std::string& target, const std::string& form, const std::string& token) const;
  ApiAnswer PostQuery(const std::string& target, const std::string& token) const;
  // A login's token; fails the test when refused.
  std::string Login(const std::string& id, const std::string& password) const;
  // Registers a member under `sponsor`; the new login id.
  std::string Register(const std::string& sponsor, const std::string& username, const std::string& password) const;
  // The admin tool on the server's store; its standard output.
  std::string Admin(const std::string& args);

  // The steps that log `id` in and open the portal on the dashboard.
  static std::string OpenPortal(const std::string& id, const std::string& password);

  // A client run's options; the account URL, the secret and the folder are the fixture's unless set.
  struct RunOptions : testing::ClientRunOptions {
    RunOptions() { seconds = 90; }
  };
  // Runs the client on `script` (testing::RunClient with the fixture's server and folder).
  ClientRun Run(const std::string& script, const RunOptions& options,
                const std::function<void(const OutputSoFar&)>& whileRunning = {});
  ClientRun Run(const std::string& script) { return Run(script, RunOptions{}); }

  // The texts of the toasts in the last `dump` of `output`, oldest first.
  static std::vector<std::string> ToastsInDump(const std::string& output);
  // A fake browser: a program named xdg-open in `folder`/bin (put first on PATH) that appends each
  // address it is given to `folder`/opened.txt. Returns the PATH entry for the client's environment.
  std::string FakeBrowserPath();
  std::vector<std::string> OpenedAddresses() const;


  std::string folder;
  testing::AccountServerProcess server;
  std::map<std::string, std::string> demo;  // the demo league's credentials (member_id, ...)
};

}  // namespace ludo::e2e
