// Values that cross between the library and the Java side, and JNI descriptors.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace java {

struct JavaObject;

// One argument or answer. Text is UTF-8 and owned by the value, as a native copies each Java
// string before its handler runs. An object array (only `onGetInappProducts` receives one) is a
// list of records whose fields are read by name; it is shared and never changed once built, so
// copies handed to another thread are safe.
class Arg {
  public:
    enum class Type { String, Int, Long, Bool, Float, Double, Objects };

    Arg() : Arg(std::string()) {}
    Arg(const char* text) : type_(Type::String), text_(text ? text : "") {}
    Arg(std::string text) : type_(Type::String), text_(std::move(text)) {}
    Arg(int v) : type_(Type::Int), int_(v) {}
    Arg(long v) : type_(Type::Long), int_(v) {}
    Arg(long long v) : type_(Type::Long), int_(v) {}
    Arg(bool v) : type_(Type::Bool), int_(v ? 1 : 0) {}
    Arg(float v) : type_(Type::Float), real_(v) {}
    Arg(double v) : type_(Type::Double), real_(v) {}
    static Arg objects(std::vector<JavaObject> list);

    Type type() const { return type_; }
    // The JNI type this value is sent as: "Ljava/lang/String;", "I", "J", "Z", "F", "D" or
    // "[Ljava/lang/Object;".
    const char* typeDescriptor() const;

    // Readers answer the zero value when the type differs (text of a number is not parsed).
    const std::string& asString() const;
    int asInt() const { return type_ == Type::Int ? static_cast<int>(int_) : 0; }
    int64_t asLong() const { return type_ == Type::Long || type_ == Type::Int ? int_ : 0; }
    bool asBool() const { return type_ == Type::Bool && int_ != 0; }
    float asFloat() const { return type_ == Type::Float ? static_cast<float>(real_) : 0.f; }
    double asDouble() const { return type_ == Type::Double || type_ == Type::Float ? real_ : 0.0; }
    const std::vector<JavaObject>& asObjects() const;

    // "text", "12", "true", "0.5"; an object array as "[{name=value, ...}, ...]".
    std::string toText() const;

    bool operator==(const Arg& o) const;

  private:
    Type type_;
    std::string text_;
    int64_t int_ = 0;
    double real_ = 0;
    std::shared_ptr<const std::vector<JavaObject>> objects_;
};

// One element of an object array: its fields by name.
struct JavaObject {
    std::map<std::string, Arg> fields;
    const Arg* field(const std::string& name) const {
        auto it = fields.find(name);
        return it == fields.end() ? nullptr : &it->second;
    }
    bool operator==(const JavaObject& o) const { return fields == o.fields; }
};

// A parsed method descriptor such as "(Ljava/lang/String;I)Z".
struct Signature {
    std::vector<std::string> params;
    std::string result;
};
// Empty when the text is not a well-formed descriptor.
std::optional<Signature> parseDescriptor(const std::string& descriptor);

// Whether `args` can be passed to parameters `params` (same count, same kind one by one).
bool argsMatch(const std::vector<Arg>& args, const std::vector<std::string>& params);
// What a value of the JNI type `type` is, in words for log lines: "a whole number" for I and J,
// "a number" for F and D, "a boolean (true or false)", "a text", "a list of objects",
// "nothing" for V; a type it does not know, as written.
std::string typeInWords(const std::string& type);
// The types of what was passed, in words ("a whole number, a text"; "nothing"), for log lines.
std::string argTypes(const std::vector<Arg>& args);

// Reads text as a value of the JNI type `type`: "true"/"1" and "false"/"0" for Z, decimal
// numbers for I, J, F and D, anything for a string. Empty when the text does not fit the type.
std::optional<Arg> argFromText(const std::string& type, const std::string& text);
// The zero value of a type: false, 0, 0.0 or empty text.
Arg zeroOf(const std::string& type);

}  // namespace java
