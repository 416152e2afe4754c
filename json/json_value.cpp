/*
 * Holds a JSON value of one type at a time, owning strings, lists and objects through pointers,
 * and writes it back as text. An object is a list sorted by key with no key twice: the constructor
 * sets this up and set() keeps it, which lets find() search by halving. Freeing works through a
 * list of detached containers, whereas copying and dump() go one call deeper per nesting level.
 * Output is appended to a single string, and doubles get their digits from 64-bit integer
 * arithmetic.
 */
#include "json/json_value.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "json/utf8_lead.h"

namespace game {

JsonValue::JsonValue(std::string s) : type_(Type::String) { v_.s = new std::string(std::move(s)); }
JsonValue::JsonValue(JsonArray items) : type_(Type::Array) { v_.a = new JsonArray(std::move(items)); }
namespace {

// Stable, so of a key given twice the later one stays later: an insertion
// sort for the few keys of most objects, a merge sort for the rest.
void sortByKey(JsonObject& members) {
  const std::size_t n = members.size();
  if (n <= 16) {
    for (std::size_t i = 1; i < n; ++i) {
      std::size_t j = i;
      // An entry already in order costs one comparison and no move. The strict < leaves equal keys
      // where they are, which keeps the sort stable.
      if (!(members[i].key < members[j - 1].key)) continue;
      JsonMember moving = std::move(members[i]);
      for (; j > 0 && moving.key < members[j - 1].key; --j) members[j] = std::move(members[j - 1]);
      members[j] = std::move(moving);
    }
    return;
  }
  // Each pass merges neighbouring runs into merged and swaps, so the result is back in members and
  // merged is scratch space again. For 20 members the widths are 1, 2, 4, 8 and 16; the last pass
  // joins 0..15 with 16..19.
  JsonObject merged(n);
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t low = 0; low < n; low += 2 * width) {
      // Clipped to n, so a last run without a partner has mid == high and is just moved across.
      const std::size_t mid = std::min(low + width, n), high = std::min(low + 2 * width, n);
      std::size_t i = low, j = mid, k = low;
      while (i < mid || j < high) {
        // On equal keys the left one goes first. Taking the right one would turn duplicates round,
        // and the constructor would keep the wrong value.
        const bool right = i == mid || (j < high && members[j].key < members[i].key);
        merged[k++] = std::move(members[right ? j++ : i++]);
      }
    }
    members.swap(merged);
  }
}

}  // namespace

JsonValue::JsonValue(JsonObject members) : type_(Type::Object) {
  sortByKey(members);
  // Of a key given twice, the last one is kept.
  auto kept = members.begin();
  for (auto it = members.begin(); it != members.end(); ++it) {
    // Sorting has put equal keys side by side in the order given, so an entry followed by its own
    // key is skipped: a=1, b=2, a=3 sorts to a=1, a=3, b=2 and leaves a=3, b=2. The test looks
    // only forward, never at entries already moved from.
    if (it + 1 != members.end() && it[1].key == it->key) continue;
    if (kept != it) *kept = std::move(*it);
    ++kept;
  }
  members.erase(kept, members.end());
  v_.o = new JsonObject(std::move(members));
}

// Copying v_ is enough for numbers and booleans; the owning types then get their own heap copy. If
// new throws, no destructor runs for this half-built value, so the other's data isn't freed
// through the borrowed pointer.
JsonValue::JsonValue(const JsonValue& other) : type_(other.type_), v_(other.v_) {
  switch (type_) {
    case Type::String:
      v_.s = new std::string(*other.v_.s);
      break;
    case Type::Array:
      v_.a = new JsonArray(*other.v_.a);
      break;
    case Type::Object:
      v_.o = new JsonObject(*other.v_.o);
      break;
    default:
      break;
  }
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  // The copy is finished before the old content is released, so a throw leaves this value as it
  // was, and other may even be an element inside it.
  if (this != &other) *this = JsonValue(other);
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    release();
    type_ = other.type_;
    v_ = other.v_;
    // Ownership has passed here; left with its type, other would free the same pointer again.
    other.type_ = Type::Null;
  }
  return *this;
}

// Without recursion: a text nested a hundred thousand lists deep is freed
// as safely as it was read.
void JsonValue::release() noexcept {
  // type_ isn't reset for a string, so a caller that goes on using the value must set it, as the
  // move assignment does.
  if (type_ == Type::String) delete v_.s;
  if (type_ != Type::Array && type_ != Type::Object) return;
  JsonArray nested;
  auto detach = [&nested](JsonValue& v) {
    // Nested containers are moved out before the delete, which then meets only leaves and goes no
    // deeper. For [[1],[2,[3]]] the list first gets [1] and [2,[3]]; the latter is taken next and
    // adds [3].
    if (v.type_ == Type::Array) {
      for (JsonValue& item : *v.v_.a) {
        if (item.type_ == Type::Array || item.type_ == Type::Object) nested.push_back(std::move(item));
      }
      delete v.v_.a;
    } else {
      for (JsonMember& member : *v.v_.o) {
        if (member.value.type_ == Type::Array || member.value.type_ == Type::Object) {
          nested.push_back(std::move(member.value));
        }
      }
      delete v.v_.o;
    }
    v.type_ = Type::Null;
  };
  detach(*this);
  while (!nested.empty()) {
    JsonValue next = std::move(nested.back());
    nested.pop_back();
    detach(next);
  }
}

const char* JsonValue::typeName() const {
  switch (type_) {
    case Type::Null:
      return "null";
    case Type::Boolean:
      return "boolean";
    case Type::String:
      return "string";
    case Type::Array:
      return "array";
    case Type::Object:
      return "object";
    default:
      return "number";
  }
}

// Only for the number types: anything else falls through to v_.d. Integers beyond 2^53 may be
// rounded.
double JsonValue::asDouble() const {
  if (type_ == Type::Integer) return static_cast<double>(v_.i);
  if (type_ == Type::Unsigned) return static_cast<double>(v_.u);
  return v_.d;
}

// An unsigned value above the int64 range wraps, so 18446744073709551615 gives -1. A double loses
// its fraction towards zero, -2.9 giving -2, and must lie within int64.
std::int64_t JsonValue::asInt64() const {
  if (type_ == Type::Unsigned) return static_cast<std::int64_t>(v_.u);
  if (type_ == Type::Float) return static_cast<std::int64_t>(v_.d);
  return v_.i;
}

// A negative integer wraps, -1 giving 18446744073709551615. A double is cut towards zero and must
// then fit uint64.
std::uint64_t JsonValue::asUint64() const {
  if (type_ == Type::Integer) return static_cast<std::uint64_t>(v_.i);
  if (type_ == Type::Float) return static_cast<std::uint64_t>(v_.d);
  return v_.u;
}

// Counts elements of containers only; a string gives 0, not its length.
std::size_t JsonValue::size() const {
  if (type_ == Type::Array) return v_.a->size();
  if (type_ == Type::Object) return v_.o->size();
  return 0;
}

namespace {

JsonObject::const_iterator lowerBound(const JsonObject& members, std::string_view key) {
  // Relies on the constructor's sort using the same byte order as string_view. Comparing views
  // spares building a std::string for the key.
  return std::lower_bound(members.begin(), members.end(), key,
                          [](const JsonMember& m, std::string_view k) { return std::string_view(m.key) < k; });
}

}  // namespace

// The value must be an Object, since v_.o is used unchecked. The search gives the first key not
// less than the one asked for, hence the test for equality.
const JsonValue* JsonValue::find(std::string_view key) const {
  auto it = lowerBound(*v_.o, key);
  return it != v_.o->end() && it->key == key ? &it->value : nullptr;
}

JsonValue& JsonValue::set(std::string_view key, JsonValue value) {
  JsonObject& members = *v_.o;
  // Turns the const_iterator into a mutable one by its offset. It is also the place where a new
  // key keeps the order.
  auto at = members.begin() + (lowerBound(members, key) - members.cbegin());
  if (at != members.end() && at->key == key) {
    at->value = std::move(value);
    return at->value;
  }
  // Inserting can move other members, so references from find() or an earlier set() may not
  // outlive it.
  return members.insert(at, JsonMember{std::string(key), std::move(value)})->value;
}

// Numbers. A double is written as the digits of Loitsch's Grisu2 (the
// shortest in all but rare cases, and always reading back the same), laid
// out as fixed point from 1e-4 to below 1e15 and in exponent form beyond.
namespace {

struct Fp {  // f * 2^e
  std::uint64_t f;
  int e;
};

Fp multiply(Fp x, Fp y) {
  const std::uint64_t a = x.f >> 32, b = x.f & 0xFFFFFFFFu, c = y.f >> 32, d = y.f & 0xFFFFFFFFu;
  const std::uint64_t ac = a * c, bc = b * c, ad = a * d, bd = b * d;
  // Gathers the middle 32-bit columns of the 128-bit product for their carry. Only the upper 64
  // bits are kept, hence the + 64 in the exponent: 2^63 times 2^63 gives f = 2^62, e = 64.
  std::uint64_t mid = (bd >> 32) + (ad & 0xFFFFFFFFu) + (bc & 0xFFFFFFFFu);
  mid += std::uint64_t{1} << 31;  // round the dropped half up
  return {ac + (ad >> 32) + (bc >> 32) + (mid >> 32), x.e + y.e + 64};
}

Fp normalized(Fp x) {
  // x.f must not be 0, or the loop would never end; appendDouble() writes zero itself for that
  // reason.
  while ((x.f >> 63) == 0) {
    x.f <<= 1;
    --x.e;
  }
  return x;
}

// 10^k for k = -300, -292, ... 324, as normalized f * 2^e.
constexpr Fp kPowersOfTen[] = {
    {0xAB70FE17C79AC6CA, -1060}, {0xFF77B1FCBEBCDC4F, -1034}, {0xBE5691EF416BD60C, -1007}, {0x8DD01FAD907FFC3C, -980},
    {0xD3515C2831559A83, -954},  {0x9D71AC8FADA6C9B5, -927},  {0xEA9C227723EE8BCB, -901},  {0xAECC49914078536D, -874},
    {0x823C12795DB6CE57, -847},  {0xC21094364DFB5637, -821},  {0x9096EA6F3848984F, -794},  {0xD77485CB25823AC7, -768},
    {0xA086CFCD97BF97F4, -741},  {0xEF340A98172AACE5, -715},  {0xB23867FB2A35B28E, -688},  {0x84C8D4DFD2C63F3B, -661},
    {0xC5DD44271AD3CDBA, -635},  {0x936B9FCEBB25C996, -608},  {0xDBAC6C247D62A584, -582},  {0xA3AB66580D5FDAF6, -555},
    {0xF3E2F893DEC3F126, -529},  {0xB5B5ADA8AAFF80B8, -502},  {0x87625F056C7C4A8B, -475},  {0xC9BCFF6034C13053, -449},
    {0x964E858C91BA2655, -422},  {0xDFF9772470297EBD, -396},  {0xA6DFBD9FB8E5B88F, -369},  {0xF8A95FCF88747D94, -343},
    {0xB94470938FA89BCF, -316},  {0x8A08F0F8BF0F156B, -289},  {0xCDB02555653131B6, -263},  {0x993FE2C6D07B7FAC, -236},
    {0xE45C10C42A2B3B06, -210},  {0xAA242499697392D3, -183},  {0xFD87B5F28300CA0E, -157},  {0xBCE5086492111AEB, -130},
    {0x8CBCCC096F5088CC, -103},  {0xD1B71758E219652C, -77},   {0x9C40000000000000, -50},   {0xE8D4A51000000000, -24},
    {0xAD78EBC5AC620000, 3},     {0x813F3978F8940984, 30},    {0xC097CE7BC90715B3, 56},    {0x8F7E32CE7BEA5C70, 83},
    {0xD5D238A4ABE98068, 109},   {0x9F4F2726179A2245, 136},   {0xED63A231D4C4FB27, 162},   {0xB0DE65388CC8ADA8, 189},
    {0x83C7088E1AAB65DB, 216},   {0xC45D1DF942711D9A, 242},   {0x924D692CA61BE758, 269},   {0xDA01EE641A708DEA, 295},
    {0xA26DA3999AEF774A, 322},   {0xF209787BB47D6B85, 348},   {0xB454E4A179DD1877, 375},   {0x865B86925B9BC5C2, 402},
    {0xC83553C5C8965D3D, 428},   {0x952AB45CFA97A0B3, 455},   {0xDE469FBD99A05FE3, 481},   {0xA59BC234DB398C25, 508},
    {0xF6C69A72A3989F5C, 534},   {0xB7DCBF5354E9BECE, 561},   {0x88FCF317F22241E2, 588},   {0xCC20CE9BD35C78A5, 614},
    {0x98165AF37B2153DF, 641},   {0xE2A0B5DC971F303A, 667},   {0xA8D9D1535CE3B396, 694},   {0xFB9B7CD9A4A7443C, 720},
    {0xBB764C4CA7A44410, 747},   {0x8BAB8EEFB6409C1A, 774},   {0xD01FEF10A657842C, 800},   {0x9B10A4E5E9913129, 827},
    {0xE7109BFBA19C0C9D, 853},   {0xAC2820D9623BF429, 880},   {0x80444B5E7AA7CF85, 907},   {0xBF21E44003ACDD2D, 933},
    {0x8E679C2F5E44FF8F, 960},   {0xD433179D9C8CB841, 986},   {0x9E19DB92B4E31BA9, 1013},
};

// Moves the last digit down while that brings the digits nearer the value
// and keeps them inside its interval.
void roundWeed(char* digits, int length, std::uint64_t distance, std::uint64_t delta, std::uint64_t rest,
               std::uint64_t tenK) {
  // All amounts are distances below the upper bound: rest to the digits, distance to the value,
  // delta to the lower bound. With rest 10, tenK 30, distance 50 and delta 100, one step gives
  // rest 40; a second would give 70, farther off than 40, so it stops. rest must not exceed delta
  // on entry, as the subtraction is unsigned.
  while (rest < distance && delta - rest >= tenK &&
         (rest + tenK < distance || distance - rest > rest + tenK - distance)) {
    --digits[length - 1];
    rest += tenK;
  }
}

// The digits of a positive finite double; the value is digits * 10^exponent.
int shortestDigits(double value, char* digits, int& exponent) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // The sign bit isn't masked off, so value must be positive.
  const int biased = static_cast<int>(bits >> 52);
  // Subnormals have no hidden bit and share one exponent. For 1.0 biased is 1023, giving 2^52 *
  // 2^-52.
  const Fp v = biased == 0 ? Fp{fraction, -1074} : Fp{fraction + (std::uint64_t{1} << 52), biased - 1075};
  // The interval of texts that read back as this double.
  const Fp upper = normalized({2 * v.f + 1, v.e - 1});
  // Each bound lies halfway to the neighbouring double. Below a power of two the neighbour is only
  // half as far away, so that bound needs a finer unit; at biased 1 the spacing doesn't change.
  Fp lower = fraction == 0 && biased > 1 ? Fp{4 * v.f - 1, v.e - 2} : Fp{2 * v.f - 1, v.e - 1};
  // Now all three numbers share one exponent, w too, because 2f + 1 has just one bit more than f.
  // The subtractions below depend on that.
  lower = {lower.f << (lower.e - upper.e), upper.e};
  const Fp w = normalized(v);

  // A power of ten that brings the upper bound's exponent into [-60, -32].
  const int f = -61 - upper.e;
  // Rounds f * log10(2) up in integers; 78913 / 2^18 is about 0.30103. For 1.0, upper.e is -63, so
  // f is 2 and k is 1; the next table step is 10^4, and the product's exponent is -63 - 50 + 64 =
  // -49.
  const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
  const Fp c = kPowersOfTen[(300 + k + 7) / 8];
  const int cachedK = 8 * ((300 + k + 7) / 8) - 300;
  const Fp hi = multiply(upper, c), lo = multiply(lower, c), mid = multiply(w, c);
  // The products may be off by rounding, so the interval is narrowed by one unit at both ends.
  const Fp top{hi.f - 1, hi.e};
  exponent = -cachedK;

  std::uint64_t delta = top.f - (lo.f + 1);
  std::uint64_t distance = top.f - mid.f;
  const int shift = -top.e;
  const std::uint64_t one = std::uint64_t{1} << shift;
  // Fits 32 bits because shift is at least 32. As shift is at most 60, part * 10 further down
  // can't overflow either.
  auto whole = static_cast<std::uint32_t>(top.f >> shift);
  std::uint64_t part = top.f & (one - 1);

  int length = 0;
  std::uint32_t pow10 = 1;
  int n = 1;
  // Finds the highest power of ten in whole. The n < 10 test comes first so that pow10 * 10 can't
  // wrap.
  while (n < 10 && whole >= pow10 * 10) {
    pow10 *= 10;
    ++n;
  }
  while (n > 0) {
    digits[length++] = static_cast<char>('0' + whole / pow10);
    whole %= pow10;
    --n;
    // What the digits so far leave out. Once it is within delta the rest can be dropped, and
    // exponent makes up for the n unwritten places. For 1.0 whole is 10000, rest 624 and delta
    // 935, so it ends with the digit 1 and exponent -4 + 4 = 0.
    const std::uint64_t rest = (std::uint64_t{whole} << shift) + part;
    if (rest <= delta) {
      exponent += n;
      roundWeed(digits, length, distance, delta, rest, std::uint64_t{pow10} << shift);
      return length;
    }
    pow10 /= 10;
  }
  int m = 0;
  do {
    part *= 10;
    digits[length++] = static_cast<char>('0' + (part >> shift));
    part &= one - 1;
    ++m;
    // The bounds grow along with part, so all three stay in the same unit, and one stays the
    // weight of the last digit.
    delta *= 10;
    distance *= 10;
  } while (part > delta);
  exponent -= m;
  roundWeed(digits, length, distance, delta, part, one);
  return length;
}

void appendDouble(std::string& out, double value) {
  // JSON has no form for infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // signbit also sees negative zero, which comes out as -0.0.
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  if (value == 0) {
    out += "0.0";
    return;
  }
  char digits[20];
  int exponent = 0;
  const int k = shortestDigits(value, digits, exponent);
  const std::string_view all(digits, static_cast<std::size_t>(k));
  const int n = k + exponent;  // where the point goes
  // Digits 1 with exponent 2 give n = 3 and 100.0. The .0 makes the parser read the number back as
  // a double, not an integer.
  if (k <= n && n <= 15) {
    out += all;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 15) {
    out += all.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += all.substr(static_cast<std::size_t>(n));
  } else if (-4 < n && n <= 0) {
    // Digits 12 with exponent -5 give n = -3, so three zeros follow the point: 0.00012.
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += all;
  } else {
    out += all[0];
    if (k > 1) {
      out += '.';
      out += all.substr(1);
    }
    // One digit stands before the point, so the exponent is one less than n. It has at least two
    // digits: 1e-05, 1e+15, 1.5e+300.
    const int e = n - 1;
    out += e < 0 ? "e-" : "e+";
    const int magnitude = e < 0 ? -e : e;
    if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100);
    out += static_cast<char>('0' + magnitude / 10 % 10);
    out += static_cast<char>('0' + magnitude % 10);
  }
}

void appendUnsigned(std::string& out, std::uint64_t value) {
  // The largest uint64 has 20 digits. They come out last first, and the do loop gives 0 its one
  // digit.
  char buffer[20];
  int n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out += buffer[--n];
}

// Texts: quotes, backslashes and control characters escaped, other UTF-8
// as it is, and each ill-formed sequence (its longest valid start) as U+FFFD.
void appendText(std::string& out, std::string_view s) {
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const json_detail::Utf8Lead lead = json_detail::utf8Lead(c);
    const int length = lead.length;
    unsigned char low = lead.low, high = lead.high;
    std::size_t end = i + 1;
    bool whole = length > 0;
    // The loop step also runs after a failed test, leaving end one past the byte that broke the
    // sequence; hence the end - 1 below. In E2 82 41 the 41 fails with end at 3, and reading goes
    // on at index 2, so the A survives after the replacement.
    for (int k = 1; whole && k < length; ++k, ++end, low = 0x80, high = 0xBF) {
      whole = end < s.size() && static_cast<unsigned char>(s[end]) >= low && static_cast<unsigned char>(s[end]) <= high;
    }
    if (whole) {
      out.append(s.substr(i, end - i));
      i = end;
    } else {
      out += "\xEF\xBF\xBD";
      // Past the bad start, then from the byte that broke the sequence.
      i = length > 0 ? end - 1 : i + 1;
      if (i >= s.size()) break;
    }
  }
  out += '"';
}

void newline(std::string& out, int indent, int depth) {
  out += '\n';
  out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

// A negative indent gives everything on one line; 0 gives line breaks without spaces. depth is
// that of v itself, so its elements go one deeper and the closing bracket lines up with v.
void append(std::string& out, const JsonValue& v, int indent, int depth) {
  switch (v.type()) {
    case JsonValue::Type::Null:
      out += "null";
      return;
    case JsonValue::Type::Boolean:
      out += v.asBool() ? "true" : "false";
      return;
    case JsonValue::Type::Integer: {
      const std::int64_t i = v.asInt64();
      if (i < 0) out += '-';
      // Negated as unsigned, because the lowest int64 has no positive counterpart in int64.
      appendUnsigned(out, i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i));
      return;
    }
    case JsonValue::Type::Unsigned:
      appendUnsigned(out, v.asUint64());
      return;
    case JsonValue::Type::Float:
      appendDouble(out, v.asDouble());
      return;
    case JsonValue::Type::String:
      appendText(out, v.asString());
      return;
    case JsonValue::Type::Array: {
      if (v.items().empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const JsonValue& item : v.items()) {
        if (!first) out += ',';
        first = false;
        if (indent >= 0) newline(out, indent, depth + 1);
        append(out, item, indent, depth + 1);
      }
      if (indent >= 0) newline(out, indent, depth);
      out += ']';
      return;
    }
    case JsonValue::Type::Object: {
      if (v.members().empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const JsonMember& member : v.members()) {
        if (!first) out += ',';
        first = false;
        if (indent >= 0) newline(out, indent, depth + 1);
        appendText(out, member.key);
        out += indent >= 0 ? ": " : ":";
        append(out, member.value, indent, depth + 1);
      }
      if (indent >= 0) newline(out, indent, depth);
      out += '}';
      return;
    }
  }
}

}  // namespace

// Object members come out in key order, not in the order read: {"b":1,"a":2} is written with a
// first.
std::string JsonValue::dump(int indent) const {
  std::string out;
  append(out, *this, indent, 0);
  return out;
}

}  // namespace game
