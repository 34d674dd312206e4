#pragma once
// A small cell library made word by word for the cell tests: cells of 2D or 3D
// members (lines, an ellipse, a text) as a library file holds them.
#include "cadconv/dgn_codec.h"
#include "cadconv/dgn_element.h"

#include <string>
#include <utility>
#include <vector>

namespace zov::cadconv::test {

class LibraryBuilder {
public:
    explicit LibraryBuilder(bool is3d) : m_is3d(is3d) {}

    // Starts a cell; its range is given in UOR (x, y low; x, y high).
    void cell(const std::string& name, int xl, int yl, int xh, int yh) {
        std::vector<Word> w(22, 0);
        w[0] = static_cast<Word>(1 * 256 + 1);
        w[1] = 20;
        const int r[6] = {xl, yl, 0, xh, yh, 0};
        for (int i = 0; i < 6; ++i) {
            const WordPair p = encodeRange(r[i]);
            w[2 + 2 * i] = p.hi;
            w[3 + 2 * i] = p.lo;
        }
        w[16] = rad50Encode(name.substr(0, 3));
        w[17] = rad50Encode(name.size() > 3 ? name.substr(3) : "");
        w[18] = 80;
        w[19] = 0x0100; // properties taken over by the placed header
        append(w);
    }
    void line(int x1, int y1, int x2, int y2) {
        std::vector<Word> w = header(dgntype::Line, m_is3d ? 28 : 24);
        for (const int v : {x1, y1})
            put(w, v);
        if (m_is3d)
            put(w, 0);
        for (const int v : {x2, y2})
            put(w, v);
        if (m_is3d)
            put(w, 0);
        append(w);
    }
    void ellipse(int x, int y, int r) {
        std::vector<Word> w = header(dgntype::Ellipse, m_is3d ? 44 : 34);
        real(w, r);
        real(w, r);
        if (m_is3d) {
            for (const int v : {-2147483647 - 1, 0, 0, 0})
                put(w, v);
        } else {
            put(w, 0);
        }
        real(w, x);
        real(w, y);
        if (m_is3d)
            real(w, 0);
        append(w);
    }
    void text(char c) {
        std::vector<Word> w = header(dgntype::Text, m_is3d ? 37 : 29);
        w.push_back(1);
        put(w, 1000);
        put(w, 1000);
        if (m_is3d) {
            for (const int v : {-2147483647 - 1, 0, 0, 0})
                put(w, v);
        } else {
            put(w, 0);
        }
        put(w, 0);
        put(w, 0);
        if (m_is3d)
            put(w, 0);
        w.push_back(1);
        w.push_back(static_cast<Word>(c));
        append(w);
    }
    // A complex chain header announcing `components` members; its own range is left
    // for the placement to set.
    void complexChain(int components) {
        std::vector<Word> w = header(dgntype::ComplexChain, 20);
        w.push_back(0); // words of the components (not read by the placement)
        w.push_back(static_cast<Word>(components));
        w.push_back(0);
        w.push_back(0);
        append(w);
    }
    void lineString(const std::vector<std::pair<int, int>>& vertices) {
        std::vector<Word> w = header(dgntype::LineString, 0);
        w.push_back(static_cast<Word>(vertices.size()));
        for (const auto& [x, y] : vertices) {
            put(w, x);
            put(w, y);
            if (m_is3d)
                put(w, 0);
        }
        w[1] = static_cast<Word>(w.size() - 2);
        append(w);
    }
    std::vector<Word> words() const {
        std::vector<Word> all = m_words;
        all.push_back(0xFFFF);
        return all;
    }

private:
    std::vector<Word> header(int type, int wordsToFollow) const {
        std::vector<Word> w(18, 0);
        w[0] = static_cast<Word>(type * 256 + 128 + 3);
        w[1] = static_cast<Word>(wordsToFollow);
        for (int i = 0; i < 6; ++i)
            w[2 + 2 * i] = 32768;
        return w;
    }
    static void put(std::vector<Word>& w, int v) {
        const WordPair p = encodeLong(v);
        w.push_back(p.hi);
        w.push_back(p.lo);
    }
    static void real(std::vector<Word>& w, double v) {
        const auto words = toVaxD(v);
        for (Word x : *words)
            w.push_back(x);
    }
    void append(const std::vector<Word>& w) { m_words.insert(m_words.end(), w.begin(), w.end()); }

    bool m_is3d;
    std::vector<Word> m_words;
};

} // namespace zov::cadconv::test
