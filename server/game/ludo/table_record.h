// TableRecord: the record of one table, one JSON object a line, appended as the table runs to
// RECORD_DIR/ID.jsonl. Each line is handed to the kernel whole with one write(2) before Append
// returns, so it survives the server process being killed; Sync puts it on the disk (fsync) and is
// called before the table's seed is revealed. docs/protocol.md ("The table record") lists the lines.
//
// The table id is the UTC time of the table's start and random digits ("20261224T101500-3fa9c2d1");
// the file is created exclusively, so an id found in the folder is never given again, also after a
// restart.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace ludo::online {

// A new table id: the current UTC time to the second, "-" and 8 random hex digits.
std::string NewTableRecordId();

class TableRecord {
 public:
  // Creates the record of a new table in `dir` (which must exist) under an id not yet used there.
  // Null with `error` when the file cannot be made.
  static std::unique_ptr<TableRecord> Create(const std::string& dir, std::string* error);
  ~TableRecord();
  TableRecord(const TableRecord&) = delete;
  TableRecord& operator=(const TableRecord&) = delete;

  const std::string& id() const { return id_; }
  const std::string& path() const { return path_; }

  // Appends `line` (an object) and a line feed. False when the write failed (logged by the caller).
  bool Append(const nlohmann::json& line);
  // Everything appended so far is on the disk. False when fsync failed.
  bool Sync();

 private:
  TableRecord(std::string id, std::string path, int fd) : id_(std::move(id)), path_(std::move(path)), fd_(fd) {}
  std::string id_;
  std::string path_;
  int fd_;
};

}  // namespace ludo::online
