// libFuzzer target: the account server's decoding of a request. The first byte picks what the rest
// is fed to ('0' to '3' in the seed corpus):
//   0  a form body (ParseFields, "+" is a space)       1  a query string (ParseFields, "+" stays)
//   2  an identity-document picture (CheckPngBase64)   3  a whole request through Api::Handle
// Any input must give an answer or a refusal with a reason, never a crash, a leak or undefined
// behaviour; what is accepted must hold what the decoders promise (see each Check below).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <sodium.h>
#include <spdlog/spdlog.h>

#include "fuzz/one_session_store.h"
#include "fuzz/well_formed_utf8.h"
#include "server/account/api.h"
#include "server/account/http/form.h"
#include "server/account/png_check.h"
#include "server/common/logging.h"

namespace {

using namespace ludo::account;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

bool HasControl(std::string_view s) {
  for (unsigned char c : s) {
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return true;
  }
  return false;
}

void FuzzFields(std::string_view text, bool plus_is_space) {
  Check(IsValidUtf8(text) == ludo::fuzz::WellFormedUtf8(text), "IsValidUtf8 agrees with the well-formed sequences");
  std::string error;
  auto fields = ParseFields(text, plus_is_space, &error);
  if (!fields) {
    Check(!error.empty(), "a refused field list says why");
    return;
  }
  std::size_t pairs = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t amp = text.find('&', start);
    if (amp == std::string_view::npos) amp = text.size();
    pairs += amp > start;
    start = amp + 1;
  }
  Check(fields->size() == pairs, "every non-empty pair gives one field");
  std::string again;
  for (const auto& [key, value] : *fields) {
    Check(!key.empty(), "no field has an empty name");
    Check(ludo::fuzz::WellFormedUtf8(key) && ludo::fuzz::WellFormedUtf8(value), "every field is UTF-8");
    Check(!HasControl(key) && !HasControl(value), "no field holds a control character");
    if (!again.empty()) again += '&';
    again += UrlEncode(key) + "=" + UrlEncode(value);
  }
  auto back = ParseFields(again, plus_is_space, &error);
  Check(back && *back == *fields, "the fields, encoded again, read back the same");
}

std::string Base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

std::uint32_t Be32(std::string_view s, std::size_t at) {
  auto b = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(s[at + i])}; };
  return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// Writes every chunk's CRC, so that mutated chunks still pass that test and meet the later ones.
std::string WithCrcs(std::string_view bytes) {
  std::string png(bytes);
  for (std::size_t pos = 8; png.size() >= 12 && pos <= png.size() - 12;) {
    std::uint32_t length = Be32(png, pos);
    if (length > png.size() - pos - 12) break;
    std::uint32_t crc = Crc32(reinterpret_cast<const unsigned char*>(png.data()) + pos + 4, length + 4);
    for (int k = 0; k < 4; ++k) png[pos + 8 + length + k] = static_cast<char>(crc >> (24 - 8 * k));
    pos += 12 + length;
  }
  return png;
}

// After the mode byte: one byte of settings, then the picture. Bits 0-1: the picture is Base64 text
// as the member sent it (0), raw PNG bytes to encode first (1 and 3), or raw bytes whose chunk CRCs
// are written first (2). Bits 2-4: the size limit, from 4 bytes below to 3 above the picture's size,
// so that the limit's edge is always near. Bits 5-7: the side limit.
void FuzzPng(std::string_view in) {
  if (in.empty()) return;
  const unsigned settings = static_cast<unsigned char>(in[0]);
  const bool raw = (settings & 3) != 0;
  const std::string bytes = (settings & 3) == 2 ? WithCrcs(in.substr(1)) : std::string(in.substr(1));
  std::string_view rest = bytes;
  const std::size_t size = raw ? rest.size() : rest.size() / 4 * 3;
  const std::size_t slack = (settings >> 2) & 7;
  const std::size_t max_bytes = size + slack < 4 ? 0 : size + slack - 4;
  const std::uint32_t max_side = settings >> 5;
  std::string text = raw ? Base64(rest) : std::string(rest);
  PngInfo info;
  PngVerdict verdict = CheckPngBase64(text, max_bytes, max_side, &info);
  if (raw) {
    Check((verdict == PngVerdict::kBadBase64) == rest.empty(), "encoded bytes are valid Base64 unless empty");
    Check((verdict == PngVerdict::kTooLarge) == (rest.size() > max_bytes), "too large exactly above the limit");
  }
  if (verdict != PngVerdict::kOk && verdict != PngVerdict::kTooWide) return;

  std::string png(text.size(), '\0');
  std::size_t length = 0;
  Check(sodium_base642bin(reinterpret_cast<unsigned char*>(png.data()), png.size(), text.data(), text.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) == 0,
        "a taken picture decodes");
  png.resize(length);
  Check(Base64(png) == text, "a taken picture is canonical Base64");
  Check(png.size() <= max_bytes, "a taken picture is within the size limit");
  Check(png.starts_with("\x89PNG\r\n\x1a\n") && png.substr(12, 4) == "IHDR", "a taken picture starts as a PNG");
  Check(png.ends_with(std::string_view("\0\0\0\0IEND\xae\x42\x60\x82", 12)), "a taken picture ends with IEND");
  Check(png.find("IDAT") != std::string::npos, "a taken picture holds picture data");
  Check(info.width == Be32(png, 16) && info.height == Be32(png, 20), "the sides are those of IHDR");
  bool wide = info.width > max_side || info.height > max_side;
  Check(wide == (verdict == PngVerdict::kTooWide), "too wide exactly above the side limit");
  if (verdict == PngVerdict::kOk) {
    Check(info.bytes == png.size() && info.width > 0 && info.height > 0, "a taken picture's size and sides");
  }
}

constexpr const char* kSecret = "fuzz-secret";

Api& TheApi() {
  static ludo::fuzz::OneSessionStore store;
  static AccountConfig config = [] {
    AccountConfig c;
    c.server.api_secret = kSecret;
    return c;
  }();
  static League league(store, config);
  static Api api(league, config);
  return api;
}

// After the mode byte: one byte of headers (bit 0: POST, else GET; bit 1: a form content type;
// bit 2: a bearer token; bit 3: a wrong secret; bit 4: a browser-id cookie), then the request target,
// a line feed and the body.
void FuzzRequest(std::string_view in) {
  if (in.empty()) return;
  const unsigned flags = static_cast<unsigned char>(in[0]);
  std::string_view rest = in.substr(1);
  std::size_t newline = rest.find('\n');
  std::string_view target = rest.substr(0, newline);
  std::string_view body = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);

  HttpRequest req{flags & 1 ? http::verb::post : http::verb::get, boost::beast::string_view(target.data(), target.size()),
                  11};
  const bool wrong_secret = flags & 8;
  req.set("SecretKey", wrong_secret ? "fuzz-secreT" : kSecret);
  if (flags & 2) req.set(http::field::content_type, "application/x-www-form-urlencoded");
  if (flags & 4) req.set(http::field::authorization, "Bearer fuzz-token");
  if (flags & 16) req.set(http::field::cookie, "ludo_form=0123456789abcdef0123456789abcdef");
  req.body() = std::string(body);

  HttpResponse res = TheApi().Handle(req, "127.0.0.1");
  // A 500 means an exception other than the store's left a route: a fault of ours, whatever the input.
  // The browser pages need no secret and answer 403 (token) and 422 (league refusals) too, always HTML.
  const bool page = ludo::account::web::WebPages::Serves(target.substr(0, target.find('?')));
  switch (res.result_int()) {
    case 200: case 400: case 401: case 404: case 405: case 413: case 503: break;
    case 429: break;  // a limit per client address (registrations, logins waiting) was reached
    case 403: case 422: Check(page, "only the browser pages answer 403 or 422"); break;
    default: Check(false, "the answer is one of the API's statuses, never 500");
  }
  if (page) {
    Check(res[http::field::content_type] == "text/html; charset=utf-8", "a page answers HTML");
  } else if (wrong_secret) {
    Check(res.result_int() == 401, "a wrong secret is refused before anything else");
  }

  std::string redacted = ludo::server::RedactQuery(target);
  std::size_t q = target.find('?');
  std::size_t kept = q == std::string_view::npos ? target.size() : q + 1;
  Check(redacted.substr(0, kept) == target.substr(0, kept), "redaction keeps the path");
  if (q == std::string_view::npos) Check(redacted == target, "a target without a query stays whole");
  for (std::size_t eq = redacted.find('=', kept); eq != std::string::npos; eq = redacted.find('=', eq + 1)) {
    Check(std::string_view(redacted).substr(eq + 1, 3) == "\xe2\x80\xa6", "every query value is cut");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (Check(sodium_init() >= 0, "libsodium starts"), spdlog::set_level(spdlog::level::off), true);
  (void)ready;
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: FuzzFields(rest, true); break;
    case 1: FuzzFields(rest, false); break;
    case 2: FuzzPng(rest); break;
    default: FuzzRequest(rest); break;
  }
  return 0;
}
