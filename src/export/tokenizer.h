// The export's tokens: its bytes read in chunks, line ends joined, lines counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "export/document.h"

namespace zanthor {

class Console;
class InputFile;

// Token types of the export grammar.
enum Token : int {
  kEndOfTokens = -1,  // the status is no longer kOk
  kValue = 0,
  kColon = 1,
  kOpenBrace = 2,
  kCloseBrace = 3,
  kOpenBracket = 4,
  kCloseBracket = 5,
  kComma = 6,
};

// A text that keeps only its length: the values of a level read apart are counted, so
// that the export's limits hold as for a whole read, and not kept. It never shows a view.
struct ValueCount {
  uint64_t counted = 0;
  void append(const char*, size_t n) { counted += n; }
  void push_back(char) { ++counted; }
  const char* data() const { return nullptr; }
  size_t size() const { return 0; }
};

// Where the tokenizer reads: a file from its current position, or text in memory.
// A CR right before a LF belongs to the line end, so the pair is read as the LF
// alone, and only the start of the export may open with a byte order mark.
struct TokenSource {
  InputFile* file = nullptr;
  std::string_view text;
  SourcePlace from;  // where reading begins, and the line there
};

// Reads the tokens of the export one by one. A value's text is appended to a text
// of the caller's; a reading that stops quietly (the input ends, a line feed in a
// string) sets the status and gives kEndOfTokens from then on.
class Tokenizer {
 public:
  // `progress`, when given, gets a progress line at every thousandth line.
  Tokenizer(const TokenSource& source, Console* progress);

  // The next token; a value's text is appended to `text`. With `view`, a quoted
  // value that lies whole in the read buffer is not copied: `view` shows it there
  // (until the next token is read); otherwise `view` shows `text`.
  template <typename Text>
  int Next(Text& text, std::string_view* view = nullptr);
  // A punctuation token, mostly the character right at the read position.
  int NextPunctuation(char expected, std::string& text);

  uint32_t line() const { return line_; }
  ParseStatus status() const { return status_; }
  uint32_t errorLine() const { return errorLine_; }
  void Stop(ParseStatus status) {
    status_ = status;
    errorLine_ = line_;
  }
  // The bytes of the read buffer not yet read, for a reader that goes through them
  // itself; empty while a character is held back.
  std::string_view Window() const {
    return pushed_ >= 0 ? std::string_view() : std::string_view(p_, static_cast<size_t>(end_ - p_));
  }
  // Moves past the first `bytes` bytes of the window, which hold `lines` line feeds.
  void Advance(size_t bytes, uint32_t lines);
  // Moves past the next `bytes` bytes, read already by another reader, which hold
  // `lines` line feeds; false when the input ends before them. Bytes `asInFile` (no
  // line end in them was joined) need not be read again from a file.
  bool Skip(uint64_t bytes, uint32_t lines, bool asInFile);
  // Whether some CR LF read so far has been joined into a LF.
  bool joinedLineEnds() const { return joinedAny_; }
  // Reads the next buffer when the window is empty; false at the end of the input.
  bool NextWindow() { return p_ != end_ || Refill(); }
  // For a reader that goes through the window itself and needs the bytes from `keep`
  // (in the window) to its end with those that follow: moves them to the front of the
  // buffer, reads the next bytes after them, and points `keep` and the window at them
  // where they now lie. False at the end of the input, with nothing more read. Places
  // (PlaceOfLastBrace) are not kept from then on.
  bool NextWindowKeeping(const char*& keep);
  // The bytes read so far (line ends joined, the mark removed), from where reading began.
  uint64_t Position() const { return before_ + static_cast<uint64_t>(p_ - begin_); }

  // The progress line of reaching line `line`: "1000 lines".
  static void PrintProgress(Console& console, uint32_t line);

  // Where the token just read, an opening brace, began: a later tokenizer that
  // starts there reads the same tokens from it on.
  SourcePlace PlaceOfLastBrace() const;

 private:
  bool Refill();
  bool ReadAfter(size_t kept);
  void NewLine();
  int Get();
  template <typename Text>
  int QuotedString(Text& text);
  template <typename Text>
  int BareWord(int c, Text& text);

  InputFile* file_;
  Console* progress_;
  std::unique_ptr<char[]> chunk_;
  size_t capacity_ = size_t{1} << 16;  // of the chunk
  std::string joined_;           // text in memory with its line ends joined, when it has CR LF
  const char* begin_ = nullptr;  // of the text in memory, or of the chunk
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  int pushed_ = -1;
  uint64_t fileRead_ = 0;      // bytes read from the file so far
  uint64_t chunkStart_ = 0;    // the file offset of the chunk's first byte
  uint64_t before_ = 0;        // the bytes of the chunks before this one
  bool markChecked_;           // a byte order mark can no longer come
  bool chunkAtStart_ = false;  // the chunk begins the export (its mark, if any, removed)
  bool heldCr_ = false;
  bool joinedAny_ = false;  // a CR LF was joined: the bytes are no longer the file's
  uint32_t line_;
  ParseStatus status_ = ParseStatus::kOk;
  uint32_t errorLine_ = 0;
};

}  // namespace zanthor
