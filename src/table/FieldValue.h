// Table engine: the value of one field, as read from or written to a record.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace corvanth::table {

// Text (C, M and D fields), number (N) or logical (L).
class FieldValue {
public:
    FieldValue() : v_(std::string()) {}
    FieldValue(std::string text) : v_(std::move(text)) {}
    FieldValue(const char* text) : v_(std::string(text)) {}
    FieldValue(double number) : v_(number) {}
    FieldValue(int number) : v_(static_cast<double>(number)) {}
    FieldValue(bool logical) : v_(logical) {}

    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isLogical() const { return std::holds_alternative<bool>(v_); }

    // Each accessor gives the empty value of its kind when the value is of another kind. The
    // text of a value that is kept is not copied; a value about to go gives its text away.
    const std::string& text() const& {
        static const std::string none;
        return isText() ? std::get<std::string>(v_) : none;
    }
    std::string text() && {
        return isText() ? std::move(std::get<std::string>(v_)) : std::string();
    }
    double number() const { return isNumber() ? std::get<double>(v_) : 0.0; }
    bool logical() const { return isLogical() && std::get<bool>(v_); }

    bool operator==(const FieldValue&) const = default;

private:
    std::variant<std::string, double, bool> v_;
};

} // namespace corvanth::table
