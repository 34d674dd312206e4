// Fuzz target of the text editor's file reading: any bytes as a file opened in the
// editor, as a catalogue and as an XML file, read whole and piece by piece (Windows-1252,
// UTF-8, UTF-16 by their marks). Both readings must give the same text, and saving the
// unchanged text must write the very bytes that were read, so no byte is lost.
#include "catedit/core/held_text.h"
#include "tests/support/fuzz_run.h"

using namespace zov::test_support::fuzz;
namespace catedit = zov::catedit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = bytesOf(data, size);
    for (const char* name : {"ind.pkt", "ind.xml"}) {
        const std::string file = runFile(name).string();
        writeBytes(file, bytes);
        const bool xml = catedit::isXmlKind(file);
        const catedit::HeldText held = catedit::decodeFileBytes(bytes, xml);
        std::string pieces;
        const auto read = catedit::readFileInPieces(
            file, xml, [&](std::size_t n) { pieces.reserve(n); },
            [&](std::string_view piece) { pieces.append(piece); }, 7);
        if (!read || read->encoding != held.encoding || pieces != held.utf8)
            fail(name, "the file read in pieces is not the file read whole");
        const catedit::EncodedText saved = catedit::encodeForSave(held.utf8, held.encoding);
        if (saved.lossy || saved.bytes != bytes)
            fail(name, "saving the unchanged text does not write the bytes that were read");
        std::string inPieces;
        bool lossy = false;
        catedit::encodeForSaveInPieces(
            held.utf8, held.encoding, lossy,
            [&](std::string_view piece) {
                inPieces.append(piece);
                return true;
            },
            5);
        if (lossy || inPieces != saved.bytes)
            fail(name, "saving in pieces does not write what saving whole writes");
    }
    return 0;
}
