/*
 * Turns JSON text into a tree of values, or into the first fault met. A lexer walks the bytes and
 * hands out one token at a time, keeping the latest string, number and message in its own fields.
 * The parser pulls tokens, takes those payloads, and builds lists and objects on an explicit stack
 * instead of by recursion, so nesting costs heap and not call stack. A payload must be taken
 * before the next scan, which may overwrite it. Error texts use the lexer's position as it stands
 * when the fault is reported.
 */
#include "json/json_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "json/utf8_lead.h"

namespace game {

namespace {

// scan() never returns Nothing or ValueStart. Nothing is the parser's state before the first token
// and tells syntax() to print no expectation; ValueStart only names, in a message, what could
// begin a value. The three number tokens tell which of the lexer's number fields holds the result.
enum class Token : std::uint8_t {
  Nothing,
  True,
  False,
  Null,
  String,
  Unsigned,
  Integer,
  Float,
  BeginArray,
  BeginObject,
  EndArray,
  EndObject,
  NameSeparator,
  ValueSeparator,
  Fault,
  EndOfInput,
  ValueStart,
};

// These names go word for word into error texts, for the token met as well as the one expected, so
// changing one changes what callers see.
const char* tokenName(Token t) {
  switch (t) {
    case Token::True:
      return "true literal";
    case Token::False:
      return "false literal";
    case Token::Null:
      return "null literal";
    case Token::String:
      return "string literal";
    case Token::Unsigned:
    case Token::Integer:
    case Token::Float:
      return "number literal";
    case Token::BeginArray:
      return "'['";
    case Token::BeginObject:
      return "'{'";
    case Token::EndArray:
      return "']'";
    case Token::EndObject:
      return "'}'";
    case Token::NameSeparator:
      return "':'";
    case Token::ValueSeparator:
      return "','";
    case Token::Fault:
      return "<parse error>";
    case Token::EndOfInput:
      return "end of input";
    case Token::ValueStart:
      return "'[', '{', or a literal";
    case Token::Nothing:
      break;
  }
  return "<uninitialized>";
}

// get() gives bytes as 0 to 255, so -1 can't be mistaken for one, not even for 0xFF.
constexpr int kEnd = -1;

bool isDigit(int c) { return c >= '0' && c <= '9'; }

char hexDigit(unsigned v) { return "0123456789ABCDEF"[v & 15]; }

std::string controlCharacterMessage(int c) {
  static constexpr const char* kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                             "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                             "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                             "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  const std::string hex{'0', '0', hexDigit(static_cast<unsigned>(c) >> 4), hexDigit(static_cast<unsigned>(c))};
  std::string m = "invalid string: control character U+" + hex + " (" + kNames[c] + ") must be escaped to \\u" + hex;
  const char* shortForm = c == '\b' ? "b" : c == '\t' ? "t" : c == '\n' ? "n" : c == '\f' ? "f" : c == '\r' ? "r" : "";
  if (*shortForm != '\0') m += std::string(" or \\") + shortForm;
  return m;
}

// The tokens of a text. Positions count characters the way the messages
// always have: every character looked at, the end of the text included,
// less any looked at again.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // The first character after blanks decides the kind of token, and the scanner it is handed to
  // counts it as already read. pos_ is 0 only before the first token, because a scan moves past at
  // least one character, so a byte order mark is accepted only at the very start.
  Token scan() {
    if (pos_ == 0 && !skipByteOrderMark()) return fault("invalid BOM; must be 0xEF 0xBB 0xBF if given");
    int c = get();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = get();
    switch (c) {
      case '[':
        return Token::BeginArray;
      case ']':
        return Token::EndArray;
      case '{':
        return Token::BeginObject;
      case '}':
        return Token::EndObject;
      case ':':
        return Token::NameSeparator;
      case ',':
        return Token::ValueSeparator;
      case 't':
        return literal("true", Token::True);
      case 'f':
        return literal("false", Token::False);
      case 'n':
        return literal("null", Token::Null);
      case '"':
        return scanString();
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        return scanNumber(c);
      case '\0':
      case kEnd:
        return Token::EndOfInput;
      default:
        return fault("invalid literal");
    }
  }

  std::string& string() { return string_; }
  std::uint64_t unsignedValue() const { return unsigned_; }
  std::int64_t integerValue() const { return integer_; }
  double floatValue() const { return float_; }
  const std::string& message() const { return message_; }
  std::size_t position() const { return pos_; }

  // "line L, column C" of the position, the column counting from the last
  // line break read (0 right after one).
  std::string lineColumn() const {
    // pos_ can stand past the end, because reading the end counts too; without this bound the loop
    // would run outside the text.
    const std::size_t read = std::min(pos_, text_.size());
    std::size_t lines = 0, lineStart = 0;
    for (std::size_t i = 0; i < read; ++i) {
      if (text_[i] == '\n') {
        ++lines;
        lineStart = i + 1;
      }
    }
    const std::size_t column = afterLineBreak_ ? 0 : pos_ - lineStart;
    return "line " + std::to_string(lines + 1) + ", column " + std::to_string(column);
  }

  // What was read since the current string or number began (or since the
  // start), control characters shown as <U+001F>.
  std::string tokenText() const {
    std::string out;
    const std::size_t end = std::min(pos_, text_.size());
    for (std::size_t i = tokenStart_; i < end; ++i) {
      const auto c = static_cast<unsigned char>(text_[i]);
      if (c <= 0x1F) {
        out += "<U+00";
        out += hexDigit(c >> 4);
        out += hexDigit(c);
        out += '>';
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  }

 private:
  // pos_ grows even at the end of the text, so a caller that hands a character back can do --pos_
  // without asking whether there was one.
  int get() {
    afterLineBreak_ = false;
    ++pos_;
    return pos_ <= text_.size() ? static_cast<unsigned char>(text_[pos_ - 1]) : kEnd;
  }

  Token fault(std::string message) {
    message_ = std::move(message);
    return Token::Fault;
  }

  bool skipByteOrderMark() {
    // Once 0xEF is seen the other two bytes must follow. Another first character is handed back,
    // and so is the end of an empty text.
    if (get() == 0xEF) return get() == 0xBB && get() == 0xBF;
    --pos_;
    return true;
  }

  Token literal(std::string_view word, Token token) {
    // Starts at 1 because scan() has read the first letter. What follows the word isn't checked
    // here: truex gives True, and the x fails as the next token.
    for (std::size_t i = 1; i < word.size(); ++i) {
      if (get() != word[i]) return fault("invalid literal");
    }
    return token;
  }

  // The four hex digits after \u, or -1.
  int codePoint() {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const int c = get();
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        return -1;
      }
      // Each digit moves the earlier ones up four bits: 00E9 goes 0, 0, 14, 233.
      value = value * 16 + digit;
    }
    return value;
  }

  // cp must be at most 0x10FFFF and no surrogate, which escape() sees to before calling. U+00E9
  // takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
  void appendUtf8(std::uint32_t cp) {
    if (cp < 0x80) {
      string_ += static_cast<char>(cp);
    } else if (cp < 0x800) {
      string_ += static_cast<char>(0xC0 | (cp >> 6));
      string_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      string_ += static_cast<char>(0xE0 | (cp >> 12));
      string_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      string_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      string_ += static_cast<char>(0xF0 | (cp >> 18));
      string_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      string_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      string_ += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Appends the character meant by what follows a backslash. Token::String here says only that the
  // escape was good and scanString() should go on.
  Token escape() {
    const int c = get();
    switch (c) {
      case '"':
      case '\\':
      case '/':
        string_ += static_cast<char>(c);
        return Token::String;
      case 'b':
        string_ += '\b';
        return Token::String;
      case 'f':
        string_ += '\f';
        return Token::String;
      case 'n':
        string_ += '\n';
        return Token::String;
      case 'r':
        string_ += '\r';
        return Token::String;
      case 't':
        string_ += '\t';
        return Token::String;
      case 'u':
        break;
      default:
        return fault("invalid string: forbidden character after backslash");
    }
    constexpr const char* kFourDigits = "invalid string: '\\u' must be followed by 4 hex digits";
    const int first = codePoint();
    if (first < 0) return fault(kFourDigits);
    std::uint32_t cp = static_cast<std::uint32_t>(first);
    if (first >= 0xD800 && first <= 0xDBFF) {
      constexpr const char* kLow = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
      // The short circuit stops reading at the first wrong character, so the reported position is
      // that character's.
      if (get() != '\\' || get() != 'u') return fault(kLow);
      const int second = codePoint();
      if (second < 0) return fault(kFourDigits);
      if (second < 0xDC00 || second > 0xDFFF) return fault(kLow);
      cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(second - 0xDC00);
    } else if (first >= 0xDC00 && first <= 0xDFFF) {
      return fault("invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
    }
    appendUtf8(cp);
    return Token::String;
  }

  Token scanString() {
    tokenStart_ = pos_ - 1;
    // The parser may have moved the last string out, so clear() brings string_ back to a known
    // state.
    string_.clear();
    for (;;) {
      // Plain ASCII is copied as one run, not byte by byte. The inner loop stops in front of
      // whatever needs a closer look, and get() then reads that character.
      const std::size_t run = pos_;
      while (pos_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++pos_;
      }
      string_.append(text_.substr(run, pos_ - run));
      const int c = get();
      if (c == '"') return Token::String;
      // Must come before the test for c < 0x20: kEnd is -1, would pass it, and would index the
      // name table out of bounds.
      if (c == kEnd) return fault("invalid string: missing closing quote");
      if (c == '\\') {
        if (escape() == Token::Fault) return Token::Fault;
        continue;
      }
      if (c < 0x20) return fault(controlCharacterMessage(c));
      // UTF-8: the lead byte says how many follow, and the range of the first.
      const json_detail::Utf8Lead lead = json_detail::utf8Lead(static_cast<unsigned char>(c));
      if (lead.length == 0) return fault("invalid string: ill-formed UTF-8 byte");
      string_ += static_cast<char>(c);
      // The special range holds for the first following byte only; the loop step then sets 0x80 to
      // 0xBF for the rest.
      int low = lead.low, high = lead.high;
      for (int more = lead.length - 1; more > 0; --more, low = 0x80, high = 0xBF) {
        const int next = get();
        if (next < low || next > high) return fault("invalid string: ill-formed UTF-8 byte");
        string_ += static_cast<char>(next);
      }
    }
  }

  // Checks the grammar first and converts afterwards. A leading 0 ends the whole part: in 01 the
  // token is 0, and the parser then meets the 1 as an unexpected token.
  Token scanNumber(int c) {
    tokenStart_ = pos_ - 1;
    Token type = Token::Unsigned;
    if (c == '-') {
      type = Token::Integer;
      c = get();
      if (!isDigit(c)) return fault("invalid number; expected digit after '-'");
    }
    if (c == '0') {
      c = get();
    } else {
      do c = get();
      while (isDigit(c));
    }
    if (c == '.') {
      type = Token::Float;
      if (!isDigit(get())) return fault("invalid number; expected digit after '.'");
      do c = get();
      while (isDigit(c));
    }
    if (c == 'e' || c == 'E') {
      type = Token::Float;
      c = get();
      if (c == '+' || c == '-') {
        if (!isDigit(get())) return fault("invalid number; expected digit after exponent sign");
      } else if (!isDigit(c)) {
        return fault("invalid number; expected '+', '-', or digit after exponent");
      }
      do c = get();
      while (isDigit(c));
    }
    // The character after the number is read again as the next token's.
    --pos_;
    afterLineBreak_ = c == '\n';
    const std::string_view number = text_.substr(tokenStart_, pos_ - tokenStart_);
    if (type != Token::Float) {
      // Integers within 64 bits stay integers; beyond, they read as doubles.
      const bool negative = type == Token::Integer;
      const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : UINT64_MAX;
      std::uint64_t value = 0;
      bool fits = true;
      for (char d : number.substr(negative ? 1 : 0)) {
        const auto digit = static_cast<unsigned>(d - '0');
        // Asks whether value * 10 + digit would pass the limit without computing it, as that could
        // wrap. At the 20th digit of 18446744073709551615, (limit - 5) / 10 equals value and the
        // digit fits; with a final 6 the quotient is one less and the number becomes a double.
        if (value > (limit - digit) / 10) {
          fits = false;
          break;
        }
        value = value * 10 + digit;
      }
      if (fits) {
        if (negative) {
          // Negating as unsigned also handles 2^63, the magnitude of the lowest int64, which has
          // no positive int64. The text -0 becomes integer 0, while -0.0 is a Float and keeps its
          // sign.
          integer_ = static_cast<std::int64_t>(0 - value);
        } else {
          unsigned_ = value;
        }
        return type;
      }
    }
    // strtod needs a terminated string, which a view into the text is not. A magnitude too large
    // for a double comes back as infinity, which parse() reports as NumberTooLarge.
    numberText_.assign(number);
    float_ = std::strtod(numberText_.c_str(), nullptr);
    return Token::Float;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t tokenStart_ = 0;
  // Right after a number that a line break ended: the messages have always
  // given column 0 there.
  bool afterLineBreak_ = false;
  std::string string_;
  std::string numberText_;
  std::string message_;
  std::uint64_t unsigned_ = 0;
  std::int64_t integer_ = 0;
  double float_ = 0;
};

// Good for one parse(), which uses up the lexer and moves root_ out. open_ holds the containers
// not yet closed, innermost last.
class Parser {
 public:
  Parser(std::string_view text, std::size_t maxDepth) : lexer_(text), maxDepth_(maxDepth) {}

  // At the top of the loop, unless closed is set, token_ is the first token of a value. Leaving
  // the switch by break means the value is complete and placed; continue means a container was
  // opened and token_ already begins its first value.
  JsonResult parse() {
    next();
    bool closed = false;  // a list or object just ended: go on in its parent
    for (;;) {
      if (!closed) {
        switch (token_) {
          case Token::BeginObject:
            // Only the containers around the new one count. With maxDepth 0, [] is accepted, but
            // [1] fails at the 1, which has one list around it.
            if (tooDeep()) return deep();
            open_.push_back(Open{false, {}, {}, {}});
            if (next() == Token::EndObject) {
              close();
              break;
            }
            if (auto failed = key()) return std::move(*failed);
            next();
            continue;
          case Token::BeginArray:
            if (tooDeep()) return deep();
            open_.push_back(Open{true, {}, {}, {}});
            if (next() == Token::EndArray) {
              close();
              break;
            }
            continue;
          case Token::Float:
            // Tested before the depth, so a number both too large and too deep is reported as too
            // large.
            if (!std::isfinite(lexer_.floatValue())) {
              return JsonError{JsonError::Kind::NumberTooLarge, lexer_.position(),
                               "[json.exception.out_of_range.406] number overflow parsing '" + lexer_.tokenText() +
                                   "'"};
            }
            if (tooDeep()) return deep();
            place(lexer_.floatValue());
            break;
          case Token::Unsigned:
            if (tooDeep()) return deep();
            // The cast fixes the argument type whatever uint64_t stands for on the platform, so
            // overload resolution doesn't change with it.
            place(static_cast<unsigned long long>(lexer_.unsignedValue()));
            break;
          case Token::Integer:
            if (tooDeep()) return deep();
            place(static_cast<long long>(lexer_.integerValue()));
            break;
          case Token::String:
            if (tooDeep()) return deep();
            place(std::move(lexer_.string()));
            break;
          case Token::True:
          case Token::False:
            if (tooDeep()) return deep();
            place(token_ == Token::True);
            break;
          case Token::Null:
            if (tooDeep()) return deep();
            place(nullptr);
            break;
          case Token::Fault:
            return syntax(Token::Nothing, "value");
          default:
            return syntax(Token::ValueStart, "value");
        }
      }
      closed = false;
      // With nothing left open, the value just placed was the whole document.
      if (open_.empty()) break;
      if (open_.back().isArray) {
        if (next() == Token::ValueSeparator) {
          // A comma demands another value: in [1,] the closing bracket reaches the switch's
          // default case and is refused.
          next();
          continue;
        }
        if (token_ != Token::EndArray) return syntax(Token::EndArray, "array");
      } else {
        if (next() == Token::ValueSeparator) {
          next();
          if (auto failed = key()) return std::move(*failed);
          next();
          continue;
        }
        if (token_ != Token::EndObject) return syntax(Token::EndObject, "object");
      }
      close();
      // token_ is still the closing bracket, and the container already sits in its parent. Without
      // this flag the next round would take the bracket for the start of a value.
      closed = true;
    }
    if (next() != Token::EndOfInput) return syntax(Token::EndOfInput, "value");
    return std::move(root_);
  }

 private:
  // isArray tells which of items and members is filled. key waits here from key() until place()
  // gets its value, even while a nested container is read in between.
  struct Open {
    bool isArray;
    JsonArray items;
    JsonObject members;
    std::string key;
  };

  Token next() { return token_ = lexer_.scan(); }

  // Counted as the lists and objects open around what was just read.
  bool tooDeep() const { return open_.size() > maxDepth_; }
  JsonError deep() const { return JsonError{JsonError::Kind::TooDeep, lexer_.position(), {}}; }

  JsonError syntax(Token expected, const char* context) const {
    std::string what = "[json.exception.parse_error.101] parse error at " + lexer_.lineColumn() +
                       ": syntax error while parsing " + context + " - ";
    // A faulty token has its own message and shows the text read; a good token in the wrong place
    // is only named.
    if (token_ == Token::Fault) {
      what += lexer_.message() + "; last read: '" + lexer_.tokenText() + "'";
    } else {
      what += std::string("unexpected ") + tokenName(token_);
    }
    if (expected != Token::Nothing) what += std::string("; expected ") + tokenName(expected);
    return JsonError{JsonError::Kind::Syntax, lexer_.position(), std::move(what)};
  }

  // A member's key and the colon after it, the current token being the key.
  std::optional<JsonError> key() {
    if (token_ != Token::String) return syntax(Token::String, "object key");
    if (tooDeep()) return deep();
    open_.back().key = std::move(lexer_.string());
    if (next() != Token::NameSeparator) return syntax(Token::NameSeparator, "object separator");
    return std::nullopt;
  }

  void place(JsonValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (Open& parent = open_.back(); parent.isArray) {
      parent.items.push_back(std::move(value));
    } else {
      parent.members.push_back(JsonMember{std::move(parent.key), std::move(value)});
    }
  }

  void close() {
    // The container must leave the stack before place() runs, since place() stores into whatever
    // is on top; with the stack empty it becomes the root. Building a JsonValue from members also
    // sorts them and drops repeated keys.
    Open done = std::move(open_.back());
    open_.pop_back();
    place(done.isArray ? JsonValue(std::move(done.items)) : JsonValue(std::move(done.members)));
  }

  Lexer lexer_;
  std::size_t maxDepth_;
  Token token_ = Token::Nothing;
  std::vector<Open> open_;
  JsonValue root_;
};

}  // namespace

// The text is only viewed, so it must stay alive until this returns; the result owns its strings.
JsonResult parseJson(std::string_view text, std::size_t maxDepth) { return Parser(text, maxDepth).parse(); }

}  // namespace game
