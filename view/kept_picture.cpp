#include "view/kept_picture.h"

#include <algorithm>
#include <cstddef>

namespace {

// Texture sides are powers of two, which every OpenGL version accepts.
GLsizei PowerOfTwoAtLeast(GLsizei size) {
    GLsizei side = 1;
    while (side < size) side *= 2;
    return side;
}

GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The most bits any colour channel of the surface drawn to has.
GLint SurfaceChannelBits() {
    return std::max({Integer(GL_RED_BITS), Integer(GL_GREEN_BITS), Integer(GL_BLUE_BITS)});
}

// Pixels in the order blue, green, red, alpha: GL_EXT_bgra's format, core
// since OpenGL 1.2 and offered by every driver since.
constexpr GLenum kBgra = 0x80E1;

// A way to ask for the texture: its internal format, and the format of the
// pixels it is (notionally) made from.
struct TextureFormat {
    GLint internal;
    GLenum pixels;
};

// The formats to try for a surface with `bits` a channel, best first; none
// where no format of OpenGL 1.1 holds so many. For 8 bits, an unsized format
// made from BGRA pixels comes first: that is the order in which X servers
// and Windows keep a surface's pixels, and given it a driver may store the
// texture the same way, so that copying the picture into it needs no
// conversion (with Mesa's software renderer it takes about a third less
// time). Where the driver stores it with fewer bits, the sized format follows.
std::vector<TextureFormat> FormatsFor(GLint bits) {
    if (bits <= 8) return {{GL_RGBA, kBgra}, {GL_RGB8, GL_RGB}};
    if (bits <= 10) return {{GL_RGB10, GL_RGB}};
    if (bits <= 12) return {{GL_RGB12, GL_RGB}};
    if (bits <= 16) return {{GL_RGB16, GL_RGB}};
    return {};
}

// Whether the bound texture's level 0 holds at least `bits` in each channel:
// the driver may choose a smaller format than asked for.
bool TextureHolds(GLint bits) {
    for (const GLenum channel : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE}) {
        GLint held = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, channel, &held);
        if (held < bits) return false;
    }
    return true;
}

// Forgets errors that earlier calls left, so that the next check sees only
// those of the calls in between.
void ForgetEarlierErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Whether the calls since ForgetEarlierErrors all succeeded.
bool NothingFailedSince() { return glGetError() == GL_NO_ERROR; }

// Copies are made tile by tile, each row of touched tiles in runs: a handful
// of copies for any outline, however many small rectangles its footprint has.
constexpr GLint kTileSide = 32;
// Each copy waits for the renderer, which costs about as much as copying a
// few thousand pixels; past this many runs their bounds are copied at once.
constexpr std::size_t kMostCopies = 16;

std::vector<KeptPicture::Area> TileRuns(const std::vector<KeptPicture::Area>& regions, const KeptPicture::Area& within) {
    const GLint columns = (within.width + kTileSide - 1) / kTileSide;
    const GLint rows = (within.height + kTileSide - 1) / kTileSide;
    std::vector<bool> touched(static_cast<std::size_t>(columns) * rows, false);
    for (const KeptPicture::Area& region : regions) {
        const GLint left = std::max(region.x - within.x, 0);
        const GLint bottom = std::max(region.y - within.y, 0);
        const GLint right = std::min(region.x - within.x + region.width, within.width);
        const GLint top = std::min(region.y - within.y + region.height, within.height);
        if (right <= left || top <= bottom) continue;
        for (GLint row = bottom / kTileSide; row <= (top - 1) / kTileSide; ++row) {
            for (GLint column = left / kTileSide; column <= (right - 1) / kTileSide; ++column) {
                touched[static_cast<std::size_t>(row) * columns + column] = true;
            }
        }
    }
    std::vector<KeptPicture::Area> runs;
    for (GLint row = 0; row < rows; ++row) {
        GLint column = 0;
        while (column < columns) {
            if (!touched[static_cast<std::size_t>(row) * columns + column]) {
                ++column;
                continue;
            }
            const GLint first = column;
            while (column < columns && touched[static_cast<std::size_t>(row) * columns + column]) ++column;
            const GLint x = first * kTileSide;
            const GLint y = row * kTileSide;
            runs.push_back({within.x + x, within.y + y, std::min(column * kTileSide, within.width) - x,
                            std::min(y + kTileSide, within.height) - y});
        }
    }
    if (runs.size() <= kMostCopies) return runs;
    // So many copies would cost more than one of their bounds.
    KeptPicture::Area bounds = runs.front();
    for (const KeptPicture::Area& run : runs) {
        const GLint right = std::max(bounds.x + bounds.width, run.x + run.width);
        const GLint top = std::max(bounds.y + bounds.height, run.y + run.height);
        bounds.x = std::min(bounds.x, run.x);
        bounds.y = std::min(bounds.y, run.y);
        bounds.width = right - bounds.x;
        bounds.height = top - bounds.y;
    }
    return {bounds};
}

}  // namespace

bool KeptPicture::MakeRoomFor(GLsizei width, GLsizei height) {
    const GLint bits = SurfaceChannelBits();
    if (width > Integer(GL_MAX_TEXTURE_SIZE) || height > Integer(GL_MAX_TEXTURE_SIZE)) return false;
    if (texture_ == 0) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (bits == textureBits_ && width <= textureWidth_ && height <= textureHeight_) return true;

    textureBits_ = 0;  // until the new texture is known to be good
    textureWidth_ = std::max(width, textureWidth_);
    textureHeight_ = std::max(height, textureHeight_);
    // Unfiltered and without mipmaps: one texel per pixel, exactly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    if (!NothingFailedSince()) return false;
    for (const TextureFormat& format : FormatsFor(bits)) {
        glTexImage2D(GL_TEXTURE_2D, 0, format.internal, textureWidth_, textureHeight_, 0, format.pixels,
                     GL_UNSIGNED_BYTE, nullptr);
        if (NothingFailedSince() && TextureHolds(bits)) {
            textureBits_ = bits;
            return true;
        }
    }
    return false;
}

bool KeptPicture::Capture(const Area& area) {
    ForgetEarlierErrors();
    if (!MakeRoomFor(PowerOfTwoAtLeast(area.width), PowerOfTwoAtLeast(area.height))) return false;
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, area.x, area.y, area.width, area.height);
    captured_ = area;
    return NothingFailedSince();
}

bool KeptPicture::Update(const std::vector<Area>& regions) {
    ForgetEarlierErrors();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glReadBuffer(GL_BACK);
    for (const Area& run : TileRuns(regions, captured_)) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, run.x - captured_.x, run.y - captured_.y, run.x, run.y, run.width,
                            run.height);
    }
    return NothingFailedSince();
}

void KeptPicture::PutBack() { Draw({captured_}); }

void KeptPicture::PutBackWithin(const std::vector<Area>& regions) { Draw(regions); }

void KeptPicture::Draw(const std::vector<Area>& regions) {
    // Window pixels to drawing coordinates (the unit square spans the
    // viewport) and to texture coordinates (texel i holds viewport pixel i).
    const GLfloat width = static_cast<GLfloat>(captured_.width);
    const GLfloat height = static_cast<GLfloat>(captured_.height);
    const GLfloat textureWidth = static_cast<GLfloat>(textureWidth_);
    const GLfloat textureHeight = static_cast<GLfloat>(textureHeight_);
    auto corner = [&](GLint x, GLint y) {
        const GLfloat px = static_cast<GLfloat>(x - captured_.x);
        const GLfloat py = static_cast<GLfloat>(y - captured_.y);
        glTexCoord2f(px / textureWidth, py / textureHeight);
        glVertex2f(px / width, py / height);
    };
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    // Quad corners lie on pixel edges, so each pixel centre is inside exactly
    // the quads that cover it and samples its own texel.
    glBegin(GL_QUADS);
    for (const Area& region : regions) {
        corner(region.x, region.y);
        corner(region.x + region.width, region.y);
        corner(region.x + region.width, region.y + region.height);
        corner(region.x, region.y + region.height);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
