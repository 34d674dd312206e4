/*
 * Stores scene objects in one vector per kind, bounded by a constant table that also supplies
 * class names and message texts. When add refuses an object it returns null and remembers the
 * kind, from which a caller can build the message with capacityReachedText.
 */
#include "viewer3d/core/scene_objects.h"

#include "platform/cp1252.h"

using namespace zov::platform::literals;

namespace zov::viewer3d {

namespace {

// Rows are picked by the enum's numeric value, so their order must match ObjectKind.
struct KindInfo {
    int capacity;
    const char* className;
    const char* text; // UTF-8 source; converted where shown
};

// Capacities of the object tables; the temporary tables hold 100 of which 99 are used.
constexpr std::array<KindInfo, objectKindCount> kinds{{
    {100000, "TGLPolygon", "flader"},
    {100000, "TGLMultiPolygon", "flader med huller"},
    {50000, "TGLLines", "linjer"},
    {99, "TGLLines", "midlertidige linjer"},
    {99, "TGLCube", "midlertidige punkter"},
    {50000, "TGLLines", "fladekanter"},
    {100000, "TGLCube", "kasser"},
    {50, "TGLPoints", "punktskyer"},
    {10000, "TGLSphere", "kugler"},
    {50, "TGLSphere", "ild-objekter"},
    {50000, "TGLPlane", "planer"},
    {1000, "TGLMesh", "mesh-flader"},
    {100, "TGLMesh", "flade-grupper"},
    {50000, "TGLPipe", "rør"},
    {500, "TGLFreeForm", "symboler"},
    {500, "TGLArrowLine", "pile"},
    {500, "TGLFlatText", "tekster"},
    {500, "TGLSpaceText", "3D-tekster"},
}};

} // namespace

int objectCapacity(ObjectKind kind) {
    return kinds[static_cast<std::size_t>(kind)].capacity;
}
const char* objectClassName(ObjectKind kind) {
    return kinds[static_cast<std::size_t>(kind)].className;
}
const char* objectKindText(ObjectKind kind) {
    return kinds[static_cast<std::size_t>(kind)].text;
}

Colour colourOfWindows(unsigned value) {
    // Red is the lowest byte: 0x0000FF gives r = 1, g = 0, b = 0. The top byte is ignored.
    return Colour{static_cast<float>(value & 0xFFu) / 255.0f,
                  static_cast<float>((value >> 8) & 0xFFu) / 255.0f,
                  static_cast<float>((value >> 16) & 0xFFu) / 255.0f, 1.0f};
}

SceneObjects::SceneObjects() = default;

SceneObject* SceneObjects::add(ObjectKind kind, int limit) {
    auto& objects = table(kind);
    // A negative limit means the full capacity, and a larger one is cut back: 200 for Fire still
    // gives 50. Zero refuses every object.
    const int capacity = limit >= 0 ? std::min(limit, objectCapacity(kind)) : objectCapacity(kind);
    if (static_cast<int>(objects.size()) >= capacity) {
        // Keeps the first kind refused; later refusals don't replace it until the flag is cleared.
        if (!m_capacityReached)
            m_capacityReached = kind;
        return nullptr;
    }
    SceneObject& object = objects.emplace_back();
    object.kind = kind;
    object.builtHeightScale = heightScale;
    // The pointer refers into a vector, so a later add of the same kind may move the object, and
    // clearing the table ends it. Finish using it before then.
    return &object;
}

void SceneObjects::freeObjects() {
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        const auto kind = static_cast<ObjectKind>(i);
        if (kind != ObjectKind::TempLine && kind != ObjectKind::TempPoint)
            m_tables[i].clear();
    }
    // Resetting lets the next build record its own first full table.
    m_capacityReached.reset();
}

void SceneObjects::freeAll() {
    for (auto& objects : m_tables)
        objects.clear();
    m_capacityReached.reset();
}

// The limit is passed in because add doesn't record which limit applied.
std::string capacityReachedText(ObjectKind kind, int limit) {
    std::string text = std::string("Der er ikke plads til flere "_cp);
    // The kind names are plain ASCII except "rør".
    const std::string kindText =
        kind == ObjectKind::Pipe ? std::string("rør"_cp) : objectKindText(kind);
    // Pieces without _cp are plain ASCII, whose bytes are the same in Windows-1252.
    return text + kindText + " i 3D-scenen (" + std::string("højst "_cp) + std::to_string(limit) +
           "). Resten vises ikke.";
}

} // namespace zov::viewer3d
