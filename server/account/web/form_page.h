// A browser form page described as data: its path, its fields (named like the API's keys), the
// query keys that prefill it, and the league call its submission makes. WebPages (web_pages.h)
// serves every form the same way; join_page.h and activate_page.h describe the two there are.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/account/http/form.h"
#include "server/account/league.h"

namespace ludo::account::web {

struct FormField {
  const char* name;          // the form field's name, as the API calls it
  const char* label;         // the caption shown above it
  const char* type;          // the input type: "text", "password", "tel", "email"
  bool echo;                 // refilled with what was sent when the form comes back (never a password)
  const char* autocomplete;  // the browser's autofill hint
};

// What a submission came to: `ok` with the page to show, or a refusal `message` (the form comes
// back with it).
struct Submission {
  bool ok = false;
  std::string message;
  std::string success_html;  // safe HTML, for ok
};

struct FormSpec {
  const char* path;     // "/join"
  const char* title;    // the page's title and heading
  const char* intro;    // one line under the heading
  const char* button;   // the submit button's caption
  std::vector<FormField> fields;
  std::vector<std::pair<const char*, const char*>> prefill;  // query key -> the field it fills
  std::function<Submission(League&, const Fields&)> submit;  // the fields all present and checked as text
};

// The form's HTML: heading, the message (when not empty; `error` picks its look), the hidden token
// and the fields with the echoed values of `values`. Every value is escaped.
std::string RenderForm(const FormSpec& spec, const Fields& values, const std::string& token,
                       const std::string& message, bool error);

// The hidden field that carries the anti-forgery token.
inline constexpr const char* kTokenField = "form_token";

}  // namespace ludo::account::web
