#include "zovconv/gsi_blocks.h"

#include "complib/run_state.h"
#include "complib/text.h"

namespace zov::zovconv::gsi {

namespace {

constexpr double kMissing = complib::kMissingReal;

// The missing text cut or padded to the point-number and code widths, made once for
// as long as the missing text stays the same (a whole run).
struct MissingTexts {
    bool made = false;
    std::string source;
    std::string number; // 12
    std::string code;   // 10
};

const MissingTexts& missingTexts(std::string_view missing) {
    thread_local MissingTexts texts;
    if (!texts.made || texts.source != missing) {
        texts.made = true;
        texts.source.assign(missing);
        texts.number = complib::fixedText(missing, 12);
        texts.code = complib::fixedText(missing, 10);
    }
    return texts;
}

void note(std::string& list, const Word& word) {
    list += ' ';
    list += word.index();
}

// The value of the word with `index` into `target`, when the block holds it.
// Indexes come as slot keys, made from the literals when this is compiled.
void valueOf(const Block& block, std::uint32_t index, double& target, LineFaults& faults,
             ReadMode mode = ReadMode::Unit) {
    if (const int k = block.lastSlot(index))
        target = wordValue(block.word(k), mode, faults);
}

void textOf(const Block& block, std::uint32_t index, std::string& target, std::size_t width,
            LineFaults& faults) {
    if (const int k = block.lastSlot(index))
        target = wordText(block.word(k), width, faults);
}

// The code (word 71) and its attributes (72-74), each the missing code where its word
// is absent.
void codesOf(const Block& block, const std::string& missingCode, std::string& code,
             std::array<std::string, 3>& attributes, LineFaults& faults) {
    code = missingCode;
    for (std::string& a : attributes)
        a = missingCode;
    textOf(block, slotKey("71"), code, 10, faults);
    textOf(block, slotKey("72"), attributes[0], 10, faults);
    textOf(block, slotKey("73"), attributes[1], 10, faults);
    textOf(block, slotKey("74"), attributes[2], 10, faults);
}

// A signed whole number in a part of a word.
double partNumber(std::string_view part, const Word& word, LineFaults& faults) {
    if (const auto value = wholeNumber(part); value && word.complete)
        return *value;
    faults.addUnreadable(word);
    return kMissing;
}

// A length word by its unit digit; `plain` (its sign and data as they stand) times
// `metresPerDigit` when the digit has no scale (a "." in the word's unit place).
double declaredLength(const Word& word, double plain, double metresPerDigit, LineFaults& faults) {
    if (!unitScale(word.text[5]))
        return plain * metresPerDigit;
    return wordValue(word, ReadMode::Unit, faults);
}

} // namespace

void LineFaults::addUnreadable(const Word& word) {
    note(unreadable, word);
}

void LineFaults::addCut(const Word& word) {
    note(cut, word);
}

std::string wordText(const Word& word, std::size_t width, LineFaults& faults) {
    if (!word.complete && !word.blank()) {
        faults.addUnreadable(word);
        return complib::fixedText("-", width);
    }
    bool cut = false;
    std::string text = _rdaord_(word, width, &cut);
    if (cut)
        faults.addCut(word);
    return text;
}

double wordValue(const Word& word, ReadMode mode, LineFaults& faults) {
    bool unreadable = false;
    const auto value = _rdrord_(word, mode, &unreadable);
    if (unreadable)
        faults.addUnreadable(word);
    return value ? *value : kMissing;
}

std::int32_t wordInteger(const Word& word, LineFaults& faults) {
    bool unreadable = false;
    const auto value = _rdiord_(word, &unreadable);
    if (unreadable)
        faults.addUnreadable(word);
    return value ? *value : complib::kMissingInteger;
}

void _rddetw_(const Block& block, std::string_view missing, DetailBlock& out, LineFaults& faults) {
    const MissingTexts& texts = missingTexts(missing);
    out.pointNumber = texts.number;
    textOf(block, slotKey("11"), out.pointNumber, 12, faults);
    valueOf(block, slotKey("21"), out.direction, faults);
    valueOf(block, slotKey("22"), out.zenith, faults);
    valueOf(block, slotKey("31"), out.distance, faults);
    codesOf(block, texts.code, out.code, out.attributes, faults);
    if (const int k = _findwi_(block, "87")) {
        const Word w = block.word(k);
        const double plain = wordValue(w, ReadMode::Plain, faults);
        // The instrument writes −1 for "no target height", whatever its unit.
        out.targetHeight = plain == kMissing || (plain > -1.5 && plain < -0.5)
                               ? kMissing
                               : declaredLength(w, plain, 0.001, faults);
    }
    valueOf(block, slotKey("88"), out.instrumentHeight, faults);
    if (const int k = _findwi_(block, "51")) {
        const Word w = block.word(k);
        if (w.form == WordForm::Gsi8) {
            out.ppm = partNumber(w.text.substr(6, 5), w, faults);
            out.prism = partNumber(w.text.substr(11, 4), w, faults);
        } else {
            out.ppm = partNumber(w.text.substr(6, 13), w, faults);
            out.prism = partNumber(w.text.substr(19, 4), w, faults);
        }
    }
    if (const int k = _findwi_(block, "58")) {
        const Word w = block.word(k);
        const double plain = wordValue(w, ReadMode::Plain, faults);
        out.prism =
            plain == kMissing ? kMissing : 1000.0 * declaredLength(w, plain, 0.0001, faults);
    }
}

void _rdpktw_(const Block& block, std::string_view missing, PointBlock& out, LineFaults& faults) {
    const MissingTexts& texts = missingTexts(missing);
    out.pointNumber = texts.number;
    out.word37 = kMissing;
    textOf(block, slotKey("11"), out.pointNumber, 12, faults);
    valueOf(block, slotKey("81"), out.east, faults);
    valueOf(block, slotKey("82"), out.north, faults);
    valueOf(block, slotKey("83"), out.height, faults);
    codesOf(block, texts.code, out.code, out.attributes, faults);
    valueOf(block, slotKey("37"), out.word37, faults);
}

void _rdstaw_(const Block& block, std::string_view missing, StationBlock& out, LineFaults& faults) {
    const MissingTexts& texts = missingTexts(missing);
    out.pointNumber = texts.number;
    out.code = texts.code;
    textOf(block, slotKey("11"), out.pointNumber, 12, faults);
    valueOf(block, slotKey("84"), out.east, faults);
    valueOf(block, slotKey("85"), out.north, faults);
    valueOf(block, slotKey("86"), out.height, faults);
    valueOf(block, slotKey("88"), out.instrumentHeight, faults);
}

} // namespace zov::zovconv::gsi
