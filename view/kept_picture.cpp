#include "view/kept_picture.h"

namespace {

// Texture sides are powers of two, which every OpenGL version accepts.
GLsizei PowerOfTwoAtLeast(GLsizei size) {
    GLsizei side = 1;
    while (side < size) side *= 2;
    return side;
}

}  // namespace

bool KeptPicture::Capture(const Area& area) {
    const GLsizei width = PowerOfTwoAtLeast(area.width);
    const GLsizei height = PowerOfTwoAtLeast(area.height);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (width > largest || height > largest) return false;

    if (texture_ == 0) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (width > textureWidth_ || height > textureHeight_) {
        textureWidth_ = width > textureWidth_ ? width : textureWidth_;
        textureHeight_ = height > textureHeight_ ? height : textureHeight_;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, textureWidth_, textureHeight_, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        // Unfiltered and without mipmaps: one texel per pixel, exactly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, area.x, area.y, area.width, area.height);
    captured_ = area;
    return true;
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
