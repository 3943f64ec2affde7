/*
 * Turns XML property lists into trees of Value and converts between the kinds of value on request.
 * A public reader gets the bytes, parsePlist finds the root element, and PlistReader walks down
 * recursively, building maps, vectors and scalars. Trouble is logged where it is found and leaves
 * a null or partial value, so the public readers stay silent about a null root. Text becomes a
 * number through a strict parser that wants the whole text or a lenient one that takes a leading
 * number.
 */
#include "engine/plist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

namespace {

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    return p;
}

const char* trimEnd(const char* begin, const char* end) {
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    return end;
}

// from_chars takes no leading '+', which hand-written lists do use.
const char* skipPlus(const char* p, const char* end) {
    // "+5" becomes "5", but "+-5" keeps its plus and so fails to parse instead of reading as -5.
    if (p < end && *p == '+' && p + 1 < end && p[1] != '-') ++p;
    return p;
}

// Casting a double outside the range of int64_t is undefined, so the limits are tested first. The
// upper literal rounds to 2^63 as a double, hence >=: that value itself no longer fits. Fractions
// are cut towards zero, -1.9 to -1.
int64_t clampToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Reads a number at the start of the text and ignores what follows, as atoi and atof do.
bool leadingNumber(const std::string& text, int64_t& asInteger, double& asReal, bool& isReal) {
    const char* end = text.data() + text.size();
    const char* p = skipPlus(skipBlanks(text.data(), end), end);
    // The integer is tried first to keep all 64 bits, which a double can't. If it stops at a point
    // or exponent, the text is read again: "12.5" stops after 12 and gives 12.5, "1e3" gives 1000,
    // while "12 pcs" stays the integer 12.
    auto [intEnd, intErr] = std::from_chars(p, end, asInteger);
    bool fraction = intEnd < end && (*intEnd == '.' || *intEnd == 'e' || *intEnd == 'E');
    if (intErr == std::errc() && !fraction) {
        isReal = false;
        return true;
    }
    // Also reached when the integer overflows: twenty nines come back as about 1e20, for the
    // caller to clamp.
    if (std::from_chars(p, end, asReal).ec != std::errc()) return false;
    isReal = true;
    return true;
}

}  // namespace

namespace {

// Blanks are cut at both ends, since the number must stop exactly at the trimmed end. A false
// result may still have changed out: "12px" fails but leaves 12 there, while "px" leaves it alone.
template <class Number>
bool parseWhole(const std::string& text, Number& out) {
    const char* end = trimEnd(text.data(), text.data() + text.size());
    const char* p = skipPlus(skipBlanks(text.data(), end), end);
    if (p == end) return false;
    auto [last, err] = std::from_chars(p, end, out);
    return err == std::errc() && last == end;
}

}  // namespace

bool parseInt64(const std::string& text, int64_t& out) {
    return parseWhole(text, out);
}
bool parseDouble(const std::string& text, double& out) {
    return parseWhole(text, out);
}

// The buffer holds the shortest form of any double. Whole numbers get no point: 2.0 gives "2".
std::string formatDouble(double v) {
    char buffer[64];
    auto [last, err] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return err == std::errc() ? std::string(buffer, last) : std::string();
}

// Must not go through the double version: widened, 0.1f would come out as "0.10000000149011612"
// instead of "0.1".
std::string formatFloat(float v) {
    char buffer[64];
    auto [last, err] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return err == std::errc() ? std::string(buffer, last) : std::string();
}

Value::Value(bool v) : type_(Type::Bool), bool_(v) {}
Value::Value(int v) : type_(Type::Integer), int_(v) {}
Value::Value(int64_t v) : type_(Type::Integer), int_(v) {}
Value::Value(double v) : type_(Type::Double), double_(v) {}
// A null pointer gives an empty string, not a null value. Without this overload a literal would
// convert to bool.
Value::Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
// A value of type Vector or Map must own its container; operator== relies on that and dereferences
// without a check.
Value::Value(ValueVector v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other)
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      double_(other.double_),
      string_(other.string_),
      vector_(other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr),
      map_(other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr) {}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      double_(other.double_),
      string_(std::move(other.string_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
    // The moves leave the source with its old type but no container. Resetting makes it a proper
    // null, so comparing it can't follow a null pointer.
    other.reset();
}

Value& Value::operator=(const Value& other) {
    // The copy is complete before anything here is overwritten, so a failed allocation leaves this
    // value intact, and other may be an element nested inside it.
    if (this != &other) *this = Value(other);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        bool_ = other.bool_;
        int_ = other.int_;
        double_ = other.double_;
        string_ = std::move(other.string_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        other.reset();
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    type_ = Type::Null;
    bool_ = false;
    int_ = 0;
    double_ = 0;
    string_.clear();
    vector_.reset();
    map_.reset();
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(int_);
        case Type::Double:
            return formatDouble(double_);
        case Type::String:
            return string_;
        default:
            return "";
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Integer:
            return int_ != 0;
        case Type::Double:
            return double_ != 0;
        case Type::String: {
            // Text counts as true unless it is empty, exactly "false" or a number equal to zero:
            // "0.0" is false, "no" and "False" are true.
            if (string_.empty() || string_ == "false") return false;
            double number;
            if (parseDouble(string_, number)) return number != 0;
            return true;
        }
        default:
            return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::Integer:
            return int_;
        case Type::Double:
            return clampToInt64(double_);
        case Type::String: {
            int64_t integer = 0;
            double real = 0;
            bool isReal = false;
            if (!leadingNumber(string_, integer, real, isReal)) return 0;
            return isReal ? clampToInt64(real) : integer;
        }
        default:
            return 0;
    }
}

int Value::asInt() const {
    // 3000000000 comes out as 2147483647 with a 32-bit int, not as a negative number.
    int64_t v = asInt64();
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::Integer:
            return static_cast<double>(int_);
        case Type::Double:
            return double_;
        case Type::String: {
            int64_t integer = 0;
            double real = 0;
            bool isReal = false;
            if (!leadingNumber(string_, integer, real, isReal)) return 0;
            return isReal ? real : static_cast<double>(integer);
        }
        default:
            return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

const ValueVector& Value::asValueVector() const {
    // Static, so that a reference to it can be returned; a reference to a real container lasts
    // only while this value keeps it.
    static const ValueVector empty;
    return vector_ ? *vector_ : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return map_ ? *map_ : empty;
}

bool Value::operator==(const Value& other) const {
    // No conversion here: Integer 1 and Double 1.0 differ, though both read as 1.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == other.bool_;
        case Type::Integer:
            return int_ == other.int_;
        case Type::Double:
            return double_ == other.double_;
        case Type::String:
            return string_ == other.string_;
        case Type::Vector:
            return *vector_ == *other.vector_;
        case Type::Map:
            return *map_ == *other.map_;
    }
    return false;
}

namespace {

// Deeper than any list we ship; stops a hostile file from exhausting the stack.
constexpr int kMaxDepth = 128;

class PlistReader {
  public:
    explicit PlistReader(std::string source) : source_(std::move(source)) {}

    Value read(pugi::xml_node node, int depth) {
        // The root has depth 0 and each container adds one, so 129 levels are read and anything
        // deeper becomes null.
        if (depth > kMaxDepth) {
            problem("nested too deeply", node);
            return Value();
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return readDict(node, depth);
        if (std::strcmp(name, "array") == 0) {
            ValueVector items;
            // Whitespace and comments between elements are passed over. A child that can't be read
            // still adds a null, so later items keep their index.
            for (auto child : node.children())
                if (child.type() == pugi::node_element) items.push_back(read(child, depth + 1));
            return Value(std::move(items));
        }
        // Dates and data stay as their text: nothing in the game reads them as anything else.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
            std::strcmp(name, "data") == 0)
            return Value(std::string(node.text().get()));
        if (std::strcmp(name, "integer") == 0) {
            int64_t v = 0;
            // A bad number is logged but kept as far as it was read: "12px" stores 12, "px" stores
            // 0.
            if (!parseInt64(node.text().get(), v)) problem("bad integer", node);
            return Value(v);
        }
        if (std::strcmp(name, "real") == 0) {
            double v = 0;
            if (!parseDouble(node.text().get(), v)) problem("bad real", node);
            return Value(v);
        }
        if (std::strcmp(name, "true") == 0) return Value(true);
        if (std::strcmp(name, "false") == 0) return Value(false);
        problem("unknown element", node);
        return Value();
    }

    void problem(const char* what, pugi::xml_node node) {
        log("plist: %s: %s <%s> at offset %td", source_.c_str(), what, node.name(), node.offset_debug());
    }

  private:
    // Pairs each key with the element after it, moving child on to the value once it is read.
    // After a stray value or a key without one it advances by a single element, so pairing
    // recovers: key a, key b, integer 1 logs a and stores b as 1.
    Value readDict(pugi::xml_node node, int depth) {
        ValueMap entries;
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element)
                n = n.next_sibling();
            return n;
        };
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::strcmp(child.name(), "key") != 0) {
                problem("value without a key", child);
                continue;
            }
            std::string key = child.text().get();
            pugi::xml_node value = nextElement(child.next_sibling());
            if (!value || std::strcmp(value.name(), "key") == 0) {
                problem("key without a value", child);
                continue;
            }
            // A repeated key overwrites the earlier entry, so the last one wins.
            entries[key] = read(value, depth + 1);
            child = value;
        }
        return Value(std::move(entries));
    }

    std::string source_;
};

Value parsePlist(const char* data, size_t size, const std::string& source) {
    pugi::xml_document doc;
    // Keep a string of blanks as the blanks it is.
    auto result = doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) {
        log("plist: cannot parse %s: %s at offset %td", source.c_str(), result.description(), result.offset);
        return Value();
    }
    pugi::xml_node root = doc.document_element();
    // The wrapper is optional: a bare dict or array as document element is read directly. Inside
    // the wrapper the first element is the root and later ones are ignored.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element)
            root = root.next_sibling();
        if (!root) {
            log("plist: %s is empty", source.c_str());
            return Value();
        }
    }
    PlistReader reader(source);
    return reader.read(root, 0);
}

Value readPlistFile(const std::string& filename) {
    auto* files = FileUtils::getInstance();
    auto path = files->fullPathForFilename(filename);
    if (path.empty() || !files->isFileExist(path)) {
        log("plist: no file %s", filename.c_str());
        return Value();
    }
    auto data = files->getDataFromFile(path);
    return parsePlist(reinterpret_cast<const char*>(data.data()), data.size(), filename);
}

}  // namespace

ValueMap getValueMapFromFile(const std::string& filename) {
    Value root = readPlistFile(filename);
    // asValueMap refers into root, which ends with this function; returning by value copies the
    // map out in time.
    if (root.getType() == Value::Type::Map) return root.asValueMap();
    if (!root.isNull()) log("plist: %s does not hold a dictionary", filename.c_str());
    return {};
}

ValueVector getValueVectorFromFile(const std::string& filename) {
    Value root = readPlistFile(filename);
    if (root.getType() == Value::Type::Vector) return root.asValueVector();
    if (!root.isNull()) log("plist: %s does not hold an array", filename.c_str());
    return {};
}

ValueMap getValueMapFromData(const char* data, size_t size) {
    if (!data || size == 0) {
        log("plist: no data");
        return {};
    }
    Value root = parsePlist(data, size, "data");
    if (root.getType() == Value::Type::Map) return root.asValueMap();
    if (!root.isNull()) log("plist: data does not hold a dictionary");
    return {};
}

}  // namespace engine
