#include "zovnet/listing_output.h"

#include "complib/angles.h"
#include "complib/fortran_format.h"
#include "complib/listing_lines.h"
#include "complib/result_listing.h"
#include "complib/run_state.h"
#include "complib/text.h"
#include "platform/cp1252.h"
#include "zovnet/network_model.h"

namespace zov::zovnet::listing {

using namespace zov::platform::literals;
namespace cl = zov::complib;

const cl::Parameters& parameters() {
    return cl::runState().parameters;
}

int pageLength() {
    return cl::listingState().pageLength;
}

void write(std::string_view text, int spacing) {
    cl::_wrres_(text, spacing, pageLength());
}

void blank(int spacing) {
    write(" ", spacing);
}

void newPage(std::string_view text) {
    cl::_wrres_(text, 0, 1);
}

void pageGuard(int lines) {
    cl::_wrres_(std::string_view(" "), 0, pageLength() - lines);
}

void place(std::string& line, int from, int to, std::string_view text) {
    const std::size_t width = static_cast<std::size_t>(to - from + 1);
    if (line.size() < static_cast<std::size_t>(to))
        line.resize(static_cast<std::size_t>(to), ' ');
    line.replace(static_cast<std::size_t>(from - 1), width, padded(text, width));
}

bool wide() {
    return cl::trimRight(parameters().text(9)) == "132";
}

double inAngleUnit(double radians) {
    return isMissing(radians) ? kMissing : cl::_frrad_(radians);
}

double scaled(double value, double factor) {
    return isMissing(value) ? kMissing : value * factor;
}

void sectionStart(bool planning) {
    const cl::Parameters& p = parameters();
    cl::listingState().pageCount = 0;
    cl::listingState().lineCount = 2;
    std::string line(" Koordinatsystem : ");
    line += padded(p.text(2), 8);
    line += " Højdesystem: "_cp;
    line += padded(p.text(114), 10);
    newPage(line);
    write(" Gradsystem      : " + padded(p.text(1), 10));
    write(" ---------------------------------------------", 1);
    cl::_wrkata_();
    if (planning) {
        write(" Simuleret udjævning (planlægningsnet)"_cp);
        blank(1);
    }
}

void countLine(std::string_view label, long long count) {
    write(std::string(label) + cl::formatCount(count, 5));
}

std::string unitWeightLine(double m0, bool withoutRedundancy) {
    std::string line(" Middelfejl på vægtenheden = "_cp);
    line += withoutRedundancy ? std::string("ingen overbestemmelser") : cl::formatF(m0, 9, 3);
    return line;
}

void pointHeading(bool withHeight) {
    const cl::Parameters& p = parameters();
    std::string line(80, ' ');
    place(line, 4, 15, p.text(37));
    place(line, 17, 26, p.text(38));
    place(line, 28, 39, p.text(39));
    place(line, 42, 53, p.text(40));
    if (withHeight)
        place(line, 56, 65, p.text(41));
    write(line);
}

void pointLine(std::string_view number, std::string_view code, double x, double y, double z) {
    std::string line;
    cl::_rwpktq_(line, number, code, x, y, z);
    write(line);
}

void observationsTitle() {
    newPage(" Observationer");
    write(" -------------");
    blank();
}

void columnHeading(std::initializer_list<HeadingLabel> labels) {
    const std::size_t width = wide() ? 132 : 80;
    std::string lines[2] = {std::string(width, ' '), std::string(width, ' ')};
    for (const HeadingLabel& label : labels)
        place(lines[label.line - 1], label.from, label.to, label.text);
    write(lines[0]);
    write(lines[1]);
}

} // namespace zov::zovnet::listing
