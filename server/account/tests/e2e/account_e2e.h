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
  std::map<std::string, std::string> ExtraSettings() override {
    return {{"login_max_failures_address", "3"}, {"login_address_interval_ms", "20"}};
  }
};

// Low limits for the tests of them, behind a trusted proxy on loopback (so X-Forwarded-For counts).
class AccountE2ELimits : public AccountE2E {
 protected:
  std::map<std::string, std::string> ExtraSettings() override {
    return {{"register_max_per_address", "3"}, {"ticket_max_per_member", "3"}, {"list_max", "5"},
            {"trusted_proxies", "127.0.0.1"}, {"max_connections", "6"}};
  }
};

// Password hashing that takes a while (tens of milliseconds), on few workers.
class AccountE2ESlowHash : public AccountE2E {
 protected:
  std::map<std::string, std::string> ExtraSettings() override {
    return {{"password_opslimit", "3"}, {"password_memlimit", "16777216"}, {"threads", "2"},
            {"hash_workers", HashWorkers()}, {"hash_queue", HashQueue()}};
  }
  virtual const char* HashWorkers() { return "4"; }
  virtual const char* HashQueue() { return "64"; }
};

// The same with one hashing worker and room for one more request in its queue.
class AccountE2EBusy : public AccountE2ESlowHash {
 protected:
  const char* HashWorkers() override { return "1"; }
  const char* HashQueue() override { return "1"; }
};

}  // namespace ludo::account::e2e
