// The three shapes of an account-server request.
//
//   shape        method  values travel in  headers                                        body
//   read request GET     URL query         SecretKey                                      none
//   query post   POST    URL query         SecretKey                                      empty, form content type
//   form post    POST    body fields       Cache-Control: no-cache, Content-Type: form,   the fields, form-encoded
//                                          SecretKey
//
// Query keys and values are percent-encoded (Query() below): every byte but letters, digits and
// "-._~" is written as %XX, a space as %20, so "&", "=", "#", "+" and "%" inside a value reach the
// server as the member typed them. Form fields are application/x-www-form-urlencoded, an empty value
// sent as "name=".
//
// Every shape takes the secret for its "SecretKey" header, and whether the request names a member:
// a member's request also carries "Authorization: Bearer <token>" of the session (SessionToken),
// when there is one and the request goes to the origin that issued it. Nothing here logs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http_client.h"

namespace ludo {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Whether a request names the member and so carries the session token.
enum class Member { kNone, kNamed };

// "?" and the pairs "key=value" joined by "&", in order, keys and values percent-encoded; empty for
// no pairs.
std::string Query(const QueryPairs& pairs);

// `text` percent-encoded for a query: letters, digits and "-._~" as they are, every other byte %XX.
std::string QueryEncode(std::string_view text);

HttpRequest ReadRequest(std::string url, const std::string& secret, Member member);
HttpRequest QueryPost(std::string url, const std::string& secret, Member member);
HttpRequest FormPost(std::string url, const FormFields& fields, const std::string& secret, Member member);

// Sets header `name` to `value`, replacing an earlier one of the same name (names compared
// without regard to letter case). For the variants some screens need (a query post with the form
// headers, a read request with a JSON content type).
void SetHeader(HttpRequest* request, const std::string& name, const std::string& value);

}  // namespace ludo
