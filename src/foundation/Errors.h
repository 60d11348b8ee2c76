#pragma once
// Error types of the helper library: argument errors carry the name of the offending parameter.

#include <stdexcept>
#include <string>

/// A bad argument; `paramName()` names the parameter ("list", "source", ...).
class ArgumentError : public std::invalid_argument {
public:
    explicit ArgumentError(const std::string& paramName, const std::string& message = "")
        : std::invalid_argument(message.empty() ? "Value cannot be null. (Parameter '" + paramName + "')" : message),
          paramName_(paramName) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

/// An argument outside the values the operation accepts.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    explicit ArgumentOutOfRangeError(const std::string& paramName, const std::string& message = "")
        : ArgumentError(paramName, message.empty() ? "Specified argument was out of the range of valid values. (Parameter '" +
                                                         paramName + "')"
                                                   : message) {}
};

/// An operation that is not allowed in the object's current state.
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};
