#pragma once
// Text primitives shared by every reader and writer of the project files: the token
// readers with their status codes, the undefined markers, padding and trimming, the
// yes/no words, Danish case, the date and time texts of file headers and the repairs
// of mis-decoded Danish letters.
//
// Texts are Windows-1252 bytes in std::string, one byte per character. Positions are
// 1-based character positions. A line is given without its line end.

#include "base/core/undefined_values.h"

#include <string>
#include <string_view>
#include <vector>

namespace zov::base {

// Status of a token read.
inline constexpr int tokenFound = 0;
inline constexpr int tokenEndOfLine = -1;
inline constexpr int tokenMalformed = 1;
// Given as status on entry, makes the text readers keep the case of letters; any other
// value makes them upper-case a-z. Every reader overwrites the status.
inline constexpr int tokenKeepCase = 99;

// ---- Token readers --------------------------------------------------------------
// Each starts at pos (values below 1 count as 1), skips the separators before its token
// and leaves pos at the separator that ended the token, or one past the end of the
// line, so that consecutive calls walk along the line. Separators are TAB, blank and
// comma; a comma is never a decimal mark.

// The next token; characters inside double quotes are not separators, and the quotes
// are not copied. Nothing left: empty text, status -1, pos one past the end.
std::string nextToken(std::string_view line, int& pos, int& status);
// `value` as one token that nextToken reads back as it: bare, or in quotes when it is
// empty or holds a separator (a quote in it becomes an apostrophe, which no reader strips).
std::string tokenText(std::string_view value);
// The same into a caller's buffer, which keeps its capacity: no allocation per token.
void nextTokenInto(std::string_view line, int& pos, int& status, std::string& token);

// The next field of a ";"-separated line. Empty fields are skipped; blanks are kept.
std::string nextSemicolonField(std::string_view line, int& pos, int& status);

// An optional sign and decimal digits. Nothing left: undefinedInteger, status -1. Not
// an integer (a letter, a ".", a value beyond 32 bits): undefinedInteger, status 1,
// pos past the rest of the token.
int nextInteger(std::string_view line, int& pos, int& status);

// An optional sign, digits, optionally "." and digits; no exponent. 1e-13 is added to
// the magnitude, so a written 0 reads as 1e-13, which isZeroReal treats as zero.
// Nothing left: undefinedReal, status -1; not a number (no digit at all, a letter, a
// second ".", a run of dashes): undefinedReal, status 1, pos past the rest of the token.
double nextReal(std::string_view line, int& pos, int& status);

// The first token of the line, upper-cased; empty when there is none.
std::string firstToken(std::string_view line);

// ---- Tests ------------------------------------------------------------------------
// Undefined: within 1e-6 of -999.999 (so -999.9985 is a number).
bool isUndefinedReal(double x);
bool isZeroReal(double x); // |x| < 1e-6
inline constexpr bool isDecimalDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// ---- Padding and trimming -----------------------------------------------------------
// Right-justified in n with leading blanks; a longer text is returned whole.
std::string padLeft(std::string_view text, int n);
// Left-justified with trailing blanks to exactly n; a longer text is cut to n.
std::string padRight(std::string_view text, int n);
// These remove the blank (0x20) only; tabs stay.
std::string trimLeadingBlanks(std::string_view text);
std::string trimTrailingBlanks(std::string_view text);
std::string trimBlanks(std::string_view text);

struct NonBlankBounds {
    int first = 1; // position of the first non-blank character
    int last = 0;  // position of the last non-blank character
};
// An all-blank text gives {length, 1}; an empty text gives {1, 0}.
NonBlankBounds nonBlankBounds(std::string_view text);

// The trimmed text is exactly "JA", "1" or "J" (case-sensitive).
bool isYes(std::string_view text);
// The trimmed text is exactly "NEJ", "0" or "N". A text may be neither.
bool isNo(std::string_view text);

// ---- Danish case (Windows-1252: a-z and æ ø å against A-Z and Æ Ø Å) -----------------
char danishUpperChar(char ch);
std::string danishUpperCase(std::string_view text);
// A file-name style mask: "*" any run, "?" one character, letters (the Danish ones too)
// compared without regard to case.
bool matchesWildcard(std::string_view text, std::string_view mask);
char danishLowerChar(char ch);
std::string danishLowerCase(std::string_view text);

// ---- Date and time texts of file headers --------------------------------------------
// "YYYY.MM.DD" of today (local time).
std::string currentDateText();
// "HH:MM" of now; the hour keeps its leading blank: five past nine is " 9:05".
std::string currentTimeText();
// The same texts of a given date and time.
std::string dateText(int year, int month, int day);
std::string timeText(int hour, int minute);

// ---- Small helpers --------------------------------------------------------------------
void exchangeReals(double& a, double& b);
void exchangeIntegers(int& a, int& b);
void exchangeStrings(std::string& a, std::string& b);

int countChar(std::string_view text, char c);

// Splits at every occurrence of sep; the part after the last separator is always added,
// so a text ending in sep yields an empty last part. An empty sep gives the whole text.
std::vector<std::string> splitToList(std::string_view text, std::string_view sep);

// Turns the pairs that UTF-8 æ å ø Æ Å Ø become when read as Windows-1252 back into the
// letters (used on shapefile attributes and web-service answers).
std::string repairUtf8Danish(std::string_view text);
// Turns "v¶" "v•" "v?" "vÜ" "vÖ" "vò" of dBase tables into æ å ø Æ Å Ø.
std::string repairDbfDanish(std::string_view text);

} // namespace zov::base
