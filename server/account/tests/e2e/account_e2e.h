// The parameterized fixture of the account server's end-to-end suite.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "server/account/tests/e2e/harness.h"

namespace ludo::account::e2e {

class AccountE2E : public ::testing::TestWithParam<Backend> {
 protected:
  static constexpr const char* kPassword = "member-pass1";
  static constexpr const char* kRootPassword = "root-pass1";

  void SetUp() override;
  virtual std::map<std::string, std::string> ExtraSettings() { return {{"document_max_bytes", "1100000"}}; }

  League& L() { return *league_; }
  // Registers a member (user name `name`, password kPassword) and returns its login id.
  std::string Member(const std::string& sponsor, const std::string& name);
  // Gives the member a pin of `plan` through the admin tool and activates it.
  void Activate(const std::string& id, int plan);
  // Stores valid bank details for the member; returns the answer body.
  std::string SetBank(const std::string& id, const std::string& token);

  std::unique_ptr<League> league_;
  std::string root_;
};

// The same, with a low limit of failed logins per address.
class AccountE2EThrottle : public AccountE2E {
 protected:
  std::map<std::string, std::string> ExtraSettings() override { return {{"login_max_failures_address", "3"}}; }
};

}  // namespace ludo::account::e2e
