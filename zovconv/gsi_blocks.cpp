#include "zovconv/gsi_blocks.h"

#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>

namespace zov::zovconv::gsi {

namespace {

constexpr double kMissing = complib::kMissingReal;

// `target` becomes `text` cut or blank-padded to `width`, in the storage it has.
void setFixed(std::string& target, std::string_view text, std::size_t width) {
    target.assign(text.substr(0, std::min(text.size(), width)));
    target.resize(width, ' ');
}

void note(std::string& list, const Word& word) {
    list += ' ';
    list += word.index();
}

// The value of the word with `index` into `target`, when the block holds it.
void valueOf(const Block& block, std::string_view index, double& target, LineFaults& faults,
             ReadMode mode = ReadMode::Unit) {
    if (const int k = _findwi_(block, index))
        target = wordValue(block.word(k), mode, faults);
}

void textOf(const Block& block, std::string_view index, std::string& target, std::size_t width,
            LineFaults& faults) {
    if (const int k = _findwi_(block, index))
        target = wordText(block.word(k), width, faults);
}

// A signed whole number in a part of a word.
double partNumber(std::string_view part, const Word& word, LineFaults& faults) {
    if (const auto value = wholeNumber(part); value && word.complete)
        return *value;
    faults.addUnreadable(word);
    return kMissing;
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
    setFixed(out.pointNumber, missing, 12);
    setFixed(out.code, missing, 10);
    for (std::string& a : out.attributes)
        setFixed(a, missing, 10);
    textOf(block, "11", out.pointNumber, 12, faults);
    valueOf(block, "21", out.direction, faults);
    valueOf(block, "22", out.zenith, faults);
    valueOf(block, "31", out.distance, faults);
    textOf(block, "71", out.code, 10, faults);
    textOf(block, "72", out.attributes[0], 10, faults);
    textOf(block, "73", out.attributes[1], 10, faults);
    textOf(block, "74", out.attributes[2], 10, faults);
    if (const int k = _findwi_(block, "87")) {
        const double plain = wordValue(block.word(k), ReadMode::Plain, faults);
        // The instrument writes −1 for "no target height".
        out.targetHeight = plain == kMissing || (plain > -1.5 && plain < -0.5)
                               ? kMissing
                               : plain * 0.001;
    }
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
        const double plain = wordValue(block.word(k), ReadMode::Plain, faults);
        out.prism = plain == kMissing ? kMissing : plain * 0.1;
    }
}

void _rdpktw_(const Block& block, std::string_view missing, PointBlock& out, LineFaults& faults) {
    setFixed(out.pointNumber, missing, 12);
    setFixed(out.code, missing, 10);
    for (std::string& a : out.attributes)
        setFixed(a, missing, 10);
    out.word37 = kMissing;
    textOf(block, "11", out.pointNumber, 12, faults);
    valueOf(block, "81", out.east, faults);
    valueOf(block, "82", out.north, faults);
    valueOf(block, "83", out.height, faults);
    textOf(block, "71", out.code, 10, faults);
    textOf(block, "72", out.attributes[0], 10, faults);
    textOf(block, "73", out.attributes[1], 10, faults);
    textOf(block, "74", out.attributes[2], 10, faults);
    valueOf(block, "37", out.word37, faults);
}

void _rdstaw_(const Block& block, std::string_view missing, StationBlock& out, LineFaults& faults) {
    setFixed(out.pointNumber, missing, 12);
    setFixed(out.code, missing, 10);
    textOf(block, "11", out.pointNumber, 12, faults);
    valueOf(block, "84", out.east, faults);
    valueOf(block, "85", out.north, faults);
    valueOf(block, "86", out.height, faults);
    valueOf(block, "88", out.instrumentHeight, faults);
}

} // namespace zov::zovconv::gsi
