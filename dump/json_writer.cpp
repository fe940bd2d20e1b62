/*
 * Builds JSON text by appending to one string as the calls arrive. Values, keys and opening
 * brackets first go through before_value, which settles the comma from a stack holding one flag
 * per open container. Closing a container pops its flag.
 */
#include "dump/json_writer.h"

#include <cstdio>

namespace qv::dump {

void JsonWriter::before_value() {
  // The key has already placed any comma, so its value adds none: key a, value 1, key b gives
  // "a":1,"b":
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!open_.empty()) {
    if (open_.back()) out_ += ',';
    open_.back() = true;
  }
}

void JsonWriter::begin_object() {
  before_value();
  out_ += '{';
  open_.push_back(false);
}

void JsonWriter::end_object() {
  out_ += '}';
  if (!open_.empty()) open_.pop_back();
}

void JsonWriter::begin_array() {
  before_value();
  out_ += '[';
  open_.push_back(false);
}

void JsonWriter::end_array() {
  out_ += ']';
  if (!open_.empty()) open_.pop_back();
}

void JsonWriter::key(std::string_view name) {
  before_value();
  write_string(name);
  out_ += ':';
  after_key_ = true;
}

void JsonWriter::value(int64_t v) {
  before_value();
  out_ += std::to_string(v);
}

void JsonWriter::value(bool v) {
  before_value();
  out_ += v ? "true" : "false";
}

void JsonWriter::value(std::string_view s) {
  before_value();
  write_string(s);
}

void JsonWriter::write_string(std::string_view s) {
  out_ += '"';
  for (char c : s) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character.
    unsigned char u = (unsigned char)c;
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", u);
          out_ += esc;
        } else {
          out_ += c;
        }
    }
  }
  out_ += '"';
}

}  // namespace qv::dump
