#pragma once
// The output catalogue of a raw-data import, with "give back the last line": a
// converter may take back the record written last so that the next one replaces it.
// Records are held back a few lines before they reach the file, so giving one back
// never has to reposition the file, and the caller can ask what the last record is
// before it replaces it (a header comment, station or point is never replaced by an
// observation it was not meant for).
//
// A record is a call of one of complib's record writers, made when the record is
// committed; the record extras it needs are carried with it. Nothing is written
// while the channel is not open (a name "-" or a file that could not be opened).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace zov::zovconv {

// The record extras of `_poi2_` that the point and observation writers add.
struct RecordExtras {
    std::array<double, 3> reals{-999.999, -999.999, -999.999};
    std::array<std::int32_t, 2> integers{-999, -999};
};

class CatalogueSink {
public:
    // The record code of the catalogue header (the two header comments and the
    // raw-file comment), which nothing gives back.
    static constexpr int kHeader = -1;

    explicit CatalogueSink(int channel, std::size_t holdBack = 64);
    ~CatalogueSink();
    CatalogueSink(const CatalogueSink&) = delete;
    CatalogueSink& operator=(const CatalogueSink&) = delete;

    // Adds a record; `write` writes its line(s) and answers false on a failed write.
    void add(int recordCode, std::function<bool()> write);
    // The same with the extras set in the run state while it writes.
    void add(int recordCode, const RecordExtras& extras, std::function<void()> write);
    // Record code of the last record that can still be given back; 0 when none.
    int lastRecordCode() const;
    // Takes back the last record; false when there is none to take (the header or
    // records already on their way to the file).
    bool giveBack();
    // Writes every record held back.
    void flush();
    // True once a record written by `add(code, write)` reported a failed write.
    bool writeFailed() const { return m_failed; }

private:
    // A record with extras keeps them beside its writer, so it is not wrapped in a
    // second function object.
    struct Pending {
        int code;
        std::function<bool()> write;
        std::function<void()> writeWithExtras;
        RecordExtras extras;
    };
    void commit(Pending& pending);

    int m_channel;
    std::size_t m_holdBack;
    std::deque<Pending> m_pending;
    bool m_failed = false;
};

} // namespace zov::zovconv
