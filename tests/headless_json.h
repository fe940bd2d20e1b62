// A small JSON reader for checking the headless runner's dumps in tests.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qvtest::json {

// A parsed JSON value as a tree: type says which of the other fields holds the data, and the rest
// keep their defaults. Reader fills a tree in place by recursive descent, with parse and
// parse_file as the ways in. Lookups never fail: a missing key or index yields a shared Null
// value, so a chain such as v["a"][3]["b"] is fine on any shape.
struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool b = false;
  double number = 0;
  std::string string;
  std::vector<Value> array;
  std::map<std::string, Value> object;

  // Moved, not copied, as arrays grow while a dump is read.
  Value() = default;
  Value(const Value&) = default;
  // std::vector moves its elements on regrowth only if this cannot throw; without noexcept it
  // would copy whole subtrees.
  Value(Value&&) noexcept = default;
  Value& operator=(const Value&) = default;
  Value& operator=(Value&&) noexcept = default;

  // True for a key whose value is null too, which operator[] alone cannot tell from a missing key.
  bool has(const std::string& key) const { return type == Type::Object && object.count(key) > 0; }
  const Value& operator[](const std::string& key) const {
    static const Value none;
    auto it = object.find(key);
    return it == object.end() ? none : it->second;
  }
  const Value& operator[](size_t i) const {
    static const Value none;
    return i < array.size() ? array[i] : none;
  }
  // Drops any fraction; a missing or non-number value gives 0, so check has() or type where 0 is a
  // valid answer.
  int64_t integer() const { return (int64_t)number; }
};

// One pass with a single cursor, pos_: each parsing step that succeeds leaves it just past what it
// read, and one that fails leaves it near the fault for the error message.
class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  // False (with where it went wrong) unless the whole text is one value.
  bool read(Value& out, std::string& error) {
    // Trailing white space is skipped before the end test: "1 x" reads 1, stops at the x and
    // reports byte 2.
    bool ok = value(out) && (skip(), pos_ == s_.size());
    if (!ok) error = "malformed JSON near byte " + std::to_string(pos_);
    return ok;
  }

 private:
  void skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) pos_++;
  }
  bool literal(const char* word) {
    size_t n = std::char_traits<char>::length(word);
    // compare() clamps at the end of the text, so a cut-off "tru" simply differs; pos_ stays put
    // for the next alternative.
    if (s_.compare(pos_, n, word) != 0) return false;
    pos_ += n;
    return true;
  }
  // Four hex digits reach at most 0xFFFF, so three bytes suffice: 0x2554 becomes E2 95 94.
  static void put_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += (char)cp;
    } else if (cp < 0x800) {
      out += (char)(0xC0 | cp >> 6);
      out += (char)(0x80 | (cp & 0x3F));
    } else {
      out += (char)(0xE0 | cp >> 12);
      out += (char)(0x80 | ((cp >> 6) & 0x3F));
      out += (char)(0x80 | (cp & 0x3F));
    }
  }
  bool string(std::string& out) {
    if (pos_ >= s_.size() || s_[pos_] != '"') return false;
    pos_++;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if ((unsigned char)c < 0x20) return false;  // raw control characters are not allowed
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return false;
      char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (pos_ + 4 > s_.size()) return false;
          unsigned cp = (unsigned)std::strtoul(s_.substr(pos_, 4).c_str(), nullptr, 16);
          pos_ += 4;
          put_utf8(out, cp);
          break;
        }
        default: return false;
      }
    }
    // The loop also stops at the end of the text, which means the closing quote never came.
    if (pos_ >= s_.size()) return false;
    pos_++;
    return true;
  }
  bool value(Value& v) {
    skip();
    if (pos_ >= s_.size()) return false;
    char c = s_[pos_];
    if (c == '{') {
      v.type = Value::Type::Object;
      pos_++;
      skip();
      // Empty objects are settled here, so after a comma the loop insists on another key and
      // "{"a":1,}" fails.
      if (pos_ < s_.size() && s_[pos_] == '}') return pos_++, true;
      for (;;) {
        skip();
        std::string key;
        if (!string(key)) return false;
        skip();
        if (pos_ >= s_.size() || s_[pos_] != ':') return false;
        pos_++;
        // Must come before object[key], which would itself create the entry.
        if (v.object.count(key)) return false;  // a key twice is a writer fault
        if (!value(v.object[key])) return false;
        skip();
        if (pos_ < s_.size() && s_[pos_] == ',') {
          pos_++;
          continue;
        }
        if (pos_ < s_.size() && s_[pos_] == '}') return pos_++, true;
        return false;
      }
    }
    if (c == '[') {
      v.type = Value::Type::Array;
      pos_++;
      skip();
      if (pos_ < s_.size() && s_[pos_] == ']') return pos_++, true;
      for (;;) {
        // Added first and filled in place; nested reads grow only the element's own containers, so
        // the reference stays valid.
        v.array.emplace_back();
        if (!value(v.array.back())) return false;
        skip();
        if (pos_ < s_.size() && s_[pos_] == ',') {
          pos_++;
          continue;
        }
        if (pos_ < s_.size() && s_[pos_] == ']') return pos_++, true;
        return false;
      }
    }
    if (c == '"') {
      v.type = Value::Type::String;
      return string(v.string);
    }
    if (literal("true")) return v.type = Value::Type::Bool, v.b = true, true;
    if (literal("false")) return v.type = Value::Type::Bool, v.b = false, true;
    if (literal("null")) return v.type = Value::Type::Null, true;
    size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') pos_++;
    while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '.' || s_[pos_] == 'e' ||
                                s_[pos_] == 'E' || s_[pos_] == '+' || s_[pos_] == '-'))
      pos_++;
    // Nothing consumed means the character starts no JSON value, such as the ] in "[1,]".
    if (pos_ == start) return false;
    v.type = Value::Type::Number;
    v.number = std::strtod(s_.substr(start, pos_ - start).c_str(), nullptr);
    return true;
  }

  // Not a copy: the text must outlive the Reader.
  const std::string& s_;
  size_t pos_ = 0;
};

inline bool parse(const std::string& text, Value& out, std::string& error) { return Reader(text).read(out, error); }

inline bool parse_file(const std::string& path, Value& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  // An empty file leaves the text empty, which parse rejects near byte 0.
  text << in.rdbuf();
  // The temporary string lives until parse returns, as long as the Reader needs it.
  return parse(text.str(), out, error);
}

// Code points in a UTF-8 string (the dump's text rows are 80 each).
inline size_t code_points(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so E2 95 94 counts once;
  // unsigned char keeps the mask free of sign extension.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) n++;
  return n;
}

}  // namespace qvtest::json
