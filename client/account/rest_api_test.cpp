/*
 * Checks which callback runs for each kind of outcome and what the saved-value store keeps.
 * Requests go to a fake client, and one step after queuing an answer is enough to have it applied.
 * The store is static and outlives each test bed, so the tests that use it clear it before they
 * start.
 */
#include "client/account/rest_api.h"

#include <gtest/gtest.h>

#include "client/account/testing/account_test_bed.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// The smallest record type: Map ties the JSON member "name" to the field.
struct Named {
  std::string name;
  template <typename V>
  void Map(V& v) {
    v("name", name);
  }
};

TEST(RestApiTest, ExactlyOneCallbackAppliesPerOutcome) {
  struct Case {
    const char* name;
    HttpResponse answer;
    const char* success;  // what the success callback gets, or null when it must not run
    const char* failure;
  };
  const Case cases[] = {
      {"answered", FakeHttpClient::Answer(200, "text"), "text", nullptr},
      {"status error", FakeHttpClient::Answer(500, "page"), nullptr, "HTTP status 500"},
      {"network error", FakeHttpClient::TransferFailure("refused"), nullptr, "refused"},
  };
  // Get and Post share one load routine, so the same outcome table must hold for both.
  for (bool post : {false, true}) {
    for (const Case& c : cases) {
      AccountTestBed bed;
      std::vector<std::string> successes, failures;
      // The callbacks hold references to locals, which works because the answer is applied by the
      // step below, inside the same scope.
      auto success = [&](const std::string& t) { successes.push_back(t); };
      auto failure = [&](const std::string& t) { failures.push_back(t); };
      if (post) {
        RestAPI::Post("http://x.test/p", {{"k", "v w"}}, success, failure);
      } else {
        RestAPI::Get("http://x.test/g", success, failure);
      }
      bed.http.QueueAnswer(c.answer);
      bed.runtime.Step();
      // Comparing whole lists catches a callback that runs twice as well as one that should not
      // run.
      EXPECT_EQ(successes, c.success ? std::vector<std::string>{c.success} : std::vector<std::string>{}) << c.name;
      EXPECT_EQ(failures, c.failure ? std::vector<std::string>{c.failure} : std::vector<std::string>{}) << c.name;
      const auto& sent = bed.http.sent().at(0).request;
      EXPECT_EQ(sent.method, post ? HttpMethod::kPost : HttpMethod::kGet) << c.name;
      // The space in "v w" becomes "+", as form encoding requires.
      EXPECT_EQ(sent.body, post ? "k=v+w" : "") << c.name;
      EXPECT_TRUE(sent.headers.empty()) << "no secret, no token, no header beyond the content type";
    }
  }
}

TEST(RestApiTest, PostOfARecordCallsBackOnlyWithAReadableAnswer) {
  // The first body has an extra member, which reading ignores; the second arrives with status 200
  // but gives no record.
  for (const char* body : {R"({"name":"n","other":1})", "not json"}) {
    AccountTestBed bed;
    std::vector<std::string> names;
    int failures = 0;
    RestAPI::Post<Named>(
        "http://x.test/p", {}, [&](const Named& n) { names.push_back(n.name); },
        [&](const std::string&) { ++failures; });
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, body));
    bed.runtime.Step();
    EXPECT_EQ(names, std::string(body) == "not json" ? std::vector<std::string>{} : std::vector<std::string>{"n"});
    // Zero for the unreadable body too: the transfer itself succeeded, so `failure` does not
    // apply.
    EXPECT_EQ(failures, 0);
  }
}

TEST(RestApiTest, SaveStringValueFetchesAKeyOncePerRun) {
  AccountTestBed bed;
  // A "rate" key left by another test would suppress the request this one expects.
  RestAPI::savedStrings.clear();
  RestAPI::SaveStringValue("http://x.test/rate", {{"q", "1"}}, "rate", "value");
  RestAPI::SaveStringValue("http://x.test/rate", {{"q", "1"}}, "rate", "value");
  // The second call finds the key already stored with empty text and returns before building a
  // request. No step is needed, since the save routine sends at once.
  EXPECT_EQ(bed.http.sent().size(), 1u);
  // Empty here means still in flight and on the next line never stored; the getter does not tell
  // them apart.
  EXPECT_EQ(RestAPI::GetSavedStringValue("rate"), "");
  EXPECT_EQ(RestAPI::GetSavedStringValue("never"), "");
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"value":"12.5 \"INR\""})"));
  bed.runtime.Step();
  // The value is written as "12.5 \"INR\"" in JSON; removing the quotes leaves the two backslashes
  // behind.
  EXPECT_EQ(RestAPI::GetSavedStringValue("rate"), "12.5 \\INR\\") << "the JSON text, every '\"' removed";
  RestAPI::SaveStringValue("http://x.test/rate", {}, "rate", "value");
  EXPECT_EQ(bed.http.sent().size(), 1u) << "a stored key is never fetched again";
}

TEST(RestApiTest, SavedValuesFromOtherAnswers) {
  struct Case {
    const char* body;
    const char* saved;
  };
  // In order: a number keeps its digits, an object loses its quotes, and a missing member and a
  // non-JSON body both leave empty text.
  for (const Case& c : {Case{R"({"value":42})", "42"}, Case{R"({"value":{"a":"b"}})", "{a:b}"},
                        Case{R"({"other":1})", ""}, Case{"<html>", ""}}) {
    AccountTestBed bed;
    // Each case reuses "key", so without this the second case would send nothing and find the
    // first one's value.
    RestAPI::savedStrings.clear();
    RestAPI::SaveStringValue("http://x.test/v", {}, "key", "value");
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, c.body));
    bed.runtime.Step();
    EXPECT_EQ(RestAPI::GetSavedStringValue("key"), c.saved) << c.body;
  }
  // Leaves the shared store empty for whatever test runs next.
  RestAPI::savedStrings.clear();
}

}  // namespace
}  // namespace ludo
