#include "base/core/expression.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zov::base {

namespace {

constexpr double kUndefinedReal = -999.999;

std::string g_errorText;

bool isOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

// Recursive descent over the cleaned text (lower case, no blanks).
class Parser {
public:
    explicit Parser(std::string text) : m_text(std::move(text)) {}

    double parse() {
        if (m_text.empty())
            throw EparserError("syntax error");
        const double value = sum();
        if (m_pos < m_text.size()) {
            if (m_text[m_pos] == ')')
                throw EparserError("missing '('");
            throw EparserError("syntax error");
        }
        return value;
    }

private:
    std::string m_text;
    std::size_t m_pos = 0;
    int m_depth = 0;
    // Far beyond anything typed by hand; keeps a pasted text from exhausting the stack.
    static constexpr int kMaxDepth = 1000;

    char peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    double sum() {
        double value = product();
        while (peek() == '+' || peek() == '-') {
            const char op = m_text[m_pos++];
            const double right = product();
            value = op == '+' ? value + right : value - right;
        }
        return value;
    }

    double product() {
        double value = signedPower();
        while (peek() == '*' || peek() == '/') {
            const char op = m_text[m_pos++];
            const double right = signedPower();
            if (op == '*') {
                value *= right;
            } else {
                if (right == 0.0)
                    throw EparserError("Floating point division by zero");
                value /= right;
            }
        }
        return value;
    }

    // A sign at the start of an operand (also directly after another operator).
    double signedPower() {
        bool negative = false;
        while (peek() == '+' || peek() == '-')
            negative ^= (m_text[m_pos++] == '-');
        const double value = power();
        return negative ? -value : value;
    }

    double power() {
        const double base = primary();
        if (peek() != '^')
            return base;
        ++m_pos;
        if (++m_depth > kMaxDepth)
            throw EparserError("syntax error");
        const double exponent = signedPower(); // groups from the right: 2^3^2 = 2^9
        --m_depth;
        if (base <= 0.0)
            throw EparserError("Invalid floating point operation");
        const double value = std::exp(exponent * std::log(base));
        if (!std::isfinite(value))
            throw EparserError("Floating point overflow");
        return value;
    }

    // The operand text from `start` up to the next operator outside parentheses (or the end),
    // as the messages quote it.
    std::string operandText(std::size_t start) const {
        int depth = 0;
        std::size_t i = start;
        for (; i < m_text.size(); ++i) {
            const char c = m_text[i];
            if (c == '(')
                ++depth;
            else if (c == ')') {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && isOperator(c))
                break;
        }
        return m_text.substr(start, i - start);
    }

    // After a closing parenthesis only an operator, another ")" or the end may follow.
    void checkAfterGroup(std::size_t start) const {
        const char next = peek();
        if (next != '\0' && next != ')' && !isOperator(next))
            throw EparserError("invalid operation " + operandText(start));
    }

    double group() {
        // at "("
        if (++m_depth > kMaxDepth)
            throw EparserError("syntax error");
        ++m_pos;
        if (peek() == ')')
            throw EparserError("syntax error");
        const double value = sum();
        if (peek() != ')')
            throw EparserError("missing ')'");
        ++m_pos;
        --m_depth;
        return value;
    }

    double primary() {
        const std::size_t start = m_pos;
        const char c = peek();
        if (c == '\0' || c == ')' || isOperator(c))
            throw EparserError("syntax error");
        if (c == '(') {
            const double value = group();
            checkAfterGroup(start);
            return value;
        }
        // A name directly followed by "(" is a function; anything else up to the next
        // operator or parenthesis is a number.
        std::size_t end = m_pos;
        while (end < m_text.size() && !isOperator(m_text[end]) && m_text[end] != '(' &&
               m_text[end] != ')')
            ++end;
        if (end < m_text.size() && m_text[end] == '(') {
            const std::string name = m_text.substr(m_pos, end - m_pos);
            m_pos = end;
            const double argument = group();
            const double value = applyFunction(name, argument, start);
            checkAfterGroup(start);
            return value;
        }
        const std::string token = m_text.substr(m_pos, end - m_pos);
        m_pos = end;
        return number(token);
    }

    double applyFunction(const std::string& name, double x, std::size_t start) const {
        if (name == "sin")
            return std::sin(x);
        if (name == "cos")
            return std::cos(x);
        if (name == "tan") {
            const double c = std::cos(x);
            if (c == 0.0)
                throw EparserError("Floating point division by zero");
            return std::sin(x) / c;
        }
        if (name == "arctan")
            return std::atan(x);
        if (name == "log" || name == "ln") {
            if (x <= 0.0)
                throw EparserError("Invalid floating point operation");
            return name == "ln" ? std::log(x) : std::log(x) / std::log(10.0);
        }
        if (name == "exp") {
            const double value = std::exp(x);
            if (!std::isfinite(value))
                throw EparserError("Floating point overflow");
            return value;
        }
        if (name == "sqrt") {
            if (x < 0.0)
                throw EparserError("Invalid floating point operation");
            return std::sqrt(x);
        }
        // The subexpression: the name and its parenthesised argument.
        std::string sub = m_text.substr(start, m_pos - start);
        throw EparserError("unknown function " + sub);
    }

    // Digits, an optional "." with more digits and an optional "e" with unsigned digits.
    static double number(const std::string& token) {
        const auto invalid = [&] {
            return EparserError("'" + token + "' is not a valid floating point value");
        };
        std::size_t i = 0;
        std::size_t digits = 0;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            ++i;
            ++digits;
        }
        if (i < token.size() && token[i] == '.') {
            ++i;
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
                ++i;
                ++digits;
            }
        }
        if (digits == 0)
            throw invalid();
        if (i < token.size() && token[i] == 'e') {
            ++i;
            std::size_t exponentDigits = 0;
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
                ++i;
                ++exponentDigits;
            }
            if (exponentDigits == 0)
                throw invalid();
        }
        if (i != token.size())
            throw invalid();
        double value = 0.0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec != std::errc() || !std::isfinite(value))
            throw invalid();
        return value;
    }
};

} // namespace

double evaluateExpression(std::string_view text) {
    g_errorText.clear();
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text) {
        if (c == ' ')
            continue;
        cleaned += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    try {
        const double value = Parser(std::move(cleaned)).parse();
        if (!std::isfinite(value)) {
            g_errorText = "Invalid floating point operation";
            return kUndefinedReal;
        }
        return value;
    } catch (const std::exception& e) {
        g_errorText = e.what();
        return kUndefinedReal;
    }
}

const std::string& expressionErrorText() {
    return g_errorText;
}

} // namespace zov::base
