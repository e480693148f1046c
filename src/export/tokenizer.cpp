// Splits the export into tokens, chunk by chunk, with its line ends joined and its lines counted.
#include "export/tokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "base/byte_scan.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zanthor {

namespace {

// Exports saved by other editors: a byte order mark may open the file, and a
// CR right before a LF belongs to the line end, so the tokenizer is handed the pair
// as the LF alone. A lone CR stays an ordinary character.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Joins each CR LF of `data` into a LF, in place; returns the new size.
size_t JoinLineEnds(char* data, size_t size) {
  char* end = data + size;
  char* cr = static_cast<char*>(std::memchr(data, '\r', size));
  if (cr == nullptr) return size;
  char* out = cr;
  for (const char* in = cr; in < end;) {
    // From a CR on: drop it when a LF follows, then copy up to the next CR.
    if (in + 1 < end && in[1] == '\n') ++in;
    const char* next =
        static_cast<const char*>(std::memchr(in + 1, '\r', static_cast<size_t>(end - in - 1)));
    if (next == nullptr) next = end;
    size_t n = static_cast<size_t>(next - in);
    std::memmove(out, in, n);
    out += n;
    in = next;
  }
  return static_cast<size_t>(out - data);
}

}  // namespace

void Tokenizer::PrintProgress(Console& console, uint32_t line) {
  char text[24];
  auto r = std::to_chars(text, text + sizeof text, line);
  console.Write(std::string_view(text, static_cast<size_t>(r.ptr - text)));
  console.Write(" lines\n");
}

Tokenizer::Tokenizer(const TokenSource& source, Console* progress)
    : file_(source.file),
      progress_(progress),
      markChecked_(!source.from.atExportStart),
      line_(source.from.line) {
  if (file_) {
    chunk_.reset(new char[capacity_]);
    fileRead_ = source.from.offset;
    // The bytes before the place are read and dropped, as the tokens are read.
    for (uint64_t skip = source.from.skip; skip > 0;) {
      if (p_ == end_ && !Refill()) return;
      size_t n = static_cast<size_t>(std::min<uint64_t>(skip, static_cast<size_t>(end_ - p_)));
      p_ += n;
      skip -= n;
    }
    return;
  }
  std::string_view text = source.text;
  if (source.from.atExportStart && text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  if (text.find("\r\n") != std::string_view::npos) {
    joined_.assign(text);
    joined_.resize(JoinLineEnds(joined_.data(), joined_.size()));
    joinedAny_ = true;
    text = joined_;
  }
  begin_ = text.data();
  p_ = begin_ + std::min<uint64_t>(source.from.skip, text.size());
  end_ = begin_ + text.size();
}

// The next chunk of the file, its line ends joined. A CR at the end of a chunk is
// held back until the next byte shows whether it ends a line.
bool Tokenizer::Refill() { return ReadAfter(0); }

bool Tokenizer::NextWindowKeeping(const char*& keep) {
  p_ = keep;
  if (!file_) return false;
  const size_t kept = static_cast<size_t>(end_ - keep);
  if (kept > capacity_ / 2) {
    // A token as long as half the chunk: the chunk doubles, so that it reads on.
    std::unique_ptr<char[]> larger(new char[2 * capacity_]);
    std::memcpy(larger.get(), keep, kept);
    chunk_ = std::move(larger);
    capacity_ *= 2;
  } else {
    std::memmove(chunk_.get(), keep, kept);
  }
  keep = chunk_.get();
  before_ += static_cast<uint64_t>(end_ - begin_) - kept;
  begin_ = p_ = keep;
  end_ = keep + kept;
  return ReadAfter(kept);
}

// Reads the file's next bytes into the chunk after the first `kept`, which are read
// already; false when none come.
bool Tokenizer::ReadAfter(size_t kept) {
  if (!file_) return false;
  char* data = chunk_.get();
  size_t size = kept;
  before_ += static_cast<uint64_t>(end_ - begin_) - kept;
  begin_ = p_ = data;
  end_ = data + kept;
  for (;;) {
    const size_t from = size;  // the bytes from here on are new
    chunkStart_ = fileRead_ - (heldCr_ ? 1 : 0);
    chunkAtStart_ = !markChecked_;
    if (heldCr_) data[size++] = '\r';
    heldCr_ = false;
    size_t n = file_->Read(data + size, capacity_ - size);
    if (n == 0) break;  // a CR held back at the end of the file is a lone one
    fileRead_ += n;
    size += n;
    if (!markChecked_) {
      markChecked_ = true;
      if (std::string_view(data, size).starts_with(kByteOrderMark)) {
        size -= kByteOrderMark.size();
        std::memmove(data, data + kByteOrderMark.size(), size);
      }
    }
    const size_t joined = JoinLineEnds(data + from, size - from);
    joinedAny_ = joinedAny_ || joined < size - from;
    size = from + joined;
    if (size > from && data[size - 1] == '\r') {
      heldCr_ = true;
      --size;
    }
    if (size > kept) break;
  }
  end_ = data + size;
  return size > kept;
}

SourcePlace Tokenizer::PlaceOfLastBrace() const {
  SourcePlace place;
  place.offset = file_ ? chunkStart_ : 0;
  place.skip = static_cast<uint64_t>(p_ - 1 - begin_);
  place.line = line_;
  place.atExportStart = file_ ? chunkAtStart_ : true;
  return place;
}

void Tokenizer::Advance(size_t bytes, uint32_t lines) {
  p_ += bytes;
  if (progress_ == nullptr) {
    line_ += lines;
    return;
  }
  for (; lines > 0; --lines) NewLine();
}

bool Tokenizer::Skip(uint64_t bytes, uint32_t lines, bool asInFile) {
  if (pushed_ >= 0) return false;
  const uint64_t inWindow = static_cast<uint64_t>(end_ - p_);
  if (file_ && asInFile && !joinedAny_ && !heldCr_ && !chunkAtStart_ && bytes > inWindow) {
    // The chunk holds the file's bytes as they are: the file is read on after them.
    const uint64_t to = fileRead_ + (bytes - inWindow);
    if (to > file_->Size() || !file_->Seek(static_cast<size_t>(to))) return false;
    before_ = Position() + bytes;
    fileRead_ = to;
    begin_ = p_ = end_ = chunk_.get();
    markChecked_ = true;
    Advance(0, lines);
    return true;
  }
  while (bytes > 0) {
    if (p_ == end_ && !Refill()) return false;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, static_cast<size_t>(end_ - p_)));
    p_ += n;
    bytes -= n;
  }
  Advance(0, lines);
  return true;
}

void Tokenizer::NewLine() {
  ++line_;
  if (progress_ && line_ % 1000 == 0) {
    PrintProgress(*progress_, line_);
    progress_->Flush();  // progress is only worth something when it shows at once
  }
}

// Delivers the next character (0-255), or -1 when the input has ended.
int Tokenizer::Get() {
  if (pushed_ >= 0) {
    int c = pushed_;
    pushed_ = -1;
    return c;
  }
  if (p_ == end_ && !Refill()) {
    Stop(ParseStatus::kEndOfInput);
    return -1;
  }
  unsigned char c = static_cast<unsigned char>(*p_++);
  if (c == '\n') NewLine();
  return c;
}

int Tokenizer::NextPunctuation(char expected, std::string& text) {
  if (pushed_ == expected) {
    pushed_ = -1;
    return expected == ':' ? kColon : kComma;
  }
  if (pushed_ < 0 && p_ < end_ && *p_ == expected) {
    ++p_;
    return expected == ':' ? kColon : kComma;
  }
  return Next(text);
}

template <typename Text>
int Tokenizer::Next(Text& text, std::string_view* view) {
  int c;
  if (pushed_ >= 0) {
    c = pushed_;
    pushed_ = -1;
  } else {
    // White space, most of it the blanks of indentation after a line feed.
    const char* p = p_;
    for (;;) {
      p = SkipBlanks(p, end_);
      if (p == end_) {
        p_ = p;
        if (!Refill()) {
          Stop(ParseStatus::kEndOfInput);
          return kEndOfTokens;
        }
        p = p_;
        continue;
      }
      char ch = *p;
      if (ch == '\t') {
        ++p;
      } else if (ch == '\n') {
        ++p;
        NewLine();
      } else {
        break;
      }
    }
    c = static_cast<unsigned char>(*p);
    p_ = p + 1;
  }
  switch (c) {
    case '"':
      if (view) {
        const char* start = p_;
        const char* close = FindAnyOf3(start, end_, '"', '\\', '\n');
        if (close < end_ && *close == '"') {
          *view = std::string_view(start, static_cast<size_t>(close - start));
          p_ = close + 1;
          return kValue;
        }
        int token = QuotedString(text);
        *view = std::string_view(text.data(), text.size());
        return token;
      }
      return QuotedString(text);
    case '[':
      return kOpenBracket;
    case ']':
      return kCloseBracket;
    case '{':
      return kOpenBrace;
    case '}':
      return kCloseBrace;
    case ':':
      return kColon;
    case ',':
      return kComma;
    default: {
      int token = BareWord(c, text);
      if (view) *view = std::string_view(text.data(), text.size());
      return token;
    }
  }
}

// A backslash makes the next character literal; escapes are not translated.
template <typename Text>
int Tokenizer::QuotedString(Text& text) {
  for (;;) {
    const char* s = FindAnyOf3(p_, end_, '"', '\\', '\n');
    text.append(p_, static_cast<size_t>(s - p_));
    p_ = s;
    if (p_ == end_) {
      if (!Refill()) {
        Stop(ParseStatus::kEndOfInput);
        return kEndOfTokens;
      }
      continue;
    }
    char c = *p_++;
    if (c == '"') return kValue;
    if (c == '\n') {
      NewLine();
      Stop(ParseStatus::kLineFeedInString);
      return kEndOfTokens;
    }
    int escaped = Get();
    if (escaped < 0) return kEndOfTokens;
    text.push_back(static_cast<char>(escaped));
  }
}

template <typename Text>
int Tokenizer::BareWord(int c, Text& text) {
  for (;;) {
    if (c == '\\') {
      c = Get();
      if (c < 0) return kEndOfTokens;
    }
    text.push_back(static_cast<char>(c));
    c = Get();
    if (c < 0) return kEndOfTokens;
    if (c == ']' || c == '}' || c == ':' || c == ',') {
      pushed_ = c;
      return kValue;
    }
    if (c == ' ' || c == '\t' || c == '\n') return kValue;
  }
}

template int Tokenizer::Next<std::string>(std::string&, std::string_view*);
template int Tokenizer::Next<ValueArena>(ValueArena&, std::string_view*);
template int Tokenizer::Next<ValueCount>(ValueCount&, std::string_view*);

}  // namespace zanthor
