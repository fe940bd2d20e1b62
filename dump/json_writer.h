// A small streaming JSON writer for the headless state dump, shared by the
// runner and by each subsystem that writes its own fields: it puts in the
// commas and escapes strings, the caller says what goes where.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::dump {

class JsonWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);  // inside an object, before its value

  void value(int64_t v);
  void value(int v) { value((int64_t)v); }
  void value(bool v);
  void value(std::string_view utf8);
  void value(const char* utf8) { value(std::string_view(utf8)); }

  // A key and its value in one go.
  template <typename T>
  void field(std::string_view name, const T& v) {
    key(name);
    value(v);
  }

  // The text so far; complete once every object and array is closed.
  const std::string& text() const { return out_; }
  bool complete() const { return open_.empty() && !out_.empty(); }

 private:
  void before_value();
  void write_string(std::string_view s);

  std::string out_;
  // One entry per open object or array: whether it already holds an item.
  std::vector<bool> open_;
  bool after_key_ = false;
};

}  // namespace qv::dump
