// The incremental convex hull of O'Rourke ("Computational Geometry in C", chull): exact
// integer coordinates make the visibility test robust, circular lists of vertices,
// edges and faces make each insertion local. Chosen because the hull must be exact for
// the few hundred points of a surveyed object, where its O(n^2) worst case is no issue.
#include "kuz/terrain/convex_hull.h"

#include "base/core/number_format.h"
#include "base/core/text.h"
#include "kuz/model/model.h"
#include "kuz/model/model_tools.h"
#include "platform/ui_port.h"

#include <cmath>
#include <deque>

namespace zov::kuz {

namespace {

struct Edge;
struct Face;

struct Vertex {
    long long v[3] = {0, 0, 0};
    int vnum = 0;
    Edge* duplicate = nullptr;
    bool onhull = false;
    bool mark = false; // processed
    Vertex* next = nullptr;
    Vertex* prev = nullptr;
};

struct Edge {
    Face* adjface[2] = {nullptr, nullptr};
    Vertex* endpts[2] = {nullptr, nullptr};
    Face* newface = nullptr;
    bool remove = false;
    Edge* next = nullptr;
    Edge* prev = nullptr;
};

struct Face {
    Edge* edge[3] = {nullptr, nullptr, nullptr};
    Vertex* vertex[3] = {nullptr, nullptr, nullptr};
    bool visible = false;
    Face* next = nullptr;
    Face* prev = nullptr;
};

template <class T> void addToList(T*& head, T* p) {
    if (head) {
        p->next = head;
        p->prev = head->prev;
        head->prev = p;
        p->prev->next = p;
    } else {
        head = p;
        head->next = head->prev = p;
    }
}

template <class T> void removeFromList(T*& head, T* p) {
    if (head) {
        if (head == head->next)
            head = nullptr;
        else if (p == head)
            head = head->next;
        p->next->prev = p->prev;
        p->prev->next = p->next;
    }
}

class Hull {
public:
    Vertex* vertices = nullptr;
    Edge* edges = nullptr;
    Face* faces = nullptr;

    Vertex* makeVertex() {
        Vertex* v = &m_vertices.emplace_back();
        addToList(vertices, v);
        return v;
    }

    // False when every point lies on one line.
    bool doubleTriangle(bool& coplanar) {
        Vertex* v0 = vertices;
        while (collinear(v0, v0->next, v0->next->next)) {
            v0 = v0->next;
            if (v0 == vertices)
                return false;
        }
        Vertex* v1 = v0->next;
        Vertex* v2 = v1->next;
        v0->mark = v1->mark = v2->mark = true;
        Face* f0 = makeFace(v0, v1, v2, nullptr);
        Face* f1 = makeFace(v2, v1, v0, f0);
        // The two faces share their edges: all of f0's links first, then f1's, which
        // leaves every edge between f1 (adjface 0) and f0 (adjface 1).
        for (int i = 0; i < 3; ++i)
            f0->edge[i]->adjface[1] = f1;
        for (int i = 0; i < 3; ++i)
            f1->edge[i]->adjface[1] = f0;
        Vertex* v3 = v2->next;
        coplanar = false;
        while (volumeSign(f0, v3) == 0) {
            v3 = v3->next;
            if (v3 == v0) {
                coplanar = true;
                return true;
            }
        }
        vertices = v3;
        return true;
    }

    void constructHull() {
        Vertex* v = vertices;
        do {
            Vertex* vnext = v->next;
            if (!v->mark) {
                v->mark = true;
                addOne(v);
                cleanUp(vnext);
            }
            v = vnext;
        } while (v != vertices);
    }

private:
    static bool collinear(const Vertex* a, const Vertex* b, const Vertex* c) {
        const long long ux = b->v[0] - a->v[0], uy = b->v[1] - a->v[1], uz = b->v[2] - a->v[2];
        const long long wx = c->v[0] - a->v[0], wy = c->v[1] - a->v[1], wz = c->v[2] - a->v[2];
        return uy * wz - uz * wy == 0 && uz * wx - ux * wz == 0 && ux * wy - uy * wx == 0;
    }

    static int volumeSign(const Face* f, const Vertex* p) {
        const double ax = double(f->vertex[0]->v[0] - p->v[0]),
                     ay = double(f->vertex[0]->v[1] - p->v[1]),
                     az = double(f->vertex[0]->v[2] - p->v[2]);
        const double bx = double(f->vertex[1]->v[0] - p->v[0]),
                     by = double(f->vertex[1]->v[1] - p->v[1]),
                     bz = double(f->vertex[1]->v[2] - p->v[2]);
        const double cx = double(f->vertex[2]->v[0] - p->v[0]),
                     cy = double(f->vertex[2]->v[1] - p->v[1]),
                     cz = double(f->vertex[2]->v[2] - p->v[2]);
        const double vol =
            ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
        return vol > 0.5 ? 1 : vol < -0.5 ? -1 : 0;
    }

    Edge* makeNullEdge() {
        Edge* e = &m_edges.emplace_back();
        addToList(edges, e);
        return e;
    }

    Face* makeNullFace() {
        Face* f = &m_faces.emplace_back();
        addToList(faces, f);
        return f;
    }

    Face* makeFace(Vertex* v0, Vertex* v1, Vertex* v2, Face* fold) {
        Edge *e0, *e1, *e2;
        if (!fold) {
            e0 = makeNullEdge();
            e1 = makeNullEdge();
            e2 = makeNullEdge();
        } else {
            e0 = fold->edge[2];
            e1 = fold->edge[1];
            e2 = fold->edge[0];
        }
        e0->endpts[0] = v0;
        e0->endpts[1] = v1;
        e1->endpts[0] = v1;
        e1->endpts[1] = v2;
        e2->endpts[0] = v2;
        e2->endpts[1] = v0;
        Face* f = makeNullFace();
        f->edge[0] = e0;
        f->edge[1] = e1;
        f->edge[2] = e2;
        f->vertex[0] = v0;
        f->vertex[1] = v1;
        f->vertex[2] = v2;
        e0->adjface[0] = e1->adjface[0] = e2->adjface[0] = f;
        return f;
    }

    void addOne(Vertex* p) {
        bool anyVisible = false;
        Face* f = faces;
        do {
            if (volumeSign(f, p) < 0) {
                f->visible = true;
                anyVisible = true;
            }
            f = f->next;
        } while (f != faces);
        if (!anyVisible) {
            p->onhull = false;
            return;
        }
        // Only the edges there before this point's cone.
        Edge* last = edges->prev;
        Edge* e = edges;
        for (;;) {
            Edge* next = e->next;
            const bool v0 = e->adjface[0]->visible, v1 = e->adjface[1]->visible;
            if (v0 && v1)
                e->remove = true;
            else if (v0 || v1)
                e->newface = makeConeFace(e, p);
            if (e == last)
                break;
            e = next;
        }
    }

    Face* makeConeFace(Edge* e, Vertex* p) {
        Edge* newEdge[2];
        for (int i = 0; i < 2; ++i) {
            newEdge[i] = e->endpts[i]->duplicate;
            if (!newEdge[i]) {
                newEdge[i] = makeNullEdge();
                newEdge[i]->endpts[0] = e->endpts[i];
                newEdge[i]->endpts[1] = p;
                e->endpts[i]->duplicate = newEdge[i];
            }
        }
        Face* f = makeNullFace();
        f->edge[0] = e;
        f->edge[1] = newEdge[0];
        f->edge[2] = newEdge[1];
        makeCcw(f, e, p);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (!newEdge[i]->adjface[j]) {
                    newEdge[i]->adjface[j] = f;
                    break;
                }
        return f;
    }

    static void makeCcw(Face* f, Edge* e, Vertex* p) {
        Face* fv = e->adjface[0]->visible ? e->adjface[0] : e->adjface[1];
        int i = 0;
        while (fv->vertex[i] != e->endpts[0])
            ++i;
        if (fv->vertex[(i + 1) % 3] != e->endpts[1]) {
            f->vertex[0] = e->endpts[1];
            f->vertex[1] = e->endpts[0];
        } else {
            f->vertex[0] = e->endpts[0];
            f->vertex[1] = e->endpts[1];
            std::swap(f->edge[1], f->edge[2]);
        }
        f->vertex[2] = p;
    }

    void cleanUp(Vertex*& vnext) {
        cleanEdges();
        cleanFaces();
        cleanVertices(vnext);
    }

    void cleanEdges() {
        Edge* e = edges;
        do {
            if (e->newface) {
                if (e->adjface[0]->visible)
                    e->adjface[0] = e->newface;
                else
                    e->adjface[1] = e->newface;
                e->newface = nullptr;
            }
            e = e->next;
        } while (e != edges);
        while (edges && edges->remove)
            removeFromList(edges, edges);
        e = edges->next;
        do {
            if (e->remove) {
                Edge* t = e;
                e = e->next;
                removeFromList(edges, t);
            } else {
                e = e->next;
            }
        } while (e != edges);
    }

    void cleanFaces() {
        while (faces && faces->visible)
            removeFromList(faces, faces);
        Face* f = faces->next;
        do {
            if (f->visible) {
                Face* t = f;
                f = f->next;
                removeFromList(faces, t);
            } else {
                f = f->next;
            }
        } while (f != faces);
    }

    void cleanVertices(Vertex*& vnext) {
        Edge* e = edges;
        do {
            e->endpts[0]->onhull = e->endpts[1]->onhull = true;
            e = e->next;
        } while (e != edges);
        while (vertices && vertices->mark && !vertices->onhull) {
            Vertex* v = vertices;
            if (v == vnext)
                vnext = v->next;
            removeFromList(vertices, v);
        }
        Vertex* v = vertices->next;
        do {
            if (v->mark && !v->onhull) {
                Vertex* t = v;
                v = v->next;
                if (t == vnext)
                    vnext = t->next;
                removeFromList(vertices, t);
            } else {
                v = v->next;
            }
        } while (v != vertices);
        v = vertices;
        do {
            v->duplicate = nullptr;
            v->onhull = false;
            v = v->next;
        } while (v != vertices);
    }

    std::deque<Vertex> m_vertices;
    std::deque<Edge> m_edges;
    std::deque<Face> m_faces;
};

long long centimetres(double metres) {
    return static_cast<long long>(std::nearbyint(metres * 100));
}

} // namespace

HullResult convexHull3D(const std::vector<HullPoint>& points) {
    HullResult result;
    if (points.size() < 3) {
        result.collinear = true;
        return result;
    }
    // The hull's axes: x = yp, y = -xp, z = zp, relative to the centroid.
    double mx = 0, my = 0, mz = 0;
    for (const HullPoint& p : points) {
        mx += -p.x;
        my += p.y;
        mz += p.z;
    }
    const double n = double(points.size());
    mx /= n;
    my /= n;
    mz /= n;
    Hull hull;
    int number = 0;
    for (const HullPoint& p : points) {
        Vertex* v = hull.makeVertex();
        v->v[0] = centimetres(p.y - my);
        v->v[1] = centimetres(-p.x - mx);
        v->v[2] = centimetres(p.z - mz);
        v->vnum = number++;
    }
    bool coplanar = false;
    if (!hull.doubleTriangle(coplanar)) {
        result.collinear = true;
        return result;
    }
    if (!coplanar)
        hull.constructHull();
    const Face* f = hull.faces;
    double volume = 0;
    do {
        std::array<HullPoint, 3> corners;
        double m[3][3];
        for (int i = 0; i < 3; ++i) {
            const Vertex* v = f->vertex[i];
            m[i][0] = double(v->v[0]) / 100;
            m[i][1] = double(v->v[1]) / 100;
            m[i][2] = double(v->v[2]) / 100;
            corners[std::size_t(i)] = {-(m[i][1] + mx), m[i][0] + my, m[i][2] + mz};
        }
        volume += m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) +
                  m[0][1] * (m[1][2] * m[2][0] - m[1][0] * m[2][2]) +
                  m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        result.faces.push_back(corners);
        f = f->next;
    } while (f != hull.faces);
    result.volume = volume / 6;
    return result;
}

long Omfangsobjekt(Model& model) {
    platform::UiPort& ui = platform::ui();
    std::vector<HullPoint> points;
    int highestGroup = 0;
    for (const punkttype* p = model.pointHead; p; p = p->next) {
        if (p->slettet != 0)
            continue;
        highestGroup = std::max(highestGroup, int(p->grp));
        if (p->selected)
            points.push_back({p->xp, p->yp, p->zp});
    }
    if (points.size() < 4) {
        ui.showError("Der er ikke valgt nok punkter (>3)");
        return 0;
    }
    model.activeGroup = highestGroup + 1;
    const HullResult hull = convexHull3D(points);
    if (hull.collinear) {
        ui.showInfo("Alle punkter er i samme plan/linie!");
        return 0;
    }
    for (const auto& face : hull.faces)
        addTriangleArea(model, {Position3{face[0].x, face[0].y, face[0].z},
                                Position3{face[1].x, face[1].y, face[1].z},
                                Position3{face[2].x, face[2].y, face[2].z}});
    model.pointsEdited();
    ui.showInfo("Vol = " + base::trimBlanks(base::formatCoordinate(hull.volume)));
    return long(hull.faces.size());
}

} // namespace zov::kuz
