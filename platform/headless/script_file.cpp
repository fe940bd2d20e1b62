// A script file read as a stream: checked whole, then read again a command
// at a time. Read with stdio, not streams: the page's build links the
// headless runner too, and streams would bring in the whole locale library.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/headless/script.h"
#include "platform/headless/script_lines.h"

namespace qv::headless {

// The file's lines, each at most MAX_LINE_BYTES: a longer one is skipped to
// its end and reported as too long, so no line costs more memory than that.
// Reading stops once more than MAX_SCRIPT_BYTES have come, so that an
// endless source such as /dev/zero is refused instead of read for ever.
class ScriptFile::Lines {
 public:
  // Everything read is also copied to `copy` when one is given.
  Lines(std::FILE* in, std::FILE* copy) : in_(in), copy_(copy), buf_(new char[CAPACITY]) {}

  // The next line, without its '\n'; false at the end of the file (or once
  // the limit is passed, or reading failed).
  bool next(std::string_view& line, bool& too_long) {
    too_long = false;
    for (;;) {
      if (char* nl = (char*)std::memchr(buf_.get() + start_, '\n', end_ - start_)) {
        line = std::string_view(buf_.get() + start_, (size_t)(nl - (buf_.get() + start_)));
        start_ = (size_t)(nl - buf_.get()) + 1;
        if (skipping_) {
          skipping_ = false;
          too_long = true;
          line = {};
        }
        return true;
      }
      if (end_ - start_ > MAX_LINE_BYTES) {
        skipping_ = true;  // the rest of this line is dropped as it comes
        start_ = end_ = 0;
      }
      if (!fill()) {
        if (start_ == end_ && !skipping_) return false;
        line = skipping_ ? std::string_view() : std::string_view(buf_.get() + start_, end_ - start_);
        too_long = skipping_;
        skipping_ = false;
        start_ = end_;
        return true;
      }
    }
  }

  bool over_limit() const { return read_ > MAX_SCRIPT_BYTES; }
  bool failed() const { return failed_; }

 private:
  static constexpr size_t CHUNK = 64 * 1024;
  static constexpr size_t CAPACITY = MAX_LINE_BYTES + 1 + CHUNK;

  bool fill() {
    if (over_limit() || failed_) return false;
    if (start_ > 0) {
      std::memmove(buf_.get(), buf_.get() + start_, end_ - start_);
      end_ -= start_;
      start_ = 0;
    }
    size_t n = std::fread(buf_.get() + end_, 1, CAPACITY - end_ < CHUNK ? CAPACITY - end_ : CHUNK, in_);
    if (n == 0) {
      failed_ = std::ferror(in_) != 0;
      return false;
    }
    if (copy_ && std::fwrite(buf_.get() + end_, 1, n, copy_) != n) failed_ = true;
    read_ += n;
    end_ += n;
    return !over_limit();
  }

  std::FILE* in_;
  std::FILE* copy_;
  std::unique_ptr<char[]> buf_;
  size_t start_ = 0, end_ = 0;
  size_t read_ = 0;
  bool skipping_ = false;
  bool failed_ = false;
};

ScriptFile::ScriptFile() = default;

ScriptFile::~ScriptFile() {
  if (file_) std::fclose(file_);
}

bool ScriptFile::open(const std::string& path) {
  auto refuse = [&](const std::string& message) {
    checked_.errors.assign(1, ScriptError{0, message});
    return false;
  };
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return refuse("cannot read the script: it is a directory");
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return refuse("cannot read the script: " + std::string(std::strerror(errno)));
  // A pipe or a device cannot be read twice: the first pass keeps a copy.
  std::FILE* copy = nullptr;
  if (fstat(fileno(in), &st) != 0 || !S_ISREG(st.st_mode)) {
    copy = std::tmpfile();
    if (!copy) {
      std::fclose(in);
      return refuse("cannot keep a copy of the script: " + std::string(std::strerror(errno)));
    }
  }

  LineChecker checker;
  std::vector<Command> discarded;
  {
    Lines lines(in, copy);
    std::string_view raw;
    bool too_long;
    for (int line = 1; lines.next(raw, too_long); line++) {
      discarded.clear();
      std::string error = too_long ? LineChecker::too_long() : checker.check(line, raw, discarded, checked_.header);
      if (error.empty()) continue;
      if (checked_.errors.size() < MAX_ERRORS_LISTED)
        checked_.errors.push_back({line, std::move(error)});
      else
        checked_.errors_left_out++;
    }
    if (lines.over_limit() || lines.failed()) {
      std::fclose(in);
      if (copy) std::fclose(copy);
      checked_.errors_left_out = 0;
      if (lines.over_limit())
        return refuse("the script is larger than " + std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) + " MiB");
      return refuse("cannot read the script");
    }
  }
  if (copy) {
    std::fclose(in);
    in = copy;
  }
  if (!checked_.errors.empty() || std::fseek(in, 0, SEEK_SET) != 0) {
    std::fclose(in);
    if (checked_.errors.empty()) return refuse("cannot read the script a second time");
    return false;
  }
  file_ = in;
  lines_ = std::make_unique<Lines>(file_, nullptr);
  checker_ = std::make_unique<LineChecker>();
  return true;
}

bool ScriptFile::next(Command& out) {
  while (next_pending_ >= pending_.size()) {
    if (!lines_) return false;
    pending_.clear();
    next_pending_ = 0;
    std::string_view raw;
    bool too_long;
    if (!lines_->next(raw, too_long)) {
      lines_.reset();
      return false;
    }
    line_++;
    Header again;
    std::string error = too_long ? LineChecker::too_long() : checker_->check(line_, raw, pending_, again);
    if (!error.empty()) {
      // Only a file changed since it was checked can get here: what follows
      // is not the script that was checked, so the script ends.
      std::fprintf(stderr, "quorvane: script line %d changed while it ran: %s\n", line_, error.c_str());
      lines_.reset();
      pending_.clear();
      return false;
    }
  }
  out = std::move(pending_[next_pending_++]);
  return true;
}

}  // namespace qv::headless
