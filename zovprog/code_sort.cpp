#include "zovprog/code_sort.h"

#include "complib/reference_points.h"
#include "complib/run_state.h"
#include "complib/text.h"

#include <algorithm>
#include <numeric>

namespace zov::zovprog {

using namespace zov::complib;

std::string codeSortKey(std::string_view code, char type, int length, char missingMarker) {
    const std::string c = fixedText(code, 10);
    if (c.front() == missingMarker)
        return fixedText("9999999999", 20);
    const std::size_t k = static_cast<std::size_t>(std::clamp(length, 0, 9));
    std::string key;
    switch (type) {
    case '1':
        key = std::string(1, c[k]) + c.substr(0, k);
        break;
    case '2':
        key = c.substr(0, k + 3);
        break;
    case '3': {
        const std::size_t dot = c.find('.');
        if (dot != std::string::npos && dot >= 1)
            key = "LBNR" + (dot + 1 < c.size() ? std::string(1, c[dot + 1]) : std::string(" ")) +
                  c.substr(0, dot);
        else
            key = c;
        break;
    }
    default:
        key = c;
        break;
    }
    key = fixedText(key, 20);
    _stgbln_(key);
    return key;
}

void _sort_codes_(std::int32_t first, std::int32_t last, std::vector<PointExtras>& extras) {
    if (last - first < 2 || first < 0 || last > kReferenceCapacity)
        return;
    const RunState& state = runState();
    const char type = state.parameters.text(70).empty() ? '1' : state.parameters.text(70).front();
    int length = state.parameters.text(11).empty() ? 0 : state.parameters.text(11).front() - '0';
    if (length < 0 || length > 9)
        length = 0;
    const std::string filler = std::string(state.filler());
    const char marker = filler.empty() ? '-' : filler.front();

    ReferencePoints& table = referencePoints();
    const std::size_t from = static_cast<std::size_t>(first), to = static_cast<std::size_t>(last);
    if (extras.size() < to)
        extras.resize(to);
    std::vector<std::string> keys;
    std::vector<std::size_t> order(to - from);
    std::iota(order.begin(), order.end(), from);
    for (std::size_t i = from; i < to; ++i)
        keys.push_back(codeSortKey(table.codes[i], type, length, marker));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a - from] < keys[b - from]; });
    auto permute = [&](auto& array) {
        std::vector<std::decay_t<decltype(array[0])>> moved;
        moved.reserve(order.size());
        for (std::size_t i : order)
            moved.push_back(std::move(array[i]));
        for (std::size_t i = 0; i < moved.size(); ++i)
            array[from + i] = std::move(moved[i]);
    };
    permute(table.first);
    permute(table.second);
    permute(table.third);
    permute(table.pointNumbers);
    permute(table.codes);
    permute(table.origins);
    permute(extras);
}

} // namespace zov::zovprog
