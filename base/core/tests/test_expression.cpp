#include "base/core/expression.h"

#include <gtest/gtest.h>

#include <cmath>

using zov::base::evaluateExpression;
using zov::base::expressionErrorText;

TEST(Expression, ArithmeticRules) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"10-2-3", 5},
        {"8/4/2", 1},
        {"2^3^2", 512},
        {"2*-3", -6},
        {"2--3", 5},
        {"(1+2)*3", 9},
        {"2+3*(4-1)-1", 10},
        {"(1+2)-(3+4)+5", 1},
        {"sqrt(16)+log(100)", 6},
        {"Sin(0)", 0},
        {" 1 2 . 5 + 0 . 5 ", 13},
        {"-2^2", -4},
        {"2^-1", 0.5},
        {"+3", 3},
        {"1.5e3", 1500},
        {"ln(exp(2))", 2},
        {"arctan(1)*4", M_PI},
        {"tan(0.5)", std::tan(0.5)},
        {"COS(0)", 1},
        {"((2))", 2},
        {"12.5+10.25+7", 29.75},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(evaluateExpression(c.text), c.value, 1e-12) << c.text;
        EXPECT_EQ(expressionErrorText(), "") << c.text;
    }
}

TEST(Expression, FailuresGiveUndefinedAndTheirMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"(2)3", "invalid operation (2)3"},
        {"1+(2)3*4", "invalid operation (2)3"},
        {"()", "syntax error"},
        {"", "syntax error"},
        {"   ", "syntax error"},
        {"2+", "syntax error"},
        {"foo(1)", "unknown function foo(1)"},
        {"(1+2", "missing ')'"},
        {"1+2)", "missing '('"},
        {"1/0", "Floating point division by zero"},
        {"sqrt(-1)", "Invalid floating point operation"},
        {"log(0)", "Invalid floating point operation"},
        {"0^2", "Invalid floating point operation"},
        {"abc", "'abc' is not a valid floating point value"},
        {"1.2.3", "'1.2.3' is not a valid floating point value"},
        {"1e-3", "'1e' is not a valid floating point value"},
        {"x", "'x' is not a valid floating point value"},
        {"1,5", "'1,5' is not a valid floating point value"},
        {"exp(1000)", "Floating point overflow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluateExpression(c.text), -999.999) << c.text;
        EXPECT_EQ(expressionErrorText(), c.message) << c.text;
    }
}

TEST(Expression, ErrorTextIsClearedByTheNextEvaluation) {
    evaluateExpression("1/0");
    ASSERT_FALSE(expressionErrorText().empty());
    EXPECT_EQ(evaluateExpression("1+1"), 2);
    EXPECT_TRUE(expressionErrorText().empty());
}

TEST(Expression, DeepNestingDoesNotCrash) {
    std::string text(200, '(');
    text += "1";
    text += std::string(200, ')');
    EXPECT_EQ(evaluateExpression(text), 1);
}
