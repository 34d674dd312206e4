#include "kuz/window/command_table.h"

#include <stdexcept>
#include <utility>

namespace zov::kuz::window {

std::string plainCaption(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

void CommandTable::add(Command command) {
    for (Command& c : m_rows) {
        if (c.id == command.id) {
            // Two built commands of one id are a slip of the families, found at start.
            if (c.run && command.run)
                throw std::logic_error("two commands with the id " + command.id);
            if (command.run)
                c.run = std::move(command.run);
            if (!command.shortcut.empty())
                c.shortcut = std::move(command.shortcut);
            if (command.checked)
                c.checked = std::move(command.checked);
            return;
        }
    }
    m_rows.push_back(std::move(command));
}

const Command* CommandTable::find(std::string_view id) const {
    for (const Command& c : m_rows)
        if (c.id == id)
            return &c;
    return nullptr;
}

const Command* CommandTable::findByCaption(std::string_view caption) const {
    // A built command before a planned one of the same caption in another menu.
    const std::string wanted = plainCaption(caption);
    const Command* planned = nullptr;
    for (const Command& c : m_rows) {
        if (plainCaption(c.caption) != wanted)
            continue;
        if (c.enabled())
            return &c;
        if (!planned)
            planned = &c;
    }
    return planned;
}

} // namespace zov::kuz::window
