/*
 * Claims a new file under a fresh id and then adds lines to it through one descriptor, which the
 * object owns from Create until its destructor closes it.
 */
#include "server/game/ludo/table_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <sodium.h>

namespace ludo::online {

std::string NewTableRecordId() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
  unsigned char bytes[4];
  randombytes_buf(bytes, sizeof bytes);
  static const char* kHex = "0123456789abcdef";
  std::string id = std::string(stamp) + "-";
  for (unsigned char b : bytes) {
    // The high four bits come first, so the byte 0x3f adds "3f" and four bytes give eight digits.
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

std::unique_ptr<TableRecord> TableRecord::Create(const std::string& dir, std::string* error) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string id = NewTableRecordId();
    std::string path = dir + "/" + id + ".jsonl";
    // O_EXCL makes the check for an existing file and its creation one step, so two tables cannot
    // get the same file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0640);
    if (fd >= 0) return std::unique_ptr<TableRecord>(new TableRecord(id, path, fd));
    // Only a taken id is worth another try; any other error would meet the next id too.
    if (errno != EEXIST) {
      *error = "cannot create " + path + ": " + std::strerror(errno);
      return nullptr;
    }
  }
  *error = "no free table id in " + dir;
  return nullptr;
}

TableRecord::~TableRecord() { ::close(fd_); }

bool TableRecord::Append(const nlohmann::json& line) {
  // Invalid UTF-8 is replaced, where the default handler would throw, and the indent of -1 keeps
  // the object on one line.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, at, left);
    // An interrupted write is repeated, and a short one goes on from the first byte not yet
    // written.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool TableRecord::Sync() { return ::fsync(fd_) == 0; }

}  // namespace ludo::online
