// The DXF reader on its own: entity types come from 0 groups only, the ENTITIES
// section ends at its ENDSEC, every line end is accepted wherever the buffer breaks,
// and bad input of every kind ends in a status, never in a read past a buffer (the
// fuzz replay runs under the sanitizer build).

#include "cadconv/dxf/dxf_entity_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using namespace zov::cadconv::dxf;

struct Read {
    std::vector<DxfEntity> entities;
    DxfEntityReader::Status end;
};

Read readAll(const std::string& bytes, std::size_t chunk = 1 << 16) {
    std::size_t at = 0;
    DxfEntityReader reader([&](char* buffer, std::size_t room) {
        const std::size_t n = std::min({room, bytes.size() - at, chunk});
        std::copy_n(bytes.data() + at, n, buffer);
        at += n;
        return n;
    });
    Read r;
    while ((r.end = reader.next()) == DxfEntityReader::Status::Entity)
        r.entities.push_back(reader.entity());
    return r;
}

std::string dxf(const std::vector<std::pair<int, std::string>>& groups,
                const std::string& eol = "\n") {
    std::string s;
    for (const auto& [code, value] : groups)
        s += std::to_string(code) + eol + value + eol;
    return s;
}

const std::string kDrawing =
    dxf({{0, "SECTION"},  {2, "HEADER"}, {9, "$ACADVER"},  {1, "AC1009"},  {0, "ENDSEC"},
         {0, "SECTION"},  {2, "BLOCKS"}, {0, "BLOCK"},     {8, "0"},       {0, "POINT"},
         {10, "9"},       {20, "9"},     {0, "ENDBLK"},    {0, "ENDSEC"},  {0, "SECTION"},
         {2, "ENTITIES"}, {0, "POINT"},  {8, "LINE_TEXT"}, {10, "0"},      {20, "0.0"},
         {30, "5"},       {0, "HATCH"},  {8, "POINT"},     {10, "1"},      {20, "2"},
         {0, "LINE"},     {8, "VEJ"},    {10, "1"},        {20, "1"},      {11, "2e0"},
         {21, "2"},       {0, "ENDSEC"}, {0, "SECTION"},   {2, "OBJECTS"}, {0, "POINT"},
         {10, "7"},       {20, "7"},     {0, "ENDSEC"},    {0, "EOF"}});

TEST(DxfReader, TypesComeFromZeroGroupsAndTheSectionEndsAtEndsec) {
    for (const std::string eol : {"\n", "\r\n", "\r"}) {
        std::string bytes = kDrawing;
        std::string converted;
        for (char c : bytes)
            converted += c == '\n' ? eol : std::string(1, c);
        for (std::size_t chunk :
             {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{1} << 16}) {
            const Read r = readAll(converted, chunk);
            ASSERT_EQ(r.end, DxfEntityReader::Status::Done);
            ASSERT_EQ(r.entities.size(), 3u) << "chunk " << chunk;
            EXPECT_EQ(r.entities[0].type, "POINT");
            EXPECT_EQ(r.entities[0].layer, "LINE_TEXT");
            EXPECT_TRUE(r.entities[0].points[0].hasX); // a real zero is a coordinate
            EXPECT_EQ(r.entities[0].points[0].x, 0.0);
            EXPECT_EQ(r.entities[0].points[0].z, 5.0);
            EXPECT_EQ(r.entities[1].type, "HATCH"); // not a POINT for its layer's name
            EXPECT_EQ(r.entities[2].type, "LINE");
            EXPECT_EQ(r.entities[2].points[1].x, 2.0);
        }
    }
}

TEST(DxfReader, BadInputEndsInAStatus) {
    const std::string entities =
        dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {10, "1"}, {20, "2"}});
    struct Case {
        const char* name;
        std::string bytes;
        DxfEntityReader::Status end;
    } cases[] = {
        {"empty file", "", DxfEntityReader::Status::Done},
        {"no entities section", dxf({{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "EOF"}}),
         DxfEntityReader::Status::Done},
        {"a catalogue", " 8  1==> ZOV\r\n 6 1 K1 1.0 2.0\r\n", DxfEntityReader::Status::NotDxf},
        {"odd group code", entities + "1x\nA\n", DxfEntityReader::Status::NotDxf},
        {"truncated inside ENTITIES", entities, DxfEntityReader::Status::Truncated},
        {"EOF without ENDSEC", entities + "0\nEOF\n", DxfEntityReader::Status::Done},
        {"truncated after a code line", entities + "0\n", DxfEntityReader::Status::Truncated},
        {"binary", std::string(kBinaryDxfSentinel) + "\x00\x00", DxfEntityReader::Status::Binary},
        {"endless line", std::string(1 << 20, 'A'), DxfEntityReader::Status::NotDxf},
        {"long value line", "0\n" + std::string(kMaxDxfLine + 1, 'x') + "\n",
         DxfEntityReader::Status::NotDxf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAll(c.bytes, 5).end, c.end) << c.name;
}

TEST(DxfReader, PolylineVerticesAndUtf8Strings) {
    const std::string bytes =
        dxf({{0, "SECTION"}, {2, "HEADER"},   {9, "$ACADVER"}, {1, "AC1032"},     {0, "ENDSEC"},
             {0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {8, "HUS"},        {66, "1"},
             {70, "1"},      {0, "VERTEX"},   {8, "HUS"},      {10, "1"},         {20, "1"},
             {70, "0"},      {0, "VERTEX"},   {8, "HUS"},      {10, "2"},         {20, "1"},
             {70, "0"},      {0, "SEQEND"},   {8, "ANDET"},    {0, "LWPOLYLINE"}, {8, "Sø"},
             {90, "2"},      {70, "1"},       {38, "4.5"},     {10, "1"},         {20, "2"},
             {10, "3"},      {20, "4"},       {0, "ENDSEC"},   {0, "EOF"}});
    const Read r = readAll(bytes);
    ASSERT_EQ(r.end, DxfEntityReader::Status::Done);
    ASSERT_EQ(r.entities.size(), 4u);
    EXPECT_FALSE(r.entities[1].sequenceEnd);
    EXPECT_TRUE(r.entities[2].sequenceEnd);
    EXPECT_TRUE(r.entities[2].closed); // from the head, whatever the vertices' flags say
    EXPECT_EQ(r.entities[2].layer, "HUS");
    EXPECT_EQ(r.entities[3].layer, "S\xf8");
    ASSERT_EQ(r.entities[3].vertices.size(), 2u);
    EXPECT_TRUE(r.entities[3].closed);
    EXPECT_EQ(r.entities[3].elevation, 4.5);
}

TEST(DxfReader, SecondEntitiesSectionAndMtext) {
    const std::string bytes =
        dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"},        {10, "1"},         {20, "2"},
             {0, "ENDSEC"},  {0, "SECTION"},  {2, "OBJECTS"},      {0, "POINT"},      {10, "8"},
             {20, "8"},      {0, "ENDSEC"},   {0, "SECTION"},      {2, "ENTITIES"},   {0, "MTEXT"},
             {10, "3"},      {20, "4"},       {3, "første del o"}, {1, "g \\Panden"}, {0, "ENDSEC"},
             {0, "EOF"}});
    const Read r = readAll(bytes, 3);
    ASSERT_EQ(r.end, DxfEntityReader::Status::Done);
    ASSERT_EQ(r.entities.size(), 2u);
    EXPECT_EQ(r.entities[1].type, "MTEXT");
    EXPECT_EQ(r.entities[1].longText, "første del og \\Panden"); // the chunks joined
}

TEST(DxfReader, PlainMtext) {
    const std::pair<const char*, const char*> cases[] = {
        {"Linie 1\\PLinie 2", "Linie 1 Linie 2"},
        {"{\\fArial|b1|i0|c0|p34;Fed} tekst", "Fed tekst"},
        {"\\A1;\\H2.5x;\\C3;Midt", "Midt"},
        {"\\Lunder\\l og \\Oover\\o", "under og over"},
        {"3\\S1^2; tomme, \\S3/4; og \\S5#8;", "31/2 tomme, 3/4 og 5/8"},
        {"\\\\sti\\{1\\}", "\\sti{1}"},
        {"\\U+00C5byh\\U+00F8j \\U+4E2D", "\xC5"
                                          "byh\xF8j ?"},
        {"45%%d %%p0,5 %%c10 100%%%", "45\xB0 \xB1"
                                      "0,5 \xD8"
                                      "10 100%"},
        {"a\\~b^Ic", "a b c"},
        {"ender i \\", "ender i \\"},
        {"\\H", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(plainMtext(in), out) << in;
}

TEST(DxfReaderFuzzReplay, SeedsCutAndMutated) {
    auto run = [](const std::string& s) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    for (std::size_t n = 0; n <= kDrawing.size(); ++n)
        run(kDrawing.substr(0, n));
    std::mt19937 random(20261215);
    const std::string alphabet =
        "0123456789 \r\n-.eE+SECTIONENTITIESENDSECPOLYLINEVERTEXSEQENDLWPOLYLINE";
    for (int k = 0; k < 3000; ++k) {
        std::string s = kDrawing;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const std::size_t at = random() % s.size();
            switch (random() % 3) {
            case 0:
                s[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                s.erase(at, random() % 16);
                break;
            default:
                s.insert(at, std::string(1 + random() % 4, static_cast<char>(random() % 256)));
                break;
            }
        }
        run(s);
    }
    SUCCEED();
}

} // namespace
