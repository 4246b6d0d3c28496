#include "view/scene_refresh.h"

#include <GL/gl.h>

#include "view/scene_drawing.h"

bool SceneRefresh::DrawFrame(const DrawingTools& tools) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(tools.store(), tools.state());
    return true;
}

void SceneRefresh::Invalidate() {}
