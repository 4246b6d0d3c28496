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

void KeptPicture::PutBack() {
    const GLfloat right = static_cast<GLfloat>(captured_.width) / static_cast<GLfloat>(textureWidth_);
    const GLfloat top = static_cast<GLfloat>(captured_.height) / static_cast<GLfloat>(textureHeight_);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    // The unit square is the viewport; each pixel centre samples its own texel.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(right, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(right, top);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, top);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}
