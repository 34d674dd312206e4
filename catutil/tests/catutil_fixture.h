#pragma once
// A fresh project folder per test and zovhost run as a separate program, so every
// export is checked the way the host calls it.

#include "tests/support/zovhost_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zov::catutil::test {

// The host's lines are UTF-8.
using test_support::HostRun;
using test_support::readFile;
using test_support::writeFile;
// UTF-8 to Windows-1252, for fixture texts with Danish letters.
std::string cp(const std::string& utf8);
// Lines joined with CRLF, each ended.
std::string crlf(const std::vector<std::string>& lines);
// Date and time digits after "oprettet: ", "Dato    : ", "Tid     : " and
// "kodetabel (" replaced by '#'.
std::string maskDateTime(std::string text);

class ProjectTest : public ::testing::Test {
protected:
    std::filesystem::path project;

    void SetUp() override;
    void TearDown() override;
    // kelu.adm and kelu.par; extra kelu.par lines as given.
    void writeParameters(const std::vector<std::string>& parameterLines = {});
    std::string path(const std::string& name) const { return (project / name).string(); }
    HostRun host(const std::vector<std::string>& arguments) const;
};

} // namespace zov::catutil::test

namespace zov::catutil::test {
// A point record as the point writer lays it out under the default parameters: number
// from column 4, code from 17, the three values right-aligned in 28-39, 42-53, 56-67,
// the origin from 69; texts given as they are to stand.
std::string pointLine(const std::string& number, const std::string& code, const std::string& first,
                      const std::string& second, const std::string& third,
                      const std::string& origin);
// The two header lines of a catalogue written by an export with `title`, date masked.
std::string headerLines(const std::string& title);
} // namespace zov::catutil::test

namespace zov::catutil::test {
// The first page header of an 80-column result listing under the default parameters,
// date and time masked, for the project of `ProjectTest`.
std::string listingHeader(const std::string& title);
// The whole text with its lines (CRLF) as a vector, for finding lines.
std::vector<std::string> linesOf(const std::string& text);
} // namespace zov::catutil::test
