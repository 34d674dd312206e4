// The catalogue sink holds the last records back so that the last one can be given
// back: a record reaches the file only once more than the hold-back follow it, in the
// order added, and a given-back record never reaches it. Random runs are checked
// against a plain queue model of that rule, so the ring of slots keeps it however
// often it wraps.
#include "complib/files.h"
#include "complib/run_setup.h"
#include "complib/run_state.h"
#include "host_run.h"
#include "zovconv/catalogue_sink.h"

#include <array>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace zov::zovconv::testing {
namespace {

constexpr int kChannel = 40;

class CatalogueSinkTest : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        complib::_getpar_(dir.string());
        int status = 0;
        complib::_opfile_(kChannel, path("out.obs"), complib::kModeOpenOrCreate, status);
        ASSERT_TRUE(complib::isChannelOpen(kChannel));
    }
    void TearDown() override {
        complib::closeAllChannels();
        ProjectFixture::TearDown();
    }
    std::vector<int> written;
    auto writer(int record) {
        return [this, record] {
            written.push_back(record);
            return true;
        };
    }
};

TEST_F(CatalogueSinkTest, OnlyRecordsStillHeldAreGivenBack) {
    {
        CatalogueSink sink(kChannel, 2);
        sink.add(CatalogueSink::kHeader, writer(0));
        EXPECT_FALSE(sink.giveBack()) << "the header is never given back";
        EXPECT_EQ(sink.lastRecordCode(), CatalogueSink::kHeader);
        sink.add(6, writer(1));
        sink.add(4, writer(2));
        EXPECT_EQ(written, (std::vector<int>{0}));
        EXPECT_EQ(sink.lastRecordCode(), 4);
        EXPECT_TRUE(sink.giveBack());
        EXPECT_EQ(sink.lastRecordCode(), 6);
        sink.add(4, writer(3));
        sink.add(8, writer(4)); // record 1 is on its way to the file now
        EXPECT_EQ(written, (std::vector<int>{0, 1}));
        EXPECT_TRUE(sink.giveBack());
        EXPECT_TRUE(sink.giveBack());
        EXPECT_FALSE(sink.giveBack());
        EXPECT_EQ(sink.lastRecordCode(), 0);
        sink.add(2, writer(5));
    } // the sink writes what it holds when it goes
    EXPECT_EQ(written, (std::vector<int>{0, 1, 5}));
}

TEST_F(CatalogueSinkTest, ExtrasLargeWritersAndFailedWrites) {
    CatalogueSink sink(kChannel, 1);
    RecordExtras extras;
    extras.reals = {1.5, 2.5, 3.5};
    extras.integers = {7, 8};
    std::array<double, 3> seen{};
    sink.add(6, extras, [&seen] { seen = complib::runState().extraReals; });
    // A writer too large for a slot is kept aside and still written, once.
    std::array<char, 4096> large{};
    large[4095] = 'x';
    int largeWrites = 0;
    sink.add(8, [large, &largeWrites] {
        largeWrites += large[4095] == 'x';
        return true;
    });
    EXPECT_EQ(seen, extras.reals);
    EXPECT_FALSE(sink.writeFailed());
    // What a writer with extras answers is not looked at; the other kind reports.
    sink.add(4, RecordExtras{}, [] { return false; });
    EXPECT_FALSE(sink.writeFailed());
    sink.add(8, [] { return false; });
    sink.flush();
    EXPECT_EQ(largeWrites, 1);
    EXPECT_TRUE(sink.writeFailed());
}

TEST_F(CatalogueSinkTest, NothingIsWrittenToAChannelThatIsNotOpen) {
    CatalogueSink sink(kChannel + 1, 1);
    sink.add(6, writer(1));
    sink.add(6, writer(2));
    sink.flush();
    EXPECT_TRUE(written.empty());
}

TEST_F(CatalogueSinkTest, RandomRunsFollowTheQueueModel) {
    std::mt19937 random(20261216);
    for (const std::size_t holdBack : {1u, 3u, 64u}) {
        written.clear();
        std::vector<int> expected;
        std::deque<int> model;
        {
            CatalogueSink sink(kChannel, holdBack);
            for (int record = 1; record <= 5000; ++record) {
                if (random() % 4 == 0) {
                    const bool held = !model.empty();
                    EXPECT_EQ(sink.giveBack(), held);
                    if (held)
                        model.pop_back();
                    continue;
                }
                // Captures of different sizes share the slots.
                if (record % 2)
                    sink.add(record % 100, writer(record));
                else
                    sink.add(
                        record % 100, RecordExtras{},
                        [this, record, text = std::string(40, 'p')] { written.push_back(record); });
                model.push_back(record);
                while (model.size() > holdBack) {
                    expected.push_back(model.front());
                    model.pop_front();
                }
                ASSERT_EQ(written, expected) << "hold-back " << holdBack << ", record " << record;
            }
        }
        expected.insert(expected.end(), model.begin(), model.end());
        EXPECT_EQ(written, expected) << "hold-back " << holdBack;
    }
}

} // namespace
} // namespace zov::zovconv::testing
