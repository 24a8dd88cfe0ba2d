// The choice of renderer: a look for a graphics device, and a question to GL
// about who runs it.
#include "window/renderer_choice.h"

#include <SDL.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace lumepath {
namespace {

// The name lives in SDL's table of render drivers, not in the info record.
std::string_view rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 ? std::string_view{info.name} : "";
}

bool isGlRenderer(SDL_Renderer* renderer) {
    return rendererName(renderer).substr(0, 6) == "opengl";
}

// Mesa's GL in software: scaling a 640 x 480 picture through it costs more
// than SDL's own software renderer, and it keeps libLLVM in memory.
bool glRunsInSoftware(SDL_Renderer* renderer) {
    if (!isGlRenderer(renderer)) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int glRendererName = 0x1F01;  // GL_RENDERER
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(glRendererName) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view glRenderer = reinterpret_cast<const char*>(name);
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (glRenderer.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Without a device node for a graphics card, any GL there is runs on the
// processor; loading it just to ask would cost more start-up time and memory
// than the whole window otherwise needs.
bool graphicsDevicePresent() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ignored)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", ignored);
}

}  // namespace

// A renderer named through SDL's own hint (or SDL_RENDER_DRIVER) is taken as
// it is. Otherwise GL only where a graphics device could run it, and only if
// it does not turn out to be Mesa's software GL; everywhere else SDL's
// software renderer, which scales the picture for less.
SDL_Renderer* createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = nullptr;
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named != nullptr && *named != '\0') {
        renderer = SDL_CreateRenderer(window, -1, 0);
    } else if (graphicsDevicePresent()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer != nullptr && glRunsInSoftware(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

// GL counts rows from the bottom of the window SDL believes in; the software
// renderer from the top of its window surface.
RowOrigin rowOriginOf(SDL_Renderer* renderer) {
    return isGlRenderer(renderer) ? RowOrigin::Bottom : RowOrigin::Top;
}

bool scalesOnProcessor(SDL_Renderer* renderer) {
    return rendererName(renderer) == "software";
}

}  // namespace lumepath
