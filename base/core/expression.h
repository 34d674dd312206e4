#pragma once
// The arithmetic evaluator behind every numeric prompt: a typed text such as a sum of
// measured lengths becomes one real. It never throws to its caller.

#include <stdexcept>
#include <string>
#include <string_view>

namespace zov::base {

// A failure inside the evaluator; caught by evaluateExpression.
class EparserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of `text` (Windows-1252; case and blanks ignored): + - * / ^ with the usual
// precedence (^ highest and grouping from the right, a sign binds looser than ^ so -2^2 is -4),
// parentheses, the functions sin cos tan arctan log ln exp sqrt (radians), decimal numbers
// with "." and an optional unsigned exponent (1.5e3). undefinedReal (-999.999) when the text
// cannot be evaluated; expressionErrorText() then says why.
double evaluateExpression(std::string_view text);

// The message of the last failed evaluation; empty after a successful one.
const std::string& expressionErrorText();

} // namespace zov::base
