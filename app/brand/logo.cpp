// The logo is parsed anew at every draw: it is drawn once per header paint, and the text is
// short enough that keeping a scaled copy per height would cost more than it saves.
#include "app/brand/logo.h"

#include "app/brand/logo_path.h"
#include "toolkit/canvas.h"
#include "toolkit/gfx/context.h"

#include <charconv>
#include <cstring>

namespace vexospende {

namespace {

class PathReader {
public:
    explicit PathReader(const char* text) : pos(text), end(text + std::strlen(text)) {}

    void skipSeparators() {
        while (pos < end && (*pos == ' ' || *pos == ',')) {
            ++pos;
        }
    }

    bool atEnd() {
        skipSeparators();
        return pos == end;
    }

    bool atNumber() {
        skipSeparators();
        return pos < end && (*pos == '-' || *pos == '+' || *pos == '.' || (*pos >= '0' && *pos <= '9'));
    }

    char takeLetter() { return *pos++; }

    // from_chars ignores the locale, so a decimal comma setting cannot break the parse.
    bool readNumbers(float* values, int count, float k) {
        for (int i = 0; i < count; ++i) {
            skipSeparators();
            const char* start = pos < end && *pos == '+' ? pos + 1 : pos;
            float value = 0.0f;
            const auto [next, error] = std::from_chars(start, end, value);
            if (error != std::errc()) {
                return false;
            }
            pos = next;
            values[i] = value * k;
        }
        return true;
    }

private:
    const char* pos;
    const char* end;
};

int numberCount(char command) {
    switch (command) {
    case 'M':
    case 'L':
        return 2;
    case 'C':
        return 6;
    case 'Z':
        return 0;
    default:
        return -1;
    }
}

} // namespace

vexo::gfx::Path parseLogoPath(const char* text, float k) {
    vexo::gfx::Path path;
    PathReader reader(text);
    char command = 0;
    while (!reader.atEnd()) {
        if (!reader.atNumber()) {
            command = reader.takeLetter();
        } else if (command == 'M') {
            command = 'L';
        } else if (command == 0 || command == 'Z') {
            break;
        }
        const int count = numberCount(command);
        float v[6];
        if (count < 0 || !reader.readNumbers(v, count, k)) {
            break;
        }
        switch (command) {
        case 'M':
            path.moveTo(v[0], v[1]);
            break;
        case 'L':
            path.lineTo(v[0], v[1]);
            break;
        case 'C':
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        default:
            path.close();
            break;
        }
    }
    return path;
}

void drawLogo(vexo::Canvas& canvas, float x, float y, float height, std::uint32_t colour) {
    // Written so that NaN draws nothing as well.
    if (!(height > 0.0f)) {
        return;
    }
    const vexo::gfx::Path path = parseLogoPath(kLogoPath, height / kLogoBoxHeight);
    vexo::gfx::Context& context = canvas.context();
    const vexo::gfx::StateGuard state(context);
    context.setFillRule(vexo::gfx::FillRule::evenOdd);
    context.setFillStyle(colour);
    context.fillPath(canvas.originX + x, canvas.originY + y, path);
}

} // namespace vexospende
