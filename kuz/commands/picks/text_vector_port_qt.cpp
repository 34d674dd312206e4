#include "kuz/commands/picks/text_vector_port_qt.h"

#include "kuz/commands/picks/turns_and_text_vectors.h"
#include "kuz/model/model.h"
#include "kuz/model/render/primitives.h"
#include "kuz/model/render/text_vectors.h"
#include "kuz/model/startup_files.h"
#include "kuz/window/editor.h"

#include <cmath>

namespace zov::kuz::window {

namespace {

// The map's fonts where neither the code table nor the text names one (as the main
// window draws).
constexpr const char* mapFont = "DejaVu Sans";

class QtTextVectorPort : public TextVectorPort {
public:
    std::function<const StartupFiles*()> files;

    std::vector<OutlinePoint> outline(const KuzEditor& e, const VectorTarget& t) override {
        const Model& model = e.model;
        const ViewState& view = model.view;
        render::DrawContext ctx;
        ctx.width = e.host().mapWidth();
        ctx.height = e.host().mapHeight();
        // Pixels per map unit as the redraw measures the canvas.
        const WorldPoint top = view.screenToWorld(0, 0), bottom = view.screenToWorld(0, ctx.height);
        const double heightM = std::hypot(bottom.x - top.x, bottom.y - top.y);
        if (ctx.width <= 0 || ctx.height <= 0 || !(heightM > 1e-6))
            return {};
        ctx.pixelsPerMetre = ctx.height / heightM;
        ctx.viewRotation = view.current().rot;
        ctx.worldToPixel = [&view](double x, double y) {
            const PixelPoint p = view.worldToScreen(x, y);
            return QPointF(p.x, p.y);
        };
        ctx.axisOrder = model.settings.axisOrder;
        ctx.symbolFont = mapFont;
        const CodeLookup& codes = model.codes();
        ctx.fontNameByNumber = [&codes](int number) { return codes.fontNameByNumber(number); };
        if (const StartupFiles* f = files ? files() : nullptr) {
            ctx.symbols = const_cast<SymbolVertices*>(&f->symbols);
            ctx.useSymbolFile = f->symbolsLoaded();
            ctx.strokeFont = const_cast<StrokeFontVertices*>(&f->font);
            ctx.useStrokeFont = f->fontLoaded();
        }
        const auto entryOf = [&codes](int index) -> std::optional<CodeEntry> {
            if (index <= 0 || index > codes.codeCount())
                return std::nullopt;
            return codes.entry(index);
        };
        if (t.text) {
            const txt_type& text = *t.text;
            render::TextStyle style;
            style.size = text.size;
            const std::optional<CodeEntry> entry = entryOf(text.codeTableIdx);
            style.boxKind = entry ? entry->textboks : text.textboks;
            style.fontName = entry               ? codes.fontNameByNumber(entry->textFontNr)
                             : text.font.empty() ? std::string(mapFont)
                                                 : text.font;
            style.justification = text.just;
            style.rotation = text.rot;
            style.hasWorld = true;
            style.xp = text.xp;
            style.yp = text.yp;
            const PixelPoint at = view.worldToScreen(text.xp, text.yp);
            return render::flattenedOutline(
                render::textPath(ctx, style, text.txt, QPointF(at.x, at.y)));
        }
        if (!t.point)
            return {};
        const std::optional<CodeEntry> entry = entryOf(t.point->codeTableIdx);
        if (!entry)
            return {};
        // The symbol stands where the point is drawn (an orthogonal point on its line).
        punkttype placed = *t.point;
        if (!targetPosition(model, t, placed.xp, placed.yp))
            return {};
        const render::SymbolLook look{entry->symb, entry->symbType, entry->symbSize,
                                      entry->symbFontNr, entry->symbColor};
        const PixelPoint at = view.worldToScreen(placed.xp, placed.yp);
        return render::flattenedOutline(render::symbolPath(ctx, placed, &look, at.x, at.y));
    }
};

} // namespace

void installTextVectorPort(KuzEditor& editor, std::function<const StartupFiles*()> files) {
    QtTextVectorPort& port = editor.ports.state<QtTextVectorPort>();
    port.files = std::move(files);
    editor.ports.install<TextVectorPort>(&port);
}

} // namespace zov::kuz::window
