// Values read from XML property lists, and the readers themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A small variant that converts between its kinds the way the game expects of its engine:
// "12" read as an integer is 12, 1.5 read as text is "1.5", anything non-zero is true.
class Value {
  public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(int64_t v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    std::string asString() const;
    bool asBool() const;
    int asInt() const;  // clamped to the range of int
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    // Of another kind these give an empty vector or map.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

  private:
    void reset();

    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double double_ = 0;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

// Number parsing shared by the readers: the whole text (surrounding blanks aside) must be the
// number, in the C locale whatever the process's locale is.
bool parseInt64(const std::string& text, int64_t& out);
bool parseDouble(const std::string& text, double& out);
// The shortest text that reads back as the same number.
std::string formatDouble(double v);
std::string formatFloat(float v);

// A missing or malformed list, or one whose root is of the other kind, gives an empty result
// and a log line.
ValueMap getValueMapFromFile(const std::string& filename);
ValueVector getValueVectorFromFile(const std::string& filename);
ValueMap getValueMapFromData(const char* data, size_t size);

}  // namespace engine
