/*
 * Turns argument values into text and back, and matches them against JNI type descriptors. A
 * method descriptor is split by parseDescriptor into one string per parameter, which argsMatch
 * then compares with what each value reports as its own type. Text that does not parse comes back
 * as an empty optional, so callers must test the result before using it. The same descriptor
 * strings are spelled out in several functions here, so a new kind of value has to be added to
 * each of them.
 */
#include "java/arg.h"

#include <charconv>
#include <cmath>

namespace java {
namespace {

template <class T>
std::string numberText(T v) {
    // Without a format, to_chars writes the shortest text that reads back as the same value; for a
    // float or double that fits well within 64 characters, so the error code is not looked at.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::optional<T> parseNumber(const std::string& text) {
    T v{};
    const char* begin = text.data();
    const char* end = begin + text.size();
    // A leading plus is how people write a positive number; from_chars does not take it.
    if (begin != end && *begin == '+') ++begin;
    // Covers both empty text and a lone "+".
    if (begin == end) return std::nullopt;
    auto r = std::from_chars(begin, end, v);
    // The whole text must be used up: "12abc" stops after 12 and is refused. A value out of range,
    // such as 3000000000 for an int, sets the error code instead of wrapping.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

// One field type at `pos`; moves `pos` past it.
bool parseType(const std::string& d, size_t& pos, std::string& out) {
    // The start is kept so that array brackets stay part of the type: "[[I" moves pos by three and
    // yields "[[I".
    size_t start = pos;
    while (pos < d.size() && d[pos] == '[')
        ++pos;
    if (pos >= d.size()) return false;
    char c = d[pos];
    if (c == 'L') {
        size_t semi = d.find(';', pos);
        // Refuses a class type with no closing semicolon, and "L;" with no name in it.
        if (semi == std::string::npos || semi == pos + 1) return false;
        pos = semi + 1;
    } else if (std::string_view("ZBCSIJFD").find(c) != std::string_view::npos) {
        ++pos;
    } else {
        return false;
    }
    out = d.substr(start, pos - start);
    return true;
}

}  // namespace

Arg Arg::objects(std::vector<JavaObject> list) {
    Arg a;
    a.type_ = Type::Objects;
    a.objects_ = std::make_shared<const std::vector<JavaObject>>(std::move(list));
    return a;
}

const char* Arg::typeDescriptor() const {
    switch (type_) {
        case Type::String:
            return "Ljava/lang/String;";
        case Type::Int:
            return "I";
        case Type::Long:
            return "J";
        case Type::Bool:
            return "Z";
        case Type::Float:
            return "F";
        case Type::Double:
            return "D";
        case Type::Objects:
            return "[Ljava/lang/Object;";
    }
    return "";
}

const std::string& Arg::asString() const {
    // A reference is returned, so the fallback must outlive the call; hence the static.
    static const std::string empty;
    return type_ == Type::String ? text_ : empty;
}

const std::vector<JavaObject>& Arg::asObjects() const {
    static const std::vector<JavaObject> none;
    // The pointer is null in every value not built by objects().
    return objects_ ? *objects_ : none;
}

std::string Arg::toText() const {
    switch (type_) {
        case Type::String:
            return text_;
        case Type::Int:
        case Type::Long:
            return std::to_string(int_);
        case Type::Bool:
            return int_ ? "true" : "false";
        case Type::Float:
            // Narrowing first keeps the text short: 0.1f held as a double would print as
            // 0.10000000149011612, as a float it prints as 0.1.
            return numberText(static_cast<float>(real_));
        case Type::Double:
            return numberText(real_);
        case Type::Objects: {
            std::string out = "[";
            for (const auto& o : asObjects()) {
                // The text starts as "[", so a length above 1 means a record has already been
                // written.
                if (out.size() > 1) out += ", ";
                out += "{";
                bool first = true;
                for (const auto& [name, value] : o.fields) {
                    if (!first) out += ", ";
                    first = false;
                    out += name + "=" + value.toText();
                }
                out += "}";
            }
            return out + "]";
        }
    }
    return "";
}

bool Arg::operator==(const Arg& o) const {
    // Kinds are not mixed: an int 1 and a long 1 differ.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::String:
            return text_ == o.text_;
        case Type::Int:
        case Type::Long:
        case Type::Bool:
            return int_ == o.int_;
        case Type::Float:
        case Type::Double:
            return real_ == o.real_;
        case Type::Objects:
            // Compares the records by content, so two separately built lists can be equal.
            return asObjects() == o.asObjects();
    }
    return false;
}

std::optional<Signature> parseDescriptor(const std::string& d) {
    if (d.empty() || d[0] != '(') return std::nullopt;
    Signature sig;
    size_t pos = 1;
    while (pos < d.size() && d[pos] != ')') {
        std::string t;
        if (!parseType(d, pos, t)) return std::nullopt;
        sig.params.push_back(std::move(t));
    }
    // The text ran out before a closing parenthesis.
    if (pos >= d.size()) return std::nullopt;
    ++pos;
    // V is taken only here; parseType refuses it, so a void parameter makes the descriptor
    // malformed.
    if (pos < d.size() && d[pos] == 'V') {
        sig.result = "V";
        ++pos;
    } else if (!parseType(d, pos, sig.result)) {
        return std::nullopt;
    }
    // Anything after the return type, as in "()VI", is refused.
    if (pos != d.size()) return std::nullopt;
    return sig;
}

bool argsMatch(const std::vector<Arg>& args, const std::vector<std::string>& params) {
    if (args.size() != params.size()) return false;
    // The match is exact text with no widening: an int passed for a J parameter fails.
    for (size_t i = 0; i < args.size(); ++i)
        if (params[i] != args[i].typeDescriptor()) return false;
    return true;
}

std::string typeInWords(const std::string& type) {
    if (type == "V") return "nothing";
    if (type == "Z") return "a boolean (true or false)";
    if (type == "I" || type == "J") return "a whole number";
    if (type == "F" || type == "D") return "a number";
    if (type == "Ljava/lang/String;") return "a text";
    if (type == "[Ljava/lang/Object;") return "a list of objects";
    return type;
}

std::string argTypes(const std::vector<Arg>& args) {
    if (args.empty()) return "nothing";
    std::string out;
    for (const auto& a : args)
        out += (out.empty() ? "" : ", ") + typeInWords(a.typeDescriptor());
    return out;
}

std::optional<Arg> argFromText(const std::string& type, const std::string& text) {
    if (type == "Ljava/lang/String;") return Arg(text);
    if (type == "Z") {
        if (text == "true" || text == "1") return Arg(true);
        if (text == "false" || text == "0") return Arg(false);
        return std::nullopt;
    }
    if (type == "I") {
        if (auto v = parseNumber<int>(text)) return Arg(*v);
        return std::nullopt;
    }
    if (type == "J") {
        if (auto v = parseNumber<long long>(text)) return Arg(*v);
        return std::nullopt;
    }
    if (type == "F") {
        auto v = parseNumber<float>(text);
        // from_chars also reads "inf" and "nan", which are not accepted as answers.
        if (v && std::isfinite(*v)) return Arg(*v);
        return std::nullopt;
    }
    if (type == "D") {
        auto v = parseNumber<double>(text);
        if (v && std::isfinite(*v)) return Arg(*v);
        return std::nullopt;
    }
    return std::nullopt;
}

Arg zeroOf(const std::string& type) {
    if (type == "Z") return Arg(false);
    if (type == "I") return Arg(0);
    // The LL suffix picks the long long constructor, so the value reports J and not I.
    if (type == "J") return Arg(0LL);
    if (type == "F") return Arg(0.f);
    if (type == "D") return Arg(0.0);
    // Strings, V, object arrays and unknown types all end here, so the result's kind is String
    // even when an array was asked for.
    return Arg(std::string());
}

}  // namespace java
