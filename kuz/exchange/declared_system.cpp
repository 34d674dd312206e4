#include "kuz/exchange/declared_system.h"

#include "base/core/text.h"
#include "kuz/exchange/geo_transform.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "platform/cp1252.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace zov::kuz {

using namespace platform::literals;

namespace {

GeoTransform* g_importTransform = nullptr;

struct SrsDeleter {
    void operator()(void* h) const {
        OSRDestroySpatialReference(static_cast<OGRSpatialReferenceH>(h));
    }
};
using Srs = std::unique_ptr<void, SrsDeleter>;
struct CtDeleter {
    void operator()(void* h) const {
        OCTDestroyCoordinateTransformation(static_cast<OGRCoordinateTransformationH>(h));
    }
};
using Ct = std::unique_ptr<void, CtDeleter>;

OGRSpatialReferenceH srs(const Srs& s) {
    return static_cast<OGRSpatialReferenceH>(s.get());
}

// GDAL says what it cannot read on standard error; the reader says it in Danish.
struct QuietErrors {
    QuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~QuietErrors() { CPLPopErrorHandler(); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;
};

// The systems with no geodetic meaning: there is nothing to transform into.
bool isLocalSystem(const std::string& name) {
    return name.empty() || name == "LOK" || name == "LOKXY" || name == "SITE";
}

// The URN and URL forms of an srsName give their axes in the order of the system's
// definition, and so does "EPSG:n" from WFS 1.1 on (GML 3; map servers write 4326 latitude
// first there); GML 2's "EPSG:n" and the older ".../epsg.xml#n" put the easting first.
bool authorityAxisOrder(std::string_view srsName, DeclaredSystem::Form form) {
    if (form != DeclaredSystem::Form::GmlSrsName && form != DeclaredSystem::Form::Gml3SrsName)
        return false;
    const std::string lower = base::danishLowerCase(base::trimBlanks(srsName));
    if (lower.rfind("urn:", 0) == 0 || lower.find("/def/crs/") != std::string::npos)
        return true;
    return form == DeclaredSystem::Form::Gml3SrsName && lower.rfind("epsg:", 0) == 0;
}

// The older GML form ".../epsg.xml#n" as the code it names.
std::string userInput(std::string_view declaration) {
    std::string text = platform::cp1252ToUtf8(base::trimBlanks(declaration));
    const std::size_t hash = base::danishLowerCase(text).find("epsg.xml#");
    if (hash != std::string::npos)
        text = "EPSG:" + text.substr(hash + 9);
    return text;
}

// A URN names its system by authority and code, "urn:ogc:def:crs:EPSG::25832" (also without
// the version), or a compound of such parts, "urn:ogc:def:crs,crs:EPSG::25832,crs:...".
// PROJ reads one of any other shape as a name and searches every name of its database for
// it, a third of a second a declaration (seconds under the fuzzing build), where no system
// is named so.
bool urnOfNoCode(const std::string& text) {
    const std::string lower = base::danishLowerCase(text);
    if (lower.rfind("urn:", 0) != 0 || lower.rfind("urn:ogc:def:crs,", 0) == 0)
        return false;
    const auto parts = std::count(lower.begin(), lower.end(), ':') + 1;
    return lower.find(',') != std::string::npos || (parts != 6 && parts != 7);
}

// A letter, digit or underscore: what WKT keywords, authorities and codes are made of.
bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A WKT definition opens with its keyword and bracket ("PROJCS[", "GEOGCRS[").
bool opensAsWkt(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return false;
    std::size_t end = start;
    while (end < text.size() && isWordCharacter(text[end]))
        ++end;
    return end > start && end < text.size() && (text[end] == '[' || text[end] == '(');
}

// An authority's code ("EPSG:25832", "OGC:CRS84", "EPSG:25832+5799" with a height system),
// or the OGC's URN or URL of one; none that names a key of a PROJ string, which GDAL would
// take as one.
bool namesACode(const std::string& text) {
    const std::string lower = base::danishLowerCase(text);
    if (lower.find("+proj") != std::string::npos || lower.find("+init") != std::string::npos)
        return false;
    if (lower.rfind("urn:", 0) == 0)
        return !urnOfNoCode(text);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return true;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    const std::string_view code = std::string_view(text).substr(colon + 1);
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon),
                       isWordCharacter) &&
           std::all_of(code.begin(), code.end(),
                       [](char c) { return isWordCharacter(c) || c == '+'; });
}

// A declaration is read from its own text: never from a file or a network address it
// names, which a received file must not make the program open. So it is read as WKT or as
// a code and nothing else GDAL would take: a PROJ string makes PROJ open the files its
// +init and grid keys name, and a text GDAL took as a PROJ string or as ESRI's made PROJ
// search its whole database by name, a third of a second a file.
OGRErr readUserInput(OGRSpatialReferenceH s, const std::string& text) {
    if (opensAsWkt(text))
        return OGRSpatialReference::FromHandle(s)->importFromWkt(text.c_str());
    if (!namesACode(text))
        return OGRERR_UNSUPPORTED_SRS;
    const char* const options[] = {"ALLOW_NETWORK_ACCESS=NO", "ALLOW_FILE_ACCESS=NO", nullptr};
    return OGRSpatialReference::FromHandle(s)->SetFromUserInput(text.c_str(), options);
}

Srs parse(std::string_view declaration, DeclaredSystem::Form form) {
    const std::string text = userInput(declaration);
    Srs s(OSRNewSpatialReference(nullptr));
    const OGRErr read = form == DeclaredSystem::Form::MapInfoCoordSys
                            ? OSRImportFromMICoordSys(srs(s), text.c_str())
                            : readUserInput(srs(s), text);
    if (read != OGRERR_NONE)
        return nullptr;
    // Heights stay as the file has them: of a system with a height system (CityGML's
    // "EPSG:25832+5799") only the plane part is transformed.
    if (OSRIsCompound(srs(s)))
        OSRStripVertical(srs(s));
    OSRDemoteTo2D(srs(s), nullptr);
    OSRSetAxisMappingStrategy(srs(s), authorityAxisOrder(declaration, form)
                                          ? OAMS_AUTHORITY_COMPLIANT
                                          : OAMS_TRADITIONAL_GIS_ORDER);
    return s;
}

Srs projectSrs(const std::string& epsg) {
    if (epsg == "-")
        return nullptr;
    Srs s(OSRNewSpatialReference(nullptr));
    if (OSRSetFromUserInput(srs(s), epsg.c_str()) != OGRERR_NONE)
        return nullptr;
    OSRSetAxisMappingStrategy(srs(s), OAMS_TRADITIONAL_GIS_ORDER);
    return s;
}

// Whether PROJ's database may name an object `name` (exactly, or by an alias). A match of
// full confidence needs such a name: for any other name the search over every system of the
// database took a quarter of a second a file, some seconds under the fuzzing build, to find
// matches of lesser confidence, which a named system does not take. True when the database
// cannot be asked.
bool databaseMayHoldName(const char* name, const PJ_TYPE* types = nullptr, int typeCount = 0,
                         bool approximately = false) {
    struct Context {
        PJ_CONTEXT* c = proj_context_create();
        ~Context() { proj_context_destroy(c); }
    };
    thread_local const Context context; // a context serves one thread at a time
    PJ_OBJ_LIST* found = proj_create_from_name(context.c, nullptr, name, types, typeCount,
                                               approximately, 1, nullptr);
    if (!found)
        return true;
    const bool held = proj_list_get_count(found) > 0;
    proj_list_destroy(found);
    return held;
}

// Whether an unnamed system may match one of the database at 70 or more, which asks for
// its datum: a datum PROJ's database names nothing like (MapInfo's own datums of given
// parameters, "MIF 9999,...", or a damaged name) matches none, and the search over every
// system of its ellipsoid and projection with their transformations took up to half a
// second a file. GDAL writes the database's datum names with underscores, so the name is
// looked up as PROJ compares names, approximately.
bool datumMayBeHeld(OGRSpatialReferenceH s) {
    const char* datum = OSRGetAttrValue(s, "DATUM", 0);
    if (!datum || !*datum)
        return true;
    const PJ_TYPE frames[] = {PJ_TYPE_GEODETIC_REFERENCE_FRAME,
                              PJ_TYPE_DYNAMIC_GEODETIC_REFERENCE_FRAME};
    return databaseMayHoldName(datum, frames, 2, true);
}

// The system's name with the code that identifies it, where one does (a .prj names none:
// PROJ's best match of full confidence gives it; a MapInfo system has no name at all, and
// a match that PROJ finds equivalent but for the name, 70 and up, lends it its own).
std::string nameOf(OGRSpatialReferenceH s) {
    const char* name = OSRGetName(s);
    std::string text = platform::utf8ToCp1252(name ? name : "");
    if (text == "unnamed")
        text.clear();
    const char* authority = OSRGetAuthorityName(s, nullptr);
    const char* code = OSRGetAuthorityCode(s, nullptr);
    std::string identified;
    if (authority && code) {
        identified = std::string(authority) + ":" + code;
    } else if (text.empty() ? datumMayBeHeld(s) : databaseMayHoldName(name)) {
        int count = 0;
        int* confidence = nullptr;
        OGRSpatialReferenceH* matches = OSRFindMatches(s, nullptr, &count, &confidence);
        for (int i = 0; matches && i < count && identified.empty(); ++i) {
            if (confidence[i] != 100 && !(text.empty() && confidence[i] >= 70))
                continue;
            const char* a = OSRGetAuthorityName(matches[i], nullptr);
            const char* c = OSRGetAuthorityCode(matches[i], nullptr);
            if (a && c)
                identified = std::string(a) + ":" + c;
            const char* n = OSRGetName(matches[i]);
            if (text.empty() && n)
                text = platform::utf8ToCp1252(n);
        }
        OSRFreeSRSArray(matches);
        CPLFree(confidence);
    }
    if (!identified.empty())
        text += std::string(text.empty() ? "" : " ") + "(" + identified + ")";
    return text.empty() ? std::string("uden navn") : text;
}

// nameOf by the declaration's text: a table read again, or a file of many features each
// declaring its system, asks PROJ's database once. A few texts serve a run of imports.
std::string cachedNameOf(const std::string& declaration, DeclaredSystem::Form form,
                         OGRSpatialReferenceH s) {
    thread_local std::map<std::pair<std::string, DeclaredSystem::Form>, std::string> names;
    const auto key = std::make_pair(declaration, form);
    if (const auto found = names.find(key); found != names.end())
        return found->second;
    if (names.size() >= 32)
        names.clear();
    return names[key] = nameOf(s);
}

// The same system with the same axes: nothing to do for each point.
bool sameSystem(OGRSpatialReferenceH from, OGRSpatialReferenceH to) {
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=NO", nullptr};
    return OSRIsSameEx(from, to, options) != 0;
}

} // namespace

GeoTransform& importGeoTransform() {
    static LibraryGeoTransform library;
    return g_importTransform ? *g_importTransform : library;
}

void setImportGeoTransform(GeoTransform* transform) {
    g_importTransform = transform;
}

std::string projectSystemName(const ModelSettings& project) {
    const std::string name = base::trimBlanks(project.coordinateSystemName);
    if (name.empty())
        return "lokalt";
    if (name == "UTM")
        return name + base::trimBlanks(project.zone);
    return name;
}

std::string untransformedText(const std::string& file, int objects) {
    return std::to_string(objects) + " objekt(er) i " + file +
           std::string(" kunne ikke omregnes til projektets koordinatsystem og er sprunget "
                       "over."_cp);
}

struct DeclaredSystem::State {
    enum class Route { Plain, Proj, Library, Refused };
    enum class Refusal { None, Unknown, LocalProject, NoTransformation, NoLibrary };
    Route route = Route::Plain;
    Refusal refusal = Refusal::None;
    std::string name, declaration, project;
    Srs from, to;
    Ct transformation; // Proj: into the project's system; Library: into WGS84 degrees
    std::unique_ptr<TransformSession> session;

    // The reader reports the objects it skipped; the session says nothing of its own.
    ~State() {
        if (session)
            session->takeFailures();
    }
    void refuse(Refusal why) {
        route = Route::Refused;
        refusal = why;
        transformation.reset();
        session.reset();
    }
    bool transformTo(OGRSpatialReferenceH target) {
        if (sameSystem(srs(from), target))
            return true;
        transformation.reset(OCTNewCoordinateTransformation(srs(from), target));
        return transformation != nullptr;
    }
};

DeclaredSystem::DeclaredSystem() : m_state(std::make_unique<State>()) {}

DeclaredSystem::~DeclaredSystem() = default;

DeclaredSystem::DeclaredSystem(const ModelSettings& project, std::string_view declaration,
                               Form form)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.declaration = base::trimBlanks(declaration);
    s.project = projectSystemName(project);
    if (s.declaration.empty())
        return;
    const QuietErrors quiet;
    s.from = parse(s.declaration, form);
    if (!s.from) {
        s.name = s.declaration.substr(0, 80);
        s.refuse(State::Refusal::Unknown);
        return;
    }
    if (OSRIsLocal(srs(s.from)) || (!OSRIsGeographic(srs(s.from)) && !OSRIsProjected(srs(s.from))))
        return; // a non-earth system: its numbers are the project's own
    s.name = cachedNameOf(s.declaration, form, srs(s.from));
    const std::string system = base::trimBlanks(project.coordinateSystemName);
    if (isLocalSystem(system)) {
        if (OSRIsGeographic(srs(s.from)))
            s.refuse(State::Refusal::LocalProject);
        return; // metres into a local system: as they stand
    }
    s.to = projectSrs(epsgCodeForSystem(system, project.zone));
    if (s.to) {
        if (!s.transformTo(srs(s.to)))
            s.refuse(State::Refusal::NoTransformation);
        else if (s.transformation)
            s.route = State::Route::Proj;
        return;
    }
    // A Danish system without a code PROJ knows: through WGS84 and the library.
    s.to = projectSrs("EPSG:4326");
    if (!s.to || !s.transformTo(srs(s.to))) {
        s.refuse(State::Refusal::NoTransformation);
        return;
    }
    s.session = std::make_unique<TransformSession>(
        importGeoTransform(), systemLabel(system, project.zone), projectGeoidFolder());
    if (!s.session->ok())
        s.refuse(State::Refusal::NoLibrary);
    else
        s.route = State::Route::Library;
}

std::string wgsFileRefusal(const std::string& label, const std::string& file) {
    ModelSettings project;
    project.coordinateSystemName = base::danishUpperCase(base::trimBlanks(label));
    if (!isLocalSystem(project.coordinateSystemName))
        return {};
    return DeclaredSystem(project, "EPSG:4326", DeclaredSystem::Form::Text).refusalText(file);
}

bool DeclaredSystem::refused() const {
    return m_state->route == State::Route::Refused;
}

bool DeclaredSystem::transforms() const {
    return m_state->route == State::Route::Proj || m_state->route == State::Route::Library;
}

const std::string& DeclaredSystem::name() const {
    return m_state->name;
}

std::string DeclaredSystem::refusalText(const std::string& file) const {
    const State& s = *m_state;
    const std::string tail = std::string(": filen er ikke indlæst."_cp);
    switch (s.refusal) {
    case State::Refusal::Unknown:
        return "Filen " + file + " har et koordinatsystem, som ikke kendes (" + s.name + ")" + tail;
    case State::Refusal::LocalProject:
        return "Filen " + file + " har geografiske koordinater (" + s.name +
               "), og projektets koordinatsystem (" + s.project + ") er lokalt" + tail;
    case State::Refusal::NoLibrary:
    case State::Refusal::NoTransformation:
        return "Filen " + file + " har koordinatsystemet " + s.name +
               ", som ikke kan omregnes til projektets (" + s.project + ")" + tail;
    case State::Refusal::None:
        break;
    }
    return {};
}

bool DeclaredSystem::place(double& x, double& y) {
    State& s = *m_state;
    switch (s.route) {
    case State::Route::Plain:
        return true;
    case State::Route::Refused:
        return false;
    case State::Route::Proj:
    case State::Route::Library:
        break;
    }
    double a = x, b = y;
    if (s.transformation &&
        !OCTTransform(static_cast<OGRCoordinateTransformationH>(s.transformation.get()), 1, &a, &b,
                      nullptr))
        return false;
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    if (s.route == State::Route::Library) {
        double xp = 0, yp = 0, zp = 0;
        if (!s.session->fromGeographic(a, b, 0, xp, yp, zp))
            return false;
        a = -xp;
        b = yp;
    }
    x = a;
    y = b;
    return true;
}

} // namespace zov::kuz
