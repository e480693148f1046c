// A part in the plain form read into its tree 64 bytes at a time, from the masks of each
// block's bytes rather than one token after the other.
#include <bit>
#include <limits>
#include <string>

#include "export/parser.h"
#include "export/plain_form.h"

namespace zanthor {

#if defined(ZANTHOR_SSE2)

// Each token's place comes from the masks of its block: a quoted string ends at the
// next quote, a bare word right before the next byte that is not a word's, and the
// line feeds before a token count into its line. The grammar is the program's place:
// each label is what may come next in the innermost object or list, and a block begins
// where the one before left off. It is checked as the quick check checks it, so that
// bytes that are no longer those the first read took (a file changed since) are never
// taken for a tree.
template <bool kCounting>
[[gnu::always_inline]] inline bool Parser::RunPlainWith(bool isList) {
  if (!tokens_.NextWindow()) return false;
  std::string_view window = tokens_.Window();
  const char* p = window.data();
  const char* end = p + window.size();
  if (*p != (isList ? '[' : '{')) return false;
  const uint64_t partFrom = tokens_.Position();  // of the opening bracket
  uint32_t line = tokens_.line();                // at the block's first byte
  OpenList(doc_.MutableNode(doc_.root()), true, line);
  OpenList(pending_.emplace_back(JNode{0, 0, 0, 0}), isList, line);
  const size_t listsBefore = doc_.lists_.size();  // the part's own included
  uint64_t textBytes = 0;                         // of the names and values read
  ++p;

  enum Next : uint8_t {
    kAtMember,
    kAtColon,
    kAtValue,
    kAtMemberAfter,
    kAtElement,
    kAtElementAfter
  };
  Next next = isList ? kAtElement : kAtMember;  // the label where the block's tokens begin
  uint32_t depth = 1;                           // lists open in the part, its own included
  uint32_t name = 0;                            // of the member whose value comes next
  uint32_t named = 0;  // of the value that comes next: its member's name, or 0 in a list
  Next valueEnd = kAtMemberAfter;  // what comes after that value
  // A string or word that goes on past its block: where its bytes begin, and what it is.
  const char* text = nullptr;
  bool textIsName = false, textIsWord = false;
  uint32_t textNamed = 0;
  bool inString = false, inWord = false;
  std::string tail;  // the input's last bytes, with blanks after them to fill a block
  plain::Blocks blocks(plain::WideScanBytes());

  // A value from `from` to `to`, on line `valueLine`.
  auto addValue = [&](const char* from, const char* to, uint32_t valueName, uint32_t valueLine) {
    const size_t start = values_.size();
    textBytes += static_cast<uint64_t>(to - from);
    if (end - from >= 16) {
      values_.appendFrom16(from, static_cast<size_t>(to - from));
    } else {
      values_.append(from, static_cast<size_t>(to - from));
    }
    if (values_.size() + valuesApart_ > kMostValueBytes) return false;
    JNode& node = pending_.emplace_back(JNode{valueName, 0, 0, 0});
    node.text = static_cast<uint32_t>(start);
    node.length = static_cast<uint32_t>(values_.size() - start);
    Append(frames_.back(), valueLine);
    return true;
  };
  auto addName = [&](const char* from, const char* to) {
    textBytes += static_cast<uint64_t>(to - from);
    Frame& frame = frames_.back();
    name = frame.lastName =
        PredictName(frame.lastName, std::string_view(from, static_cast<size_t>(to - from)),
                    static_cast<size_t>(end - from));
  };

  for (;;) {
    if (end - p < 64) {
      // The bytes left and those of a string or word not ended go on with the next
      // ones; at the end of the input, blanks fill the block.
      if (!tail.empty()) return false;  // the input ended inside the part
      const char* keep = text != nullptr && text < p ? text : p;
      const char* const before = keep;
      const bool more = tokens_.NextWindowKeeping(keep);
      window = tokens_.Window();
      if (more) {
        end = window.data() + window.size();
      } else {
        tail.assign(window.data(), window.size());
        tail.append(64, ' ');
        keep = tail.data();
        end = tail.data() + tail.size();
      }
      p = keep + (p - before);
      if (text != nullptr) text = keep + (text - before);
      blocks.Reset();
      continue;
    }
    const plain::Block& block = blocks.At(p, end);
    if (block.anyBackslash) return false;  // escapes are Run's to read
    uint64_t strings =
        kCounting ? plain::PrefixXorAtOnce(block.quotes) : plain::PrefixXor(block.quotes);
    if (inString) strings = ~strings;
    if ((block.feeds & strings) != 0) return false;
    const uint64_t feeds = block.feeds;
    const uint64_t punctuation = block.punctuation & ~strings;
    const uint64_t words = ~(strings | block.blanks | punctuation | block.quotes);
    const uint64_t afterWord = words << 1 | (inWord ? 1 : 0);
    // Where strings end, at their closing quote, and words, at the byte after them.
    const uint64_t ends = (block.quotes & ~strings) | (afterWord & ~words);
    uint64_t tokens = punctuation | (block.quotes & strings) | (words & ~afterWord);
    int i = 0;   // the token's place in the block
    char c = 0;  // its first byte
    // The end of the string or word that begins at `at`, if it is in the block.
    auto endAfter = [&](int at) { return ends & ~((uint64_t{2} << at) - 1); };

    if (text != nullptr) {
      // A string or word from the blocks before ends here, or goes on past it.
      if (ends == 0) goto blockEnd;
      const int at = std::countr_zero(ends);
      if (textIsName) {
        addName(text, p + at);
      } else if (!addValue(text, p + at, textNamed, line + (textIsWord && p[at] == '\n' ? 1 : 0))) {
        return false;
      }
      text = nullptr;
    }
    switch (next) {
      case kAtMember:
        goto member;
      case kAtColon:
        goto colon;
      case kAtValue:
        goto value;
      case kAtMemberAfter:
        goto memberAfter;
      case kAtElement:
        goto element;
      case kAtElementAfter:
        goto elementAfter;
    }

// The line of the byte at `at` in the block.
#define ZANTHOR_LINE_AT(at)                                                        \
  (line + (kCounting ? plain::CountBitsAtOnce(feeds & ((uint64_t{1} << (at)) - 1)) \
                     : plain::CountBits(feeds & ((uint64_t{1} << (at)) - 1))))
// The block's next token, or the block's end, where the next block begins at `label`.
#define ZANTHOR_NEXT_TOKEN(label) \
  if (tokens == 0) {              \
    next = label;                 \
    goto blockEnd;                \
  }                               \
  i = std::countr_zero(tokens);   \
  tokens &= tokens - 1;           \
  c = p[i];

  member:  // after "{" or ",": a member's name, or the closer
    ZANTHOR_NEXT_TOKEN(kAtMember)
    if (c == '}') goto closed;
    if (plain::IsPunctuation(c)) return false;
    {
      const char* from = p + i + (c == '"' ? 1 : 0);
      const uint64_t after = endAfter(i);
      if (after == 0) {
        text = from;
        textIsName = true;
        next = kAtColon;
        goto blockEnd;
      }
      addName(from, p + std::countr_zero(after));
    }
  colon:
    ZANTHOR_NEXT_TOKEN(kAtColon)
    if (c != ':') return false;
  value:
    ZANTHOR_NEXT_TOKEN(kAtValue)
    named = name;
    valueEnd = kAtMemberAfter;
    goto aValue;
  memberAfter:
    ZANTHOR_NEXT_TOKEN(kAtMemberAfter)
    if (c == ',') goto member;
    if (c == '}') goto closed;
    return false;

  element:  // after "[" or ",": an element, or the closer
    ZANTHOR_NEXT_TOKEN(kAtElement)
    if (c == ']') goto closed;
    named = 0;
    valueEnd = kAtElementAfter;
  aValue:  // a member's value (of the name `named`), or an element
    if (c == '{' || c == '[') {
      if (depth >= 63 || ListsSoFar() >= std::numeric_limits<ListId>::max()) return false;
      ++depth;
      OpenList(pending_.emplace_back(JNode{named, 0, 0, 0}), c == '[', ZANTHOR_LINE_AT(i));
      if (c == '[') goto element;
      goto member;
    }
    if (plain::IsPunctuation(c)) return false;
    {
      const bool isWord = c != '"';
      const char* from = p + i + (isWord ? 0 : 1);
      const uint64_t after = endAfter(i);
      if (after == 0) {
        text = from;
        textIsName = false;
        textIsWord = isWord;
        textNamed = named;
        next = valueEnd;
        goto blockEnd;
      }
      const int at = std::countr_zero(after);
      if (!addValue(from, p + at, named, ZANTHOR_LINE_AT(i) + (isWord && p[at] == '\n' ? 1 : 0))) {
        return false;
      }
    }
    if (valueEnd == kAtMemberAfter) goto memberAfter;
  elementAfter:
    ZANTHOR_NEXT_TOKEN(kAtElementAfter)
    if (c == ',') goto element;
    if (c == ']') goto closed;
    return false;

#undef ZANTHOR_NEXT_TOKEN

  closed:  // an object or list has ended
    CloseList();
    Append(frames_.back(), ZANTHOR_LINE_AT(i));
    if (--depth == 0) {
      CloseList();  // the root's, which holds the part
      if (plainEnd_ == nullptr) return true;
      // The bytes after the part's are only known in the input's own buffer.
      if (!tail.empty()) return false;
      plainEnd_->length = tokens_.Position() +
                          static_cast<uint64_t>(p + i + 1 - tokens_.Window().data()) - partFrom;
      plainEnd_->line = ZANTHOR_LINE_AT(i);
      plainEnd_->lists = doc_.lists_.size() - listsBefore;
      plainEnd_->textBytes = textBytes;
      plainEnd_->asInFile = !tokens_.joinedLineEnds();
      return true;
    }
#undef ZANTHOR_LINE_AT
    if (frames_.back().isElements()) goto elementAfter;
    goto memberAfter;

  blockEnd:
    line += kCounting ? plain::CountBitsAtOnce(feeds) : plain::CountBits(feeds);
    inString = (strings >> 63) != 0;
    inWord = (words >> 63) != 0;
    p += 64;
  }
}

bool Parser::RunPlain(bool isList, bool anyProcessor, PartEnd* end) {
  plainEnd_ = end;
#if defined(ZANTHOR_WIDE_SCAN)
  if (!anyProcessor && plain::HasCountingScan()) return RunPlainCounting(isList);
#endif
  return RunPlainWith<false>(isList);
}

#if defined(ZANTHOR_WIDE_SCAN)
[[gnu::target("popcnt,bmi,pclmul")]] bool Parser::RunPlainCounting(bool isList) {
  return RunPlainWith<true>(isList);
}
#endif

#else

bool Parser::RunPlain(bool, bool, PartEnd*) { return false; }

#endif

}  // namespace zanthor
