#pragma once
// What a command family needs beside the frame. Its dialogs and windows belong to the Qt
// side, so a family declares its own port interface, the main form installs an
// implementation and tests install a fake; without one (a headless run) the family takes
// its defaults or refuses. A family's own state between clicks (a drawing session, the
// construction work) lives beside the frame the same way, created on first use, so that
// adding a family never touches the frame.

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace zov::kuz::window {

class FamilyPorts {
public:
    // Installs a port (not owned); nullptr removes it.
    template <class Port> void install(Port* port) {
        if (port)
            m_ports[std::type_index(typeid(Port))] = port;
        else
            m_ports.erase(std::type_index(typeid(Port)));
    }
    // The installed port of this kind, or nullptr.
    template <class Port> Port* find() const {
        const auto it = m_ports.find(std::type_index(typeid(Port)));
        return it == m_ports.end() ? nullptr : static_cast<Port*>(it->second);
    }

    // The family's own state, default-constructed on first use and owned here.
    template <class State> State& state() {
        auto& slot = m_states[std::type_index(typeid(State))];
        if (!slot)
            slot = std::make_shared<State>();
        return *static_cast<State*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, void*> m_ports;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
};

} // namespace zov::kuz::window
