#include "complib/parameter_entries.h"

namespace zov::complib::detail {

namespace {

constexpr std::string_view kTwentyDashes = "--------------------";

class Table {
public:
    std::array<EntryRule, 227> rules{};

    void word(int entry, int width, Check check, std::string_view def,
              std::vector<std::string_view> words = {}) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = Form::Word;
        r.width = width;
        r.check = check;
        r.textDefault = def;
        r.words = std::move(words);
    }
    void digit(int entry, char low, char high, std::string_view def) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = Form::Digit;
        r.width = 1;
        r.check = Check::Range;
        r.low = low;
        r.high = high;
        r.textDefault = def;
    }
    void digitFree(int entry, Check check, std::string_view def) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = Form::Digit;
        r.width = 1;
        r.check = check;
        r.textDefault = def;
    }
    void yesNo(int entry, int width, std::string_view def) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = Form::YesNo;
        r.width = width;
        r.textDefault = def;
    }
    void integer(int entry, Check check, double low, double high, double def) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = Form::Integer;
        r.check = check;
        r.low = low;
        r.high = high;
        r.numberDefault = def;
    }
    void real(int entry, Check check, double low, double high, double def) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = Form::Real;
        r.check = check;
        r.low = low;
        r.high = high;
        r.numberDefault = def;
    }
    void columns(int entry, int width, int column, std::string_view def, bool shiftLeft = false) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = Form::Columns;
        r.width = width;
        r.column = column;
        r.shiftLeft = shiftLeft;
        r.textDefault = def;
    }
    void special(int entry, Form form, int width, std::string_view def, double number = 0) {
        EntryRule& r = rules[static_cast<std::size_t>(entry)];
        r.form = form;
        r.width = width;
        r.textDefault = def;
        r.numberDefault = number;
    }
};

// Entries 1-100.
void firstEntries(Table& t) {
    const Check req = Check::Required;
    const Check free = Check::None;
    const Check range = Check::Range;
    const Check atLeast = Check::AtLeast;
    const Check any = Check::AnyValue;

    t.special(1, Form::AngleUnit, 10, "400 GON");
    t.word(2, 20, req, "S34J");
    t.word(3, 20, Check::FillerStart, kTwentyDashes);
    t.digit(4, '0', '4', "2");
    t.digit(5, '0', '5', "4");
    t.digit(6, '0', '4', "3");
    t.digit(7, '0', '9', "3");
    t.digit(8, '1', '6', "4");
    t.word(9, 3, Check::OneOf, "80", {"72", "80", "132"});
    t.integer(10, range, 20, 9999, 55);
    t.digit(11, '1', '6', "3");
    t.real(12, range, 0, 1000, 10);
    t.real(13, range, 0, 1000, 1);
    t.real(14, range, 0, 1000, 5);
    t.real(15, range, 0, 1000, 1);
    t.real(16, range, 0, 1000, 10);
    t.real(17, range, 0, 1000, 1);
    t.real(18, range, 0, 1000, 5);
    t.real(19, range, 6350000, 6450000, 6378388);
    t.real(20, range, 0, 1, 0.15);
    t.yesNo(21, 16, "NEJ");
    t.real(22, range, 0, 1000, 3);
    t.yesNo(23, 16, "NEJ");
    t.real(24, range, 0, 10000, 500);
    t.real(25, range, 0, 10000, 500);
    t.yesNo(26, 4, "JA");
    t.yesNo(27, 4, "JA");
    t.yesNo(28, 4, "NEJ");
    t.word(29, 4, Check::OneOf, "I", {"I", "P", "K", "PK", "Z", "PZ", "FI", "F"});
    t.yesNo(30, 4, "NEJ");
    t.word(31, 4, Check::OneOf, "10CM", {"10CM", "AUTO", "12.5", "NEJ"});
    t.digit(32, '1', '2', "1");
    t.real(33, range, 0, 10000, 1000);
    t.digit(34, '1', '2', "1");
    t.yesNo(35, 3, "JA");
    t.rules[35].check = Check::YesNoOrS1;
    t.yesNo(36, 3, "NEJ");
    t.columns(37, 12, 4, "Pktnr");
    t.columns(38, 10, 4, "Kode");
    t.columns(39, 12, 4, "        Y   ");
    t.columns(40, 12, 4, "        X   ");
    t.columns(41, 10, 4, "      Z   ");
    t.yesNo(42, 3, "NEJ");
    t.word(43, 10, Check::CharOrder, "1");
    t.yesNo(44, 10, "JA");
    t.word(45, 10, Check::FallbackOne, "1");
    t.digit(46, '0', '4', "2");
    t.digit(47, '0', '5', "4");
    t.digit(48, '0', '4', "3");
    t.digit(49, '0', '9', "3");
    t.digit(50, '0', '2', "2");
    for (int e = 51; e <= 60; ++e)
        t.word(e, 50, free, "");
    t.word(61, 255, free, "LPT1");
    t.integer(62, any, 0, 0, 20);
    t.integer(63, any, 0, 0, 6);
    t.real(64, range, 0, 1000, 0.01);
    t.columns(65, 255, 4, "C:\\DOS\\EDIT.COM");
    t.rules[65].width = 57; // 57 characters taken into the 255-character field
    t.rules[65].fieldWidth = 255;
    t.real(66, range, 0, 100, 0.15);
    t.real(67, range, 0, 100, 0.15);
    t.real(68, range, 0, 10, 1);
    t.word(69, 4, free, "X");
    t.digit(70, '1', '4', "1");
    t.real(71, range, 0, 2, 1);
    t.yesNo(72, 3, "JA");
    t.yesNo(73, 3, "JA");
    t.yesNo(74, 3, "JA");
    t.yesNo(75, 3, "JA");
    t.word(76, 50, free, "");
    t.word(77, 50, free, "");
    t.special(78, Form::PlotterType, 10, "HP7475");
    t.yesNo(79, 3, "NEJ");
    t.word(80, 255, free, "");
    t.yesNo(81, 3, "NEJ");
    t.real(82, atLeast, 0, 0, 1);
    t.integer(83, range, 0, 2, 2);
    t.word(84, 255, free, "");
    t.columns(85, 25, 4, "");
    t.word(86, 3, free, "NEJ");
    t.word(87, 255, free, "QYV.KOD");
    t.word(88, 255, free, "QYV.CEL");
    t.real(89, atLeast, 0, 0, 1);
    t.real(90, atLeast, 0, 0, 1);
    t.word(91, 3, Check::OneOf, "2D", {"2D", "3D"});
    t.word(92, 255, free, "SEED2D.DGN");
    t.real(93, atLeast, 0, 0, 1000);
    for (int e = 94; e <= 99; ++e)
        t.yesNo(e, 3, "JA");
    t.word(100, 255, free, "JA");
}

// Entries 101-226.
void laterEntries(Table& t) {
    const Check req = Check::Required;
    const Check free = Check::None;
    const Check atLeast = Check::AtLeast;
    const Check any = Check::AnyValue;
    t.yesNo(101, 3, "NEJ");
    t.yesNo(102, 3, "NEJ");
    t.real(103, req, 0, 0, 0);
    t.real(104, req, 0, 0, 0);
    t.yesNo(105, 3, "NEJ");
    const double zov2mst[] = {2, 0, 12, 14, 1, 0, 1, 0};
    for (int e = 106; e <= 113; ++e)
        t.integer(e, any, 0, 0, zov2mst[e - 106]);
    t.word(114, 10, req, "DNN");
    t.digitFree(115, req, "1");
    t.word(116, 3, req, "2");
    t.real(117, req, 0, 0, 0);
    t.integer(118, any, 0, 0, 4);
    t.word(119, 3, req, "NEJ");
    t.real(120, atLeast, 0, 0, 0.1);
    t.word(121, 10, req, "OPR");
    t.word(122, 10, req, "FT");
    t.digit(123, '0', '5', "3");
    t.digit(124, '0', '5', "3");
    t.digit(125, '1', '2', "2");
    t.word(126, 255, free, "COLMAP1.TAB");
    t.word(127, 255, free, "COLMAP2.TAB");
    t.word(128, 255, free, "LINMAP.TAB");
    for (int e = 129; e <= 132; ++e)
        t.columns(e, 40, 5, "-", true);
    const double plot5[] = {0, 0, 0, 0, 2};
    for (int e = 133; e <= 137; ++e)
        t.real(e, free, 0, 0, plot5[e - 133]);
    t.word(138, 3, free, "GMS");
    t.word(139, 3, free, "JA");
    t.word(140, 60, free, "NKGGEOID.U25");
    t.word(141, 255, free, "PAPIR.TAB");
    t.word(142, 3, free, "NEJ");
    t.integer(143, any, 0, 0, 1);
    t.yesNo(144, 3, "JA");
    t.word(145, 6, free, "OG");
    t.word(146, 60, free, "KMSTRANS.RES");
    t.digitFree(147, free, "1");
    t.digitFree(148, free, "1");
    t.word(149, 10, free, "VGA");
    const std::string_view extensions[] = {"",    "",    "TMP", "RES", "PLT",
                                           "GEO", "OBS", "PKT", "FIX", "DGN"};
    for (int e = 150; e <= 159; ++e)
        t.word(e, 3, free, extensions[e - 150]);
    t.word(160, 255, free, "QYV.KOD");
    t.word(161, 255, free, "QYV.KOD");
    t.word(162, 60, free, "-");
    t.word(163, 50, free, "");
    t.word(164, 3, free, "JA");
    t.word(165, 3, free, "NEJ");
    t.word(166, 3, free, "10");
    t.word(167, 3, free, "NEJ");
    t.word(168, 3, free, "NEJ");
    t.digit(169, '1', '9', "5");
    t.word(170, 3, free, "JA");
    t.word(171, 10, free, "31");
    const std::string_view words172[] = {"700", "800", "735", "730", "106", "100"};
    for (int e = 172; e <= 177; ++e)
        t.word(e, 10, free, words172[e - 172]);
    t.real(178, req, 0, 0, 0.002);
    t.special(179, Form::Logical, 0, "", 1);
    t.real(180, req, 0, 0, 0);
    t.word(181, 3, free, "NEJ");
    const double layout[] = {1,  1, 1,  1, 1,  0,  1,  0,  2,  15, 26, 39,
                             52, 0, 62, 0, 13, 24, 37, 50, 59, 0,  79, 0};
    for (int e = 182; e <= 205; ++e)
        t.integer(e, any, 0, 0, layout[e - 182]);
    t.digit(206, '0', '2', "1");
    t.word(207, 10, free, kTwentyDashes.substr(0, 10));
    t.word(208, 10, free, "1");
    t.digit(209, '1', '2', "1");
    t.word(210, 255, free, "DSFL.SVA");
    t.word(211, 3, free, "NEJ");
    t.word(212, 3, free, "NEJ");
    t.word(213, 3, free, "NEJ");
    t.word(214, 3, free, "JA");
    t.word(215, 3, free, "JA");
    t.word(216, 3, free, "JA");
    t.word(217, 3, free, "1");
    t.real(218, req, 0, 0, 1);
    t.word(219, 3, req, "NEJ");
    t.yesNo(220, 3, "JA");
    t.yesNo(221, 3, "NEJ");
    const std::string_view headings[] = {"   Hor.", "   Zen.", "Instr.hd.", "Pr.hd.", "   Afst."};
    for (int e = 222; e <= 226; ++e)
        t.columns(e, 12, 5, headings[e - 222]);
}

std::array<EntryRule, 227> build() {
    Table t;
    firstEntries(t);
    laterEntries(t);
    return t.rules;
}

} // namespace

const std::array<EntryRule, 227>& entryRules() {
    static const std::array<EntryRule, 227> rules = build();
    return rules;
}

} // namespace zov::complib::detail
