// A command-line driver of the editor model for tests and reviews (not installed): it
// loads a catalogue into the model and dumps it, or saves it again, so that round trips
// can be checked without a screen.
//
//   kuz_model_tool dump FILE [--axis EN|NE|NW]
//   kuz_model_tool roundtrip IN OUT [--axis EN|NE|NW] [--verify]
//
// The header's task, journal number and initials are taken from the input's second
// header line. --verify compares OUT with IN, the date and time of the first header
// line masked, and exits 1 when they differ.

#include "base/core/number_format.h"
#include "kuz/model/catalogue_loader.h"
#include "kuz/model/catalogue_writer.h"
#include "kuz/model/model.h"
#include "platform/cp1252.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using zov::kuz::Model;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string maskHeaderDate(std::string text) {
    const std::string marker = "Katalog oprettet: ";
    const auto at = text.find(marker);
    if (at != std::string::npos) {
        auto end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        text.replace(at + marker.size(), end - at - marker.size(), "YYYY.MM.DD,HH:MM");
    }
    return text;
}

// " 8 2==> Opgave: <task>, Jnr.: <jnr>, Init.: <init>"
void takeHeaderFields(const std::string& bytes, zov::kuz::ModelSettings& settings) {
    const auto at = bytes.find(" 8 2==> Opgave: ");
    if (at == std::string::npos)
        return;
    const std::string line = bytes.substr(at + 16, bytes.find_first_of("\r\n", at) - at - 16);
    const auto j = line.rfind(", Jnr.: ");
    const auto i = line.rfind(", Init.: ");
    if (j == std::string::npos || i == std::string::npos || i < j)
        return;
    settings.task = line.substr(0, j);
    settings.journalNumber = line.substr(j + 8, i - j - 8);
    settings.initials = line.substr(i + 9);
}

std::string utf8(std::string_view cp1252) {
    return zov::platform::cp1252ToUtf8(cp1252);
}

void dump(const Model& m) {
    std::cout << "points " << m.pointCount << " texts " << m.textCount << " info " << m.infoCount
              << " ortho " << m.orthoBaseCount << "\n";
    for (std::size_t i = 1; i <= 4; ++i) {
        const auto& v = m.view.views[i];
        std::cout << "view " << i << " " << zov::base::formatReal(v.xmin, 0, 3) << " "
                  << zov::base::formatReal(v.ymin, 0, 3) << " "
                  << zov::base::formatReal(v.xmax, 0, 3) << " "
                  << zov::base::formatReal(v.ymax, 0, 3) << "\n";
    }
    for (const auto* t = m.textHead; t; t = t->next)
        std::cout << "text " << utf8(t->pkode) << " xp " << zov::base::formatReal(t->xp, 0, 3)
                  << " yp " << zov::base::formatReal(t->yp, 0, 3) << " \"" << utf8(t->txt) << "\""
                  << (t->info ? " info: " + utf8(t->info->info) : "") << "\n";
    for (const auto* p = m.pointHead; p; p = p->next)
        std::cout << (p->orto ? "ortho " : "point ") << utf8(p->pktnr) << " " << utf8(p->pkode)
                  << " gkod " << p->gkod << " xp " << zov::base::formatReal(p->xp, 0, 3) << " yp "
                  << zov::base::formatReal(p->yp, 0, 3) << " zp "
                  << zov::base::formatReal(p->zp, 0, 3) << " origin \"" << utf8(p->oprind)
                  << "\" rot " << p->iRot << " grp " << p->grp
                  << (p->info ? " info: " + utf8(p->info->info) : "") << "\n";
    for (const auto* i = m.infoHead; i; i = i->next)
        std::cout << (i->seqStart ? "info* " : "info  ") << i->infoType << " " << utf8(i->info)
                  << "\n";
}

int usage() {
    std::cerr << "usage: kuz_model_tool dump FILE [--axis EN|NE|NW]\n"
                 "       kuz_model_tool roundtrip IN OUT [--axis EN|NE|NW] [--verify]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string axis = "NW";
    bool verify = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--axis" && i + 1 < args.size())
            axis = args[++i];
        else if (args[i] == "--verify")
            verify = true;
        else
            files.push_back(args[i]);
    }
    if (files.empty())
        return usage();
    const std::string command = files[0];
    files.erase(files.begin());
    if ((command == "dump" && files.size() != 1) || (command == "roundtrip" && files.size() != 2) ||
        (command != "dump" && command != "roundtrip"))
        return usage();

    Model model;
    model.settings.axisOrder = axis;
    takeHeaderFields(readBytes(files[0]), model.settings);
    zov::kuz::LoadOptions options;
    options.showWait = false;
    if (!zov::kuz::loadCatalogue(model, files[0], options))
        return 1;
    if (command == "dump") {
        dump(model);
        return 0;
    }
    model.catalogueFile = zov::platform::SystemPath(files[1]);
    zov::kuz::SaveSession session;
    if (!zov::kuz::Save_win(model, session, false))
        return 1;
    if (verify && maskHeaderDate(readBytes(files[0])) != maskHeaderDate(readBytes(files[1]))) {
        std::cerr << "kuz_model_tool: " << files[1] << " differs from " << files[0] << "\n";
        return 1;
    }
    return 0;
}
