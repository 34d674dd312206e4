// Every writer that replaces a file in a folder others may write to keeps to one rule:
// nothing planted beside the target is written through (the temporary file is created
// exclusively under a fresh name), and a link another user put in place of the target is
// refused with the target's name, the file it points to left as it was. One table over
// the atomic writer's forms, the design-file export, the editor's PDF print, the catalogue
// editor's PDF print and the editor's picture files.

#include "cadconv/dgn_writer.h"
#include "catedit/ui/edit_form.h"
#include "kuz/exchange/ui/print_job.h"
#include "kuz/model/model.h"
#include "kuz/model/render/bitmap_files.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "tests/support/program_run.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zov;
using zov::test_support::readFile;
using zov::test_support::writeFile;

namespace {

// Writes the file `target`; false (with the message in `error` where the writer has one)
// when it refuses.
using Writer = std::function<bool(const std::string& target, std::string& error)>;

struct Row {
    const char* name;
    const char* file;
    Writer write;
};

std::vector<Row> writers() {
    return {
        {"writeFileAtomically", "punkter.pkt",
         [](const std::string& t, std::string& e) {
             return platform::writeFileAtomically(t, " 6 1 K1 1.0 2.0\r\n", &e);
         }},
        {"AtomicFileWriter", "punkter.pkt",
         [](const std::string& t, std::string& e) {
             platform::AtomicFileWriter w(t);
             const bool ok = w.open() && w.append(" 6 1 ") && w.append("K1\r\n") && w.commit();
             e = w.error();
             return ok;
         }},
        {"design file", "tegning.dgn",
         [](const std::string& t, std::string&) {
             cadconv::DgnWordStream words;
             words.endDesign();
             return words.save(t);
         }},
        {"kuz print to PDF", "ark.pdf",
         [](const std::string& t, std::string& e) {
             kuz::Model model;
             model.view.views[1] = {-600, 5900, -400, 6100, 0};
             model.view.curView = 1;
             model.view.initTrans();
             kuz::PrintArea area;
             area.areaDefined = true;
             area.centre = {-500, 6000};
             area.halfWidth = area.halfHeight = 50;
             area.scaleDenominator = 1000;
             kuz::ui::PrintJob job{&model, &area, {}, {}};
             return kuz::ui::printToPdf(t, job, &e);
         }},
        {"catalogue editor PDF", "katalog.pdf",
         [](const std::string& t, std::string&) {
             catedit::TEditForm form;
             form.setTextUtf8(" 8 linje 1\r\n");
             return form.printToPdf(QString::fromStdString(t));
         }},
        {"kuz picture", "kort.png",
         [](const std::string& t, std::string&) {
             QImage picture(4, 4, QImage::Format_RGB32);
             picture.fill(Qt::white);
             return kuz::render::saveBitmapFile(t, picture);
         }},
    };
}

// A link in place of `target` to `victim` that is not this user's: given to the user
// nobody when the test runs as root (as in CI). An ordinary user cannot give a link away,
// so there `target` becomes a link of root's from the system and `victim` its file.
bool plantForeignLink(fs::path& target, fs::path& victim) {
    if (::geteuid() == 0) {
        fs::create_symlink(victim, target);
        return ::lchown(target.c_str(), 65534, 65534) == 0;
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/etc", ec)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid == 0 &&
            fs::is_regular_file(entry.path(), ec)) {
            target = entry.path();
            victim = fs::canonical(target, ec);
            return !ec;
        }
    }
    return false;
}

} // namespace

class ReplacedFiles : public QObject {
    Q_OBJECT

private slots:
    void plantedLinksBesideTheTargetAreNeverWrittenThrough();
    void aLinkOfAnotherUserInPlaceOfTheTargetIsRefused();
};

void ReplacedFiles::plantedLinksBesideTheTargetAreNeverWrittenThrough() {
    for (const Row& row : writers()) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString(), target = folder / row.file;
        const fs::path victim = folder / "udenfor" / "root.txt";
        fs::create_directories(victim.parent_path());
        writeFile(victim, "uberørt\n");
        // The names the temporary files once had, fixed and guessable.
        const std::string name = row.file;
        for (const std::string& planted :
             {"." + name + "." + std::to_string(::getpid()),
              ".#" + name + "." + std::to_string(::getpid()), name + ".part", "." + name + ".tmp"})
            fs::create_symlink(victim, folder / planted);
        std::string error;
        QVERIFY2(row.write(target.string(), error), (std::string(row.name) + ": " + error).c_str());
        QVERIFY2(readFile(victim) == "uberørt\n", row.name);
        QVERIFY2(fs::is_regular_file(fs::symlink_status(target)) && fs::file_size(target) > 0,
                 row.name);
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
            ++entries;
        QVERIFY2(entries == 6, row.name); // the target, the folder outside, the four links
    }
}

void ReplacedFiles::aLinkOfAnotherUserInPlaceOfTheTargetIsRefused() {
    for (const Row& row : writers()) {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        fs::path target = folder / row.file, victim = folder / "udenfor" / "root.txt";
        fs::create_directories(victim.parent_path());
        writeFile(victim, "uberørt\n");
        QVERIFY(plantForeignLink(target, victim));
        const std::string before = readFile(victim);
        std::string error;
        QVERIFY2(!row.write(target.string(), error), row.name);
        QVERIFY2(readFile(victim) == before, row.name);
        QVERIFY2(fs::is_symlink(target), row.name);
        if (!error.empty())
            QVERIFY2(error == "Filen " + platform::pathToText(target.string()) +
                                  " kan ikke gemmes ! (linket tilh\xF8rer en anden bruger)",
                     error.c_str());
    }
}

QTEST_MAIN(ReplacedFiles)
#include "test_replaced_files.moc"
