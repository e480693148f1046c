// A part in the plain form read into its tree 64 bytes at a time, from the masks of each
// block's bytes rather than one token after the other.
#include <bit>
#include <string>

#include "export/parser.h"
#include "export/plain_form.h"

namespace zanthor {

#if defined(ZANTHOR_SSE2)

// Each token's place comes from the masks of its block: a quoted string ends at the
// next quote, a bare word right before the next byte that is not a word's, and the
// line feeds before a token count into its line. The grammar is
// checked as the quick check checks it, so that bytes that are no longer those the
// first read took (a file changed since) are never taken for a tree.
bool Parser::RunPlain(bool isList) {
  if (!tokens_.NextWindow()) return false;
  std::string_view window = tokens_.Window();
  const char* p = window.data();
  const char* end = p + window.size();
  if (*p != (isList ? '[' : '{')) return false;
  uint32_t line = tokens_.line();
  OpenList(doc_.MutableNode(doc_.root()), true, line);
  OpenList(pending_.emplace_back(JNode{0, 0, 0, 0}), isList, line);
  ++p;

  plain::PlainGrammar grammar(isList);
  const char* text = nullptr;  // where the string or word not yet ended begins, if any
  bool isName = false;         // it names a member
  bool inString = false, inWord = false;
  uint32_t name = 0;  // of the member whose value comes next
  std::string tail;   // the input's last bytes, with blanks after them to fill a block
  plain::Blocks blocks(plain::HasWideScan());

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
    const uint64_t strings = plain::PrefixXor(block.quotes) ^ (inString ? ~uint64_t{0} : 0);
    if ((block.feeds & strings) != 0) return false;
    const uint64_t punctuation = block.punctuation & ~strings;
    const uint64_t words = ~(strings | block.blanks | punctuation | block.quotes);
    const uint64_t afterWord = words << 1 | (inWord ? 1 : 0);
    const uint64_t closing = block.quotes & ~strings;
    const uint64_t wordEnds = afterWord & ~words;  // the byte right after each word

    uint64_t feeds = block.feeds;  // those not yet counted in `line`

    // The string or word that ends at byte `i` of the block: a member's name, or a
    // value completed on `valueLine`.
    auto take = [&](int i, uint32_t valueLine) {
      const std::string_view bytes(text, static_cast<size_t>(p + i - text));
      text = nullptr;
      Frame& frame = frames_.back();
      if (isName) {
        name = frame.lastName = PredictName(frame.lastName, bytes);
        return true;
      }
      const size_t start = values_.size();
      values_.append(bytes);
      if (values_.size() + valuesApart_ > kMostValueBytes) return false;
      JNode& node = pending_.emplace_back(JNode{frame.isElements() ? 0 : name, 0, 0, 0});
      node.text = static_cast<uint32_t>(start);
      node.length = static_cast<uint32_t>(values_.size() - start);
      Append(frame, valueLine);
      return true;
    };
    // A word's value is completed by the byte after it, a line feed too.
    auto lineAfter = [&](int i, bool quoted) { return line + (!quoted && p[i] == '\n' ? 1 : 0); };

    if (text != nullptr) {
      // A string or word from the blocks before ends here, or goes on past it.
      const uint64_t ends = inString ? closing : wordEnds;
      if (ends == 0) {
        p += 64;
        continue;
      }
      const int i = std::countr_zero(ends);
      if (!take(i, lineAfter(i, inString))) return false;
    }
    for (uint64_t tokens = punctuation | (block.quotes & strings) | (words & ~afterWord);
         tokens != 0; tokens &= tokens - 1) {
      const int i = std::countr_zero(tokens);
      const uint64_t bit = uint64_t{1} << i;
      for (; (feeds & (bit - 1)) != 0; feeds &= feeds - 1) ++line;
      const char c = p[i];
      const plain::TokenClass kind = plain::kClasses.of[static_cast<unsigned char>(c)];
      const uint8_t move = plain::kMoves.move[grammar.state][kind];
      if (move < plain::kStates) {
        const bool nameNext = grammar.NameNext();
        grammar.state = move;
        if (kind != plain::kText) continue;  // a colon or a comma
        // A quoted string or a bare word, which may end in a later block.
        const bool quoted = c == '"';
        isName = nameNext;
        text = p + i + (quoted ? 1 : 0);
        const uint64_t ends = (quoted ? closing : wordEnds) & ~(bit | (bit - 1));
        if (ends == 0) continue;
        const int last = std::countr_zero(ends);
        if (!take(last, lineAfter(last, quoted))) return false;
        continue;
      }
      if (!grammar.Nest(move, kind)) return false;
      if (kind == plain::kOpenBrace || kind == plain::kOpenBracket) {
        if (frames_.size() + 1 >= kMaxDepth || ListsSoFar() >= std::numeric_limits<ListId>::max()) {
          return false;
        }
        const Frame& frame = frames_.back();
        JNode& node = pending_.emplace_back(JNode{frame.isElements() ? 0 : name, 0, 0, 0});
        OpenList(node, kind == plain::kOpenBracket, line);
      } else {
        CloseList();
        Append(frames_.back(), line);
        if (grammar.ended) {
          CloseList();  // the root's, which holds the part
          return true;
        }
      }
    }
    for (; feeds != 0; feeds &= feeds - 1) ++line;
    inString = (strings >> 63) != 0;
    inWord = (words >> 63) != 0;
    p += 64;
  }
}

#else

bool Parser::RunPlain(bool) { return false; }

#endif

}  // namespace zanthor
